// Laying controls out at run time: positions in pixels of the parent's
// client area (Left = x, Top = y); halving truncates toward zero. "Visible"
// is a control's own visible flag (not hidden), whether or not its window is
// shown yet.
// Thread-safety: GUI thread only.
#pragma once

#include <QRect>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

using TControlArray = std::vector<QWidget*>;

void CenterHorizontally(QWidget* c);
void CenterVertically(QWidget* c);
void CenterInParent(QWidget* c);
// Puts c's vertical centre on that of panel.
void CenterVerticallyOn(QWidget* c, const QWidget* panel);
// Every following control on the first one's vertical centre.
void CenterOnFirstLabel(const TControlArray& controls);
// Each label centred vertically on the edit at the same index.
void AlignLabelsToEdits(const TControlArray& labels, const TControlArray& edits);
void SetVerticalCenter(QWidget* c, int y);  // Top := y - Height/2
void SetVerticalCenters(const TControlArray& controls, int y);
int VerticalCenter(const QWidget* c);  // Top + Height/2
int ControlRight(const QWidget* c);    // Left + Width
int ControlBottom(const QWidget* c);   // Top + Height
// b to the right of a with the gap, centred vertically on a.
void PlaceRightOf(const QWidget* a, QWidget* b, int gap);
void PlaceInRow(const TControlArray& controls, const std::vector<int>& gaps);
void PlaceLeftOfX(QWidget* button, int x);  // Left := x - Width
// The button centred on the edit, its right edge gap pixels left of the edit.
void PlaceButtonAtEdit(QWidget* button, int gap, const QWidget* edit);
// a's right edge at percent of the parent's width minus half the gap; b the
// gap right of a.
void PlaceAtPercentage(QWidget* a, QWidget* b, int percent, int gap);
void StackVertically(const TControlArray& controls, int start, int step);
void SpreadVertically(const TControlArray& controls, int top, int bottom);
void SpreadVisibleVertically(const TControlArray& controls, int top, int offset);
void SpreadVisibleHorizontally(const TControlArray& controls, int margin);
void CenterRowHorizontally(const TControlArray& controls, int gap);
void CenterControlsInParent(const TControlArray& controls, int gap);
void ShiftControlsDown(const TControlArray& controls, int dy);
void SetControlsLeft(const TControlArray& controls, int x);
void SetControlsTop(const TControlArray& controls, int y);
void SetControlsWidth(const TControlArray& controls, int width);
void SetControlsHeight(const TControlArray& controls, int height);
void AlignLeft(const TControlArray& controls, int x);
void AlignLeftAtPercent(const TControlArray& controls, int percent);
void AlignRightAt(const TControlArray& controls, int x);
void AlignRightAtPercent(const TControlArray& controls, int percent);
void SetControlsVisible(const TControlArray& controls, bool visible);
// Text of labels, buttons, edits and the title of group boxes.
void SetControlsText(const TControlArray& controls, const std::string& text);
void SetControlsEnabled(const TControlArray& controls, bool enabled);

// Forms (top-level widgets).
void CenterFormInWorkArea(QWidget* form);
int FrameHeight(const QWidget* form);
int HalfFrameWidth(const QWidget* form);
void FitFormToPanel(QWidget* form, const QWidget* control, const QWidget* panel, int margin);
void FitFormToPanelBottom(QWidget* form, const QWidget* panel);
int CombinedHeight(const QWidget* form, const QWidget* control);

QRect CenterRect(const QRect& outer, const QRect& inner);
int RectWidth(const QRect& r);
int RectHeight(const QRect& r);
// The fraction (numerator, denominator) that fits a picture into a box.
std::pair<int, int> ScaleToFitFactor(int pictureWidth, int pictureHeight, int boxWidth,
                                     int boxHeight);

// A red "*" label on the control's parent, 5 pixels right of it, at its top.
QWidget* AddRequiredMarker(QWidget* c);
void AddRequiredMarkers(const TControlArray& controls);

// Arrays of controls.
TControlArray ToControlArray(std::initializer_list<QWidget*> controls);
TControlArray OpenArrayToControlArray(std::initializer_list<QWidget*> controls);
TControlArray VisibleControls(const TControlArray& controls);
TControlArray RemoveFromControlArray(const TControlArray& controls, const QWidget* control);
TControlArray ExcludeClass(const TControlArray& controls, const QMetaObject* cls);
