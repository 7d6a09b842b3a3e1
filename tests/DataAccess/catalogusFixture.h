// The fixture of the catalogue loaders' tests: the demo databases and a
// session catalogue that is the global session for the test.
#pragma once

#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

class TCatalogusTest : public TDataAccessTest {
 protected:
  TCatalogusTest() : TDataAccessTest(true), oldSession_(gSessionData) { gSessionData = &catalogus; }
  ~TCatalogusTest() override { gSessionData = oldSession_; }

  TTestSessionCatalogus catalogus;

 private:
  TBaseSessionData* oldSession_;
};
