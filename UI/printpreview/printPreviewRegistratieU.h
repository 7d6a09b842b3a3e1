// Puts the print previews' windows into the program's form registry and
// makes the mail dialogs the senders' dialogs; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterPrintPreviewForms();
