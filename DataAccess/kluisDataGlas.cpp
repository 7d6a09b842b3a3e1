// Glass: the glass information of the panes, the NEN wind-pressure table,
// the insulation classes (program catalogue) and the glass-profile lines
// (user catalogue).
#include <algorithm>
#include <cmath>

#include "All/XStringList.h"
#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisGlassStore.h"
#include "DataAccess/tableMapper.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/profielU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

// Glass data is read with numbered pooled queries and a function per row, and written through the
// column mappers below. The glass information, NEN tables and insulation classes live in kZyl1,
// the glass-profile lines in kZyl2. Glass information does not create panes: it fills TRuit
// articles that the session catalogue already knows, and takes their insulation classes from there
// too. NenKolommen fixes one column order, on which the NEN code list, the panes and the areas per
// row all depend.
const char* const kGlasInfoTabel = "glasInfo";
const char* const kNenTabel = "WindDrukGlas";
const char* const kWinddrukTabel = "Winddruk";
const char* const kGlasProfielRegelTabel = "glasProfielRegel";
const char* const kIsolatieKlasseTabel = "isolKlasse";

// The expected number of glass-information rows, for the progress.
constexpr int kVerwachteGlasInfoRijen = 8000;

// A NEN column name ("S", two digits, "_", then the build-up with "s" for
// "/", "x" for "." and "_" for "-"), in upper case, as a build-up code.
std::string NenKolomNaarCode(const std::string& kolom) {
  // The prefix is cut off first, so its own "S" and "_" are not translated. For example,
  // "S33_4S12X5_6" leaves "4S12X5_6", which becomes "4/12.5-6". A name of four characters or fewer
  // gives an empty code.
  std::string code = kolom.size() > 4 ? kolom.substr(4) : std::string();
  std::replace(code.begin(), code.end(), 'X', '.');
  std::replace(code.begin(), code.end(), '_', '-');
  std::replace(code.begin(), code.end(), 'S', '/');
  return code;
}

// Runs before both insert and update, because the mapper below follows the profile, pane and
// wind-pressure pointers without testing them. The wind pressure must already be stored, as its id
// goes into the row.
void ControleerGlasProfielRegel(const TGlasProfielregel& r) {
  ZYL_ASSERT(r.GetProfiel() != nullptr, "glasprofielregel zonder werkprofiel");
  ZYL_ASSERT(r.GetRuit() != nullptr, "glasprofielregel zonder ruit");
  ZYL_ASSERT(!r.GetNormglasCode().empty(), "glasprofielregel zonder code");
  ZYL_ASSERT(r.GetWinddruk() != nullptr && r.GetWinddruk()->GetID() >= 0,
             "glasprofielregel zonder opgeslagen winddruk");
}

const TTableMapper<TGlasProfielregel> kGlasProfielRegel(
    kGlasProfielRegelTabel,
    {
        Kolom<TGlasProfielregel>("profiel",
                                 [](TGlasProfielregel& r) { return r.GetProfiel()->GetID(); }),
        Kolom<TGlasProfielregel>("winddrukID",
                                 [](TGlasProfielregel& r) { return r.GetWinddruk()->GetID(); }),
        Kolom<TGlasProfielregel>("normglascode",
                                 [](TGlasProfielregel& r) { return r.GetNormglasCode(); }),
        Kolom<TGlasProfielregel>("Ruit", [](TGlasProfielregel& r) { return r.GetRuit()->GetID(); }),
    });

// A pane's glass information: a program-catalogue row found by its article,
// whose article an update leaves as stored.
const TTableMapper<TRuit> kGlasInfo(
    kGlasInfoTabel,
    {
        Kolom<TRuit>(
            "artikelID", [](TRuit& r) { return r.GetID(); }, TKolomBij::invoegen),
        Kolom<TRuit>("code", [](TRuit& r) { return r.GetCode(); }),
        Kolom<TRuit>("isolatieklasse",
                     [](TRuit& r) { return TKluisConnection::GetIdOrNone(r.GetIsolatieKlasse()); }),
        Kolom<TRuit>("synoniemen", [](TRuit& r) { return r.GetSynoniemen().Text(); }),
        Kolom<TRuit>("Uwaarde", [](TRuit& r) { return double(r.GetUwaarde()); }),
        Kolom<TRuit>("figuratief", [](TRuit& r) { return r.IsFiguratief(); }),
    });

}  // namespace

