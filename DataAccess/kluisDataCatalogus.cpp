// The writers of the catalogue items both catalogues hold.
#include "All/invoerU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisCatalogueStore.h"
#include "DataAccess/kluisCatalogueUseStore.h"
#include "DataAccess/pooledQuery.h"
#include "DataAccess/tableMapper.h"
#include "DataAccess/verpakkingKolommen.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"

#include "DataAccess/producentKolommen.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/systeemU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

const char* const kProducentTabel = "producent";
const char* const kSysteemTabel = "systeem";
const char* const kSysteemBewerkingTabel = "bewerkingenVoorSystemen";
const char* const kArtikelTabel = "artikel";
const char* const kPrijsTabel = "artPrijs";

// Gives the short name used in messages; a value other than kZyl2 reads as zyl1.
const char* CatalogueName(int catalogue) {
  return catalogue == kZyl2 ? "zyl2" : "zyl1";
}

// The id of the object's row in the catalogue given: a changed program item
// has one in each.
int StoredIdIn(const TIDObject& o, int catalogue) {
  // A zyl1 row carries the object id itself, so no offset is involved here.
  if (catalogue == kZyl1) return o.GetID();
  // The user id comes first because a changed program item keeps its program id: object id 40 with
  // user id 7 has its zyl2 row at 7. An item made by the user may have no user id set; then object
  // id kUserIdOffset + 7 also gives row 7. A program item without a copy gives a negative number,
  // which DeleteArtikel and DeleteArtikelPrijs assert against.
  return o.GetUserId() >= 0 ? o.GetUserId() : o.GetID() - kUserIdOffset;
}

// The first row statement 19 finds for the stored id in the table.
bool ReadRecord(TKluisConnection& data, const char* table, int stored, int catalogue,
                const std::function<void(TKluisQuery&)>& read) {
  // False tells the caller that read was not called at all, so the object it fills still holds its
  // earlier values.
  bool found = false;
  data.ForEachPooledRow(19, {SqlName(table), stored}, catalogue, [&](TKluisQuery& q) {
    // Further rows are passed over, so read runs at most once per call.
    if (found) return;
    found = true;
    read(q);
  });
  return found;
}

// The user copy of a program item another workstation made meanwhile (its
// zyl2 row naming the item in progID); -1 when there is none.
int KopieVan(TKluisConnection& data, const char* table, int progId) {
  // The -1 doubles as "nothing found yet": once an id is in it the test below fails, so with
  // several copies of the same item the first row in statement 11's order is the one returned.
  int kopie = -1;
  data.ForEachPooledRow(11, {SqlName(table)}, kZyl2, [&](TKluisQuery& q) {
    if (kopie < 0 && q.FieldByName("progID").AsInteger() == progId)
      kopie = q.FieldByName("id").AsInteger();
  });
  return kopie;
}

// The zyl2 row that a program item's first change is written on: a new
// user copy, or the copy another workstation made since this one read the
// program row. That copy is then checked against the program row, which is
// what this workstation read (program rows do not change outside the
// data-entry mode), so that the other's change is never overwritten unseen.
int RijVoorEersteWijziging(TKluisConnection& data, const char* table, int progId) {
  // The search comes before a row is made: a second row with the same progID would give the item
  // two user copies.
  const int kopie = KopieVan(data, table, progId);
  if (kopie < 0) return data.NewRecordId(table, kZyl2);
  // The contents come from the program row but are registered under the copy's place. With program
  // item 40 and copy 7, zyl1 row 40 is recorded as what was read of zyl2 row 7. The caller has to
  // write on the id returned here, or this record belongs to another row than the one written.
  ReadRecord(data, table, progId, kZyl1,
             [&](TKluisQuery& q) { data.RijVersies().Gelezen(kZyl2, table, kopie, q); });
  return kopie;
}

// The object id the operation rows of the system carry.
int SysteemRijId(const TSysteem& s) {
  // This key is both written in the systeemID column and used as the search value in
  // LoadSysteemBewerkingen. The two must keep using the same form, otherwise stored operations are
  // no longer found with their system.
  return TKluisConnection::ToObjectId(s.DbId(), TKluisConnection::CatalogueOfOrigin(s.GetOrigin()));
}

// The stored code without its new-build letter, and that letter as a flag.
std::string SysteemCode(const TSysteem& s) {
  bool nieuwbouw = false;
  return TKluisCatalogueStore::SplitSysteemCode(s.GetCode(), nieuwbouw);
}

// The counterpart of SysteemCode: both split the same GetCode() text, so the columns code and
// Nieuwbouw cannot disagree about one system. The remaining code text is dropped here.
bool SysteemNieuwbouw(const TSysteem& s) {
  bool nieuwbouw = false;
  TKluisCatalogueStore::SplitSysteemCode(s.GetCode(), nieuwbouw);
  return nieuwbouw;
}

