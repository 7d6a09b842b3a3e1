// The session's services for the forms: remembered form state, the web help
// and the conditional warnings. Forms without a session (nobody plays the
// role) keep no state, show no help address and show every warning.
#pragma once

#include <string>
#include <vector>

#include "classes/ports/sessionRoles.h"

class TMemento;

class TSessionForms {
 public:
  virtual ~TSessionForms() = default;

  // The remembered state of a form (class id, -1) or a grid (1001, Tag) from
  // the session's memento handler; nullptr when the session keeps none.
  virtual TMemento* GetFormState(int classId, int id) = 0;
  // The web-help address of the maker's data file (HELP_NET_URL); "" when
  // the session knows none.
  virtual std::string GetHelpNetUrl() = 0;
  // The text lines and caption of conditional warning n; false when the
  // session knows no such warning.
  virtual bool GetCondWarningText(int n, std::vector<std::string>& lines, std::string& caption) = 0;
  // Whether warning n is to be shown; true for a warning the session does
  // not know.
  virtual bool CondWarningEnabled(int n) = 0;
  virtual void SetCondWarningEnabled(int n, bool enabled) = 0;
};

inline TSessionForms& SessionForms() {
  return SessionRole(gSessionRoles.forms);
}
