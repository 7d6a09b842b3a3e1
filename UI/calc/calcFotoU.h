// The calculation editor's photo icons (resources 20008, the element has
// photos, and 20009, it has none: 10 x 10 PNG pictures of the program) and
// the window that shows an element's photos, reached through the form
// registry (the element given as its property "component").
// Thread-safety: GUI thread only.
#pragma once

#include <QImage>

class QWidget;
class TCalcElt;

// The icon of an element with or without photos.
const QImage& CalcFotoIcoon(bool heeftFotos);
// Opens the photos of the element; answers false when this version has no
// photo window yet.
bool ToonFotosVan(TCalcElt* element, QWidget* owner);
