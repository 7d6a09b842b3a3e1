// Customers, staff and the company logo: rows of the user catalogue only.
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisLetterTextStore.h"
#include "DataAccess/kluisRelationStore.h"
#include "DataAccess/pooledQuery.h"
#include "DataAccess/tableMapper.h"

#include "classes/btwU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

// Moves customers, staff, VAT values and the logo between model objects and their rows in kZyl2.
// Static column mappers tie column names to getters and setters, and the store methods run them
// over rows supplied by the pooled query helpers of TKluisConnection, which are also defined here.
// An id of -1 means an object has no row yet: the SaveNew methods demand it and fill in the id
// they get back, while updating and deleting demand an id of 0 or more. Customer and staff loads
// also register each row they use with RijVersies, and clear the needs-saving flag last.
const char* const kKlantTabel = "klant";
const char* const kPersoneelTabel = "personeel";
const char* const kLogoTabel = "logo";

// Picture class ids the logo row names; a JPEG is compressed already.
constexpr int kLogoJpeg = 1055;

// Each entry names a column, how to get its value from the customer and, where given, how to put
// it back. The same mapper serves reading, inserting and updating, so a column added here takes
// part in all three. An entry without a setter, such as toon, supplies a value for writing but has
// no way to change the object when a row is read. The fkt columns take their address parts from
// GetFactuurAdres, the plain ones from GetAdres, so the two addresses stay separate even when
// fktAdresIsAdres is set.
const TTableMapper<TKlant> kKlant(
    kKlantTabel,
    {
        // Loaded customers are visible, whatever toon holds.
        Kolom<TKlant>("toon", [](TKlant& k) { return k.IsVisible(); }),
        Kolom<TKlant>(
            "naam", [](TKlant& k) { return k.GetName(); },
            [](TKlant& k, const std::string& v) { k.SetName(v); }),
        Kolom<TKlant>(
            "voorvoegsel", [](TKlant& k) { return k.GetVoorvoegsel(); },
            [](TKlant& k, const std::string& v) { k.SetVoorvoegsel(v); }),
        Kolom<TKlant>(
            "code", [](TKlant& k) { return k.GetCode(); },
            [](TKlant& k, const std::string& v) { k.SetCode(v); }),
        Kolom<TKlant>(
            "postbus", [](TKlant& k) { return k.GetAdres().postbus; },
            [](TKlant& k, const std::string& v) { k.SetPostbus(v); }),
        Kolom<TKlant>(
            "postcodePostbus", [](TKlant& k) { return k.GetAdres().postcodePostbus; },
            [](TKlant& k, const std::string& v) { k.SetPostcodePostbus(v); }),
        Kolom<TKlant>(
            "straat", [](TKlant& k) { return k.GetAdres().straat; },
            [](TKlant& k, const std::string& v) { k.SetStraat(v); }),
        Kolom<TKlant>(
            "postcode", [](TKlant& k) { return k.GetAdres().postcode; },
            [](TKlant& k, const std::string& v) { k.SetPostcode(v); }),
        Kolom<TKlant>(
            "plaats", [](TKlant& k) { return k.GetAdres().plaats; },
            [](TKlant& k, const std::string& v) { k.SetPlaats(v); }),
        Kolom<TKlant>(
            "land", [](TKlant& k) { return k.GetAdres().land; },
            [](TKlant& k, const std::string& v) { k.SetLand(v); }),
        Kolom<TKlant>(
            "email", [](TKlant& k) { return k.GetEmail(); },
            [](TKlant& k, const std::string& v) { k.SetEmail(v); }),
        Kolom<TKlant>(
            "btwNr", [](TKlant& k) { return k.GetBtwNr(); },
            [](TKlant& k, const std::string& v) { k.SetBtwNr(v); }),
        Kolom<TKlant>(
            "fktVoorvoegsel", [](TKlant& k) { return k.GetFktVoorvoegsel(); },
            [](TKlant& k, const std::string& v) { k.SetFktVoorvoegsel(v); }),
        Kolom<TKlant>(
            "fktNaam", [](TKlant& k) { return k.GetFktNaam(); },
            [](TKlant& k, const std::string& v) { k.SetFktNaam(v); }),
        Kolom<TKlant>(
            "fktStraat", [](TKlant& k) { return k.GetFactuurAdres().straat; },
            [](TKlant& k, const std::string& v) { k.SetFktStraat(v); }),
        Kolom<TKlant>(
            "fktPostbus", [](TKlant& k) { return k.GetFactuurAdres().postbus; },
            [](TKlant& k, const std::string& v) { k.SetFktPostbus(v); }),
        Kolom<TKlant>(
            "fktPostcodePostbus", [](TKlant& k) { return k.GetFactuurAdres().postcodePostbus; },
            [](TKlant& k, const std::string& v) { k.SetFktPostcodePostbus(v); }),
        Kolom<TKlant>(
            "fktPostcode", [](TKlant& k) { return k.GetFactuurAdres().postcode; },
            [](TKlant& k, const std::string& v) { k.SetFktPostcode(v); }),
        Kolom<TKlant>(
            "fktPlaats", [](TKlant& k) { return k.GetFactuurAdres().plaats; },
            [](TKlant& k, const std::string& v) { k.SetFktPlaats(v); }),
        Kolom<TKlant>(
            "fktLand", [](TKlant& k) { return k.GetFactuurAdres().land; },
            [](TKlant& k, const std::string& v) { k.SetFktLand(v); }),
        Kolom<TKlant>(
            "telefoon", [](TKlant& k) { return k.GetTelefoon(); },
            [](TKlant& k, const std::string& v) { k.SetTelefoon(v); }),
        Kolom<TKlant>(
            "telefoon2", [](TKlant& k) { return k.GetTelefoon2(); },
            [](TKlant& k, const std::string& v) { k.SetTelefoon2(v); }),
        Kolom<TKlant>(
            "mobiel", [](TKlant& k) { return k.GetMobiel(); },
            [](TKlant& k, const std::string& v) { k.SetMobiel(v); }),
        Kolom<TKlant>(
            "fax", [](TKlant& k) { return k.GetFax(); },
            [](TKlant& k, const std::string& v) { k.SetFax(v); }),
        Kolom<TKlant>(
            "fktAdresIsAdres", [](TKlant& k) { return k.GetFktAdresIsAdres(); },
            [](TKlant& k, bool v) { k.SetFktAdresIsAdres(v); }),
    });

