// Work profiles, program and user norms, surcharges, and the operations on
// stored objects that the entity operations share (extra info, reset to the
// program version, deleting by id).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/tableMapper.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "DataAccess/normenLoaderU.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"
#include "classes/klantU.h"
#include "classes/normU.h"
#include "classes/personeelU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/systeemU.h"
#include "classes/toeslagenHandlerU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

const char* const kProfielTabel = "Profiel";
const char* const kProfielRegelTabel = "profielRegel";
const char* const kNormTabel = "norm";
const char* const kGebruikerToeslagTabel = "gebruikerToeslag";
const char* const kOfferteToeslagTabel = "offerteToeslag";

// Only the user origin leads to zyl2; every other origin leads to zyl1.
int CatalogusVanHerkomst(const TIDObject& obj) {
  return obj.GetOrigin() == OriginGebruiker ? kZyl2 : kZyl1;
}

// Rows of the tables both catalogues hold are found by the stored-id rule
// (a user copy by its user id); the user's own tables keep the object id.
int OpgeslagenId(const TIDObject& obj, const std::string& table) {
  // A table found in zyl1's schema counts as one that both catalogues hold; that alone decides
  // between the two ids.
  return FindSchemaTable(kZyl1, table) != nullptr ? obj.DbId() : obj.GetID();
}

// Projects, customers and staff live in zyl2 whatever the mode.
bool IsGebruikersKlasse(const TIDObject& obj) {
  return Is<TProject>(&obj) || Is<TKlant>(&obj) || Is<Tpersoneel>(&obj);
}

int IntVan(TDataSet& q, const char* field) {
  return q.FieldByName(field).AsInteger();
}

// A surcharge of the kind a stored class id names; none, with the message,
// for an id that names no surcharge kind.
std::unique_ptr<TToeslag> NieuweToeslag(int classId, int id, const std::string& naam,
                                        bool doorberekenen) {
  // The class is tested before the object is made, because the static_cast below checks nothing
  // itself: an id of some other class would give a pointer of the wrong type.
  const TClass cls = FindIdClass(classId);
  if (cls == nullptr || !cls->InheritsFrom(TToeslag::StaticClass())) {
    ShowPlainMessage(Format("Onbekend soort toeslag. ClassID: %d", classId));
    return nullptr;
  }
  std::unique_ptr<TToeslag> t(static_cast<TToeslag*>(NewIdObject(cls, id, true)));
  t->SetOrigin(OriginGebruiker);
  t->SetName(naam);
  t->SetDoorberekenen(doorberekenen);
  return t;
}

// The column berekeningWijze holds a class id, as the mappers below write it with ClassID(), so
// loading gives back an object of the class that was saved.
std::unique_ptr<TToeslag> NieuweToeslag(TKluisQuery& q) {
  return NieuweToeslag(IntVan(q, "berekeningWijze"), IntVan(q, "id"),
                       q.FieldByName("naam").AsString(),
                       q.FieldByName("doorberekenen").AsBoolean());
}

// Pairs each column with a function that takes its value from the object. Insert and update both
// go through the mapper, so a column added here is written by both.
const TTableMapper<TToeslag> kGebruikerToeslag(
    kGebruikerToeslagTabel,
    {
        Kolom<TToeslag>("naam", [](TToeslag& t) { return t.GetName(); }),
        Kolom<TToeslag>("berekeningWijze", [](TToeslag& t) { return t.ClassID(); }),
        Kolom<TToeslag>("doorberekenen", [](TToeslag& t) { return t.GetDoorberekenen(); }),
    });

// Must pass before kOfferteToeslag is used, since its offerte column follows GetCalc() without a
// null test. The target is asserted by the callers themselves.
void ControleerOfferteToeslag(TToeslag& t) {
  TBaseCalc* calc = t.GetCalc();
  ZYL_ASSERT(calc != nullptr && calc->GetID() >= 0, "offertetoeslag zonder opgeslagen offerte");
}

