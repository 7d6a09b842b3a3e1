// A fake data layer that also stores consumption bookings and invoices: their
// rows are kept in memory the way the concrete layer writes and reads them
// (the invoice mapper's fields, the general rows' quantity and totals, the
// yyyymmdd dates), invoice numbers are reserved per handler, and the stored
// projects can be read back by id. On top of the project store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "All/Intlist.h"
#include "All/zylText.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/personeelU.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "projectStore.h"

// Keeps bookings and invoices as plain rows in maps keyed by object id, so a test can save an
// object and later get a new one built from its row. Bewaar and Schrijf copy an object into a row;
// Laad and Lees do the reverse, and the loaders hand the results to a handler. A project must have
// an id before its bookings can be stored. Writes leave lines in the inherited log in call order.
// TUitvoering installs this store as the data layer and fills a project through the ordinary
// handlers.
class TVerbruikStore : public TFakeProjectStore, public TStubInvoiceStore {
 public:
  // One row shape serves staff, article and general bookings; classId tells which fields count and
  // the others keep their defaults. In the two-element arrays, 0 is purchase and 1 is sales. An id
  // of -1 means none.
  struct VerbruikRij {
    int classId = 0;
    int project = -1;
    char soort = 'V';
    std::string datum;  // yyyymmdd
    std::string omschrijving;
    int factuurId = -1;
    int personeelId = -1;
    double tijd = 0;
    TMoney uurloon[2] = {0, 0};
    int artikelId = -1;
    double aantal = 0;
    TMoney prijs[2] = {0, 0};
    std::string kleurnr;
    // Borrowed pointers: the kind and unit must outlive the row. A null kind means the booking has
    // no packaging.
    TVerpakkingSoort* verpSoort = nullptr;
    TUnit* verpEenh = nullptr;
    double verpSize = -1;
    TMoney kosten[2] = {0, 0};
  };
  // The defaults matter for rows made by Rij, which fills a few fields; Schrijf sets them all.
  struct FactuurRij {
    int project = -1;
    int soort = 0;  // class id
    int jaar = 0;   // as stored: 16 bits
    int codeInt = 0;
    int volgNr = 0;
    std::string bestandNaam;
    TMoney bedrag = 0;
    int percentage = 0;
    bool betaald = false;
    bool verstuurd = false;
    std::string prefix;
    std::string omschrijving;
    TDateTime verstuurdDatum = EmptyDate;
    TDateTime aanmaakDatum = 0;
    int nummerLengte = 6;
    TMoney btwBedrag = 0;
  };
  struct Reservering {
    // Compared by address to tell one handler's reservations from another's.
    const TFactuurHandler* houder;
    std::string prefix;
    int jaar;
    int nummer;
  };

  // Ids given out here count up and a map iterates in key order, so bookings load in the order
  // they were first saved.
  std::map<int, VerbruikRij> verbruik;
  std::map<int, FactuurRij> facturen;
  std::vector<Reservering> reserveringen;
  std::map<int, std::string> projectCodes;

  // ---- Projects read back by id ----

  void SaveNewProject(TProject& p) override {
    // The base call goes first, since the code is filed under the id the project has afterwards.
    TFakeProjectStore::SaveNewProject(p);
    projectCodes[p.GetID()] = p.GetCode();
  }
  void UpdateProject(TProject& p) override {
    TFakeProjectStore::UpdateProject(p);
    projectCodes[p.GetID()] = p.GetCode();
  }
  void LoadProject(TProject& p) override {
    TFakeProjectStore::LoadProject(p);
    auto it = projectCodes.find(p.GetID());
    // A project whose id is not in the map keeps the code it came with.
    if (it != projectCodes.end()) p.SetCode(it->second);
  }

  // ---- Bookings ----

