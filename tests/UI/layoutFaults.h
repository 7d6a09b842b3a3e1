// What a person would see cut or misplaced in a shown window: a label,
// button, check box, tab or group caption whose text needs more room than its
// widget has, a grid header whose caption is cut (a word broken, a line lost)
// or a grid cell whose value is cut, a widget that sticks out of its parent
// and two sibling widgets that overlap.
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

// One line per fault, naming the widget (class, object name, text) and the
// room it needs and has. The window must be shown.
std::vector<std::string> LayoutFaults(QWidget& window);
