// The held-back deletion of suppliers.
#include "DataAccess/producentenUpdateU.h"

#include "All/loggerU.h"
#include "All/zylText.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/profielU.h"
#include "classes/progressInfoU.h"

TproducentenUpdater::TproducentenUpdater(TSessionRecords& sessie, TBaseProgressInfo* progress,
                                         TLogger* logger)
    : sessie_(sessie), progress_(progress), logger_(logger) {
  ZYL_ASSERT(progress_ != nullptr, "producentenUpdater zonder voortgang");
  ZYL_ASSERT(logger_ != nullptr, "producentenUpdater zonder logger");
}

int TproducentenUpdater::MarkDelete(Tproducent& producent) {
  TArtikelList alle;
  sessie_.GetArtikelenVanProducent(&producent, false, alle);
  bool ongebruikt = true;
  for (TArtikel* a : alle) {
    ZYL_ASSERT(a->GetID() != -1, "een artikel van de producent is niet opgeslagen");
    if (!a->IsOngebruikt()) ongebruikt = false;
    if (!a->IsVisible()) continue;
    logger_->LogFmt(
        "Het artikel %s met id %d moet gewist of verborgen worden omdat producent %s gewist wordt.",
        SingleQuoted(a->GetName()), a->GetID(), SingleQuoted(producent.GetName()));
    if (artikelen_.IndexOf(a) < 0) artikelen_.Add(a);
  }
  if (!producent.IsVisible() && !producent.IsUserItem()) {
    logger_->LogFmt("Producent %s met id %s is onzichtbaar", SingleQuoted(producent.GetName()),
                    std::to_string(producent.GetID()));
    return 0;
  }
  if (producent.IsUserItem() && ongebruikt) {
    teWissen_.Add(&producent);
    return 1;
  }
  teVerbergen_.Add(&producent);
  return 2;
}

bool TproducentenUpdater::HasPending() const {
  return teWissen_.Count() > 0 || teVerbergen_.Count() > 0 || artikelen_.Count() > 0;
}

bool TproducentenUpdater::HasStoredToDelete() const {
  for (Tproducent* p : teWissen_)
    if (p->GetID() != -1) return true;
  for (Tproducent* p : teVerbergen_)
    if (p->GetID() != -1) return true;
  return false;
}

void TproducentenUpdater::GetPendingArtikelen(TArtikelList* list) const {
  ZYL_ASSERT(list != nullptr, "GetPendingArtikelen zonder lijst");
  for (TArtikel* a : artikelen_)
    list->Add(a);
}

void TproducentenUpdater::MaakProducentAf(Tproducent* producent) {
  if (producent == nullptr) return;
  if (teWissen_.IndexOf(producent) >= 0) {
    teWissen_.Remove(producent);
    sessie_.RemoveProducent(*producent);
  } else if (teVerbergen_.IndexOf(producent) >= 0) {
    teVerbergen_.Remove(producent);
    producent->SetVisible(false);
    producent->update();
  }
}

void TproducentenUpdater::Apply() {
  struct TVerberg {
    TBaseProgressInfo* p;
    ~TVerberg() { p->HideWindow(); }
  } verberg{progress_};
  if (TprofielHandler* profielen = sessie_.GetProfielHandler()) profielen->update();
  if (teWissen_.Count() > 0 || teVerbergen_.Count() > 0) {
    progress_->StartJob("Wissen van artikelen", 60, 100, 50);
    const int totaal = artikelen_.Count();
    Tproducent* vorige = nullptr;
    for (int i = totaal - 1; i >= 0; --i) {
      TArtikel* a = artikelen_.Get(i);
      Tproducent* producent = a->GetProducent();
      if (vorige != nullptr && producent != vorige) MaakProducentAf(vorige);
      vorige = producent;
      progress_->SetMessageFmt("Bezig met wissen van %s", SingleQuoted(a->GetName()));
      sessie_.DeleteArtikel(a, false);
      progress_->SetPosition(static_cast<float>(totaal - i) * 100.0f / static_cast<float>(totaal));
    }
    MaakProducentAf(vorige);
    artikelen_.Clear();
    sessie_.RebuildArtikelIndex();
  }
  if (TprofielHandler* profielen = sessie_.GetProfielHandler()) profielen->OntlaadAlle(true);
  while (teWissen_.Count() > 0)
    MaakProducentAf(teWissen_.Get(teWissen_.Count() - 1));
  while (teVerbergen_.Count() > 0)
    MaakProducentAf(teVerbergen_.Get(teVerbergen_.Count() - 1));
}

void TproducentenUpdater::Finish() {
  progress_->StartJob("Opnieuw inlezen van de artikelen", 0, 50, 50);
  // The prices are read again once no article points at them.
  sessie_.ReinitArtikelGroepen(progress_, true);
  progress_->HideWindow();
  if (TprofielHandler* profielen = sessie_.GetProfielHandler()) profielen->OntlaadAlle(false);
}
