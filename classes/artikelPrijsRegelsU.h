// The rules of the article window and the price-change wizard that need no
// widgets: raising purchase prices and setting the margin of a list of
// articles in one undo group, the percentage question's remembered value,
// the packaging dialog's checks, the editor's history line and the window's
// lists (which articles a group shows, their texts, the search's list).
// Thread-safety: the main thread only (prices are the session's objects).
#pragma once

#include <string>
#include <string_view>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"
#include "platform/scopeGuard.h"

// purchase × (1 + percentage / 100) rounded to four decimals, never below 0.
TMoney VerhoogdeInkoop(TMoney inkoop, TMoney percentage);

// Runs the change on the price of every article (those without a price are
// passed over) inside one undo group of the session's undo factory (any
// class with SetEnabled, BeginGroup, PrijsChanged and EndGroup); a
// percentage of 0 changes nothing, records no group and answers false. The
// group is closed and recording switched off also when a change raises.
template <class TUndo, class F>
bool WijzigPrijzenInGroep(const TArtikelList& artikelen, TMoney percentage, TUndo& undo, F wijzig) {
  if (percentage == 0) return false;
  undo.SetEnabled(true);
  undo.BeginGroup();
  auto endGroup = platform::OnExit([&] {
    undo.EndGroup();
    undo.SetEnabled(false);
  });
  for (TArtikel* artikel : artikelen)
    if (TArtikelPrijs* prijs = artikel->GetPrijs()) {
      undo.PrijsChanged(prijs);
      wijzig(*prijs);
    }
  return true;
}

// Raises every purchase price by the percentage, dated as given.
template <class TUndo>
bool VerhoogInkoopprijzen(const TArtikelList& artikelen, TMoney percentage, TUndo& undo,
                          TDateTime nu) {
  return WijzigPrijzenInGroep(artikelen, percentage, undo, [&](TArtikelPrijs& prijs) {
    prijs.SetPrijs(PrijsInkoop, VerhoogdeInkoop(prijs.GetInkoop(), percentage));
    prijs.SetPrijsDatum(nu);
  });
}

// Every article's margin becomes the percentage, dated as given.
template <class TUndo>
bool ZetMarge(const TArtikelList& artikelen, TMoney percentage, TUndo& undo, TDateTime nu) {
  return WijzigPrijzenInGroep(artikelen, percentage, undo, [&](TArtikelPrijs& prijs) {
    prijs.SetPercVerkoop(percentage);
    prijs.SetPrijsDatum(nu);
  });
}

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

// ---- The article window's lists ----

// A group lists a visible article, and with all articles asked for also a
// hidden one unless it is an unchanged program item.
bool ArtikelInLijst(const TArtikel& artikel, bool alleArtikelen);
// The list text: the name (with the id in data-entry mode), "XXX" after an
// article the user made.
std::string ArtikelLijstTekst(const TArtikel& artikel);
// The listed articles of the group, in its order.
void GroepArtikelen(const TArtikelGroep& groep, bool alleArtikelen, TArtikelList& lijst);
// The session's groups of the main group, sorted by name.
void GesorteerdeGroepen(const THoofdArtikelGroep* hoofdgroep, TArtikelGroepList& lijst);
// What the search walks: the main groups in their order, each one's groups
// by name, each group's articles by name (visible ones only unless all are
// asked for).
void ArtikelZoekLijst(const THoofdArtikelGroepList& hoofdgroepen, bool alleArtikelen,
                      TNamedIDlist& lijst);