// The columns of a calculation's surcharge. The model keeps no remark, so
// the stored one is left as it is.
const TTableMapper<TToeslag> kOfferteToeslag(
    kOfferteToeslagTabel,
    {
        Kolom<TToeslag>("offerte", [](TToeslag& t) { return t.GetCalc()->GetID(); }),
        Kolom<TToeslag>("naam", [](TToeslag& t) { return t.GetName(); }),
        Kolom<TToeslag>("berekeningWijze", [](TToeslag& t) { return t.ClassID(); }),
        Kolom<TToeslag>("bedrag", [](TToeslag& t) { return TDbMoney{t.GetWaarde()}; }),
        Kolom<TToeslag>("doorberekenen", [](TToeslag& t) { return t.GetDoorberekenen(); }),
        Kolom<TToeslag>("projectdeel", [](TToeslag& t) { return t.GetDoel()->GetID(); }),
        Kolom<TToeslag>("projectdeelclass", [](TToeslag& t) { return t.GetDoel()->ClassID(); }),
    });

// Stored time and consumption of a user norm: -1 where it equals its
// program norm's.
double NormWaarde(bool gewijzigd, int64_t waarde) {
  // The integer counts ten-thousandths: a changed value of 12500 is stored as 1.25, while an
  // unchanged one is stored as -1 whatever it is.
  return gewijzigd ? static_cast<double>(waarde) / 10000.0 : -1.0;
}

const TTableMapper<TUserNorm> kUserNorm(
    kNormTabel,
    {
        Kolom<TUserNorm>("bewerking",
                         [](TUserNorm& n) { return TKluisData::GetIdOrNone(n.GetBewerking()); }),
        Kolom<TUserNorm>("bouwdeel",
                         [](TUserNorm& n) { return TKluisData::GetIdOrNone(n.GetBouwdeel()); }),
        Kolom<TUserNorm>("artikelClass",
                         [](TUserNorm& n) {
                           // This class id tells ReadUserNorm in which list to look up the id
                           // stored in the column artikel; the id alone would not say which kind
                           // of group is meant.
                           const TNamedIdObject* soort = n.GetArtikelSoort();
                           return soort != nullptr ? IdClassToClassId(soort->ClassType()) : -1;
                         }),
        Kolom<TUserNorm>("artikel",
                         [](TUserNorm& n) { return TKluisData::GetIdOrNone(n.GetArtikelSoort()); }),
        Kolom<TUserNorm>("formule",
                         [](TUserNorm& n) { return TKluisData::GetIdOrNone(n.GetFormule()); }),
        Kolom<TUserNorm>(
            "tijd", [](TUserNorm& n) { return NormWaarde(n.IsNormTijdGewijzigd(), n.GetTijd()); }),
        Kolom<TUserNorm>("verbruik",
                         [](TUserNorm& n) {
                           return NormWaarde(n.IsVerbruikGewijzigd(), n.GetVerbruik());
                         }),
    });

// The bouwdeel and profiel columns of kProfielRegel follow their pointers without a test, so both
// are checked first. Operation and article may be missing, as those columns go through
// GetIdOrNone.
void ControleerProfielRegel(TProfielRegel& r) {
  ZYL_ASSERT(r.GetProfiel() != nullptr && r.GetProfiel()->GetID() >= 0,
             "profielregel zonder opgeslagen profiel");
  ZYL_ASSERT(r.GetBouwdeel() != nullptr, "profielregel zonder bouwdeel");
}

const TTableMapper<TProfielRegel> kProfielRegel(
    kProfielRegelTabel,
    {
        Kolom<TProfielRegel>("bewerking",
                             [](TProfielRegel& r) {
                               return TKluisData::GetIdOrNone(r.GetBewerking());
                             }),
        Kolom<TProfielRegel>("bouwdeel", [](TProfielRegel& r) { return r.GetBouwdeel()->GetID(); }),
        Kolom<TProfielRegel>("profiel", [](TProfielRegel& r) { return r.GetProfiel()->GetID(); }),
        Kolom<TProfielRegel>(
            "artikel", [](TProfielRegel& r) { return TKluisData::GetIdOrNone(r.GetArtikel()); }),
    });

