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
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisLineStore.h"
#include "DataAccess/kluisNormStore.h"
#include "DataAccess/kluisProjectStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "DataAccess/tableMapper.h"
#include "DataAccess/verpakkingKolommen.h"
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
#include "kluis/kluisCursor.h"

namespace {

// The write listener gets table names as they are passed along here, while IsBoomTabel compares
// them in lower case with a list of its own. A table added below the calculation has to be put in
// that list too, or writing to it leaves outdated rows read ahead. The project and calculation
// tables are not in it: a write to those keeps what was read ahead.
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

// ReadProject compares the stored werkmatClassID with this value when a profile is missing: this
// class gets a warning, any other gets the standard profile.
constexpr int kFullCalcClassId = 4002;

// The session's catalogue lists that the model-facing session interface does
// not offer; none in a session without them.
TZylSessionCatalogus* ProjectSessieLijsten() {
  // The cast also gives null when no session is set at all, so a caller has to test the answer
  // before using it, as ReadConcrArtikel does.
  return dynamic_cast<TZylSessionCatalogus*>(gSessionRoles.session);
}

// A row of a query as the loaders read it, the pooled query going back when
// the row reader is dropped; or a row of the rows read ahead.
class TKluisRij final : public TDataRij {
 public:
  // The same query is kept twice: query_ is what the readers use, pool_ is what the destructor
  // gives back. The constructor for a dataset being edited leaves pool_ null, because that dataset
  // belongs to its caller.
  TKluisRij(TKluisConnection& data, TKluisQuery& query)
      : data_(&data), query_(&query), pool_(&query) {}
  // Here query_ stays null, and that is what every read method tests to choose between the dataset
  // and the rows in memory.
  explicit TKluisRij(TGelezenRijen rijen) : rijen_(std::move(rijen)) {}
  // The row the dataset stands on (Next is not called): a row being edited.
  explicit TKluisRij(TDataSet& ds) : query_(&ds) {}
  // The query also goes back when a loader returns early or throws. Field pointers in velden_
  // point into that query's dataset, so nothing taken from this object may be used after it is
  // dropped.
  ~TKluisRij() override {
    if (pool_ != nullptr) data_->ReleasePooledQuery(*pool_);
  }
  // The query's dataset; none for rows read ahead.
  TDataSet* DataSet() const { return query_; }
  // A copy would hand the same pooled query back a second time.
  TKluisRij(const TKluisRij&) = delete;
  TKluisRij& operator=(const TKluisRij&) = delete;

  // Both sources follow one protocol: call Next before the first read, and read as long as it
  // answers true. For a query the first call is also what opens it, so constructing a reader does
  // not yet run the statement.
  bool Next() override {
    if (query_ == nullptr) {
      // The first call leaves at_ at 0, later ones move it on. With two rows the calls give
      // position 0, position 1 and then 2, which equals the size and ends the loop; with no rows
      // the first call already answers false.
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
  // Amounts are stored as floating numbers; reading them through M keeps the conversion to TMoney
  // in one place for all loaders.
  TMoney M(const std::string& column) { return StoredToMoney(D(column)); }

 private:
  // The fields stay while the query is open: each name is looked up once.
  TField& F(const std::string& column) {
    // The entry goes in with a null pointer first, so that one search of the map serves both the
    // lookup and the insertion. Only a new entry goes on to find the field.
    const auto plaats = velden_.try_emplace(column, nullptr);
    const auto it = plaats.first;
    if (plaats.second) {
      // When the column cannot be found and KluisVeld throws, the null entry has to go.
      // LeesProjectVeld may catch that error and reading goes on, and a later read of the same
      // column would otherwise find the entry and follow the null pointer.
      auto vergeet = platform::OnFailure([&] { velden_.erase(it); });
      it->second = &KluisVeld(*query_, column);
    }
    return *it->second;
  }
  // The checked access raises when the reader stands past the last row or holds no rows, instead
  // of reading outside the list.
  const TGelezenRij& Gelezen() const { return *rijen_.at(at_); }
  // The rows read ahead may come from more than one table (of one kind).
  size_t Positie(const std::string& column) {
    const TGelezenKolommen* kolommen = &Gelezen().Kolommen();
    // Positions hold for one set of columns. The sets are compared by address, so consecutive rows
    // sharing a set keep the cached positions, and a row with another set empties the cache before
    // the name is looked up again.
    if (kolommen != kolommen_) {
      kolommen_ = kolommen;
      posities_.clear();
    }
    const auto plaats = posities_.try_emplace(column, 0);
    const auto it = plaats.first;
    if (plaats.second) {
      // Without this, a name that is not among the columns would leave its entry at 0, and the
      // next read of it would quietly return the value of the first column.
      auto vergeet = platform::OnFailure([&] { posities_.erase(it); });
      it->second = kolommen->Positie(column);
    }
    return it->second;
  }

  TKluisConnection* data_ = nullptr;
  TDataSet* query_ = nullptr;
  TKluisQuery* pool_ = nullptr;
  bool first_ = true;
  std::unordered_map<std::string, TField*> velden_;
  TGelezenRijen rijen_;
  size_t at_ = 0;
  const TGelezenKolommen* kolommen_ = nullptr;
  std::unordered_map<std::string, size_t> posities_;
};

// The stores pass rows around as TDataRij, but the typed readers are members of TKluisRij. The
// answer refers to the same object, which stays with the caller; a row of another kind stops at
// the assertion.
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
  // Appends the ids that are not in the table yet and remembers how far it came, so it can be
  // called again. With ids 5 and 7 the first call writes two rows; after AddId(9) the next call
  // writes just the 9. The counter moves after the Post, so an id whose post failed is not counted
  // as present.
  TKluisTable& GevuldeTable() {
    for (; gevuld_ < ids_.size(); ++gevuld_) {
      table_.Append();
      table_.FieldByName("memID").SetAsInteger(ids_[gevuld_]);
      table_.Post();
    }
    return table_;
  }

 private:
  // Borrowed from the connection's pool. Destroying this object does not give the table back;
  // ReleaseMemTable does that before it drops the object.
  TKluisTable& table_;
  std::vector<int> ids_;
  size_t gevuld_ = 0;
};

// Answers -1 both for an object without a stored kind of owner and for an owner that has no id
// yet. One comparison with -1 in the save methods therefore covers both cases.
int OwnerId(const TIDObject& obj) {
  auto* owner = dynamic_cast<TIDObject*>(obj.GetOwner());
  return owner != nullptr ? owner->GetID() : -1;
}

// Inserts the object's row in zyl2 and gives the object its new id; or
// writes it on its stored row.
template <class T, class U>
void VoegIn(TKluisConnection& data, const TTableMapper<T>& mapper, U& obj) {
  // T is the type the mapper was written for and U the object's own type, which may be derived
  // from it: a TConcrBewEigenAfmeting goes through a mapper of TconcrBewerking. The id is set
  // after the insert has returned, so a failed insert leaves the object marked as not stored.
  obj.SetID(VoegRijIn<T>(data, kZyl2, mapper, obj));
}

template <class T, class U>
void WerkBij(TKluisConnection& data, const TTableMapper<T>& mapper, U& obj) {
  // The row is found by the object's own id. The customer copy cannot go this way, since it lives
  // in the project's row: UpdateProjectKlant passes the project's id itself.
  WerkRijBij<T>(data, kZyl2, mapper, obj, obj.GetID());
}

// ---- The project's customer copy ----

struct TKlantKolom {
  // Couples a column name with both its getter and its setter, so that writing (KlantKolommen) and
  // reading (LeesKlant) run through the same list and cannot drift apart for the text columns.
  const char* name;
  std::string (*get)(const TKlant&);
  void (*set)(TKlant&, const std::string&);
};

// A text field of the customer copy is added here once, and is then both written and read. The
// lambdas capture nothing, which is what lets them turn into the plain function pointers of
// TKlantKolom.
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
std::vector<TKolom<TKlant>> KlantKolommen() {
  // The id and the address flag are added by hand around the list, because TKlantKolom handles
  // text alone. LeesKlant reads these two by hand as well, so a change to either needs both
  // places.
  std::vector<TKolom<TKlant>> kolommen = {
      Kolom<TKlant>("klantID", [](TKlant& k) { return k.GetID(); })};
  for (const TKlantKolom& kolom : kKlantKolommen)
    kolommen.push_back(Kolom<TKlant>(kolom.name, kolom.get));
  kolommen.push_back(
      Kolom<TKlant>("klFktAdresIsAdres", [](TKlant& k) { return k.GetFktAdresIsAdres(); }));
  return kolommen;
}

// Objects at this level are built from top to bottom in a source file. This mapper has to stand
// above kProject, which takes over its columns while it is being built itself. It is also used
// alone, by UpdateProjectKlant.
const TTableMapper<TKlant> kProjectKlant(kProjectTabel, KlantKolommen());

void LeesKlant(TKluisRij& rij, TKlant& k) {
  k.SetID(rij.I("klantID"));
  k.SetVisible(rij.B("toon"));
  k.SetFktAdresIsAdres(rij.B("klFktAdresIsAdres"));
  for (const TKlantKolom& kolom : kKlantKolommen)
    kolom.set(k, rij.S(kolom.name));
  // Done after all setters, so that whatever they mark as changed does not leave a freshly read
  // copy waiting to be saved.
  k.SetNeedsSaving(false);
}

// ---- The project row ----

int CalcClassIdVan(TProject& p) {
  // Answers -1 for work without a calculation, and for regiewerk even when a calculation object
  // exists. ReadProject takes -1 as the sign to create no calculation.
  if (p.IsRegiewerk()) return -1;
  TBaseCalc* calc = p.GetCalcOf();
  return calc != nullptr ? calc->ClassID() : -1;
}

TGlasPrijsCalculator* Glas(TProject& p) {
  return p.GetGlasPrijsCalculator();
}

// Every column the project holds: the insert and the update write the same,
// so no option or edit depends on which of them ran last.
const TTableMapper<TProject> kProject(
    kProjectTabel,
    Samen<TProject>(
        {
            Kolom<TProject>("werkmatClassID", [](TProject& p) { return CalcClassIdVan(p); }),
            Kolom<TProject>("korting", [](TProject& p) { return TDbMoney{p.GetKorting()}; }),
            Kolom<TProject>("redenkorting", [](TProject& p) { return p.GetRedenKorting(); }),
            Kolom<TProject>("regiewerk", [](TProject& p) { return p.IsRegiewerk(); }),
            Kolom<TProject>("Archief", [](TProject& p) { return p.IsInArchief(); }),
            Kolom<TProject>("Omschrijving", [](TProject& p) { return p.GetOmschrijving(); }),
            Kolom<TProject>("code", [](TProject& p) { return p.GetCode(); }),
            Kolom<TProject>("profiel",
                            [](TProject& p) {
                              return TKluisConnection::GetIdOrNone(p.GetProfiel());
                            }),
            Kolom<TProject>("uurloonInkoop", [](TProject& p) { return TDbMoney{p.GetUurloon(0)}; }),
            Kolom<TProject>("uurloonVerkoop",
                            [](TProject& p) { return TDbMoney{p.GetUurloon(1)}; }),
            Kolom<TProject>("laatstGeopend",
                            [](TProject& p) { return DateTimeToYMDHMSText(p.GetLaatstGeopend()); }),
            Kolom<TProject>("percmatkosten",
                            [](TProject& p) { return TDbMoney{p.GetPercMatKosten()}; }),
            Kolom<TProject>("offerteNummer", [](TProject& p) { return p.GetOfferteNummer(); }),
            Kolom<TProject>("calcBedrInk",
                            [](TProject& p) { return TDbMoney{p.GetCalcBedragMoney(0)}; }),
            Kolom<TProject>("calcBedrVerk",
                            [](TProject& p) { return TDbMoney{p.GetCalcBedragMoney(1)}; }),
            Kolom<TProject>("verbrBedrInk",
                            [](TProject& p) { return TDbMoney{p.GetVerbruikBedragMoney(0)}; }),
            Kolom<TProject>("verbrBedrVerk",
                            [](TProject& p) { return TDbMoney{p.GetVerbruikBedragMoney(1)}; }),
            Kolom<TProject>("meerwerkInk",
                            [](TProject& p) { return TDbMoney{p.GetOpgeslagenMeerwerkBedrag(0)}; }),
            Kolom<TProject>("meerwerkVerk",
                            [](TProject& p) { return TDbMoney{p.GetOpgeslagenMeerwerkBedrag(1)}; }),
            Kolom<TProject>("mwAangenomen", [](TProject& p) { return p.GetMwAangenomen(); }),
            Kolom<TProject>("mwAangenomenBedrag",
                            [](TProject& p) { return TDbMoney{p.GetMwAangenomenBedrag()}; }),
            Kolom<TProject>("mwAangenomenRgl", [](TProject& p) { return p.GetMwAangenomenRgl(); }),
            Kolom<TProject>("meerwerkAparteFactuur",
                            [](TProject& p) { return p.GetMeerwerkAparteFactuur(); }),
            Kolom<TProject>("btw", [](TProject& p) { return TDbMoney{p.GetBtwPerc()}; }),
            Kolom<TProject>("StartDatum",
                            [](TProject& p) { return DateToYMDText(p.GetStartDatum()); }),
            Kolom<TProject>("aanbestedingDatum",
                            [](TProject& p) { return DateToYMDText(p.GetAanbestedingDatum()); }),
            Kolom<TProject>("uitvoerdatum",
                            [](TProject& p) { return DateToYMDText(p.GetUitvoerDatum()); }),
            Kolom<TProject>("Status", [](TProject& p) { return p.GetProjectState() + 10; }),
            Kolom<TProject>("toon", [](TProject& p) { return p.IsVisible(); }),
            Kolom<TProject>("ContactPersoon",
                            [](TProject& p) { return p.GetContactpersoonNaam(); }),
            Kolom<TProject>("ContactPersoonTel",
                            [](TProject& p) { return p.GetContactpersoonTel(); }),
            Kolom<TProject>("ContactPersoonEmail",
                            [](TProject& p) { return p.GetContactpersoonEmail(); }),
            Kolom<TProject>("telefoon", [](TProject& p) { return p.GetTelefoon(); }),
            Kolom<TProject>("straat", [](TProject& p) { return p.GetWerkStraat(); }),
            Kolom<TProject>("postcode", [](TProject& p) { return p.GetWerkPostcode(); }),
            Kolom<TProject>("plaats", [](TProject& p) { return p.GetWerkPlaats(); }),
            Kolom<TProject>("land", [](TProject& p) { return p.GetWerkLand(); }),
            Kolom<TProject>("SGMinEenh",
                            [](TProject& p) {
                              // A project without a glass calculator stores 0 here. Index 0
                              // belongs to this column and index 1 to NSGMinEenh; ReadProject uses
                              // the same pairing, so the two must change together.
                              return static_cast<double>(Glas(p) ? Glas(p)->GetMinEenheid(0)
                                                                 : 0.0f);
                            }),
            Kolom<TProject>("NSGMinEenh",
                            [](TProject& p) {
                              return static_cast<double>(Glas(p) ? Glas(p)->GetMinEenheid(1)
                                                                 : 0.0f);
                            }),
            Kolom<TProject>("WerkMateriaalID",
                            [](TProject& p) {
                              // Follows the same rule as werkmatClassID, so that class and id are
                              // both -1 for regiewerk. A calculation that has not been inserted
                              // also has id -1, so the link is complete when its row was stored
                              // before this one is written. LoadProjectenNietGeopend leaves out
                              // projects with -1 here.
                              TBaseCalc* calc = p.IsRegiewerk() ? nullptr : p.GetCalcOf();
                              return calc != nullptr ? calc->GetID() : -1;
                            }),
        },
        kProjectKlant.Via<TProject>([](TProject& p) -> TKlant& { return *p.GetKlant(); })));

// How the messages name a project row.
std::string ProjectRecord(int id, const std::string& code) {
  return Format("project met id %d en code %s", id, SingleQuoted(code));
}

// A project's stored date text (an empty field is the empty date); a text
// that is no date raises.
TDateTime DatumVeld(TKluisRij& rij, const char* column) {
  // Spaces around the text are removed first, so that a field holding nothing but blanks counts as
  // empty.
  return YMDTextToDate(TrimText(rij.S(column)));
}

// A project field read through LeesVeld and handed to set; one that cannot
// be read goes to onleesbaar with its message instead, leaving the member as
// it was (internal faults pass).
template <class F, class Set, class Onleesbaar>
void LeesProjectVeld(const char* column, const std::string& record, F&& read, Set&& set,
                     Onleesbaar&& onleesbaar) {
  // Setting the value happens inside the try as well, so a setter that refuses the value is
  // reported like a field that cannot be read. What the report leads to is up to the caller:
  // ReadProject stores the message, which later blocks UpdateProject, while the list of projects
  // merely remembers the column name.
  try {
    set(LeesVeld(column, record, read));
  } catch (const EZylAssertion&) {
    throw;
  } catch (const EZylError& e) {
    onleesbaar(e.what());
  }
}

}  // namespace

// ---- Projects ---------------------------------------------------------------------------

std::string TKluisProjectStore::BouwplaatsFactorVeld(int i) {
  // The position in this list is the factor's number in TBaseCalc: factor 0 is kwaliteitseisen and
  // factor 4 is LoopAfstand. Moving a name would make stored factors change places, since reading
  // and writing both come here for the column.
  static const char* const velden[BouwplaatsFactorCount] = {
      "kwaliteitseisen",  "moeilijkheidsGraad", "onderbrekingUitvoer",
      "OvergangWerkplek", "LoopAfstand",        "Organisatie",
      "SerieGrootte",     "SeizoensInvloeden",  "WeersGevoeligheid"};
  ZYL_ASSERT(i >= 0 && i < BouwplaatsFactorCount, Format("bouwplaatsfactor %d bestaat niet", i));
  return velden[i];
}

int TKluisProjectStore::ClampBouwplaatsFactor(int i, int value) {
  // A stored value outside the range is moved to the nearest bound: with bounds 0 and 5 a stored 9
  // is read as 5. The correction is in memory, and the row keeps its old value until
  // UpdateWerkmateriaal writes it. std::clamp requires the minimum not to exceed the maximum.
  return std::clamp(value, GetFactorMin(i), GetFactorMax(i));
}

void TKluisProjectStore::LoadProjecten(TProjectList& list, bool archief) {
  TKluisRij rij(db_, db_.GetPooledQuery(14, {TSqlBool{archief}}, kZyl2));
  while (rij.Next()) {
    // Held by a unique_ptr while it is being read, so that an exception from ReadProject does not
    // leak it; after the release the list has it.
    auto project = std::make_unique<TEmptyProject>();
    ReadProject(rij, *project);
    // Remembers the row as it was read, so that a later update made with a TRijControle can tell
    // which columns another workstation has changed since. The dataset must still stand on this
    // row, so this comes before the next call of Next.
    db_.RijVersies().Gelezen(kZyl2, kProjectTabel, project->GetID(), *rij.DataSet());
    list.Add(project.release());
  }
}

// Unlike LoadProjecten, this does not register the rows as read: what RijVersies knows about these
// projects stays as it was.
void TKluisProjectStore::LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) {
  TKluisRij rij(db_, db_.GetPooledQuery(106, {profiel.GetID()}, kZyl2));
  while (rij.Next()) {
    auto project = std::make_unique<TEmptyProject>();
    ReadProject(rij, *project);
    list.Add(project.release());
  }
}

