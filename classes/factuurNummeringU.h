// The invoice numbering: which number a new invoice gets in its series and
// which number the older invoice letters print next (the data layer only
// answers the highest number issued in a series and reserves a number), the
// question a new series asks, and the checks of the numbering dialogs
// without a window: the first number of a new series, the number typed in
// the number editor (the code handler's checks, then the length) and the
// years that editor offers.
// Thread-safety: GUI thread only (it asks the data layer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TFactuur;
class TFactuurHandler;

namespace FactuurNummering {

// The numbering modes (the session's setting): one series over the years,
// or a series per year that restarts on 1 January.
inline constexpr int kDoorlopend = 0;
inline constexpr int kPerJaar = 1;

// The series of an invoice of the year: that year under yearly restart, 0
// (one series over the years) under continuous numbering.
int SerieJaar(int modus, int jaar);
// Whether a new series asks its first number above the older letters' last
// number (AskStartFactuurNummerOudeStijl) rather than the plain question:
// whenever they printed one. The older letters print their number without
// a year, so under either numbering no newer invoice may carry a number
// they printed.
bool VraagBovenOudNummer(int oudNummer);

// Reserves and answers the number of a new invoice of the handler in the
// series (prefix, SerieJaar): `gewenst` when it is above 0, above
// `hoogsteInProject` (the highest number the project's own invoices carry,
// typed by hand or not stored yet), above the older letters' last number,
// and nobody holds it; otherwise the first free number after the highest
// issued or reserved in the series by any running program, after
// `hoogsteInProject` and after the older letters' last number, every time a
// number is issued (as the older letters' next one goes above the newer
// series). All of it under one hold of the numbering lock.
int ReserveerNummer(const TFactuurHandler& houder, const std::string& prefix, int modus, int jaar,
                    int hoogsteInProject, int gewenst);
// The number the older invoice letters print next: the one after
// `laatsteOud`, the last they issued, and after the highest of the newer
// series of the prefix too (under yearly numbering this year's), so that no
// number is printed twice.
int VolgendOudNummer(int laatsteOud, int modus, const std::string& prefix);
// Issues the older letters' next number (VolgendOudNummer after the last
// one issued) and stores it as the last one issued, under the numbering
// lock: the number is the letter's from the moment it is shown, and no
// other program issues it.
int GeefOudNummerUit(int modus, const std::string& prefix);
// Takes an issued number back that no letter kept (the preview was broken
// off), when no number was issued after it (whether it did); otherwise it
// stays a gap.
bool NeemOudNummerTerug(int nummer);

// The number the first-number question of a new series proposes: the one
// after the older letters' last number (1 without one), so that accepting
// it prints no number twice.
int EersteNummerVoorstel(int oudNummer);
// The message when a number shown for an invoice was issued elsewhere
// meanwhile and the invoice gets another code.
std::string AlUitgegevenMelding(const std::string& code, const std::string& nieuweCode);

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
