// The rules of the article window and the price-change wizard that need no
// widgets: raising purchase prices and setting the margin of a list of
// articles in one undo group, the percentage question's remembered value,
// the packaging dialog's checks and the editor's history line.
// Thread-safety: the main thread only (prices are the session's objects).
#pragma once

#include <string>
#include <string_view>

#include "All/zylDates.h"
#include "All/zylMoney.h"

class TArtikel;
class TArtikelList;
class TSessionUndoFactory;

// purchase × (1 + percentage / 100) rounded to four decimals, never below 0.
TMoney VerhoogdeInkoop(TMoney inkoop, TMoney percentage);

// Raises the purchase price of every article (those without a price are
// passed over) inside one undo group with the date given as price date; a
// percentage of 0 changes nothing, records no group and answers false. The
// group is closed and recording switched off also when a price raises.
bool VerhoogInkoopprijzen(const TArtikelList& artikelen, TMoney percentage,
                          TSessionUndoFactory& undo, TDateTime nu);
// The same for the sales percentage: each article's margin becomes the
// percentage; 0 is not applied.
bool ZetMarge(const TArtikelList& artikelen, TMoney percentage, TSessionUndoFactory& undo,
              TDateTime nu);

// A remembered percentage of the percentage questions lies within
// -1000 .. 10000; shown with at most two decimals.
TMoney BegrensPercentage(TMoney percentage);
std::string PercentageVraagTekst(TMoney percentage);
// The question's check of the typed text: empty when valid, else
// "Het percentage is niet geldig: " with the number check's message.
std::string PercentageFout(std::string_view tekst);
// The percentage of a valid text; 0 for any other.
TMoney PercentageVanTekst(std::string_view tekst);

// The packaging dialog's checks for a real kind, the first failing text
// wins: the size a number above 0, a unit and a kind chosen. Empty: valid.
std::string ControleerVerpakking(std::string_view grootte, bool heeftEenheid, bool heeftSoort);
// The size of a valid size text (the decimal separator of the program).
double VerpakkingGrootte(std::string_view grootte);

// The editor's history of an article: 0 when article and price are both
// unchanged program items, 2 when either is a changed program item, else 1.
int ArtikelHistorie(const TArtikel& artikel);
// Its text and hint.
std::string ArtikelHistorieTekst(int historie);
std::string ArtikelHistorieHint(int historie);
