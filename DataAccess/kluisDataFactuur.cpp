// Invoices: the rows of factuur (the mapper's columns), the queries over
// them, the numbering searches and reservations, and the factuurNummer row.
#include <algorithm>
#include <set>

#include "All/Intlist.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisDatabaseAdminStore.h"
#include "DataAccess/kluisInvoiceStore.h"
#include "DataAccess/kluisOverviewStore.h"
#include "DataAccess/tableMapper.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "classes/classIdU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

const char* const kFactuurTabel = "factuur";
const char* const kFactuurNummerTabel = "factuurNummer";

// Used for inserting and updating alike, and mirrored by ReadFactuur: a column added here needs
// its counterpart there. The prefix is stored in capitals, and the searches below convert their
// prefix in the same way before comparing.
const TTableMapper<TFactuur> kFactuur(
    kFactuurTabel,
    {
        Kolom<TFactuur>("jaar", [](TFactuur& f) { return f.GetJaar(); }),
        Kolom<TFactuur>("codeInt", [](TFactuur& f) { return f.GetCodeInt(); }),
        Kolom<TFactuur>("volgNr", [](TFactuur& f) { return f.GetOrderNr(); }),
        Kolom<TFactuur>("bestandNaam", [](TFactuur& f) { return f.GetBestandNaamOpgeslagen(); }),
        // Extra work's invoice stores its purchase amount, the others their sale.
        Kolom<TFactuur>("bedrag",
                        [](TFactuur& f) {
                          return MoneyToStored(f.GetBedrag(Is<TmeerWerkFactuur>(&f) ? 0 : 1, 1));
                        }),
        Kolom<TFactuur>("percentage", [](TFactuur& f) { return f.GetPercentage(); }),
        Kolom<TFactuur>("project",
                        [](TFactuur& f) { return TKluisConnection::GetIdOrNone(f.GetProject()); }),
        Kolom<TFactuur>("betaald", [](TFactuur& f) { return f.IsBetaald(); }),
        Kolom<TFactuur>("verstuurd", [](TFactuur& f) { return f.IsVerstuurd(); }),
        Kolom<TFactuur>("prefix", [](TFactuur& f) { return UpperCaseText(f.GetPrefix()); }),
        Kolom<TFactuur>("omschrijving", [](TFactuur& f) { return f.GetName(); }),
        Kolom<TFactuur>("soort", [](TFactuur& f) { return f.ClassID(); }),
        Kolom<TFactuur>("verstuurddatum",
                        [](TFactuur& f) { return DateTimeToYMDHMSText(f.GetVerstuurdDatum()); }),
        Kolom<TFactuur>("aanmaakdatum",
                        [](TFactuur& f) { return DateTimeToYMDHMSText(f.GetAanmaakDatum()); }),
        Kolom<TFactuur>("nummerLengte", [](TFactuur& f) { return f.GetCodeLengte(); }),
        Kolom<TFactuur>("btwBedrag", [](TFactuur& f) { return TDbMoney{f.GetBtwBedrag(1)}; }),
    });

// A date-time field of an invoice row: an empty field is no date; a text
// that is no date raises with the invoice and the field named.
TDateTime LeesDatumTijd(TDataSet& ds, const char* veld, const char* idVeld = "id") {
  // idVeld serves the error text only. It is a parameter because the overview query calls the
  // invoice's id fctId.
  return LeesVeld(veld, Format("factuur met id %d", ds.FieldByName(idVeld).AsInteger()),
                  [&] { return YMDHMSTextToDateTime(ds.FieldByName(veld).AsString()); });
}

}  // namespace

