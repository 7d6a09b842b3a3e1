// The rows of a project and of everything below its calculation: the
// project row with its customer copy, the calculation row with the site
// factors, main parts, parts, lines, measured building parts, operations,
// loose operations, calculation articles and the quick-calculation lines.
// All of them live in zyl2 and keep their stored ids.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/vooruitGelezenU.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/glasPrijsCalculatorU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/concrArtikelU.h"
#include "classes/factuurHandlerU.h"
#include "classes/formuleU.h"
#include "classes/klantU.h"
#include "classes/meetstaatU.h"
#include "classes/normU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/verpakkingU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

const char* const kProjectTabel = "project";
const char* const kCalcTabel = "werkmateriaal";
const char* const kHoofddeelTabel = "hoofdProjectdeel";
const char* const kProjectdeelTabel = "projectdeel";
const char* const kRegelTabel = "projectdeelRegel";
const char* const kBouwdeelTabel = "prjDeelRglBouwdeel";
const char* const kBewerkingTabel = "prjDeelRglBewerkingen";
const char* const kLosseTabel = "prjDeelRglLosseBewerkingen";
const char* const kConcrArtikelTabel = "concrArtikel";
const char* const kSdRegelTabel = "sdProjectdeelRegel";

constexpr int kFullCalcClassId = 4002;

// The session's catalogue lists that the model-facing session interface does
// not offer; none in a session without them.
TZylSessionCatalogus* ProjectSessieLijsten() {
  return gSessionData != nullptr ? dynamic_cast<TZylSessionCatalogus*>(gSessionData) : nullptr;
}

// A row of a query as the loaders read it, the pooled query going back when
// the row reader is dropped; or a row of the rows read ahead.
class TKluisRij final : public TDataRij {
 public:
  TKluisRij(TKluisData& data, TKluisQuery& query) : data_(&data), query_(&query) {}
  explicit TKluisRij(TGelezenRijen rijen) : rijen_(std::move(rijen)) {}
  ~TKluisRij() override {
    if (query_ != nullptr) data_->ReleasePooledQuery(*query_);
  }
  TKluisRij(const TKluisRij&) = delete;
  TKluisRij& operator=(const TKluisRij&) = delete;

  bool Next() override {
    if (query_ == nullptr) {
      if (!first_) ++at_;
      first_ = false;
      return at_ < rijen_.size();
    }
    if (first_) {
      first_ = false;
      query_->Open();
      query_->First();
    } else {
      query_->Next();
    }
    return !query_->Eof();
  }
  int GetInt(const std::string& column) override { return I(column); }

  int I(const std::string& column) {
    return query_ ? F(column).AsInteger() : Gelezen().I(Positie(column));
  }
  bool B(const std::string& column) {
    return query_ ? F(column).AsBoolean() : Gelezen().B(Positie(column));
  }
  double D(const std::string& column) {
    return query_ ? F(column).AsFloat() : Gelezen().D(Positie(column));
  }
  std::string S(const std::string& column) {
    return query_ ? F(column).AsString() : Gelezen().S(Positie(column));
  }
  TMoney M(const std::string& column) { return StoredToMoney(D(column)); }

 private:
  // The fields stay while the query is open: each name is looked up once.
  TField& F(const std::string& column) {
    auto [it, nieuw] = velden_.try_emplace(column, nullptr);
    if (nieuw) {
      try {
        it->second = &KluisVeld(*query_, column);
      } catch (...) {
        velden_.erase(it);
        throw;
      }
    }
    return *it->second;
  }
  const TGelezenRij& Gelezen() const { return *rijen_.at(at_); }
  // The rows read ahead may come from more than one table (of one kind).
  size_t Positie(const std::string& column) {
    const TGelezenKolommen* kolommen = &Gelezen().Kolommen();
    if (kolommen != kolommen_) {
      kolommen_ = kolommen;
      posities_.clear();
    }
    auto [it, nieuw] = posities_.try_emplace(column, 0);
    if (nieuw) {
      try {
        it->second = kolommen->Positie(column);
      } catch (...) {
        posities_.erase(it);
        throw;
      }
    }
    return it->second;
  }

  TKluisData* data_ = nullptr;
  TKluisQuery* query_ = nullptr;
  bool first_ = true;
  std::unordered_map<std::string, TField*> velden_;
  TGelezenRijen rijen_;
  size_t at_ = 0;
  const TGelezenKolommen* kolommen_ = nullptr;
  std::unordered_map<std::string, size_t> posities_;
};

TKluisRij& AlsKluisRij(TDataRij& rij) {
  auto* kluis = dynamic_cast<TKluisRij*>(&rij);
  ZYL_ASSERT(kluis != nullptr, "een rij van een andere datalaag");
  return *kluis;
}

// A pooled memory table of ids for the line loader's joins. The ids go into
// the table only when a statement joins it: rows read ahead need none.
class TKluisIdTabel final : public TMemIdTabel {
 public:
  explicit TKluisIdTabel(TKluisTable& table) : table_(table) {}
  void AddId(int id) override { ids_.push_back(id); }
  const std::vector<int>& Ids() const { return ids_; }
  TKluisTable& Table() const { return table_; }
  TKluisTable& GevuldeTable() {
    for (; gevuld_ < ids_.size(); ++gevuld_) {
      table_.Append();
      table_.FieldByName("memID").SetAsInteger(ids_[gevuld_]);
      table_.Post();
    }
    return table_;
  }

 private:
  TKluisTable& table_;
  std::vector<int> ids_;
  size_t gevuld_ = 0;
};

int OwnerId(const TIDObject& obj) {
  auto* owner = dynamic_cast<TIDObject*>(obj.GetOwner());
  return owner != nullptr ? owner->GetID() : -1;
}

// Inserts the object's row in zyl2 with the columns the filler gives and
// gives the object its new id; or writes them on its stored row.
template <class T, class Waarden>
void VoegIn(TKluisData& data, const char* tabel, T& obj, Waarden waarden) {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  waarden(obj, names, values);
  int id = -1;
  data.InsertRecord(kZyl2, tabel, names, values, id);
  obj.SetID(id);
}

template <class T, class Waarden>
void WerkBij(TKluisData& data, const char* tabel, T& obj, Waarden waarden) {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  waarden(obj, names, values);
  data.UpdateRecord(kZyl2, tabel, obj.GetID(), names, values);
}

// ---- The project's customer copy ----

struct TKlantKolom {
  const char* name;
  std::string (*get)(const TKlant&);
  void (*set)(TKlant&, const std::string&);
};

const TKlantKolom kKlantKolommen[] = {
    {"klCode", [](const TKlant& k) { return k.GetCode(); },
     [](TKlant& k, const std::string& v) { k.SetCode(v); }},
    {"klVoorvoegsel", [](const TKlant& k) { return k.GetVoorvoegsel(); },
     [](TKlant& k, const std::string& v) { k.SetVoorvoegsel(v); }},
    {"klNaam", [](const TKlant& k) { return k.GetName(); },
     [](TKlant& k, const std::string& v) { k.SetName(v); }},
    {"klFax", [](const TKlant& k) { return k.GetFax(); },
     [](TKlant& k, const std::string& v) { k.SetFax(v); }},
    {"klMobiel", [](const TKlant& k) { return k.GetMobiel(); },
     [](TKlant& k, const std::string& v) { k.SetMobiel(v); }},
    {"klTelefoon", [](const TKlant& k) { return k.GetTelefoon(); },
     [](TKlant& k, const std::string& v) { k.SetTelefoon(v); }},
    {"klTelefoon2", [](const TKlant& k) { return k.GetTelefoon2(); },
     [](TKlant& k, const std::string& v) { k.SetTelefoon2(v); }},
    {"klStraat", [](const TKlant& k) { return k.GetStraat(); },
     [](TKlant& k, const std::string& v) { k.SetStraat(v); }},
    {"klPostbus", [](const TKlant& k) { return k.GetPostbus(); },
     [](TKlant& k, const std::string& v) { k.SetPostbus(v); }},
    {"klPostcodePostbus", [](const TKlant& k) { return k.GetPostcodePostbus(); },
     [](TKlant& k, const std::string& v) { k.SetPostcodePostbus(v); }},
    {"klPostcode", [](const TKlant& k) { return k.GetPostcode(); },
     [](TKlant& k, const std::string& v) { k.SetPostcode(v); }},
    {"klPlaats", [](const TKlant& k) { return k.GetPlaats(); },
     [](TKlant& k, const std::string& v) { k.SetPlaats(v); }},
    {"klLand", [](const TKlant& k) { return k.GetLand(); },
     [](TKlant& k, const std::string& v) { k.SetLand(v); }},
    {"klEmail", [](const TKlant& k) { return k.GetEmail(); },
     [](TKlant& k, const std::string& v) { k.SetEmail(v); }},
    {"klBtwNr", [](const TKlant& k) { return k.GetBtwNr(); },
     [](TKlant& k, const std::string& v) { k.SetBtwNr(v); }},
    {"klFktVoorvoegsel", [](const TKlant& k) { return k.GetFktVoorvoegsel(); },
     [](TKlant& k, const std::string& v) { k.SetFktVoorvoegsel(v); }},
    {"klFktNaam", [](const TKlant& k) { return k.GetFktNaam(); },
     [](TKlant& k, const std::string& v) { k.SetFktNaam(v); }},
    {"klFktStraat", [](const TKlant& k) { return k.GetFktStraat(); },
     [](TKlant& k, const std::string& v) { k.SetFktStraat(v); }},
    {"klFktPostbus", [](const TKlant& k) { return k.GetFktPostbus(); },
     [](TKlant& k, const std::string& v) { k.SetFktPostbus(v); }},
    {"klFktPostcodePostbus", [](const TKlant& k) { return k.GetFktPostcodePostbus(); },
     [](TKlant& k, const std::string& v) { k.SetFktPostcodePostbus(v); }},
    {"klFktPostCode", [](const TKlant& k) { return k.GetFktPostcode(); },
     [](TKlant& k, const std::string& v) { k.SetFktPostcode(v); }},
    {"klFktPlaats", [](const TKlant& k) { return k.GetFktPlaats(); },
     [](TKlant& k, const std::string& v) { k.SetFktPlaats(v); }},
    {"klFktLand", [](const TKlant& k) { return k.GetFktLand(); },
     [](TKlant& k, const std::string& v) { k.SetFktLand(v); }},
};

