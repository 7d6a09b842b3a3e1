// The data layer's side of a project save: its transaction, the tables the
// writers keep open meanwhile, rows found by id, unchanged rows left alone,
// and the deletes a rolled-back save owes the next one.
#include <map>

#include "All/zylFormat.h"
#include "DataAccess/kluisConnection.h"
#include "DataAccess/rijVersiesU.h"
#include "classes/projectU.h"
#include "platform/scopeGuard.h"

#include "dbengine/dataset/dataSet.h"
#include "dbengine/dataset/fields.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "kluis/kluisError.h"

TKluisSession& TKluisConnection::EngineSession() {
  return options_.sessionName.empty() ? DefaultSession()
                                      : Sessions().GetSession(options_.sessionName);
}

void TKluisConnection::BeginProjectOpslag(TProject& project) {
  if (opslagDiepte_++ > 0) return;
  auto opgeven = platform::OnFailure([&] {
    opslag_.reset();
    opslagDiepte_ = 0;
    versies_->EindeTransactie(false);
  });
  versies_->BeginTransactie();
  opslagSchrijvingen_ = 0;
  opslag_ = std::make_unique<TKluisProjectOpslag>(EngineSession(), folders_[kZyl2], project);
  HerhaalWissingen();
}

void TKluisConnection::EndProjectOpslag(TProject& project, bool gelukt) {
  ZYL_ASSERT(opslagDiepte_ > 0, "EndProjectOpslag zonder BeginProjectOpslag");
  if (--opslagDiepte_ > 0) return;
  std::unique_ptr<TKluisProjectOpslag> opslag = std::move(opslag_);
  // The stores learn of the end after the commit or the rollback, also when
  // the commit failed (the numbering of invoices waited for the rows to be
  // committed or gone).
  bool vastgelegd = false;
  auto meld = platform::OnExit([&] {
    for (const auto& luisteraar : opslagLuisteraars_)
      luisteraar(vastgelegd);
  });
  auto rolTerug = [&] {
    versies_->EindeTransactie(false);
    std::vector<TGewisteRij> opnieuw = opslag->Rollback();
    teHerhalen_.insert(teHerhalen_.end(), opnieuw.begin(), opnieuw.end());
  };
  if (!gelukt) {
    rolTerug();
    return;
  }
  // A failing rollback is swallowed: the commit's failure is the one to report.
  auto terug = platform::OnFailure(rolTerug);
  opslag->Commit();
  versies_->EindeTransactie(true);
  terug.Dismiss();
  vastgelegd = true;
  // The other workstations learn that their copies are older now.
  if (opslagSchrijvingen_ > 0 && sloten_ != nullptr) sloten_->Opgeslagen(project.GetID());
}

void TKluisConnection::HerhaalWissingen() {
  std::vector<TGewisteRij> rijen = std::move(teHerhalen_);
  teHerhalen_.clear();
  for (const TGewisteRij& rij : rijen) {
    TKluisTable& t = opslag_->Tabel(rij.tabel);
    if (t.Locate("ID", TFieldValue(int64_t{rij.id}))) {
      t.Delete();
      RijGeschreven(rij.tabel, TRijSchrijving::wissen, rij.id);
    }
    opslag_->Gewist(rij.tabel, rij.id);
  }
}

TKluisTable* TKluisConnection::OpslagTabel(int catalogue, const std::string& tableName) {
  if (opslag_ == nullptr || catalogue != kZyl2) return nullptr;
  return &opslag_->Tabel(tableName);
}

bool TKluisConnection::PostAlsGewijzigd(TDataSet& ds) {
  TFields& fields = ds.Fields();
  for (size_t i = 0; i < fields.Count(); ++i) {
    TField& f = fields[i];
    if (f.IsBlob() ? f.Modified : f.AsVariant() != f.OldValue()) {
      ds.Post();
      return true;
    }
  }
  ds.Cancel();
  return false;
}

bool TKluisConnection::BewerkGevondenRij(TDataSet& ds,
                                         const std::function<bool(bool opnieuw)>& zoek) {
  // The edit compares the row with the one found (8708 when another
  // workstation stored it in between): it is found again, so that what
  // follows sees the other's values.
  for (int poging = 1;; ++poging) {
    if (!zoek(poging > 1)) return false;
    try {
      ds.Edit();
      return true;
    } catch (const EKluisEngineError& e) {
      if (e.ErrorCode != KLUIS_KEYORRECDELETED || poging == 3) throw;
    }
  }
}

bool TKluisConnection::BewerkGelezenRij(TKluisQuery& q) {
  return BewerkGevondenRij(q, [&](bool opnieuw) {
    if (opnieuw) {
      q.Close();
      q.Open();
    }
    return !q.IsEmpty();
  });
}

bool TKluisConnection::BewerkRij(int catalogue, const std::string& tableName, int id, int n,
                                 const TSqlArgs& args, const std::function<void(TDataSet&)>& edit,
                                 const std::vector<std::string>& kolommen,
                                 const TRijControle* controle) {
  bool gevonden = false;
  bool geschreven = false;
  // The edit holds the stored row under the engine's record lock until the
  // post: compared there, no other workstation can store it in between. A
  // column the other changed to the value this one writes is no conflict.
  auto bewerk = [&](TDataSet& ds) {
    std::vector<TEldersGewijzigdeKolom> anders;
    if (controle != nullptr)
      anders = versies_->AndersOpgeslagen(catalogue, tableName, id, ds, kolommen);
    if (anders.empty()) {
      edit(ds);
      return;
    }
    const std::map<std::string, TFieldValue> opgeslagen = TRijVersies::Opgeslagen(ds, kolommen);
    edit(ds);
    TRijVersies::ZelfdeGeschreven(ds, opgeslagen, anders);
    if (!anders.empty())
      versies_->Weiger(catalogue, tableName, id, ds, opgeslagen, *controle, std::move(anders));
  };
  if (TKluisTable* t = OpslagTabel(catalogue, tableName)) {
    gevonden =
        BewerkGevondenRij(*t, [&](bool) { return t->Locate("ID", TFieldValue(int64_t{id})); });
    if (gevonden) {
      auto cancel = platform::OnFailure([&] {
        if (t->State() != dsBrowse) t->Cancel();
      });
      bewerk(*t);
      geschreven = PostAlsGewijzigd(*t);
      versies_->Geschreven(catalogue, tableName, id, *t, kolommen);
    }
  } else {
    WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
      q.Open();
      if (!BewerkGelezenRij(q)) return;
      gevonden = true;
      bewerk(q);
      q.Post();
      geschreven = true;
      versies_->Geschreven(catalogue, tableName, id, q, kolommen);
    });
  }
  if (geschreven) RijGeschreven(tableName, TRijSchrijving::bijwerken, id);
  return gevonden;
}

void TKluisConnection::RijGeschreven(const std::string& tabel, TRijSchrijving soort, int id) {
  if (opslag_ != nullptr) ++opslagSchrijvingen_;
  MeldGeschreven(tabel);
  if (options_.rijGeschreven) options_.rijGeschreven(tabel, soort, id);
}

void TKluisConnection::MeldGeschreven(const std::string& tabel) {
  for (const auto& luisteraar : schrijfLuisteraars_)
    luisteraar(tabel);
}

void TKluisConnection::BijRijGeschreven(std::function<void(const std::string&)> luisteraar) {
  schrijfLuisteraars_.push_back(std::move(luisteraar));
}

void TKluisConnection::BijEindeOpslag(std::function<void(bool)> luisteraar) {
  opslagLuisteraars_.push_back(std::move(luisteraar));
}