// Makes an invoice of the class its soort column names, so the result can be a derived class. The
// caller owns it; a row is rejected when its soort is unknown or belongs to something other than
// an invoice.
std::unique_ptr<TFactuur> TKluisInvoiceStore::ReadFactuur(TDataSet& ds) {
  TClass cls = ClassIdToIdClass(ds.FieldByName("soort").AsInteger());
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TFactuur::StaticClass()),
             Format("factuur met soort %d", ds.FieldByName("soort").AsInteger()));
  // Held by a unique_ptr from the start, because the date fields below can raise and the
  // half-filled invoice must then be freed.
  std::unique_ptr<TFactuur> f(
      static_cast<TFactuur*>(NewIdObject(cls, ds.FieldByName("id").AsInteger(), true)));
  f->SetAanmaakDatum(LeesDatumTijd(ds, "aanmaakdatum"));
  f->SetBedrag(StoredToMoney(ds.FieldByName("bedrag").AsFloat()), true);
  f->SetBetaald(ds.FieldByName("betaald").AsBoolean());
  f->SetCodeInt(ds.FieldByName("codeInt").AsInteger());
  f->SetPrefix(UpperCaseText(ds.FieldByName("prefix").AsString()));
  // The stored year is not always the real one: old rows hold 65535, which FactuurJaarVanOpslag
  // translates.
  f->SetJaar(FactuurJaarVanOpslag(ds.FieldByName("jaar").AsInteger()));
  f->SetBestandnaam(ds.FieldByName("bestandNaam").AsString());
  f->SetPercentage(ds.FieldByName("percentage").AsInteger(), false);
  f->SetVerstuurd(ds.FieldByName("verstuurd").AsBoolean());
  f->SetVerstuurdDatum(LeesDatumTijd(ds, "verstuurdDatum"));
  f->SetName(ds.FieldByName("omschrijving").AsString());
  f->SetOrder(ds.FieldByName("volgNr").AsInteger());
  f->SetCodeLengte(ds.FieldByName("nummerLengte").AsInteger());
  f->SetNeedsSaving(false);
  f->LaadBtwBedrag(StoredToMoney(ds.FieldByName("btwBedrag").AsFloat()));
  return f;
}

void TKluisInvoiceStore::LoadFacturenVanProject(TFactuurHandler& handler) {
  TProject* project = handler.GetProject();
  ZYL_ASSERT(project != nullptr, "facturen lezen zonder project");
  // The query needs a project id, so a project that has none yet is saved first. Loading can
  // therefore write to the database.
  if (project->GetID() == -1) project->savenew();
  db_.ForEachPooledRow(83, {project->GetID()}, kZyl2, [&](TKluisQuery& q) {
    // The invoice passes to the handler only after it has been read completely; release() gives up
    // ownership at that moment.
    handler.AddFactuur(ReadFactuur(q).release(), false);
  });
}

// Loads the invoices of many projects with one query: their ids go into a temporary table that
// statement 72 uses, and the rows are then dealt out to the projects by id. Projects already
// loaded or not yet saved are left out of the query.
void TKluisOverviewStore::LoadFacturenVanProjecten(TProjectList& projects) {
  TKluisTable& ids = db_.AcquirePooledMemTable();
  {
    // Gives the table back on every way out of this block, also when the query or reading an
    // invoice raises.
    auto release = platform::OnExit([&] { db_.ReleasePooledMemTable(ids); });
    std::set<int> added;
    for (TProject* p : projects) {
      TFactuurHandler* handler = p->GetFactuurHandler();
      if (handler->IsLoaded() || p->GetID() < 0) continue;
      handler->SetGeladen();
      // An id goes into the table once, even if the list names it more often: projects 5, 8 and 5
      // give the rows 5 and 8. A double row could make the query return the same invoices twice.
      if (!added.insert(p->GetID()).second) continue;
      ids.Append();
      ids.FieldByName("memID").SetAsInteger(p->GetID());
      ids.Post();
    }
    // With no ids collected there is nothing to ask, and the query is skipped.
    if (!added.empty()) {
      db_.ForEachPooledRow(72, {SqlName(ids.TableName())}, kZyl2, [&](TKluisQuery& q) {
        std::unique_ptr<TFactuur> f = TKluisInvoiceStore::ReadFactuur(q);
        const int projectId = q.FieldByName("project").AsInteger();
        auto* p = static_cast<TProject*>(projects.FindByID(projectId));
        if (p == nullptr) {
          ShowMessageFmtBeep("Kan project met id: %s niet vinden voor factuur met id: %d",
                             std::to_string(projectId), f->GetID());
          // The invoice is still owned by f here and is freed; the other rows are handled as
          // usual.
          return;
        }
        p->GetFactuurHandler()->AddFactuur(f.release(), false);
      });
    }
  }
  // Goes over the whole list, including the projects skipped above. Sorting waits until here
  // because the rows arrive for several projects together.
  for (TProject* p : projects) {
    p->GetFactuurHandler()->SetGeladen();
    p->GetFactuurHandler()->SorteerFacturen();
  }
}

