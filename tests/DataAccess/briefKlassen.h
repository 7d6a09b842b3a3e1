// The demo's templates in the tests: the letter kinds registered, and
// the user interface answering their form classes with stand-ins that the
// data layer keeps and never looks inside.
#pragma once

#include "classes/briefU.h"
#include "common/demoBriefIds.h"
#include "recordingSessionUI.h"

inline const char kEditorForm = 0;
inline const char kViewerForm = 0;
inline const TFormClassInfo* EditorForm() {
  return reinterpret_cast<const TFormClassInfo*>(&kEditorForm);
}
inline const TFormClassInfo* ViewerForm() {
  return reinterpret_cast<const TFormClassInfo*>(&kViewerForm);
}

inline void RegisterDemoBrieven(TRecordingSessionUI& ui) {
  RegisterBriefKlassen();
  for (int id : kDemoBriefEditors)
    ui.formClasses[id] = EditorForm();
  for (int id : kDemoBriefViewers)
    ui.formClasses[id] = ViewerForm();
  ui.answers["GetEditorClassId"] = 6097;
  ui.answers["GetViewerClassId"] = 2001;
}
