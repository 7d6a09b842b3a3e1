// The line loader's four queries.
#include "classes/regelLoaderU.h"

#include <type_traits>

#include "All/zylFormat.h"
#include "classes/ports/lineStore.h"
#include "classes/projectdeelU.h"

namespace {

const char* const kRegelKolom = "projectdeelRegelID";

// A pooled id table, given back whatever happens.
class TIdTabelHouder {
 public:
  TIdTabelHouder() : tabel_(LineStore().AcquireMemTable()) {
    ZYL_ASSERT(tabel_ != nullptr, "geen tabel in het geheugen voor de regellader");
  }
  // The table goes back to the pool when the holder leaves scope, also when a query or an
  // assertion throws halfway.
  ~TIdTabelHouder() { LineStore().ReleaseMemTable(tabel_); }
  TIdTabelHouder(const TIdTabelHouder&) = delete;
  TIdTabelHouder& operator=(const TIdTabelHouder&) = delete;
  TMemIdTabel& operator*() const { return *tabel_; }

 private:
  TMemIdTabel* tabel_;
};

TProjectDeelRegel* Regel(const TPrjCompList& regels, TDataRij& rij) {
  const int id = rij.GetInt(kRegelKolom);
  // A row must belong to a line that was handed to the loader; an unknown id, or an element of
  // another class, raises the error below.
  auto* regel = dynamic_cast<TProjectDeelRegel*>(regels.FindByID(id));
  ZYL_ASSERT(regel != nullptr, Format("de regellader kent regel %d niet", id));
  return regel;
}

// A new operation of the line read from the row: a user item, unchanged;
// none when the data layer drops the row.
template <class T, class R>
T* Lees(TDataRij& rij, TProjectDeelRegel& regel, R (TLineStore::*read)(TDataRij&, T&)) {
  // The smart pointer owns the operation until the last line, so a dropped row or a throwing read
  // frees it; after that the line it is added to takes it over.
  auto bewerking = std::make_unique<T>();
  bewerking->SetOwner(&regel);
  // Readers come in two forms: one answering bool can refuse the row, any other always yields an
  // operation.
  if constexpr (std::is_same_v<R, bool>) {
    if (!(LineStore().*read)(rij, *bewerking)) return nullptr;
  } else {
    (LineStore().*read)(rij, *bewerking);
  }
  bewerking->SetOrigin(OriginGebruiker);
  // Cleared last, so that nothing set above leaves a freshly read operation marked as changed.
  bewerking->SetNeedsSaving(false);
  return bewerking.release();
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
  // A second Load must not fetch articles for operations of an earlier one.
  bewerkingen_.Clear();
  LaadBewerkingen(*ids, 1);
  LaadBewerkingen(*ids, 2);
  // Has to follow group 1, which fills the list of operations it works from.
  LaadArtikelen();
}

void TConcrProjectdeelRegelLoader::LaadBouwdelen(TMemIdTabel& ids) {
  // Marked before the query, so that touching the group while it is filled does not start a read
  // per line; a line without rows then counts as read and empty. The cast expects the caller to
  // have passed only TProjectDeelRegel lines.
  for (TPrjComp* regel : regels_)
    static_cast<TProjectDeelRegel*>(regel)->SetGroepGeladen(0, true);
  std::unique_ptr<TDataRij> rij = LineStore().OpenRegelKinderen("prjDeelRglBouwdeel", ids);
  while (rij->Next()) {
    TProjectDeelRegel* regel = Regel(regels_, *rij);
    LineStore().ReadConcrBouwdeel(*rij, *regel, *regel->GetChildList(0));
  }
  for (TPrjComp* comp : regels_) {
    auto* regel = static_cast<TProjectDeelRegel*>(comp);
    // Runs after all rows are in, since rows of different lines may be mixed; the flags are
    // cleared after it.
    AdoptLoadedChildren(*regel, 0);
    for (int i = 0; i < regel->ChildCount(0); ++i) {
      auto* deel = static_cast<TconcrBouwdeel*>(regel->GetChild(0, i));
      deel->SetNeedsSaving(false);
      deel->GetMeetstaat()->SetNeedsSaving(false);
    }
  }
}

void TConcrProjectdeelRegelLoader::LaadBewerkingen(TMemIdTabel& ids, int groep) {
  for (TPrjComp* regel : regels_)
    static_cast<TProjectDeelRegel*>(regel)->SetGroepGeladen(groep, true);
  std::unique_ptr<TDataRij> rij = LineStore().OpenRegelKinderen(
      groep == 1 ? "prjDeelRglBewerkingen" : "prjDeelRglLosseBewerkingen", ids);
  while (rij->Next()) {
    TProjectDeelRegel* regel = Regel(regels_, *rij);
    if (groep == 1) {
      auto* op = Lees<TconcrBewerking>(*rij, *regel, &TLineStore::ReadConcrBewerking);
      if (op == nullptr) continue;
      (void)op->GetNormSoort();
      // Only operations of group 1 are gathered, so LaadArtikelen asks for the articles of these
      // alone.
      bewerkingen_.Add(op);
      regel->AddBewerking(op, false);
    } else {
      regel->AddLosseBewerking(
          Lees<TConcrBewEigenAfmeting>(*rij, *regel, &TLineStore::ReadLosseBewerking), false);
    }
  }
  for (TPrjComp* regel : regels_)
    regel->SortChildrenByOrder(groep);
}

void TConcrProjectdeelRegelLoader::LaadArtikelen() {
  TIdTabelHouder ids;
  for (TconcrBewerking* bewerking : bewerkingen_) {
    (*ids).AddId(bewerking->GetID());
    // Set for operations without an article row too, so they count as looked up.
    bewerking->SetArtikelGeladen(true);
  }
  std::unique_ptr<TDataRij> rij = LineStore().OpenConcrArtikelen(*ids, 4000);
  while (rij->Next()) {
    const int id = rij->GetInt("concrBewerking");
    auto* bewerking = static_cast<TconcrBewerking*>(bewerkingen_.FindByID(id));
    ZYL_ASSERT(bewerking != nullptr, Format("de regellader kent bewerking %d niet", id));
    // Reading the article may mark the operation changed; a flag that was already set stays set.
    const bool needsSaving = bewerking->NeedsSaving();
    LineStore().ReadConcrArtikel(*rij, *bewerking);
    if (!needsSaving) bewerking->SetNeedsSaving(false);
  }
}

std::unique_ptr<TprojectdeelRegelLoader> CreateRegelLoader(const TPrjCompList& regels) {
  return std::make_unique<TConcrProjectdeelRegelLoader>(regels);
}
