// A project's results: its plan (the calculation at sale prices, or for a
// time-and-material project the consumption at sale prices) against what it
// really cost (consumption and extra work at purchase prices), per labour,
// material and general costs, with totals and profit percentages. Which
// panel a project gets follows from how it was calculated and from its extra
// work; each panel's values, hints and percentages are worked out here from
// the model's totals, so that the windows only show them.
// Not thread-safe (reads the model).
#pragma once

#include <string>
#include <vector>

#include "All/zylMoney.h"

class TProject;

enum class TResultatenPaneel {
  Geen,
  OffOrd,              // full or quick-hours calculation without extra work
  OrdOrd,              // time and material
  OffOrdAangenomenMw,  // extra work accepted for a fixed amount (embedded)
  OffOrdMeerwerk,      // extra work, not accepted for a fixed amount
  PPEenheid,           // price per unit without extra work
  PPEenheidMeerwerk,
  PPEenheidAangenomenMeerwerk,
};

// kind: 3 time and material, else the calculation's kind (0 full, 1 quick
// hours, 2 price per unit). Kind 3 OrdOrd, 0..2 OffOrd, else none.
TResultatenPaneel ResultatenFormClass(int kind);
// The panel of a project embedded in the consumption window or shown on its
// own (the modal window shows the plain price-per-unit panel for kind 2 and
// the extra-work panel for accepted extra work).
TResultatenPaneel KiesResultatenPaneel(int kind, bool heeftMeerwerk, bool mwAangenomen,
                                       bool embedded);
TResultatenPaneel KiesResultatenPaneel(TProject& project, bool embedded);
// The registered form name of a panel; "" for none.
const char* ResultatenPaneelNaam(TResultatenPaneel paneel);
std::string ResultatenPaneelCaption(TResultatenPaneel paneel);
// The quick-calculation panels (price per unit).
bool IsSnelResultatenPaneel(TResultatenPaneel paneel);

// The model's totals a panel reads (kind 0 purchase, 1 sale).
struct TVerbruikTotalen {
  TMoney personeel[2] = {0, 0};
  TMoney artikel[2] = {0, 0};
  TMoney algemeen[2] = {0, 0};
  TMoney naKorting[2] = {0, 0};
};
struct TResultatenInvoer {
  TMoney calcLoon = 0;  // labour at sale price, surcharges passed on as hours
  TMoney calcMateriaal = 0;
  TMoney calcTotaalGeenToeslagen = 0;
  TMoney calcTotaalBedragToeslagen = 0;
  TMoney toeslag[2] = {0, 0};  // the calculation's surcharge amounts
  TMoney korting = 0;          // positive lowers the price
  TMoney aangenomenBedrag = 0;
  TVerbruikTotalen order;
  TVerbruikTotalen meerwerk;
};
// Reads the totals; a project without calculation reads 0 for its plan.
// The project must have a consumption handler.
TResultatenInvoer LeesResultatenInvoer(TProject& project);

struct TResultaatBedrag {
  std::string naam;  // the label's name, e.g. "lblLoonPlan"
  TMoney bedrag = 0;
  std::string hint;
};
struct TResultaatPercentage {
  std::string naam;
  TMoney waarde = 0;
  TMoney basis = 0;
  std::string hint;
};
struct TResultaten {
  std::vector<TResultaatBedrag> bedragen;
  std::vector<TResultaatPercentage> percentages;
  // nullptr when the panel shows none of that name.
  const TResultaatBedrag* Bedrag(const std::string& naam) const;
  const TResultaatPercentage* Percentage(const std::string& naam) const;
};
TResultaten BerekenResultaten(TResultatenPaneel paneel, const TResultatenInvoer& invoer);

// (value − base) × 100 / base with one decimal and "%"; "*********" when the
// base is 0 or the percentage lies beyond 1000 % either way. Negative: shown
// in red.
struct TPercentageTekst {
  std::string tekst;
  bool negatief = false;
};
TPercentageTekst PercentDiffTekst(TMoney value, TMoney base);

// One step of the results panel's slide from height to target: |diff| / 10
// + 1 towards the target when the direction fits; the height itself when the
// slide is over.
int ResultatenPaneelStap(int hoogte, int doel, bool uitklappen);
