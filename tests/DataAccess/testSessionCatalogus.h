// The session's catalogue half made concrete for tests: the operations that
// belong to the session's other halves answer fixed values.
#pragma once

#include <string>

#include "DataAccess/zylSessionCatalogusU.h"

class TTestSessionCatalogus final : public TZylSessionCatalogus {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return "/tmp/"; }
};
