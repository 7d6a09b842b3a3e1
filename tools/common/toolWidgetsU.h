// Small pieces the tools' windows share: a folder chooser, the scrolling
// area of row panels, a painted button of a given width, and a radio button
// set without its handlers.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <string>

class QLabel;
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

// A painted button with its caption (UTF-8), fixed to width × 32, wider
// where the caption needs more in the button's font.
TZylBitButton* NewButton(QWidget* parent, const char* caption, int width = 120);

// A row's parts placed whenever the row gets a size (as the layout gives it
// one): place(width, height), run by the row itself.
void PlaceOnResize(QWidget* row, std::function<void(int width, int height)> place);
// The height of a row of one line of text in its font, at least least.
int RowHeight(const QWidget* row, int least);
// A label's text as it fits its width: a path in it shortened with "..."
// from the left (the full text in its tip); the rest of the text kept.
void SetFittedPathText(QLabel* label, const std::string& path, const std::string& after);

// Sets a radio button without running what its toggling is connected to.
void SetRadioCheckedSilently(QRadioButton* button, bool checked);

}  // namespace tools
