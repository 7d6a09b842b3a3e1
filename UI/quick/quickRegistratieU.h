// Registers the quick calculation editors and their dialogs in the form
// registry, in place of their placeholders.
#pragma once

void RegisterQuickForms();