// Amounts and weekly hours travel wrapped in TDbMoney, which gives the column its own type instead
// of a plain number; the setter unwraps it through value. The two dates travel as text, so the
// getter and setter must agree on one text form: what DateToStoredText writes, YMDTextToDate has
// to be able to read.
const TTableMapper<Tpersoneel> kPersoneel(
    kPersoneelTabel,
    {
        Kolom<Tpersoneel>(
            "voorvoegsel", [](Tpersoneel& p) { return p.GetVoorvoegsel(); },
            [](Tpersoneel& p, const std::string& v) { p.SetVoorvoegsel(v); }),
        Kolom<Tpersoneel>(
            "naam", [](Tpersoneel& p) { return p.GetName(); },
            [](Tpersoneel& p, const std::string& v) { p.SetName(v); }),
        Kolom<Tpersoneel>(
            "straat", [](Tpersoneel& p) { return p.GetStraat(); },
            [](Tpersoneel& p, const std::string& v) { p.SetStraat(v); }),
        Kolom<Tpersoneel>(
            "postcode", [](Tpersoneel& p) { return p.GetPostcode(); },
            [](Tpersoneel& p, const std::string& v) { p.SetPostcode(v); }),
        Kolom<Tpersoneel>(
            "plaats", [](Tpersoneel& p) { return p.GetPlaats(); },
            [](Tpersoneel& p, const std::string& v) { p.SetPlaats(v); }),
        Kolom<Tpersoneel>(
            "land", [](Tpersoneel& p) { return p.GetLand(); },
            [](Tpersoneel& p, const std::string& v) { p.SetLand(v); }),
        Kolom<Tpersoneel>(
            "telefoon", [](Tpersoneel& p) { return p.GetTelefoon(); },
            [](Tpersoneel& p, const std::string& v) { p.SetTelefoon(v); }),
        Kolom<Tpersoneel>(
            "telefoon2", [](Tpersoneel& p) { return p.GetTelefoon2(); },
            [](Tpersoneel& p, const std::string& v) { p.SetTelefoon2(v); }),
        Kolom<Tpersoneel>(
            "mobiel", [](Tpersoneel& p) { return p.GetMobiel(); },
            [](Tpersoneel& p, const std::string& v) { p.SetMobiel(v); }),
        Kolom<Tpersoneel>(
            "fax", [](Tpersoneel& p) { return p.GetFax(); },
            [](Tpersoneel& p, const std::string& v) { p.SetFax(v); }),
        Kolom<Tpersoneel>(
            "email", [](Tpersoneel& p) { return p.GetEmail(); },
            [](Tpersoneel& p, const std::string& v) { p.SetEmail(v); }),
        Kolom<Tpersoneel>(
            "werkurenPerweek", [](Tpersoneel& p) { return TDbMoney{p.GetWerkurenPerWeek()}; },
            [](Tpersoneel& p, TDbMoney v) { p.SetWerkurenPerWeek(v.value); }),
        // The empty text reads as the empty date.
        Kolom<Tpersoneel>(
            "Indienst", [](Tpersoneel& p) { return DateToStoredText(p.GetInDienst()); },
            [](Tpersoneel& p, const std::string& v) { p.SetInDienst(YMDTextToDate(v)); }),
        Kolom<Tpersoneel>(
            "Uitdienst", [](Tpersoneel& p) { return DateToStoredText(p.GetUitDienst()); },
            [](Tpersoneel& p, const std::string& v) { p.SetUitDienst(YMDTextToDate(v)); }),
        Kolom<Tpersoneel>(
            "sofinummer", [](Tpersoneel& p) { return p.GetSofinummer(); },
            [](Tpersoneel& p, const std::string& v) { p.SetSofinummer(v); }),
        Kolom<Tpersoneel>(
            "inkoop", [](Tpersoneel& p) { return TDbMoney{p.GetUurloonInkoop()}; },
            [](Tpersoneel& p, TDbMoney v) { p.SetUurloonInkoop(v.value); }),
        Kolom<Tpersoneel>(
            "verkoop", [](Tpersoneel& p) { return TDbMoney{p.GetUurloonVerkoop()}; },
            [](Tpersoneel& p, TDbMoney v) { p.SetUurloonVerkoop(v.value); }),
    });

