// What the two line windows build alike: button groups bound to named
// actions, groups of labelled values, and amounts without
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

// A group of buttons, one per named action, added to the layout.
void RegelKnoppen(QWidget* parent, QVBoxLayout* in, const char* titel,
                  const std::vector<const char*>& namen, const std::vector<QAction*>& acties,
                  QSize grootte);
// A caption before each value, one row each.
void RegelRijen(QGroupBox* box, const std::vector<std::pair<const char*, QWidget*>>& rijen);
// With 2 decimals at most, trailing zeros dropped.
std::string RegelZonderNullen(TMoney waarde);
