// What the customer, supplier and staff windows share: the window laid out
// as menu and tool bar above, the grid with its search bar at the left and a
// column of panels at the right; the extra information of a relation; the
// address on the web map.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenuBar>
#include <QToolBar>
#include <string>

#include "classes/nawObjectU.h"

class TExtraInfoForm;
class TNamedIdObject;

// The right column's width: what its fields need, and in a wide window a
// share of it, so that names and streets show whole in their edits.
int RelatieKolomBreedte(const QWidget& venster, int nodig);
// Places the menu, tool bar, grid and search bar; answers where the right
// column of the given width starts (its left edge and top).
QPoint LegRelatieVensterNeer(QWidget* venster, QMenuBar* menu, QToolBar* toolbar, QWidget* grid,
                             QWidget* zoekPaneel, QWidget* zoek, int kolomBreedte);
// The object's memo in the dialog under the caption; unless cancelled it
// goes back into the object, which then needs saving. True when stored.
bool BewerkExtraInfo(TExtraInfoForm& dialog, TNamedIdObject& object, const std::string& caption);
// The address on the map; a failure is shown.
void ToonAdresOpKaart(const std::string& voorvoegsel, const std::string& naam, const TAdres& adres);