// The getters run when a row is written and take the system's values of that moment. The one code
// of the object is spread over two columns: "N12" is stored as code "12" with Nieuwbouw true,
// "O12" as "12" with Nieuwbouw false.
const TTableMapper<TSysteem> kSysteem(
    kSysteemTabel,
    {
        Kolom<TSysteem>("code", [](TSysteem& s) { return SysteemCode(s); }),
        Kolom<TSysteem>("Nieuwbouw", [](TSysteem& s) { return SysteemNieuwbouw(s); }),
        Kolom<TSysteem>("progID", [](TSysteem& s) { return s.GetProgId(); }),
        Kolom<TSysteem>("kortTekst", [](TSysteem& s) { return s.GetName(); }),
        Kolom<TSysteem>("langTekst", [](TSysteem& s) { return s.GetLangtekst(); }),
        Kolom<TSysteem>("ondergrondID",
                        [](TSysteem& s) {
                          return TKluisConnection::GetIdOrNone(s.GetOndergrond());
                        }),
        Kolom<TSysteem>("toon", [](TSysteem& s) { return s.IsVisible(); }),
    });

// Writes an existing row only; the caller has to have drawn its id. In zyl2 the row is named by
// the user id and not by the object id, because a system that began as a program item keeps its
// program id: system 40 with its copy in row 7 is written on row 7.
void WriteSysteem(TKluisConnection& data, TSysteem& s, int catalogue) {
  ZYL_ASSERT(s.GetID() >= 0, "WriteSysteem van een niet opgeslagen systeem");
  if (catalogue == kZyl2)
    ZYL_ASSERT(s.GetOrigin() == OriginGebruiker && s.GetUserId() >= 0,
               "WriteSysteem: zyl2 zonder gebruikers-id");
  WerkRijBij(data, catalogue, kSysteem, s, catalogue == kZyl1 ? s.GetID() : s.GetUserId());
}

// The owner is found through the object tree, so an operation must have been added to a system
// before it is written. A missing owner, or one of another class, makes the cast null and ends in
// the assertion, as does a system without an id, since systeemID could not be filled.
TSysteem& OwnerSysteem(const TSysteemBewerking& op) {
  auto* s = dynamic_cast<TSysteem*>(op.GetOwner());
  ZYL_ASSERT(s != nullptr && s->GetID() >= 0, "systeembewerking zonder opgeslagen systeem");
  return *s;
}

// The operation is reached through GetBewerking() without a test for null; SaveNewSysteemBewerking
// and UpdateSysteemBewerking assert that it is there before they use this mapper.
const TTableMapper<TSysteemBewerking> kSysteemBewerking(
    kSysteemBewerkingTabel,
    {
        Kolom<TSysteemBewerking>(
            "systeemID", [](TSysteemBewerking& op) { return SysteemRijId(OwnerSysteem(op)); }),
        Kolom<TSysteemBewerking>("bewerkingID",
                                 [](TSysteemBewerking& op) { return op.GetBewerking()->GetID(); }),
        Kolom<TSysteemBewerking>("volgNr", [](TSysteemBewerking& op) { return op.GetOrderNr(); }),
    });

// progID and toon, then every column the loader reads.
std::vector<TKolom<Tproducent>> ProducentKolommen() {
  std::vector<TKolom<Tproducent>> kolommen = {
      Kolom<Tproducent>("progID", [](Tproducent& p) { return p.GetProgId(); }),
      Kolom<Tproducent>("toon", [](Tproducent& p) { return p.IsVisible(); }),
  };
  for (const TProducentKolom& k : kProducentKolommen) {
    // The getter is kept in the mapper and runs long after this loop, so it holds a pointer to the
    // table's element and not to the loop variable's own scope. The elements of kProducentKolommen
    // must therefore stay in place.
    const TProducentKolom* kolom = &k;
    // KolomObject picks the object the column's getter is applied to, so one list can serve
    // columns that are not read from the supplier directly.
    kolommen.push_back(Kolom<Tproducent>(
        k.name, [kolom](Tproducent& p) { return kolom->get(KolomObject(p, *kolom)); }));
  }
  return kolommen;
}

const TTableMapper<Tproducent> kProducent(kProducentTabel, ProducentKolommen());

}  // namespace

