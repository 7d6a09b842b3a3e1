// A project with every kind of line the documents print, its bookings and
// its invoices, on the demo catalogue of a started session.
#pragma once

#include <memory>
#include <vector>

#include "classes/projectU.h"

class TFactuur;
class TZylSession;

struct TVolProject {
  std::unique_ptr<TProject> project;
  // The quick calculations by hours and by price per unit, each with a part
  // whose table runs on to a second page, the latter with a size of three
  // decimals.
  std::unique_ptr<TProject> snelUren;
  std::unique_ptr<TProject> snelPrijs;
  TFactuur* factuur = nullptr;          // a partial invoice of the project
  TFactuur* regie = nullptr;            // time and material
  TFactuur* meerwerk = nullptr;         // extra work only
  std::vector<TFactuur*> facturen;
  // A smaller project billed by one invoice of the whole, under the
  // description the program gives it ("Factuur").
  std::unique_ptr<TProject> enkel;
  TFactuur* enkeleFactuur = nullptr;
  // A stored project billed in both styles: an older letter's partial
  // invoice of 40 % (number 2, kept in its document folder) and a new
  // invoice for the rest.
  std::unique_ptr<TProject> beide;
  TFactuur* restFactuur = nullptr;
  // A stored project delivered this year, with hours and general costs
  // booked, open in the session (which owns it): a row of the results.
  TProject* klaar = nullptr;
};

// The demo project made larger (three lines per part: several pages), with
// a main part inside whose walls are measured in m2 only and whose doors in
// m2 with hours and articles; the kozijn lines are measured in m only and
// carry counted and measured loose operations, the demo's surcharges and
// discount; its wall is measured in three pieces whose areas have four
// decimals. A main part without a name (as "Standaard calculatie" leaves
// it, twice) holds the front three times: its facade painted from buckets,
// with amounts of five figures, and its frames measured in cm with three
// decimals. Hours, articles and general costs are booked in three weeks of
// two months on the work order and the extra work; the first week's are
// billed on the time-and-material invoice.
TVolProject MaakVolProject(TZylSession& session);