// The customer copy's columns, every one of them: once the insert left out
// the e-mail, VAT number and invoice post box and the update the invoice
// name, so those edits were lost on the next start.
void KlantWaarden(const TKlant& k, std::vector<std::string>& names, std::vector<TDbValue>& values) {
  names.push_back("klantID");
  values.push_back(k.GetID());
  for (const TKlantKolom& kolom : kKlantKolommen) {
    names.push_back(kolom.name);
    values.push_back(kolom.get(k));
  }
  names.push_back("klFktAdresIsAdres");
  values.push_back(k.GetFktAdresIsAdres());
}

void LeesKlant(TKluisRij& rij, TKlant& k) {
  k.SetID(rij.I("klantID"));
  k.SetVisible(rij.B("toon"));
  k.SetFktAdresIsAdres(rij.B("klFktAdresIsAdres"));
  for (const TKlantKolom& kolom : kKlantKolommen)
    kolom.set(k, rij.S(kolom.name));
  k.SetNeedsSaving(false);
}

// ---- The project row ----

int CalcClassIdVan(TProject& p) {
  if (p.IsRegiewerk()) return -1;
  TBaseCalc* calc = p.GetCalcOf();
  return calc != nullptr ? calc->ClassID() : -1;
}

// Every column the project holds: the insert and the update write the same,
// so no option or edit depends on which of them ran last.
void ProjectWaarden(TProject& p, std::vector<std::string>& names, std::vector<TDbValue>& values) {
  TBaseCalc* calc = p.IsRegiewerk() ? nullptr : p.GetCalcOf();
  TGlasPrijsCalculator* glas = p.GetGlasPrijsCalculator();
  names = {"werkmatClassID",
           "korting",
           "redenkorting",
           "regiewerk",
           "Archief",
           "Omschrijving",
           "code",
           "profiel",
           "uurloonInkoop",
           "uurloonVerkoop",
           "laatstGeopend",
           "percmatkosten",
           "offerteNummer",
           "calcBedrInk",
           "calcBedrVerk",
           "verbrBedrInk",
           "verbrBedrVerk",
           "meerwerkInk",
           "meerwerkVerk",
           "mwAangenomen",
           "mwAangenomenBedrag",
           "mwAangenomenRgl",
           "meerwerkAparteFactuur",
           "btw",
           "StartDatum",
           "aanbestedingDatum",
           "uitvoerdatum",
           "Status",
           "toon",
           "ContactPersoon",
           "ContactPersoonTel",
           "ContactPersoonEmail",
           "telefoon",
           "straat",
           "postcode",
           "plaats",
           "land",
           "SGMinEenh",
           "NSGMinEenh",
           "WerkMateriaalID"};
  values = {CalcClassIdVan(p),
            TDbMoney{p.GetKorting()},
            p.GetRedenKorting(),
            p.IsRegiewerk(),
            p.IsInArchief(),
            p.GetOmschrijving(),
            p.GetCode(),
            TKluisData::GetIdOrNone(p.GetProfiel()),
            TDbMoney{p.GetUurloon(0)},
            TDbMoney{p.GetUurloon(1)},
            DateTimeToYMDHMSText(p.GetLaatstGeopend()),
            TDbMoney{p.GetPercMatKosten()},
            p.GetOfferteNummer(),
            TDbMoney{p.GetCalcBedragMoney(0)},
            TDbMoney{p.GetCalcBedragMoney(1)},
            TDbMoney{p.GetVerbruikBedragMoney(0)},
            TDbMoney{p.GetVerbruikBedragMoney(1)},
            TDbMoney{p.GetOpgeslagenMeerwerkBedrag(0)},
            TDbMoney{p.GetOpgeslagenMeerwerkBedrag(1)},
            p.GetMwAangenomen(),
            TDbMoney{p.GetMwAangenomenBedrag()},
            p.GetMwAangenomenRgl(),
            p.GetMeerwerkAparteFactuur(),
            TDbMoney{p.GetBtwPerc()},
            DateToYMDText(p.GetStartDatum()),
            DateToYMDText(p.GetAanbestedingDatum()),
            DateToYMDText(p.GetUitvoerDatum()),
            p.GetProjectState() + 10,
            p.IsVisible(),
            p.GetContactpersoonNaam(),
            p.GetContactpersoonTel(),
            p.GetContactpersoonEmail(),
            p.GetTelefoon(),
            p.GetWerkStraat(),
            p.GetWerkPostcode(),
            p.GetWerkPlaats(),
            p.GetWerkLand(),
            static_cast<double>(glas != nullptr ? glas->GetMinEenheid(0) : 0.0f),
            static_cast<double>(glas != nullptr ? glas->GetMinEenheid(1) : 0.0f),
            calc != nullptr ? calc->GetID() : -1};
  KlantWaarden(*p.GetKlant(), names, values);
}

TDateTime LeesDatum(TKluisRij& rij, const char* column) {
  try {
    return YMDTextToDate(TrimText(rij.S(column)));
  } catch (const std::exception&) {
    return EmptyDate;
  }
}

}  // namespace

// ---- Projects ---------------------------------------------------------------------------

std::string TKluisData::BouwplaatsFactorVeld(int i) {
  static const char* const velden[BouwplaatsFactorCount] = {
      "kwaliteitseisen",  "moeilijkheidsGraad", "onderbrekingUitvoer",
      "OvergangWerkplek", "LoopAfstand",        "Organisatie",
      "SerieGrootte",     "SeizoensInvloeden",  "WeersGevoeligheid"};
  ZYL_ASSERT(i >= 0 && i < BouwplaatsFactorCount, Format("bouwplaatsfactor %d bestaat niet", i));
  return velden[i];
}

int TKluisData::ClampBouwplaatsFactor(int i, int value) {
  return std::clamp(value, GetFactorMin(i), GetFactorMax(i));
}

void TKluisData::LoadProjecten(TProjectList& list, bool archief) {
  TKluisRij rij(*this, GetPooledQuery(14, {TSqlBool{archief}}, kZyl2));
  while (rij.Next()) {
    auto project = std::make_unique<TEmptyProject>();
    ReadProject(rij, *project);
    list.Add(project.release());
  }
}

void TKluisData::LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) {
  TKluisRij rij(*this, GetPooledQuery(106, {profiel.GetID()}, kZyl2));
  while (rij.Next()) {
    auto project = std::make_unique<TEmptyProject>();
    ReadProject(rij, *project);
    list.Add(project.release());
  }
}

std::string TKluisData::FindProjectCodeVanKlant(int klantId) {
  TKluisRij rij(*this, GetPooledQuery(107, {klantId}, kZyl2));
  return rij.Next() ? rij.S("code") : std::string();
}

void TKluisData::LoadProjectenNietGeopend(int calcSoort, TIdList& list) {
  TKluisRij rij(*this, GetPooledQuery(65, {CalcSoortToClassID(calcSoort)}, kZyl2));
  while (rij.Next()) {
    if (rij.I("werkmateriaalID") == -1) continue;
    auto p = std::make_unique<TprojectNotOpen>(rij.I("id"), true);
    p->SetName(rij.S("Omschrijving"));
    p->SetCode(rij.S("code"));
    p->startdatum = LeesDatum(rij, "startDatum");
    p->uitvoerdatum = LeesDatum(rij, "uitvoerdatum");
    p->aanbestedingDatum = LeesDatum(rij, "aanbestedingdatum");
    p->klantNaam = rij.S("klnaam");
    p->klantPlaats = rij.S("klPlaats");
    p->inArchief = rij.B("archief");
    p->omschrijving = rij.S("omschrijving");
    p->SetNeedsSaving(false);
    list.Add(p.release());
  }
}

