/*
 * Translates between a chooser's remembered memento and plain values, and selects the articles a
 * chooser offers. The restoring functions also repair the memento while reading it, so that the
 * saving functions later find the lists they write to. Stored indexes are checked against the
 * present number of items, because the list may have changed since they were saved.
 */
#include "UI/kies/core/kiesKeuzeU.h"

#include "All/zylMoney.h"
#include "DataAccess/programSessionU.h"
#include "classes/artikelU.h"

namespace {

// With an empty list nothing passes, not even index 0.
bool KiesIndexInList(int index, int itemCount) {
  return index >= 0 && index < itemCount;
}

}  // namespace

TKiesLijstStand KiesLijstHerstel(TMemento& memento, const TFloatList& bounds, int itemCount,
                                 bool multiSelect, bool hasPreset) {
  TKiesLijstStand stand;
  if (MementoIsEmpty(memento)) {
    // On first use the current bounds become float list 0, and the remaining lists are only
    // created. The result keeps its defaults, so the caller does not apply any bounds.
    memento.AddFloatList(bounds);
    memento.SetIntListCount(2);
    memento.SetFloatListCount(2);
    return stand;
  }
  // A stored state of another shape would stop the store on closing; it
  // keeps what fits and gets the lists it lacks.
  if (memento.FloatListCount() != 2) memento.SetFloatListCount(2);
  stand.applyBounds = true;
  // List 0 has to be repaired before list 1, because adding appends at the end: with no lists at
  // all, this one becomes the selection and the one added further down the top index.
  if (memento.IntListCount() == 0) {
    memento.AddIntArray({0});
  } else if (!hasPreset) {
    const TIntList& keuze = *memento.IntList(0);
    // For five items and a stored {2, 7}, multiple selection keeps 2 and drops 7. Single selection
    // accepts just a list of exactly one index, so it takes neither and falls back to the first
    // item below.
    if (multiSelect) {
      for (int i = 0; i < keuze.Count(); ++i)
        if (KiesIndexInList(keuze[i], itemCount)) stand.selected.push_back(keuze[i]);
    } else if (keuze.Count() == 1 && KiesIndexInList(keuze[0], itemCount)) {
      stand.selected.push_back(keuze[0]);
    }
  }
  if (memento.IntListCount() == 1) memento.AddIntArray({0});
  const TIntList& top = *memento.IntList(1);
  if (top.Count() > 0 && KiesIndexInList(top[0], itemCount)) stand.topIndex = top[0];
  if (!multiSelect && stand.selected.empty() && itemCount > 0) stand.selected.push_back(0);
  return stand;
}

void KiesLijstBewaar(TMemento& memento, const TFloatList& bounds, const TFloatList& panelBounds,
                     const std::vector<int>& selected, int topIndex) {
  SetMementoFloatList(memento, 0, bounds);
  SetMementoFloatList(memento, 1, panelBounds);
  // Both float lists are written first, so this only cuts off surplus ones.
  if (memento.FloatListCount() != 2) memento.SetFloatListCount(2);
  if (memento.IntListCount() < 2) memento.SetIntListCount(2);
  TIntList& keuze = *memento.IntList(0);
  keuze.Clear();
  for (int index : selected)
    keuze.Add(index);
  TIntList& top = *memento.IntList(1);
  if (top.Count() == 0)
    top.Add(topIndex);
  else
    top.Put(0, topIndex);
}

// The three parts are judged separately, so a damaged one is reset without losing the others.
TKiesArtikelStand KiesArtikelHerstel(TMemento& memento, const TFloatList& bounds) {
  TKiesArtikelStand stand;
  if (MementoFloatShapeIs(memento, {4}))
    stand.applyBounds = true;
  else
    SetMementoFloatList(memento, 0, bounds);
  if (MementoBoolShapeIs(memento, {2})) {
    stand.save = memento.BoolList(0)->Get(0);
    stand.filter = memento.BoolList(0)->Get(1);
  } else {
    memento.SetBoolListCount(0);
    memento.AddBoolArray({true, false});
  }
  if (MementoIntShapeIs(memento, {1})) {
    stand.producentId = memento.IntList(0)->Get(0);
  } else {
    SetMementoIntArray(memento, 0, {-1});
    // Overrides the filter flag read just above, since there is no supplier left to filter on: a
    // stored [true, true] without a valid supplier gives save on and filter off.
    stand.filter = false;
  }
  return stand;
}

void KiesArtikelBewaar(TMemento& memento, const TFloatList& bounds, bool save, bool filter,
                       int producentId) {
  SetMementoFloatList(memento, 0, bounds);
  SetMementoBoolArray(memento, 0, {save, filter});
  SetMementoIntArray(memento, 0, {producentId});
}

void KiesArtikelAanbod(const TIdList& groepen, TSessionRecords& session, TArtikelList& aanbod,
                       std::vector<std::string>& ongeldig) {
  TArtikelGroepList toegestaan;
  for (TIDObject* entry : groepen) {
    if (auto* hoofdgroep = dynamic_cast<THoofdArtikelGroep*>(entry))
      session.GetArtikelGroepenVanHoofdgroep(hoofdgroep, toegestaan);
    else if (auto* groep = dynamic_cast<TArtikelGroep*>(entry))
      toegestaan.Add(groep);
    else
      ongeldig.push_back(entry != nullptr ? entry->ClassName() : std::string("nil"));
  }
  // Invisible articles are skipped before the assertion, so only a visible article is required to
  // have a group.
  for (int i = 0; i < session.ArtikelCount(); ++i) {
    TArtikel* artikel = session.GetArtikel(i);
    if (!artikel->IsVisible()) continue;
    ZYL_ASSERT(artikel->GetArtikelGroep() != nullptr, "zichtbaar artikel zonder groep");
    if (toegestaan.IndexOf(artikel->GetArtikelGroep()) >= 0) aanbod.Add(artikel);
  }
  // Allowed groups may overlap, for instance a main group listed beside one of its own groups.
  aanbod.RemoveDoubles();
  aanbod.SortByName();
}

std::string KiesTijdnormTekst(int64_t tienduizendsten, const std::string& eenheid) {
  std::string tekst = NumberText(tienduizendsten, 2, 2) + " min";
  if (!eenheid.empty()) tekst += "/" + eenheid;
  return tekst;
}