const TTableMapper<Tprofiel> kProfiel(
    kProfielTabel,
    {
        Kolom<Tprofiel>("naam", [](Tprofiel& p) { return p.GetName(); }),
        Kolom<Tprofiel>("omschrijving", [](Tprofiel& p) { return p.GetOmschrijving(); }),
    });

}  // namespace

// ---- shared object operations ----

void TKluisData::LoadExtraInfo(TNamedIdObject& obj) {
  const std::string table = GetTableNameOf(obj);
  const int stored = OpgeslagenId(obj, table);
  bool found = false;
  // The function is not called when no row matches, so found is the only sign of a missing row;
  // that case raises below.
  ForEachPooledRow(19, {SqlName(table), stored}, CatalogusVanHerkomst(obj), [&](TKluisQuery& q) {
    found = true;
    TField* f = q.FindField("ExtraInfo");
    if (f == nullptr)
      throw EZylException(Format("Kan het veld extrainfo in tabel %s niet vinden", table));
    std::unique_ptr<TMemoryStream> info = LoadStreamFromBlob(*f, false);
    obj.LoadMemoFromStream(*info);
  });
  if (!found)
    throw EZylException(
        Format("Kan extra info van %s met id %d niet laden", obj.ClassName(), stored));
  // Cleared last, after the memo has been filled: loading what is already stored is no change to
  // save.
  obj.SetNeedsSaving(false);
}

void TKluisData::SaveExtraInfo(TNamedIdObject& obj) {
  // The memo first: its first use may read the row itself.
  TMemoryStream info;
  obj.SaveMemoToStream(info);
  const std::string table = GetTableNameOf(obj);
  const int stored = OpgeslagenId(obj, table);
  // In input mode the row is sought in zyl1, except for the classes kept in zyl2. Outside it the
  // object's origin decides, as in LoadExtraInfo.
  const int catalogue =
      IsInvoerModus() ? (IsGebruikersKlasse(obj) ? kZyl2 : kZyl1) : CatalogusVanHerkomst(obj);
  bool found = false;
  ForEachPooledRow(19, {SqlName(table), stored}, catalogue, [&](TKluisQuery& q) {
    if (found) return;
    if (q.FindField("ExtraInfo") == nullptr)
      throw EZylException(Format("Kan het veld extrainfo in tabel %s niet vinden", table));
    // A false answer leaves found false, so the save ends in the error below rather than passing
    // unnoticed.
    if (!BewerkGelezenRij(q)) return;
    found = true;
    // Looked up again: a row read again has fields of its own.
    TField* f = q.FindField("ExtraInfo");
    // Armed before the blob is written, so that a failure there or in Post does not leave the
    // query with a half-made edit.
    auto cancel = platform::OnFailure([&] { q.Cancel(); });
    SaveStreamToBlob(*f, info, false);
    q.Post();
  });
  if (!found)
    throw EZylException(
        Format("Kan extra info van %s met id %d niet vinden", obj.ClassName(), stored));
}

// Deletes the user copy and loads the program version into the same object. The steps depend on
// their order: rows of the copy first, then its user id and origin, then the loading.
void TKluisData::ResetToProgramVersion(TIDObject& obj) {
  ZYL_ASSERT(obj.GetID() >= 0, "ResetToProgramVersion van een niet opgeslagen " + obj.ClassName());
  // Stays null for an object that is no system, and for a system not of user origin; the steps for
  // operation rows are then skipped.
  auto* systeem = obj.GetOrigin() == OriginGebruiker ? dynamic_cast<TSysteem*>(&obj) : nullptr;
  if (systeem != nullptr) {
    // The copy's operation rows go with it: left behind, they would belong
    // to whatever system later draws the copy's id.
    for (int i = 0; i < systeem->SysteemBewerkingCount(); ++i)
      if (systeem->GetSysteemBewerking(i)->GetID() >= 0)
        DeleteSysteemBewerking(*systeem->GetSysteemBewerking(i));
    // The list is emptied only after the loop, which needs its items to find the rows to delete.
    systeem->RemoveAllBewerkingen(false);
  }
  // Comes before SetOrigin, because the catalogue follows from the origin: once that says program,
  // CatalogusVanHerkomst would point the delete at zyl1.
  DeleteById(obj.GetUserId(), GetTableNameOf(obj), CatalogusVanHerkomst(obj),
             "Kan de gebruikerskopie met ID: %d niet wissen");
  // User id and origin are changed before load(), so that it meets an object that no longer refers
  // to the deleted copy.
  obj.SetUserId(-1);
  obj.SetOrigin(OriginProgramma);
  obj.load();
  if (systeem != nullptr) {
    LoadSysteemBewerkingen(*systeem);
    // The operations just read match their rows, so none of them should be left marked for saving.
    for (int i = 0; i < systeem->ChildCount(0); ++i)
      systeem->GetChild(0, i)->SetNeedsSaving(false);
  }
}

