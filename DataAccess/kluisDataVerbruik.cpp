// Consumption bookings of a project's work order and extra work, and the
// queries over staff hours.
#include "All/zylFormat.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/tableMapper.h"
#include "DataAccess/verpakkingKolommen.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "classes/artikelU.h"
#include "classes/factuurHandlerU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

// Each name belongs to one booking class's mapper. The two functions that clear bookings, per
// handler and per project, walk exactly these three tables, so another booking table has to be
// added to both loops or its rows stay behind.
const char* const kVerbruikPersoneel = "verbruikPersoneel";
const char* const kVerbruikAlgemeen = "verbruikAlgemeen";
const char* const kVerbruikArtikel = "verbruikArtikel";

// Serves both as the value of the project column and as the check MetVerbruikMapper makes before a
// row is written. An id of 0 counts as stored; only a negative one does not.
int OpgeslagenProjectId(TBaseVerbruik& v) {
  TProject* project = v.GetProject();
  ZYL_ASSERT(project != nullptr && project->GetID() >= 0, "verbruik zonder opgeslagen project");
  return project->GetID();
}

// A booking's date. A booking always has one, so a stored text that is no
// date (empty included) raises with the booking and the field named; it
// never becomes some other day.
TDateTime LeesDatum(TKluisQuery& q, const std::string& tabel) {
  // The period's queries select the date alone.
  const TField* id = q.FindField("id");
  // FindField gives null for a column that is not selected, where the message then names only the
  // table. With the column present it reads, for example, "boeking met id 12 in verbruikArtikel".
  const std::string record = id != nullptr
                                 ? Format("boeking met id %d in %s", id->AsInteger(), tabel)
                                 : "een boeking in " + tabel;
  return LeesVeld("datum", record, [&] {
    const std::string text = q.FieldByName("datum").AsString();
    const TDateTime date = YMDTextToDate(text);
    // The conversion hands back a value even for text it cannot read, so the result has to be
    // tested here; without the test an invalid date would reach the booking.
    if (!IsValidDate(date)) throw EConvertError(Format("%s is geen datum", SingleQuoted(text)));
    return date;
  });
}

// LaadVerbruik and DeleteVerbruikVanHandler select on the code from this same ConsumptionKindCode.
// A row written with any other code would be neither loaded nor deleted with its handler.
std::string SoortCode(TBaseVerbruik& v) {
  return TKluisData::ConsumptionKindCode(v.GetHandlerSoort());
}

// LeesDatum reads this text back through YMDTextToDate, so the two text forms have to stay in
// step.
std::string DatumTekst(TBaseVerbruik& v) {
  return DateToStoredText(v.GetDatum());
}

// Index 0 is the purchase side and index 1 the sale side, here as totals for the whole booking. A
// column added here also needs reading in LoadVerbruikAlgemeen, since the mapper only supplies the
// values to write.
const TTableMapper<TVerbruikAlgemeen> kAlgemeenVerbruik(
    kVerbruikAlgemeen,
    {
        Kolom<TVerbruikAlgemeen>("aantal", [](TVerbruikAlgemeen& g) { return g.GetAantal(); }),
        Kolom<TVerbruikAlgemeen>("omschrijving",
                                 [](TVerbruikAlgemeen& g) { return g.GetOmschrijving(); }),
        Kolom<TVerbruikAlgemeen>("datum", [](TVerbruikAlgemeen& g) { return DatumTekst(g); }),
        Kolom<TVerbruikAlgemeen>("projectid",
                                 [](TVerbruikAlgemeen& g) { return OpgeslagenProjectId(g); }),
        Kolom<TVerbruikAlgemeen>(
            "kostenInk", [](TVerbruikAlgemeen& g) { return TDbMoney{g.GetTotaleKosten(0)}; }),
        Kolom<TVerbruikAlgemeen>(
            "kostenVerk", [](TVerbruikAlgemeen& g) { return TDbMoney{g.GetTotaleKosten(1)}; }),
        Kolom<TVerbruikAlgemeen>("soort", [](TVerbruikAlgemeen& g) { return SoortCode(g); }),
        Kolom<TVerbruikAlgemeen>("factuurId",
                                 [](TVerbruikAlgemeen& g) { return g.GetFactuurId(); }),
    });