// A VAT value is only ever added (and removed), never changed.
const TTableMapper<TBTW> kBtw(
    "btw", {
               Kolom<TBTW>("percentage", [](TBTW& b) { return MoneyToStored(b.GetPercentage()); }),
               Kolom<TBTW>("toon", [](TBTW& b) { return b.IsVisible(); }),
           });

}  // namespace

// The pooled query exists only while this call runs, and its destructor also runs when the
// callback throws. A callback must therefore copy out what it needs and not keep the reference.
void TKluisConnection::WithPooledQuery(int n, const TSqlArgs& args, int catalogue,
                                       const std::function<void(TKluisQuery&)>& use) {
  TPooledQuery q(*this, n, args, catalogue);
  use(*q);
}

// Calls row once for each record, and not at all for an empty result. The callback shares the
// cursor with the loop, so it must not move it. There is no way to stop early short of throwing; a
// caller that wants one row has to ignore the rest itself, as LoadKlant does.
void TKluisConnection::ForEachPooledRow(int n, const TSqlArgs& args, int catalogue,
                                        const std::function<void(TKluisQuery&)>& row) {
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      row(q);
  });
}

// Returns false without calling edit when the query yields nothing, which lets SaveLogo fall back
// to appending a row. When there are several rows, only the first is changed.
bool TKluisConnection::EditFirstRow(int n, const TSqlArgs& args, int catalogue,
                                    const std::function<void(TKluisQuery&)>& edit) {
  bool found = false;
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.Open();
    if (q.IsEmpty()) return;
    found = true;
    q.First();
    q.Edit();
    // The callback only fills in fields: the row is already in edit mode and is posted right
    // after. If it throws, Post is not reached.
    edit(q);
    q.Post();
  });
  return found;
}