std::string TKluisProjectStore::FindProjectCodeVanKlant(int klantId) {
  TKluisRij rij(db_, db_.GetPooledQuery(107, {klantId}, kZyl2));
  // Looks at the first row found and no further. An empty answer can mean that the customer has no
  // project, but also that the project found has no code.
  return rij.Next() ? rij.S("code") : std::string();
}

void TKluisProjectStore::LoadProjectenNietGeopend(int calcSoort, TIdList& list) {
  TKluisRij rij(db_, db_.GetPooledQuery(65, {CalcSoortToClassID(calcSoort)}, kZyl2));
  while (rij.Next()) {
    // A row without a calculation has no place in a list that is chosen by kind of calculation.
    // The value -1 is what the project mapper writes in that case.
    if (rij.I("werkmateriaalID") == -1) continue;
    auto p = std::make_unique<TprojectNotOpen>(rij.I("id"), true);
    p->SetName(rij.S("Omschrijving"));
    p->SetCode(rij.S("code"));
    // The list only shows these dates: one that cannot be read is named,
    // the others and the rest of the list are shown.
    const std::string record = ProjectRecord(p->GetID(), p->GetCode());
    // Each column name is paired with the member it fills, so one loop serves all three dates. A
    // date that fails leaves its member as it was constructed, and its column name goes into
    // onleesbareVelden.
    for (const auto& datum :
         {std::pair{"startDatum", &p->startdatum}, std::pair{"uitvoerdatum", &p->uitvoerdatum},
          std::pair{"aanbestedingdatum", &p->aanbestedingDatum}})
      LeesProjectVeld(
          datum.first, record, [&] { return DatumVeld(rij, datum.first); },
          [&](TDateTime d) { *datum.second = d; },
          [&](const std::string&) { p->onleesbareVelden.emplace_back(datum.first); });
    p->klantNaam = rij.S("klnaam");
    p->klantPlaats = rij.S("klPlaats");
    p->inArchief = rij.B("archief");
    p->omschrijving = rij.S("omschrijving");
    p->SetNeedsSaving(false);
    list.Add(p.release());
  }
}

