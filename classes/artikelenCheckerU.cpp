// The article checker's questions over the session's catalogue and the norm
// book.
#include "classes/artikelenCheckerU.h"

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/normBoekU.h"

// The norms of the pair are turned into article groups, and a single group that is not empty is
// enough to pass. Emptiness looks at visible articles, so a group holding just hidden ones counts
// as empty here.
bool TArtikelenChecker::ControleerBewerking(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                            std::string& msg) const {
  msg.clear();
  TBaseNormList normen;
  NormBoek().GetNormen(bouwdeel, bewerking, normen);
  TArtikelGroepList groepen;
  ArtikelGroepenVanNormen(normen, groepen);
  if (groepen.IsEmpty()) return true;
  for (TArtikelGroep* groep : groepen)
    if (!groep->IsEmpty()) return true;
  std::string namen;
  for (int i = 0; i < groepen.Count(); ++i)
    namen += (i > 0 ? ", " : "") + CapitalizeFirst(groepen.Get(i)->GetName());
  msg = Format(
            "Er is geen artikel voor de bewerking '%s' op bouwdeel '%s'. Om dit te verhelpen kunt "
            "u een artikel toevoegen in één van de volgende artikelgroepen:",
            bewerking->GetName(), bouwdeel->GetName()) +
        "\r\n" + namen + ".";
  return false;
}

bool TArtikelenChecker::ControleerBewerkingen(const TBewerkingList& bewerkingen,
                                              TBouwdeel* bouwdeel, std::string& msg) const {
  // Cleared here as well, because with an empty list no call below would do it.
  msg.clear();
  for (TBewerking* bewerking : bewerkingen)
    if (!ControleerBewerking(bewerking, bouwdeel, msg)) return false;
  return true;
}

// A list given as ookWeg takes the place of the one from the constructor; the two are not added
// together. Groups that are empty already are not reported, since WordtLeegZonder wants a group
// that still has a visible article. The result list is not cleared first.
bool TArtikelenChecker::GetLeegWordendeGroepen(const TArtikelList& weg, const TArtikelList* ookWeg,
                                               TArtikelGroepList& groepen) const {
  const TArtikelList* tweede = ookWeg ? ookWeg : ookWeg_;
  TSessionCatalogue& session = SessionCatalogue();
  bool geen = true;
  for (int i = 0; i < session.ArtikelGroepCount(); ++i) {
    TArtikelGroep* groep = session.GetArtikelGroep(i);
    if (groep->WordtLeegZonder(&weg, tweede)) {
      groepen.Add(groep);
      geen = false;
    }
  }
  return geen;
}

bool TArtikelenChecker::WordenGroepenLeeg(const TArtikelList& weg,
                                          const TArtikelList* ookWeg) const {
  TArtikelGroepList groepen;
  return !GetLeegWordendeGroepen(weg, ookWeg, groepen);
}

void TArtikelenChecker::ZoekBewerkingenZonderArtikel(const TArtikelGroepList& groepen,
                                                     TBewBouwdeelList& paren) const {
  ZYL_ASSERT(paren.OwnsItem(), "de paren komen in een lijst die ze bezit");
  TSessionCatalogue& session = SessionCatalogue();
  for (int b = 0; b < session.BewerkingCount(); ++b) {
    TBewerking* bewerking = session.GetBewerking(b);
    for (int d = 0; d < session.BouwdeelCount(); ++d) {
      TBouwdeel* bouwdeel = session.GetBouwdeel(d);
      // Norms exist only within one substrate.
      if (bewerking->GetOndergrond() != bouwdeel->GetOndergrond()) continue;
      TArtikelGroepList gevraagd;
      NormBoek().GetArtikelGroepen(bouwdeel, bewerking, gevraagd);
      if (gevraagd.IsEmpty()) continue;
      gevraagd.VerwijderLegeGroepen();
      // AllesIn is true for an empty list, so a pair whose groups are all empty already is
      // reported too. Example: groups A, B and C are asked for and C is empty; the pair is added
      // when both A and B are given, but not when just A is, because B still offers an article.
      if (gevraagd.AllesIn(groepen)) paren.Add(new TBewBouwdeel(bewerking, bouwdeel));
    }
  }
}
