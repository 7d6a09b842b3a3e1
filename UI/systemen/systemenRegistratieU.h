// Puts the systems editor and its dialogs into the program's form registry,
// in the place of their placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterSystemenForms();