void TKluisData::ReadProject(TDataRij& dataRij, TProject& p) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  p.SetID(rij.I("id"));
  const int calcClassId = rij.I("werkmatClassID");
  p.SetKorting(rij.M("korting"));
  p.SetRedenKorting(rij.S("redenkorting"));
  p.SetRegiewerk(rij.B("regiewerk"));
  p.SetInArchief(rij.B("Archief"));
  p.SetOmschrijving(rij.S("Omschrijving"));
  p.SetCode(rij.S("code"));
  Tprofiel* profiel = nullptr;
  if (TprofielHandler* profielen = SessionData().GetProfielHandler())
    profiel = profielen->FindById(rij.I("profiel"));
  p.SetProfiel(profiel);
  p.SetUurloon(0, rij.M("uurloonInkoop"));
  p.SetUurloon(1, rij.M("uurloonVerkoop"));
  {
    const std::string text = TrimText(rij.S("laatstGeopend"));
    p.SetLaatstGeopend(text.empty() ? 0 : YMDHMSTextToDateTime(text));
  }
  try {
    p.SetPercMatKosten(rij.M("percmatkosten"));
  } catch (const EZylAssertion&) {
    throw;
  } catch (const std::exception&) {
    ShowMessageBeep(Format("ongeldig percentage materiaalkosten bij project met id %d en code %s",
                           p.GetID(), SingleQuoted(p.GetCode())));
  }
  p.SetOfferteNummer(rij.I("offerteNummer"));
  p.SetCalcBedrag(0, rij.M("calcBedrInk"));
  p.SetCalcBedrag(1, rij.M("calcBedrVerk"));
  p.SetVerbruikBedrag(0, rij.M("verbrBedrInk"));
  p.SetVerbruikBedrag(1, rij.M("verbrBedrVerk"));
  p.SetMeerwerkBedrag(0, false, rij.M("meerwerkInk"));
  p.SetMeerwerkBedrag(1, false, rij.M("meerwerkVerk"));
  p.SetMwAangenomen(rij.B("mwAangenomen"));
  p.SetMwAangenomenBedrag(rij.M("mwAangenomenBedrag"));
  p.SetMwAangenomenRgl(rij.S("mwAangenomenRgl"));
  if (rij.B("meerwerkAparteFactuur") != p.GetMeerwerkAparteFactuur()) {
    p.SetMeerwerkAparteFactuur(rij.B("meerwerkAparteFactuur"));
    p.GetFactuurHandler()->SetNeedsSaving(false);
  }
  p.SetBtwPerc(rij.M("btw"));
  if (profiel == nullptr) {
    TprofielHandler* profielen = SessionData().GetProfielHandler();
    if (p.IsRegiewerk() || calcClassId != kFullCalcClassId) {
      if (profielen != nullptr) p.SetProfiel(profielen->GetStandaardProfiel());
    } else {
      DebugWarningLines(
          "Kan profiel niet vinden",
          {Format("Kan het profiel bij project %s niet meer vinden.", SingleQuoted(p.GetCode())),
           "Wilt u direct na het openen een profiel aan dit project toewijzen (in "
           "het scherm projectinfo)"});
    }
  }
  p.SetStartDatum(LeesDatum(rij, "StartDatum"));
  p.SetAanbestedingDatum(LeesDatum(rij, "aanbestedingDatum"));
  p.SetUitvoerDatum(LeesDatum(rij, "uitvoerdatum"));
  const int status = rij.I("Status");
  if (status >= 10 && status <= 12) {
    p.SetProjectState(static_cast<uint8_t>(status - 10));
  } else {
    ShowPlainMessage(Format("Ongeldige projectstatus: %d", status));
    p.SetProjectState(0);
  }
  LeesKlant(rij, *p.GetKlant());
  p.SetContactpersoonNaam(rij.S("ContactPersoon"));
  p.SetContactpersoonTel(rij.S("ContactPersoonTel"));
  p.SetContactpersoonEmail(rij.S("ContactPersoonEmail"));
  p.SetTelefoon(rij.S("telefoon"));
  p.SetWerkStraat(rij.S("straat"));
  p.SetWerkPostcode(rij.S("postcode"));
  p.SetWerkPlaats(rij.S("plaats"));
  p.SetWerkLand(rij.S("land"));
  if (TGlasPrijsCalculator* glas = p.GetGlasPrijsCalculator()) {
    glas->SetMinEenheid(0, static_cast<float>(rij.D("SGMinEenh")));
    glas->SetMinEenheid(1, static_cast<float>(rij.D("NSGMinEenh")));
    glas->SetNeedsSaving(false);
  }
  if (!p.IsRegiewerk() && calcClassId != -1 && p.GetCalcOf() == nullptr) {
    std::unique_ptr<TBaseCalc> calc = CreateCalc(calcClassId, rij.I("WerkMateriaalID"), &p);
    if (calc == nullptr)
      DebugMessage(Format("Kan calculatieID niet lezen bij project met ID: %d", p.GetID()));
    else
      p.SetCalc(std::move(calc));
  }
  p.SetNeedsSaving(false);
  ZYL_ASSERT(!p.NeedsSaving(), "project moet opgeslagen worden na het lezen");
}

void TKluisData::LoadProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "LoadProject zonder id");
  TKluisRij rij(*this, GetPooledQuery(19, {SqlName(kProjectTabel), p.GetID()}, kZyl2));
  if (!rij.Next()) {
    ShowMessageFmtBeep("Kan project met id: %d niet vinden", p.GetID());
    return;
  }
  ReadProject(rij, p);
}

void TKluisData::SaveNewProject(TProject& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewProject van een opgeslagen project");
  ZYL_ASSERT(p.GetKlant() != nullptr, "SaveNewProject zonder klant");
  VoegIn(*this, kProjectTabel, p, ProjectWaarden);
}

void TKluisData::UpdateProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "UpdateProject zonder id");
  ZYL_ASSERT(p.GetKlant() != nullptr, "UpdateProject zonder klant");
  WerkBij(*this, kProjectTabel, p, ProjectWaarden);
}

void TKluisData::UpdateProjectKlant(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "UpdateProjectKlant zonder project-id");
  ZYL_ASSERT(p.GetKlant() != nullptr && p.GetKlant()->GetID() != -1,
             "UpdateProjectKlant zonder opgeslagen klant");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  KlantWaarden(*p.GetKlant(), names, values);
  UpdateRecord(kZyl2, kProjectTabel, p.GetID(), names, values);
}

void TKluisData::DeleteProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "DeleteProject zonder id");
  DeleteById(p.GetID(), kProjectTabel, kZyl2, "Kan project met ID: %d niet wissen");
}

void TKluisData::SetLaatstGeopend(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "SetLaatstGeopend zonder id");
  WithPooledQuery(19, {SqlName(kProjectTabel), p.GetID()}, kZyl2, [&](TKluisQuery& q) {
    q.Open();
    if (!q.IsEmpty()) {
      q.Edit();
      q.FieldByName("laatstGeopend").SetAsString(DateTimeToYMDHMSText(p.GetLaatstGeopend()));
      q.Post();
    }
  });
}

// ---- The calculation row ---------------------------------------------------------------

void TKluisData::LoadProjectWerkmateriaal(TProject& p) {
  TKluisRij rij(*this, GetPooledQuery(31, {p.GetID()}, kZyl2));
  if (!rij.Next()) {
    DebugMessage(
        Format("Kan project met ID: %d niet vinden in loadwerkmateriaal voor project", p.GetID()));
    return;
  }
  TBaseCalc* calc = p.GetCalcOf();
  if (calc == nullptr) return;
  const int id = rij.I("werkmateriaalID");
  if (calc->GetID() != id) calc->SetID(id);
  LoadCalc(*calc);
}

void TKluisData::ReadBouwplaatsFactoren(TDataRij& dataRij, TBaseCalc& calc) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    calc.SetBouwplaatsFactor(i, ClampBouwplaatsFactor(i, rij.I(BouwplaatsFactorVeld(i))));
}

void TKluisData::LoadCalc(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "LoadCalc zonder id");
  TKluisRij rij(*this, GetPooledQuery(32, {calc.GetID()}, kZyl2));
  if (!rij.Next()) {
    DebugMessage(Format("Kan ID: %d van de offerte niet vinden", calc.GetID()));
    return;
  }
  const bool needsSaving = calc.NeedsSaving();
  if (auto* full = dynamic_cast<TCalc*>(&calc)) {
    full->SetExtraArtMarge(rij.M("extraArtMargePerc"));
    TGlasLocatie locatie;
    locatie.hoogte = rij.I("glashoogte");
    locatie.regio = rij.I("glasRegioNr");
    locatie.bebouwd = rij.B("glasbebouwd");
    full->SetGlasLocatie(locatie);
  }
  calc.SetBeschrijving(rij.S("opmerking"));
  ReadBouwplaatsFactoren(rij, calc);
  calc.SetNeedsSaving(needsSaving);
}

