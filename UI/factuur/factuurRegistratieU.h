// Puts the invoice windows into the program's form registry, in the place of
// their placeholders; the start-up calls RegisterFactuurForms once. The
// editors and the numbering with the overview register in halves of their own.
// Thread-safety: GUI thread only.
#pragma once

void RegisterFactuurForms();
void RegisterFactuurEditorForms();
void RegisterFactuurNummeringForms();
