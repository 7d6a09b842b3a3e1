// The session as the model reaches it: one interface per role (settings,
// catalogue, glass, forms, projects, invoicing, catalogue changes), each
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

// Who plays each role; nullptr: nobody (a call is a programming error).
struct TSessionRoles {
  // The object that plays the roles: the windows reach the program's own
  // session (its lists, its help) through it.
  TObject* session = nullptr;
  TSessionSettings* settings = nullptr;
  TSessionCatalogue* catalogue = nullptr;
  TSessionGlass* glass = nullptr;
  TSessionForms* forms = nullptr;
  TSessionProjects* projects = nullptr;
  TSessionInvoicing* invoicing = nullptr;
  TCatalogueChanges* changes = nullptr;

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
