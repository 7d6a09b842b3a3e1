// A fake data layer that stores projects: the project, calculation, main
// part, part, line, building-part, operation, article and surcharge rows are
// kept in memory, every write is logged in order, and a closed calculation
// reads its tree back from the rows. The catalogue behaviour is that of the
// catalogue fixture.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "All/zylText.h"
#include "catalogusFixture.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagenHandlerU.h"

// Rows are copies of the values at the time of writing, but they point to the catalogue objects
// themselves, so those must outlive the rows. The IDs handed out here come from one counter, so
// they are unique across the tables filled that way.
class TFakeProjectStore : public TCatalogusData, public TStubLineStore, public TStubSurchargeStore {
 public:
  // One row shape for main parts, parts and lines. The owner is the ID of the calculation, main
  // part or part above it, or -1 without an owner.
  struct Elt {
    int owner;
    std::string naam;
    int aantal;
    int volgnr;
    TBouwdeel* bouwdeel = nullptr;  // lines
    int minuten = 0;                // quick hours lines
  };
  struct Bouwdeel {
    int regel;
    TBouwdeel* bouwdeel;
    int64_t hoogte, breedte;
    int aantal;
  };
  // The group is the child group of the line that the operation belongs to: 1 for ordinary
  // operations, 2 for those of class TConcrBewEigenAfmeting.
  struct Bewerking {
    int regel;
    int groep;
    TBewerking* bewerking;
    TFormule* formule;
    int64_t normtijd;
    TClass normsoort;
    TSysteem* systeem;
  };
  struct Artikel {
    int bewerking;
    TArtikel* artikel;
    double normverbruik;
    TMoney prijs[2];
  };
  // The target is stored as ID plus class ID, because the ID alone does not tell what kind of
  // component it is. Class 0 stands for no target.
  struct Toeslag {
    int calc;
    int classId;
    std::string naam;
    TMoney waarde;
    bool doorberekenen;
    int doel;
    int doelClass;
  };

  // The log of row writes and reads of the project tree, in order.
  std::vector<std::string> log;
  std::map<int, int> projectCalc;  // project id -> calculation id
  std::map<int, TBouwplaatsFactoren> factoren;
  // A map runs through its rows by ascending ID. As IDs are handed out counting up, rows are read
  // back in the order in which they were inserted.
  std::map<int, Elt> hoofddelen, delen, regels;
  std::map<int, Bouwdeel> bouwdelen;
  std::map<int, Bewerking> bewerkingen;
  std::map<int, Artikel> artikelen;
  std::map<int, Toeslag> toeslagen;

  void Log(const std::string& what, const TNamedIdObject& obj) {
    log.push_back(what + " " + obj.GetName());
  }

  // ---- Project and calculation ----

  void SaveNewProject(TProject& p) override {
    p.SetID(nextId++);
    projectCalc[p.GetID()] = p.GetCalcOf() ? p.GetCalcOf()->GetID() : -1;
    log.push_back("insert project");
  }
  void UpdateProject(TProject&) override { log.push_back("update project"); }
  void LoadProject(TProject&) override { log.push_back("load project"); }
  void DeleteProject(TProject&) override { log.push_back("delete project"); }
  void LoadProjectWerkmateriaal(TProject&) override {}
  // Hands out the ID and stores nothing else; the site factors are written by UpdateWerkmateriaal,
  // which files them under this ID.
  void SaveNewWerkmateriaal(TBaseCalc& calc) override {
    calc.SetID(nextId++);
    log.push_back("insert calculatie");
  }
  void UpdateCalc(TBaseCalc&) override {}
  void UpdateWerkmateriaal(TBaseCalc& calc) override {
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      factoren[calc.GetID()][i] = calc.GetBouwplaatsFactor(i);
    log.push_back("update bouwplaatsfactoren");
  }
  void LoadCalc(TBaseCalc&) override {}
  void LoadWerkmateriaal(TBaseCalc& calc) override {
    log.push_back("load bouwplaatsfactoren");
    auto it = factoren.find(calc.GetID());
    // Without a stored row the calculation keeps the factors it has. The read is in the log either
    // way.
    if (it == factoren.end()) return;
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      calc.SetBouwplaatsFactor(i, it->second[i]);
  }
  void DeleteWerkmateriaal(TBaseCalc&) override { log.push_back("delete calculatie"); }
  void RecreateMemTablePool() override {}

  // ---- Main parts, parts and lines ----