// The mode decides the catalogue: data entry adds to zyl1, normal use to zyl2. The supplier must
// already carry the matching origin, and it gets its id from the row that was inserted.
void TKluisCatalogueStore::SaveNewProducent(Tproducent& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewProducent van een opgeslagen fabrikant");
  const int catalogue = IsInvoerModus() ? kZyl1 : kZyl2;
  // The origin is compared with the catalogue number itself, so this check depends on the origin
  // constants having the same values as kZyl1 and kZyl2. LoadSysteemBewerkingen relies on that too
  // where it passes a catalogue to SetOrigin.
  ZYL_ASSERT(p.GetOrigin() == catalogue, "SaveNewProducent: herkomst en catalogus verschillen");
  p.SetID(db_.ToObjectId(VoegRijIn(db_, catalogue, kProducent, p), catalogue));
  // Object ids are split at kUserIdOffset: below it program rows, from it upwards user rows. An id
  // on the wrong side would make the object point to the other catalogue.
  ZYL_ASSERT(catalogue == kZyl1 ? p.GetID() < kUserIdOffset : p.GetID() >= kUserIdOffset,
             "SaveNewProducent: id buiten de catalogus");
}

// There are three cases. Data entry writes the program row in zyl1. Outside it a user supplier is
// written on its zyl2 row, and a program supplier is first turned into a user copy and then
// follows the same path.
void TKluisCatalogueStore::UpdateProducent(Tproducent& p) {
  ZYL_ASSERT(p.GetID() >= 0, "UpdateProducent van een niet opgeslagen fabrikant");
  if (IsInvoerModus()) {
    ZYL_ASSERT(p.GetOrigin() == OriginProgramma, "UpdateProducent: gebruikersitem in invoermodus");
    WerkRijBij(db_, kZyl1, kProducent, p, p.DbId());
    return;
  }
  if (p.GetOrigin() == OriginProgramma) {
    // The first change of a program supplier: it becomes the user copy of
    // itself, a new zyl2 row whose progID names the program supplier, so
    // that the next load merges it again. It keeps its program id.
    const int userId = RijVoorEersteWijziging(db_, kProducentTabel, p.GetID());
    // These three are set before the write because the row id and the progID column are taken from
    // the object while WerkRijBij runs. Program supplier 40 with copy row 7 ends up with id 40,
    // user id 7 and original id 40.
    p.SetUserId(userId);
    p.SetOrigin(OriginGebruiker);
    p.SetOrigId(p.GetID());
  }
  // The callback refills the supplier from the row it is handed and marks it as still to be saved.
  // It holds p by reference and is meant for the duration of the WerkRijBij call below.
  const TRijControle controle{"fabrikant", p.GetName(), [&](TDataSet& ds) {
                                p.Assign(ReadProducent(ds, kZyl2).get());
                                p.SetNeedsSaving(true);
                              }};
  WerkRijBij(db_, kZyl2, kProducent, p, p.DbId(), &controle);
  // Reached only when WerkRijBij returns; an exception from it leaves the mark as it stood.
  p.SetNeedsSaving(false);
}

// Deletes the one row the supplier stands for now. A changed program supplier has the user origin,
// so its zyl2 copy goes and its program row in zyl1 stays.
void TKluisCatalogueStore::DeleteProducent(Tproducent& p) {
  ZYL_ASSERT(!IsInvoerModus(), "DeleteProducent in de invoermodus");
  ZYL_ASSERT(p.GetID() >= 0, "DeleteProducent van een niet opgeslagen fabrikant");
  db_.DeleteRecord(kProducentTabel, p.GetOrigin() == OriginGebruiker ? kZyl2 : kZyl1, p.DbId());
}

// Builds the form of the code that objects carry, the reverse of SplitSysteemCode: " a12 " gives
// "NA12" for new-build and "OA12" otherwise.
std::string TKluisCatalogueStore::JoinSysteemCode(const std::string& code, bool nieuwbouw) {
  return (nieuwbouw ? "N" : "O") + TrimUpper(code);
}

// The first character is taken off whatever it is, but only an N sets the flag: "n12" gives "12"
// and true, "O12" gives "12" and false. The code passed in must therefore have its letter; a bare
// "12" would come back as "2".
std::string TKluisCatalogueStore::SplitSysteemCode(const std::string& code, bool& nieuwbouw) {
  const std::string t = TrimUpper(code);
  nieuwbouw = !t.empty() && t[0] == 'N';
  // The empty text is returned as it is, because substr(1) on an empty string throws.
  return t.empty() ? t : t.substr(1);
}

