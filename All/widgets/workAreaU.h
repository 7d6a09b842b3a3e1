// Windows kept on the desktop's work area: a window opens with its frame
// (title bar and borders) inside the part of its screen that the desktop's
// panels leave free, and smaller where it would not fit.
// Thread-safety: GUI thread only.
#pragma once

class QWidget;

// The window's frame moved inside its screen's work area, the window made
// smaller first where its frame is larger than the area (its least size
// gives way: what does not fit the screen cannot be reached anyway).
// Nothing for a hidden, maximised or full-screen window, a popup or a tip.
void KeepOnWorkArea(QWidget& window);

// The same once the window manager has told the window's frame: a place
// asked before that may be taken for the client area's, and no event says
// when the frame becomes known, so the window looks again, a few times over
// two seconds. Nothing offscreen (never framed).
void KeepOnWorkAreaOnceFramed(QWidget& window);

// Every window of the application kept on the work area as it opens: when it
// is shown and once more when the window manager has told its frame (for at
// most two seconds after the showing). Installed once per application.
void KeepWindowsOnWorkArea();
