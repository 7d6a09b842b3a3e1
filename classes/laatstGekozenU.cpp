/*
 * Keeps a ranking of articles by how often they were chosen, and carries it together with the
 * chooser's settings to and from a memento. Counting adds the new choices, sorts and cuts the
 * list; saving flattens it to a fixed-length row of id and count pairs, and restoring turns those
 * pairs back into articles through a look-up supplied by the caller. Restoring checks the shape of
 * each part separately, so one unusable part is replaced by defaults while the others are still
 * read. A separate filter selects the articles on offer and shares no state with the rest.
 */
#include "classes/laatstGekozenU.h"

#include "All/Intlist.h"
#include "All/floatList.h"
#include "All/zylText.h"

void TelGekozenArtikelen(TartikelGekozenList& list, const TArtikelList& gekozen) {
  for (TArtikel* artikel : gekozen)
    list.Add(artikel, 1);
  // Sorting must precede the cut, which drops the tail. With twenty entries counted twice or more,
  // an article chosen for the first time has count 1, sorts to place 21 and is dropped at once.
  list.SorteerOpAantal();
  list.Truncate(LaatstGekozenMax);
}

std::vector<int32_t> LaatstGekozenParen(TartikelGekozenList& list) {
  list.SorteerOpAantal();
  // The length is fixed at 40 because restoring accepts no other. Entries (id 12, count 5) and (id
  // 7, count 3) give 12, 5, 7, 3 and then 36 times -1.
  std::vector<int32_t> paren(2 * LaatstGekozenMax, -1);
  for (int i = 0; i < list.Count() && i < LaatstGekozenMax; ++i) {
    paren[2 * i] = list[i]->GetArtikel()->GetID();
    paren[2 * i + 1] = list[i]->GetAantal();
  }
  return paren;
}

void LaatstGekozenUitParen(const TIntList& paren,
                           const std::function<TArtikel*(int id)>& zoekArtikel,
                           TartikelGekozenList& list) {
  // Testing i + 1 keeps the count within range: with five values the pairs at 0 and 2 are read and
  // the value at 4 is skipped.
  for (int i = 0; i + 1 < paren.Count(); i += 2) {
    const int aantal = paren[i + 1];
    if (aantal < 0) continue;
    // The padding (-1) finds nothing either.
    if (TArtikel* artikel = zoekArtikel(paren[i])) list.Add(artikel, aantal);
  }
}

TKiesArtikel3Stand KiesArtikel3Herstel(TMemento& memento, const TFloatList& bounds,
                                       int producentCount, int hoofdgroepCount,
                                       const std::function<TArtikel*(int id)>& zoekArtikel,
                                       TartikelGekozenList& laatstGekozen) {
  TKiesArtikel3Stand stand;
  if (MementoFloatShapeIs(memento, {4}))
    stand.applyBounds = true;
  else
    SetMementoFloatList(memento, 0, bounds);
  if (MementoBoolShapeIs(memento, {5})) {
    for (int i = 0; i < 5; ++i)
      stand.keuzes[i] = memento.BoolList(0)->Get(i);
  } else {
    // The old lists go first, so that the added one becomes list 0, where the next restore looks
    // for it.
    memento.SetBoolListCount(0);
    memento.AddBoolArray({true, false, false, false, false});
  }
  if (MementoIntShapeIs(memento, {2, 2 * LaatstGekozenMax})) {
    const TIntList& indexen = *memento.IntList(0);
    // An index that is too high, for instance 8 with 8 items, leaves the default -1.
    if (indexen[0] < producentCount) stand.producentIndex = indexen[0];
    if (indexen[1] < hoofdgroepCount) stand.hoofdgroepIndex = indexen[1];
    LaatstGekozenUitParen(*memento.IntList(1), zoekArtikel, laatstGekozen);
  } else {
    // These zeros go into the memento only; stand keeps -1 for both indexes, and laatstGekozen
    // gets no entries.
    SetMementoIntArray(memento, 0, {0, 0});
    SetMementoIntArray(memento, 1, std::vector<int32_t>(2 * LaatstGekozenMax, -1));
  }
  return stand;
}

void KiesArtikel3Bewaar(TMemento& memento, const TFloatList& bounds,
                        const std::array<bool, 5>& keuzes, int producentIndex, int hoofdgroepIndex,
                        TartikelGekozenList& laatstGekozen) {
  SetMementoFloatList(memento, 0, bounds);
  SetMementoBoolArray(memento, 0, std::vector<bool>(keuzes.begin(), keuzes.end()));
  SetMementoIntArray(memento, 0, {producentIndex, hoofdgroepIndex});
  SetMementoIntArray(memento, 1, LaatstGekozenParen(laatstGekozen));
}

void FilterArtikelAanbod(const TArtikelList& bron, const TArtikelAanbodFilter& filter,
                         TArtikelList& aanbod) {
  // Trimmed and put in upper case once, before the loop; a search text of blanks only thus becomes
  // empty and passes every name.
  const std::string zoek = UpperCaseText(TrimText(filter.zoek));
  for (TArtikel* artikel : bron) {
    if (!zoek.empty() && UpperCaseText(artikel->GetName()).find(zoek) == std::string::npos)
      continue;
    // Supplier and group are compared by pointer, so the filter must hold the very objects the
    // articles refer to. Matches are added in source order to whatever aanbod already holds.
    if (filter.producent != nullptr && artikel->GetProducent() != filter.producent) continue;
    if (filter.hoofdgroep != nullptr && artikel->GetHoofdArtikelGroep() != filter.hoofdgroep)
      continue;
    aanbod.Add(artikel);
  }
}