  static int ProjectId(TBaseVerbruik& v) {
    TProject* project = v.GetProject();
    // A row refers to its project by id, so a booking of an unsaved project could not be found
    // again; it is stopped here.
    ZYL_ASSERT(project != nullptr && project->GetID() != -1, "verbruik zonder opgeslagen project");
    return project->GetID();
  }
  void Bewaar(TBaseVerbruik& v) {
    // Starting from an empty row means an update replaces the whole booking: packaging that was
    // removed, for instance, leaves nothing behind.
    VerbruikRij row;
    row.classId = v.ClassID();
    row.project = ProjectId(v);
    // Handler kind 1 is the work order, stored as 'V'; any other kind is stored as 'M', extra
    // work. The loaders and the delete per handler use the same mapping, so change them together.
    row.soort = v.GetHandlerSoort() == 1 ? 'V' : 'M';
    row.datum = DateToYMDText(v.GetDatum());
    row.omschrijving = v.GetOmschrijving();
    row.factuurId = v.GetFactuurId();
    if (auto* p = dynamic_cast<TVerbruikPersoneel*>(&v)) {
      row.personeelId = IdOf(p->GetPersoneel());
      // In minutes; LoadGewerkteUren converts to hours.
      row.tijd = p->GetTijd();
      row.uurloon[0] = p->GetKostenPerEenheid(0);
      row.uurloon[1] = p->GetKostenPerEenheid(1);
    } else if (auto* a = dynamic_cast<TVerbruikArtikel*>(&v)) {
      row.artikelId = IdOf(a->GetArtikel());
      row.aantal = a->GetAantal();
      row.prijs[0] = a->GetKostenPerEenheid(0);
      row.prijs[1] = a->GetKostenPerEenheid(1);
      row.kleurnr = a->GetKleurNr();
      if (TVerpakking* verpakking = a->GetVerpakking()) {
        row.verpSoort = verpakking->GetSoort();
        row.verpEenh = verpakking->GetEenheid();
        row.verpSize = verpakking->GetGrootte();
      }
    } else if (auto* g = dynamic_cast<TVerbruikAlgemeen*>(&v)) {
      row.aantal = g->GetAantal();
      // General bookings keep their totals instead of prices per unit, which is what
      // LaadOpgeslagen takes back.
      row.kosten[0] = g->GetTotaleKosten(0);
      row.kosten[1] = g->GetTotaleKosten(1);
    }
    // Inserts or replaces, so updating a booking that has no row creates one, unlike
    // UpdateFactuur.
    verbruik[v.GetID()] = row;
  }
  void SaveNewVerbruik(TBaseVerbruik& v) override {
    ZYL_ASSERT(v.GetID() == -1, "SaveNewVerbruik van opgeslagen verbruik");
    // The id is the key of the row, so it must be set before Bewaar runs.
    v.SetID(nextId++);
    Bewaar(v);
    log.push_back("insert verbruik " + v.GetOmschrijving());
  }
  void UpdateVerbruik(TBaseVerbruik& v) override {
    Bewaar(v);
    log.push_back("update verbruik " + v.GetOmschrijving());
  }
  void DeleteVerbruik(TBaseVerbruik& v) override {
    verbruik.erase(v.GetID());
    log.push_back("delete verbruik " + v.GetOmschrijving());
  }
  void DeleteVerbruikVanHandler(TProject& p, int handlerSoort) override {
    const char soort = handlerSoort == 1 ? 'V' : 'M';
    // Both the project and the kind must match: clearing the extra work leaves the work order's
    // bookings in place.
    std::erase_if(verbruik, [&](const auto& row) {
      return row.second.project == p.GetID() && row.second.soort == soort;
    });
    log.push_back(std::string("delete verbruik van ") + soort);
  }
  template <class T>
  void Laad(TBaseVerbruikHandler& handler, int classId) {
    // Nothing checks that classId belongs to T, so the loaders below must pass matching pairs; a
    // wrong pair would build the wrong type from the row.
    TProject* project = handler.GetProject();
    ZYL_ASSERT(project != nullptr && project->GetID() != -1, "verbruik lezen zonder project");
    const char soort = handler.GetSoort() == 1 ? 'V' : 'M';
    for (const auto& [id, row] : verbruik) {
      if (row.classId != classId || row.project != project->GetID() || row.soort != soort) continue;
      auto* v = new T(id, true);
      v->SetDatum(YMDTextToDate(row.datum));
      v->SetOmschrijving(row.omschrijving);
      // Links the booking to the invoice found through the project's own handler instead of
      // building a second object with Lees.
      if (row.factuurId >= 0)
        v->SetFactuur(project->GetFactuurHandler()->FindFactuur(row.factuurId));
      // The branches must be resolved at compile time, because each calls setters that the other
      // booking types lack.
      if constexpr (std::is_same_v<T, TVerbruikPersoneel>) {
        v->SetPersoneel(SessionCatalogue().GetPersoneelById(row.personeelId));
        v->SetTijd(row.tijd);
        v->SetKostenPerEenheid(0, row.uurloon[0]);
        v->SetKostenPerEenheid(1, row.uurloon[1]);
      } else if constexpr (std::is_same_v<T, TVerbruikArtikel>) {
        // SetArtikel brings in the article's current prices and packaging. The stored values must
        // therefore come after it, or a reloaded booking would show today's catalogue instead of
        // what was booked.
        v->SetArtikel(SessionCatalogue().GetArtikelById(row.artikelId));
        v->SetKostenPerEenheid(0, row.prijs[0]);
        v->SetKostenPerEenheid(1, row.prijs[1]);
        v->SetAantal(row.aantal);
        v->SetKleurNr(row.kleurnr);
        if (row.verpSoort != nullptr) {
          auto verpakking = std::make_unique<TVerpakking>(v);
          verpakking->SetGegevens(row.verpSoort, row.verpEenh, row.verpSize);
          v->AssignVerpakking(std::move(verpakking));
        } else {
          // Clears the packaging that SetArtikel may have taken from the article: this booking was
          // stored without one.
          v->AssignVerpakking(nullptr);
        }
      } else {
        v->LaadOpgeslagen(row.aantal, row.kosten[0], row.kosten[1]);
      }
      handler.AddVerbruik(v, false);
      // Comes after the setters and the add, so that a booking just read does not count as
      // changed.
      v->SetNeedsSaving(false);
    }
  }
  void LoadVerbruikPersoneel(TBaseVerbruikHandler& h) override {
    Laad<TVerbruikPersoneel>(h, 1105);
  }
  void LoadVerbruikArtikelen(TBaseVerbruikHandler& h) override { Laad<TVerbruikArtikel>(h, 1103); }
  void LoadVerbruikAlgemeen(TBaseVerbruikHandler& h) override { Laad<TVerbruikAlgemeen>(h, 1104); }