void TKluisData::LoadWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "LoadWerkmateriaal zonder id");
  TKluisRij rij(*this, GetPooledQuery(32, {calc.GetID()}, kZyl2));
  if (!rij.Next()) {
    ShowPlainMessage(
        Format("Kan offerte met ID: %d niet vinden bij het laden van de bouwplaatsFactoren",
               calc.GetID()));
    return;
  }
  ReadBouwplaatsFactoren(rij, calc);
}

void TKluisData::UpdateWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "UpdateWerkmateriaal zonder id");
  const bool found =
      BewerkRij(kZyl2, kCalcTabel, calc.GetID(), 32, {calc.GetID()}, [&](TDataSet& ds) {
        for (int i = 0; i < BouwplaatsFactorCount; ++i)
          ds.FieldByName(BouwplaatsFactorVeld(i)).SetAsInteger(calc.GetBouwplaatsFactor(i));
      });
  if (!found)
    DebugMessage(
        Format("Kan offerte met ID: %d niet vinden in updateBouwplaatsFactoren", calc.GetID()));
}

namespace {

// The glass information in the calculation row's glass columns; the
// validity column says whether the glass wizard may use it.
void VoegGlasInfoToe(const TCalc& calc, std::vector<std::string>& names,
                     std::vector<TDbValue>& values) {
  const TGlasLocatie& locatie = calc.GetGlasLocatie();
  const bool geldig = locatie.hoogte >= 1 && locatie.regio >= 1 && locatie.regio <= 3;
  names.insert(names.end(), {"glasInfoIsValid", "glasRegioNr", "glashoogte", "glasbebouwd"});
  values.insert(values.end(), {geldig, locatie.regio, locatie.hoogte, locatie.bebouwd});
}

}  // namespace

void TKluisData::UpdateCalc(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "UpdateCalc zonder id");
  UpdateWerkmateriaal(calc);
  std::vector<std::string> names = {"opmerking"};
  std::vector<TDbValue> values = {calc.GetBeschrijving()};
  if (auto* full = dynamic_cast<TCalc*>(&calc)) {
    names.push_back("extraArtMargePerc");
    values.push_back(TDbMoney{full->GetExtraArtMarge()});
    VoegGlasInfoToe(*full, names, values);
  }
  UpdateRecord(kZyl2, kCalcTabel, calc.GetID(), names, values);
}

void TKluisData::SaveNewWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() == -1, "SaveNewWerkmateriaal van een opgeslagen calculatie");
  std::vector<std::string> names = {"toon", "opmerking"};
  std::vector<TDbValue> values = {true, calc.GetBeschrijving()};
  if (auto* full = dynamic_cast<TCalc*>(&calc)) {
    names.push_back("extraArtMargePerc");
    values.push_back(TDbMoney{full->GetExtraArtMarge()});
    VoegGlasInfoToe(*full, names, values);
  }
  int id = -1;
  InsertRecord(kZyl2, kCalcTabel, names, values, id);
  calc.SetID(id);
}

void TKluisData::DeleteWerkmateriaal(TBaseCalc& calc) {
  if (calc.GetID() == -1) return;
  DeleteById(calc.GetID(), kCalcTabel, kZyl2, "Kan offerte met ID: %d niet wissen");
}

// ---- Main parts and project parts -------------------------------------------------------

void TKluisData::LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) {
  std::vector<int> gelezen;
  TKluisRij rij(*this, GetPooledQuery(15, {calc.GetID()}, kZyl2));
  while (rij.Next()) {
    auto deel = std::make_unique<THoofdProjectdeel>(rij.I("ID"), true);
    deel->SetOrigin(OriginGebruiker);
    deel->SetOwner(&calc);
    deel->SetName(rij.S("beschrijving"));
    deel->SetBeschrijving(rij.S("opmerking"));
    deel->SetAantal(rij.I("aantal"));
    deel->SetOrder(rij.I("volgNr"));
    deel->SetNeedsSaving(false);
    gelezen.push_back(deel->GetID());
    list.Add(deel.release());
  }
  LeesBoomVooruit(calc, gelezen);
}

namespace {

void HoofddeelWaarden(THoofdProjectdeel& d, std::vector<std::string>& names,
                      std::vector<TDbValue>& values) {
  names = {"beschrijving", "opmerking", "offerte", "volgnr", "aantal"};
  values = {d.GetName(), d.GetBeschrijving(), OwnerId(d), d.GetOrderNr(), d.GetAantal()};
}

void ProjectdeelWaarden(TBaseProjectDeel& d, std::vector<std::string>& names,
                        std::vector<TDbValue>& values) {
  auto* hoofddeel = dynamic_cast<THoofdProjectdeel*>(d.GetOwner());
  ZYL_ASSERT(hoofddeel != nullptr && hoofddeel->GetID() != -1,
             "projectdeel zonder opgeslagen hoofdprojectdeel");
  ZYL_ASSERT(d.GetOrderNr() >= 0, "projectdeel met een negatief volgnummer");
  names = {"beschrijving", "opmerking", "hoofdProjectdeel", "volgNr", "toon", "aantal"};
  values = {d.GetName(),    d.GetBeschrijving(), hoofddeel->GetID(),
            d.GetOrderNr(), d.IsVisible(),       d.GetAantal()};
}

}  // namespace

void TKluisData::SaveNewHoofdProjectdeel(THoofdProjectdeel& d) {
  VoegIn(*this, kHoofddeelTabel, d, HoofddeelWaarden);
}

void TKluisData::UpdateHoofdProjectdeel(THoofdProjectdeel& d) {
  ZYL_ASSERT(d.GetID() != -1, "UpdateHoofdProjectdeel zonder id");
  WerkBij(*this, kHoofddeelTabel, d, HoofddeelWaarden);
}

void TKluisData::DeleteHoofdProjectdeel(THoofdProjectdeel& d) {
  DeleteById(d.GetID(), "HoofdProjectdeel", kZyl2, "Kan hoofdprojectdeel met ID: %d niet wissen");
}

void TKluisData::LoadProjectdelenVanKlasse(THoofdProjectdeel& hoofddeel, TClass cls,
                                           TPrjCompList& list) {
  ZYL_ASSERT(hoofddeel.GetID() != -1, "projectdelen van een niet opgeslagen hoofdprojectdeel");
  std::unique_ptr<TDataRij> rijen =
      RijenVan(&TBoomVooruit::delen, hoofddeel.GetID(), 0, 59, {hoofddeel.GetID()});
  TKluisRij& rij = AlsKluisRij(*rijen);
  while (rij.Next()) {
    std::unique_ptr<TBaseProjectDeel> deel(
        static_cast<TBaseProjectDeel*>(NewIdObject(cls, -1, true)));
    deel->SetOwner(&hoofddeel);
    deel->SetID(rij.I("id"));
    deel->SetOrigin(OriginGebruiker);
    deel->SetName(rij.S("beschrijving"));
    deel->SetOrder(rij.I("volgnr"));
    deel->SetAantal(rij.I("aantal"));
    deel->SetBeschrijving(rij.S("opmerking"));
    deel->SetNeedsSaving(false);
    list.Add(deel.release());
  }
}

void TKluisData::LoadProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) {
  LoadProjectdelenVanKlasse(d, Tprojectdeel::StaticClass(), list);
}

void TKluisData::LoadSdProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) {
  LoadProjectdelenVanKlasse(d, TSdProjectDeel::StaticClass(), list);
}

void TKluisData::SaveNewProjectdeel(TBaseProjectDeel& d) {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ProjectdeelWaarden(d, names, values);
  int id = -1;
  InsertRecord(kZyl2, kProjectdeelTabel, names, values, id);
  ZYL_ASSERT(id >= 0, "projectdeel zonder id na het opslaan");
  d.SetID(id);
}

void TKluisData::UpdateProjectdeel(TBaseProjectDeel& d) {
  ZYL_ASSERT(d.GetID() >= 0, "UpdateProjectdeel zonder id");
  WerkBij(*this, kProjectdeelTabel, d, ProjectdeelWaarden);
}

void TKluisData::DeleteProjectdeel(TBaseProjectDeel& d) {
  ZYL_ASSERT(d.GetID() != -1, "DeleteProjectdeel zonder id");
  DeleteRecord("Projectdeel", kZyl2, d.GetID());
}

// ---- Lines of the full calculation ------------------------------------------------------