void TKluisData::DeleteObject(TIDObject& obj) {
  DeleteObjectInZyl2(obj);
}

void TKluisData::DeleteObjectInZyl2(TIDObject& obj) {
  const std::string table = GetTableNameOf(obj);
  // Uses the object's own id and zyl2 whatever its origin. The %d stays in the text for DeleteById
  // to fill in, while the table name is already joined on here.
  DeleteById(obj.GetID(), table, kZyl2, "Kan record met ID: %d niet wissen uit " + table);
}

void TKluisData::DeleteKlant(TKlant& klant) {
  ZYL_ASSERT(klant.GetID() >= 0, "DeleteKlant van een niet opgeslagen klant");
  DeleteRecord("klant", kZyl2, klant.GetID());
}

// Outside input mode only a system of user origin may be asked about; another one fails the
// assertion. One row from the statement is enough for true.
bool TKluisData::SysteemInGebruik(const TSysteem& systeem) {
  ZYL_ASSERT(systeem.GetID() >= 0, "SysteemInGebruik van een niet opgeslagen systeem");
  if (!IsInvoerModus())
    ZYL_ASSERT(systeem.GetOrigin() == OriginGebruiker,
               "SysteemInGebruik van een programmasysteem buiten de invoermodus");
  bool inGebruik = false;
  ForEachPooledRow(34, {systeem.GetID()}, kZyl2, [&](TKluisQuery&) { inGebruik = true; });
  return inGebruik;
}

TClass TKluisData::NormClassFromCode(int code) {
  return NormClassVanCode(code);
}

// Only an instance can tell its code, so one is made with id -1, asked and freed again. The
// assertion is what makes the static_cast valid; a null class is refused there too.
int TKluisData::NormCodeOfClass(TClass cls) {
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TProgNorm::StaticClass()),
             "NormCodeOfClass van een klasse die geen programmanorm is");
  const std::unique_ptr<TIDObject> norm(NewIdObject(cls, -1, true));
  return static_cast<TProgNorm*>(norm.get())->NormSoort();
}

// ---- work profiles ----

void TKluisData::LoadProfielen(TprofielHandler& handler) {
  // Armed before the reading, so the handler's mark is also cleared when an exception ends the
  // loop partway.
  auto geladen = platform::OnExit([&] { handler.SetNeedsSaving(false); });
  ForEachPooledRow(11, {SqlName(kProfielTabel)}, kZyl2, [&](TKluisQuery& q) {
    auto p = std::make_unique<Tprofiel>(IntVan(q, "id"), true);
    p->SetOrigin(OriginGebruiker);
    p->SetName(q.FieldByName("naam").AsString());
    p->SetOmschrijving(q.FieldByName("omschrijving").AsString());
    p->SetNeedsSaving(false);
    handler.AddProfiel(std::move(p));
  });
}

