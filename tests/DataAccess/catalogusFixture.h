// The fixture of the catalogue loaders' tests: the demo databases and a
// session catalogue that is the global session for the test.
#pragma once

#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

class TCatalogusTest : public TDataAccessTest {
 protected:
  TCatalogusTest() : TDataAccessTest(true), oldSession_(gSessionRoles) {
    gSessionRoles = SessionRolesOf(catalogus);
  }
  ~TCatalogusTest() override { gSessionRoles = oldSession_; }

  TTestSessionCatalogus catalogus;

 private:
  TSessionRoles oldSession_;
};
