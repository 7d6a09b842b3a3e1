// What Palentor's main block puts together, shared by the program and the
// end-to-end test that runs it in process: every window registered under its
// class id and name, and the main window made, prepared and shown once the
// start-up form has opened the session.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/zylSessionU.h"
#include "UI/splashFormU.h"

// Registers every form of the program (replacing the placeholders).
void RegisterPalentorForms();

// The program's parts: the session made with these options (the
// parameters, the program folder) and its services, the main window (its
// close ends the application's event loop), the application's own event
// loop.
TProgramParts PalentorProgramParts(TZylSessionOptions options);
TProgramParts PalentorProgramParts(std::vector<std::string> params);
