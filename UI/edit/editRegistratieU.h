// Puts the letter-template editors, the macro chooser and the RTF file
// window into the program's form registry, in the place of their
// placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterEditForms();