  template <class T>
  void Read(const std::map<int, Elt>& rows, int owner, TPrjCompList& list, const char* what) {
    log.push_back(Format("load %s %d", what, owner));
    for (const auto& [id, row] : rows) {
      if (row.owner != owner) continue;
      auto* elt = new T(id, true);
      elt->SetName(row.naam);
      elt->SetAantal(row.aantal);
      elt->SetOrder(row.volgnr);
      // Tested at compile time, because main parts and parts are read by this same template and
      // need not have these setters.
      if constexpr (std::is_base_of_v<TBaseProjectdeelRegel, T>) elt->SetBouwdeel(row.bouwdeel);
      if constexpr (std::is_same_v<T, TsdUrenRegel>) elt->SetMinuten(row.minuten);
      // Comes after the setters, so that a freshly read component does not count as changed and is
      // not written back at the next save.
      elt->SetNeedsSaving(false);
      list.Add(elt);
    }
  }
  // Takes a snapshot of the component. The owner's ID is read at this moment, so the owner must
  // have been inserted already, or the row will not be found again under it.
  Elt Row(TCalcElt& elt) {
    auto* owner = dynamic_cast<TIDObject*>(elt.GetOwner());
    Elt row{owner ? owner->GetID() : -1, elt.GetName(), elt.GetAantal(), elt.GetOrderNr()};
    if (auto* regel = dynamic_cast<TBaseProjectdeelRegel*>(&elt))
      row.bouwdeel = regel->GetBouwdeel();
    if (auto* uren = dynamic_cast<TsdUrenRegel*>(&elt)) row.minuten = uren->GetMinuten();
    return row;
  }
  void Insert(std::map<int, Elt>& rows, TCalcElt& elt, const char* what) {
    // The ID must be given before the row is filed, since it is the key.
    elt.SetID(nextId++);
    rows[elt.GetID()] = Row(elt);
    Log(std::string("insert ") + what, elt);
  }
  void Write(std::map<int, Elt>& rows, TCalcElt& elt, const char* what) {
    // Replaces the whole row, and makes one if there is none under this ID.
    rows[elt.GetID()] = Row(elt);
    Log(std::string("update ") + what, elt);
  }
  void Erase(std::map<int, Elt>& rows, TCalcElt& elt, const char* what) {
    // Erasing an ID without a row does nothing, but the delete is logged all the same.
    rows.erase(elt.GetID());
    Log(std::string("delete ") + what, elt);
  }