namespace {

void RegelWaarden(TProjectDeelRegel& r, std::vector<std::string>& names,
                  std::vector<TDbValue>& values) {
  ZYL_ASSERT(r.GetBouwdeel() != nullptr, "regel zonder bouwdeel");
  names = {"bouwdeelNaam", "beschrijving",  "projectdeelID", "volgNr",
           "toon",         "bouwdeelsoort", "aantal"};
  values = {r.GetName(),   r.GetBeschrijving(),      OwnerId(r),   r.GetOrderNr(),
            r.IsVisible(), r.GetBouwdeel()->GetID(), r.GetAantal()};
}

}  // namespace

void TKluisData::LoadProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) {
  ZYL_ASSERT(d.GetID() != -1, "regels van een niet opgeslagen projectdeel");
  std::unique_ptr<TDataRij> rijen = RijenVan(&TBoomVooruit::regels, d.GetID(), 0, 21, {d.GetID()});
  TKluisRij& rij = AlsKluisRij(*rijen);
  while (rij.Next()) {
    auto regel = std::make_unique<TProjectDeelRegel>(rij.I("id"), true);
    regel->SetOwner(&d);
    regel->SetOrigin(OriginGebruiker);
    regel->SetOrder(rij.I("volgNr"));
    regel->SetName(rij.S("bouwdeelnaam"));
    regel->SetBeschrijving(rij.S("beschrijving"));
    regel->SetAantal(rij.I("aantal"));
    regel->SetBouwdeel(SessionData().GetBouwdeelById(rij.I("bouwdeelSoort")));
    regel->SetNeedsSaving(false);
    list.Add(regel.release());
  }
}

void TKluisData::SaveNewProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() == -1, "SaveNewProjectdeelRegel van een opgeslagen regel");
  ZYL_ASSERT(OwnerId(r) != -1, "regel zonder opgeslagen projectdeel");
  VoegIn(*this, kRegelTabel, r, RegelWaarden);
}

void TKluisData::UpdateProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() != -1, "UpdateProjectdeelRegel zonder id");
  WerkBij(*this, kRegelTabel, r, RegelWaarden);
}

void TKluisData::DeleteProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() != -1, "DeleteProjectdeelRegel zonder id");
  DeleteRecord("ProjectdeelRegel", kZyl2, r.GetID());
}

// ---- Measured building parts ------------------------------------------------------------

std::string TKluisData::DimensionColumnName(const TAfmeting& afmeting) {
  if (afmeting.InheritsFrom(TAantalAfmeting::StaticClass())) return "aantal";
  const std::string name = afmeting.ClassName();
  ZYL_ASSERT(name.size() > 1 && name[0] == 'T', "afmeting zonder klassenaam");
  return name.substr(1);
}

namespace {

// The stored dimensions of a measurement statement: every entry but an own
// count, which the operation keeps.
template <class F>
void ForEachStoredAfmeting(TMeetstaat& meetstaat, F f) {
  for (int i = 0; i < meetstaat.AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat.GetAfmeting(i);
    if (afmeting->InheritsFrom(TEigenAantal::StaticClass())) continue;
    f(*afmeting, TKluisData::DimensionColumnName(*afmeting));
  }
}

TDbValue AfmetingWaarde(const TAfmeting& afmeting) {
  if (afmeting.IsGeheel()) return afmeting.GetIntWaarde();
  ZYL_ASSERT(afmeting.IsDecimaal(), "afmeting die geen maat en geen aantal is");
  return afmeting.GetWaarde() / 10000.0;
}

void LeesAfmeting(TKluisRij& rij, TAfmeting& afmeting, const std::string& column) {
  if (afmeting.IsGeheel()) {
    afmeting.SetIntWaarde(rij.I(column));
  } else {
    ZYL_ASSERT(afmeting.IsDecimaal(), "afmeting die geen maat en geen aantal is");
    afmeting.SetWaarde(std::llround(rij.D(column) * 10000.0));
  }
  afmeting.SetNeedsSaving(false);
}

void ConcrBouwdeelWaarden(TconcrBouwdeel& b, std::vector<std::string>& names,
                          std::vector<TDbValue>& values) {
  ZYL_ASSERT(b.GetBouwdeel() != nullptr, "concreet bouwdeel zonder bouwdeel");
  names = {"bouwdeelID", "omschrijving"};
  values = {b.GetBouwdeel()->GetID(), b.GetName()};
  ForEachStoredAfmeting(*b.GetMeetstaat(), [&](TAfmeting& a, const std::string& column) {
    names.push_back(column);
    values.push_back(AfmetingWaarde(a));
  });
}

}  // namespace

void TKluisData::ReadConcrBouwdeel(TDataRij& dataRij, TProjectDeelRegel& regel,
                                   TPrjCompList& list) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  TBouwdeel* bouwdeel = SessionData().GetBouwdeelById(rij.I("bouwdeelId"));
  ZYL_ASSERT(bouwdeel != nullptr,
             Format("concreet bouwdeel %d met een onbekend bouwdeel", rij.I("id")));
  auto deel = std::make_unique<TconcrBouwdeel>(&regel, bouwdeel);
  deel->SetID(rij.I("id"));
  deel->SetOrigin(OriginGebruiker);
  deel->SetName(rij.S("omschrijving"));
  ForEachStoredAfmeting(*deel->GetMeetstaat(), [&](TAfmeting& a, const std::string& column) {
    LeesAfmeting(rij, a, column);
  });
  deel->GetMeetstaat()->SetNeedsSaving(false);
  deel->SetNeedsSaving(false);
  list.Add(deel.release());
}

void TKluisData::LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) {
  ZYL_ASSERT(regel.GetID() != -1, "bouwdelen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      RijenVan(&TBoomVooruit::bouwdelen, regel.GetID(), 0, 16, {regel.GetID()});
  while (rij->Next())
    ReadConcrBouwdeel(*rij, regel, list);
}

void TKluisData::SaveNewConcrBouwdeel(TconcrBouwdeel& b) {
  ZYL_ASSERT(b.GetID() == -1, "SaveNewConcrBouwdeel van een opgeslagen bouwdeel");
  ZYL_ASSERT(OwnerId(b) != -1, "concreet bouwdeel zonder opgeslagen regel");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ConcrBouwdeelWaarden(b, names, values);
  names.insert(names.begin(), "projectDeelRegelID");
  values.insert(values.begin(), OwnerId(b));
  names.push_back("volgnr");
  values.push_back(b.GetOrderNr());
  names.push_back("toon");
  values.push_back(b.IsVisible());
  int id = -1;
  InsertRecord(kZyl2, kBouwdeelTabel, names, values, id);
  b.SetID(id);
}

void TKluisData::UpdateConcrBouwdeel(TconcrBouwdeel& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateConcrBouwdeel zonder id");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ConcrBouwdeelWaarden(b, names, values);
  // Order and line stay as stored.
  if (!BewerkRij(kZyl2, kBouwdeelTabel, b.GetID(), 19, {SqlName(kBouwdeelTabel), b.GetID()},
                 [&](TDataSet& ds) { WriteFields(ds, names, values); }))
    throw EZylException(Format("Kan concreet bouwdeel met id: %d niet bijwerken", b.GetID()));
}

void TKluisData::DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "bouwdelen wissen van een niet opgeslagen regel");
  ExecPooled(26, {regel.GetID()}, kZyl2);
}

void TKluisData::DeleteConcrBouwdeel(TPrjComp* regel, TconcrBouwdeel& b) {
  ZYL_ASSERT(regel != nullptr && regel->GetID() != -1, "bouwdeel wissen zonder opgeslagen regel");
  DeleteRecord(kBouwdeelTabel, kZyl2, b.GetID());
}

// ---- Operations and loose operations ----------------------------------------------------

std::string TKluisData::LosseBewerkingAfmetingVeld(const TAfmeting& afmeting) {
  if (afmeting.InheritsFrom(TAantalAfmeting::StaticClass())) return "aantal";
  ZYL_ASSERT(afmeting.InheritsFrom(TOmtrekAfmeting::StaticClass()),
             "losse bewerking met een afmeting die geen aantal of omtrek is");
  return "lengte";
}

namespace {

// The columns both kinds of operation rows share (insert order).
void BewerkingWaarden(TconcrBewerking& b, std::vector<std::string>& names,
                      std::vector<TDbValue>& values) {
  names = {"Omschrijving", "toon",        "Volgnr",    "projectdeelRegelID", "normtijd",
           "normtijdbron", "bewerkingID", "formuleID", "SysteemID"};
  values = {b.GetName(),
            b.IsVisible(),
            b.GetOrderNr(),
            OwnerId(b),
            TDbMoney{b.GetNormTijd()},
            NormTijdBronToCode(b.GetNormTijdBron()),
            TKluisData::GetIdOrNone(b.GetBewerking()),
            TKluisData::GetIdOrNone(b.GetFormule()),
            TKluisData::GetIdOrNone(b.GetSysteem())};
}

double TotaalAfmetingen(TconcrBewerking& b) {
  TTotAfmeting* totaal = b.GetTotAfmeting();
  return totaal != nullptr ? static_cast<double>(totaal->GetWaarde()) / 10000.0 : 0.0;
}

// The fields of both kinds of operation row up to the formula: answers false
// (and the operation is dropped) when a stored formula is gone.
void LeesBewerkingKop(TKluisRij& rij, TconcrBewerking& b) {
  b.SetID(rij.I("id"));
  b.SetVisible(rij.B("toon"));
  b.SetName(rij.S("omschrijving"));
  b.SetOrder(rij.I("volgnr"));
}

}  // namespace

