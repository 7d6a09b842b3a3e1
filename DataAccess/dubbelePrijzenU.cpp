// The duplicate-price repair.
#include "DataAccess/dubbelePrijzenU.h"

#include <algorithm>

#include "All/log.h"
#include "All/zylText.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSchema.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/producentU.h"
#include "platform/scopeGuard.h"

namespace {

// Takes apart articles that point at the same price. Run stores pending article changes, groups
// the articles by price id and offers a group first to FixGroupWithProgramArticle and, if that
// refuses, to GiveOwnPrices. Article rows to delete are gathered in one id list and deleted after
// the loop; unused price rows go last, when it is settled which prices are in use. The counts
// build up in work_, which reaches the caller's result at the end or on a failure.
constexpr int kGeenVorigePrijs = -10;

int PrijsId(const TArtikel* artikel) {
  ZYL_ASSERT(artikel->GetPrijs() != nullptr,
             Format("Artikel %d heeft geen prijs", artikel->GetID()));
  return artikel->GetPrijs()->GetID();
}

const char* HerkomstCatalogusNaam(int origin) {
  return origin == OriginGebruiker ? "zyl2" : "zyl1";
}

}  // namespace

// Leaves out noGroups and problems, which are findings and not changes: three problem articles
// with nothing repaired give 0, so HeeftDubbelePrijzen answers false.
int DubbelePrijzenTotaal(const TDubbelePrijzenResult& r) {
  return r.articlesDeleted + r.bookingsChanged + r.calcArticlesChanged + r.pricesDeleted +
         r.newPrices;
}

bool HeeftDubbelePrijzen(const TDubbelePrijzenResult& r) {
  return DubbelePrijzenTotaal(r) > 0;
}

TDubbelePrijzen::TDubbelePrijzen(TZylSessionCatalogus& sessie, TDubbelePrijzenData& data,
                                 TLogger* logger)
    : sessie_(sessie), data_(data), logger_(logger) {
  // ownLogger_ keeps the dummy logger alive as long as this object; a logger passed in stays the
  // caller's and has to outlive it.
  if (logger_ == nullptr) {
    ownLogger_ = NewDummyLogger();
    logger_ = ownLogger_.get();
  }
}

TDubbelePrijzen::~TDubbelePrijzen() = default;

void TDubbelePrijzen::FindGroups(TArtikelListListO& groups) {
  TArtikelList all;
  sessie_.GetAllArtikelen(all);
  std::vector<TArtikel*> sorted(all.begin(), all.end());
  // Puts equal price ids side by side and, being stable, keeps the session's order among them,
  // which decides who is first in a group.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](TArtikel* a, TArtikel* b) { return PrijsId(a) < PrijsId(b); });
  int vorige = kGeenVorigePrijs;
  TArtikelList* groep = nullptr;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const int id = PrijsId(sorted[i]);
    if (id == vorige) {
      // A group starts at the second article with the same price and fetches the first one back
      // from i - 1. Price ids 5, 7, 7, 7, 9 give one group of three and none for 5 and 9.
      if (groep == nullptr) {
        groep = new TArtikelList;
        groep->Add(sorted[i - 1]);
      }
      groep->Add(sorted[i]);
    } else {
      if (groep != nullptr) groups.Add(groep);
      groep = nullptr;
      vorige = id;
    }
  }
  // A group that runs to the end of the list meets no other id in the loop to close it.
  if (groep != nullptr) groups.Add(groep);
}

int TDubbelePrijzen::CountGroups() {
  TArtikelListListO groups;
  FindGroups(groups);
  return groups.Count();
}

void TDubbelePrijzen::LogArtikel(TArtikel& a) {
  TArtikelPrijs* p = a.GetPrijs();
  logger_->LogFmt(
      "Artikel: %d %s progKind:  %s onlyInZyl2:  %s artUserId: %d artProgId: %d , PrijsId: %d "
      "prijsProgId: %d prijsUserId: %d",
      a.GetID(), a.GetName(), HerkomstCatalogusNaam(a.GetOrigin()), a.IsUserItem() ? "Ja" : "Nee",
      a.GetUserId(), a.GetProgId(), p->GetID(), p->GetProgId(), p->GetUserId());
}