// The rows hold only ids, which the session catalogue turns into objects. Its operations, building
// parts and articles must therefore be loaded before this runs, or the lines are passed over.
void TKluisData::LoadProfielRegels(Tprofiel& profiel) {
  TSessionCatalogue& session = SessionCatalogue();
  ForEachPooledRow(3, {profiel.GetID()}, kZyl2, [&](TKluisQuery& q) {
    TBewerking* bewerking = session.GetBewerkingById(IntVan(q, "bewerking"));
    TBouwdeel* bouwdeel = session.GetBouwdeelById(IntVan(q, "bouwdeel"));
    TArtikel* artikel = session.GetArtikelById(IntVan(q, "artikel"));
    // A line whose article or catalogue item is gone stays in the table.
    if (bewerking == nullptr || bouwdeel == nullptr || artikel == nullptr) return;
    profiel.AddProfielRegel(IntVan(q, "id"), bewerking, false, false, artikel, bouwdeel);
  });
}

// The object takes the id of its new row. Its lines can be saved only after this, as
// ControleerProfielRegel refuses a profile with an id below 0.
void TKluisData::SaveNewProfiel(Tprofiel& profiel) {
  profiel.SetID(VoegRijIn(*this, kZyl2, kProfiel, profiel));
  profiel.SetOrigin(OriginGebruiker);
}

void TKluisData::UpdateProfiel(Tprofiel& profiel) {
  WerkRijBij(*this, kZyl2, kProfiel, profiel, profiel.GetID());
}

void TKluisData::DeleteProfiel(Tprofiel& profiel) {
  ZYL_ASSERT(profiel.GetID() >= 0, "DeleteProfiel van een niet opgeslagen profiel");
  DeleteRecord(kProfielTabel, kZyl2, profiel.GetID());
  // PrepareStatement sets up the catalogue's shared query, which the next line runs; no other use
  // of Query(kZyl2) may come between the two.
  PrepareStatement(7, {profiel.GetID()}, kZyl2);
  Query(kZyl2).ExecSQL();
}

void TKluisData::SaveNewProfielRegel(TProfielRegel& regel) {
  // An id of -1 marks a line without a row. Refusing any other id keeps a stored line from being
  // inserted a second time.
  ZYL_ASSERT(regel.GetID() == -1, "SaveNewProfielRegel van een opgeslagen regel");
  ControleerProfielRegel(regel);
  regel.SetID(VoegRijIn(*this, kZyl2, kProfielRegel, regel));
}

void TKluisData::UpdateProfielRegel(TProfielRegel& regel) {
  ZYL_ASSERT(regel.GetID() >= 0, "UpdateProfielRegel van een niet opgeslagen regel");
  ControleerProfielRegel(regel);
  WerkRijBij(*this, kZyl2, kProfielRegel, regel, regel.GetID());
}

void TKluisData::DeleteProfielRegel(TProfielRegel& regel) {
  ZYL_ASSERT(regel.GetID() >= 0, "DeleteProfielRegel van een niet opgeslagen regel");
  DeleteRecord(kProfielRegelTabel, kZyl2, regel.GetID());
}

// ---- norms ----

void TKluisData::LoadOndergrondNormen(Tondergrond& ondergrond, TBaseNormList& list) {
  LoadNormenOf(kZyl1, ondergrond.GetID(), list);
}

// The norms of one key are packed together in a blob. The bytes are taken out in the callback and
// unpacked after it; each record is then resolved against the session catalogue, and one that
// gives no norm is skipped.
void TKluisData::LoadNormenOf(int catalogue, int key, TBaseNormList& list) {
  std::string bytes;
  ForEachPooledRow(19, {SqlName(kNormTabel), key}, catalogue, [&](TKluisQuery& q) {
    bytes = LoadStreamFromBlob(q.FieldByName("norm"), true)->DataString();
  });
  TZylSessionCatalogus& catalogus = SessionCatalogus();
  // The list receives a raw pointer through release(), so from then on the unique_ptr no longer
  // frees the norm.
  for (const TPackedNorm& record : UnpackNormen(bytes))
    if (std::unique_ptr<TProgNorm> norm = ReadNormRecord(record, catalogus))
      list.Add(norm.release());
}