  // ---- Hours worked ----

  void LoadUrenProjecten(TProjectListO& list) override {
    for (const auto& [id, code] : projectCodes) {
      auto* p = new TEmptyProject();
      p->SetID(id);
      p->SetCode(code);
      list.Add(p);
    }
  }
  void LoadGewerkteUren(const TIdList& personeel, TGewerktListO& list, TDateTime van,
                        TDateTime tot) override {
    // Must run before the GetProject lookups in the loop.
    list.LaadProjecten();
    for (const auto& [id, row] : verbruik) {
      if (row.classId != 1105) continue;
      const TDateTime datum = YMDTextToDate(row.datum);
      // Both end days belong to the range, and the comparison is by day.
      if (CompareDays(datum, van) < 0 || CompareDays(datum, tot) > 0) continue;
      Tpersoneel* lid = SessionCatalogue().GetPersoneelById(row.personeelId);
      TProject* project = list.GetProject(row.project);
      // Hours are skipped when the staff member is unknown or not asked for, or the project is not
      // in the list. The booking kind is not tested, so work order and extra work both count.
      if (lid == nullptr || personeel.IndexOf(lid) < 0 || project == nullptr) continue;
      list.Add(new TGewerkt(lid, project, datum, MinutenNaarUren(row.tijd), row.uurloon[1]));
    }
  }

  // ---- Invoices: the mapper ----

