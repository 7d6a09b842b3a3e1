// What the invoice documents print, as tables: the overview of a project's
// invoices, and for a time-and-material invoice the itemised bookings per
// kind, their total lines and the summary with discount and VAT. Built from
// the model without a window; the previews write them at their markers.
// Thread-safety: GUI thread only (reads the project's invoices and bookings).
#pragma once

#include <string>

#include "UI/printpreview/core/verbruikOverzichtU.h"

class TBaseVerbruikHandler;
class TFactuur;
class TFactuurHandler;
class TProject;
class TVerbruikForFactuur;

// The invoices of the handler, the older letters' first, with the
// percentage column for a handler of percentage invoices (default kind 1),
// each amount with and without VAT, what is not billed yet ("Nog te
// factureren"), and under them their total: the project's price.
TVerbruikTabel BouwFacturenOverzicht(TFactuurHandler& handler);

// The figures of a time-and-material invoice's summary, every one rounded to
// cents as printed.
struct TRegieCijfers {
  TMoney loon = 0;
  TMoney materiaal = 0;
  TMoney algemeen = 0;
  TMoney korting = 0;        // the project's; negative rounds up
  std::string kortingReden;  // empty: "Korting" or "Afronding"
  TMoney btwPercentage = 0;

  TMoney Totaal() const { return loon + materiaal + algemeen; }
  TMoney TotaalNaKorting() const;
  // The VAT on the total after discount; 0 when the VAT is shifted.
  TMoney Btw() const;
  TMoney TotaalInclBtw() const;
};

// The sales totals of the bookings, the project's discount and VAT rate.
TRegieCijfers BerekenRegieCijfers(TBaseVerbruikHandler& boekingen, TProject& project);

// "Loon", "Materiaal", "Algemeen", "Totaal"; the discount whenever there is
// one; the VAT line and the total including it, or the shifted-VAT total.
TVerbruikTabel BouwRegieSamenvatting(const TRegieCijfers& cijfers);

// Which kinds of booking a time-and-material invoice itemises.
struct TRegieSoorten {
  bool personeel = false;
  bool artikelen = false;
  bool algemeen = false;
};

// The itemised tables of the kinds asked for that have bookings on the
// invoice, each followed by its total line.
TVerbruikTabellen BouwRegieDetails(TVerbruikForFactuur& boekingen, TFactuur* factuur,
                                   const TRegieSoorten& soorten);