bool TKluisData::ReadConcrBewerking(TDataRij& dataRij, TconcrBewerking& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  LeesBewerkingKop(rij, b);
  const int systeemId = rij.I("systeemID");
  if (systeemId != -1) {
    TSysteem* systeem = SessionData().GetSysteemById(systeemId);
    if (systeem == nullptr)
      DebugMessage(
          Format("Kan het systeem (%d) van bewerking (%d) niet vinden", systeemId, b.GetID()));
    else
      b.SetSysteem(systeem);
  }
  const int bewerkingId = rij.I("bewerkingID");
  TBewerking* bewerking = SessionData().GetBewerkingById(bewerkingId);
  if (bewerking == nullptr)
    DebugMessage(Format("Kan de soort bewerking bij bewerking (%d) met ID: %d niet vinden",
                        b.GetID(), bewerkingId));
  b.SetBewerking(bewerking);
  const int formuleId = rij.I("formuleID");
  if (formuleId >= 0) {
    TFormule* formule = SessionData().GetFormuleById(formuleId);
    if (formule == nullptr) {
      DebugMessage(Format("Kan de formule met id: %d in bewerking (id=%d, naam=%s) niet vinden",
                          formuleId, b.GetID(), b.GetName()));
      return false;
    }
    b.SetFormule(formule);
  }
  b.SetNormTijd(rij.M("normtijd"));
  b.SetNormTijdBron(NormTijdBronFromCode(rij.I("normtijdbron")));
  b.SetNormSoort(NormClassFromCode(rij.I("normsoort")));
  b.SetNeedsSaving(false);
  return true;
}

void TKluisData::LoadConcrBewerkingen(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "bewerkingen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      RijenVan(&TBoomVooruit::bewerkingen, regel.GetID(), 0, 29, {regel.GetID()});
  while (rij->Next()) {
    auto b = std::make_unique<TconcrBewerking>();
    b->SetOwner(&regel);
    if (!ReadConcrBewerking(*rij, *b)) continue;
    b->SetOrigin(OriginGebruiker);
    b->SetNeedsSaving(false);
    regel.AddBewerking(b.release(), false);
  }
}

void TKluisData::SaveNewConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(OwnerId(b) != -1, "bewerking zonder opgeslagen regel");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  BewerkingWaarden(b, names, values);
  names.push_back("normsoort");
  values.push_back(TKluisData::NormCodeOfClass(b.GetNormSoort()));
  names.push_back("totaalAfmetingen");
  values.push_back(TotaalAfmetingen(b));
  int id = -1;
  InsertRecordWithId(kZyl2, kBewerkingTabel, names, values, id);
  b.SetID(id);
}

void TKluisData::UpdateConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateConcrBewerking zonder id");
  ZYL_ASSERT(OwnerId(b) != -1, "bewerking zonder opgeslagen regel");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  BewerkingWaarden(b, names, values);
  names.push_back("normsoort");
  values.push_back(TKluisData::NormCodeOfClass(b.GetNormSoort()));
  UpdateRecord(kZyl2, kBewerkingTabel, b.GetID(), names, values);
}

void TKluisData::DeleteConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "DeleteConcrBewerking zonder id");
  DeleteById(b.GetID(), "prjdeelRglBewerkingen", kZyl2, "Kan bewerking met ID %d niet wissen.");
}

void TKluisData::ReadLosseBewerking(TDataRij& dataRij, TConcrBewEigenAfmeting& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  LeesBewerkingKop(rij, b);
  const int systeemId = rij.I("systeemID");
  if (systeemId != -1) {
    TSysteem* systeem = SessionData().GetSysteemById(systeemId);
    if (systeem == nullptr)
      DebugMessage(Format("Kan het systeem (%d) van losse bewerking (%d) niet vinden", systeemId,
                          b.GetID()));
    else
      b.SetSysteem(systeem);
  }
  const int formuleId = rij.I("formuleID");
  ZYL_ASSERT(formuleId >= 0, Format("losse bewerking (%d) zonder formule", b.GetID()));
  TFormule* formule = SessionData().GetFormuleById(formuleId);
  if (formule == nullptr)
    DebugMessage(
        Format("Kan de formule (%d) van bewerking (%d) niet vinden", formuleId, b.GetID()));
  else if (!formule->HasEigenAfmeting())
    DebugMessage(
        Format("De formule (%d) van losse bewerking (%d) is niet geschikt voor een losse bewerking",
               formuleId, b.GetID()));
  if (formule != nullptr) b.SetFormule(formule);
  const int bewerkingId = rij.I("bewerkingID");
  TBewerking* bewerking = SessionData().GetBewerkingById(bewerkingId);
  if (bewerking == nullptr)
    DebugMessage(Format("Kan de soort bewerking bij bewerking (%d) met ID: %d niet vinden",
                        b.GetID(), bewerkingId));
  b.SetBewerking(bewerking);
  b.SetNormTijd(rij.M("normtijd"));
  b.SetNormTijdBron(NormTijdBronFromCode(rij.I("normtijdbron")));
  if (TAfmeting* eigen = b.GetEigenAfmeting()) {
    b.SetEigenAfmeting(std::llround(rij.D(LosseBewerkingAfmetingVeld(*eigen)) * 10000.0));
    b.SetEigenAfmetingNeedsSaving(false);
  }
  b.SetNeedsSaving(false);
}

void TKluisData::LoadLosseBewerkingen(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "losse bewerkingen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      RijenVan(&TBoomVooruit::losse, regel.GetID(), 0, 40, {regel.GetID()});
  while (rij->Next()) {
    auto b = std::make_unique<TConcrBewEigenAfmeting>();
    b->SetOwner(&regel);
    ReadLosseBewerking(*rij, *b);
    b->SetOrigin(OriginGebruiker);
    b->SetNeedsSaving(false);
    regel.AddLosseBewerking(b.release(), false);
  }
}

namespace {

void LosseWaarden(TConcrBewEigenAfmeting& b, std::vector<std::string>& names,
                  std::vector<TDbValue>& values) {
  ZYL_ASSERT(OwnerId(b) != -1, "losse bewerking zonder opgeslagen regel");
  ZYL_ASSERT(b.GetFormule() != nullptr, "losse bewerking zonder formule");
  BewerkingWaarden(b, names, values);
  TAfmeting* eigen = b.GetEigenAfmeting();
  ZYL_ASSERT(eigen != nullptr, "losse bewerking zonder eigen afmeting");
  const std::string veld = TKluisData::LosseBewerkingAfmetingVeld(*eigen);
  names.push_back(veld);
  if (veld == "aantal")
    values.push_back(static_cast<int>(std::llround(eigen->GetWaarde() / 10000.0)));
  else
    values.push_back(eigen->GetWaarde() / 10000.0);
}

}  // namespace

void TKluisData::SaveNewLosseBewerking(TConcrBewEigenAfmeting& b) {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  LosseWaarden(b, names, values);
  names.push_back("totaalAfmetingen");
  values.push_back(TotaalAfmetingen(b));
  int id = -1;
  InsertRecord(kZyl2, kLosseTabel, names, values, id);
  b.SetID(id);
}

void TKluisData::UpdateLosseBewerking(TConcrBewEigenAfmeting& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateLosseBewerking zonder id");
  WerkBij(*this, kLosseTabel, b, LosseWaarden);
}

void TKluisData::DeleteLosseBewerking(TConcrBewEigenAfmeting& b) {
  DeleteById(b.GetID(), "prjdeelRglLosseBewerkingen", kZyl2,
             "Kan losse bewerking met ID %d niet wissen.");
}

// ---- Calculation articles ---------------------------------------------------------------

