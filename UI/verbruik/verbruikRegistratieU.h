// Puts the consumption window, its pages and the results panels into the
// program's form registry, in the place of their placeholders; the start-up
// calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterVerbruikForms();
