// The session's catalogue half for tests, with a fixed code and documents
// folder and the older invoice letters' last number; the other roles of the
// running session are not played.
#pragma once

#include <string>

#include "DataAccess/zylSessionCatalogusU.h"
#include "tests/classes/fakes/StubSessionRoles.h"

class TTestSessionCatalogus final : public TZylSessionCatalogus,
                                    public TStubSessionProjects,
                                    public TStubSessionInvoicing {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return documenten; }
  int GetOudFactuurNummer() override { return oudFactuurNummer; }
  int oudFactuurNummer = 0;
  std::string documenten = "/tmp/";
};
