// Puts the main window's dialogs into the program: the update dialog behind
// the session's user interface. The start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterMainForms();