// The article's id is read straight through the pointer; MetVerbruikMapper therefore checks for an
// article before it uses this mapper. Unlike the general bookings, the prices are per unit, and
// the packaging columns are appended to the class's own.
const TTableMapper<TVerbruikArtikel> kArtikelVerbruik(
    kVerbruikArtikel,
    Samen<TVerbruikArtikel>(
        {
            Kolom<TVerbruikArtikel>("artikelID",
                                    [](TVerbruikArtikel& a) { return a.GetArtikel()->GetID(); }),
            Kolom<TVerbruikArtikel>("datum", [](TVerbruikArtikel& a) { return DatumTekst(a); }),
            Kolom<TVerbruikArtikel>(
                "inkoop", [](TVerbruikArtikel& a) { return TDbMoney{a.GetKostenPerEenheid(0)}; }),
            Kolom<TVerbruikArtikel>(
                "Verkoop", [](TVerbruikArtikel& a) { return TDbMoney{a.GetKostenPerEenheid(1)}; }),
            Kolom<TVerbruikArtikel>("kleurnr", [](TVerbruikArtikel& a) { return a.GetKleurNr(); }),
            Kolom<TVerbruikArtikel>("projectID",
                                    [](TVerbruikArtikel& a) { return OpgeslagenProjectId(a); }),
            Kolom<TVerbruikArtikel>("aantal", [](TVerbruikArtikel& a) { return a.GetAantal(); }),
            Kolom<TVerbruikArtikel>("soort", [](TVerbruikArtikel& a) { return SoortCode(a); }),
            Kolom<TVerbruikArtikel>("omschrijving",
                                    [](TVerbruikArtikel& a) { return a.GetOmschrijving(); }),
            Kolom<TVerbruikArtikel>("factuurId",
                                    [](TVerbruikArtikel& a) { return a.GetFactuurId(); }),
        },
        VerpakkingKolommen<TVerbruikArtikel>()));

const TTableMapper<TVerbruikPersoneel> kPersoneelVerbruik(
    kVerbruikPersoneel,
    {
        Kolom<TVerbruikPersoneel>("tijd", [](TVerbruikPersoneel& p) { return p.GetTijd(); }),
        Kolom<TVerbruikPersoneel>(
            "uurloonInk", [](TVerbruikPersoneel& p) { return TDbMoney{p.GetKostenPerEenheid(0)}; }),
        Kolom<TVerbruikPersoneel>("uurloonVerk",
                                  [](TVerbruikPersoneel& p) {
                                    return TDbMoney{p.GetKostenPerEenheid(1)};
                                  }),
        Kolom<TVerbruikPersoneel>("datum", [](TVerbruikPersoneel& p) { return DatumTekst(p); }),
        Kolom<TVerbruikPersoneel>("personeelId",
                                  [](TVerbruikPersoneel& p) {
                                    // The staff member may be null: LoadVerbruikPersoneel keeps a
                                    // booking whose member is no longer found. The null has to be
                                    // handled here, or saving such a booking would follow a null
                                    // pointer.
                                    return TKluisData::GetIdOrNone(p.GetPersoneel());
                                  }),
        Kolom<TVerbruikPersoneel>("projectID",
                                  [](TVerbruikPersoneel& p) { return OpgeslagenProjectId(p); }),
        Kolom<TVerbruikPersoneel>("soort", [](TVerbruikPersoneel& p) { return SoortCode(p); }),
        Kolom<TVerbruikPersoneel>("omschrijving",
                                  [](TVerbruikPersoneel& p) { return p.GetOmschrijving(); }),
        Kolom<TVerbruikPersoneel>("factuurId",
                                  [](TVerbruikPersoneel& p) { return p.GetFactuurId(); }),
    });

// Calls schrijf(mapper, booking) with the mapper of the booking's class.
template <class F>
void MetVerbruikMapper(TBaseVerbruik& v, F&& schrijf) {
  // Only the check matters here, the id is dropped. It makes a booking without a stored project
  // stop before a mapper is chosen, whatever its class.
  OpgeslagenProjectId(v);
  if (auto* g = dynamic_cast<TVerbruikAlgemeen*>(&v)) {
    // Each branch passes the booking as its own class together with the matching mapper. The
    // callback is thus compiled for all three pairs and has to take its arguments generically, as
    // the auto parameters of SaveNewVerbruik and UpdateVerbruik do.
    schrijf(kAlgemeenVerbruik, *g);
  } else if (auto* a = dynamic_cast<TVerbruikArtikel*>(&v)) {
    ZYL_ASSERT(a->GetArtikel() != nullptr, "artikelverbruik zonder artikel");
    schrijf(kArtikelVerbruik, *a);
  } else if (auto* p = dynamic_cast<TVerbruikPersoneel*>(&v)) {
    schrijf(kPersoneelVerbruik, *p);
  } else {
    ZYL_ASSERT(false, "verbruik van een onbekende soort: " + v.ClassName());
  }
}

}  // namespace

