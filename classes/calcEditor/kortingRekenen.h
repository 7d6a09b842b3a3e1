// The discount dialog's arithmetic: a signed discount (positive "Korting",
// subtracted; negative "Afronding", added) typed as the amount or as the
// wanted end total, with or without VAT. Also the labels of the site-factor
// dialog. Plain values, no state.
#pragma once

#include <string>

#include "All/zylMoney.h"

struct TKortingStand {
  bool IsKorting = true;        // the combo's kind
  TMoney Bedrag = 0;            // the discount field: the absolute amount
  TMoney TotaalMetKorting = 0;  // base + the signed change
  TMoney Btw = 0;               // VAT of TotaalMetKorting
  TMoney Totaal = 0;            // the end-total field
  // The signed discount to store: positive for "Korting".
  TMoney Korting() const { return IsKorting ? Bedrag : -Bedrag; }
};

// From a typed amount of the kind.
TKortingStand KortingVanBedrag(TMoney basis, double btwPerc, bool metBtw, bool isKorting,
                               TMoney bedrag);
// From a stored signed discount (the dialog's opening state).
TKortingStand KortingVanKorting(TMoney basis, double btwPerc, bool metBtw, TMoney korting);
// From a typed end total (including VAT when metBtw): a total below the base
// is a "Korting", any other (also equal) an "Afronding".
TKortingStand KortingVanTotaal(TMoney basis, double btwPerc, bool metBtw, TMoney totaal);

// "BTW (21%)": the percentage with one decimal, trailing zeros stripped.
std::string KortingBtwLabel(double btwPerc);
// "Totaal incl. korting en BTW." / "Totaal incl. afronding." and so on.
std::string KortingTotaalLabel(bool isKorting, bool metBtw);
// The reason button's hint.
std::string RedenKortingHint(bool isKorting, const std::string& reden);

// The site factors' total label: the sum as "%4.1d" followed by "%".
std::string BouwplaatsTotaalTekst(int som);
