// The calculation editor's rules tried on the demo project: a stored full
// calculation with two main parts of two parts of two measured lines, and
// surcharges on the calculation, a main part and a part.
#pragma once

#include <memory>

#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

class TCalcDemoTest : public TDemoCatalogusTest {
 protected:
  TCalcDemoTest() {
    project = MaakDemoProject(catalogus);
    project->update();
    calc = project->GetCalc();
  }
  THoofdProjectdeel* Hoofd(int h) { return calc->GetHoofdProjectdeel(h); }
  TBaseProjectDeel* Deel(int h, int d) { return Hoofd(h)->GetProjectdeel(d); }
  TProjectDeelRegel* Regel(int h, int d, int r) {
    return static_cast<TProjectDeelRegel*>(Deel(h, d)->GetRegelElt(r));
  }
  // The calculation's first surcharge of the kind.
  template <class T>
  T* EersteToeslag() {
    for (int i = 0; i < calc->ToeslagCount(); ++i)
      if (auto* t = dynamic_cast<T*>(calc->GetToeslag(i))) return t;
    return nullptr;
  }

  std::unique_ptr<TProject> project;
  TBaseCalc* calc = nullptr;
};
