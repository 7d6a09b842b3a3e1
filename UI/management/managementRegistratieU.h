// Puts the management windows and the project-error list into the program's
// form registry, in the place of their placeholders; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterManagementForms();
