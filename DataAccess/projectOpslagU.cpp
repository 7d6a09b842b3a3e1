// One project save: its transaction, its open tables, and the objects of the
// project as they were before it, for a rollback.
#include "DataAccess/projectOpslagU.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "All/zylText.h"
#include "DataAccess/kluisData.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/klantU.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"
#include "classes/toeslagenHandlerU.h"
#include "dbengine/dataset/database.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "platform/scopeGuard.h"

namespace {

// Every object of the project that a save writes: the project and its
// customer copy, the invoice handler, each component's children in every
// group and a calculation's surcharges; in the order found, an object the
// tree holds twice listed twice. With wachtend, also the ids of the objects
// waiting in a group's removed queue, and of everything below them.
class TProjectObjecten {
 public:
  TProjectObjecten(TProject& project, std::unordered_set<int>* wachtend) : wachtend_(wachtend) {
    Bezoek(&project);
    Bezoek(project.GetKlant());
    Bezoek(project.FindFactuurHandler());
  }
  const std::vector<TIDObject*>& Lijst() const { return lijst_; }

 private:
  void Bezoek(TIDObject* object) {
    if (object == nullptr) return;
    lijst_.push_back(object);
    auto* component = dynamic_cast<TPrjComp*>(object);
    if (component == nullptr) return;
    for (int g = 0; g < component->ChildGroupCount(); ++g) {
      TChildGroup* groep = component->GetChildGroup(g);
      if (groep == nullptr) continue;
      if (TPrjCompList* kinderen = groep->Children())
        for (TPrjComp* kind : *kinderen)
          Bezoek(kind);
      if (wachtend_ != nullptr)
        if (TPrjCompList* weg = groep->RemovedQueue())
          for (TPrjComp* kind : *weg)
            Wachtend(*kind);
    }
    if (auto* calc = dynamic_cast<TBaseCalc*>(component)) Bezoek(calc->GetToeslagenHandler());
  }

  void Wachtend(TPrjComp& component) {
    wachtend_->insert(component.GetID());
    for (int g = 0; g < component.ChildGroupCount(); ++g) {
      TChildGroup* groep = component.GetChildGroup(g);
      if (groep == nullptr) continue;
      for (TPrjCompList* lijst : {groep->Children(), groep->RemovedQueue()})
        if (lijst != nullptr)
          for (TPrjComp* kind : *lijst)
            Wachtend(*kind);
    }
  }

  std::unordered_set<int>* wachtend_;
  std::vector<TIDObject*> lijst_;
};

}  // namespace

TKluisProjectOpslag::TKluisProjectOpslag(TKluisSession& session, const std::string& folder,
                                         TProject& project)
    : session_(session), project_(project), folder_(folder) {
  // Each object once, found by address in a sorted list: a hash table of
  // every object of a large project took an allocation per object.
  const TProjectObjecten objecten(project, nullptr);
  std::vector<TIDObject*> lijst = objecten.Lijst();
  std::sort(lijst.begin(), lijst.end(), std::less<>());
  lijst.erase(std::unique(lijst.begin(), lijst.end()), lijst.end());
  staat_.reserve(lijst.size());
  for (TIDObject* object : lijst) {
    TStaat staat;
    staat.id = object->GetID();
    staat.teBewaren = object->NeedsSaving();
    if (auto* named = dynamic_cast<TNamedIdObject*>(object))
      staat.memoGewijzigd = named->IsMemoChanged();
    staat_.emplace_back(object, staat);
    auto* component = dynamic_cast<TPrjComp*>(object);
    for (int g = 0; component != nullptr && g < component->ChildGroupCount(); ++g) {
      TChildGroup* groep = component->GetChildGroup(g);
      TPrjCompList* nieuw = groep != nullptr ? groep->NewQueue() : nullptr;
      if (nieuw == nullptr || nieuw->Count() == 0) continue;
      nieuweKinderen_.emplace_back(groep, std::vector<TPrjComp*>(nieuw->begin(), nieuw->end()));
    }
  }
  database_ = &session_.OpenDatabase(folder_, nullptr);
  auto sluit = platform::OnFailure([this] { session_.CloseDatabase(database_); });
  if (!database_->InTransaction()) {
    database_->StartTransaction();
    eigenTransactie_ = true;
  }
}

TKluisProjectOpslag::~TKluisProjectOpslag() {
  SluitTabellen();
  try {
    if (eigenTransactie_ && database_->InTransaction()) database_->Rollback();
  } catch (const std::exception&) {  // a destructor must not raise
  }
  session_.CloseDatabase(database_);
}

TKluisTable& TKluisProjectOpslag::Tabel(const std::string& naam) {
  const std::string sleutel = LowerCaseText(naam);
  if (const auto it = tabellen_.find(sleutel); it != tabellen_.end()) return *it->second;
  auto nieuw = std::make_unique<TKluisTable>();
  nieuw->SetSessionName(session_.SessionName());
  nieuw->SetDatabaseName(folder_);
  nieuw->SetTableName(naam);
  // Kept only once open: a table that cannot be opened (its file or folder
  // gone) leaves nothing for the close after the failure to meet.
  nieuw->Open();
  return *(tabellen_[sleutel] = std::move(nieuw));
}

void TKluisProjectOpslag::SluitTabellen() {
  for (auto& [naam, tabel] : tabellen_) {
    try {
      tabel->Close();  // a row left half-written is cancelled
    } catch (const std::exception&) {
      // The commit or the rollback that follows speaks for the table.
    }
  }
  tabellen_.clear();
}

void TKluisProjectOpslag::Commit() {
  SluitTabellen();
  if (!eigenTransactie_) return;
  eigenTransactie_ = false;
  auto staat = platform::OnFailure([this] { eigenTransactie_ = database_->InTransaction(); });
  CommitTransaction(*database_);
}

std::vector<TGewisteRij> TKluisProjectOpslag::Rollback() {
  SluitTabellen();
  std::exception_ptr fout;
  if (eigenTransactie_) {
    eigenTransactie_ = false;
    try {
      if (database_->InTransaction()) database_->Rollback();
    } catch (...) {
      fout = std::current_exception();
    }
  }
  std::unordered_set<int> wachtend;
  const TProjectObjecten objecten(project_, &wachtend);
  for (TIDObject* object : objecten.Lijst()) {
    const auto it = std::lower_bound(staat_.begin(), staat_.end(), object,
                                     [](const std::pair<const TIDObject*, TStaat>& a,
                                        const TIDObject* b) { return std::less<>()(a.first, b); });
    if (it == staat_.end() || it->first != object) continue;
    const TStaat& staat = it->second;
    if (staat.id == -1 && object->GetID() != -1) object->ResetNew();
    if (staat.teBewaren) object->SetNeedsSaving(true);
    if (staat.memoGewijzigd) static_cast<TNamedIdObject*>(object)->SetMemoChanged(true);
  }
  // A parent stores its new children from its queue, before it saves them
  // (and their children) as its children.
  for (auto& [groep, kinderen] : nieuweKinderen_) {
    TPrjCompList* nieuw = groep->NewQueue();
    nieuw->Clear();
    for (TPrjComp* kind : kinderen)
      if (groep->Children()->IndexOf(kind) >= 0) nieuw->Add(kind);
  }
  // Objects still waiting in a removed queue are deleted by the next save
  // itself.
  std::vector<TGewisteRij> opnieuw;
  for (TGewisteRij& rij : gewist_)
    if (wachtend.count(rij.id) == 0) opnieuw.push_back(std::move(rij));
  gewist_.clear();
  if (fout) std::rethrow_exception(fout);
  return opnieuw;
}