// Fills p from the row the reader stands on, without moving it. It serves the lists, LoadProject
// and the callback of UpdateProject, so p may be new or already in use. It clears and rebuilds the
// project's list of unreadable fields, keeps an existing calculation, and ends with p marked as
// unchanged.
void TKluisProjectStore::ReadProject(TDataRij& dataRij, TProject& p) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  p.SetID(rij.I("id"));
  // Kept in a local because the row is written from the calculation object, which may not exist
  // yet. It is needed twice below: to decide about a missing profile and to create the
  // calculation.
  const int calcClassId = rij.I("werkmatClassID");
  p.SetKorting(rij.M("korting"));
  p.SetRedenKorting(rij.S("redenkorting"));
  p.SetRegiewerk(rij.B("regiewerk"));
  p.SetInArchief(rij.B("Archief"));
  p.SetOmschrijving(rij.S("Omschrijving"));
  p.SetCode(rij.S("code"));
  // Null means no profile handler in this session, or an id the handler does not know. What to do
  // about that depends on the regiewerk flag and the kind of calculation, so it is settled further
  // down.
  Tprofiel* profiel = nullptr;
  if (TprofielHandler* profielen = SessionCatalogue().GetProfielHandler())
    profiel = profielen->FindById(rij.I("profiel"));
  p.SetProfiel(profiel);
  p.SetUurloon(0, rij.M("uurloonInkoop"));
  p.SetUurloon(1, rij.M("uurloonVerkoop"));
  {
    // An empty field becomes 0 without going through the conversion.
    const std::string text = TrimText(rij.S("laatstGeopend"));
    p.SetLaatstGeopend(text.empty() ? 0 : YMDHMSTextToDateTime(text));
  }
  // An unreadable field is noted on the project, not replaced by a default
  // that the next save would write over the stored value.
  p.WisOnleesbaar();
  // Built after the id and code have been set, because the messages name the project by both.
  const std::string record = ProjectRecord(p.GetID(), p.GetCode());
  // What is collected here has a consequence: UpdateProject refuses to write a project with any
  // message in the list.
  const auto meld = [&](const std::string& melding) { p.MeldOnleesbaar(melding); };
  LeesProjectVeld(
      "percmatkosten", record, [&] { return rij.M("percmatkosten"); },
      [&](TMoney v) { p.SetPercMatKosten(v); }, meld);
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
  // The setter is called just when the stored value differs, and the invoice handler's flag is
  // cleared right after it, so that reading a project does not leave its invoices marked for
  // saving. When the values are equal, a handler already marked for another reason keeps its mark.
  if (rij.B("meerwerkAparteFactuur") != p.GetMeerwerkAparteFactuur()) {
    p.SetMeerwerkAparteFactuur(rij.B("meerwerkAparteFactuur"));
    p.GetFactuurHandler()->SetNeedsSaving(false);
  }
  p.SetBtwPerc(rij.M("btw"));
  // Regiewerk and the other kinds of calculation fall back on the standard profile. A full
  // calculation keeps no profile, and the user is asked to choose one, so that its profile is not
  // replaced unnoticed.
  if (profiel == nullptr) {
    TprofielHandler* profielen = SessionCatalogue().GetProfielHandler();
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
  // The setters are members of the project, so each name is paired with a pointer to a member
  // function, called as (p.*setter)(d). A date that cannot be read leaves its setter uncalled.
  for (const auto& datum : {std::pair{"StartDatum", &TProject::SetStartDatum},
                            std::pair{"aanbestedingDatum", &TProject::SetAanbestedingDatum},
                            std::pair{"uitvoerdatum", &TProject::SetUitvoerDatum}})
    LeesProjectVeld(
        datum.first, record, [&] { return DatumVeld(rij, datum.first); },
        [&](TDateTime d) { (p.*datum.second)(d); }, meld);
  // The states 0, 1 and 2 are stored as 10, 11 and 12; the mapper adds the 10 that is taken off
  // here. Any other number is shown to the user and the project gets state 0.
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
  // The calculator carries a changed flag of its own, which has to be cleared separately from the
  // project's. The minimum units are floats in memory and doubles in the row.
  if (TGlasPrijsCalculator* glas = p.GetGlasPrijsCalculator()) {
    glas->SetMinEenheid(0, static_cast<float>(rij.D("SGMinEenh")));
    glas->SetMinEenheid(1, static_cast<float>(rij.D("NSGMinEenh")));
    glas->SetNeedsSaving(false);
  }
  // A calculation is created when the project has none. On a second read of an open project the
  // existing one is kept, together with all that was loaded below it. If CreateCalc knows no such
  // class, the project stays without a calculation and a debug message says so.
  if (!p.IsRegiewerk() && calcClassId != -1 && p.GetCalcOf() == nullptr) {
    std::unique_ptr<TBaseCalc> calc = CreateCalc(calcClassId, rij.I("WerkMateriaalID"), &p);
    if (calc == nullptr)
      DebugMessage(Format("Kan calculatieID niet lezen bij project met ID: %d", p.GetID()));
    else
      p.SetCalc(std::move(calc));
  }
  // Comes after all setters and after the calculation has been attached. The check below it
  // catches a project that still counts as changed right after reading, which would otherwise be
  // saved without any edit.
  p.SetNeedsSaving(false);
  ZYL_ASSERT(!p.NeedsSaving(), "project moet opgeslagen worden na het lezen");
}

void TKluisProjectStore::LoadProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "LoadProject zonder id");
  // Noted before the row is read. A save by another workstation that falls between the two then
  // comes after the mark, not before it.
  if (db_.ProjectSloten() != nullptr) db_.ProjectSloten()->Gelezen(p.GetID());
  TKluisRij rij(db_, db_.GetPooledQuery(19, {SqlName(kProjectTabel), p.GetID()}, kZyl2));
  // A missing row is reported to the user and leaves p untouched. The method returns normally, so
  // the caller gets no sign of it.
  if (!rij.Next()) {
    ShowMessageFmtBeep("Kan project met id: %d niet vinden", p.GetID());
    return;
  }
  ReadProject(rij, p);
  db_.RijVersies().Gelezen(kZyl2, kProjectTabel, p.GetID(), *rij.DataSet());
}

void TKluisProjectStore::SaveNewProject(TProject& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewProject van een opgeslagen project");
  // The mapper's customer columns go straight through GetKlant, so the customer has to exist
  // before the row is built.
  ZYL_ASSERT(p.GetKlant() != nullptr, "SaveNewProject zonder klant");
  VoegIn(db_, kProject, p);
}

void TKluisProjectStore::UpdateProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "UpdateProject zonder id");
  ZYL_ASSERT(p.GetKlant() != nullptr, "UpdateProject zonder klant");
  // The mapper writes every column it knows, so it cannot save the rest of the project and leave
  // one field alone. One unreadable field therefore stops the whole update, and the exception
  // carries the first message. The list is emptied when ReadProject reads the row again.
  if (!p.OnleesbareVelden().empty())
    throw EZylException(Format("Project %s wordt niet opgeslagen: %s", SingleQuoted(p.GetCode()),
                               p.OnleesbareVelden().front()));
  // The callback takes over the row the given dataset stands on; a TKluisRij built this way
  // neither opens nor releases it. ReadProject ends by marking p as unchanged, so the flag is set
  // again afterwards and p still counts as to be saved. Both p and controle are held by reference
  // and need to last for this call.
  const TRijControle controle{"project", p.GetCode(), [&](TDataSet& ds) {
                                TKluisRij rij(ds);
                                ReadProject(rij, p);
                                p.SetNeedsSaving(true);
                              }};
  WerkRijBij(db_, kZyl2, kProject, p, p.GetID(), &controle);
}

void TKluisProjectStore::UpdateProjectKlant(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "UpdateProjectKlant zonder project-id");
  ZYL_ASSERT(p.GetKlant() != nullptr && p.GetKlant()->GetID() != -1,
             "UpdateProjectKlant zonder opgeslagen klant");
  // The object is the customer but the row is the project's, hence the project's id. Just the
  // customer columns are written, so other unsaved edits of the project stay unsaved.
  WerkRijBij(db_, kZyl2, kProjectKlant, *p.GetKlant(), p.GetID());
}

void TKluisProjectStore::DeleteProject(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "DeleteProject zonder id");
  // Removes the project row alone; the calculation and the rows below it have delete methods of
  // their own.
  db_.DeleteById(p.GetID(), kProjectTabel, kZyl2, "Kan project met ID: %d niet wissen");
}

void TKluisProjectStore::SetLaatstGeopend(TProject& p) {
  ZYL_ASSERT(p.GetID() != -1, "SetLaatstGeopend zonder id");
  db_.WithPooledQuery(19, {SqlName(kProjectTabel), p.GetID()}, kZyl2, [&](TKluisQuery& q) {
    // Opened here because the first try of BewerkGelezenRij goes straight to IsEmpty; it closes
    // and reopens the query from the second try on.
    q.Open();
    // When another workstation stored the row in between, it is read and tried again, three tries
    // in all, after which the engine's error passes on. A project whose row is gone is skipped
    // silently. One column is set, so other edits in p are not written.
    if (db_.BewerkGelezenRij(q)) {
      q.FieldByName("laatstGeopend").SetAsString(DateTimeToYMDHMSText(p.GetLaatstGeopend()));
      q.Post();
    }
  });
}

// ---- The calculation row ---------------------------------------------------------------

void TKluisProjectStore::LoadProjectWerkmateriaal(TProject& p) {
  // Noted before the calculation is read, for the same reason as in LoadProject, but through the
  // other entry of the lock keeper.
  if (db_.ProjectSloten() != nullptr) db_.ProjectSloten()->GelezenAlsNieuw(p.GetID());
  TKluisRij rij(db_, db_.GetPooledQuery(31, {p.GetID()}, kZyl2));
  if (!rij.Next()) {
    DebugMessage(
        Format("Kan project met ID: %d niet vinden in loadwerkmateriaal voor project", p.GetID()));
    return;
  }
  TBaseCalc* calc = p.GetCalcOf();
  if (calc == nullptr) return;
  // The id in the project row decides: a calculation object with another id is given this one,
  // because LoadCalc finds its row by the object's id.
  const int id = rij.I("werkmateriaalID");
  if (calc->GetID() != id) calc->SetID(id);
  LoadCalc(*calc);
}

void TKluisProjectStore::ReadBouwplaatsFactoren(TDataRij& dataRij, TBaseCalc& calc) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    calc.SetBouwplaatsFactor(i, ClampBouwplaatsFactor(i, rij.I(BouwplaatsFactorVeld(i))));
}

// Reads the calculation's own row: the description and site factors for every kind, and the margin
// and glass location for the full one. The parts below it are loaded by the methods further on. A
// missing row gives a debug message and leaves the object as it was.
void TKluisProjectStore::LoadCalc(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "LoadCalc zonder id");
  TKluisRij rij(db_, db_.GetPooledQuery(32, {calc.GetID()}, kZyl2));
  if (!rij.Next()) {
    DebugMessage(Format("Kan ID: %d van de offerte niet vinden", calc.GetID()));
    return;
  }
  // The flag is put back as it was instead of cleared: loading does not mark the calculation as
  // changed, and one that already had unsaved edits keeps its mark.
  const bool needsSaving = calc.NeedsSaving();
  if (auto* full = dynamic_cast<TCalc*>(&calc)) {
    full->SetExtraArtMarge(rij.M("extraArtMargePerc"));
    // The column glasInfoIsValid is not read back. It is derived from height and region each time
    // the row is written, so the location is the sole source.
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

// Reads the site factors again and nothing else from the row. Unlike LoadCalc it does not put the
// changed flag back, and a missing row is shown to the user instead of the debug log.
void TKluisProjectStore::LoadWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "LoadWerkmateriaal zonder id");
  TKluisRij rij(db_, db_.GetPooledQuery(32, {calc.GetID()}, kZyl2));
  if (!rij.Next()) {
    ShowPlainMessage(
        Format("Kan offerte met ID: %d niet vinden bij het laden van de bouwplaatsFactoren",
               calc.GetID()));
    return;
  }
  ReadBouwplaatsFactoren(rij, calc);
}

