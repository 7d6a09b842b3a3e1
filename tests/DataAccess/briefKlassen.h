// Stand-ins for the letter kinds and forms of the demo's two templates: the
// documents layer and the user interface register the real ones.
#pragma once

#include "classes/briefU.h"
#include "classes/classIdU.h"
#include "recordingSessionUI.h"

// A letter kind with two rich-text parts (the demo's quotation, class 3051);
// the demo's invoice letter (3054) is a plain one-part template.
class TTweeDelenBrief : public TBrief {
  ZYL_CLASS(TTweeDelenBrief, TBrief)
 public:
  using TBrief::TBrief;
  int GetPartCount() const override { return 2; }
};
class TEenDeelBrief : public TBrief {
  ZYL_CLASS(TEenDeelBrief, TBrief)
 public:
  using TBrief::TBrief;
};

// Stand-ins for the user interface's form classes: the data layer keeps
// them and never looks inside.
inline const char kEditorForm = 0;
inline const char kViewerForm = 0;
inline const TFormClassInfo* EditorForm() {
  return reinterpret_cast<const TFormClassInfo*>(&kEditorForm);
}
inline const TFormClassInfo* ViewerForm() {
  return reinterpret_cast<const TFormClassInfo*>(&kViewerForm);
}

// Registers the two letter kinds once and lets the user interface answer
// the demo's form classes.
inline void RegisterDemoBrieven(TRecordingSessionUI& ui) {
  static const bool registered = [] {
    RegisterIdClass(3051, TTweeDelenBrief::StaticClass());
    RegisterIdClass(3054, TEenDeelBrief::StaticClass());
    return true;
  }();
  (void)registered;
  for (int id : {6097, 6006})
    ui.formClasses[id] = EditorForm();
  for (int id : {2001, 2037})
    ui.formClasses[id] = ViewerForm();
  ui.answers["GetEditorClassId"] = 6097;
  ui.answers["GetViewerClassId"] = 2001;
}