void TKluisData::SaveNewVerbruik(TBaseVerbruik& v) {
  ZYL_ASSERT(v.GetID() == -1, "SaveNewVerbruik van opgeslagen verbruik");
  MetVerbruikMapper(v, [&](const auto& mapper, auto& verbruik) {
    // The booking takes the new row's id at once. Left at -1 it would be inserted a second time by
    // the next save, and UpdateVerbruik and DeleteVerbruik would refuse it.
    v.SetID(VoegRijIn(*this, kZyl2, mapper, verbruik));
  });
}

void TKluisData::UpdateVerbruik(TBaseVerbruik& v) {
  ZYL_ASSERT(v.GetID() >= 0, "UpdateVerbruik van verbruik zonder id");
  MetVerbruikMapper(v, [&](const auto& mapper, auto& verbruik) {
    WerkRijBij(*this, kZyl2, mapper, verbruik, v.GetID());
  });
}

void TKluisData::DeleteVerbruik(TBaseVerbruik& v) {
  ZYL_ASSERT(v.GetID() >= 0, "DeleteVerbruik van verbruik zonder id");
  // The table follows from the object's class, so no mapper is needed and the booking's project is
  // not looked at.
  DeleteRecord(GetTableNameOf(v), kZyl2, v.GetID());
}

// The rows of one booking class of the handler's project and kind; make
// fills a new booking from the current row.
template <class T, class F>
void LaadVerbruik(TKluisData& data, TBaseVerbruikHandler& handler, F&& vul) {
  TProject* project = handler.GetProject();
  ZYL_ASSERT(project != nullptr && project->GetID() >= 0,
             "verbruik lezen zonder opgeslagen project");
  // The name comes from the class and not from the constants above, so the class's registered
  // table has to be the one its mapper writes to.
  const std::string tabel = data.GetTableName(T::StaticClass());
  const std::string soort = TKluisData::ConsumptionKindCode(handler.GetSoort());
  // DeleteVerbruikVanHandler runs this same query with the same three arguments, so what it
  // deletes is what is loaded here.
  data.ForEachPooledRow(
      47, {SqlName(tabel), project->GetID(), SqlValue(soort)}, kZyl2, [&](TKluisQuery& q) {
        // The guard pairs every BeginUpdate with an EndUpdate, also when a field of the row
        // raises; otherwise the handler would stay in its updating state.
        handler.BeginUpdate();
        auto end = platform::OnExit([&] { handler.EndUpdate(); });
        auto* v = new T(q.FieldByName("id").AsInteger(), true);
        // Until the handler takes it over, the booking is owned here, so a row that raises, for
        // instance on its date, does not leak it.
        std::unique_ptr<T> owned(v);
        v->SetDatum(LeesDatum(q, tabel));
        v->SetOmschrijving(q.FieldByName("omschrijving").AsString());
        vul(q, *v);
        // A negative id means the booking is on no invoice: -1 gives a null invoice without a
        // search, while 0 and up are looked up among the project's own invoices.
        const int factuurId = q.FieldByName("factuurId").AsInteger();
        v->SetFactuur(factuurId >= 0 ? project->GetFactuurHandler()->FindFactuur(factuurId)
                                     : nullptr);
        // Ownership passes to the handler here; the plain pointer v is what the next line still
        // uses.
        handler.AddVerbruik(owned.release(), false);
        // Comes last because the setters and the adding before it may mark the booking as changed,
        // while it still equals its row.
        v->SetNeedsSaving(false);
      });
}