// BewerkRij takes the table the running save holds open, and falls back on statement 32 outside a
// save. Within a save an unchanged row is not posted. A row that cannot be found is reported in
// the debug log and does not stop the caller.
void TKluisProjectStore::UpdateWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "UpdateWerkmateriaal zonder id");
  const bool found =
      db_.BewerkRij(kZyl2, kCalcTabel, calc.GetID(), 32, {calc.GetID()}, [&](TDataSet& ds) {
        for (int i = 0; i < BouwplaatsFactorCount; ++i)
          ds.FieldByName(BouwplaatsFactorVeld(i)).SetAsInteger(calc.GetBouwplaatsFactor(i));
      });
  if (!found)
    DebugMessage(
        Format("Kan offerte met ID: %d niet vinden in updateBouwplaatsFactoren", calc.GetID()));
}

namespace {

// The visibility is set to true when the row is inserted and left alone by updates. Like the
// customer columns, this list must stand above the mappers that are built from it.
const std::vector<TKolom<TBaseCalc>> kCalcKolommen = {
    Kolom<TBaseCalc>(
        "toon", [](TBaseCalc&) { return true; }, TKolomBij::invoegen),
    Kolom<TBaseCalc>("opmerking", [](TBaseCalc& c) { return c.GetBeschrijving(); }),
};

// The location counts as valid from height 1 and for regions 1 to 3; height 0 with region 2 is
// invalid, and so is height 5 with region 4. Whether the area is built up plays no part.
bool GlasInfoGeldig(const TGlasLocatie& l) {
  return l.hoogte >= 1 && l.regio >= 1 && l.regio <= 3;
}

// The quick calculations' row; the full calculation adds its article margin
// and the glass information in the glass columns, whose validity column says
// whether the glass wizard may use it.
const TTableMapper<TBaseCalc> kSnelleCalc(kCalcTabel, kCalcKolommen);
// The getters cast to TCalc without a check, so this mapper may be used for a full calculation
// alone. CalcMapper guards that by testing the type first.
const TTableMapper<TBaseCalc> kVolledigeCalc(
    kCalcTabel,
    Samen<TBaseCalc>(kCalcKolommen,
                     {
                         Kolom<TBaseCalc>("extraArtMargePerc",
                                          [](TBaseCalc& c) {
                                            return TDbMoney{
                                                static_cast<TCalc&>(c).GetExtraArtMarge()};
                                          }),
                         Kolom<TBaseCalc>("glasInfoIsValid",
                                          [](TBaseCalc& c) {
                                            return GlasInfoGeldig(
                                                static_cast<TCalc&>(c).GetGlasLocatie());
                                          }),
                         Kolom<TBaseCalc>("glasRegioNr",
                                          [](TBaseCalc& c) {
                                            return static_cast<TCalc&>(c).GetGlasLocatie().regio;
                                          }),
                         Kolom<TBaseCalc>("glashoogte",
                                          [](TBaseCalc& c) {
                                            return static_cast<TCalc&>(c).GetGlasLocatie().hoogte;
                                          }),
                         Kolom<TBaseCalc>("glasbebouwd",
                                          [](TBaseCalc& c) {
                                            return static_cast<TCalc&>(c).GetGlasLocatie().bebouwd;
                                          }),
                     }));

// The object's real type decides, not its stored class id. Update and insert both choose through
// here, so that a row is always written with the columns of its kind.
const TTableMapper<TBaseCalc>& CalcMapper(TBaseCalc& calc) {
  return dynamic_cast<TCalc*>(&calc) != nullptr ? kVolledigeCalc : kSnelleCalc;
}

}  // namespace

void TKluisProjectStore::UpdateCalc(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() != -1, "UpdateCalc zonder id");
  // The row is written in two edits: the site factors here and the other columns through the
  // mapper, which does not hold the factors.
  UpdateWerkmateriaal(calc);
  WerkBij(db_, CalcMapper(calc), calc);
}

void TKluisProjectStore::SaveNewWerkmateriaal(TBaseCalc& calc) {
  ZYL_ASSERT(calc.GetID() == -1, "SaveNewWerkmateriaal van een opgeslagen calculatie");
  // The mapper has no columns for the site factors, so the insert does not store them;
  // UpdateWerkmateriaal is what writes those.
  VoegIn(db_, CalcMapper(calc), calc);
}

void TKluisProjectStore::DeleteWerkmateriaal(TBaseCalc& calc) {
  // A calculation that was never stored has no row to delete, and that is no error here.
  if (calc.GetID() == -1) return;
  db_.DeleteById(calc.GetID(), kCalcTabel, kZyl2, "Kan offerte met ID: %d niet wissen");
}

// ---- Main parts and project parts -------------------------------------------------------

void TKluisProjectStore::LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) {
  // The ids of all main parts are collected while they are read, so that everything below them can
  // be fetched in one go afterwards instead of with one statement per parent.
  std::vector<int> gelezen;
  TKluisRij rij(db_, db_.GetPooledQuery(15, {calc.GetID()}, kZyl2));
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
  // Also called when no main part was found: it then just drops the rows read ahead for an earlier
  // calculation. After it, the loaders below take their rows from memory for as long as no table
  // of the tree is written.
  regels_.LeesBoomVooruit(calc, gelezen);
}

namespace {

const TTableMapper<THoofdProjectdeel> kHoofddeel(
    kHoofddeelTabel,
    {
        Kolom<THoofdProjectdeel>("beschrijving", [](THoofdProjectdeel& d) { return d.GetName(); }),
        Kolom<THoofdProjectdeel>("opmerking",
                                 [](THoofdProjectdeel& d) { return d.GetBeschrijving(); }),
        Kolom<THoofdProjectdeel>("offerte", [](THoofdProjectdeel& d) { return OwnerId(d); }),
        Kolom<THoofdProjectdeel>("volgnr", [](THoofdProjectdeel& d) { return d.GetOrderNr(); }),
        Kolom<THoofdProjectdeel>("aantal", [](THoofdProjectdeel& d) { return d.GetAantal(); }),
    });

const TTableMapper<TBaseProjectDeel> kProjectdeel(
    kProjectdeelTabel,
    {
        Kolom<TBaseProjectDeel>("beschrijving", [](TBaseProjectDeel& d) { return d.GetName(); }),
        Kolom<TBaseProjectDeel>("opmerking",
                                [](TBaseProjectDeel& d) { return d.GetBeschrijving(); }),
        Kolom<TBaseProjectDeel>("hoofdProjectdeel", [](TBaseProjectDeel& d) { return OwnerId(d); }),
        Kolom<TBaseProjectDeel>("volgNr", [](TBaseProjectDeel& d) { return d.GetOrderNr(); }),
        Kolom<TBaseProjectDeel>("toon", [](TBaseProjectDeel& d) { return d.IsVisible(); }),
        Kolom<TBaseProjectDeel>("aantal", [](TBaseProjectDeel& d) { return d.GetAantal(); }),
    });

// The row stores the owner's id as its link. Without this check a part under an unsaved main part
// would be written with -1 and belong to nothing, so the main part must be saved first.
void ControleerProjectdeel(TBaseProjectDeel& d) {
  auto* hoofddeel = dynamic_cast<THoofdProjectdeel*>(d.GetOwner());
  ZYL_ASSERT(hoofddeel != nullptr && hoofddeel->GetID() != -1,
             "projectdeel zonder opgeslagen hoofdprojectdeel");
  ZYL_ASSERT(d.GetOrderNr() >= 0, "projectdeel met een negatief volgnummer");
}

}  // namespace

void TKluisProjectStore::SaveNewHoofdProjectdeel(THoofdProjectdeel& d) {
  VoegIn(db_, kHoofddeel, d);
}

void TKluisProjectStore::UpdateHoofdProjectdeel(THoofdProjectdeel& d) {
  ZYL_ASSERT(d.GetID() != -1, "UpdateHoofdProjectdeel zonder id");
  WerkBij(db_, kHoofddeel, d);
}

void TKluisProjectStore::DeleteHoofdProjectdeel(THoofdProjectdeel& d) {
  db_.DeleteById(d.GetID(), kHoofddeel.Tabel(), kZyl2,
                 "Kan hoofdprojectdeel met ID: %d niet wissen");
}

// The two kinds of calculation share one table for their parts, and cls tells which objects to
// make from its rows. It has to be a class derived from TBaseProjectDeel, since the new object is
// cast to that without a check.
void TKluisProjectStore::LoadProjectdelenVanKlasse(THoofdProjectdeel& hoofddeel, TClass cls,
                                                   TPrjCompList& list) {
  ZYL_ASSERT(hoofddeel.GetID() != -1, "projectdelen van een niet opgeslagen hoofdprojectdeel");
  // The rows read ahead are used when they cover this main part; otherwise statement 59 runs with
  // the arguments at the end. The 0 is the kind, which matters for articles alone.
  std::unique_ptr<TDataRij> rijen =
      regels_.RijenVan(&TBoomVooruit::delen, hoofddeel.GetID(), 0, 59, {hoofddeel.GetID()});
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

void TKluisProjectStore::LoadProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) {
  LoadProjectdelenVanKlasse(d, Tprojectdeel::StaticClass(), list);
}

void TKluisProjectStore::LoadSdProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) {
  LoadProjectdelenVanKlasse(d, TSdProjectDeel::StaticClass(), list);
}

void TKluisProjectStore::SaveNewProjectdeel(TBaseProjectDeel& d) {
  ControleerProjectdeel(d);
  const int id = VoegRijIn(db_, kZyl2, kProjectdeel, d);
  // Checked before the id is handed over, so that a failed insert does not leave the part with an
  // unusable id that later counts as stored.
  ZYL_ASSERT(id >= 0, "projectdeel zonder id na het opslaan");
  d.SetID(id);
}

void TKluisProjectStore::UpdateProjectdeel(TBaseProjectDeel& d) {
  ZYL_ASSERT(d.GetID() >= 0, "UpdateProjectdeel zonder id");
  ControleerProjectdeel(d);
  WerkBij(db_, kProjectdeel, d);
}

void TKluisProjectStore::DeleteProjectdeel(TBaseProjectDeel& d) {
  ZYL_ASSERT(d.GetID() != -1, "DeleteProjectdeel zonder id");
  db_.DeleteRecord(kProjectdeel.Tabel(), kZyl2, d.GetID());
}

// ---- Lines of the full calculation ------------------------------------------------------

namespace {

const TTableMapper<TProjectDeelRegel> kRegel(
    kRegelTabel,
    {
        Kolom<TProjectDeelRegel>("bouwdeelNaam", [](TProjectDeelRegel& r) { return r.GetName(); }),
        Kolom<TProjectDeelRegel>("beschrijving",
                                 [](TProjectDeelRegel& r) { return r.GetBeschrijving(); }),
        Kolom<TProjectDeelRegel>("projectdeelID", [](TProjectDeelRegel& r) { return OwnerId(r); }),
        Kolom<TProjectDeelRegel>("volgNr", [](TProjectDeelRegel& r) { return r.GetOrderNr(); }),
        Kolom<TProjectDeelRegel>("toon", [](TProjectDeelRegel& r) { return r.IsVisible(); }),
        Kolom<TProjectDeelRegel>("bouwdeelsoort",
                                 [](TProjectDeelRegel& r) {
                                   // The row refers to the building part by id, so a line without
                                   // one cannot be stored. LoadProjectdeelRegels sets whatever the
                                   // catalogue answers without testing it; a line that got no
                                   // building part there is still listed, and stops here when it
                                   // is written.
                                   ZYL_ASSERT(r.GetBouwdeel() != nullptr, "regel zonder bouwdeel");
                                   return r.GetBouwdeel()->GetID();
                                 }),
        Kolom<TProjectDeelRegel>("aantal", [](TProjectDeelRegel& r) { return r.GetAantal(); }),
    });

}  // namespace