  void Schrijf(TFactuur& f) {
    TProject* project = f.GetProject();
    // Creates the row for a new id and otherwise reuses it. Every field is assigned below, so no
    // old value survives.
    FactuurRij& row = facturen[f.GetID()];
    row.project = project ? project->GetID() : -1;
    row.soort = f.ClassID();
    // Keeps the low 16 bits, so -1 would be stored as 65535. Readers pass the year through
    // FactuurJaarVanOpslag before comparing or using it.
    row.jaar = static_cast<uint16_t>(f.GetJaar());
    row.codeInt = f.GetCodeInt();
    row.volgNr = f.GetOrderNr();
    row.bestandNaam = f.GetBestandNaamOpgeslagen();
    row.bedrag = f.GetBedrag(Is<TmeerWerkFactuur>(&f) ? 0 : 1, 1);
    row.percentage = f.GetPercentage();
    row.betaald = f.IsBetaald();
    row.verstuurd = f.IsVerstuurd();
    // Stored in capitals, and the searches capitalise their argument too, so "r" and "R" are the
    // same series.
    row.prefix = UpperCaseText(f.GetPrefix());
    row.omschrijving = f.GetName();
    row.verstuurdDatum = f.GetVerstuurdDatum();
    row.aanmaakDatum = f.GetAanmaakDatum();
    row.nummerLengte = f.GetCodeLengte();
    row.btwBedrag = f.GetBtwBedrag(1);
    f.SetNeedsSaving(false);
  }
  std::unique_ptr<TFactuur> Lees(int id) {
    // Throws std::out_of_range for an unknown id; the callers here pass ids taken from the map
    // itself.
    const FactuurRij& row = facturen.at(id);
    // The stored class id decides which kind of invoice is created. The cast is unchecked, so
    // soort must be the id of an invoice class.
    std::unique_ptr<TFactuur> f(
        static_cast<TFactuur*>(NewIdObject(FindIdClass(row.soort), id, true)));
    f->SetAanmaakDatum(row.aanmaakDatum);
    f->SetBedrag(row.bedrag, true);
    f->SetBetaald(row.betaald);
    f->SetCodeInt(row.codeInt);
    f->SetPrefix(UpperCaseText(row.prefix));
    f->SetJaar(FactuurJaarVanOpslag(row.jaar));
    f->SetBestandnaam(row.bestandNaam);
    f->SetPercentage(row.percentage, false);
    f->SetVerstuurd(row.verstuurd);
    f->SetVerstuurdDatum(row.verstuurdDatum);
    f->SetName(row.omschrijving);
    f->SetOrder(row.volgNr);
    f->SetCodeLengte(row.nummerLengte);
    f->SetNeedsSaving(false);
    // Follows the amount and the percentage, so the stored VAT amount is the one that stands.
    f->LaadBtwBedrag(row.btwBedrag);
    return f;
  }
  void LoadFacturenVanProject(TFactuurHandler& handler) override {
    const int project = handler.GetProject()->GetID();
    log.push_back(Format("load facturen %d", project));
    // release() gives up ownership, so the handler has to keep each invoice it receives.
    for (const auto& [id, row] : facturen)
      if (row.project == project) handler.AddFactuur(Lees(id).release(), false);
  }
  void SaveNewFactuur(TFactuur& f) override {
    TProject* project = f.GetProject();
    // An unsaved project is saved first; otherwise the row would carry project -1 and
    // LoadFacturenVanProject would not find it.
    if (project != nullptr && project->GetID() == -1) project->update();
    f.SetID(nextId++);
    Schrijf(f);
    const std::string prefix = UpperCaseText(f.GetPrefix());
    // The stored row now holds the number, so its reservation can go. The match is on prefix and
    // number, without the year or the holder.
    std::erase_if(reserveringen, [&](const Reservering& r) {
      return r.prefix == prefix && r.nummer == f.GetCodeInt();
    });
    log.push_back("insert factuur " + f.GetCode());
  }
  bool UpdateFactuur(TFactuur& f) override {
    // An invoice without a row is reported with false; nothing is written or logged.
    if (facturen.count(f.GetID()) == 0) return false;
    Schrijf(f);
    log.push_back("update factuur " + f.GetCode());
    return true;
  }
  bool DeleteFactuur(TFactuur& f) override {
    // Logged before the erase, so the line appears even when there was no row and the result is
    // false.
    log.push_back("delete factuur " + f.GetCode());
    return facturen.erase(f.GetID()) > 0;
  }
  int DeleteFacturenVanProject(TProject& p) override {
    log.push_back("delete facturen van project");
    return static_cast<int>(
        std::erase_if(facturen, [&](const auto& row) { return row.second.project == p.GetID(); }));
  }
  void LoadProjectenVanFactuurNummer(int jaar, int nummer, TIntList& ids) override {
    // Add is called once per matching invoice, whatever its prefix.
    for (const auto& [id, row] : facturen)
      if (FactuurJaarVanOpslag(row.jaar) == jaar && row.codeInt == nummer) ids.Add(row.project);
  }
  bool CountFacturenMetPrefix(const std::string& prefix) override {
    // Despite the name it answers whether there is at least one, and stops at the first.
    for (const auto& [id, row] : facturen)
      if (row.prefix == UpperCaseText(prefix)) return true;
    return false;
  }
  void Zoek(const std::string& prefix, int jaar, int nummer, std::unique_ptr<TFactuur>& found) {
    // Year 0 matches any year. The match with the lowest id wins, and without a match found is
    // left as it was.
    for (const auto& [id, row] : facturen)
      if (row.prefix == UpperCaseText(prefix) && row.codeInt == nummer &&
          (jaar == 0 || FactuurJaarVanOpslag(row.jaar) == jaar)) {
        found = Lees(id);
        return;
      }
  }
  void FindFactuur(const std::string& prefix, int nummer,
                   std::unique_ptr<TFactuur>& found) override {
    Zoek(prefix, 0, nummer, found);
  }
  void FindFactuurInJaar(const std::string& prefix, int jaar, int nummer,
                         std::unique_ptr<TFactuur>& found) override {
    Zoek(prefix, jaar, nummer, found);
  }
  bool InSerie(const FactuurRij& row, const std::string& p, int jaar) const {
    // Expects p in capitals already. Year 0 stands for a series that runs on over the years.
    return row.prefix == p && (jaar == 0 || FactuurJaarVanOpslag(row.jaar) == jaar);
  }
  int HoogsteFactuurNummer(const std::string& prefix, int jaar) override {
    const std::string p = UpperCaseText(prefix);
    // Reserved numbers count as used: with 12 stored and 14 reserved the answer is 14. An empty
    // series gives 0. Reservations must match the year exactly, so those of a continuous series
    // are found under year 0.
    int hoogste = 0;
    for (const auto& [id, row] : facturen)
      if (InSerie(row, p, jaar)) hoogste = std::max(hoogste, row.codeInt);
    for (const Reservering& r : reserveringen)
      if (r.prefix == p && r.jaar == jaar) hoogste = std::max(hoogste, r.nummer);
    return hoogste;
  }
  bool ReserveerFactuurNummer(const TFactuurHandler& houder, const std::string& prefix, int jaar,
                              int nummer) override {
    const std::string p = UpperCaseText(prefix);
    for (const auto& [id, row] : facturen)
      if (InSerie(row, p, jaar) && row.codeInt == nummer) return false;
    // A handler's own reservation does not block it: asking again succeeds and adds a second
    // entry. Another handler's reservation of the same number gives false.
    for (const Reservering& r : reserveringen)
      if (r.houder != &houder && r.prefix == p && r.jaar == jaar && r.nummer == nummer)
        return false;
    reserveringen.push_back({&houder, p, jaar, nummer});
    return true;
  }