// Runs a numbered statement that returns no rows, reports the write to the connection's
// bookkeeping and returns the number of rows affected.
int TKluisConnection::ExecPooled(int n, const TSqlArgs& args, int catalogue) {
  int changed = 0;
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.ExecSQL();
    // The count has to be taken inside the callback, because the query is gone once
    // WithPooledQuery returns.
    changed = q.RowsAffected();
  });
  // The statement names its table only in its text: every row read ahead
  // may be changed.
  MeldGeschreven(std::string());
  // The kind of write is read from the first word of the statement, after trimming and
  // lowercasing, so "  DELETE FROM x" counts as wissen. Anything that starts with neither delete
  // nor insert is taken as bijwerken, including a statement that opens with a comment or another
  // keyword.
  const std::string text = LowerCaseText(TrimText(GetStatementText(n)));
  const TRijSchrijving soort = text.rfind("delete", 0) == 0   ? TRijSchrijving::wissen
                               : text.rfind("insert", 0) == 0 ? TRijSchrijving::invoegen
                                                              : TRijSchrijving::bijwerken;
  // One entry per affected row, with -1 for the id because the statement gives only a count.
  // Statement 7 changing 3 rows yields three entries named "commando 7"; a count of zero yields
  // none, though MeldGeschreven has been called by then.
  for (int i = 0; i < changed; ++i)
    RijGeschreven("commando " + std::to_string(n), soort, -1);
  return changed;
}

// Shared by both loads and by the row check in UpdateKlant. The reset has to follow the mapper, so
// that values arriving through the setters do not stay behind as changes made by the user.
void TKluisRelationStore::ReadKlant(TDataSet& ds, TKlant& k) {
  kKlant.LeesRij(ds, k);
  k.ResetGewijzigd();
}

void TKluisRelationStore::LoadKlanten(TKlantList& list) {
  // Statement 1 takes no arguments, and every row it returns becomes a new customer.
  db_.ForEachPooledRow(1, {}, kZyl2, [&](TKluisQuery& q) {
    // Loaded customers are visible, whatever toon holds.
    auto* k = new TKlant(q.FieldByName("id").AsInteger(), true);
    k->SetOrigin(OriginGebruiker);
    // The customer joins the list before its columns are read, so it can still be reached through
    // the list if reading the row throws.
    list.Add(k);
    ReadKlant(q, *k);
    // Must happen while the query still stands on this customer's row, since the row itself is
    // passed along.
    db_.RijVersies().Gelezen(kZyl2, kKlantTabel, k->GetID(), q);
    // Comes last, so that nothing done while filling the object leaves it marked for saving.
    k->SetNeedsSaving(false);
  });
}

// Refreshes an existing customer object from its row. Unlike LoadKlanten it creates nothing and
// leaves the origin as it is.
void TKluisRelationStore::LoadKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() >= 0, "LoadKlant van een klant zonder id");
  bool found = false;
  // Statement 19 takes a table name and an id; SaveLogo uses the same one for the logo table.
  db_.ForEachPooledRow(19, {SqlName(kKlantTabel), k.GetID()}, kZyl2, [&](TKluisQuery& q) {
    // The row loop cannot be broken off, so any row after the first is skipped here.
    if (found) return;
    found = true;
    ReadKlant(q, k);
    db_.RijVersies().Gelezen(kZyl2, kKlantTabel, k.GetID(), q);
  });
  // Without a row, k has not been touched by the time this throws. For id 12 the message reads
  // "Kan klant met id: 12 niet vinden".
  if (!found) throw EZylException(Format("Kan klant met id: %d niet vinden", k.GetID()));
  k.SetNeedsSaving(false);
}

void TKluisRelationStore::SaveNewKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() == -1, "SaveNewKlant van een opgeslagen klant");
  // The new id is set before SaveExtraInfo, which thus receives a customer that already has its
  // id. From here on a second SaveNewKlant fails the assertion above, and changes go through
  // UpdateKlant.
  k.SetID(VoegRijIn(db_, kZyl2, kKlant, k));
  objecten_.SaveExtraInfo(k);
}

void TKluisRelationStore::UpdateKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() >= 0, "UpdateKlant van een klant zonder id");
  // Gives WerkRijBij a label and name for the customer, plus a callback that replaces the object's
  // mapped values with those of a given row. The callback sets the needs-saving flag after
  // ReadKlant, so the reset in there cannot undo it. It captures k by reference and is valid only
  // during this call.
  const TRijControle controle{"klant", k.GetName(), [&](TDataSet& ds) {
                                ReadKlant(ds, k);
                                k.SetNeedsSaving(true);
                              }};
  WerkRijBij(db_, kZyl2, kKlant, k, k.GetID(), &controle);
  objecten_.SaveExtraInfo(k);
}

namespace {}  // namespace