void TKluisProjectStore::LoadProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) {
  ZYL_ASSERT(d.GetID() != -1, "regels van een niet opgeslagen projectdeel");
  std::unique_ptr<TDataRij> rijen =
      regels_.RijenVan(&TBoomVooruit::regels, d.GetID(), 0, 21, {d.GetID()});
  TKluisRij& rij = AlsKluisRij(*rijen);
  while (rij.Next()) {
    auto regel = std::make_unique<TProjectDeelRegel>(rij.I("id"), true);
    regel->SetOwner(&d);
    regel->SetOrigin(OriginGebruiker);
    regel->SetOrder(rij.I("volgNr"));
    regel->SetName(rij.S("bouwdeelnaam"));
    regel->SetBeschrijving(rij.S("beschrijving"));
    regel->SetAantal(rij.I("aantal"));
    regel->SetBouwdeel(SessionCatalogue().GetBouwdeelById(rij.I("bouwdeelSoort")));
    regel->SetNeedsSaving(false);
    list.Add(regel.release());
  }
}

void TKluisProjectStore::SaveNewProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() == -1, "SaveNewProjectdeelRegel van een opgeslagen regel");
  // Projectdeel first, then its lines: the line's row holds the owner's id, and that is known
  // after the owner has been inserted.
  ZYL_ASSERT(OwnerId(r) != -1, "regel zonder opgeslagen projectdeel");
  VoegIn(db_, kRegel, r);
}

void TKluisProjectStore::UpdateProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() != -1, "UpdateProjectdeelRegel zonder id");
  WerkBij(db_, kRegel, r);
}

void TKluisProjectStore::DeleteProjectdeelRegel(TProjectDeelRegel& r) {
  ZYL_ASSERT(r.GetID() != -1, "DeleteProjectdeelRegel zonder id");
  db_.DeleteRecord(kRegel.Tabel(), kZyl2, r.GetID());
}

// ---- Measured building parts ------------------------------------------------------------

std::string TKluisProjectStore::DimensionColumnName(const TAfmeting& afmeting) {
  // Tested by inheritance, so classes derived from TAantalAfmeting share this column. The others
  // use their class name without the leading T: a class named TLengte is stored in Lengte.
  // Renaming a dimension class therefore changes the column it is read from and written to.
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
    // Skipped before the column name is asked for, because an own count has no column in this
    // table. Reading and writing both go through this loop and so leave out the same entries.
    if (afmeting->InheritsFrom(TEigenAantal::StaticClass())) continue;
    f(*afmeting, TKluisProjectStore::DimensionColumnName(*afmeting));
  }
}

// Counts are stored as whole numbers. Sizes are held in memory as ten-thousandths and stored as
// decimals: 25000 goes into the row as 2.5. LeesAfmeting does the reverse, so the factor has to be
// the same in both.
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
    // Rounded, not cut off: a stored decimal often has no exact binary form, and a product just
    // under 25000 would otherwise become 24999 and make the size shrink by a step.
    afmeting.SetWaarde(std::llround(rij.D(column) * 10000.0));
  }
  afmeting.SetNeedsSaving(false);
}

// The measurement's stored dimensions follow the fixed columns, each in the
// column named for its class; a new row also gets its line, order and
// visibility, which an update leaves as stored.
const TTableMapper<TconcrBouwdeel> kConcrBouwdeel(
    kBouwdeelTabel,
    {
        Kolom<TconcrBouwdeel>(
            "projectDeelRegelID", [](TconcrBouwdeel& b) { return OwnerId(b); },
            TKolomBij::invoegen),
        Kolom<TconcrBouwdeel>("bouwdeelID",
                              [](TconcrBouwdeel& b) {
                                ZYL_ASSERT(b.GetBouwdeel() != nullptr,
                                           "concreet bouwdeel zonder bouwdeel");
                                return b.GetBouwdeel()->GetID();
                              }),
        Kolom<TconcrBouwdeel>("omschrijving", [](TconcrBouwdeel& b) { return b.GetName(); }),
        Kolom<TconcrBouwdeel>(
            "volgnr", [](TconcrBouwdeel& b) { return b.GetOrderNr(); }, TKolomBij::invoegen),
        Kolom<TconcrBouwdeel>(
            "toon", [](TconcrBouwdeel& b) { return b.IsVisible(); }, TKolomBij::invoegen),
    },
    [](TconcrBouwdeel& b, TKolomBij, TDbRij& rij) {
      // Which columns a row gets depends on the dimensions of this building part's statement. Name
      // and value are pushed together, because the two lists are matched by position.
      ForEachStoredAfmeting(*b.GetMeetstaat(), [&](TAfmeting& a, const std::string& column) {
        rij.names.push_back(column);
        rij.values.push_back(AfmetingWaarde(a));
      });
    },
    {"aantal", "Lengte", "Breedte", "Hoogte", "OntwikkeldeMaat", "ExtraLengte", "HoogteAantal",
     "BreedteAantal", "ExtraLengteAantal"});

}  // namespace

// Turns the current row into one object and does not move the reader, so the caller runs the loop.
// The stored volgnr is not copied, which makes the order of the list depend on the order in which
// the rows arrive.
void TKluisLineStore::ReadConcrBouwdeel(TDataRij& dataRij, TProjectDeelRegel& regel,
                                        TPrjCompList& list) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  TBouwdeel* bouwdeel = SessionCatalogue().GetBouwdeelById(rij.I("bouwdeelId"));
  // The building part is needed to construct the object, and the dimensions to read come from the
  // statement of that new object. Without a known building part nothing sensible can be read, so
  // this stops instead of skipping the row.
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

void TKluisProjectStore::LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) {
  ZYL_ASSERT(regel.GetID() != -1, "bouwdelen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      regels_.RijenVan(&TBoomVooruit::bouwdelen, regel.GetID(), 0, 16, {regel.GetID()});
  while (rij->Next())
    regels_.ReadConcrBouwdeel(*rij, regel, list);
}

void TKluisProjectStore::SaveNewConcrBouwdeel(TconcrBouwdeel& b) {
  ZYL_ASSERT(b.GetID() == -1, "SaveNewConcrBouwdeel van een opgeslagen bouwdeel");
  ZYL_ASSERT(OwnerId(b) != -1, "concreet bouwdeel zonder opgeslagen regel");
  VoegIn(db_, kConcrBouwdeel, b);
}

void TKluisProjectStore::UpdateConcrBouwdeel(TconcrBouwdeel& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateConcrBouwdeel zonder id");
  // The values are collected before the edit starts, so a failing check in the mapper comes up
  // before the row is locked. Choosing altijd leaves out the columns meant for inserting. Unlike
  // the updates that just report a missing row, this one throws.
  const TDbRij rij = kConcrBouwdeel.Rij(b, TKolomBij::altijd);
  // Order and line stay as stored.
  if (!db_.BewerkRij(kZyl2, kBouwdeelTabel, b.GetID(), 19, {SqlName(kBouwdeelTabel), b.GetID()},
                     [&](TDataSet& ds) { db_.WriteFields(ds, rij.names, rij.values); }))
    throw EZylException(Format("Kan concreet bouwdeel met id: %d niet bijwerken", b.GetID()));
}

void TKluisProjectStore::DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "bouwdelen wissen van een niet opgeslagen regel");
  db_.ExecPooled(26, {regel.GetID()}, kZyl2);
}

void TKluisProjectStore::DeleteConcrBouwdeel(TPrjComp* regel, TconcrBouwdeel& b) {
  // The line is passed for this check alone; the row is deleted by the building part's own id.
  ZYL_ASSERT(regel != nullptr && regel->GetID() != -1, "bouwdeel wissen zonder opgeslagen regel");
  db_.DeleteRecord(kBouwdeelTabel, kZyl2, b.GetID());
}

// ---- Operations and loose operations ----------------------------------------------------

std::string TKluisLineStore::LosseBewerkingAfmetingVeld(const TAfmeting& afmeting) {
  // A loose operation has one own dimension, which is either a count or a perimeter, and the kind
  // decides the column. The reader and the mapper both ask here; any other kind of dimension stops
  // at the assertion.
  if (afmeting.InheritsFrom(TAantalAfmeting::StaticClass())) return "aantal";
  ZYL_ASSERT(afmeting.InheritsFrom(TOmtrekAfmeting::StaticClass()),
             "losse bewerking met een afmeting die geen aantal of omtrek is");
  return "lengte";
}

namespace {

double TotaalAfmetingen(TconcrBewerking& b) {
  // An operation may have no total, and then 0 is stored. The scale is that of the sizes: 35000
  // becomes 3.5. Both mappers use the column when inserting, so an update leaves the first total
  // in place.
  TTotAfmeting* totaal = b.GetTotAfmeting();
  return totaal != nullptr ? static_cast<double>(totaal->GetWaarde()) / 10000.0 : 0.0;
}

// The columns both kinds of operation rows share (insert order).
const std::vector<TKolom<TconcrBewerking>> kBewerkingKolommen = {
    Kolom<TconcrBewerking>("Omschrijving", [](TconcrBewerking& b) { return b.GetName(); }),
    Kolom<TconcrBewerking>("toon", [](TconcrBewerking& b) { return b.IsVisible(); }),
    Kolom<TconcrBewerking>("Volgnr", [](TconcrBewerking& b) { return b.GetOrderNr(); }),
    Kolom<TconcrBewerking>("projectdeelRegelID", [](TconcrBewerking& b) { return OwnerId(b); }),
    Kolom<TconcrBewerking>("normtijd",
                           [](TconcrBewerking& b) { return TDbMoney{b.GetNormTijd()}; }),
    Kolom<TconcrBewerking>(
        "normtijdbron", [](TconcrBewerking& b) { return NormTijdBronToCode(b.GetNormTijdBron()); }),
    Kolom<TconcrBewerking>(
        "bewerkingID",
        [](TconcrBewerking& b) { return TKluisConnection::GetIdOrNone(b.GetBewerking()); }),
    Kolom<TconcrBewerking>(
        "formuleID",
        [](TconcrBewerking& b) { return TKluisConnection::GetIdOrNone(b.GetFormule()); }),
    Kolom<TconcrBewerking>(
        "SysteemID",
        [](TconcrBewerking& b) { return TKluisConnection::GetIdOrNone(b.GetSysteem()); }),
};

const TTableMapper<TconcrBewerking> kBewerking(
    kBewerkingTabel,
    Samen<TconcrBewerking>(
        kBewerkingKolommen,
        {
            Kolom<TconcrBewerking>("normsoort",
                                   [](TconcrBewerking& b) {
                                     // The kind of norm is stored as a code and is a column of the
                                     // ordinary operations; the table of loose operations has it
                                     // neither in its mapper nor in its reader.
                                     return TKluisNormStore::NormCodeOfClass(b.GetNormSoort());
                                   }),
            Kolom<TconcrBewerking>("totaalAfmetingen", TotaalAfmetingen, TKolomBij::invoegen),
        }));

// The fields of both kinds of operation row up to the formula: answers false
// (and the operation is dropped) when a stored formula is gone.
void LeesBewerkingKop(TKluisRij& rij, TconcrBewerking& b) {
  // Reads the identity, visibility, name and order, and nothing about the formula, which each
  // caller handles in its own way. It goes first because the messages of both callers quote the id
  // and name set here.
  b.SetID(rij.I("id"));
  b.SetVisible(rij.B("toon"));
  b.SetName(rij.S("omschrijving"));
  b.SetOrder(rij.I("volgnr"));
}

}  // namespace