  // A stored invoice row of another project (or none).
  int Rij(int project, const std::string& prefix, int jaar, int nummer, int classId = 4013) {
    // Bypasses Schrijf, so the prefix is kept as given: pass it in capitals, or the searches will
    // miss the row.
    FactuurRij row;
    row.project = project;
    row.soort = classId;
    row.jaar = jaar;
    row.codeInt = nummer;
    row.prefix = prefix;
    const int id = nextId++;
    facturen[id] = row;
    return id;
  }
};

// A catalogue with the store above as data layer, two staff members and a
// project in execution (wages 30.00 / 45.00, VAT 21 %) with its calculation,
// stored so that its bookings and invoices can be stored too.
class TUitvoering {
 public:
  TCatalogus cat;
  TVerbruikStore store;
  Tpersoneel jan{1, true};
  Tpersoneel piet{2, true};
  // Declared last and so destroyed first, while the staff, the store and the catalogue it refers
  // to still exist.
  std::unique_ptr<TProject> project;

  explicit TUitvoering(const std::string& code = "P1", bool regie = false) {
    // Must precede NieuwProject, whose update() writes through the data layer.
    gDataStores = StoresOf(store);
    cat.session.standaardUurloon[0] = Eur(30);
    cat.session.standaardUurloon[1] = Eur(45);
    cat.session.btwPercentage = Eur(21);
    jan.SetName("Jan");
    jan.SetUurloonInkoop(Eur(25));
    jan.SetUurloonVerkoop(Eur(40));
    piet.SetName("piet");
    piet.SetUurloonInkoop(Eur(20));
    piet.SetUurloonVerkoop(Eur(35));
    // The keys equal the ids given to jan and piet, because loading a booking looks its staff
    // member up by the stored id. The articles below are registered for the same reason.
    cat.session.personeel = {{1, &jan}, {2, &piet}};
    for (TArtikel* artikel : cat.artikelen)
      cat.session.artikelenById[artikel->GetID()] = artikel;
    project = NieuwProject(code, regie);
  }

