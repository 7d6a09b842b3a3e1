// Every role of the session, and the roles an object plays: what the
// start-up hands to gSessionRoles for the program's session, and a test for
// its fakes.
#pragma once

#include <type_traits>

#include "classes/ports/catalogueChanges.h"
#include "classes/ports/sessionCatalogue.h"
#include "classes/ports/sessionForms.h"
#include "classes/ports/sessionGlass.h"
#include "classes/ports/sessionInvoicing.h"
#include "classes/ports/sessionProjects.h"
#include "classes/ports/sessionRoles.h"
#include "classes/ports/sessionSettings.h"

namespace zyl_detail {
template <class R, class T>
R* SessionRoleOf(T& session) {
  if constexpr (std::is_base_of_v<R, T>) {
    return &session;
  } else {
    return nullptr;
  }
}
}  // namespace zyl_detail

// Each role that `session` plays set to it, the others to nobody.
template <class T>
TSessionRoles SessionRolesOf(T& session) {
  using zyl_detail::SessionRoleOf;
  return TSessionRoles{
      .session = SessionRoleOf<TObject>(session),
      .settings = SessionRoleOf<TSessionSettings>(session),
      .catalogue = SessionRoleOf<TSessionCatalogue>(session),
      .glass = SessionRoleOf<TSessionGlass>(session),
      .forms = SessionRoleOf<TSessionForms>(session),
      .projects = SessionRoleOf<TSessionProjects>(session),
      .invoicing = SessionRoleOf<TSessionInvoicing>(session),
      .changes = SessionRoleOf<TCatalogueChanges>(session),
  };
}
