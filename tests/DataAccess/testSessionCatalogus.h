// The session's catalogue half for tests, with a fixed code and documents
// folder; the other roles of the running session are not played.
#pragma once

#include <string>

#include "DataAccess/zylSessionCatalogusU.h"
#include "tests/classes/fakes/StubSessionRoles.h"

class TTestSessionCatalogus final : public TZylSessionCatalogus, public TStubSessionProjects {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return "/tmp/"; }
};
