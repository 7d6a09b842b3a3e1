// Every role of the program's session in one interface, for the windows that
// work with the session as a whole (the start-up, the main window, the
// settings, the reset before distribution): the program itself, its open
// projects, the records kept for the run, settings, catalogue, glass, forms,
// projects, invoicing and catalogue changes. A window that needs one area
// takes that role alone. The roles are virtual bases, so the session plays
// each once, whichever way it is reached.
#pragma once

#include <functional>
#include <memory>

#include "classes/ports/catalogueChanges.h"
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

class TProgramSession : public virtual TSessionProgram,
                        public virtual TSessionOpenProjects,
                        public virtual TSessionRecords,
                        public virtual TSessionSettings,
                        public virtual TSessionCatalogue,
                        public virtual TSessionGlass,
                        public virtual TSessionForms,
                        public virtual TSessionProjects,
                        public virtual TSessionInvoicing,
                        public virtual TCatalogueChanges {
 public:
  ~TProgramSession() override = default;
};

// How the start-up makes the program's session on the user interface it
// hands over (the folders and parameters are the maker's business), and
// frees it again.
struct TSessionMaker {
  std::function<TProgramSession&(std::unique_ptr<TBaseSessionUI> ui)> create;
  std::function<void()> free;
};

// The program's session; nullptr before it is made and after it is freed
// (a window then works without one).
inline TProgramSession* ProgramSessionOrNull() {
  return gSessionRoles.programSession;
}
inline TProgramSession& ProgramSession() {
  return SessionRole(gSessionRoles.programSession);
}
