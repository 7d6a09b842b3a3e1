// What the project and customer dialogs answer to callers that reach them
// through the form registry (the session's user interface, the new-project
// wizard): they are created by class name and found behind these interfaces,
// so no caller includes the dialogs' own headers.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

class TProject;
class TKlant;
class TProjectList;

// The project information dialogs (full and quick calculations).
class TProjectInfoFormIntf {
 public:
  virtual ~TProjectInfoFormIntf() = default;
  // Mode 0 the plain dialog, 1 a wizard step ("Vorige" and the step's "Ok");
  // without mayCancel there is no "Afbreken". The controls are stored into
  // the project on a modal result of 1 or 6.
  virtual int ExecuteInfo(const std::string& caption, TProject& project, bool readOnly,
                          bool mayCancel, int mode) = 0;
  // The wages differ from those at opening, or the extra data changed.
  virtual bool IsChanged() = 0;
};

// The dialog of a project's customer copy; mode 0 edits, 1 reads only.
class TKlantFormIntf {
 public:
  virtual ~TKlantFormIntf() = default;
  virtual int ExecuteKlant(const std::string& caption, TProject* project, int mode,
                           bool showAndereKlant) = 0;
};

// Which other projects of a customer take over its changed data; the result
// list is emptied on any answer but OK.
class TKiesPrjsForKlantFormIntf {
 public:
  virtual ~TKiesPrjsForKlantFormIntf() = default;
  virtual int ExecuteKies(TKlant& klant, TProjectList& kandidaten, TProjectList& gekozen) = 0;
};
