// Customers, staff and the company logo: rows of the user catalogue only.
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/pooledQuery.h"
#include "DataAccess/tableMapper.h"

#include "classes/btwU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

const char* const kKlantTabel = "klant";
const char* const kPersoneelTabel = "personeel";
const char* const kLogoTabel = "logo";

// Picture class ids the logo row names; a JPEG is compressed already.
constexpr int kLogoJpeg = 1055;

const TTableMapper<TKlant> kKlant(
    kKlantTabel,
    {
        Kolom<TKlant>("toon", [](TKlant& k) { return k.IsVisible(); }),
        Kolom<TKlant>("naam", [](TKlant& k) { return k.GetName(); }),
        Kolom<TKlant>("voorvoegsel", [](TKlant& k) { return k.GetVoorvoegsel(); }),
        Kolom<TKlant>("code", [](TKlant& k) { return k.GetCode(); }),
        Kolom<TKlant>("postbus", [](TKlant& k) { return k.GetAdres().postbus; }),
        Kolom<TKlant>("postcodePostbus", [](TKlant& k) { return k.GetAdres().postcodePostbus; }),
        Kolom<TKlant>("straat", [](TKlant& k) { return k.GetAdres().straat; }),
        Kolom<TKlant>("postcode", [](TKlant& k) { return k.GetAdres().postcode; }),
        Kolom<TKlant>("plaats", [](TKlant& k) { return k.GetAdres().plaats; }),
        Kolom<TKlant>("land", [](TKlant& k) { return k.GetAdres().land; }),
        Kolom<TKlant>("email", [](TKlant& k) { return k.GetEmail(); }),
        Kolom<TKlant>("btwNr", [](TKlant& k) { return k.GetBtwNr(); }),
        Kolom<TKlant>("fktVoorvoegsel", [](TKlant& k) { return k.GetFktVoorvoegsel(); }),
        Kolom<TKlant>("fktNaam", [](TKlant& k) { return k.GetFktNaam(); }),
        Kolom<TKlant>("fktStraat", [](TKlant& k) { return k.GetFactuurAdres().straat; }),
        Kolom<TKlant>("fktPostbus", [](TKlant& k) { return k.GetFactuurAdres().postbus; }),
        Kolom<TKlant>("fktPostcodePostbus",
                      [](TKlant& k) { return k.GetFactuurAdres().postcodePostbus; }),
        Kolom<TKlant>("fktPostcode", [](TKlant& k) { return k.GetFactuurAdres().postcode; }),
        Kolom<TKlant>("fktPlaats", [](TKlant& k) { return k.GetFactuurAdres().plaats; }),
        Kolom<TKlant>("fktLand", [](TKlant& k) { return k.GetFactuurAdres().land; }),
        Kolom<TKlant>("telefoon", [](TKlant& k) { return k.GetTelefoon(); }),
        Kolom<TKlant>("telefoon2", [](TKlant& k) { return k.GetTelefoon2(); }),
        Kolom<TKlant>("mobiel", [](TKlant& k) { return k.GetMobiel(); }),
        Kolom<TKlant>("fax", [](TKlant& k) { return k.GetFax(); }),
        Kolom<TKlant>("fktAdresIsAdres", [](TKlant& k) { return k.GetFktAdresIsAdres(); }),
    });

