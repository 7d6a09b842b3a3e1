// The checks of the invoice-numbering dialogs without a window: the first
// number of a new series (plain, or after an older series' highest number),
// the number typed in the number editor (the code handler's checks, then the
// length) and the years that editor offers.
// Thread-safety: GUI thread only (the code check asks the data layer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TFactuur;

namespace FactuurNummering {

// The first number typed: a whole number, not negative and, after an older
// series (hoogsteOud > 0), above its highest number. Empty when accepted,
// with the number; else the message that keeps the dialog open.
std::string ControleerStartNummer(std::string_view tekst, int hoogsteOud, int& nummer);
// The lowest number the first-number dialog spins to.
int StartNummerOndergrens(int hoogsteOud);

// The number typed for the invoice in year jaar: a whole number, free (the
// code handler: not in this project, not issued, and under continuous
// numbering not used in another year), then exactly the invoice's code
// length. Empty when accepted, with the number; else the message. Asked at
// every OK: a refused length stays refused.
std::string ControleerNummer(TFactuur& factuur, int jaar, std::string_view tekst, int& nummer);

// The number editor's years: the next year down to five years back, and the
// invoice's own year in its place when it lies outside them, so that OK never
// takes the invoice out of its year.
std::vector<int> JarenVoorNummer(int huidigJaar, int eigenJaar);
// The years of the year overview's list: the next year down to five back.
std::vector<int> OverzichtJaren(int huidigJaar);

// The number editor's caption: its title with the numbering mode between
// parentheses (mode 0 continuous, 1 restart every year).
std::string NummerEditorTitel(int modus);

}  // namespace FactuurNummering
