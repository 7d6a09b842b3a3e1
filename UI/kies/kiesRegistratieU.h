// Puts the choosers into the program's form registry, in the place of their
// placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterKiesForms();
