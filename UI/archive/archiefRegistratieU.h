// Puts the archive window, the reactivation dialog, the project documents
// dialog and the photo form into the program's form registry, in the place
// of their placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterArchiveForms();