// Adds the stored operations to those the system already holds; nothing is cleared first. The
// system's origin decides which catalogue is searched, so a changed program system gets the
// operations of its user copy.
void TKluisCatalogueStore::LoadSysteemBewerkingen(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "LoadSysteemBewerkingen van een niet opgeslagen systeem");
  // A system without ondergrond gets no operations; the database is not asked.
  if (s.GetOndergrond() == nullptr) return;
  const int catalogue = db_.CatalogueOfOrigin(s.GetOrigin());
  db_.WithPooledQuery(23, {SysteemRijId(s)}, catalogue, [&](TKluisQuery& q) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const int bewerkingId = q.FieldByName("bewerkingID").AsInteger();
      // Systems refer to program operations only, also in zyl2. The stored bewerkingID can thus be
      // used as an object id without conversion.
      ZYL_ASSERT(bewerkingId < kUserIdOffset, "systeembewerking met een gebruikersbewerking");
      TBewerking* bewerking = SessionCatalogue().GetBewerkingById(bewerkingId);
      // A row naming an operation the session's catalogue does not have is left out, and the rest
      // of the system still loads.
      if (bewerking == nullptr) continue;
      const int id = db_.ToObjectId(q.FieldByName("id").AsInteger(), catalogue);
      ZYL_ASSERT(id >= 0, "systeembewerking met een negatief id");
      auto* op = new TSysteemBewerking(id, true);
      op->SetOrigin(catalogue);
      op->SetBewerking(bewerking);
      op->SetOrder(q.FieldByName("volgNr").AsInteger());
      s.AddSysteemBewerking(op, false);
      // Done last, after the setters and the adding, so that an operation just read does not count
      // as changed.
      op->SetNeedsSaving(false);
    }
  });
}

// The owning system has to be saved first: its id goes into the systeemID column and OwnerSysteem
// asserts that it exists.
void TKluisCatalogueStore::SaveNewSysteemBewerking(TSysteemBewerking& op) {
  ZYL_ASSERT(op.GetID() == -1 && op.GetBewerking() != nullptr,
             "SaveNewSysteemBewerking van een opgeslagen systeembewerking");
  const TSysteem& s = OwnerSysteem(op);
  // Outside data entry the operation follows its system's catalogue, because
  // LoadSysteemBewerkingen later looks in that catalogue alone.
  const int catalogue = IsInvoerModus() ? kZyl1 : db_.CatalogueOfOrigin(s.GetOrigin());
  op.SetID(db_.ToObjectId(VoegRijIn(db_, catalogue, kSysteemBewerking, op), catalogue));
  op.SetOrigin(catalogue);
  op.SetNeedsSaving(false);
}

void TKluisCatalogueStore::UpdateSysteemBewerking(TSysteemBewerking& op) {
  ZYL_ASSERT(op.GetID() >= 0 && op.GetBewerking() != nullptr,
             "UpdateSysteemBewerking zonder id of bewerking");
  // The qualified call names the base class version of GetOrigin(); a plain call would pick the
  // one TSysteemBewerking declares, if it has its own.
  WerkRijBij(db_, db_.CatalogueOfOrigin(op.TIDObject::GetOrigin()), kSysteemBewerking, op,
             op.DbId());
}

void TKluisCatalogueStore::DeleteSysteemBewerking(TSysteemBewerking& op) {
  db_.DeleteById(op.DbId(), kSysteemBewerkingTabel, IsInvoerModus() ? kZyl1 : kZyl2,
                 "Kan systeembewerking met ID:%d niet wissen");
}

void TKluisCatalogueStore::SaveNewSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() == -1, "SaveNewSysteem van een opgeslagen systeem");
  const int catalogue = IsInvoerModus() ? kZyl1 : db_.CatalogueOfOrigin(s.GetOrigin());
  const int id = VoegRijIn(db_, catalogue, kSysteem, s);
  s.SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
  // The object id and the user id are two forms of the same row number. Row 7 of zyl2 gives user
  // id 7, an object id in the range from kUserIdOffset and no original id. Row 7 of zyl1 gives
  // object id 7, user id -1 and original id 7.
  s.SetID(db_.ToObjectId(id, catalogue));
  s.SetUserId(catalogue == kZyl2 ? id : -1);
  s.SetOrigId(catalogue == kZyl2 ? -1 : id);
  s.SetNeedsSaving(false);
}