void TDubbelePrijzen::Run(TDubbelePrijzenResult& result) {
  ZYL_ASSERT(logger_ != nullptr, "TDubbelePrijzen zonder logger");
  work_ = result;
  TArtikelListListO groups;
  TIntList deleteIds;
  // A failure still tells the caller what was done.
  auto meld = platform::OnFailure([&] { result = work_; });
  TArtikelList all;
  sessie_.GetAllArtikelen(all);
  for (TArtikel* a : all)
    if (a->NeedsSaving()) a->update();
  FindGroups(groups);
  work_.problems = groups.AantalArtikelen();
  if (groups.Count() == 0) {
    work_.noGroups = 1;
    result = work_;
    return;
  }
  // From the last to the first, since Delete(g) moves the later groups down and an upward loop
  // would skip one.
  for (int g = groups.Count() - 1; g >= 0; --g) {
    TArtikelList& groep = *groups.Get(g);
    for (TArtikel* a : groep)
      LogArtikel(*a);
    TFixArtikelenResult fix;
    FixGroupWithProgramArticle(groep, deleteIds, fix);
    // Only repaired counts here; the message the caller sees comes from GiveOwnPrices.
    if (fix.repaired) {
      groups.Delete(g);
    } else {
      TFixArtsAllZyl2Result eigen;
      GiveOwnPrices(groep, eigen);
      work_.newPrices += eigen.count;
      if (TrimText(eigen.message).empty())
        groups.Delete(g);
      else
        work_.message += eigen.message + "\n";
    }
    logger_->LogEmptyLine();
  }
  // Waits until the loop is done, when the references to these articles have been pointed at the
  // kept ones.
  deleteIds.SortUnique();
  logger_->Log("Wissen van artikelen");
  if (deleteIds.Count() > 0)
    work_.articlesDeleted = data_.DeleteByIds("artikel", kZyl2, deleteIds, logger_);
  result = work_;
  result.pricesDeleted = DeleteOrphanPrices();
}

// Tests everything before it changes anything, so a refusal leaves the group whole for
// GiveOwnPrices. It needs exactly one article of user origin that is no user item, which is kept,
// and at least one user item, which goes.
void TDubbelePrijzen::FixGroupWithProgramArticle(TArtikelList& group, TIntList& deleteIds,
                                                 TFixArtikelenResult& fixResult) {
  ZYL_ASSERT(group.Count() >= 2, "Een groep dubbele prijzen heeft minstens twee artikelen");
  fixResult = {};
  TArtikel* eerste = group.Get(0);
  bool zelfdeNaam = true, allemaalGebruiker = true;
  for (int i = 1; i < group.Count(); ++i) {
    TArtikel* a = group.Get(i);
    ZYL_ASSERT(PrijsId(a) == PrijsId(eerste), "Artikelen van een groep delen hun prijs");
    zelfdeNaam = zelfdeNaam && a->GetWeergaveNaam() == eerste->GetWeergaveNaam();
    allemaalGebruiker = allemaalGebruiker && a->GetProgId() < 0;
  }
  if (!zelfdeNaam) {
    fixResult.message = "Niet alle artikelen hebben dezelfde naam";
    return;
  }
  if (!allemaalGebruiker) {
    fixResult.message = "Niet alle artikelen zijn door de gebruiker toegevoegd";
    return;
  }
  std::vector<TArtikel*> kopieen, eigen;
  for (TArtikel* a : group) {
    if (a->IsUserItem())
      eigen.push_back(a);
    else if (a->GetOrigin() == OriginGebruiker)
      kopieen.push_back(a);
  }
  if (kopieen.size() != 1) {
    fixResult.message =
        "Er is geen artikel uit de zyl1 om te wissen bij een poging dubbele prijzen te fixen";
    return;
  }
  if (eigen.empty()) {
    fixResult.message =
        "Er zijn geen artikelen uit de zyl2 om te wissen bij een poging dubbele prijzen te fixen";
    return;
  }
  TArtikel& bewaard = *kopieen[0];
  logger_->LogFmt("Er kunnen %d artikelen %s gewist worden.", static_cast<int>(eigen.size()),
                  eigen[0]->GetWeergaveNaam());
  for (TArtikel* a : eigen) {
    // DeleteByIds expects stored row ids, so the offset that a user id carries in memory comes
    // off.
    deleteIds.Add(a->GetID() - UserIdOffset);
    if (TprofielHandler* profielen = sessie_.GetProfielHandler())
      profielen->VerwijderArtikelUitProfielen(a);
    int bookings = 0, calc = 0;
    data_.ReplaceArtikelId(*a, bewaard, bookings, calc);
    work_.bookingsChanged += bookings;
    work_.calcArticlesChanged += calc;
  }
  fixResult.repaired = true;
  // The kept article is no longer a problem either: with two user items to delete the count drops
  // by 3.
  work_.problems -= static_cast<int>(eigen.size()) + 1;
}