// Answers false when the row names a formula that the catalogue does not have; the caller then
// drops the operation, while its row stays stored. A missing system or kind of operation is
// reported in the debug log and the operation is kept without it.
bool TKluisLineStore::ReadConcrBewerking(TDataRij& dataRij, TconcrBewerking& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  LeesBewerkingKop(rij, b);
  const int systeemId = rij.I("systeemID");
  if (systeemId != -1) {
    TSysteem* systeem = SessionCatalogue().GetSysteemById(systeemId);
    if (systeem == nullptr)
      DebugMessage(
          Format("Kan het systeem (%d) van bewerking (%d) niet vinden", systeemId, b.GetID()));
    else
      b.SetSysteem(systeem);
  }
  const int bewerkingId = rij.I("bewerkingID");
  TBewerking* bewerking = SessionCatalogue().GetBewerkingById(bewerkingId);
  if (bewerking == nullptr)
    DebugMessage(Format("Kan de soort bewerking bij bewerking (%d) met ID: %d niet vinden",
                        b.GetID(), bewerkingId));
  b.SetBewerking(bewerking);
  const int formuleId = rij.I("formuleID");
  // A negative id means the operation has no formula, which is allowed here. A loose operation
  // cannot do without one.
  if (formuleId >= 0) {
    TFormule* formule = SessionCatalogue().GetFormuleById(formuleId);
    if (formule == nullptr) {
      DebugMessage(Format("Kan de formule met id: %d in bewerking (id=%d, naam=%s) niet vinden",
                          formuleId, b.GetID(), b.GetName()));
      return false;
    }
    b.SetFormule(formule);
  }
  // The stored norm values are set after the system, the kind of operation and the formula, so
  // that they have the last word over anything those setters may derive.
  b.SetNormTijd(rij.M("normtijd"));
  b.SetNormTijdBron(NormTijdBronFromCode(rij.I("normtijdbron")));
  b.SetNormSoort(TKluisNormStore::NormClassFromCode(rij.I("normsoort")));
  b.SetNeedsSaving(false);
  return true;
}

void TKluisProjectStore::LoadConcrBewerkingen(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "bewerkingen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      regels_.RijenVan(&TBoomVooruit::bewerkingen, regel.GetID(), 0, 29, {regel.GetID()});
  while (rij->Next()) {
    auto b = std::make_unique<TconcrBewerking>();
    b->SetOwner(&regel);
    // The operation is still owned by the unique_ptr here, so skipping the row also frees the
    // object.
    if (!regels_.ReadConcrBewerking(*rij, *b)) continue;
    b->SetOrigin(OriginGebruiker);
    b->SetNeedsSaving(false);
    regel.AddBewerking(b.release(), false);
  }
}

void TKluisProjectStore::SaveNewConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(OwnerId(b) != -1, "bewerking zonder opgeslagen regel");
  int id = -1;
  kBewerking.MetRij(b, TKolomBij::invoegen, [&](const auto& names, const auto& values) {
    db_.InsertRecordWithId(kZyl2, kBewerking.Tabel(), names, values, id);
  });
  // Set after the insert has returned. The insert reports the new id through its last argument,
  // and an exception leaves the operation with the id it had.
  b.SetID(id);
}

void TKluisProjectStore::UpdateConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateConcrBewerking zonder id");
  ZYL_ASSERT(OwnerId(b) != -1, "bewerking zonder opgeslagen regel");
  WerkBij(db_, kBewerking, b);
}

void TKluisProjectStore::DeleteConcrBewerking(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "DeleteConcrBewerking zonder id");
  db_.DeleteById(b.GetID(), kBewerking.Tabel(), kZyl2, "Kan bewerking met ID %d niet wissen.");
}

void TKluisLineStore::ReadLosseBewerking(TDataRij& dataRij, TConcrBewEigenAfmeting& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  LeesBewerkingKop(rij, b);
  const int systeemId = rij.I("systeemID");
  if (systeemId != -1) {
    TSysteem* systeem = SessionCatalogue().GetSysteemById(systeemId);
    if (systeem == nullptr)
      DebugMessage(Format("Kan het systeem (%d) van losse bewerking (%d) niet vinden", systeemId,
                          b.GetID()));
    else
      b.SetSysteem(systeem);
  }
  const int formuleId = rij.I("formuleID");
  // Without a formula there is no own dimension to read or store, so a row without one is treated
  // as an internal fault. A formula id that is no longer known is milder: it is reported, and the
  // operation is kept without a formula, where ReadConcrBewerking would drop it.
  ZYL_ASSERT(formuleId >= 0, Format("losse bewerking (%d) zonder formule", b.GetID()));
  TFormule* formule = SessionCatalogue().GetFormuleById(formuleId);
  if (formule == nullptr)
    DebugMessage(
        Format("Kan de formule (%d) van bewerking (%d) niet vinden", formuleId, b.GetID()));
  else if (!formule->HasEigenAfmeting())
    DebugMessage(
        Format("De formule (%d) van losse bewerking (%d) is niet geschikt voor een losse bewerking",
               formuleId, b.GetID()));
  if (formule != nullptr) b.SetFormule(formule);
  const int bewerkingId = rij.I("bewerkingID");
  TBewerking* bewerking = SessionCatalogue().GetBewerkingById(bewerkingId);
  if (bewerking == nullptr)
    DebugMessage(Format("Kan de soort bewerking bij bewerking (%d) met ID: %d niet vinden",
                        b.GetID(), bewerkingId));
  b.SetBewerking(bewerking);
  b.SetNormTijd(rij.M("normtijd"));
  b.SetNormTijdBron(NormTijdBronFromCode(rij.I("normtijdbron")));
  // Read after the formula has been set, and skipped when the operation has no own dimension.
  // Counts are in ten-thousandths in memory too: a stored 3 becomes 30000, which the mapper turns
  // back into 3.
  if (TAfmeting* eigen = b.GetEigenAfmeting()) {
    b.SetEigenAfmeting(std::llround(rij.D(LosseBewerkingAfmetingVeld(*eigen)) * 10000.0));
    b.SetEigenAfmetingNeedsSaving(false);
  }
  b.SetNeedsSaving(false);
}

void TKluisProjectStore::LoadLosseBewerkingen(TProjectDeelRegel& regel) {
  ZYL_ASSERT(regel.GetID() != -1, "losse bewerkingen van een niet opgeslagen regel");
  std::unique_ptr<TDataRij> rij =
      regels_.RijenVan(&TBoomVooruit::losse, regel.GetID(), 0, 40, {regel.GetID()});
  while (rij->Next()) {
    auto b = std::make_unique<TConcrBewEigenAfmeting>();
    b->SetOwner(&regel);
    regels_.ReadLosseBewerking(*rij, *b);
    b->SetOrigin(OriginGebruiker);
    b->SetNeedsSaving(false);
    regel.AddLosseBewerking(b.release(), false);
  }
}

namespace {

// The own dimension in the column of its kind, after the shared columns.
const TTableMapper<TconcrBewerking> kLosse(
    kLosseTabel,
    Samen<TconcrBewerking>(kBewerkingKolommen,
                           {Kolom<TconcrBewerking>("totaalAfmetingen", TotaalAfmetingen,
                                                   TKolomBij::invoegen)}),
    [](TconcrBewerking& b, TKolomBij, TDbRij& rij) {
      // The cast is sound because the save and update methods using this mapper accept
      // TConcrBewEigenAfmeting alone.
      TAfmeting* eigen = static_cast<TConcrBewEigenAfmeting&>(b).GetEigenAfmeting();
      ZYL_ASSERT(eigen != nullptr, "losse bewerking zonder eigen afmeting");
      const std::string veld = TKluisLineStore::LosseBewerkingAfmetingVeld(*eigen);
      rij.names.push_back(veld);
      // The count column takes a whole number, so the value is rounded: 30000 is stored as 3. A
      // length keeps its decimals: 12500 is stored as 1.25.
      if (veld == "aantal")
        rij.values.push_back(static_cast<int>(std::llround(eigen->GetWaarde() / 10000.0)));
      else
        rij.values.push_back(eigen->GetWaarde() / 10000.0);
    },
    {"aantal", "lengte"});

// Both writers call this before the mapper runs. An operation that was loaded without its formula
// is refused here until it has been given one.
void ControleerLosse(TConcrBewEigenAfmeting& b) {
  ZYL_ASSERT(OwnerId(b) != -1, "losse bewerking zonder opgeslagen regel");
  ZYL_ASSERT(b.GetFormule() != nullptr, "losse bewerking zonder formule");
}

}  // namespace

void TKluisProjectStore::SaveNewLosseBewerking(TConcrBewEigenAfmeting& b) {
  ControleerLosse(b);
  VoegIn(db_, kLosse, b);
}

void TKluisProjectStore::UpdateLosseBewerking(TConcrBewEigenAfmeting& b) {
  ZYL_ASSERT(b.GetID() != -1, "UpdateLosseBewerking zonder id");
  ControleerLosse(b);
  WerkBij(db_, kLosse, b);
}

void TKluisProjectStore::DeleteLosseBewerking(TConcrBewEigenAfmeting& b) {
  db_.DeleteById(b.GetID(), kLosse.Tabel(), kZyl2, "Kan losse bewerking met ID %d niet wissen.");
}

// ---- Calculation articles ---------------------------------------------------------------

void TKluisLineStore::ReadConcrArtikel(TDataRij& dataRij, TconcrBewerking& b) {
  TKluisRij& rij = AlsKluisRij(dataRij);
  const int artikelId = rij.I("artikel");
  // The column artikel holds the id of an article, or of an article group when the line has no
  // article of its own. The mapper writes it that way, so the id is looked up in both lists here.
  TArtikel* artikel = SessionCatalogue().GetArtikelById(artikelId);
  TZylSessionCatalogus* catalogus = ProjectSessieLijsten();
  TArtikelGroep* groep = catalogus != nullptr ? catalogus->GetArtikelGroepById(artikelId) : nullptr;
  // When neither list knows the id, the user gets a message and the article is left out of the
  // operation. Its row stays stored.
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
    // Comes before the name, usage and price below, so that the values stored for this line stay
    // in place over whatever the article itself brings along.
    a->SetArtikel(artikel, &b);
  } else {
    DebugMessage(Format("Kan bij artikel met ID %d het artikelsoort met ID %d niet vinden",
                        rij.I("id"), artikelId));
  }
  // The group found under the stored id goes first, then the group of the article; a line may end
  // up without either.
  a->SetArtikelGroep(
      groep != nullptr ? groep : (artikel != nullptr ? artikel->GetArtikelGroep() : nullptr));
  const int soortId = rij.I("verpSoort");
  // A stored -1 means no packaging. Without the session's catalogue lists the kind of packaging
  // cannot be looked up, and the article then loads without one as well.
  if (soortId == -1 || catalogus == nullptr) {
    a->AssignVerpakking(nullptr);
  } else {
    auto verpakking = std::make_unique<TVerpakking>(a);
    verpakking->SetGegevens(catalogus->GetVerpakkingSoortById(soortId),
                            SessionCatalogue().GetEenheidById(rij.I("verpEenh")),
                            rij.D("verpSize"));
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
  // From here the operation owns the article. Up to this point the unique_ptr does, so an
  // exception in one of the setters frees it; a is just a shorter way to reach the same object.
  b.AddChild(0, owned.release(), false);
}