void TKluisData::ReadConcrArtikel(TDataRij& dataRij, TconcrBewerking& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  const int artikelId = rij.I("artikel");
  TArtikel* artikel = SessionData().GetArtikelById(artikelId);
  TZylSessionCatalogus* catalogus = ProjectSessieLijsten();
  TArtikelGroep* groep = catalogus != nullptr ? catalogus->GetArtikelGroepById(artikelId) : nullptr;
  if (artikel == nullptr && groep == nullptr) {
    ShowMessageBeep(
        Format("Kan het soort artikel met id: %d niet vinden bij bewerking %s in  project",
               artikelId, b.GetName()));
    return;
  }
  auto owned = std::make_unique<TConcrArtikel>(rij.I("id"), true);
  TConcrArtikel* a = owned.get();
  a->SetBewerking(&b);
  if (artikel != nullptr) {
    a->SetArtikel(artikel, &b);
  } else {
    DebugMessage(Format("Kan bij artikel met ID %d het artikelsoort met ID %d niet vinden",
                        rij.I("id"), artikelId));
  }
  a->SetArtikelGroep(
      groep != nullptr ? groep : (artikel != nullptr ? artikel->GetArtikelGroep() : nullptr));
  const int soortId = rij.I("verpSoort");
  if (soortId == -1 || catalogus == nullptr) {
    a->AssignVerpakking(nullptr);
  } else {
    auto verpakking = std::make_unique<TVerpakking>(a);
    verpakking->SetGegevens(catalogus->GetVerpakkingSoortById(soortId),
                            SessionData().GetEenheidById(rij.I("verpEenh")), rij.D("verpSize"));
    a->AssignVerpakking(std::move(verpakking));
  }
  a->SetID(rij.I("id"));
  a->SetVisible(rij.B("toon"));
  a->SetName(rij.S("Omschrijving"));
  a->SetNormVerbruik(rij.D("normVerbruik"));
  a->SetNormVerbruikBron(NormTijdBronFromCode(rij.I("normverbruikbron")));
  a->SetOrigin(OriginGebruiker);
  a->SetPrijs(PrijsVerkoop, rij.M("normVerkPrijs"));
  a->SetNeedsSaving(false);
  b.AddChild(0, owned.release(), false);
}

void TKluisData::LoadConcrArtikelen(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "artikelen van een niet opgeslagen bewerking");
  std::unique_ptr<TDataRij> rij =
      RijenVan(&TBoomVooruit::artikelen, b.GetID(), b.ClassID(), 30, {b.GetID(), b.ClassID()});
  while (rij->Next())
    ReadConcrArtikel(*rij, b);
}

void TKluisData::LoadConcrArtikelenVoorBewerkingen(TPrjCompList& bewerkingen) {
  if (bewerkingen.Count() == 0) return;
  TSqlIntList ids;
  for (TPrjComp* b : bewerkingen)
    ids.values.push_back(b->GetID());
  TKluisRij rij(*this, GetPooledQuery(52, {ids}, kZyl2));
  while (rij.Next()) {
    auto* b = dynamic_cast<TconcrBewerking*>(bewerkingen.FindByID(rij.I("concrBewerking")));
    if (b == nullptr || b->IsArtikelGeladen()) continue;
    b->SetArtikelGeladen(true);
    ReadConcrArtikel(rij, *b);
  }
}

namespace {

void ConcrArtikelWaarden(TConcrArtikel& a, std::vector<std::string>& names,
                         std::vector<TDbValue>& values) {
  TconcrBewerking* b = a.GetConcrBewerking();
  ZYL_ASSERT(b != nullptr && b->GetID() != -1, "artikel zonder opgeslagen bewerking");
  ZYL_ASSERT(a.GetArtikel() != nullptr || a.GetArtikelGroep() != nullptr,
             "artikel zonder artikel en artikelgroep");
  int soortId = -1;
  int eenheidId = -1;
  double size = -1;
  a.GetVerpakkingGegevens(soortId, eenheidId, size);
  names = {
      "toon",         "artikel",          "artikelgroep", "concrBewerking", "concrBewerkingClass",
      "omschrijving", "normverbruikbron", "normverbruik", "normVerkPrijs",  "verpSoort",
      "verpEenh",     "verpSize"};
  values = {a.IsVisible(),
            a.GetArtikel() != nullptr ? a.GetArtikel()->GetID() : a.GetArtikelGroep()->GetID(),
            TKluisData::GetIdOrNone(a.GetArtikelGroep()),
            b->GetID(),
            b->ClassID(),
            a.GetName(),
            NormTijdBronToCode(a.GetNormVerbruikBron()),
            a.GetNormVerbruik(),
            TDbMoney{a.GetPrijs(PrijsVerkoop)},
            soortId,
            eenheidId,
            size};
}

}  // namespace

void TKluisData::SaveNewConcrArtikel(TConcrArtikel& a) {
  if (a.GetID() != -1) {
    ShowPlainMessage("Fout in saveNewConcrArtikel:  " + std::to_string(a.GetID()));
    a.update();
    return;
  }
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ConcrArtikelWaarden(a, names, values);
  int id = -1;
  InsertRecord(kZyl2, kConcrArtikelTabel, names, values, id);
  a.SetOrigin(OriginGebruiker);
  a.SetID(id);
}

void TKluisData::UpdateConcrArtikel(TConcrArtikel& a) {
  ZYL_ASSERT(a.GetID() != -1, "UpdateConcrArtikel zonder id");
  WerkBij(*this, kConcrArtikelTabel, a, ConcrArtikelWaarden);
}

void TKluisData::DeleteConcrArtikel(TConcrArtikel& a) {
  DeleteById(a.GetID(), kConcrArtikelTabel, kZyl2,
             "Kan verbruik met id %d van artikel niet wissen");
}

// ---- The line loader's joins ------------------------------------------------------------

TMemIdTabel* TKluisData::AcquireMemTable() {
  idTabellen_.push_back(std::make_unique<TKluisIdTabel>(AcquirePooledMemTable()));
  return idTabellen_.back().get();
}

void TKluisData::ReleaseMemTable(TMemIdTabel* tabel) {
  for (auto it = idTabellen_.begin(); it != idTabellen_.end(); ++it) {
    if (it->get() != tabel) continue;
    ReleasePooledMemTable(static_cast<TKluisIdTabel&>(**it).Table());
    idTabellen_.erase(it);
    return;
  }
  ZYL_ASSERT(false, "ReleaseMemTable: de tabel komt niet van deze datalaag");
}

std::unique_ptr<TDataRij> TKluisData::OpenRegelKinderen(const std::string& tabel,
                                                        TMemIdTabel& ids) {
  auto& idTabel = static_cast<TKluisIdTabel&>(ids);
  const std::string naam = LowerCaseText(tabel);
  TGelezenTabel TBoomVooruit::*vooruit =
      naam == "prjdeelrglbouwdeel"           ? &TBoomVooruit::bouwdelen
      : naam == "prjdeelrglbewerkingen"      ? &TBoomVooruit::bewerkingen
      : naam == "prjdeelrgllossebewerkingen" ? &TBoomVooruit::losse
                                             : nullptr;
  if (vooruit != nullptr && AlleVooruitGelezen(vooruit, idTabel.Ids(), 0)) {
    // As the statement gives them: in the order of volgnr, rows of equal
    // volgnr in the order stored.
    TGelezenRijen rijen = NeemVooruitGelezen(vooruit, idTabel.Ids(), 0);
    if (!rijen.empty()) {
      const size_t volgnr = rijen.front()->Kolommen().Positie("volgnr");
      std::stable_sort(rijen.begin(), rijen.end(), [volgnr](const auto& a, const auto& b) {
        return a->I(volgnr) < b->I(volgnr);
      });
    }
    return std::make_unique<TKluisRij>(std::move(rijen));
  }
  return std::make_unique<TKluisRij>(
      *this,
      GetPooledQuery(60, {SqlName(tabel), SqlName(idTabel.GevuldeTable().TableName())}, kZyl2));
}

std::unique_ptr<TDataRij> TKluisData::OpenConcrArtikelen(TMemIdTabel& ids, int bewerkingClassId) {
  auto& idTabel = static_cast<TKluisIdTabel&>(ids);
  if (AlleVooruitGelezen(&TBoomVooruit::artikelen, idTabel.Ids(), bewerkingClassId))
    return std::make_unique<TKluisRij>(
        NeemVooruitGelezen(&TBoomVooruit::artikelen, idTabel.Ids(), bewerkingClassId));
  return std::make_unique<TKluisRij>(
      *this,
      GetPooledQuery(61, {SqlName(idTabel.GevuldeTable().TableName()), bewerkingClassId}, kZyl2));
}

// ---- Reading ahead ----------------------------------------------------------------------

namespace {

// The tables below a calculation: a write to any of them drops what was
// read ahead.
bool IsBoomTabel(const std::string& tabel) {
  static const char* const kBoom[] = {"hoofdprojectdeel",           "projectdeel",
                                      "projectdeelregel",           "sdprojectdeelregel",
                                      "prjdeelrglbouwdeel",         "prjdeelrglbewerkingen",
                                      "prjdeelrgllossebewerkingen", "concrartikel"};
  const std::string naam = LowerCaseText(TrimText(tabel));
  return std::find(std::begin(kBoom), std::end(kBoom), naam) != std::end(kBoom);
}

}  // namespace

void TKluisData::VergeetVooruitGelezenRijen(const std::string& tabel) {
  if (vooruit_ != nullptr && (tabel.empty() || IsBoomTabel(tabel))) vooruit_.reset();
}

