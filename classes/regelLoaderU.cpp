// The line loader's four queries.
#include "classes/regelLoaderU.h"

#include "All/zylFormat.h"
#include "DataAccess/ZylData.h"
#include "classes/projectdeelU.h"

namespace {

const char* const kRegelKolom = "projectdeelRegelID";

// A pooled id table, given back whatever happens.
class TIdTabelHouder {
 public:
  TIdTabelHouder() : tabel_(ZylData().AcquireMemTable()) {
    ZYL_ASSERT(tabel_ != nullptr, "geen tabel in het geheugen voor de regellader");
  }
  ~TIdTabelHouder() { ZylData().ReleaseMemTable(tabel_); }
  TIdTabelHouder(const TIdTabelHouder&) = delete;
  TIdTabelHouder& operator=(const TIdTabelHouder&) = delete;
  TMemIdTabel& operator*() const { return *tabel_; }

 private:
  TMemIdTabel* tabel_;
};

TProjectDeelRegel* Regel(const TPrjCompList& regels, TDataRij& rij) {
  const int id = rij.GetInt(kRegelKolom);
  auto* regel = dynamic_cast<TProjectDeelRegel*>(regels.FindByID(id));
  ZYL_ASSERT(regel != nullptr, Format("de regellader kent regel %d niet", id));
  return regel;
}

}  // namespace

TprojectdeelRegelLoader::TprojectdeelRegelLoader(const TPrjCompList& regels) {
  for (TPrjComp* regel : regels)
    regels_.Add(regel);
}

void TConcrProjectdeelRegelLoader::Clear() {
  TprojectdeelRegelLoader::Clear();
  bewerkingen_.Clear();
}

void TConcrProjectdeelRegelLoader::Load() {
  TIdTabelHouder ids;
  for (TPrjComp* regel : regels_)
    (*ids).AddId(regel->GetID());
  LaadBouwdelen(*ids);
  LaadBewerkingen(*ids);
  LaadLosseBewerkingen(*ids);
  LaadArtikelen();
}

void TConcrProjectdeelRegelLoader::LaadBouwdelen(TMemIdTabel& ids) {
  for (TPrjComp* regel : regels_)
    static_cast<TProjectDeelRegel*>(regel)->SetGroepGeladen(0, true);
  std::unique_ptr<TDataRij> rij = ZylData().OpenRegelKinderen("prjDeelRglBouwdeel", ids);
  while (rij->Next()) {
    TProjectDeelRegel* regel = Regel(regels_, *rij);
    ZylData().ReadConcrBouwdeel(*rij, *regel, *regel->GetChildList(0));
  }
  for (TPrjComp* comp : regels_) {
    auto* regel = static_cast<TProjectDeelRegel*>(comp);
    AdoptLoadedChildren(*regel, 0);
    for (int i = 0; i < regel->ChildCount(0); ++i) {
      auto* deel = static_cast<TconcrBouwdeel*>(regel->GetChild(0, i));
      deel->SetNeedsSaving(false);
      deel->GetMeetstaat()->SetNeedsSaving(false);
    }
  }
}

void TConcrProjectdeelRegelLoader::LaadBewerkingen(TMemIdTabel& ids) {
  bewerkingen_.Clear();
  for (TPrjComp* regel : regels_)
    static_cast<TProjectDeelRegel*>(regel)->SetGroepGeladen(1, true);
  std::unique_ptr<TDataRij> rij = ZylData().OpenRegelKinderen("prjDeelRglBewerkingen", ids);
  while (rij->Next()) {
    TProjectDeelRegel* regel = Regel(regels_, *rij);
    auto bewerking = std::make_unique<TconcrBewerking>();
    bewerking->SetOwner(regel);
    ZylData().ReadConcrBewerking(*rij, *bewerking);
    bewerking->SetOrigin(OriginGebruiker);
    bewerking->SetNeedsSaving(false);
    (void)bewerking->GetNormSoort();
    TconcrBewerking* op = bewerking.release();
    bewerkingen_.Add(op);
    regel->AddBewerking(op, false);
  }
  for (TPrjComp* regel : regels_)
    regel->SortChildrenByOrder(1);
}

void TConcrProjectdeelRegelLoader::LaadLosseBewerkingen(TMemIdTabel& ids) {
  for (TPrjComp* regel : regels_)
    static_cast<TProjectDeelRegel*>(regel)->SetGroepGeladen(2, true);
  std::unique_ptr<TDataRij> rij = ZylData().OpenRegelKinderen("prjDeelRglLosseBewerkingen", ids);
  while (rij->Next()) {
    TProjectDeelRegel* regel = Regel(regels_, *rij);
    auto bewerking = std::make_unique<TConcrBewEigenAfmeting>();
    bewerking->SetOwner(regel);
    ZylData().ReadLosseBewerking(*rij, *bewerking);
    bewerking->SetNeedsSaving(false);
    bewerking->SetOrigin(OriginGebruiker);
    regel->AddLosseBewerking(bewerking.release(), false);
  }
  for (TPrjComp* regel : regels_)
    regel->SortChildrenByOrder(2);
}

void TConcrProjectdeelRegelLoader::LaadArtikelen() {
  TIdTabelHouder ids;
  for (TconcrBewerking* bewerking : bewerkingen_) {
    (*ids).AddId(bewerking->GetID());
    bewerking->SetArtikelGeladen(true);
  }
  std::unique_ptr<TDataRij> rij = ZylData().OpenConcrArtikelen(*ids, 4000);
  while (rij->Next()) {
    const int id = rij->GetInt("concrBewerking");
    auto* bewerking = static_cast<TconcrBewerking*>(bewerkingen_.FindByID(id));
    ZYL_ASSERT(bewerking != nullptr, Format("de regellader kent bewerking %d niet", id));
    const bool needsSaving = bewerking->NeedsSaving();
    ZylData().ReadConcrArtikel(*rij, *bewerking);
    if (!needsSaving) bewerking->SetNeedsSaving(false);
  }
}

std::unique_ptr<TprojectdeelRegelLoader> CreateRegelLoader(const TPrjCompList& regels) {
  return std::make_unique<TConcrProjectdeelRegelLoader>(regels);
}