void TKluisGlassStore::ReadGlasInfo(TDataSet& ds, TRuit& ruit) {
  // Put back at the end, so filling the pane from its row does not itself mark it as changed. Both
  // callers read the glass code first, which the warning below shows.
  const bool needsSaving = ruit.NeedsSaving();
  const int klasseId = ds.FieldByName("isolatieklasse").AsInteger();
  ruit.SetIsolatieKlasse(SessionCatalogue().GetIsolatieKlasseById(klasseId));
  if (ruit.GetIsolatieKlasse() == nullptr) {
    WarningDlg("Waarschuwing",
               Format("Kan bij glas met ID: %d en code %s de isolatieklasse met ID %d niet laden",
                      ruit.GetID(), ruit.GetCode(), klasseId));
    // Class 1 stands in for an unknown class. As the flag is restored, this alone does not cause a
    // save; the stored class id is replaced only when the pane is next written.
    ruit.SetIsolatieKlasse(SessionCatalogue().GetIsolatieKlasseById(1));
  }
  ruit.SetUwaarde(static_cast<float>(ds.FieldByName("Uwaarde").AsFloat()));
  TXStringList synoniemen;
  synoniemen.SetText(ds.FieldByName("synoniemen").AsString());
  ruit.SetSynoniemen(synoniemen);
  ruit.SetNeedsSaving(needsSaving);
}

void TKluisGlassStore::LoadGlasInfo(TRuit& ruit) {
  ZYL_ASSERT(ruit.GetID() >= 0, "LoadGlasInfo van een ruit zonder id");
  bool found = false;
  db_.ForEachPooledRow(36, {ruit.GetID()}, kZyl1, [&](TKluisQuery& q) {
    // Only the first row counts. UpdateGlasInfo edits the first row of the same query, so reading
    // and writing meet in the same place.
    if (found) return;
    found = true;
    ruit.LeesGlasCode(q.FieldByName("code").AsString());
    ReadGlasInfo(q, ruit);
  });
  if (!found) DebugMessageFmt("kan glasinfo van artikel met ID: %d niet laden", ruit.GetID());
}

void TKluisGlassStore::LoadAllGlasInfo(int van, int tot, const TProgressCallback& progress) {
  int ruiten = 0;
  db_.ForEachPooledRow(11, {SqlName(kGlasInfoTabel)}, kZyl1, [&](TKluisQuery& q) {
    const int rijId = q.FieldByName("id").AsInteger();
    const int artikelId = q.FieldByName("artikelID").AsInteger();
    // A row whose article is unknown, or is not glass, is reported and skipped; the remaining rows
    // are still read.
    TArtikel* artikel = SessionCatalogue().GetArtikelById(artikelId);
    if (artikel == nullptr) {
      DebugMessageFmt("kan artikel met id: %d niet vinden bij glasinfo met id: %d", artikelId,
                      rijId);
      return;
    }
    auto* ruit = dynamic_cast<TRuit*>(artikel);
    if (ruit == nullptr) {
      DebugMessageFmt("Glasinfo met ID: %d verwijst naar artikel(%d) dat geen glas is", rijId,
                      artikelId);
      return;
    }
    // The count goes up even when no progress function was given, and leaves out skipped rows.
    if (++ruiten % 100 == 0 && progress) {
      // Scales the count to the range van to tot. With van 20 and tot 60, pane 2000 gives 40 *
      // 2000 / 8000 + 20 = 30. Pane 9000 would give 65, so the result is capped at tot when there
      // are more rows than expected.
      const long positie = std::lround(double(tot - van) * ruiten / kVerwachteGlasInfoRijen + van);
      progress("Initialiseren glasinformatie", static_cast<int>(std::min<long>(tot, positie)));
    }
    ruit->LeesGlasCode(q.FieldByName("code").AsString());
    ReadGlasInfo(q, *ruit);
    // ReadGlasInfo only restores the flag it found, so the unchanged state after a full load is
    // set here.
    ruit->SetNeedsSaving(false);
  });
}