// Data entry and user systems are written in place. Only a program system outside data entry takes
// the long path, which also duplicates its operations, since those are rows of their own that
// refer to the system.
void TKluisCatalogueStore::UpdateSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "UpdateSysteem van een niet opgeslagen systeem");
  if (IsInvoerModus()) {
    ZYL_ASSERT(s.GetOrigin() == OriginProgramma, "UpdateSysteem: gebruikerssysteem in invoermodus");
    WriteSysteem(db_, s, kZyl1);
    return;
  }
  if (s.GetOrigin() == OriginGebruiker) {
    WriteSysteem(db_, s, kZyl2);
    return;
  }
  // The first change of a program system: a user copy in a zyl2 row of its
  // own with its operations; the object then stands for that row and keeps
  // its program id, its operations being those of the copy.
  std::unique_ptr<TIDObject> made = s.CopyAsUserItem();
  // The copy stays owned by made and is destroyed at the end of this method. For that reason its
  // operations are built again for s below and not handed over.
  auto* copy = static_cast<TSysteem*>(made.get());
  ZYL_ASSERT(copy->GetID() == -1, "de kopie van een systeem heeft al een id");
  const int userId = db_.NewRecordId(kSysteemTabel, kZyl2);
  // The ids come before the write: WriteSysteem asserts both of them and uses the user id as the
  // row to write on.
  copy->SetUserId(userId);
  copy->SetID(db_.ToObjectId(userId, kZyl2));
  copy->SetOrigId(s.GetID());
  WriteSysteem(db_, *copy, kZyl2);
  // Follows the system's own row and id, because an operation takes its systeemID from its owner
  // and asserts that the owner is saved.
  copy->SaveBewerkingen();
  // Emptied before the loop refills it, otherwise the operations of the program rows would stand
  // beside those of the copy.
  s.ClearChildGroup(0);
  for (int i = 0; i < copy->SysteemBewerkingCount(); ++i) {
    TSysteemBewerking* from = copy->GetSysteemBewerking(i);
    // Takes over the id of the saved copy, so later changes to this operation go to the zyl2 row
    // and leave the program's row alone.
    auto* op = new TSysteemBewerking(from->GetID(), true);
    op->SetOrigin(OriginGebruiker);
    op->SetBewerking(from->GetBewerking());
    op->SetOrder(from->GetOrderNr());
    s.AddSysteemBewerking(op, false);
    op->SetNeedsSaving(false);
  }
  // The system itself changes over only now that the rows are written; if a write above throws, it
  // still has its program origin. System 40 copied to row 7 keeps id 40 and gets user id 7 and
  // original id 40.
  s.SetOrigin(OriginGebruiker);
  s.SetUserId(userId);
  s.SetOrigId(s.GetID());
  s.SetNeedsSaving(false);
}

void TKluisCatalogueStore::DeleteSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "DeleteSysteem van een niet opgeslagen systeem");
  db_.DeleteById(s.DbId(), kSysteemTabel, db_.CatalogueOfOrigin(s.GetOrigin()),
                 "Kan systeem met ID: %d niet vinden");
}

// ---- Articles ----

void TKluisCatalogueStore::LoadArtikel(TArtikel& artikel) {
  const int catalogue = db_.CatalogueOfOrigin(artikel.GetOrigin());
  const bool found = ReadRecord(db_, kArtikelTabel, artikel.DbId(), catalogue, [&](TKluisQuery& q) {
    // The row is recorded as read only when ReadArtikel answers true; otherwise no version is kept
    // for this article by this call.
    if (ReadArtikel(q, catalogue, artikel))
      db_.RijVersies().Gelezen(catalogue, kArtikelTabel, artikel.DbId(), q);
  });
  // A missing row is reported as a debug message only, and the article keeps the values it had.
  if (!found)
    DebugMessageFmt("Kan artikel met id %s niet vinden in %s", IntToDottedText(artikel.GetID()),
                    CatalogueName(catalogue));
}

// Works in two steps: an id is drawn together with its row, then UpdateArtikel fills that row. The
// price has to be saved beforehand because the article row stores the price's id.
void TKluisCatalogueStore::SaveNewArtikel(TArtikel& artikel) {
  ZYL_ASSERT(artikel.GetID() == -1, "SaveNewArtikel van een opgeslagen artikel");
  ZYL_ASSERT(artikel.GetPrijs() != nullptr && artikel.GetPrijs()->GetID() >= 0,
             "SaveNewArtikel zonder opgeslagen prijs");
  const int catalogue = IsInvoerModus() ? kZyl1 : kZyl2;
  ZYL_ASSERT(catalogue == kZyl1 ? artikel.IsProgramItem() : artikel.IsUserItem(),
             "SaveNewArtikel: herkomst en catalogus verschillen");
  const int id = db_.NewRecordId(kArtikelTabel, catalogue);
  // Both ids are needed before UpdateArtikel is called: it asserts the object id, and for zyl2
  // StoredIdIn takes the row number from the user id.
  artikel.SetID(db_.ToObjectId(id, catalogue));
  artikel.SetUserId(catalogue == kZyl2 ? id : -1);
  UpdateArtikel(artikel);
}