void TKluisProjectStore::LoadConcrArtikelen(TconcrBewerking& b) {
  ZYL_ASSERT(b.GetID() != -1, "artikelen van een niet opgeslagen bewerking");
  std::unique_ptr<TDataRij> rij = regels_.RijenVan(&TBoomVooruit::artikelen, b.GetID(), b.ClassID(),
                                                   30, {b.GetID(), b.ClassID()});
  while (rij->Next())
    regels_.ReadConcrArtikel(*rij, b);
}

void TKluisProjectStore::LoadConcrArtikelenVoorBewerkingen(TPrjCompList& bewerkingen) {
  // Without operations there are no ids to put in the statement, so it is not run.
  if (bewerkingen.Count() == 0) return;
  TSqlIntList ids;
  for (TPrjComp* b : bewerkingen)
    ids.values.push_back(b->GetID());
  TKluisRij rij(db_, db_.GetPooledQuery(52, {ids}, kZyl2));
  while (rij.Next()) {
    auto* b = dynamic_cast<TconcrBewerking*>(bewerkingen.FindByID(rij.I("concrBewerking")));
    if (b == nullptr || b->IsArtikelGeladen()) continue;
    b->SetArtikelGeladen(true);
    regels_.ReadConcrArtikel(rij, *b);
  }
}

namespace {

// The mapper follows the operation pointer and falls back on the group when there is no article,
// both without testing. These checks make that possible and also keep an article from being stored
// under an operation without an id.
void ControleerConcrArtikel(TConcrArtikel& a) {
  TconcrBewerking* b = a.GetConcrBewerking();
  ZYL_ASSERT(b != nullptr && b->GetID() != -1, "artikel zonder opgeslagen bewerking");
  ZYL_ASSERT(a.GetArtikel() != nullptr || a.GetArtikelGroep() != nullptr,
             "artikel zonder artikel en artikelgroep");
}

const TTableMapper<TConcrArtikel> kConcrArtikel(
    kConcrArtikelTabel,
    Samen<TConcrArtikel>(
        {
            Kolom<TConcrArtikel>("toon", [](TConcrArtikel& a) { return a.IsVisible(); }),
            Kolom<TConcrArtikel>("artikel",
                                 [](TConcrArtikel& a) {
                                   return a.GetArtikel() != nullptr ? a.GetArtikel()->GetID()
                                                                    : a.GetArtikelGroep()->GetID();
                                 }),
            Kolom<TConcrArtikel>("artikelgroep",
                                 [](TConcrArtikel& a) {
                                   return TKluisConnection::GetIdOrNone(a.GetArtikelGroep());
                                 }),
            Kolom<TConcrArtikel>("concrBewerking",
                                 [](TConcrArtikel& a) { return a.GetConcrBewerking()->GetID(); }),
            Kolom<TConcrArtikel>("concrBewerkingClass",
                                 [](TConcrArtikel& a) { return a.GetConcrBewerking()->ClassID(); }),
            Kolom<TConcrArtikel>("omschrijving", [](TConcrArtikel& a) { return a.GetName(); }),
            Kolom<TConcrArtikel>("normverbruikbron",
                                 [](TConcrArtikel& a) {
                                   return NormTijdBronToCode(a.GetNormVerbruikBron());
                                 }),
            Kolom<TConcrArtikel>("normverbruik",
                                 [](TConcrArtikel& a) { return a.GetNormVerbruik(); }),
            Kolom<TConcrArtikel>("normVerkPrijs",
                                 [](TConcrArtikel& a) {
                                   return TDbMoney{a.GetPrijs(PrijsVerkoop)};
                                 }),
        },
        VerpakkingKolommen<TConcrArtikel>()));

}  // namespace

void TKluisProjectStore::SaveNewConcrArtikel(TConcrArtikel& a) {
  // An article that already has an id is reported and then updated on its own row, so that a
  // second insert does not store it twice.
  if (a.GetID() != -1) {
    ShowPlainMessage("Fout in saveNewConcrArtikel:  " + std::to_string(a.GetID()));
    a.update();
    return;
  }
  ControleerConcrArtikel(a);
  const int id = VoegRijIn(db_, kZyl2, kConcrArtikel, a);
  a.SetOrigin(OriginGebruiker);
  a.SetID(id);
}

void TKluisProjectStore::UpdateConcrArtikel(TConcrArtikel& a) {
  ZYL_ASSERT(a.GetID() != -1, "UpdateConcrArtikel zonder id");
  ControleerConcrArtikel(a);
  WerkBij(db_, kConcrArtikel, a);
}

void TKluisProjectStore::DeleteConcrArtikel(TConcrArtikel& a) {
  db_.DeleteById(a.GetID(), kConcrArtikel.Tabel(), kZyl2,
                 "Kan verbruik met id %d van artikel niet wissen");
}

// ---- The line loader's joins ------------------------------------------------------------

TMemIdTabel* TKluisLineStore::AcquireMemTable() {
  // The store owns the wrapper and the pool owns the table inside it. The pointer given out stays
  // valid until ReleaseMemTable; pairing the two calls is up to the caller.
  idTabellen_.push_back(std::make_unique<TKluisIdTabel>(db_.AcquirePooledMemTable()));
  return idTabellen_.back().get();
}

void TKluisLineStore::ReleaseMemTable(TMemIdTabel* tabel) {
  for (auto it = idTabellen_.begin(); it != idTabellen_.end(); ++it) {
    if (it->get() != tabel) continue;
    // The table goes back before the wrapper is erased, because the wrapper is the way to reach
    // it. Erasing also ends the use of the iterator, hence the return straight after.
    db_.ReleasePooledMemTable(static_cast<TKluisIdTabel&>(**it).Table());
    idTabellen_.erase(it);
    return;
  }
  // Reached when the pointer is unknown here, such as a table that was already released.
  ZYL_ASSERT(false, "ReleaseMemTable: de tabel komt niet van deze datalaag");
}

std::unique_ptr<TDataRij> TKluisLineStore::OpenRegelKinderen(const std::string& tabel,
                                                             TMemIdTabel& ids) {
  auto& idTabel = static_cast<TKluisIdTabel&>(ids);
  // Callers may spell the table name in any case. A table that is not one of these three gives
  // null and is always read with the statement.
  const std::string naam = LowerCaseText(tabel);
  TGelezenTabel TBoomVooruit::*vooruit =
      naam == "prjdeelrglbouwdeel"           ? &TBoomVooruit::bouwdelen
      : naam == "prjdeelrglbewerkingen"      ? &TBoomVooruit::bewerkingen
      : naam == "prjdeelrgllossebewerkingen" ? &TBoomVooruit::losse
                                             : nullptr;
  // Memory is used when it covers all the parents; with even one missing, the statement reads them
  // all, so that rows from both sources are never mixed.
  if (vooruit != nullptr && AlleVooruitGelezen(vooruit, idTabel.Ids(), 0)) {
    // As the statement gives them: in the order of volgnr, rows of equal
    // volgnr in the order stored.
    TGelezenRijen rijen = NeemVooruitGelezen(vooruit, idTabel.Ids(), 0);
    // An empty list has no first row to take the column position from. One position serves all
    // rows, because they come from the same table.
    if (!rijen.empty()) {
      const size_t volgnr = rijen.front()->Kolommen().Positie("volgnr");
      // Rows were gathered parent by parent and are put in one order here. The stable sort keeps
      // equal numbers as they were: 2a, 1b, 2c becomes 1b, 2a, 2c.
      std::stable_sort(rijen.begin(), rijen.end(), [volgnr](const auto& a, const auto& b) {
        return a->I(volgnr) < b->I(volgnr);
      });
    }
    return std::make_unique<TKluisRij>(std::move(rijen));
  }
  // This is where the memory table really gets its ids: GevuldeTable writes them just before the
  // statement joins the table by name.
  return std::make_unique<TKluisRij>(
      db_,
      db_.GetPooledQuery(60, {SqlName(tabel), SqlName(idTabel.GevuldeTable().TableName())}, kZyl2));
}

std::unique_ptr<TDataRij> TKluisLineStore::OpenConcrArtikelen(TMemIdTabel& ids,
                                                              int bewerkingClassId) {
  auto& idTabel = static_cast<TKluisIdTabel&>(ids);
  // Ordinary and loose operations come from two tables and can have the same id, so an article
  // belongs to an id together with a class. The class is therefore part of both the lookup in
  // memory and the statement.
  if (AlleVooruitGelezen(&TBoomVooruit::artikelen, idTabel.Ids(), bewerkingClassId))
    return std::make_unique<TKluisRij>(
        NeemVooruitGelezen(&TBoomVooruit::artikelen, idTabel.Ids(), bewerkingClassId));
  return std::make_unique<TKluisRij>(
      db_, db_.GetPooledQuery(61, {SqlName(idTabel.GevuldeTable().TableName()), bewerkingClassId},
                              kZyl2));
}

// ---- Reading ahead ----------------------------------------------------------------------

namespace {

// The tables below a calculation: a write to any of them drops what was
// read ahead.
bool IsBoomTabel(const std::string& tabel) {
  // Written in lower case because the name is lowered before the comparison; an entry with a
  // capital would never match.
  static const char* const kBoom[] = {"hoofdprojectdeel",           "projectdeel",
                                      "projectdeelregel",           "sdprojectdeelregel",
                                      "prjdeelrglbouwdeel",         "prjdeelrglbewerkingen",
                                      "prjdeelrgllossebewerkingen", "concrartikel"};
  const std::string naam = LowerCaseText(TrimText(tabel));
  return std::find(std::begin(kBoom), std::end(kBoom), naam) != std::end(kBoom);
}

}  // namespace

void TKluisLineStore::VergeetVooruitGelezenRijen(const std::string& tabel) {
  // An empty name drops the rows whatever was written. A write to one table of the tree drops all
  // of them, since the levels were read as one whole; the loaders then go back to their
  // statements.
  if (vooruit_ != nullptr && (tabel.empty() || IsBoomTabel(tabel))) vooruit_.reset();
}

std::unique_ptr<TDataRij> TKluisLineStore::RijenVan(TGelezenTabel TBoomVooruit::*tabel, int ouder,
                                                    int soort, int n, const TSqlArgs& args) {
  // A parent that is covered but has no children gets an empty reader from memory, without a
  // statement. The statement number and its arguments are for parents that are not covered.
  if (vooruit_ != nullptr && ((*vooruit_).*tabel).Dekt(ouder, soort))
    return std::make_unique<TKluisRij>(((*vooruit_).*tabel).Neem(ouder, soort));
  return std::make_unique<TKluisRij>(db_, db_.GetPooledQuery(n, args, kZyl2));
}