namespace {

// The row into the norm; false, the norm left as it was, when it names an
// operation, building part or formula the catalogue does not hold.
bool ReadUserNorm(TDataSet& q, TUserNorm& norm) {
  // All lookups that can refuse the row come before the first setter. UpdateUserNorm relies on
  // this, as it passes a norm that is in use.
  TZylSessionCatalogus& catalogus = SessionCatalogus();
  TBewerking* bewerking = catalogus.GetBewerkingById(IntVan(q, "bewerking"));
  TBouwdeel* bouwdeel = catalogus.GetBouwdeelById(IntVan(q, "bouwdeel"));
  TFormule* formule = catalogus.GetFormuleById(IntVan(q, "formule"));
  if (bewerking == nullptr || bouwdeel == nullptr || formule == nullptr) return false;
  const int soortClass = IntVan(q, "artikelClass");
  const int soortId = IntVan(q, "artikel");
  // Stays null for an unknown class id or a group not found. Unlike a missing operation, building
  // part or formula, this does not refuse the row: the norm is loaded without a group.
  TNamedIdObject* soort = nullptr;
  if (soortClass == IdClassToClassId(TArtikelGroep::StaticClass()))
    soort = catalogus.GetArtikelGroepById(soortId);
  else if (soortClass == IdClassToClassId(THoofdArtikelGroep::StaticClass()))
    soort = catalogus.GetHoofdArtikelGroepById(soortId);
  norm.SetVerbruik(StoredToMoney(q.FieldByName("verbruik").AsFloat()));
  norm.SetTijd(StoredToMoney(q.FieldByName("tijd").AsFloat()));
  norm.SetBewerking(bewerking);
  norm.SetBouwdeel(bouwdeel);
  norm.SetFormule(formule);
  norm.SetArtikelSoort(soort);
  return true;
}

// How a message names a norm: its operation on its building part.
std::string NormNaam(TUserNorm& norm) {
  // Operation "Zagen" on building part "Wand" gives "Zagen op Wand"; without a building part it is
  // just "Zagen".
  std::string naam = norm.GetBewerking() != nullptr ? norm.GetBewerking()->GetName() : "";
  if (norm.GetBouwdeel() != nullptr) naam += " op " + norm.GetBouwdeel()->GetName();
  return naam;
}

}  // namespace

void TKluisData::LoadUserNorms(TBaseNormList& list) {
  ForEachPooledRow(11, {SqlName(kNormTabel)}, kZyl2, [&](TKluisQuery& q) {
    auto norm = std::make_unique<TUserNorm>(IntVan(q, "id"), true);
    // A row that cannot be resolved is left out of the list and its new norm freed, but the row
    // itself stays in the table.
    if (!ReadUserNorm(q, *norm)) return;
    norm->SetOrigin(OriginGebruiker);
    versies_->Gelezen(kZyl2, kNormTabel, norm->GetID(), q);
    // Cleared after the setters, so that a norm just read does not count as changed.
    norm->SetNeedsSaving(false);
    list.Add(norm.release());
  });
}

void TKluisData::SaveNewUserNorm(TUserNorm& norm) {
  ZYL_ASSERT(norm.GetID() == -1, "SaveNewUserNorm van een opgeslagen norm");
  norm.SetID(VoegRijIn(*this, kZyl2, kUserNorm, norm));
  norm.SetOrigin(OriginGebruiker);
  norm.SetNeedsSaving(false);
}

void TKluisData::UpdateUserNorm(TUserNorm& norm) {
  ZYL_ASSERT(norm.GetID() >= 0, "UpdateUserNorm van een niet opgeslagen norm");
  // Gives WerkRijBij the words for a message and a way to read a row back into this norm. Values
  // read back that way mark the norm for saving, and the mark goes only when WerkRijBij returns
  // normally; after an exception it stays.
  const TRijControle controle{"norm", NormNaam(norm), [&](TDataSet& ds) {
                                ReadUserNorm(ds, norm);
                                norm.SetNeedsSaving(true);
                              }};
  WerkRijBij(*this, kZyl2, kUserNorm, norm, norm.GetID(), &controle);
  norm.SetNeedsSaving(false);
}

// ---- surcharges ----