// Runs work while this program holds the lock on the factuurNummer table. Calls may be nested:
// only the outermost one opens and locks, the inner ones raise the counter. All checks and
// reservations of numbers go through here, so that reading and taking a number form one step for
// the other programs.
void TKluisInvoiceStore::MetFactuurNummering(const std::function<void()>& work) {
  if (nummeringDiepte_ == 0) {
    // What other programs have reserved may have changed since the last lock, so Anderen() must
    // read it again once under this one.
    anderenGelezen_ = false;
    if (nummeringTabel_ == nullptr) {
      nummeringTabel_ = std::make_unique<TKluisTable>();
      nummeringTabel_->SetSessionName(db_.Options().sessionName);
    }
    TKluisTable& t = *nummeringTabel_;
    t.SetDatabaseName(db_.GetDatabaseDir(kZyl2));
    t.SetTableName(kFactuurNummerTabel);
    t.Open();
    // If locking fails, the counter has not been raised and LaatNummeringLos will not run, so the
    // opened table is closed here.
    auto close = platform::OnFailure([&] { t.Close(); });
    t.LockTable();
  }
  ++nummeringDiepte_;
  // A project save commits the rows it writes at its end: until then no
  // other program may take a number they hold.
  if (db_.InProjectOpslag() && !nummeringInOpslag_) {
    // The extra count outlasts this call. Inside a save the depth goes from 0 to 2, the end of
    // work brings it to 1, and the table stays locked until the callback set in the constructor
    // takes off the last one. The flag keeps this to one extra count per save.
    ++nummeringDiepte_;
    nummeringInOpslag_ = true;
  }
  // A destructor does the release, so the count also goes down when work raises.
  struct TLaatLos {
    TKluisInvoiceStore& data;
    ~TLaatLos() { data.LaatNummeringLos(); }
  } laatLos{*this};
  work();
}

// Takes off one count and closes the table at zero. It also runs from a destructor, where an
// exception that got out would end the program; hence the catch around the closing.
void TKluisInvoiceStore::LaatNummeringLos() {
  if (--nummeringDiepte_ != 0) return;
  try {
    nummeringTabel_->Close();  // closing unlocks, also when a step of it fails
  } catch (const std::exception& e) {
    // Called on every way out of the numbering: the user is told, with the
    // engine's code, and the work that ran keeps its own outcome.
    ShowPlainMessage(ErrorMessageText(e));
  }
}

// Saves the project first if needed, since the row stores its id, then confirms the number and
// inserts the row under a single lock. The invoice's own reservation is dropped afterwards,
// because the stored row now keeps the number taken.
void TKluisInvoiceStore::SaveNewFactuur(TFactuur& f) {
  ZYL_ASSERT(f.GetID() == -1, "SaveNewFactuur van een opgeslagen factuur");
  f.SetNeedsSaving(false);
  TProject* project = f.GetProject();
  if (project != nullptr && project->GetID() == -1) project->savenew();
  // The number is checked again and stored in one step for every running
  // program: another program may have stored it since the invoice's own
  // check.
  MetFactuurNummering([&] {
    // Comes before the insert, so the row gets the number as it stands after the confirmation. An
    // invoice without a handler is stored with the number it has.
    if (TFactuurHandler* handler = f.GetHandler()) handler->GetCodeHandler()->BevestigNummer(f);
    f.SetID(VoegRijIn(db_, kZyl2, kFactuur, f));
    // The number is stored now: its reservation has done its work.
    const std::string prefix = UpperCaseText(f.GetPrefix());
    // Nothing erased means the shared list is still right, and writing it again is left out.
    if (std::erase_if(reserveringen_, [&](const TFactuurReservering& r) {
          return r.prefix == prefix && r.nummer == f.GetCodeInt();
        }) == 0)
      return;
    try {
      DeelReserveringen();
    } catch (const EZylException&) {
      // The row holds the number for everyone now; a reservation the others
      // still see only keeps them from a number that is taken anyway, until
      // the next reservation is written.
    }
  });
  f.SetNeedsSaving(false);
}