std::unique_ptr<TDataRij> TKluisData::RijenVan(TGelezenTabel TBoomVooruit::*tabel, int ouder,
                                               int soort, int n, const TSqlArgs& args) {
  if (vooruit_ != nullptr && ((*vooruit_).*tabel).Dekt(ouder, soort))
    return std::make_unique<TKluisRij>(((*vooruit_).*tabel).Neem(ouder, soort));
  return std::make_unique<TKluisRij>(*this, GetPooledQuery(n, args, kZyl2));
}

bool TKluisData::AlleVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                    const std::vector<int>& ouders, int soort) const {
  if (vooruit_ == nullptr) return false;
  const TGelezenTabel& t = (*vooruit_).*tabel;
  std::unordered_set<int> gezien;
  for (int ouder : ouders)
    if (gezien.insert(ouder).second && !t.Dekt(ouder, soort)) return false;
  return true;
}

TGelezenRijen TKluisData::NeemVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                             const std::vector<int>& ouders, int soort) {
  TGelezenTabel& t = (*vooruit_).*tabel;
  TGelezenRijen alle;
  std::unordered_set<int> gezien;
  for (int ouder : ouders) {
    if (!gezien.insert(ouder).second) continue;
    TGelezenRijen rijen = t.Neem(ouder, soort);
    std::move(rijen.begin(), rijen.end(), std::back_inserter(alle));
  }
  return alle;
}

void TKluisData::LeesVooruit(TGelezenTabel& tabel, const std::string& naam,
                             const std::string& kolom, const std::vector<int>& ouders) {
  tabel.Dek(ouders);
  if (ouders.empty()) return;
  // The parents' rows through the index on their column, a key range per
  // parent; without one, or when the table holds few more rows than the
  // parents, one pass over the table is cheaper than placing the index on
  // every parent (the rows of other parents are passed over).
  TKluisTable t;
  t.SetSessionName(options_.sessionName);
  t.SetDatabaseName(folders_[kZyl2]);
  t.SetTableName(naam);
  t.SetReadOnly(true);
  t.Open();
  try {
    t.UpdateIndexDefs();
    bool metIndex = false;
    for (size_t i = 0; i < t.IndexDefs().Count(); ++i)
      if (LowerCaseText(t.IndexDefs().Items(i).Fields) == LowerCaseText(kolom)) metIndex = true;
    if (metIndex && t.RecordCount() > 8 * static_cast<int64_t>(ouders.size())) {
      t.SetIndexFieldNames(kolom);
      std::vector<int> volgorde(ouders);
      std::sort(volgorde.begin(), volgorde.end());
      volgorde.erase(std::unique(volgorde.begin(), volgorde.end()), volgorde.end());
      for (int ouder : volgorde) {
        t.SetRange({TFieldValue(int64_t{ouder})}, {TFieldValue(int64_t{ouder})});
        for (t.First(); !t.Eof(); t.Next())
          tabel.Voeg(t);
      }
    } else {
      for (t.First(); !t.Eof(); t.Next())
        tabel.Voeg(t);
    }
  } catch (...) {
    t.Close();
    throw;
  }
  t.Close();
}

void TKluisData::LeesBoomVooruit(TBaseCalc& calc, const std::vector<int>& hoofddelen) {
  vooruit_.reset();
  if (hoofddelen.empty()) return;
  auto vooruit = std::make_unique<TBoomVooruit>();
  LeesVooruit(vooruit->delen, "projectdeel", "hoofdProjectdeel", hoofddelen);
  if (calc.IsSigarendoos()) {
    LeesVooruit(vooruit->sdRegels, "sdProjectdeelRegel", "projectdeelID", vooruit->delen.Ids());
  } else {
    LeesVooruit(vooruit->regels, "projectdeelRegel", "projectdeelID", vooruit->delen.Ids());
    const std::vector<int>& regels = vooruit->regels.Ids();
    LeesVooruit(vooruit->bouwdelen, "prjDeelRglBouwdeel", "projectDeelRegelID", regels);
    LeesVooruit(vooruit->bewerkingen, "prjDeelRglBewerkingen", "projectdeelRegelID", regels);
    LeesVooruit(vooruit->losse, "prjDeelRglLosseBewerkingen", "projectdeelRegelID", regels);
    // Both kinds of operation: their rows tell them apart by class.
    std::vector<int> bewerkingen = vooruit->bewerkingen.Ids();
    std::unordered_set<int> gezien(bewerkingen.begin(), bewerkingen.end());
    for (int id : vooruit->losse.Ids())
      if (gezien.insert(id).second) bewerkingen.push_back(id);
    LeesVooruit(vooruit->artikelen, "concrArtikel", "concrBewerking", bewerkingen);
  }
  vooruit_ = std::move(vooruit);
}

// ---- Quick-calculation lines ------------------------------------------------------------

void TKluisData::LoadSdProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) {
  ZYL_ASSERT(d.GetID() != -1, "regels van een niet opgeslagen projectdeel");
  TProject* project = d.GetProjectOf();
  const int soort = project != nullptr ? project->GetCalcSoort() : -1;
  ZYL_ASSERT(soort == 1 || soort == 2, "sigarendoosregels buiten een snelle calculatie");
  std::unique_ptr<TDataRij> rijen =
      RijenVan(&TBoomVooruit::sdRegels, d.GetID(), 0, 64, {d.GetID()});
  TKluisRij& rij = AlsKluisRij(*rijen);
  while (rij.Next()) {
    const int id = rij.I("id");
    std::unique_ptr<TSdProjectdeelRegel> regel;
    if (soort == 2) {
      auto prijs = std::make_unique<TsdPrijsPerEenhRegel>(id, true);
      prijs->SetOwner(&d);
      prijs->SetAfmetingEenheid(SessionData().GetEenheidById(rij.I("afmetingEenheid")));
      prijs->SetAfmeting(static_cast<float>(rij.D("afmeting")));
      prijs->SetPrijsPerEenheid(PrijsVerkoop, rij.M("PrijsPerEenheid"));
      regel = std::move(prijs);
    } else {
      auto uren = std::make_unique<TsdUrenRegel>(id, true);
      uren->SetOwner(&d);
      uren->SetMinuten(rij.I("minuten"));
      regel = std::move(uren);
    }
    regel->SetOrigin(OriginGebruiker);
    regel->SetAantal(rij.I("aantal"));
    regel->SetBeschrijving(rij.S("beschrijving"));
    regel->SetName(rij.S("bouwdeelnaam"));
    regel->SetBouwdeel(SessionData().GetBouwdeelById(rij.I("bouwdeelsoort")));
    regel->SetBewerking(rij.S("bewerking"));
    regel->SetOrder(rij.I("volgnr"));
    regel->SetNeedsSaving(false);
    list.Add(regel.release());
  }
}

namespace {

void SdRegelWaarden(TCalcElt& elt, std::vector<std::string>& names, std::vector<TDbValue>& values) {
  auto& r = dynamic_cast<TSdProjectdeelRegel&>(elt);
  names = {"bouwdeelnaam",  "beschrijving", "projectdeelID", "volgNr",          "toon",
           "bouwdeelsoort", "bewerking",    "afmeting",      "afmetingEenheid", "prijsperEenheid",
           "minuten",       "aantal"};
  values = {r.GetName(),     r.GetBeschrijving(), OwnerId(r),
            r.GetOrderNr(),  r.IsVisible(),       TKluisData::GetIdOrNone(r.GetBouwdeel()),
            r.GetBewerking()};
  if (auto* uren = dynamic_cast<TsdUrenRegel*>(&r)) {
    values.insert(values.end(), {-1.0, -1, -1.0, uren->GetMinuten()});
  } else {
    auto& prijs = dynamic_cast<TsdPrijsPerEenhRegel&>(r);
    values.insert(values.end(), {static_cast<double>(prijs.GetAfmeting()),
                                 TKluisData::GetIdOrNone(prijs.GetAfmetingEenheid()),
                                 MoneyToStored(prijs.GetPrijsPerEenheid(PrijsVerkoop)), -1});
  }
  values.push_back(r.GetAantal());
}

}  // namespace

void TKluisData::SaveNewSdUrenRegel(TCalcElt& r) {
  ZYL_ASSERT(r.GetID() == -1, "SaveNewSdUrenRegel van een opgeslagen regel");
  ZYL_ASSERT(OwnerId(r) != -1, "regel zonder opgeslagen projectdeel");
  VoegIn(*this, kSdRegelTabel, r, SdRegelWaarden);
}

void TKluisData::UpdateSdUrenRegel(TCalcElt& r) {
  ZYL_ASSERT(r.GetID() != -1, "UpdateSdUrenRegel zonder id");
  WerkBij(*this, kSdRegelTabel, r, SdRegelWaarden);
}

void TKluisData::DeleteSdProjectdeelRegel(TCalcElt& r) {
  DeleteRecord(kSdRegelTabel, kZyl2, r.GetID());
}
