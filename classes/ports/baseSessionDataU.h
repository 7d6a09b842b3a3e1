// Every role of the session, and the roles an object plays: what the
// start-up hands to gSessionRoles for the program's session, and a test for
// its fakes.
#pragma once

#include "classes/ports/catalogueChanges.h"
#include "classes/ports/programSession.h"
#include "classes/ports/roleOf.h"
#include "classes/ports/sessionCatalogue.h"
#include "classes/ports/sessionForms.h"
#include "classes/ports/sessionGlass.h"
#include "classes/ports/sessionInvoicing.h"
#include "classes/ports/sessionOpenProjects.h"
#include "classes/ports/sessionProgram.h"
#include "classes/ports/sessionProjects.h"
#include "classes/ports/sessionRecords.h"
#include "classes/ports/sessionRoles.h"
#include "classes/ports/sessionSettings.h"

// Each role that `session` plays set to it, the others to nobody.
template <class T>
TSessionRoles SessionRolesOf(T& session) {
  using zyl_detail::RoleOf;
  return TSessionRoles{
      .session = RoleOf<TObject>(session),
      .settings = RoleOf<TSessionSettings>(session),
      .catalogue = RoleOf<TSessionCatalogue>(session),
      .glass = RoleOf<TSessionGlass>(session),
      .forms = RoleOf<TSessionForms>(session),
      .projects = RoleOf<TSessionProjects>(session),
      .invoicing = RoleOf<TSessionInvoicing>(session),
      .changes = RoleOf<TCatalogueChanges>(session),
      .records = RoleOf<TSessionRecords>(session),
      .program = RoleOf<TSessionProgram>(session),
      .openProjects = RoleOf<TSessionOpenProjects>(session),
      .programSession = RoleOf<TProgramSession>(session),
  };
}