// True means an existing row was rewritten. An invoice without an id is saved as new and answers
// false, as does one whose row is no longer there.
bool TKluisInvoiceStore::UpdateFactuur(TFactuur& f) {
  if (f.GetID() == -1) {
    f.savenew();
    return false;
  }
  const bool found =
      db_.EditFirstRow(19, {SqlName(kFactuurTabel), f.GetID()}, kZyl2, [&](TKluisQuery& q) {
        const TDbRij rij = kFactuur.Rij(f, TKolomBij::altijd);
        db_.WriteFields(q, rij.names, rij.values);
        // The version column is not part of the mapper, so it is set here in the same edit as the
        // other fields.
        q.FieldByName("versie").SetAsInteger(db_.DbVersion());
      });
  f.SetNeedsSaving(false);
  return found;
}

bool TKluisInvoiceStore::DeleteFactuur(TFactuur& f) {
  if (f.GetID() < 0) return false;
  try {
    return db_.DeleteRecord(db_.GetTableNameOf(f), kZyl2, f.GetID()) > 0;
  } catch (const EZylException& e) {
    // Decides by the error: a row that is not there answers false; what the
    // engine refused (a lock, an I/O error, with its code) goes to the caller.
    if (e.Code() != 0) throw;
    return false;
  }
}

int TKluisInvoiceStore::DeleteFacturenVanProject(TProject& project) {
  ZYL_ASSERT(project.GetID() >= 0, "facturen wissen van een niet opgeslagen project");
  return db_.ExecPooled(76, {project.GetID()}, kZyl2);
}

void TKluisInvoiceStore::LoadProjectenVanFactuurNummer(int jaar, int nummer, TIntList& ids) {
  // Old rows hold the year 65535: compared by the year they read as.
  db_.ForEachPooledRow(74, {jaar, nummer}, kZyl2,
                       [&](TKluisQuery& q) { ids.Add(q.FieldByName("project").AsInteger()); });
  // A row holds either the real year or 65535, so the second search is needed only when 65535
  // reads as the year asked for.
  if (FactuurJaarVanOpslag(65535) == jaar)
    db_.ForEachPooledRow(74, {65535, nummer}, kZyl2,
                         [&](TKluisQuery& q) { ids.Add(q.FieldByName("project").AsInteger()); });
}

// Builds projects and invoices from one joined result. A new project starts whenever prjId differs
// from the row before: rows for 4, 4 and 9 give two projects. This needs the rows of a project to
// be adjacent; a 4 after the 9 would start a second project with id 4.
void TKluisOverviewStore::LoadFactuurOverzicht(int jaar, TProjectList& projects) {
  int vorige = -2000;
  TProject* project = nullptr;
  db_.ForEachPooledRow(93, {jaar}, kZyl2, [&](TKluisQuery& q) {
    const int prjId = q.FieldByName("prjId").AsInteger();
    // The null test makes the first row start a project whatever its id is, so the starting value
    // of vorige need not be an impossible one.
    if (prjId != vorige || project == nullptr) {
      vorige = prjId;
      project = new TEmptyProject();
      projects.Add(project);
      project->SetID(prjId);
      project->SetCode(q.FieldByName("prjCode").AsString());
      project->GetKlant()->SetName(q.FieldByName("klNaam").AsString());
      project->SetOmschrijving(q.FieldByName("prjOmschrijving").AsString());
      // The handler is marked as loaded because its invoices come from this query.
      project->GetFactuurHandler()->SetGeladen();
      project->SetNeedsSaving(false);
    }
    // The kind of invoice is not read here, so these are plain TFactuur objects with only the
    // fields set below, unlike the result of ReadFactuur.
    auto* f = new TFactuur(q.FieldByName("fctId").AsInteger(), true);
    f->SetVerstuurd(q.FieldByName("verstuurd").AsBoolean());
    f->SetVerstuurdDatum(LeesDatumTijd(q, "verstuurdDatum", "fctId"));
    f->SetBedrag(StoredToMoney(q.FieldByName("bedrag").AsFloat()), true);
    f->SetCodeInt(q.FieldByName("codeInt").AsInteger());
    f->SetJaar(FactuurJaarVanOpslag(q.FieldByName("fctYear").AsInteger()));
    f->SetPrefix(UpperCaseText(q.FieldByName("fctPrefix").AsString()));
    f->SetName(q.FieldByName("fctOmschrijving").AsString());
    f->SetNeedsSaving(false);
    project->GetFactuurHandler()->AddFactuur(f, false);
  });
}