void TKluisCatalogueStore::UpdateArtikel(TArtikel& artikel) {
  ZYL_ASSERT(artikel.GetID() >= 0, "UpdateArtikel van een niet opgeslagen artikel");
  if (IsInvoerModus()) {
    ZYL_ASSERT(artikel.GetOrigin() == OriginProgramma,
               "UpdateArtikel: gebruikersartikel in invoermodus");
    // Set before the write, since the columns take their values from the article while
    // WriteArtikel runs.
    artikel.SetOrigId(-1);
    WriteArtikel(artikel, kZyl1);
    return;
  }
  if (artikel.GetOrigin() == OriginProgramma) {
    // The first change of a program article: it becomes the user copy of
    // itself, a new zyl2 row whose progID names it, so that the next load
    // merges it again. Its description is read from the program row while
    // the article still stands for it.
    artikel.LaadOmschrijving();
    const int userId = RijVoorEersteWijziging(db_, kArtikelTabel, artikel.GetID());
    artikel.SetUserId(userId);
    // From here on LoadArtikelOmschrijving would search zyl2, because it takes the catalogue from
    // the origin. That is why the description had to be in memory first; the write below then
    // stores it in the user copy.
    artikel.SetOrigin(OriginGebruiker);
    artikel.SetOrigId(artikel.GetID());
  }
  WriteArtikel(artikel, kZyl2);
}

namespace {

// Inserted as an empty row with a drawn id, then written like an update.
const TTableMapper<TArtikel> kArtikel(
    kArtikelTabel,
    Samen<TArtikel>(
        {
            Kolom<TArtikel>("toon", [](TArtikel& a) { return a.IsVisible(); }),
            Kolom<TArtikel>("progID", [](TArtikel& a) { return a.GetProgId(); }),
            Kolom<TArtikel>("NAAM", [](TArtikel& a) { return a.GetName(); }),
            Kolom<TArtikel>("code", [](TArtikel& a) { return a.GetCode(); }),
            Kolom<TArtikel>("ArtikelGroepID",
                            [](TArtikel& a) {
                              return TKluisConnection::GetIdOrNone(a.GetArtikelGroep());
                            }),
            Kolom<TArtikel>(
                "GlansID", [](TArtikel& a) { return TKluisConnection::GetIdOrNone(a.GetGlans()); }),
            Kolom<TArtikel>("houtzwaarte",
                            [](TArtikel& a) {
                              return TKluisConnection::GetIdOrNone(a.GetHoutzwaarte());
                            }),
            Kolom<TArtikel>("kleur", [](TArtikel& a) { return a.GetKleur(); }),
            Kolom<TArtikel>("oplosmiddelvrij", [](TArtikel& a) { return a.GetOplosmiddelvrij(); }),
            Kolom<TArtikel>("watergedragen", [](TArtikel& a) { return a.GetWatergedragen(); }),
            Kolom<TArtikel>("PRODUCENTID",
                            [](TArtikel& a) {
                              return TKluisConnection::GetIdOrNone(a.GetProducent());
                            }),
            Kolom<TArtikel>("prijs", [](TArtikel& a) { return a.GetPrijs()->GetID(); }),
            Kolom<TArtikel>("omschrijving", [](TArtikel& a) { return a.GetOmschrijving(); }),
        },
        VerpakkingKolommen<TArtikel>()));

}  // namespace

// The price is checked again here because the prijs column calls GetPrijs()->GetID() without a
// test of its own.
void TKluisCatalogueStore::WriteArtikel(TArtikel& artikel, int catalogue) {
  TArtikelPrijs* prijs = artikel.GetPrijs();
  ZYL_ASSERT(prijs != nullptr && prijs->GetID() >= 0, "WriteArtikel zonder opgeslagen prijs");
  // The callback replaces the article's contents by those of the row it is handed and marks it as
  // still to be saved. It refers to the locals of this method, so it may not be kept after
  // WerkRijBij returns.
  const TRijControle controle{"artikel", artikel.GetName(), [&](TDataSet& ds) {
                                ReadArtikel(ds, catalogue, artikel);
                                artikel.SetNeedsSaving(true);
                              }};
  // The row follows from the catalogue passed in, not from the article's origin. The check against
  // changes by others goes along for zyl2 only, as program rows change in data-entry mode alone.
  WerkRijBij(db_, catalogue, kArtikel, artikel, StoredIdIn(artikel, catalogue),
             catalogue == kZyl2 ? &controle : nullptr);
}

// A changed program article has a row in both catalogues; the parameter says which one goes.
// Asking for zyl2 when there is no user copy gives a negative stored id and stops at the
// assertion.
void TKluisCatalogueStore::DeleteArtikel(TArtikel& artikel, int catalogue) {
  const int stored = StoredIdIn(artikel, catalogue);
  ZYL_ASSERT(stored >= 0, "DeleteArtikel van een niet opgeslagen artikel");
  db_.DeleteRecord(kArtikelTabel, catalogue, stored);
}

