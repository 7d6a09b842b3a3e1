// What Palentor's main block puts together, shared by the program and the
// end-to-end test that runs it in process: every window registered under its
// class id and name, and the main window made, prepared and shown once the
// start-up form has opened the session.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "UI/splashFormU.h"

// Registers every form of the program (replacing the placeholders).
void RegisterPalentorForms();

// The program's parts: the parameters for the session, the main window
// (its close ends the application's event loop), the application's own
// event loop.
TProgramParts PalentorProgramParts(std::vector<std::string> params);
