// Puts the new-project wizard's forms and the copy dialogs into the
// program's form registry, in the place of their placeholders (the wizard
// itself under its name, for the main window's "Nieuw"); the start-up calls
// it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterWizardForms();
