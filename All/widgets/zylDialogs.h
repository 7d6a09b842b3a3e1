// Message boxes, file dialogs for rich text, keyboard state, hint timing and
// waiting while events are processed.
// Thread-safety: GUI thread only.
#pragma once

#include <QFileDialog>
#include <string>
#include <utility>

#include "All/zylFormat.h"

// An application-modal box captioned "Waarschuwing" with at most the first
// 100 characters of the text; the arrow cursor is shown meanwhile.
void ShowWarning(const std::string& text);
template <class... Args>
void ShowWarningFmt(std::string_view format, const Args&... args) {
  ShowWarning(Format(format, args...));
}
void NotImplemented();  // shows "nog niet geimplementeerd"
void DoNothing();

// Dialogs for ".rtf" files with the filter "Print bestanden"; owned by owner.
QFileDialog* CreateRtfSaveDialog(QWidget* owner);
QFileDialog* CreateRtfOpenDialog(QWidget* owner);

// The modal result is OK (1) or Yes (6).
bool IsOkOrYes(int modalResult);
bool IsCtrlDown();
bool IsShiftDown();

// The application's hint pause and hint-hide pause in milliseconds (how long
// the mouse rests before a tooltip shows, and how long it stays).
std::pair<int, int> GetHintPauses();
// Sets new pauses and answers the old pair.
std::pair<int, int> SwapHintPauses(std::pair<int, int> pauses);

// Processes events until the milliseconds have passed.
void WaitProcessingMessages(int ms);
