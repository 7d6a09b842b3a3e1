// Window bounds in the remembered state: stored in units of a 1024 × 1024
// screen, so a window comes back in proportion on another screen, and never
// off it.
// Thread-safety: GUI thread only.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <memory>

#include "All/floatList.h"

class TZylBaseForm;

// The size of the primary screen.
QSize ScreenSize();
// The work area: the primary screen less the desktop's panels.
QRect GetWorkArea();

// Left, top, right and bottom of the control's bounds, x values × 1024 /
// screen width and y values × 1024 / screen height.
std::unique_ptr<TFloatList> BoundsToScaledList(const QWidget& control);
std::unique_ptr<TFloatList> BoundsToScaledList(const QWidget& control, QSize screen);

// Places the form by a list of BoundsToScaledList: scaled to the screen,
// left and top within 95 % of it, at least 10 pixels wide and high, fitted to
// its contents and to the screen, and within its minimum size. A list of
// fewer than 4 values or a maximised form changes nothing.
void ApplyScaledBounds(const TFloatList* list, TZylBaseForm* form);
void ApplyScaledBounds(const TFloatList* list, TZylBaseForm* form, QSize screen);

// Keeps left and top; width and height at most the screen's less 10.
QRect FitRectToScreen(const QRect& rect, QSize screen);
