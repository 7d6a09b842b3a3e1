// The program's session services as the main window's program runs them:
// the results of worker threads reach the GUI thread through Qt's event loop,
// the update check and the packing of archived projects' folders are
// installed, a found update is offered at the main window once no dialog is
// open, and the packing shows its progress in a window of its own.
// Thread-safety: GUI thread only.
#pragma once

#include "DataAccess/zylSessionServicesU.h"

class TProgramSession;

// The options of InstallSessionServices for the program's own session, once
// it exists: its queue drained by Qt's event loop, packing progress in a
// window, a found update offered at the main window.
TSessionServiceOptions ProgramSessionServiceOptions(TProgramSession& session);
