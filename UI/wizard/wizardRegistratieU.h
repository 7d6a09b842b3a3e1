// Puts the new-project wizard's forms and the copy dialogs into the
// program's form registry, in the place of their placeholders, and installs
// the wizard as the main window's new-project starter; the start-up calls
// it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterWizardForms();