// Fetches the one text column apart from the rest of the article. When there is no row, the setter
// is not called and the description stays as it was.
void TKluisCatalogueStore::LoadArtikelOmschrijving(TArtikel& artikel) {
  db_.ForEachPooledRow(63, {SqlName(kArtikelTabel), artikel.DbId()},
                       db_.CatalogueOfOrigin(artikel.GetOrigin()), [&](TKluisQuery& q) {
                         artikel.SetOmschrijvingGeladen(q.FieldByName("omschrijving").AsString());
                       });
}

namespace {

// Answers whether the numbered statement gives at least one zyl2 row for the article; the contents
// of the rows are not looked at.
bool HeeftRij(TKluisConnection& data, int n, int artikelId) {
  bool found = false;
  data.ForEachPooledRow(n, {artikelId}, kZyl2, [&](TKluisQuery&) { found = true; });
  return found;
}

}  // namespace

bool TKluisCatalogueUseStore::HasConcrArtikelen(const TArtikel& artikel) {
  // Searches by object id: a changed program article keeps its program id, so rows that named it
  // before the change are still found.
  return HeeftRij(db_, 45, artikel.GetID());
}

// Answers yes or no from statement 66; no number of rows is returned.
bool TKluisCatalogueStore::CountConcrArtikelen(const TArtikel& artikel) {
  return HeeftRij(db_, 66, artikel.GetID());
}

// Copies the article's present name into the rows of statement 45. Its result must be editable in
// place, although HasConcrArtikelen uses the same statement merely to see whether there are rows.
void TKluisCatalogueUseStore::UpdateConcrArtikelOmschrijvingen(const TArtikel& artikel) {
  db_.ForEachPooledRow(45, {artikel.GetID()}, kZyl2, [&](TKluisQuery& q) {
    q.Edit();
    q.FieldByName("Omschrijving").SetAsString(artikel.GetName());
    // Each row is posted before the loop moves on, so a failure halfway leaves the earlier rows
    // already posted.
    q.Post();
  });
}

// The position in the list is the meaning of index: 0 gives "kleur", 5 gives "glans". Changing the
// order changes which column a caller gets, and the bound in the assertion has to follow the
// length of the list.
std::string TKluisCatalogueStore::HoofdArtikelGroepVeldNaam(int index) {
  static const char* const kVelden[] = {"kleur",         "Houtzwaarte", "Oplosmiddelvrij",
                                        "watergedragen", "verpakking",  "glans"};
  ZYL_ASSERT(index >= 0 && index < 6, Format("geen kenmerk %d van een hoofdartikelgroep", index));
  return kVelden[index];
}

// ---- Prices ----

void TKluisCatalogueStore::LoadArtikelPrijs(TArtikelPrijs& prijs) {
  const int catalogue = db_.CatalogueOfOrigin(prijs.GetOrigin());
  // The result is not used: with no row found, the price keeps its values and no message is given.
  ReadRecord(db_, kPrijsTabel, prijs.DbId(), catalogue,
             [&](TKluisQuery& q) { ReadArtikelPrijs(q, catalogue, prijs); });
}

namespace {

// Amounts go through TDbMoney and the date is stored as text, so a reader of these columns has to
// convert them back in the same way.
const TTableMapper<TArtikelPrijs> kArtikelPrijs(
    kPrijsTabel,
    {
        Kolom<TArtikelPrijs>("inkoop", [](TArtikelPrijs& p) { return TDbMoney{p.GetInkoop()}; }),
        Kolom<TArtikelPrijs>("percVerkoop",
                             [](TArtikelPrijs& p) { return TDbMoney{p.GetPercVerkoop()}; }),
        Kolom<TArtikelPrijs>("Prijsdatum",
                             [](TArtikelPrijs& p) { return DateToYMDText(p.GetPrijsDatum()); }),
        Kolom<TArtikelPrijs>("progID", [](TArtikelPrijs& p) { return p.GetProgId(); }),
        Kolom<TArtikelPrijs>("toon", [](TArtikelPrijs& p) { return p.IsVisible(); }),
    });

}  // namespace

