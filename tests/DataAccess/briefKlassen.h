// The demo's templates in the tests: the letter kinds registered, and
// the user interface answering their form classes with stand-ins that the
// data layer keeps and never looks inside.
#pragma once

#include "classes/briefU.h"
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
  for (int id : {6097, 6006, 6001, 6008, 6002, 6003, 6004, 6009, 6010})
    ui.formClasses[id] = EditorForm();
  for (int id :
       {2001, 2020, 2037, 2012, 2013, 2015, 2016, 2017, 2018, 2014, 2024, 2006, 2007, 2008, 2009,
        2028, 2010, 2011, 2025, 2021, 2038, 2039, 2040, 2003, 2027, 2005, 2041, 2042, 2043, 2044,
        2000, 2002, 2019, 2032, 2026, 2029, 2030, 2022, 2023, 2004, 2033, 2035, 2036})
    ui.formClasses[id] = ViewerForm();
  ui.answers["GetEditorClassId"] = 6097;
  ui.answers["GetViewerClassId"] = 2001;
}
