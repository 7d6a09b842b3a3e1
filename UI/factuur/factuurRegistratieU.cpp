/*
 * Registers the numbering windows first and the editing windows after them.
 */
#include "UI/factuur/factuurRegistratieU.h"

void RegisterFactuurForms() {
  RegisterFactuurNummeringForms();
  RegisterFactuurEditorForms();
}