  void LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) override {
    Read<THoofdProjectdeel>(hoofddelen, calc.GetID(), list, "hoofdprojectdelen");
  }
  void SaveNewHoofdProjectdeel(THoofdProjectdeel& d) override {
    Insert(hoofddelen, d, "hoofddeel");
  }
  void UpdateHoofdProjectdeel(THoofdProjectdeel& d) override { Write(hoofddelen, d, "hoofddeel"); }
  void DeleteHoofdProjectdeel(THoofdProjectdeel& d) override { Erase(hoofddelen, d, "hoofddeel"); }
  void LoadProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) override {
    Read<Tprojectdeel>(delen, d.GetID(), list, "projectdelen");
  }
  // Full and quick calculations share the table of parts, as they share the one of lines. A row
  // does not record its class, so the loader called decides which class is made.
  void LoadSdProjectdelen(THoofdProjectdeel& d, TPrjCompList& list) override {
    Read<TSdProjectDeel>(delen, d.GetID(), list, "projectdelen");
  }
  void SaveNewProjectdeel(TBaseProjectDeel& d) override { Insert(delen, d, "projectdeel"); }
  void UpdateProjectdeel(TBaseProjectDeel& d) override { Write(delen, d, "projectdeel"); }
  void DeleteProjectdeel(TBaseProjectDeel& d) override { Erase(delen, d, "projectdeel"); }
  void LoadProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) override {
    Read<TProjectDeelRegel>(regels, d.GetID(), list, "regels");
  }
  void SaveNewProjectdeelRegel(TProjectDeelRegel& r) override { Insert(regels, r, "regel"); }
  void UpdateProjectdeelRegel(TProjectDeelRegel& r) override { Write(regels, r, "regel"); }
  void DeleteProjectdeelRegel(TProjectDeelRegel& r) override { Erase(regels, r, "regel"); }
  void LoadSdProjectdeelRegels(TBaseProjectDeel& d, TPrjCompList& list) override {
    Read<TsdUrenRegel>(regels, d.GetID(), list, "regels");
  }
  void SaveNewSdUrenRegel(TCalcElt& r) override { Insert(regels, r, "regel"); }
  void UpdateSdUrenRegel(TCalcElt& r) override { Write(regels, r, "regel"); }
  void DeleteSdProjectdeelRegel(TCalcElt& r) override { Erase(regels, r, "regel"); }

  // ---- What a line holds ----

  void SaveNewConcrBouwdeel(TconcrBouwdeel& b) override {
    // The base call goes first, so that the row is filed under the ID the building part has after
    // it. An insert and an update both appear in the log as "write bouwdeel".
    TCatalogusData::SaveNewConcrBouwdeel(b);
    UpdateConcrBouwdeel(b);
  }
  void UpdateConcrBouwdeel(TconcrBouwdeel& b) override {
    TMeetstaat& m = *b.GetMeetstaat();
    bouwdelen[b.GetID()] = {IdOf(dynamic_cast<TIDObject*>(b.GetOwner())), b.GetBouwdeel(),
                            m.GetHoogte(), m.GetBreedte(), m.GetAantal()};
    Log("write bouwdeel", b);
  }
  void DeleteConcrBouwdeel(TPrjComp*, TconcrBouwdeel& b) override {
    bouwdelen.erase(b.GetID());
    Log("delete bouwdeel", b);
  }
  // Removes the rows of a whole line in one go, so the log gets one entry, with the name of the
  // line, however many rows there were.
  void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) override {
    std::erase_if(bouwdelen, [&](const auto& row) { return row.second.regel == regel.GetID(); });
    Log("delete bouwdelen van", regel);
  }
  // Rebuilds a building part from its row and gives it the line as owner; the caller has to put it
  // in a list, which then holds it. An ID without a row throws std::out_of_range. Used by the load
  // per line and by the line loader alike.
  TconcrBouwdeel* NieuwBouwdeel(int id, TProjectDeelRegel& regel) {
    const Bouwdeel& row = bouwdelen.at(id);
    auto* b = new TconcrBouwdeel(&regel, row.bouwdeel);
    b->SetID(id);
    b->GetMeetstaat()->SetHoogte(row.hoogte);
    b->GetMeetstaat()->SetBreedte(row.breedte);
    b->SetAantal(row.aantal);
    return b;
  }
  void LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) override {
    log.push_back(Format("load bouwdelen %d", regel.GetID()));
    for (const auto& [id, row] : bouwdelen)
      if (row.regel == regel.GetID()) list.Add(NieuwBouwdeel(id, regel));
  }

  // The group is passed in by the caller, because it decides under which child group the operation
  // returns when it is read.
  void Bewaar(TconcrBewerking& b, int groep) {
    bewerkingen[b.GetID()] = {IdOf(dynamic_cast<TIDObject*>(b.GetOwner())),
                              groep,
                              b.GetBewerking(),
                              b.GetFormule(),
                              b.GetNormTijd(),
                              b.GetNormSoort(),
                              b.GetSysteem()};
  }
  void SaveNewConcrBewerking(TconcrBewerking& b) override {
    TCatalogusData::SaveNewConcrBewerking(b);
    Bewaar(b, 1);
  }
  void UpdateConcrBewerking(TconcrBewerking& b) override {
    TCatalogusData::UpdateConcrBewerking(b);
    Bewaar(b, 1);
  }
  void SaveNewLosseBewerking(TConcrBewEigenAfmeting& b) override {
    TCatalogusData::SaveNewLosseBewerking(b);
    Bewaar(b, 2);
  }
  void DeleteConcrBewerking(TconcrBewerking& b) override {
    TCatalogusData::DeleteConcrBewerking(b);
    bewerkingen.erase(b.GetID());
  }
  // Fills an operation that the caller has made, so that both ways of loading share it. The
  // changed flag is cleared last, after the setters.
  void LeesBewerking(int id, TconcrBewerking& b) {
    const Bewerking& row = bewerkingen.at(id);
    b.SetID(id);
    b.SetBewerking(row.bewerking);
    b.SetFormule(row.formule);
    b.SetNormTijd(row.normtijd);
    b.SetNormSoort(row.normsoort);
    b.SetSysteem(row.systeem);
    b.SetNeedsSaving(false);
  }
  // Reads one group of one line. The class follows from the group, and the child is added without
  // queueing, because its row exists already.
  void LeesBewerkingen(TProjectDeelRegel& regel, int groep) {
    for (const auto& [id, row] : bewerkingen) {
      if (row.regel != regel.GetID() || row.groep != groep) continue;
      auto* b = groep == 2 ? new TConcrBewEigenAfmeting() : new TconcrBewerking();
      LeesBewerking(id, *b);
      regel.AddChild(groep, b, false);
    }
  }
  void LoadConcrBewerkingen(TProjectDeelRegel& regel) override {
    log.push_back(Format("load bewerkingen %d", regel.GetID()));
    LeesBewerkingen(regel, 1);
  }
  // Adds nothing to the log, unlike the load of group 1 above, so a test that compares the log
  // sees one entry for the two groups.
  void LoadLosseBewerkingen(TProjectDeelRegel& regel) override { LeesBewerkingen(regel, 2); }

  // The article must hang under an operation that already has its ID, since that ID is what links
  // the row to it when reading back.
  void Bewaar(TConcrArtikel& a) {
    artikelen[a.GetID()] = {a.GetConcrBewerking()->GetID(),
                            a.GetArtikel(),
                            a.GetNormVerbruik(),
                            {a.GetPrijs(0), a.GetPrijs(1)}};
  }
  void SaveNewConcrArtikel(TConcrArtikel& a) override {
    TCatalogusData::SaveNewConcrArtikel(a);
    Bewaar(a);
  }
  void UpdateConcrArtikel(TConcrArtikel& a) override {
    TCatalogusData::UpdateConcrArtikel(a);
    Bewaar(a);
  }
  // Adds the article to its operation without queueing it for insertion. The flag is cleared after
  // the add and the setters, so that loading leaves no change behind.
  void LeesArtikel(int id, TconcrBewerking& b) {
    const Artikel& row = artikelen.at(id);
    auto* a = new TConcrArtikel(row.artikel, &b);
    a->SetID(id);
    b.AddChild(0, a, false);
    a->SetNormVerbruik(row.normverbruik);
    a->SetPrijs(0, row.prijs[0]);
    a->SetPrijs(1, row.prijs[1]);
    a->SetNeedsSaving(false);
  }
  void LoadConcrArtikelen(TconcrBewerking& b) override {
    for (const auto& [id, row] : artikelen)
      if (row.bewerking == b.GetID()) LeesArtikel(id, b);
  }

  // ---- The line loader: id tables and the rows of statements 60 and 61 ----

  class TIds : public TMemIdTabel {
   public:
    void AddId(int id) override { ids.insert(id); }
    std::set<int> ids;
  };
  // A cursor over prepared rows. It starts before the first one, so Next has to be called before a
  // value is read: with two rows it answers true, true, false.
  class TRijen : public TDataRij {
   public:
    std::vector<std::map<std::string, int>> rijen;
    bool Next() override { return ++pos_ < static_cast<int>(rijen.size()); }
    int GetInt(const std::string& kolom) override {
      for (const auto& [naam, waarde] : rijen.at(pos_))
        if (UpperCaseText(naam) == UpperCaseText(kolom)) return waarde;
      throw EZylException("onbekende kolom " + kolom);
    }

   private:
    int pos_ = -1;
  };
  std::vector<std::unique_ptr<TIds>> idTabellen;
  int idTabellenInGebruik = 0;

  // Counts the tables handed out, so that a test can check that the count is back at 0 when a load
  // is done. Releasing does not free the table; it stays in the list until the store goes.
  TMemIdTabel* AcquireMemTable() override {
    ++idTabellenInGebruik;
    idTabellen.push_back(std::make_unique<TIds>());
    return idTabellen.back().get();
  }
  void ReleaseMemTable(TMemIdTabel*) override { --idTabellenInGebruik; }
  std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& tabel,
                                              TMemIdTabel& tabelIds) override {
    log.push_back("statement 60 " + tabel);
    // The cast relies on the table coming from AcquireMemTable, which makes this class.
    const std::set<int>& ids = static_cast<TIds&>(tabelIds).ids;
    auto rijen = std::make_unique<TRijen>();
    // Passes on just the children whose line is in the id table, so one statement serves many
    // lines at once.
    auto voeg = [&](int id, int regel) {
      if (ids.count(regel)) rijen->rijen.push_back({{"ID", id}, {"projectDeelRegelID", regel}});
    };
    if (tabel == "prjDeelRglBouwdeel")
      for (const auto& [id, row] : bouwdelen)
        voeg(id, row.regel);
    // Runs for building parts too, but then neither table name matches and nothing is added. An
    // unknown table name gives an empty result.
    for (const auto& [id, row] : bewerkingen)
      if ((tabel == "prjDeelRglBewerkingen" && row.groep == 1) ||
          (tabel == "prjDeelRglLosseBewerkingen" && row.groep == 2))
        voeg(id, row.regel);
    return rijen;
  }
  // Selects the articles by the operations in the id table. The class ID goes into the log and
  // does not filter the rows.
  std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& tabelIds, int classId) override {
    log.push_back(Format("statement 61 %d", classId));
    const std::set<int>& ids = static_cast<TIds&>(tabelIds).ids;
    auto rijen = std::make_unique<TRijen>();
    for (const auto& [id, row] : artikelen)
      if (ids.count(row.bewerking))
        rijen->rijen.push_back({{"id", id}, {"concrBewerking", row.bewerking}});
    return rijen;
  }
  // The cursor rows hold just the ID and the parent's ID; here and in the three readers below the
  // remaining values come from the stored row with that ID.
  void ReadConcrBouwdeel(TDataRij& rij, TProjectDeelRegel& regel, TPrjCompList& list) override {
    list.Add(NieuwBouwdeel(rij.GetInt("id"), regel));
  }
  bool ReadConcrBewerking(TDataRij& rij, TconcrBewerking& b) override {
    LeesBewerking(rij.GetInt("id"), b);
    return true;
  }
  void ReadLosseBewerking(TDataRij& rij, TConcrBewEigenAfmeting& b) override {
    LeesBewerking(rij.GetInt("id"), b);
  }
  void ReadConcrArtikel(TDataRij& rij, TconcrBewerking& b) override {
    LeesArtikel(rij.GetInt("id"), b);
  }

  // ---- Surcharges ----

  void BewaarToeslag(TToeslag& t) {
    // The surcharge must have a calculation at this point, and that needs its ID already, because
    // loading selects on it. The class ID is kept to make an object of the same class again.
    toeslagen[t.GetID()] = {t.GetCalc()->GetID(),
                            t.ClassID(),
                            t.GetName(),
                            t.GetWaarde(),
                            t.GetDoorberekenen(),
                            IdOf(t.GetDoel()),
                            t.GetDoel() ? t.GetDoel()->ClassID() : 0};
  }
  void SaveNewOfferteToeslag(TToeslag& t) override {
    t.SetID(nextId++);
    BewaarToeslag(t);
    Log("insert toeslag", t);
  }
  void UpdateOfferteToeslag(TToeslag& t) override {
    BewaarToeslag(t);
    Log("update toeslag", t);
  }
  void DeleteOfferteToeslag(TToeslag& t) override {
    toeslagen.erase(t.GetID());
    Log("delete toeslag", t);
  }
  void LoadGebruikerToeslagen(TSessionToeslagenHandler&) override {
    log.push_back("load gebruikertoeslagen");
  }
  // Restores the surcharges of one calculation. Rows of another calculation, rows without a target
  // and rows whose target cannot be found are passed over without a message to the user, but they
  // stay stored.
  void LoadProjectToeslagen(TprojectToeslagenHandler& handler) override {
    TBaseCalc* calc = handler.GetCalcOf();
    log.push_back(Format("load toeslagen %d", calc->GetID()));
    for (const auto& [id, row] : toeslagen) {
      if (row.calc != calc->GetID() || row.doelClass == 0) continue;
      std::string message;
      TCalcElt* doel = calc->FindDoelByClassID(row.doelClass, row.doel, message);
      if (doel == nullptr) continue;
      // Makes the object from the stored class ID, so a derived surcharge returns as its own
      // class. The cast holds because these rows are written from surcharges.
      auto* t = static_cast<TToeslag*>(NewIdObject(FindIdClass(row.classId), id, true));
      t->SetName(row.naam);
      t->SetWaarde(row.waarde);
      t->SetDoorberekenen(row.doorberekenen);
      t->SetDoel(doel);
      handler.AddToeslag(t, false);
      // Adding and filling may mark the surcharge, so the flag is cleared at the end.
      t->SetNeedsSaving(false);
    }
  }
};

// A new project with a full calculation that holds one main part with one
// part; answers the part.
inline Tprojectdeel* NieuwVolledigProject(std::unique_ptr<TProject>& project, TCalc*& calc) {
  project = std::make_unique<TProject>();
  // The kind is set before the calculation is fetched, because the cast below counts on a full
  // calculation.
  project->SetCalcSoort(0);
  calc = static_cast<TCalc*>(project->GetCalc());
  auto* hoofd = new THoofdProjectdeel;
  calc->AddHoofdProjectdeel(hoofd, true);
  auto* deel = new Tprojectdeel;
  hoofd->AddProjectdeel(deel, true);
  return deel;
}
