// Puts the period chooser and the time-sheet windows into the program's form
// registry, in the place of their placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterWeekstaatForms();