const TTableMapper<Tpersoneel> kPersoneel(
    kPersoneelTabel,
    {
        Kolom<Tpersoneel>("voorvoegsel", [](Tpersoneel& p) { return p.GetVoorvoegsel(); }),
        Kolom<Tpersoneel>("naam", [](Tpersoneel& p) { return p.GetName(); }),
        Kolom<Tpersoneel>("straat", [](Tpersoneel& p) { return p.GetStraat(); }),
        Kolom<Tpersoneel>("postcode", [](Tpersoneel& p) { return p.GetPostcode(); }),
        Kolom<Tpersoneel>("plaats", [](Tpersoneel& p) { return p.GetPlaats(); }),
        Kolom<Tpersoneel>("land", [](Tpersoneel& p) { return p.GetLand(); }),
        Kolom<Tpersoneel>("telefoon", [](Tpersoneel& p) { return p.GetTelefoon(); }),
        Kolom<Tpersoneel>("telefoon2", [](Tpersoneel& p) { return p.GetTelefoon2(); }),
        Kolom<Tpersoneel>("mobiel", [](Tpersoneel& p) { return p.GetMobiel(); }),
        Kolom<Tpersoneel>("fax", [](Tpersoneel& p) { return p.GetFax(); }),
        Kolom<Tpersoneel>("email", [](Tpersoneel& p) { return p.GetEmail(); }),
        Kolom<Tpersoneel>("werkurenPerweek",
                          [](Tpersoneel& p) { return TDbMoney{p.GetWerkurenPerWeek()}; }),
        Kolom<Tpersoneel>("Indienst",
                          [](Tpersoneel& p) { return DateToStoredText(p.GetInDienst()); }),
        Kolom<Tpersoneel>("Uitdienst",
                          [](Tpersoneel& p) { return DateToStoredText(p.GetUitDienst()); }),
        Kolom<Tpersoneel>("sofinummer", [](Tpersoneel& p) { return p.GetSofinummer(); }),
        Kolom<Tpersoneel>("inkoop", [](Tpersoneel& p) { return TDbMoney{p.GetUurloonInkoop()}; }),
        Kolom<Tpersoneel>("verkoop", [](Tpersoneel& p) { return TDbMoney{p.GetUurloonVerkoop()}; }),
    });

// A VAT value is only ever added (and removed), never changed.
const TTableMapper<TBTW> kBtw(
    "btw", {
               Kolom<TBTW>("percentage", [](TBTW& b) { return MoneyToStored(b.GetPercentage()); }),
               Kolom<TBTW>("toon", [](TBTW& b) { return b.IsVisible(); }),
           });

}  // namespace

void TKluisData::WithPooledQuery(int n, const TSqlArgs& args, int catalogue,
                                 const std::function<void(TKluisQuery&)>& use) {
  TPooledQuery q(*this, n, args, catalogue);
  use(*q);
}

void TKluisData::ForEachPooledRow(int n, const TSqlArgs& args, int catalogue,
                                  const std::function<void(TKluisQuery&)>& row) {
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      row(q);
  });
}

bool TKluisData::EditFirstRow(int n, const TSqlArgs& args, int catalogue,
                              const std::function<void(TKluisQuery&)>& edit) {
  bool found = false;
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.Open();
    if (q.IsEmpty()) return;
    found = true;
    q.First();
    q.Edit();
    edit(q);
    q.Post();
  });
  return found;
}

int TKluisData::ExecPooled(int n, const TSqlArgs& args, int catalogue) {
  int changed = 0;
  WithPooledQuery(n, args, catalogue, [&](TKluisQuery& q) {
    q.ExecSQL();
    changed = q.RowsAffected();
  });
  // The statement names its table only in its text: every row read ahead
  // may be changed.
  VergeetVooruitGelezenRijen(std::string());
  const std::string text = LowerCaseText(TrimText(GetStatementText(n)));
  const TRijSchrijving soort = text.rfind("delete", 0) == 0   ? TRijSchrijving::wissen
                               : text.rfind("insert", 0) == 0 ? TRijSchrijving::invoegen
                                                              : TRijSchrijving::bijwerken;
  for (int i = 0; i < changed; ++i)
    RijGeschreven("commando " + std::to_string(n), soort, -1);
  return changed;
}

void TKluisData::ReadAdres(TDataSet& ds, bool withPostbus, TAdres& adres) {
  adres.straat = ds.FieldByName("straat").AsString();
  adres.postcode = ds.FieldByName("postcode").AsString();
  adres.plaats = ds.FieldByName("plaats").AsString();
  adres.land = ds.FieldByName("land").AsString();
  if (withPostbus) {
    adres.postcodePostbus = ds.FieldByName("postcodePostbus").AsString();
    adres.postbus = ds.FieldByName("postbus").AsString();
  }
}