void TKluisData::LoadGebruikerToeslagen(TSessionToeslagenHandler& handler) {
  ForEachPooledRow(11, {SqlName(kGebruikerToeslagTabel)}, kZyl2, [&](TKluisQuery& q) {
    std::unique_ptr<TToeslag> t = NieuweToeslag(q);
    // An unknown kind has already been reported by NieuweToeslag; the remaining rows are still
    // loaded.
    if (!t) return;
    // After release() the unique_ptr is empty, so the pointer is kept apart to clear the mark once
    // the handler has the surcharge.
    TToeslag* added = t.release();
    handler.AddToeslag(added, false);
    added->SetNeedsSaving(false);
  });
}

namespace {

// Copies the row into plain values and looks nothing up, so that rows can be read ahead before
// their calculation or its parts are at hand.
TKluisData::TOfferteToeslagRij LeesOfferteToeslag(TKluisQuery& q) {
  TKluisData::TOfferteToeslagRij rij;
  rij.id = IntVan(q, "id");
  rij.soort = IntVan(q, "berekeningWijze");
  rij.naam = q.FieldByName("naam").AsString();
  rij.doorberekenen = q.FieldByName("doorberekenen").AsBoolean();
  rij.bedrag = q.FieldByName("bedrag").AsFloat();
  rij.projectdeel = IntVan(q, "projectdeel");
  rij.projectdeelClass = IntVan(q, "projectdeelClass");
  return rij;
}

}  // namespace

// Takes the rows from the read-ahead if the calculation is in it and from its own statement
// otherwise; both then go through the same loop. The calculation needs its elements loaded first,
// since each surcharge is attached to one of them.
void TKluisData::LoadProjectToeslagen(TprojectToeslagenHandler& handler) {
  TBaseCalc* calc = handler.GetCalcOf();
  ZYL_ASSERT(calc != nullptr, "LoadProjectToeslagen zonder offerte");
  ZYL_ASSERT(calc->GetID() >= 0, "LoadProjectToeslagen van een niet opgeslagen offerte");
  std::vector<TOfferteToeslagRij> rijen;
  if (auto vooruit = vooruitToeslagen_.find(calc->GetID()); vooruit != vooruitToeslagen_.end()) {
    // The list is moved out and its entry erased, so it serves one load; loading the same
    // calculation again reads the table.
    rijen = std::move(vooruit->second);
    vooruitToeslagen_.erase(vooruit);
  } else {
    ForEachPooledRow(33, {calc->GetID()}, kZyl2,
                     [&](TKluisQuery& q) { rijen.push_back(LeesOfferteToeslag(q)); });
  }
  for (const TOfferteToeslagRij& rij : rijen) {
    std::unique_ptr<TToeslag> t = NieuweToeslag(rij.soort, rij.id, rij.naam, rij.doorberekenen);
    if (!t) continue;
    t->SetWaarde(StoredToMoney(rij.bedrag));
    // A row without a target class, or with a target the calculation does not hold, is left out.
    // Its surcharge is freed by the unique_ptr and the row stays in the table.
    if (rij.projectdeelClass == 0) continue;
    TCalcElt* doel = calc->FindElement(rij.projectdeel, rij.projectdeelClass);
    if (doel == nullptr) continue;
    t->SetDoel(doel);
    TToeslag* added = t.release();
    handler.AddToeslag(added, false);
    added->SetNeedsSaving(false);
  }
}