  // The project priced at 1000.00 excluding VAT without extra work: its
  // invoice handler.
  TFactuurHandler* Op1000ZonderMeerwerk() {
    project->SetCalcBedrag(1, Eur(1000));
    // Purchase and sales are both set to zero.
    project->SetMeerwerkBedrag(0, true, 0);
    project->SetMeerwerkBedrag(1, true, 0);
    return project->GetFactuurHandler();
  }

  // Jan (25.00 / 40.00) and Piet (20.00 / 35.00) work from 30 December 2024
  // (ISO week 1 of 2025) into January, and Piet once on 30 December 2025
  // (week 1 of 2026). White primer comes in tins of 2.5 litre (10.00 / 12.50
  // a litre), high gloss by the litre (20.00 / 26.00); a scaffold on the work
  // order, an hour of Jan and a ladder on the extra work.
  void BoekRondJaarwisseling() {
    TVerpakking blik(cat.wit);
    blik.SetGegevens(cat.blik, cat.liter, 2.5);
    // Comes before the article bookings, which take over the packaging in SetArtikel.
    cat.wit->SetVerpakking(&blik);
    // Quantities are minutes: Jan's four bookings on the work order make 300, five hours, which is
    // 125.00 purchase and 200.00 sales at his rates.
    Uren(&jan, 120, EncodeDate(2024, 12, 30));
    Uren(&jan, 90, EncodeDate(2024, 12, 31));
    Uren(&jan, 60, EncodeDate(2025, 1, 2));
    Uren(&jan, 30, EncodeDate(2024, 12, 30), "bijwerken");
    Uren(&piet, 65, EncodeDate(2024, 12, 31));
    Uren(&piet, 30, EncodeDate(2025, 12, 30));
    Artikel(cat.wit, 5, EncodeDate(2024, 12, 30));
    Artikel(cat.wit, 2.5, EncodeDate(2025, 1, 2));
    Artikel(cat.hoogglans, 1, EncodeDate(2024, 12, 31));
    Algemeen("Steiger", Eur(100), Eur(150), EncodeDate(2024, 12, 30));
    Uren(&jan, 60, EncodeDate(2025, 1, 2), "extra kast", true);
    Algemeen("Extra ladder", Eur(15), Eur(25), EncodeDate(2025, 1, 2), true);
  }

  std::unique_ptr<TProject> NieuwProject(const std::string& code, bool regie) {
    auto p = std::make_unique<TProject>();
    p->SetCode(code);
    p->SetRegiewerk(regie);
    if (!regie) p->SetCalcSoort(0);
    // Saves the project and so gives it the id that ProjectId demands of every booking.
    p->update();
    p->SetProjectState(1);
    return p;
  }

  // A booking added to the work order (or the extra work).
  TVerbruikPersoneel* Uren(Tpersoneel* lid, double minuten, TDateTime datum,
                           const char* oms = "schilderen", bool meerwerk = false) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(lid);
    v->SetTijd(minuten);
    v->SetDatum(datum);
    v->SetOmschrijving(oms);
    // Added once its fields are filled, with true for a new booking; Laad passes false for one
    // that is already stored.
    Handler(meerwerk)->AddVerbruik(v, true);
    return v;
  }
  TVerbruikArtikel* Artikel(TArtikel* artikel, double aantal, TDateTime datum,
                            const char* kleur = "RAL9010", const char* oms = "verf") {
    auto* v = new TVerbruikArtikel();
    v->SetArtikel(artikel);
    v->SetAantal(aantal);
    v->SetKleurNr(kleur);
    v->SetDatum(datum);
    v->SetOmschrijving(oms);
    // Articles go on the work order; unlike the other two helpers this one has no extra-work
    // choice.
    Handler(false)->AddVerbruik(v, true);
    return v;
  }
  TVerbruikAlgemeen* Algemeen(const char* oms, TMoney inkoop, TMoney verkoop, TDateTime datum,
                              bool meerwerk = false) {
    auto* v = new TVerbruikAlgemeen();
    v->SetOmschrijving(oms);
    v->SetKostenPerEenheid(0, inkoop);
    v->SetKostenPerEenheid(1, verkoop);
    v->SetDatum(datum);
    Handler(meerwerk)->AddVerbruik(v, true);
    return v;
  }
  TBaseVerbruikHandler* Handler(bool meerwerk) {
    if (meerwerk) return project->GetMeerWerk();
    return project->GetOrder();
  }
};
