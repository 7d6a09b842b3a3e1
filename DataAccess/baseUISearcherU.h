// The base of the go-to-spot locators: objects that open the form where a
// found item lives and put the cursor on it. The session's user interface
// makes the concrete ones; the caller owns and frees what it receives.
#pragma once

#include <string>

#include "All/zylBase.h"
#include "DataAccess/baseSessionUIu.h"

class TBaseUISearcher : public TObject {
  ZYL_CLASS(TBaseUISearcher, TObject)
 public:
  // Answers whether the spot was reached; a locator that does not know how
  // says so and answers false.
  virtual bool goToSpot() {
    ShowMessageBeep(ClassName() + ".goToSpot is nog niet geïmplementeerd");
    return false;
  }
};