// Inserts a price under a new id, or with keepId under the id the object already has. The keepId
// form needs an existing id that is free in the table, because the new row is renumbered to it.
void TKluisCatalogueStore::SaveNewArtikelPrijs(TArtikelPrijs& prijs, bool keepId) {
  const int catalogue = IsInvoerModus() ? kZyl1 : kZyl2;
  ZYL_ASSERT(prijs.GetOrigin() == (catalogue == kZyl2 ? OriginGebruiker : OriginProgramma),
             "SaveNewArtikelPrijs: herkomst en catalogus verschillen");
  ZYL_ASSERT(!keepId || prijs.GetID() >= 0, "SaveNewArtikelPrijs: te houden id ontbreekt");
  int id = VoegRijIn(db_, catalogue, kArtikelPrijs, prijs);
  if (keepId) {
    // The row takes the id the price already has (its stored form in the
    // catalogue written, so that the next load gives the same object id).
    int rowCatalogue = catalogue;
    // rowCatalogue is a separate variable because SplitObjectId takes it as an argument it may
    // change; the catalogue written to must stay the one chosen above.
    const int keep = db_.SplitObjectId(prijs.GetID(), rowCatalogue);
    // The row exists under the id just drawn and is now renumbered: with keep 12 and id 90,
    // statement 95 receives both to turn row 90 into row 12.
    TPooledQuery(db_, 95, {SqlName(kPrijsTabel), keep, id}, catalogue)->ExecSQL();
    // The user id set below has to name the row by its final number, not by the one drawn first.
    id = keep;
  } else {
    prijs.SetID(db_.ToObjectId(id, catalogue));
  }
  prijs.SetUserId(catalogue == kZyl2 ? id : -1);
  prijs.SetNeedsSaving(false);
}

// The mark is cleared after the write, so an exception leaves the price marked as changed if it
// was.
void TKluisCatalogueStore::WriteArtikelPrijs(int catalogue, TArtikelPrijs& prijs) {
  WerkRijBij(db_, catalogue, kArtikelPrijs, prijs, StoredIdIn(prijs, catalogue));
  prijs.SetNeedsSaving(false);
}

void TKluisCatalogueStore::UpdateArtikelPrijs(TArtikelPrijs& prijs) {
  ZYL_ASSERT(prijs.GetID() >= 0, "UpdateArtikelPrijs van een niet opgeslagen prijs");
  if (IsInvoerModus()) {
    ZYL_ASSERT(prijs.GetOrigin() == OriginProgramma, "UpdateArtikelPrijs: gebruikersprijs");
    WriteArtikelPrijs(kZyl1, prijs);
    return;
  }
  if (prijs.GetOrigin() == OriginGebruiker) {
    WriteArtikelPrijs(kZyl2, prijs);
    return;
  }
  // The first change of a program price: a user copy in a new zyl2 row
  // naming it; the price keeps its id and stands for that row.
  TArtikelPrijs kopie;
  // Assign comes first; the origin and original id set after it must be those of a user copy and
  // not the values taken over from the program price.
  kopie.Assign(&prijs);
  kopie.SetOrigin(OriginGebruiker);
  kopie.SetOrigId(prijs.GetID());
  // The copy must have its row before the next line, which takes the user id from it. The local
  // object itself is no longer needed after that.
  kopie.savenew();
  prijs.SetUserId(kopie.GetUserId());
  prijs.SetOrigin(OriginGebruiker);
  prijs.SetOrigId(prijs.GetID());
  prijs.SetNeedsSaving(false);
}

// As with articles, the catalogue chooses between the two rows a changed program price has, and a
// price without a row there stops at the assertion.
void TKluisCatalogueStore::DeleteArtikelPrijs(TArtikelPrijs& prijs, int catalogue) {
  const int stored = StoredIdIn(prijs, catalogue);
  ZYL_ASSERT(stored >= 0, "DeleteArtikelPrijs van een niet opgeslagen prijs");
  db_.DeleteRecord(kPrijsTabel, catalogue, stored);
}

// ---- Suppliers ----

void TKluisCatalogueStore::LoadProducent(Tproducent& producent) {
  const int catalogue = db_.CatalogueOfOrigin(producent.GetOrigin());
  const bool found =
      ReadRecord(db_, kProducentTabel, producent.DbId(), catalogue, [&](TKluisQuery& q) {
        // The row is first read into a supplier of its own, so an exception while reading leaves
        // the caller's object untouched.
        std::unique_ptr<Tproducent> rij = ReadProducent(q, catalogue);
        db_.RijVersies().Gelezen(catalogue, kProducentTabel, producent.DbId(), q);
        producent.Assign(rij.get());
        // Origin and original id are set by hand after Assign, so they match the row read whatever
        // Assign takes over.
        producent.SetOrigin(rij->GetOrigin());
        producent.SetOrigId(rij->GetProgId());
        if (catalogue == kZyl2) producent.SetUserId(rij->GetUserId());
        producent.SetLoaded(true);
        producent.SetNeedsSaving(false);
        // The contact person is an object with its own mark, so clearing the supplier's mark is
        // not enough.
        producent.GetContactPersoon()->SetNeedsSaving(false);
      });
  if (!found)
    ShowMessageFmtBeep("Kan gegevens van fabrikant %s met id %d niet lezen", producent.GetName(),
                       producent.GetID());
  // Set also when the row was missing, whereas SetLoaded(true) is reached only with a row. The two
  // flags thus tell an attempt from a success.
  producent.SetOpened(true);
}