// Answers whether the prefix is in use; no number of invoices is returned.
bool TKluisInvoiceStore::CountFacturenMetPrefix(const std::string& prefix) {
  bool found = false;
  db_.ForEachPooledRow(94, {SqlValue(UpperCaseText(prefix))}, kZyl2,
                       [&](TKluisQuery&) { found = true; });
  return found;
}

// Takes the first row only, so the order of statement 88 decides which invoice counts as the last.
// Without rows, found stays unset and the caller must not use the number.
TKluisInvoiceStore::TFactuurCodeZoek TKluisInvoiceStore::FindLaatsteFactuurCode(
    const std::string& prefix) {
  TFactuurCodeZoek last;
  db_.ForEachPooledRow(88, {SqlValue(UpperCaseText(prefix))}, kZyl2, [&](TKluisQuery& q) {
    if (last.found) return;
    last.found = true;
    last.nummer = q.FieldByName("codeInt").AsInteger();
    last.jaar = FactuurJaarVanOpslag(q.FieldByName("jaar").AsInteger());
  });
  return last;
}

// Compares the rows itself, because the result can come from two searches. Numbers 12 and 15 under
// the real year and 14 under 65535 give 15.
TKluisInvoiceStore::TFactuurCodeZoek TKluisInvoiceStore::FindLaatsteFactuurCodeInJaar(
    const std::string& prefix, int jaar) {
  TFactuurCodeZoek last;
  auto zoek = [&](int opgeslagen) {
    db_.ForEachPooledRow(91, {opgeslagen, SqlValue(UpperCaseText(prefix))}, kZyl2,
                         [&](TKluisQuery& q) {
                           const int nummer = q.FieldByName("codeInt").AsInteger();
                           // The first row is taken whatever its number is; found may therefore be
                           // set only after this test.
                           if (!last.found || nummer > last.nummer) last.nummer = nummer;
                           last.found = true;
                         });
  };
  zoek(jaar);
  if (FactuurJaarVanOpslag(65535) == jaar) zoek(65535);
  return last;
}

// The result is emptied first, so a null pointer afterwards means that no invoice has this number.
// With several rows the first one is kept.
void TKluisInvoiceStore::FindFactuur(const std::string& prefix, int nummer,
                                     std::unique_ptr<TFactuur>& found) {
  found.reset();
  db_.ForEachPooledRow(89, {nummer, SqlValue(UpperCaseText(prefix))}, kZyl2, [&](TKluisQuery& q) {
    if (found == nullptr) found = ReadFactuur(q);
  });
}

void TKluisInvoiceStore::FindFactuurInJaar(const std::string& prefix, int jaar, int nummer,
                                           std::unique_ptr<TFactuur>& found) {
  found.reset();
  auto zoek = [&](int opgeslagen) {
    db_.ForEachPooledRow(92, {opgeslagen, nummer, SqlValue(UpperCaseText(prefix))}, kZyl2,
                         [&](TKluisQuery& q) {
                           if (found == nullptr) found = ReadFactuur(q);
                         });
  };
  zoek(jaar);
  // Old rows are tried only when the real year gave nothing, so an invoice stored under the real
  // year goes first.
  if (found == nullptr && FactuurJaarVanOpslag(65535) == jaar) zoek(65535);
}