// Reads the surcharges of many calculations with few statements, for LoadProjectToeslagen to pick
// up one by one. Whatever an earlier call had left is dropped first, also when the new list is
// empty.
void TKluisData::LeesProjectToeslagenVooruit(const std::vector<int>& calcIds) {
  vooruitToeslagen_.clear();
  if (calcIds.empty()) return;
  // Every calculation asked for gets its list, an empty one too: it then
  // needs no statement of its own either.
  std::map<int, std::vector<TOfferteToeslagRij>> gelezen;
  std::vector<int> ids;
  // try_emplace reports false for an id already present, so each id is asked for once, and
  // negative ids are passed over: 7, -1, 7, 9 gives 7 and 9.
  for (int id : calcIds)
    if (id >= 0 && gelezen.try_emplace(id).second) ids.push_back(id);
  // Each statement scans the table once, whatever the length of its list;
  // a list of ids in the text is compared per row far more cheaply than a
  // join with a memory table positions that table per row.
  constexpr size_t kIdsPerStatement = 500;
  // The last group may be shorter: 1200 ids give statements for 0 to 499, 500 to 999 and 1000 to
  // 1199.
  for (size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
    const size_t to = std::min(ids.size(), from + kIdsPerStatement);
    ForEachPooledRow(108,
                     {TSqlIntList{{ids.begin() + static_cast<std::ptrdiff_t>(from),
                                   ids.begin() + static_cast<std::ptrdiff_t>(to)}}},
                     kZyl2, [&](TKluisQuery& q) {
                       TOfferteToeslagRij rij = LeesOfferteToeslag(q);
                       // One statement returns the rows of many calculations mixed together; the
                       // column offerte sorts them to their own lists.
                       gelezen[IntVan(q, "offerte")].push_back(std::move(rij));
                     });
  }
  // Handed over only when all statements are done. A failure partway thus leaves the read-ahead
  // empty; a partly filled one would pass off unread calculations as having no surcharges.
  vooruitToeslagen_ = std::move(gelezen);
}

// Inserting, updating and deleting a calculation's surcharge each drop the whole read-ahead first,
// so that LoadProjectToeslagen cannot serve rows from before the change.
void TKluisData::SaveNewOfferteToeslag(TToeslag& t) {
  vooruitToeslagen_.clear();
  ZYL_ASSERT(t.GetID() == -1, "SaveNewOfferteToeslag van een opgeslagen toeslag");
  // The columns projectdeel and projectdeelclass follow GetDoel() without a null test, so this
  // must be checked before the mapper runs.
  ZYL_ASSERT(t.GetDoel() != nullptr, "SaveNewOfferteToeslag zonder projectdeel");
  ControleerOfferteToeslag(t);
  t.SetID(VoegRijIn(*this, kZyl2, kOfferteToeslag, t));
}

void TKluisData::UpdateOfferteToeslag(TToeslag& t) {
  vooruitToeslagen_.clear();
  ZYL_ASSERT(t.GetID() >= 0, "UpdateOfferteToeslag van een niet opgeslagen toeslag");
  // An update writes the same columns as an insert, and so needs the target and the stored
  // calculation just as much.
  ZYL_ASSERT(t.GetDoel() != nullptr, "UpdateOfferteToeslag zonder projectdeel");
  ControleerOfferteToeslag(t);
  WerkRijBij(*this, kZyl2, kOfferteToeslag, t, t.GetID());
}

// The user's own surcharges are not read ahead, so vooruitToeslagen_ can stay as it is. Their
// mapper has no amount or target: only name, kind and the doorberekenen switch are stored.
void TKluisData::SaveNewGebruikerToeslag(TToeslag& t) {
  ZYL_ASSERT(t.GetID() == -1, "SaveNewGebruikerToeslag van een opgeslagen toeslag");
  t.SetID(VoegRijIn(*this, kZyl2, kGebruikerToeslag, t));
}

void TKluisData::UpdateGebruikerToeslag(TToeslag& t) {
  // The id picks the row to rewrite, so a surcharge that was not saved before is refused; it has
  // to go through SaveNewGebruikerToeslag first.
  ZYL_ASSERT(t.GetID() >= 0, "UpdateGebruikerToeslag van een niet opgeslagen toeslag");
  WerkRijBij(*this, kZyl2, kGebruikerToeslag, t, t.GetID());
}

void TKluisData::DeleteOfferteToeslag(TToeslag& t) {
  vooruitToeslagen_.clear();
  DeleteRecord(kOfferteToeslagTabel, kZyl2, t.GetID());
}

// Removes only the row; the object and any handler that holds it are left to the caller.
void TKluisData::DeleteGebruikerToeslag(TToeslag& t) {
  DeleteRecord(kGebruikerToeslagTabel, kZyl2, t.GetID());
}