void TKluisData::ReadFactuurAdres(TDataSet& ds, TAdres& adres) {
  adres.straat = ds.FieldByName("fktStraat").AsString();
  adres.postcode = ds.FieldByName("fktPostcode").AsString();
  adres.land = ds.FieldByName("fktLand").AsString();
  adres.plaats = ds.FieldByName("fktPlaats").AsString();
  adres.postbus = ds.FieldByName("fktPostbus").AsString();
  adres.postcodePostbus = ds.FieldByName("fktPostcodePostbus").AsString();
}

void TKluisData::ReadKlant(TDataSet& ds, TKlant& k) {
  k.SetCode(ds.FieldByName("code").AsString());
  k.SetName(ds.FieldByName("naam").AsString());
  TAdres adres;
  ReadAdres(ds, true, adres);
  k.SetAdres(adres);
  TAdres factuurAdres;
  ReadFactuurAdres(ds, factuurAdres);
  k.SetFactuurAdres(factuurAdres);
  k.SetFktVoorvoegsel(ds.FieldByName("fktVoorvoegsel").AsString());
  k.SetFktNaam(ds.FieldByName("fktNaam").AsString());
  k.SetEmail(ds.FieldByName("email").AsString());
  k.SetVoorvoegsel(ds.FieldByName("voorvoegsel").AsString());
  k.SetFktAdresIsAdres(ds.FieldByName("fktAdresIsAdres").AsBoolean());
  k.SetTelefoon(ds.FieldByName("telefoon").AsString());
  k.SetTelefoon2(ds.FieldByName("telefoon2").AsString());
  k.SetMobiel(ds.FieldByName("mobiel").AsString());
  k.SetFax(ds.FieldByName("fax").AsString());
  k.SetBtwNr(ds.FieldByName("btwNr").AsString());
  k.ResetGewijzigd();
}

void TKluisData::LoadKlanten(TKlantList& list) {
  ForEachPooledRow(1, {}, kZyl2, [&](TKluisQuery& q) {
    // Loaded customers are visible, whatever toon holds.
    auto* k = new TKlant(q.FieldByName("id").AsInteger(), true);
    k->SetOrigin(OriginGebruiker);
    list.Add(k);
    ReadKlant(q, *k);
    versies_->Gelezen(kZyl2, kKlantTabel, k->GetID(), q);
    k->SetNeedsSaving(false);
  });
}

void TKluisData::LoadKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() >= 0, "LoadKlant van een klant zonder id");
  bool found = false;
  ForEachPooledRow(19, {SqlName(kKlantTabel), k.GetID()}, kZyl2, [&](TKluisQuery& q) {
    if (found) return;
    found = true;
    ReadKlant(q, k);
    versies_->Gelezen(kZyl2, kKlantTabel, k.GetID(), q);
  });
  if (!found) throw EZylException(Format("Kan klant met id: %d niet vinden", k.GetID()));
  k.SetNeedsSaving(false);
}

void TKluisData::SaveNewKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() == -1, "SaveNewKlant van een opgeslagen klant");
  k.SetID(VoegRijIn(*this, kZyl2, kKlant, k));
  SaveExtraInfo(k);
}

void TKluisData::UpdateKlant(TKlant& k) {
  ZYL_ASSERT(k.GetID() >= 0, "UpdateKlant van een klant zonder id");
  const TRijControle controle{"klant", k.GetName(), [&](TDataSet& ds) {
                                ReadKlant(ds, k);
                                k.SetNeedsSaving(true);
                              }};
  WerkRijBij(*this, kZyl2, kKlant, k, k.GetID(), &controle);
  SaveExtraInfo(k);
}