// Follows the same order as LoadKlanten: add to the list, read the columns, register the row,
// clear the flag. The difference is that the mapper is used directly, with no separate reset of
// change marks.
void TKluisRelationStore::LoadPersoneel(TPersoneelList& list) {
  db_.ForEachPooledRow(11, {SqlName(kPersoneelTabel)}, kZyl2, [&](TKluisQuery& q) {
    auto* p = new Tpersoneel(q.FieldByName("id").AsInteger(), true);
    list.Add(p);
    p->SetOrigin(OriginGebruiker);
    kPersoneel.LeesRij(q, *p);
    db_.RijVersies().Gelezen(kZyl2, kPersoneelTabel, p->GetID(), q);
    p->SetNeedsSaving(false);
  });
}

// The id returned by the insert turns the object into a stored one, so later changes belong in
// UpdatePersoneel.
void TKluisRelationStore::SaveNewPersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewPersoneel van een opgeslagen personeelslid");
  p.SetID(VoegRijIn(db_, kZyl2, kPersoneel, p));
}

void TKluisRelationStore::UpdatePersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() >= 0, "UpdatePersoneel van een personeelslid zonder id");
  // Same arrangement as in UpdateKlant: the callback overwrites p from the row it is given, then
  // marks it as needing saving.
  const TRijControle controle{"personeelslid", p.GetName(), [&](TDataSet& ds) {
                                kPersoneel.LeesRij(ds, p);
                                p.SetNeedsSaving(true);
                              }};
  WerkRijBij(db_, kZyl2, kPersoneel, p, p.GetID(), &controle);
}

// Removes the row only. The object keeps its id and stays in whatever list holds it, so dropping
// it there is up to the caller.
void TKluisRelationStore::DeletePersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() >= 0, "DeletePersoneel van een personeelslid zonder id");
  db_.DeleteRecord(kPersoneelTabel, kZyl2, p.GetID());
}

// Origin and flag are set after the insert, so a VAT value whose insert throws keeps its old
// origin and its id of -1.
void TKluisRelationStore::SaveNewBtw(TBTW& btw) {
  ZYL_ASSERT(btw.GetID() == -1, "SaveNewBtw van een opgeslagen btw-waarde");
  btw.SetID(VoegRijIn(db_, kZyl2, kBtw, btw));
  btw.SetOrigin(OriginGebruiker);
  btw.SetNeedsSaving(false);
}

// As with staff, only the row goes; the object itself is left unchanged.
void TKluisRelationStore::DeleteBtw(TBTW& btw) {
  ZYL_ASSERT(btw.GetID() >= 0, "DeleteBtw van een btw-waarde zonder id");
  db_.DeleteRecord("btw", kZyl2, btw.GetID());
}

// Stores the logo under the given id, updating the row if there is one and appending it otherwise.
// A null graphic clears the picture but keeps the row.
void TKluisLetterTextStore::SaveLogo(int id, int catalogue, const std::string* graphic, int classId,
                                     double breedte) {
  ZYL_ASSERT(catalogue == kZyl2, "SaveLogo buiten zyl2");
  // Generic because it fills either a query row being edited or a table row being appended. It
  // sets no id and does not post, as the two paths differ in both.
  auto write = [&](auto& row) {
    if (graphic != nullptr) {
      TMemoryStream data(*graphic);
      // The last argument is false for a JPEG and true for any other class id, so data that is
      // already compressed is not compressed again.
      db_.SaveStreamToBlob(row.FieldByName("data"), data, classId != kLogoJpeg);
    } else {
      // Reached only for a null pointer; an empty string that is passed in still goes through the
      // stream above.
      row.FieldByName("data").SetAsString(std::string());
    }
    row.FieldByName("breedte").SetAsFloat(breedte);
    // Without a graphic the class id becomes -1, whatever the caller passed, so the row never
    // names a picture class for data it lacks. The width is stored in both cases.
    row.FieldByName("classID").SetAsInteger(graphic != nullptr ? classId : -1);
  };
  if (db_.EditFirstRow(19, {SqlName(kLogoTabel), id}, kZyl2, [&](TKluisQuery& q) { write(q); }))
    return;
  // A new installation has no logo row yet: the first logo stored makes it.
  db_.WithAppendedRow(kZyl2, kLogoTabel, Format(" Kan logo niet opslaan. ID: %d", id),
                      [&](TKluisTable& t) {
                        // Only a new row needs its id filled in, since the edited one was found by
                        // it. The explicit Post below matches the one EditFirstRow does for the
                        // other path.
                        t.FieldByName("id").SetAsInteger(id);
                        write(t);
                        t.Post();
                      });
}
