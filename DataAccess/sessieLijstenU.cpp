#include "DataAccess/sessieLijstenU.h"

#include <map>
#include <memory>
#include <set>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/zylSessionU.h"
#include "classes/klantU.h"
#include "classes/normBoekU.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"

namespace {

template <class TList>
bool IetsTeBewaren(TList& list) {
  for (auto* item : list)
    if (item->NeedsSaving()) return true;
  return false;
}

// The objects of the list take the stored values of their rows (read anew
// into vers, whose items are given up to the list when it lacks them).
template <class TList, class TListO>
void NeemOver(TList& list, TListO& vers) {
  for (int i = vers.Count() - 1; i >= 0; --i) {
    auto* rij = vers.Get(i);
    const int plaats = list.IndexOfId(rij->GetID());
    if (plaats < 0) {
      list.Add(vers.Extract(i));
      continue;
    }
    auto* item = list.Get(plaats);
    item->Assign(rij);
    item->SetNeedsSaving(false);
  }
}

}  // namespace

TSessieLijsten::TSessieLijsten(TKluisData& data, TZylSession& sessie)
    : data_(data), sessie_(sessie) {}

std::vector<std::string> TSessieLijsten::Tabellen(TSessieLijst lijst) {
  switch (lijst) {
    case TSessieLijst::klanten:
      return {"klant"};
    case TSessieLijst::personeel:
      return {"personeel"};
    case TSessieLijst::artikelen:
      return {"artikel", "artPrijs"};
    case TSessieLijst::normen:
      return {"norm"};
    case TSessieLijst::projecten:
      return {"project"};
  }
  return {};
}

TSessieLijsten::TTellers TSessieLijsten::Tellers(TSessieLijst lijst) {
  TTellers tellers;
  for (const std::string& tabel : Tabellen(lijst))
    tellers.push_back(data_.WijzigingsTellers(kZyl2, tabel));
  return tellers;
}

void TSessieLijsten::Gelezen(TSessieLijst lijst) {
  gelezen_[lijst] = Tellers(lijst);
}

bool TSessieLijsten::Gewijzigd(TSessieLijst lijst) {
  const auto it = gelezen_.find(lijst);
  return it != gelezen_.end() && it->second != Tellers(lijst);
}

bool TSessieLijsten::HeeftOnopgeslagen(TSessieLijst lijst) {
  switch (lijst) {
    case TSessieLijst::klanten:
      return IetsTeBewaren(sessie_.Klanten());
    case TSessieLijst::personeel:
      return IetsTeBewaren(sessie_.Personeel());
    case TSessieLijst::artikelen:
      return IetsTeBewaren(sessie_.Artikelen()) || IetsTeBewaren(sessie_.ArtikelPrijzen());
    case TSessieLijst::normen:
      return sessie_.GetNormBoek() == nullptr || sessie_.GetNormBoek()->HeeftOnopgeslagen();
    case TSessieLijst::projecten: {
      // A project a window of this process holds counts as in use too.
      TProjectSloten* sloten = data_.ProjectSloten();
      for (int i = 0; i < sessie_.ProjectCount(); ++i) {
        TProject* project = sessie_.GetProject(i);
        if (project->NeedsSaving() || (sloten != nullptr && sloten->HoudtZelf(project->GetID())))
          return true;
      }
      return false;
    }
  }
  return true;
}

void TSessieLijsten::LeesOpnieuw(TSessieLijst lijst) {
  switch (lijst) {
    case TSessieLijst::klanten: {
      TKlantListO vers;
      data_.LoadKlanten(vers);
      std::set<int> opgeslagen;
      for (TKlant* k : vers)
        opgeslagen.insert(k->GetID());
      NeemOver(sessie_.Klanten(), vers);
      // A customer another workstation deleted leaves the list; one not
      // stored yet stays.
      TKlantListO& klanten = sessie_.Klanten();
      for (int i = klanten.Count() - 1; i >= 0; --i)
        if (klanten.Get(i)->GetID() >= 0 && opgeslagen.count(klanten.Get(i)->GetID()) == 0)
          std::unique_ptr<TKlant>(klanten.Extract(i));
      return;
    }
    case TSessieLijst::personeel: {
      // Bookings point at staff members: none leaves the list.
      TPersoneelListO vers;
      data_.LoadPersoneel(vers);
      NeemOver(sessie_.Personeel(), vers);
      return;
    }
    case TSessieLijst::artikelen:
      VernieuwArtikelen(data_, sessie_);
      return;
    case TSessieLijst::normen: {
      TBaseNormListO vers;
      data_.LoadUserNorms(vers);
      sessie_.GetNormBoek()->VernieuwGebruikersnormen(vers);
      return;
    }
    case TSessieLijst::projecten:
      LeesProjectenOpnieuw();
      return;
  }
}

void TSessieLijsten::LeesProjectenOpnieuw() {
  std::map<int, TProject*> open;
  for (int i = 0; i < sessie_.ProjectCount(); ++i)
    open[sessie_.GetProject(i)->GetID()] = sessie_.GetProject(i);
  TProjectSloten* sloten = data_.ProjectSloten();
  TProjectListO vers;
  data_.LoadProjecten(vers, false);
  std::vector<int> nieuw;
  for (int i = 0; i < vers.Count(); ++i) {
    const auto it = open.find(vers.Get(i)->GetID());
    if (it == open.end()) {
      nieuw.push_back(i);
      continue;
    }
    // The open project reads its own row again, through the reader every
    // load takes, so that it holds each stored value it is noted as read.
    // That notes the project's save stamp as read too: a calculation
    // another workstation stored since this one loaded it is put away
    // first, as opening the project would, and read again when it opens.
    TProject& project = *it->second;
    if (sloten != nullptr && sloten->Verouderd(project.GetID())) project.CloseProject(false);
    data_.LoadProject(project);
    project.SetNeedsSaving(false);
    if (project.GetKlant() != nullptr) project.GetKlant()->SetNeedsSaving(false);
  }
  // Projects stored elsewhere join the list in the order read.
  std::vector<TProject*> erbij(nieuw.size());
  for (size_t j = nieuw.size(); j-- > 0;)
    erbij[j] = vers.Extract(nieuw[j]);
  for (TProject* project : erbij)
    sessie_.AddProject(project);
}

bool TSessieLijsten::Ververs(TSessieLijst lijst) {
  if (!Gewijzigd(lijst) || HeeftOnopgeslagen(lijst)) return false;
  // Noted first: what changes while the list is read is read next time.
  Gelezen(lijst);
  LeesOpnieuw(lijst);
  return true;
}