// Gives 0 when the prefix has no number yet. The lock may be gone once this returns, so a number
// derived from the result is not yet taken; ReserveerFactuurNummer checks it again before holding
// it.
int TKluisInvoiceStore::HoogsteFactuurNummer(const std::string& prefix, int jaar) {
  int nummer = 0;
  MetFactuurNummering([&] { nummer = HoogsteOnderNummering(UpperCaseText(prefix), jaar); });
  return nummer;
}

// False means the number is taken by an invoice or by another holder. Checking and reserving
// happen under one lock, so two programs cannot both get the same number.
bool TKluisInvoiceStore::ReserveerFactuurNummer(const TFactuurHandler& houder,
                                                const std::string& prefix, int jaar, int nummer) {
  const std::string p = UpperCaseText(prefix);
  bool gereserveerd = false;
  MetFactuurNummering([&] {
    if (BezetOnderNummering(houder, p, jaar, nummer)) return;
    const TFactuurReservering nieuw{&houder, p, jaar, nummer};
    // A holder that asks again for a number it already has gets true without a second entry in the
    // list.
    if (std::none_of(reserveringen_.begin(), reserveringen_.end(),
                     [&](const TFactuurReservering& r) {
                       return r.houder == nieuw.houder && r.prefix == nieuw.prefix &&
                              r.jaar == nieuw.jaar && r.nummer == nieuw.nummer;
                     })) {
      // Added before sharing, because DeelReserveringen writes out the whole list. If that fails
      // the entry is taken off again and the exception goes on to the caller.
      reserveringen_.push_back(nieuw);
      // Not reserved unless the other programs can see it.
      auto terug = platform::OnFailure([&] { reserveringen_.pop_back(); });
      DeelReserveringen();
    }
    gereserveerd = true;
  });
  return gereserveerd;
}

// Reads the other programs' reservations once per lock and keeps them for the further checks. Call
// it inside MetFactuurNummering, which resets the flag; outside it the list could be an old one.
const std::vector<TGedeeldFactuurNummer>& TKluisInvoiceStore::Anderen() {
  if (!anderenGelezen_) {
    gedeeld_.SetMap(db_.GetDatabaseDir(kZyl2));
    anderen_ = gedeeld_.VanAnderen();
    // Set after the reading, so a failed attempt is made again at the next call.
    anderenGelezen_ = true;
  }
  return anderen_;
}

// Writes the full set of this program's reservations, also when it has become empty. The holder is
// left out, as its address means nothing in another program.
void TKluisInvoiceStore::DeelReserveringen() {
  std::vector<TGedeeldFactuurNummer> eigen;
  for (const TFactuurReservering& r : reserveringen_)
    eigen.push_back({r.prefix, r.jaar, r.nummer});
  gedeeld_.SetMap(db_.GetDatabaseDir(kZyl2));
  gedeeld_.Schrijf(eigen);
}

// The highest number over stored invoices, own reservations and those of others: stored 41, own 43
// and another program's 42 give 43. Year 0 stands for a numbering that does not look at the year
// in the stored rows. The prefix must already be in capitals, since the reservations are compared
// literally.
int TKluisInvoiceStore::HoogsteOnderNummering(const std::string& prefix, int jaar) {
  const TFactuurCodeZoek stored =
      jaar == 0 ? FindLaatsteFactuurCode(prefix) : FindLaatsteFactuurCodeInJaar(prefix, jaar);
  int hoogste = stored.found ? stored.nummer : 0;
  for (const TFactuurReservering& r : reserveringen_)
    if (r.prefix == prefix && r.jaar == jaar) hoogste = std::max(hoogste, r.nummer);
  for (const TGedeeldFactuurNummer& r : Anderen())
    if (r.prefix == prefix && r.jaar == jaar) hoogste = std::max(hoogste, r.nummer);
  return hoogste;
}

