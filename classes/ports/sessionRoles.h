// The session as the model and the windows reach it: one interface per role
// (settings, catalogue, glass, forms, projects, invoicing, catalogue changes;
// and for the windows the records kept for the run, the program itself and
// the open projects), each
// declared in its own header of this folder, and one pointer per role to the
// object that plays it. The start-up points every role at the program's
// session; a test points the roles it needs at its fakes. The model links
// without the session.
#pragma once

#include "All/zylBase.h"

class TSessionSettings;
class TSessionCatalogue;
class TSessionGlass;
class TSessionForms;
class TSessionProjects;
class TSessionInvoicing;
class TCatalogueChanges;
class TSessionRecords;
class TSessionProgram;
class TSessionOpenProjects;
class TProgramSession;

// Who plays each role; nullptr: nobody (a call is a programming error).
struct TSessionRoles {
  // The object that plays the roles (whether a session is there, and
  // which); the windows reach it through the roles below.
  TObject* session = nullptr;
  TSessionSettings* settings = nullptr;
  TSessionCatalogue* catalogue = nullptr;
  TSessionGlass* glass = nullptr;
  TSessionForms* forms = nullptr;
  TSessionProjects* projects = nullptr;
  TSessionInvoicing* invoicing = nullptr;
  TCatalogueChanges* changes = nullptr;
  TSessionRecords* records = nullptr;
  TSessionProgram* program = nullptr;
  TSessionOpenProjects* openProjects = nullptr;
  // All of them in one, for the windows that work with the whole session.
  TProgramSession* programSession = nullptr;

  bool operator==(const TSessionRoles&) const = default;
};

// The program's session by role; set by the start-up (or a test).
inline TSessionRoles gSessionRoles;

// The role's player; the role must have one.
template <class R>
R& SessionRole(R* role) {
  ZYL_ASSERT(role != nullptr, "de sessie is niet aangemaakt");
  return *role;
}
