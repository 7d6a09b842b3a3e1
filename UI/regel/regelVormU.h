// What the two line windows build alike: named actions of a form, button
// groups bound to them, groups of labelled values, and amounts without
// trailing zeros.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "All/zylMoney.h"

class TZylBaseForm;

// A new action of the form's base list, kept in acties under its name.
QAction* RegelActie(TZylBaseForm& form, std::vector<QAction*>& acties, const char* naam,
                    const char* caption, const char* hint, std::function<void()> handler);
// The action of the name; nullptr when none.
QAction* RegelZoekActie(const std::vector<QAction*>& acties, const std::string& naam);
// A group of buttons, one per named action, added to the layout.
void RegelKnoppen(QWidget* parent, QVBoxLayout* in, const char* titel,
                  const std::vector<const char*>& namen, const std::vector<QAction*>& acties,
                  QSize grootte);
// A caption before each value, one row each.
void RegelRijen(QGroupBox* box, const std::vector<std::pair<const char*, QWidget*>>& rijen);
// With 2 decimals at most, trailing zeros dropped.
std::string RegelZonderNullen(TMoney waarde);