bool TKluisLineStore::AlleVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                         const std::vector<int>& ouders, int soort) const {
  // Has to answer true before NeemVooruitGelezen is called, which uses vooruit_ without testing
  // it. With an empty list of parents the answer is true as well, and the caller gets an empty set
  // of rows.
  if (vooruit_ == nullptr) return false;
  const TGelezenTabel& t = (*vooruit_).*tabel;
  std::unordered_set<int> gezien;
  for (int ouder : ouders)
    if (gezien.insert(ouder).second && !t.Dekt(ouder, soort)) return false;
  return true;
}

TGelezenRijen TKluisLineStore::NeemVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                                  const std::vector<int>& ouders, int soort) {
  TGelezenTabel& t = (*vooruit_).*tabel;
  TGelezenRijen alle;
  std::unordered_set<int> gezien;
  for (int ouder : ouders) {
    // An id that occurs twice among the parents is taken once, so that its children do not appear
    // double.
    if (!gezien.insert(ouder).second) continue;
    TGelezenRijen rijen = t.Neem(ouder, soort);
    std::move(rijen.begin(), rijen.end(), std::back_inserter(alle));
  }
  return alle;
}

void TKluisLineStore::LeesVooruit(TGelezenTabel& tabel, const std::string& naam,
                                  const std::string& kolom, const std::vector<int>& ouders) {
  // The parents are marked as covered before anything is read. One without rows is then known to
  // have none, instead of looking like one that was not read.
  tabel.Dek(ouders);
  if (ouders.empty()) return;
  // The parents' rows through the index on their column, a key range per
  // parent; without one, or when the table holds few more rows than the
  // parents, one pass over the table is cheaper than placing the index on
  // every parent (the rows of other parents are passed over).
  TKluisTable t;
  t.SetSessionName(db_.Options().sessionName);
  t.SetDatabaseName(db_.GetDatabaseDir(kZyl2));
  t.SetTableName(naam);
  t.SetReadOnly(true);
  t.Open();
  {
    // The two guards end in reverse order: the cursor's read ends first and then the table closes,
    // also when adding a row throws.
    auto close = platform::OnExit([&] { t.Close(); });
    // One read of the table for the whole pass: the check for other
    // writers' changes runs once, not at every row.
    TDataCursor& cursor = *t.Cursor();
    cursor.BeginRead();
    auto endRead = platform::OnExit([&] { cursor.EndRead(); });
    t.UpdateIndexDefs();
    bool metIndex = false;
    // The index must be on exactly this column; one that begins with it and goes on with others
    // does not count.
    for (size_t i = 0; i < t.IndexDefs().Count(); ++i)
      if (LowerCaseText(t.IndexDefs().Items(i).Fields) == LowerCaseText(kolom)) metIndex = true;
    // The index is used when the table has more than eight rows per parent: with 10 parents a
    // table of 80 rows is read in one pass, one of 81 through the index. The parent count is
    // widened first, so that the product cannot overflow an int.
    if (metIndex && t.RecordCount() > 8 * static_cast<int64_t>(ouders.size())) {
      t.SetIndexFieldNames(kolom);
      std::vector<int> volgorde(ouders);
      // Sorted, so that the ranges are visited in ascending order of key, and without duplicates,
      // because a parent visited twice would have its rows added twice.
      std::sort(volgorde.begin(), volgorde.end());
      volgorde.erase(std::unique(volgorde.begin(), volgorde.end()), volgorde.end());
      for (int ouder : volgorde) {
        // The lower and upper bound are the same key, so the range holds the rows of this one
        // parent; First then has to be called again to stand at its start.
        t.SetRange({TFieldValue(int64_t{ouder})}, {TFieldValue(int64_t{ouder})});
        for (t.First(); !t.Eof(); t.Next())
          tabel.Voeg(t);
      }
    } else {
      for (t.First(); !t.Eof(); t.Next())
        tabel.Voeg(t);
    }
  }
}

// Reads the tree from the top down: the ids found at one level are the parents for the next, so
// the order of the calls matters. Afterwards the loaders take their rows through RijenVan,
// OpenRegelKinderen and OpenConcrArtikelen without going to the tables.
void TKluisLineStore::LeesBoomVooruit(TBaseCalc& calc, const std::vector<int>& hoofddelen) {
  // The old rows go first, before anything can fail. If there are no main parts, or reading breaks
  // off with an exception, nothing is read ahead and the loaders use their statements.
  vooruit_.reset();
  if (hoofddelen.empty()) return;
  auto vooruit = std::make_unique<TBoomVooruit>();
  LeesVooruit(vooruit->delen, "projectdeel", "hoofdProjectdeel", hoofddelen);
  // A quick calculation has one kind of line with nothing below it. The tables of the other branch
  // are then not marked as covered, so a request for them still goes to the database.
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
    // The same id can occur in both tables of operations, while the article column holds the id
    // alone. Ordinary ids 4 and 7 with loose ids 7 and 9 give the parents 4, 7 and 9.
    std::unordered_set<int> gezien(bewerkingen.begin(), bewerkingen.end());
    for (int id : vooruit->losse.Ids())
      if (gezien.insert(id).second) bewerkingen.push_back(id);
    LeesVooruit(vooruit->artikelen, "concrArtikel", "concrBewerking", bewerkingen);
  }
  // Put in place when all levels are complete, so that the loaders never see a tree that was read
  // halfway.
  vooruit_ = std::move(vooruit);
}

// ---- Quick-calculation lines ------------------------------------------------------------

void TKluisProjectStore::LoadSdProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) {
  ZYL_ASSERT(d.GetID() != -1, "regels van een niet opgeslagen projectdeel");
  TProject* project = d.GetProjectOf();
  // A part without a project gets -1 and stops at the check below, because the kind of line to
  // create cannot be told from the row.
  const int soort = project != nullptr ? project->GetCalcSoort() : -1;
  ZYL_ASSERT(soort == 1 || soort == 2, "sigarendoosregels buiten een snelle calculatie");
  std::unique_ptr<TDataRij> rijen =
      regels_.RijenVan(&TBoomVooruit::sdRegels, d.GetID(), 0, 64, {d.GetID()});
  TKluisRij& rij = AlsKluisRij(*rijen);
  while (rij.Next()) {
    const int id = rij.I("id");
    std::unique_ptr<TSdProjectdeelRegel> regel;
    // The project's kind of calculation decides the class of every line: 2 gives price lines and 1
    // gives hour lines. The columns that belong to the other class are not read.
    if (soort == 2) {
      auto prijs = std::make_unique<TsdPrijsPerEenhRegel>(id, true);
      prijs->SetOwner(&d);
      prijs->SetAfmetingEenheid(SessionCatalogue().GetEenheidById(rij.I("afmetingEenheid")));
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
    regel->SetBouwdeel(SessionCatalogue().GetBouwdeelById(rij.I("bouwdeelsoort")));
    regel->SetBewerking(rij.S("bewerking"));
    regel->SetOrder(rij.I("volgnr"));
    regel->SetNeedsSaving(false);
    list.Add(regel.release());
  }
}

namespace {

TSdProjectdeelRegel& SdRegel(TCalcElt& elt) {
  // The cast to a reference throws std::bad_cast for an element that is no quick-calculation line,
  // so a wrong object fails before its row is written.
  return dynamic_cast<TSdProjectdeelRegel&>(elt);
}

// An hour line has no dimension, unit or price (-1), a price line no minutes.
TsdPrijsPerEenhRegel* PrijsRegel(TCalcElt& elt) {
  // Null stands for an hour line, and the column getters turn that into -1. An element that is
  // neither kind fails in the cast below instead of being stored as an hour line.
  if (dynamic_cast<TsdUrenRegel*>(&elt) != nullptr) return nullptr;
  return &dynamic_cast<TsdPrijsPerEenhRegel&>(elt);
}

const TTableMapper<TCalcElt> kSdRegel(
    kSdRegelTabel,
    {
        Kolom<TCalcElt>("bouwdeelnaam", [](TCalcElt& r) { return SdRegel(r).GetName(); }),
        Kolom<TCalcElt>("beschrijving", [](TCalcElt& r) { return SdRegel(r).GetBeschrijving(); }),
        Kolom<TCalcElt>("projectdeelID", [](TCalcElt& r) { return OwnerId(r); }),
        Kolom<TCalcElt>("volgNr", [](TCalcElt& r) { return SdRegel(r).GetOrderNr(); }),
        Kolom<TCalcElt>("toon", [](TCalcElt& r) { return SdRegel(r).IsVisible(); }),
        Kolom<TCalcElt>("bouwdeelsoort",
                        [](TCalcElt& r) {
                          return TKluisConnection::GetIdOrNone(SdRegel(r).GetBouwdeel());
                        }),
        Kolom<TCalcElt>("bewerking", [](TCalcElt& r) { return SdRegel(r).GetBewerking(); }),
        Kolom<TCalcElt>("afmeting",
                        [](TCalcElt& r) {
                          TsdPrijsPerEenhRegel* p = PrijsRegel(r);
                          return p != nullptr ? static_cast<double>(p->GetAfmeting()) : -1.0;
                        }),
        Kolom<TCalcElt>("afmetingEenheid",
                        [](TCalcElt& r) {
                          TsdPrijsPerEenhRegel* p = PrijsRegel(r);
                          return p != nullptr
                                     ? TKluisConnection::GetIdOrNone(p->GetAfmetingEenheid())
                                     : -1;
                        }),
        Kolom<TCalcElt>("prijsperEenheid",
                        [](TCalcElt& r) {
                          TsdPrijsPerEenhRegel* p = PrijsRegel(r);
                          // The sales price is the one stored, and the loader puts it back under
                          // the same kind of price.
                          return p != nullptr ? MoneyToStored(p->GetPrijsPerEenheid(PrijsVerkoop))
                                              : -1.0;
                        }),
        Kolom<TCalcElt>("minuten",
                        [](TCalcElt& r) {
                          auto* uren = dynamic_cast<TsdUrenRegel*>(&r);
                          // The counterpart of PrijsRegel: the cast answers null for a price line,
                          // which then stores -1.
                          return uren != nullptr ? uren->GetMinuten() : -1;
                        }),
        Kolom<TCalcElt>("aantal", [](TCalcElt& r) { return SdRegel(r).GetAantal(); }),
    });

}  // namespace

void TKluisProjectStore::SaveNewSdUrenRegel(TCalcElt& r) {
  ZYL_ASSERT(r.GetID() == -1, "SaveNewSdUrenRegel van een opgeslagen regel");
  ZYL_ASSERT(OwnerId(r) != -1, "regel zonder opgeslagen projectdeel");
  // Serves price lines as well as hour lines, since the mapper fills in the columns for whichever
  // kind it is given.
  VoegIn(db_, kSdRegel, r);
}

void TKluisProjectStore::UpdateSdUrenRegel(TCalcElt& r) {
  ZYL_ASSERT(r.GetID() != -1, "UpdateSdUrenRegel zonder id");
  WerkBij(db_, kSdRegel, r);
}

void TKluisProjectStore::DeleteSdProjectdeelRegel(TCalcElt& r) {
  db_.DeleteRecord(kSdRegel.Tabel(), kZyl2, r.GetID());
}

TKluisLineStore::TKluisLineStore(TKluisConnection& db) : db_(db) {
  // Every reported write of a row comes by here, so rows read ahead do not outlive a change to
  // their tables. The listener holds a bare this and stays with the connection, so the store must
  // exist for as long as the connection reports writes.
  db_.BijRijGeschreven([this](const std::string& tabel) { VergeetVooruitGelezenRijen(tabel); });
}
