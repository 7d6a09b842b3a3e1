// What a person would see cut or misplaced in a shown window: a window whose
// frame (title bar included) lies outside its screen's work area, a label,
// button, check box, tab or group caption whose text needs more room than its
// widget has, a grid header whose caption is cut (a word broken, a line lost),
// a grid cell whose value is cut or a grid column beyond the grid's view, a
// value cut in a list of files, a widget that sticks out of its parent,
// two sibling widgets that overlap, and Qt's own English in a Qt dialog
// (message box, file chooser) where Dutch belongs.
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

// One line per fault, naming the widget (class, object name, text) and the
// room it needs and has. The window must be shown.
std::vector<std::string> LayoutFaults(QWidget& window);