// Looks at the stored invoices, then at this program's reservations and then at those of others. A
// reservation by houder itself does not count, so it can use the number it holds; a stored invoice
// counts for everyone. The prefix must be in capitals here too.
bool TKluisInvoiceStore::BezetOnderNummering(const TFactuurHandler& houder,
                                             const std::string& prefix, int jaar, int nummer) {
  std::unique_ptr<TFactuur> f;
  if (jaar == 0)
    FindFactuur(prefix, nummer, f);
  else
    FindFactuurInJaar(prefix, jaar, nummer, f);
  if (f != nullptr) return true;
  for (const TFactuurReservering& r : reserveringen_)
    if (r.houder != &houder && r.prefix == prefix && r.jaar == jaar && r.nummer == nummer)
      return true;
  const std::vector<TGedeeldFactuurNummer>& anderen = Anderen();
  return std::any_of(anderen.begin(), anderen.end(), [&](const TGedeeldFactuurNummer& r) {
    return r.prefix == prefix && r.jaar == jaar && r.nummer == nummer;
  });
}

// The id field of the first row is the counter itself: it holds the last number issued. An empty
// table gives 0.
int TKluisInvoiceStore::GetFactuurNummer() {
  int nummer = 0;
  bool first = true;
  db_.ForEachPooledRow(11, {SqlName(kFactuurNummerTabel)}, kZyl2, [&](TKluisQuery& q) {
    if (first) nummer = q.FieldByName("id").AsInteger();
    first = false;
  });
  return nummer;
}

namespace {

void SchrijfFactuurNummer(TKluisConnection& db, int nummer) {
  // Without its row the number would be lost without a word.
  if (!db.EditFirstRow(11, {SqlName(kFactuurNummerTabel)}, kZyl2,
                       [&](TKluisQuery& q) { q.FieldByName("id").SetAsInteger(nummer); }))
    throw EZylException(Format("Kan factuurnummer %d niet opslaan", nummer));
}

}  // namespace

void TKluisDatabaseAdminStore::UpdateFactuurNummer(int nummer) {
  SchrijfFactuurNummer(db_, nummer);
}

// Issues a number from the single counter row: volgende receives the last number and returns the
// one to issue, for instance 121 after 120. Reading, choosing and writing share one lock, so no
// other program using this lock can issue the same number in between.
int TKluisInvoiceStore::GeefOudNummerUit(const std::function<int(int)>& volgende) {
  int nummer = 0;
  MetFactuurNummering([&] {
    // Its write ends the engine's hold of the lock: it comes last, and never
    // inside another use of the numbering (a project save's).
    ZYL_ASSERT(nummeringDiepte_ == 1, "oud factuurnummer uitgegeven binnen de nummering");
    nummer = volgende(GetFactuurNummer());
    SchrijfFactuurNummer(db_, nummer);
  });
  return nummer;
}

// Lowers the counter only if this number is still the last one issued. With 121 stored, taking
// back 121 leaves 120 and answers true; if 122 has been issued since, nothing changes and the
// answer is false.
bool TKluisInvoiceStore::NeemOudNummerTerug(int nummer) {
  bool terug = false;
  MetFactuurNummering([&] {
    ZYL_ASSERT(nummeringDiepte_ == 1, "oud factuurnummer teruggenomen binnen de nummering");
    if (GetFactuurNummer() != nummer) return;
    SchrijfFactuurNummer(db_, nummer - 1);
    terug = true;
  });
  return terug;
}

// Registers what must happen when a project save ends, whatever the outcome passed in. The
// callback holds this object's address, so the store must stay in place for as long as the
// connection can call it.
TKluisInvoiceStore::TKluisInvoiceStore(TKluisConnection& db) : db_(db) {
  // The numbering of invoices waited for the save's rows to be committed or
  // gone.
  db_.BijEindeOpslag([this](bool) {
    // A save in which no invoice number was handled took no extra count and has nothing to give
    // back.
    if (!nummeringInOpslag_) return;
    // Cleared together with the count it stands for, so the next save can take its own.
    nummeringInOpslag_ = false;
    LaatNummeringLos();
  });
}
