/*
 * Registers four form classes, the archive window and its dialogs, in one loop so the form
 * registry can run them by name.
 */
#include "UI/archive/archiefRegistratieU.h"

#include "UI/archive/archiefFormU.h"
#include "UI/archive/fileOpenFormU.h"
#include "UI/archive/fotoFormU.h"
#include "UI/formRegistryU.h"

void RegisterArchiveForms() {
  for (TFormClass cls : {TArchiefForm::StaticFormClass(), TreactivateForm::StaticFormClass(),
                         TFileOpenForm::StaticFormClass(), TFotoForm::StaticFormClass()})
    RegisterFormClass(cls);
}