void TKluisGlassStore::SaveNewGlasInfo(TRuit& ruit) {
  ZYL_ASSERT(IsInvoerModus(), "SaveNewGlasInfo buiten de invoermodus");
  // The pane's id becomes artikelID, the key by which the row is found later, so the article must
  // have its id before its glass information is inserted.
  ZYL_ASSERT(ruit.GetID() >= 0, "SaveNewGlasInfo van een ruit zonder id");
  VoegRijIn(db_, kZyl1, kGlasInfo, ruit);
}

void TKluisGlassStore::UpdateGlasInfo(TRuit& ruit) {
  ZYL_ASSERT(ruit.GetID() >= 0, "UpdateGlasInfo van een ruit zonder id");
  // Refusing a pane without sheets or class keeps an unfilled pane from overwriting the stored
  // code and class.
  ZYL_ASSERT(ruit.AantalBladen() > 0, "UpdateGlasInfo van een ruit zonder opbouw");
  ZYL_ASSERT(ruit.GetIsolatieKlasse() != nullptr, "UpdateGlasInfo zonder isolatieklasse");
  // Found by its article; the row's version stays as stored.
  const TDbRij rij = kGlasInfo.Rij(ruit, TKolomBij::altijd);
  const bool found = db_.EditFirstRow(36, {ruit.GetID()}, kZyl1, [&](TKluisQuery& q) {
    db_.WriteFields(q, rij.names, rij.values);
  });
  if (!found) DebugMessageFmt("kan glasinfo van artikel met ID: %d niet laden", ruit.GetID());
}

// A column whose name gives no valid code appears in this list under its raw column name.
void TKluisGlassStore::LoadNenGlasCodes(TXStringList& codes) {
  codes.Clear();
  for (const auto& [code, kolom] : NenKolommen())
    codes.Add(code);
}

std::vector<std::pair<std::string, std::string>> TKluisGlassStore::NenKolommen() {
  std::vector<std::string> namen;
  db_.WithPooledQuery(11, {SqlName(kNenTabel)}, kZyl1, [&](TKluisQuery& q) {
    // Opened for its field names only; no row is read here.
    q.Open();
    for (size_t i = 0; i < q.Fields().Count(); ++i) {
      // Upper case makes the two exclusions, and the letter replacements in NenKolomNaarCode,
      // independent of how the database spells its columns.
      const std::string naam = UpperCaseText(q.Fields()[i].FieldName());
      if (naam != "ID" && naam != "WINDDRUK") namen.push_back(naam);
    }
  });
  // Gives an order that does not depend on the table's layout. It is text order, not numeric:
  // "S33_10" comes before "S33_4".
  std::sort(namen.begin(), namen.end());
  std::vector<std::pair<std::string, std::string>> kolommen;
  for (const std::string& kolom : namen) {
    const std::string code = NenKolomNaarCode(kolom);
    std::string melding;
    if (TNENRuit::CheckNENCode(code, melding)) {
      kolommen.emplace_back(code, kolom);
    } else {
      ShowMessageFmtBeep("code: %s is geen goede glascode in NEN-tabel. Foutmelding: %s", code,
                         melding);
      // Two equal halves mark a refused code, which LoadGlasNenTabel tests for. An accepted code
      // cannot look like this, since it is always four characters shorter than its column.
      kolommen.emplace_back(kolom, kolom);
    }
  }
  return kolommen;
}

void TKluisGlassStore::LoadGlasNenTabel(TGlasNenTable& tabel) {
  // Fetched once and used for both the panes and the areas: the nth area of a row belongs to the
  // nth pane. A separate order for either would pair areas with the wrong glass.
  const auto kolommen = NenKolommen();
  for (const auto& [code, kolom] : kolommen) {
    auto ruit = std::make_unique<TNENRuit>();
    // A refused code was shown once; its column stands as the pane's name.
    if (code != kolom)
      ruit->LeesNENCode(code);
    else
      ruit->SetName(kolom);
    tabel.AddNENRuit(std::move(ruit));
  }
  db_.ForEachPooledRow(11, {SqlName(kNenTabel)}, kZyl1, [&](TKluisQuery& q) {
    auto rij = std::make_unique<TGlasNenRow>(q.FieldByName("id").AsInteger(), true);
    for (const auto& [code, kolom] : kolommen) {
      // Read as currency: four decimals, kept as a single.
      const double waarde = MoneyToStored(StoredToMoney(q.FieldByName(kolom).AsFloat()));
      rij->MaxOppervlakten().Add(static_cast<float>(waarde));
    }
    tabel.AddRij(std::move(rij));
  });
  db_.ForEachPooledRow(11, {SqlName(kWinddrukTabel)}, kZyl1, [&](TKluisQuery& q) {
    auto sleutel = std::make_unique<TregioBebouwd>(q.FieldByName("regio").AsInteger(),
                                                   q.FieldByName("bebouwd").AsBoolean(),
                                                   q.FieldByName("hoogte").AsInteger());
    sleutel->SetID(q.FieldByName("ID").AsInteger());
    tabel.AddRegioBebouwd(std::move(sleutel), q.FieldByName("WinddrukID").AsInteger());
  });
  // The keys arrive in query order, so they are sorted once, after the last one is in.
  tabel.SorteerSleutels();
}