// The later articles are all tested before the first price is made, so a refusal changes nothing.
// Three articles on price 7 end with the first still on 7, two new prices and a count of 2.
void TDubbelePrijzen::GiveOwnPrices(TArtikelList& group, TFixArtsAllZyl2Result& fixResult) {
  fixResult = {};
  for (int i = 1; i < group.Count(); ++i)
    if (!group.Get(i)->IsUserItem()) {
      fixResult.message = "Niet alle artikelen zijn door u zelf aangemaakt";
      return;
    }
  TArtikelPrijs* gedeeld = group.Get(0)->GetPrijs();
  for (int i = 1; i < group.Count(); ++i) {
    TArtikel* a = group.Get(i);
    logger_->LogFmt("Voor artikel %s is het prijsId nu %d. Nu een nieuwe prijsId maken.",
                    a->GetWeergaveNaam(), gedeeld->GetID());
    std::unique_ptr<TIDObject> kloon = gedeeld->Clone();
    auto* prijs = static_cast<TArtikelPrijs*>(kloon.get());
    // Stored before the session and the article get it, so that both see its new id; until the
    // release below, kloon frees it if a step fails.
    prijs->ResetNew();
    prijs->savenew();
    logger_->LogFmt("Het nieuwe prijsId is %d", prijs->GetID());
    sessie_.AddArtikelPrijs(static_cast<TArtikelPrijs*>(kloon.release()));
    a->SetPrijs(prijs);
    a->SetNeedsSaving(true);
    a->update();
    ++fixResult.count;
  }
  // The first article keeps the shared price, which it owns again.
  group.Get(0)->SetPrijs(gedeeld);
}

// Compares the user's price rows with the session's articles, so those must be complete: the price
// of an absent article would count as unused. The lookup goes by object id, the deletion by stored
// id.
int TDubbelePrijzen::DeleteOrphanPrices() {
  TArtikelPrijsListO prijzen;
  data_.LoadArtikelPrijzenVanCatalogue(kZyl2, prijzen);
  TArtikelList all;
  sessie_.GetAllArtikelen(all);
  TIntList ids;
  for (int i = prijzen.Count() - 1; i >= 0; --i) {
    TArtikelPrijs* p = prijzen.Get(i);
    if (all.FindOpPrijsId(p->GetID()) != nullptr) continue;
    logger_->LogFmt(
        "ArtikelPrijs met id: %d, progId: %d, dbId: %d heeft geen bijbehorende artikel en wordt "
        "later gewist",
        p->GetID(), p->GetProgId(), p->DbId());
    ids.Add(p->DbId());
  }
  logger_->LogFmt("Er zijn %d prijzen die gewist mogen worden", ids.Count());
  if (ids.Count() == 0) {
    logger_->Log("Er zijn geen artikelprijzen zonder bijbehorend artikel");
    return 0;
  }
  const int gewist = data_.DeleteByIds("artPrijs", kZyl2, ids, logger_);
  logger_->LogFmt("Er zijn uiteindelijk %d prijzen gewist", gewist);
  return gewist;
}

int TKluisDubbelePrijzenData::DeleteByIds(const std::string& tableName, int catalogue,
                                          const TIntList& ids, TLogger* logger) {
  return data_.DeleteByIds(tableName, catalogue, ids, logger);
}

void TKluisDubbelePrijzenData::ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw,
                                                int& verbruikAantal, int& concrAantal) {
  data_.ReplaceArtikelId(oud, nieuw, verbruikAantal, concrAantal);
}

// The leading :: picks the free function; without it the name would find this member.
void TKluisDubbelePrijzenData::LoadArtikelPrijzenVanCatalogue(int catalogue,
                                                              TArtikelPrijsListO& list) {
  ::LoadArtikelPrijzenVanCatalogue(data_, catalogue, list);
}

// When Run throws, the verdict lines are skipped, but result already holds the counts gathered.
void RepairDubbelePrijzen(TZylSessionCatalogus& sessie, TDubbelePrijzenData& data,
                          TDubbelePrijzenResult& result) {
  std::unique_ptr<TdummyLogger> logger = NewDummyLogger();
  TDubbelePrijzen repair(sessie, data, logger.get());
  repair.Run(result);
  if (result.problems - result.articlesDeleted > 0) {
    logger->LogEmptyLine();
    logger->Log("Palentor heeft niet alle problemen op kunnen lossen.");
    logger->Log("Neem contact op met ZylSoftware.");
    logger->LogEmptyLine();
  }
  if (result.problems > 0 && result.articlesDeleted > 0) {
    logger->Log("Palentor heeft wijzigingen aangebracht.");
    logger->Log("Sluit daarom Palentor en start het daarna opnieuw op.");
  }
}

void RemoveArtikelenVanVerborgenProducenten(TZylSessionCatalogus& sessie) {
  TArtikelList weg;
  TArtikelList all;
  sessie.GetAllArtikelen(all);
  // Collects first and removes afterwards, so no list is walked while articles leave the session.
  // Articles without a supplier stay.
  for (TArtikel* a : all)
    if (a->IsVisible() && a->GetProducent() != nullptr && !a->GetProducent()->IsVisible())
      weg.Add(a);
  auto herbouw = platform::OnExit([&sessie] { sessie.RebuildArtikelIndex(); });
  for (TArtikel* a : weg)
    sessie.DeleteArtikel(a, false);
}