void TKluisData::LoadVerbruikAlgemeen(TBaseVerbruikHandler& handler) {
  LaadVerbruik<TVerbruikAlgemeen>(*this, handler, [](TKluisQuery& q, TVerbruikAlgemeen& v) {
    // The quantity is read as currency: four decimals.
    const double aantal = MoneyToStored(StoredToMoney(q.FieldByName("aantal").AsFloat()));
    // A stored quantity of 1.23454 arrives here as 1.2345. The two costs are totals, as the mapper
    // writes them, and must not be multiplied by the quantity again.
    v.LaadOpgeslagen(aantal, StoredToMoney(q.FieldByName("kostenInk").AsFloat()),
                     StoredToMoney(q.FieldByName("kostenVerk").AsFloat()));
  });
}

void TKluisData::LoadVerbruikArtikelen(TBaseVerbruikHandler& handler) {
  LaadVerbruik<TVerbruikArtikel>(*this, handler, [](TKluisQuery& q, TVerbruikArtikel& v) {
    v.SetArtikel(SessionCatalogue().GetArtikelById(q.FieldByName("artikelId").AsInteger()));
    // The row's own prices are set after the article, so the booking keeps the prices it was
    // booked at, whatever the article brings along.
    v.SetKostenPerEenheid(0, StoredToMoney(q.FieldByName("inkoop").AsFloat()));
    v.SetKostenPerEenheid(1, StoredToMoney(q.FieldByName("verkoop").AsFloat()));
    v.SetAantal(q.FieldByName("aantal").AsFloat());
    v.SetKleurNr(q.FieldByName("kleurnr").AsString());
    TVerpakkingSoort* soort =
        SessionCatalogue().GetVerpakkingSoortById(q.FieldByName("verpSoort").AsInteger());
    TUnit* eenheid = SessionCatalogue().GetEenheidById(q.FieldByName("verpEenh").AsInteger());
    const double size = q.FieldByName("verpSize").AsFloat();
    // Packaging needs a known kind, a known unit and a size that is not negative. A size of 0
    // still counts; a size of -1, or an id the catalogue does not find, gives a booking without
    // packaging.
    if (soort != nullptr && eenheid != nullptr && size >= 0) {
      auto verpakking = std::make_unique<TVerpakking>(&v);
      verpakking->SetGegevens(soort, eenheid, size);
      v.AssignVerpakking(std::move(verpakking));
    } else {
      v.AssignVerpakking(nullptr);
    }
  });
}

void TKluisData::LoadVerbruikPersoneel(TBaseVerbruikHandler& handler) {
  TProject* project = handler.GetProject();
  LaadVerbruik<TVerbruikPersoneel>(*this, handler, [&](TKluisQuery& q, TVerbruikPersoneel& v) {
    const int personeelId = q.FieldByName("personeelID").AsInteger();
    Tpersoneel* lid = SessionCatalogue().GetPersoneelById(personeelId);
    // An unknown member is reported, once for each such row, but does not stop the loading: the
    // booking stays with a null member, so its hours and rates still count in the project.
    if (lid == nullptr)
      ShowMessageFmtBeep("Kan personeelslid (id=%d) in het %s bij project %s niet vinden",
                         personeelId, handler.GetSoort() == 2 ? "meerwerk" : "verbruik",
                         project->GetCode());
    v.SetPersoneel(lid);
    v.SetTijd(q.FieldByName("tijd").AsFloat());
    // The rates come from the row and are set after the member, so the booking keeps the rates
    // stored with it.
    v.SetKostenPerEenheid(0, StoredToMoney(q.FieldByName("uurloonInk").AsFloat()));
    v.SetKostenPerEenheid(1, StoredToMoney(q.FieldByName("uurloonVerk").AsFloat()));
  });
}

void TKluisData::DeleteVerbruikVanHandler(TProject& project, int handlerSoort) {
  ZYL_ASSERT(project.GetID() >= 0, "verbruik wissen van een niet opgeslagen project");
  const std::string soort = ConsumptionKindCode(handlerSoort);
  // A kind without a code is refused before the first table is touched, since the code is all that
  // separates this handler's rows from the other's.
  ZYL_ASSERT(!soort.empty(), Format("verbruik wissen van handlersoort %d", handlerSoort));
  // Only this handler's rows: the rows of its kind, one at a time, so the
  // other handler's bookings of the project stay.
  for (const char* tabel : {kVerbruikPersoneel, kVerbruikAlgemeen, kVerbruikArtikel}) {
    // The ids are collected first and deleted after the query has ended, so the table does not
    // change while it is being read. The list starts empty for each table, because an id has
    // meaning only within its own table.
    std::vector<int> ids;
    ForEachPooledRow(47, {SqlName(tabel), project.GetID(), SqlValue(soort)}, kZyl2,
                     [&](TKluisQuery& q) { ids.push_back(q.FieldByName("id").AsInteger()); });
    for (int id : ids)
      DeleteRecord(tabel, kZyl2, id);
  }
}