namespace {

void ReadPersoneel(TDataSet& q, Tpersoneel* p) {
  p->SetName(q.FieldByName("naam").AsString());
  p->SetVoorvoegsel(q.FieldByName("voorvoegsel").AsString());
  TAdres adres;
  TKluisData::ReadAdres(q, false, adres);
  p->SetAdres(adres);
  p->SetTelefoon(q.FieldByName("telefoon").AsString());
  p->SetTelefoon2(q.FieldByName("telefoon2").AsString());
  p->SetMobiel(q.FieldByName("mobiel").AsString());
  p->SetFax(q.FieldByName("fax").AsString());
  p->SetEmail(q.FieldByName("email").AsString());
  // YMDTextToDate answers the empty date for the empty text.
  p->SetInDienst(YMDTextToDate(q.FieldByName("indienst").AsString()));
  p->SetUitDienst(YMDTextToDate(q.FieldByName("uitdienst").AsString()));
  p->SetSofinummer(q.FieldByName("sofinummer").AsString());
  p->SetUurloonInkoop(StoredToMoney(q.FieldByName("inkoop").AsFloat()));
  p->SetUurloonVerkoop(StoredToMoney(q.FieldByName("verkoop").AsFloat()));
  p->SetWerkurenPerWeek(StoredToMoney(q.FieldByName("werkurenPerWeek").AsFloat()));
}

}  // namespace

void TKluisData::LoadPersoneel(TPersoneelList& list) {
  ForEachPooledRow(11, {SqlName(kPersoneelTabel)}, kZyl2, [&](TKluisQuery& q) {
    auto* p = new Tpersoneel(q.FieldByName("id").AsInteger(), true);
    list.Add(p);
    p->SetOrigin(OriginGebruiker);
    ReadPersoneel(q, p);
    versies_->Gelezen(kZyl2, kPersoneelTabel, p->GetID(), q);
    p->SetNeedsSaving(false);
  });
}

void TKluisData::SaveNewPersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewPersoneel van een opgeslagen personeelslid");
  p.SetID(VoegRijIn(*this, kZyl2, kPersoneel, p));
}

void TKluisData::UpdatePersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() >= 0, "UpdatePersoneel van een personeelslid zonder id");
  const TRijControle controle{"personeelslid", p.GetName(), [&](TDataSet& ds) {
                                ReadPersoneel(ds, &p);
                                p.SetNeedsSaving(true);
                              }};
  WerkRijBij(*this, kZyl2, kPersoneel, p, p.GetID(), &controle);
}

void TKluisData::DeletePersoneel(Tpersoneel& p) {
  ZYL_ASSERT(p.GetID() >= 0, "DeletePersoneel van een personeelslid zonder id");
  DeleteRecord(kPersoneelTabel, kZyl2, p.GetID());
}

void TKluisData::SaveNewBtw(TBTW& btw) {
  ZYL_ASSERT(btw.GetID() == -1, "SaveNewBtw van een opgeslagen btw-waarde");
  btw.SetID(VoegRijIn(*this, kZyl2, kBtw, btw));
  btw.SetOrigin(OriginGebruiker);
  btw.SetNeedsSaving(false);
}

void TKluisData::DeleteBtw(TBTW& btw) {
  ZYL_ASSERT(btw.GetID() >= 0, "DeleteBtw van een btw-waarde zonder id");
  DeleteRecord("btw", kZyl2, btw.GetID());
}

void TKluisData::SaveLogo(int id, int catalogue, const std::string* graphic, int classId,
                          double breedte) {
  ZYL_ASSERT(catalogue == kZyl2, "SaveLogo buiten zyl2");
  auto write = [&](auto& row) {
    if (graphic != nullptr) {
      TMemoryStream data(*graphic);
      SaveStreamToBlob(row.FieldByName("data"), data, classId != kLogoJpeg);
    } else {
      row.FieldByName("data").SetAsString(std::string());
    }
    row.FieldByName("breedte").SetAsFloat(breedte);
    row.FieldByName("classID").SetAsInteger(graphic != nullptr ? classId : -1);
  };
  if (EditFirstRow(19, {SqlName(kLogoTabel), id}, kZyl2, [&](TKluisQuery& q) { write(q); })) return;
  // A new installation has no logo row yet: the first logo stored makes it.
  WithAppendedRow(kZyl2, kLogoTabel, Format(" Kan logo niet opslaan. ID: %d", id),
                  [&](TKluisTable& t) {
                    t.FieldByName("id").SetAsInteger(id);
                    write(t);
                    t.Post();
                  });
}
