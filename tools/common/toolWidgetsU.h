// Small pieces the tools' windows share: a folder chooser, the scrolling
// area of row panels, a painted button of a given width, and a radio button
// set without its handlers.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

class QRadioButton;
class QWidget;
class TZylBitButton;

namespace tools {

// The folder dialog on start, run through the modal runner; false when
// nothing was chosen.
bool ChooseFolder(QWidget* parent, const std::string& start, std::string& chosen);

// A scroll area in parent whose rows stack from the top; answers the widget
// the rows go into (AddRow).
QWidget* NewRowsArea(QWidget* parent, QWidget*& scrollArea);
// Adds a row panel below the others.
void AddRow(QWidget* rows, QWidget* panel);

// A painted button with its caption (UTF-8), fixed to width × 32.
TZylBitButton* NewButton(QWidget* parent, const char* caption, int width = 120);

// Sets a radio button without running what its toggling is connected to.
void SetRadioCheckedSilently(QRadioButton* button, bool checked);

}  // namespace tools