void TKluisGlassStore::LoadGlasProfielRegels(TGlasProfiel& profiel,
                                             std::vector<TGlasProfielRegelRij>& rijen) {
  Tprofiel* werkprofiel = profiel.GetProfiel();
  ZYL_ASSERT(werkprofiel != nullptr, "glasprofiel zonder werkprofiel");
  db_.ForEachPooledRow(55, {werkprofiel->GetID()}, kZyl2, [&](TKluisQuery& q) {
    // Only ids and the code are handed over, without looking up the pane or wind pressure. Rows
    // are appended; whatever rijen already held stays.
    rijen.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("ruit").AsInteger(),
                     q.FieldByName("winddrukID").AsInteger(),
                     q.FieldByName("NormglasCode").AsString()});
  });
}

void TKluisGlassStore::SaveNewGlasProfielRegel(TGlasProfielregel& regel) {
  ZYL_ASSERT(regel.GetID() == -1, "SaveNewGlasProfielRegel van een opgeslagen regel");
  ControleerGlasProfielRegel(regel);
  // The id and the flag change only after the insert has returned. If it throws, the line still
  // has id -1 and can be offered here again.
  regel.SetID(VoegRijIn(db_, kZyl2, kGlasProfielRegel, regel));
  regel.SetNeedsSaving(false);
}

void TKluisGlassStore::UpdateGlasProfielRegel(TGlasProfielregel& regel) {
  ControleerGlasProfielRegel(regel);
  WerkRijBij(db_, kZyl2, kGlasProfielRegel, regel, regel.GetID());
  // Cleared after the write, so a failed update leaves the line marked for saving.
  regel.SetNeedsSaving(false);
}

void TKluisGlassStore::DeleteGlasProfielRegel(TGlasProfielregel& regel) {
  ZYL_ASSERT(regel.GetID() >= 0, "DeleteGlasProfielRegel van een regel zonder id");
  // The object keeps its old id after its row is gone, so SaveNewGlasProfielRegel would refuse it
  // until that is set back to -1.
  db_.DeleteRecord(kGlasProfielRegelTabel, kZyl2, regel.GetID());
}

void TKluisGlassStore::DeleteGlasProfielRegels(TGlasProfiel& profiel) {
  // Same deletion with the result dropped; a caller that wants it uses DeleteGlasProfielRegelsVan.
  DeleteGlasProfielRegelsVan(profiel);
}

int TKluisGlassStore::DeleteGlasProfielRegelsVan(TGlasProfiel& profiel) {
  Tprofiel* werkprofiel = profiel.GetProfiel();
  // Stricter than loading, which only asks for a work profile: here it must also have a stored id,
  // because that id selects the lines to delete.
  ZYL_ASSERT(werkprofiel != nullptr && werkprofiel->GetID() >= 0,
             "glasprofielregels wissen zonder opgeslagen werkprofiel");
  return db_.ExecPooled(56, {werkprofiel->GetID()}, kZyl2);
}

void TKluisGlassStore::LoadIsolatieKlassen(TIsolatieKlasseList& list) {
  db_.ForEachPooledRow(11, {SqlName(kIsolatieKlasseTabel)}, kZyl1, [&](TKluisQuery& q) {
    // Made with a bare new and not released here, so from Add on the object depends on the list
    // for its lifetime.
    auto* klasse = new TIsolatieKlasse(q.FieldByName("id").AsInteger(), true);
    klasse->SetName(q.FieldByName("naam").AsString());
    // Cleared after the name is set, so a class just read does not count as changed.
    klasse->SetNeedsSaving(false);
    list.Add(klasse);
  });
}