void TKluisData::DeleteVerbruikVanProject(TProject& project) {
  ZYL_ASSERT(project.GetID() >= 0, "verbruik wissen van een niet opgeslagen project");
  // No kind is passed, so one statement per table clears the bookings of both the work order and
  // the extra work.
  for (const char* tabel : {kVerbruikPersoneel, kVerbruikAlgemeen, kVerbruikArtikel})
    ExecPooled(46, {SqlName(tabel), project.GetID()}, kZyl2);
}

bool TKluisData::PersoneelHeeftUren(const Tpersoneel& personeel) {
  bool found = false;
  // The existence of a row is the whole answer, so the callback reads no field.
  ForEachPooledRow(48, {SqlName(kVerbruikPersoneel), personeel.GetID()}, kZyl2,
                   [&](TKluisQuery&) { found = true; });
  return found;
}

void TKluisData::LoadUrenProjecten(TProjectListO& list) {
  LoadProjecten(list, false);
  LoadProjecten(list, true);
}

void TKluisData::LoadGewerkteUren(const TIdList& personeel, TGewerktListO& list, TDateTime van,
                                  TDateTime tot) {
  const std::string vanaf = DateToYMDText(van);
  const std::string totEnMet = DateToYMDText(tot);
  // Has to come before the query: each row looks its project up in this list, and a row whose
  // project is not found is skipped.
  list.LaadProjecten();
  ForEachPooledRow(49, {SqlValue(vanaf), SqlValue(totEnMet)}, kZyl2, [&](TKluisQuery& q) {
    Tpersoneel* lid = SessionCatalogue().GetPersoneelById(q.FieldByName("personeelId").AsInteger());
    // The query selects on the period alone, so the choice of staff is made here. An unknown
    // member is passed over without a message, unlike in LoadVerbruikPersoneel, and an empty staff
    // list yields no hours.
    if (lid == nullptr || personeel.IndexOf(lid) < 0) return;
    TProject* project = list.GetProject(q.FieldByName("projectID").AsInteger());
    if (project == nullptr) return;
    // The time is converted with MinutenNaarUren here, while LoadVerbruikPersoneel keeps it as
    // stored, so the two are not in the same unit. Only the sale rate is taken along.
    list.Add(new TGewerkt(lid, project, LeesDatum(q, kVerbruikPersoneel),
                          MinutenNaarUren(q.FieldByName("tijd").AsFloat()),
                          StoredToMoney(q.FieldByName("uurloonVerk").AsFloat())));
  });
}

int TKluisData::CountVerbruikPersoneel() {
  int n = 0;
  ForEachPooledRow(75, {}, kZyl2, [&](TKluisQuery& q) { n = q.FieldByName("cnt").AsInteger(); });
  return n;
}

// Only the first row of each query counts: query 80 supplies the begin and query 81 the end, so
// their row order decides the outcome. Without bookings both dates stay EmptyDate and the result
// is false.
bool TKluisData::GetVerbruikPersoneelPeriode(TDateTime& begin, TDateTime& eind) {
  begin = EmptyDate;
  eind = EmptyDate;
  bool first = true;
  ForEachPooledRow(80, {}, kZyl2, [&](TKluisQuery& q) {
    if (first) begin = LeesDatum(q, kVerbruikPersoneel);
    first = false;
  });
  bool found = false;
  ForEachPooledRow(81, {}, kZyl2, [&](TKluisQuery& q) {
    // The flag is set after the date is read and doubles as the result, so true means that an end
    // date was really read.
    if (!found) eind = LeesDatum(q, kVerbruikPersoneel);
    found = true;
  });
  return found;
}

bool TKluisData::CountVerbruikVanArtikel(const TArtikel& artikel) {
  // An article with a negative id has not been stored, so no row can refer to it and the query is
  // spared. Despite the name, the result is whether there is a booking, not how many.
  if (artikel.GetID() < 0) return false;
  bool found = false;
  ForEachPooledRow(90, {artikel.GetID()}, kZyl2, [&](TKluisQuery&) { found = true; });
  return found;
}
