// The rules of the one-list choosers that need no window: what a chooser's
// remembered state says about its bounds, selection and top item, how the
// state is written back, and which articles the article chooser offers.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "All/floatList.h"
#include "classes/memento/memento.h"

class TIdList;
class TArtikelList;
class TSessionRecords;

// What a one-list chooser takes from its memento when it opens.
struct TKiesLijstStand {
  // False on the first use: the designed bounds stay and nothing is selected.
  bool applyBounds = false;
  std::vector<int> selected;
  // -1: the list keeps its top item.
  int topIndex = -1;
};

// Shapes the memento (two float lists: the form's and the bottom panel's
// bounds; two integer lists: the selected indexes and the top index) and
// answers what to restore. bounds is the form's current scaled bounds, used
// on the first use. Remembered indexes outside the list are ignored; with
// preset objects the remembered selection is left alone.
TKiesLijstStand KiesLijstHerstel(TMemento& memento, const TFloatList& bounds, int itemCount,
                                 bool multiSelect, bool hasPreset);
void KiesLijstBewaar(TMemento& memento, const TFloatList& bounds, const TFloatList& panelBounds,
                     const std::vector<int>& selected, int topIndex);

// The article chooser's own memento: float list 0 its bounds, Boolean list 0
// [save, filter], integer list 0 [id of the filter's supplier, -1 for none].
struct TKiesArtikelStand {
  bool applyBounds = false;
  bool save = true;
  bool filter = false;
  int producentId = -1;
};
// A part that does not have its shape is rebuilt (the bounds from the form,
// [true, false], [-1] with the filter off).
TKiesArtikelStand KiesArtikelHerstel(TMemento& memento, const TFloatList& bounds);
void KiesArtikelBewaar(TMemento& memento, const TFloatList& bounds, bool save, bool filter,
                       int producentId);

// The visible articles of the allowed groups (a main group stands for all its
// groups), without doubles, sorted by name. The class names of entries that
// are neither go to ongeldig, one per entry.
void KiesArtikelAanbod(const TIdList& groepen, TSessionRecords& session, TArtikelList& aanbod,
                       std::vector<std::string>& ongeldig);

// "Nieuwe tijdnorm" of the changed-norm chooser: minutes with two decimals,
// " min" and, when the operation has a default unit, "/" and its name.
std::string KiesTijdnormTekst(int64_t tienduizendsten, const std::string& eenheid);
