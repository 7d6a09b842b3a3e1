// A small painting catalogue in a fake session: units, formulas, two
// substrates with their operations and building parts, program and user
// norms, articles with prices and packaging, systems; the fake data layer
// answers the catalogue's reads from rows kept here and records the writes. A
// test line and a test calculation hold concrete building parts, operations
// and articles.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "All/invoerModusAan.h"
#include "All/invoerU.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/copyDataU.h"
#include "classes/formuleU.h"
#include "classes/normBoekU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/profielU.h"
#include "classes/systeemU.h"
#include "classes/visitorU.h"
#include "common/tempFolder.h"
#include "fakes/FakeSession.h"

// A stored program norm of a substrate.
struct TNormRij {
  // Goes through NormClassVanCode at load time to choose which norm class is created, so it
  // decides the type of the object and not just a field of it.
  int code;  // kind code 1-5
  TBewerking* bewerking;
  TBouwdeel* bouwdeel;
  TFormule* formule;
  TNamedIdObject* artikel;  // group, main group or none
  // The -1 is not filtered out on loading: Stored turns it into -10000, and that value is handed
  // to SetTijd. Consumption works the same way.
  double tijd;              // minutes, -1 not set
  double verbruik;          // -1 not set
  TUnit* eenheid;
};

// A stored user norm: a negative value is not overridden.
struct TUserNormRij {
  // Given by the test, unlike a program norm's id, which is numbered during loading. The recorded
  // UpdateUserNorm and DeleteObjectInZyl2 calls can therefore be matched to a row.
  int id;
  TBewerking* bewerking;
  TBouwdeel* bouwdeel;
  TNamedIdObject* artikel;
  double tijd;
  double verbruik;
};

// Stands in for the stores behind the catalogue. Reads build fresh objects from the row members
// below; writes append a line to calls, and tests compare those lines in order. The two count
// queries and the archive read leave no line in calls. Apart from the glass codes, a write does
// not change the rows, so a later load still gives what the test put there.
class TCatalogusData : public TFakeStores,
                       public TStubCatalogueStore,
                       public TStubNormStore,
                       public TStubProfileStore,
                       public TStubGlassStore,
                       public TStubProjectStore,
                       public TStubConsumptionStore {
 public:
  // Keyed by the substrate object itself, not its id. The loader reads it with operator[], so a
  // substrate without rows simply gets an empty entry and loads no norms.
  std::map<Tondergrond*, std::vector<TNormRij>> normRijen;
  std::vector<TUserNormRij> userNormRijen;
  std::map<int, std::vector<TBewerking*>> systeemRijen;  // system id -> operations
  std::map<int, std::string> omschrijvingen;             // article id -> description
  std::set<int> gebruikteArtikelen;                      // referred to by a calculation
  // Optional hook that lets a test add articles to an operation when its articles are loaded. When
  // left empty, the load is just recorded.
  std::function<void(TconcrBewerking&)> laadArtikel;
  // One counter shared by all inserts, whatever the type: the first saved object gets 5000, the
  // next 5001. It starts well above the ids the catalogue hands out, so a new id is easy to tell
  // from a fixture id.
  int nextId = 5000;

  // Ids are numbered from 1 in row order on each call, so they are unique within one substrate but
  // not across substrates. Reordering the rows changes the ids. Loading twice creates a second set
  // of objects with the same ids.
  void LoadOndergrondNormen(Tondergrond& ondergrond, TBaseNormList& list) override {
    calls.push_back("LoadOndergrondNormen " + ondergrond.GetName());
    int id = 1;
    for (const TNormRij& rij : normRijen[&ondergrond]) {
      // The factory returns a general object; the cast holds as long as the row's code names a
      // class derived from TNorm.
      auto* norm = static_cast<TNorm*>(NewIdObject(NormClassVanCode(rij.code), id++, true));
      norm->SetBewerking(rij.bewerking);
      norm->SetBouwdeel(rij.bouwdeel);
      norm->SetFormule(rij.formule);
      norm->SetArtikelSoort(rij.artikel);
      norm->SetTijd(Stored(rij.tijd));
      norm->SetVerbruik(Stored(rij.verbruik));
      norm->SetVerbruikEenheid(rij.eenheid);
      // Comes after the setters, so that a norm fresh from the store does not count as changed and
      // is not written back.
      norm->SetNeedsSaving(false);
      list.Add(norm);
    }
  }
  void LoadUserNorms(TBaseNormList& list) override {
    calls.push_back("LoadUserNorms");
    for (const TUserNormRij& rij : userNormRijen) {
      auto* norm = new TUserNorm(rij.id, true);
      norm->SetBewerking(rij.bewerking);
      norm->SetBouwdeel(rij.bouwdeel);
      norm->SetArtikelSoort(rij.artikel);
      norm->SetTijd(Stored(rij.tijd));
      norm->SetVerbruik(Stored(rij.verbruik));
      list.Add(norm);
    }
  }
  // Does not go through Nieuw, because the text passed to Nieuw is built before the id is assigned
  // and so could not contain it.
  void SaveNewUserNorm(TUserNorm& norm) override {
    norm.SetID(nextId++);  // the call names the new id
    calls.push_back(Format("SaveNewUserNorm %d", norm.GetID()));
  }
  void UpdateUserNorm(TUserNorm& norm) override {
    calls.push_back(Format("UpdateUserNorm %d", norm.GetID()));
  }
  void DeleteObjectInZyl2(TIDObject& obj) override {
    calls.push_back(Format("DeleteObjectInZyl2 %d", obj.GetID()));
  }

  // Member ids are derived from the system id: system 2 starts at 200 and the increment comes
  // first, so its three operations become 201, 202 and 203. They number the memberships and are
  // separate from the operations' own ids. The order of the row is the order in which they are
  // added.
  void LoadSysteemBewerkingen(TSysteem& systeem) override {
    calls.push_back("LoadSysteemBewerkingen " + systeem.GetCode());
    int id = systeem.GetID() * 100;
    for (TBewerking* bewerking : systeemRijen[systeem.GetID()]) {
      auto* member = new TSysteemBewerking(++id, true);
      member->SetBewerking(bewerking);
      systeem.AddSysteemBewerking(member, false);
    }
  }
  void SaveNewSysteem(TSysteem& systeem) override {
    Nieuw(systeem, "SaveNewSysteem " + systeem.GetCode());
  }
  void UpdateSysteem(TSysteem& systeem) override {
    calls.push_back("UpdateSysteem " + systeem.GetCode());
  }
  void DeleteSysteem(TSysteem& systeem) override {
    calls.push_back("DeleteSysteem " + systeem.GetCode());
  }
  void SaveNewSysteemBewerking(TSysteemBewerking& bewerking) override {
    // The member must already have its operation, since the recorded text uses the operation's
    // name.
    Nieuw(bewerking, "SaveNewSysteemBewerking " + bewerking.GetBewerking()->GetName());
  }
  void UpdateSysteemBewerking(TSysteemBewerking& bewerking) override {
    calls.push_back(Format("UpdateSysteemBewerking %d", bewerking.GetID()));
  }
  void DeleteSysteemBewerking(TSysteemBewerking& bewerking) override {
    calls.push_back(Format("DeleteSysteemBewerking %d", bewerking.GetID()));
  }

  void LoadArtikelOmschrijving(TArtikel& artikel) override {
    calls.push_back(Format("LoadArtikelOmschrijving %d", artikel.GetID()));
    // Uses find instead of operator[], so an article without a row keeps the description it has
    // and no empty row is created.
    auto it = omschrijvingen.find(artikel.GetID());
    if (it != omschrijvingen.end()) artikel.SetOmschrijving(it->second);
  }
  // Despite its name it answers yes or no: true once a test has put the article's id in
  // gebruikteArtikelen.
  bool CountConcrArtikelen(const TArtikel& artikel) override {
    return gebruikteArtikelen.count(artikel.GetID()) > 0;
  }
  bool CountVerbruikVanArtikel(const TArtikel&) override { return false; }
  void SaveNewArtikel(TArtikel& artikel) override {
    Nieuw(artikel, "SaveNewArtikel " + artikel.GetName());
  }
  void UpdateArtikel(TArtikel& artikel) override {
    calls.push_back("UpdateArtikel " + artikel.GetName());
  }
  void SaveNewArtikelPrijs(TArtikelPrijs& prijs) override { Nieuw(prijs, "SaveNewArtikelPrijs"); }
  void UpdateArtikelPrijs(TArtikelPrijs& prijs) override {
    calls.push_back(Format("UpdateArtikelPrijs %d", prijs.GetID()));
  }
  void SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) override {
    Nieuw(houtzwaarte, "SaveNewHoutzwaarte " + houtzwaarte.GetName());
  }
  void UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) override {
    calls.push_back("UpdateHoutzwaarte " + houtzwaarte.GetName());
  }
  void SaveNewGlans(TGlans& glans) override { Nieuw(glans, "SaveNewGlans " + glans.GetName()); }
  void UpdateGlans(TGlans& glans) override { calls.push_back("UpdateGlans " + glans.GetName()); }

  void SaveNewConcrBewerking(TconcrBewerking& bewerking) override {
    Nieuw(bewerking, "SaveNewConcrBewerking " + bewerking.GetName());
  }
  void UpdateConcrBewerking(TconcrBewerking& bewerking) override {
    calls.push_back("UpdateConcrBewerking " + bewerking.GetName());
  }
  void DeleteConcrBewerking(TconcrBewerking& bewerking) override {
    calls.push_back("DeleteConcrBewerking " + bewerking.GetName());
  }
  void LoadConcrArtikelen(TconcrBewerking& bewerking) override {
    calls.push_back("LoadConcrArtikelen " + bewerking.GetName());
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (laadArtikel) laadArtikel(bewerking);
  }
  void SaveNewLosseBewerking(TConcrBewEigenAfmeting& bewerking) override {
    Nieuw(bewerking, "SaveNewLosseBewerking " + bewerking.GetName());
  }
  void UpdateLosseBewerking(TConcrBewEigenAfmeting& bewerking) override {
    calls.push_back("UpdateLosseBewerking " + bewerking.GetName());
  }
  void SaveNewConcrArtikel(TConcrArtikel& artikel) override {
    Nieuw(artikel, "SaveNewConcrArtikel " + artikel.GetName());
  }
  void UpdateConcrArtikel(TConcrArtikel& artikel) override {
    calls.push_back("UpdateConcrArtikel " + artikel.GetName());
  }
  void DeleteConcrArtikel(TConcrArtikel& artikel) override {
    calls.push_back("DeleteConcrArtikel " + artikel.GetName());
  }
  void SaveNewConcrBouwdeel(TconcrBouwdeel& bouwdeel) override {
    Nieuw(bouwdeel, "SaveNewConcrBouwdeel " + bouwdeel.GetName());
  }
  void UpdateConcrBouwdeel(TconcrBouwdeel& bouwdeel) override {
    calls.push_back("UpdateConcrBouwdeel " + bouwdeel.GetName());
  }

  // ---- Glass and work profiles ----

  std::map<int, std::string> glasCodes;                         // pane id -> stored code
  std::map<int, std::vector<TGlasProfielRegelRij>> glasKeuzes;  // work profile id -> rows
  struct TProfielRij {
    int id;
    std::string naam, omschrijving;
  };
  std::vector<TProfielRij> profielRijen;
  // The fields run operation, building part, article, while AddProfielRegel takes the article
  // before the building part. Keep that in mind when changing either order.
  struct TProfielRegelRij {
    int id;
    TBewerking* bewerking;
    TBouwdeel* bouwdeel;
    TArtikel* artikel;
  };
  std::map<int, std::vector<TProfielRegelRij>> profielRegelRijen;  // profile id -> lines
  std::map<int, std::vector<std::string>> archief;                 // profile id -> project codes

  void LoadGlasInfo(TRuit& ruit) override {
    calls.push_back(Format("LoadGlasInfo %d", ruit.GetID()));
    ruit.LeesGlasCode(glasCodes[ruit.GetID()]);
  }
  // Assigns no new id, unlike the inserts that use Nieuw: the information is kept under the pane's
  // own id, so the pane must have its final id before this call.
  void SaveNewGlasInfo(TRuit& ruit) override {
    glasCodes[ruit.GetID()] = ruit.GetCode();
    calls.push_back("SaveNewGlasInfo " + ruit.GetCode());
  }
  void UpdateGlasInfo(TRuit& ruit) override {
    glasCodes[ruit.GetID()] = ruit.GetCode();
    calls.push_back("UpdateGlasInfo " + ruit.GetCode());
  }
  void LoadGlasNenTabel(TGlasNenTable&) override { calls.push_back("LoadGlasNenTabel"); }
  void LoadGlasProfielRegels(TGlasProfiel& profiel,
                             std::vector<TGlasProfielRegelRij>& rijen) override {
    calls.push_back(Format("LoadGlasProfielRegels %d", profiel.GetProfiel()->GetID()));
    // Replaces the caller's vector with a copy of the rows; anything already in it is lost, and
    // later changes to it do not reach glasKeuzes.
    rijen = glasKeuzes[profiel.GetProfiel()->GetID()];
  }
  void SaveNewGlasProfielRegel(TGlasProfielregel& regel) override {
    Nieuw(regel, "SaveNewGlasProfielRegel " + regel.GetNormglasCode());
  }
  void UpdateGlasProfielRegel(TGlasProfielregel& regel) override {
    calls.push_back(Format("UpdateGlasProfielRegel %d", regel.GetID()));
  }
  void DeleteGlasProfielRegel(TGlasProfielregel& regel) override {
    calls.push_back(Format("DeleteGlasProfielRegel %d", regel.GetID()));
  }
  void DeleteGlasProfielRegels(TGlasProfiel& profiel) override {
    calls.push_back(Format("DeleteGlasProfielRegels %d", profiel.GetProfiel()->GetID()));
  }
  // Creates the profiles without their lines; those arrive per profile through LoadProfielRegels.
  // Each profile is marked as made by the user, and ownership moves to the handler.
  void LoadProfielen(TprofielHandler& handler) override {
    calls.push_back("LoadProfielen");
    for (const TProfielRij& rij : profielRijen) {
      auto profiel = std::make_unique<Tprofiel>(rij.id, true);
      profiel->SetOrigin(OriginGebruiker);
      profiel->SetName(rij.naam);
      profiel->SetOmschrijving(rij.omschrijving);
      handler.AddProfiel(std::move(profiel));
    }
  }
  void LoadProfielRegels(Tprofiel& profiel) override {
    calls.push_back(Format("LoadProfielRegels %d", profiel.GetID()));
    for (const TProfielRegelRij& rij : profielRegelRijen[profiel.GetID()])
      profiel.AddProfielRegel(rij.id, rij.bewerking, false, false, rij.artikel, rij.bouwdeel);
  }
  void SaveNewProfiel(Tprofiel& profiel) override {
    Nieuw(profiel, "SaveNewProfiel " + profiel.GetName());
  }
  void UpdateProfiel(Tprofiel& profiel) override {
    calls.push_back("UpdateProfiel " + profiel.GetName());
  }
  void DeleteProfiel(Tprofiel& profiel) override {
    calls.push_back("DeleteProfiel " + profiel.GetName());
  }
  void SaveNewProfielRegel(TProfielRegel& regel) override {
    // The line must have an article, since its name goes into the recorded text.
    Nieuw(regel, "SaveNewProfielRegel " + regel.GetArtikel()->GetName());
  }
  void UpdateProfielRegel(TProfielRegel& regel) override {
    calls.push_back(Format("UpdateProfielRegel %d", regel.GetID()));
  }
  void DeleteProfielRegel(TProfielRegel& regel) override {
    calls.push_back(Format("DeleteProfielRegel %d", regel.GetID()));
  }
  // Makes new project objects holding just a code and hands them to the list; nothing here keeps
  // or frees them.
  void LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) override {
    for (const std::string& code : archief[profiel.GetID()]) {
      auto* project = new TProject();
      project->SetCode(code);
      list.Add(project);
    }
  }

  // Converts to the stored whole number in ten-thousandths: 0.12 becomes 1200, 6 becomes 60000 and
  // -1 becomes -10000. Rounding instead of truncating matters because a product such as 0.12 *
  // 10000 may fall just beside the whole number in binary.
  static int64_t Stored(double value) { return std::llround(value * 10000); }

 private:
  // An insert: the object gets the next id and the call is recorded.
  void Nieuw(TIDObject& obj, const std::string& call) {
    obj.SetID(nextId++);
    calls.push_back(call);
  }
};

// The session roles the catalogue code asks for its objects. The lists refer to objects that
// TCatalogus owns, and lookups by id or index go straight to them. An object missing from these
// lists cannot be found through the session, even if TCatalogus has it.
class TCatalogusSession : public TFakeSessionData,
                          public TStubSessionGlass,
                          public TStubCatalogueChanges {
 public:
  TFormuleList formules;
  TOndergrondList ondergronden;
  TBewerkingList bewerkingen;
  TBouwdeelList bouwdelen;
  TSysteemList systemen;
  TArtikelGroepList groepen;
  // Set by the TCatalogus constructor, as is copyData; both point at members of that object.
  TnormBoek* normBoek = nullptr;
  TCopyData* copyData = nullptr;
  // Log of article removals in the order they happen. The prefix tells a notification ("observer")
  // from a delete request ("delete"), so a test can check both and their order.
  std::vector<std::string> verwijderd;

  TUnit* GetEenheidById(int id) override { return unitHandler->GetById(id); }
  TFormule* GetFormuleById(int id) override {
    return static_cast<TFormule*>(formules.FindByID(id));
  }
  Tondergrond* GetOndergrondById(int id) override {
    return static_cast<Tondergrond*>(ondergronden.FindByID(id));
  }
  Tondergrond* GetOndergrond(int i) override { return ondergronden.Get(i); }
  int OndergrondCount() override { return ondergronden.Count(); }
  TBewerking* GetBewerkingById(int id) override {
    return static_cast<TBewerking*>(bewerkingen.FindByID(id));
  }
  TBewerking* GetBewerking(int i) override { return bewerkingen.Get(i); }
  int BewerkingCount() override { return bewerkingen.Count(); }
  TBouwdeel* GetBouwdeel(int i) override { return bouwdelen.Get(i); }
  int BouwdeelCount() override { return bouwdelen.Count(); }
  TSysteem* GetSysteemById(int id) override {
    return static_cast<TSysteem*>(systemen.FindByID(id));
  }
  TArtikelGroep* GetArtikelGroep(int i) override { return groepen.Get(i); }
  int ArtikelGroepCount() override { return groepen.Count(); }
  TnormBoek* GetNormBoek() override { return normBoek; }
  TCopyData* GetCopyData() override { return copyData; }
  void ArtikelVerwijderd(TArtikel& artikel) override {
    verwijderd.push_back("observer " + artikel.GetName());
  }
  // Just logs the request and returns a fixed 2; the article stays in its group and can still be
  // found afterwards.
  int DeleteArtikel(TArtikel* artikel, bool) override {
    verwijderd.push_back("delete " + artikel->GetName());
    return 2;
  }

  // ---- Glass, work profiles, open projects and undo ----

  TIsolatieKlasseList isolatieKlassen;
  // TCatalogus does not fill this or the members below it. A test that needs the glass table, the
  // profile handler, open projects or undo sets them itself; until then the getters return null,
  // -1 or a count of zero.
  TGlasNenTable* nenTabel = nullptr;
  TprofielHandler* profielHandler = nullptr;
  int actiefProfielId = -1;
  std::vector<TProject*> openProjecten;
  TUndoFactory* undo = nullptr;

  // Articles have no list of their own in the session, so this walks the groups. An article is
  // found only when it has been added to a group that is in groepen. The first match wins, and
  // null means no match.
  TArtikel* GetArtikelById(int id) override {
    for (TArtikelGroep* groep : groepen)
      for (int i = 0; i < groep->AantalArtikelen(); ++i)
        if (groep->GetArtikel(i)->GetID() == id) return groep->GetArtikel(i);
    return nullptr;
  }
  TBouwdeel* GetBouwdeelById(int id) override {
    return static_cast<TBouwdeel*>(bouwdelen.FindByID(id));
  }
  TIsolatieKlasse* GetIsolatieKlasseById(int id) override {
    return static_cast<TIsolatieKlasse*>(isolatieKlassen.FindByID(id));
  }
  // The panes of the glass groups (50, 60), in catalogue order.
  void GetGlasRuiten(TRuitList& list) override {
    // Selection goes by the article's class: whatever is a TRuit is added, whichever group holds
    // it, and other articles are skipped.
    for (TArtikelGroep* groep : groepen)
      for (int i = 0; i < groep->AantalArtikelen(); ++i)
        if (auto* ruit = dynamic_cast<TRuit*>(groep->GetArtikel(i))) list.Add(ruit);
  }
  TGlasNenTable* GetGlasNenTable() override { return nenTabel; }
  TprofielHandler* GetProfielHandler() override { return profielHandler; }
  int GetActiefProfielId() override { return actiefProfielId; }
  void SetActiefProfielId(int id) override { actiefProfielId = id; }
  int OpenProjectCount() override { return static_cast<int>(openProjecten.size()); }
  // Bounds-checked: an index outside the list throws std::out_of_range.
  TProject* GetOpenProject(int i) override { return openProjecten.at(i); }
  TUndoFactory* GetUndoFactory() override { return undo; }
};

// A line of a calculation: group 0 concrete building parts, 1 operations from
// systems, 2 loose operations; its dimension totals are those of its
// operations, one per result class.
class TTestRegel : public TCalcElt, public TBouwdeelRegel {
  ZYL_CLASS(TTestRegel, TCalcElt)
 public:
  int resets = 0;  // calls of ResetAfmetingen

  // Makes room for the three child groups described above. The other constructor delegates to this
  // one, so both kinds of line have them. A line made this way has no building part.
  TTestRegel() { SetChildGroupCount(3); }
  explicit TTestRegel(TBouwdeel* bouwdeel) : TTestRegel() { bouwdeel_ = bouwdeel; }

  // Fixes what each group may hold, and the static_casts in this class rely on it: group 0
  // contains building parts, groups 1 and 2 operations. Any other group has no list class.
  TClass ChildListClass(int group, bool owning) const override {
    if (group == 0)
      return owning ? TConcrBouwdeelListO::StaticClass() : TConcrBouwdeelList::StaticClass();
    if (group == 1 || group == 2)
      return owning ? TconcrBewerkingListO::StaticClass() : TconcrBewerkingList::StaticClass();
    return nullptr;
  }
  TBouwdeel* GetBouwdeel() const override { return bouwdeel_; }
  int ConcrBouwdeelCount() override { return ChildCount(0); }
  TconcrBouwdeel* GetConcrBouwdeel(int i) override {
    return static_cast<TconcrBouwdeel*>(GetChild(0, i));
  }
  int TotAfmetingCount() override { return Totalen().Count(); }
  // Each request rebuilds the list, and so does TotAfmetingCount. A total obtained earlier belongs
  // to the previous list, so use it before asking for the count or another total.
  TTotAfmeting* GetTotAfmeting(int i) override { return Totalen().Get(i); }
  // Its own totals are made on each request; the operations keep theirs.
  void ResetAfmetingen() override {
    // Counted before the operations are reached, so a test sees the call even on a line without
    // operations.
    ++resets;
    for (int g = 1; g <= 2; ++g)
      for (int i = 0; i < ChildCount(g); ++i)
        static_cast<TconcrBewerking*>(GetChild(g, i))->ResetAfmetingCache();
  }

  TconcrBouwdeel* AddConcrBouwdeel() {
    auto* part = new TconcrBouwdeel(this, bouwdeel_);
    AddChild(0, part, true);
    return part;
  }
  // Use group 1 or 2; group 0 is for building parts. Group 2 creates a TConcrBewEigenAfmeting,
  // which is also a TconcrBewerking, so the caller gets the same pointer type either way.
  TconcrBewerking* AddBewerking(TBewerking* bewerking, int group = 1) {
    auto* op = group == 2 ? new TConcrBewEigenAfmeting(this, bewerking)
                          : new TconcrBewerking(this, bewerking);
    AddChild(group, op, true);
    return op;
  }
  // The line's time as a full calculation line sums it.
  float GetTijd(TToeslagFilter) override {
    // The filter plays no part. Operations of 6 and 8 minutes on a line with quantity 2 give (6 +
    // 8) * 2 = 28; a line without operations gives 0.
    float sum = 0;
    for (int g = 1; g <= 2; ++g)
      for (int i = 0; i < ChildCount(g); ++i)
        sum += static_cast<TconcrBewerking*>(GetChild(g, i))->BerekenTijd();
    return sum * static_cast<float>(GetAantal());
  }

 private:
  TTotAfmetinglistO& Totalen() {
    // Without clearing, the totals of the previous request would stay, and the class check below
    // would then keep the old values instead of the new ones.
    totalen_.Clear();
    for (int g = 1; g <= 2; ++g)
      for (int i = 0; i < ChildCount(g); ++i) {
        TTotAfmeting* totaal = static_cast<TconcrBewerking*>(GetChild(g, i))->GetTotAfmeting();
        // The first operation with a given result class supplies the value; later ones of that
        // class are skipped, not added. Two perimeter operations of 10 and an area operation of 4
        // give two totals, 10 and 4. Group 1 goes before group 2. The total is a copy, so clearing
        // this list leaves the operation's own total alone.
        if (totaal != nullptr && totalen_.FindByClass(totaal->GetResultClass()) == nullptr)
          totalen_.Add(new TTotAfmeting(totaal->GetResultClass(), totaal->GetWaarde()));
      }
    return totalen_;
  }

  TBouwdeel* bouwdeel_ = nullptr;
  TTotAfmetinglistO totalen_;
};

// A calculation with an extra article margin whose group 0 holds lines.
class TTestMargeCalc : public TBaseCalc, public TArtikelMarge {
  ZYL_CLASS(TTestMargeCalc, TBaseCalc)
 public:
  // Set directly by a test and returned unchanged by GetExtraArtMarge.
  TMoney marge = 0;
  TClass ChildListClass(int group, bool owning) const override {
    if (group != 0) return nullptr;
    return owning ? TCalcEltListO::StaticClass() : TCalcEltList::StaticClass();
  }
  TMoney GetExtraArtMarge() const override { return marge; }
  // Its lines hang directly under it: a visitor meets them as elements, not
  // as main parts.
  void Accept(TVisitor& visitor) override {
    // A visitor that declines the children also skips the calculation itself. Otherwise the lines
    // are visited first and the calculation last, so a visitor that sums has seen all lines by the
    // time VisitComponent is called.
    if (!AcceptChildren(visitor)) return;
    for (int i = 0; i < ChildCount(0); ++i)
      GetChild(0, i)->Accept(visitor);
    visitor.VisitComponent(this);
  }
};

// The catalogue; it installs the fakes as the program's globals for its life.
class TCatalogus {
 public:
  TCatalogusData data;
  TCatalogusSession session;
  TFakeSessionUI ui;
  TUnitHandler units;
  TnormBoek normBoek;
  TCopyData copyData;

  // These lists, with an O at the end of their type, own the catalogue's objects. The session's
  // lists of similar names hold the same pointers without owning them.
  TFormuleListO formules;
  TOndergrondListO ondergronden;
  TBewerkingSoortListO bewerkingSoorten;
  TBewerkingListO bewerkingen;
  TBouwDeelSoortListO bouwdeelSoorten;
  TBouwdeelSubtypeListO bouwdeelSubtypes;
  TBouwdeelListO bouwdelen;
  THoofdArtikelGroepListO hoofdgroepen;
  TArtikelGroepListO groepen;
  TArtikelListO artikelen;
  TArtikelPrijsListO prijzen;
  TVerpakkingSoortListO verpakkingSoorten;
  TProducentListO producenten;
  TSysteemListO systemen;

  TUnit *m, *m2, *cm, *st, *liter, *ml, *kg;
  TFormule *fAantal, *fOmtrek, *fOppervlak, *fHoogte, *fEigen, *fEigenAantal;
  Tondergrond *hout, *metaal;
  TBewerking *grondverven, *aflakken, *schuren, *metaalVerven;
  TBouwdeel *kozijn, *deur, *hek;
  THoofdArtikelGroep *verf, *vulmiddel;
  TArtikelGroep *grondverf, *lak, *plamuur;
  Tproducent *standaard, *fabrikant;
  TArtikel *wit, *hoogglans, *vuller;
  TVerpakkingSoort* blik;
  TSysteem *nieuw, *onderhoud;

  // The current globals are saved in the initialiser list, before the body replaces them. The body
  // then builds from the bottom up: units, formulas, substrates, operations and building parts,
  // article groups, articles, systems. Each step uses pointers made by an earlier one, so the
  // order cannot be shuffled freely.
  TCatalogus() : oldData_(gDataStores), oldSession_(gSessionRoles), oldUI_(gSessionUI) {
    gDataStores = StoresOf(data);
    gSessionRoles = SessionRolesOf(session);
    gSessionUI = &ui;
    session.unitHandler = &units;
    session.normBoek = &normBoek;
    session.copyData = &copyData;
    session.standaardLengteEenheidId = 1;
    // The rows have to be in place, and the fake stores installed, before units.load(); the
    // GetById calls after it depend on these ids. Units without a member of their own, such as m3
    // and gram, can be fetched from units by id.
    data.unitRows = {{1, true, "m", 1, 1},     {2, true, "m2", 2, 1},    {3, true, "cm", 1, 1},
                     {4, true, "stuks", 0, 1}, {5, true, "liter", 3, 1}, {6, true, "ml", 3, 1},
                     {7, true, "m3", 3, 1},    {8, true, "kg", 3, 1},    {9, true, "gram", 3, 1},
                     {10, true, "cm2", 2, 1}};
    units.load();
    m = units.GetById(1);
    m2 = units.GetById(2);
    cm = units.GetById(3);
    st = units.GetById(4);
    liter = units.GetById(5);
    ml = units.GetById(6);
    kg = units.GetById(8);

    fAantal = Formule(11, "A", TAantalAfmeting::StaticClass());
    // With H = 2, B = 1 and A = 3 this gives 2 * (2 + 1) * 3 = 18, and fOppervlak gives 2 * 1 * 3
    // = 6. fHoogte has another formula but the same result class as fOmtrek, just as fEigen shares
    // its class with fOppervlak.
    fOmtrek = Formule(20, "2 * (H + B) * A", TOmtrekAfmeting::StaticClass());
    fOppervlak = Formule(21, "H * B * A", TOppervlakteAfmeting::StaticClass());
    fHoogte = Formule(22, "H * HA", TOmtrekAfmeting::StaticClass());
    fEigen = Formule(23, "EH * EB", TOppervlakteAfmeting::StaticClass());
    fEigenAantal = Formule(24, "EA", TAantalAfmeting::StaticClass());

    hout = Ondergrond(1, "Hout");
    metaal = Ondergrond(2, "Metaal");
    grondverven = Bewerking(101, "Grondverven", hout);
    aflakken = Bewerking(102, "Aflakken", hout);
    schuren = Bewerking(103, "Schuren", hout);
    metaalVerven = Bewerking(201, "Menien", metaal);
    kozijn = Bouwdeel(301, "Kozijn", nullptr, hout);
    // The one building part with a subtype; kozijn and hek cover the case without.
    deur = Bouwdeel(302, "Deur", "binnen", hout);
    hek = Bouwdeel(401, "Hek", nullptr, metaal);

    verf = Hoofdgroep(1, "Verf", {kmKleur, kmGlans, kmVerpakking});
    vulmiddel = Hoofdgroep(2, "Vulmiddel", {kmHoutzwaarte});
    grondverf = Groep(10, "grondverf", verf, liter);
    lak = Groep(11, "lak", verf, liter);
    plamuur = Groep(12, "plamuur", vulmiddel, kg);
    standaard = Named<Tproducent>(producenten, StandaardProducentId, "standaard");
    fabrikant = Named<Tproducent>(producenten, 7, "Verfmakers");
    blik = Named<TVerpakkingSoort>(verpakkingSoorten, 1, "blik");
    // The three articles each sit in a different group. The first has the standard producer, the
    // other two a named one, so both cases are available.
    wit = Artikel(1001, "Grondverf wit", grondverf, 100000, 250000, standaard);
    hoogglans = Artikel(1002, "Lak hoogglans", lak, 200000, 300000, fabrikant);
    vuller = Artikel(1003, "Houtvuller", plamuur, 50000, 200000, fabrikant);

    // The two wood systems overlap: onderhoud has the operations of nieuw with sanding in front.
    nieuw = Systeem(1, "N01", {grondverven, aflakken});
    onderhoud = Systeem(2, "O02", {schuren, grondverven, aflakken});
    // Drops whatever was recorded while building, so a test's expected list starts with its own
    // first call.
    data.calls.clear();
    ui.messages.clear();
  }
  ~TCatalogus() {
    // Restoring happens in the destructor body, before the members are destroyed, so the globals
    // no longer refer to this object while it is taken apart. Nested catalogues must end in
    // reverse order of creation, or an older one is put back too early.
    gDataStores = oldData_;
    gSessionRoles = oldSession_;
    gSessionUI = oldUI_;
  }
  // The globals refer to members of this very object, for instance gSessionUI to ui, so a copy
  // would not be the installed catalogue and would restore the globals a second time.
  TCatalogus(const TCatalogus&) = delete;
  TCatalogus& operator=(const TCatalogus&) = delete;

  // Files the row under the operation's substrate, so the operation must have one. The row takes
  // effect at the next LoadOndergrondNormen for that substrate; norms already loaded do not
  // change.
  void Norm(int code, TBewerking* bewerking, TBouwdeel* bouwdeel, TFormule* formule,
            TNamedIdObject* artikel, double tijd, double verbruik, TUnit* eenheid) {
    data.normRijen[bewerking->GetOndergrond()].push_back(
        {code, bewerking, bouwdeel, formule, artikel, tijd, verbruik, eenheid});
  }
  // The program norms of the examples: grounding and lacquering on a frame per
  // metre, sanding without material, grounding on a door per square metre.
  void StandaardNormen() {
    // This row and the next cover the same operation and building part, once for the article group
    // and once for its main group, with different times and units: 100 ml against 0.12 liter. All
    // six rows are for wood, so they load with ids 1 to 6 in this order, and metal stays without
    // norms.
    Norm(1, grondverven, kozijn, fOmtrek, grondverf, 6, 100, ml);
    Norm(1, grondverven, kozijn, fOmtrek, verf, 7, 0.12, liter);
    Norm(1, aflakken, kozijn, fOmtrek, lak, 8, 0.08, liter);
    Norm(1, schuren, kozijn, fOmtrek, nullptr, 3, -1, nullptr);
    Norm(1, grondverven, deur, fOppervlak, grondverf, 12, 0.15, liter);
    // A norm of another kind that sets neither time nor consumption, for the case where a row
    // carries no values of its own.
    Norm(3, aflakken, deur, fOppervlak, nullptr, -1, -1, nullptr);
  }

 protected:
  // A new catalogue item with its id and name, owned by the list.
  template <class T, class List>
  static T* Named(List& list, int id, const char* naam) {
    // The constructor's id makes this a stored item. T needs a constructor taking an id and a
    // flag, and a SetName; the list's Add has to return the item.
    T* item = list.Add(new T(id, true));
    item->SetName(naam);
    return item;
  }
  TFormule* Formule(int id, const char* tekst, TClass result) {
    auto* formule = formules.Add(new TFormule(id, true));
    formule->SetResultClass(result);
    formule->SetFormuleTekst(tekst);
    // Owned by formules and also registered with the session, because GetFormuleById searches the
    // session's list.
    session.formules.Add(formule);
    return formule;
  }
  Tondergrond* Ondergrond(int id, const char* naam) {
    auto* ondergrond = Named<Tondergrond>(ondergronden, id, naam);
    session.ondergronden.Add(ondergrond);
    return ondergrond;
  }
  TBewerking* Bewerking(int id, const char* naam, Tondergrond* ondergrond) {
    // The operation takes its name from a kind, made here under the same id. The ids do not clash,
    // as kinds and operations live in separate lists.
    auto* soort = Named<TBewerkingSoort>(bewerkingSoorten, id, naam);
    auto* bewerking = bewerkingen.Add(new TBewerking(id, true));
    bewerking->Init(soort, ondergrond, nullptr);
    bewerking->SetNeedsSaving(false);
    session.bewerkingen.Add(bewerking);
    return bewerking;
  }
  TBouwdeel* Bouwdeel(int id, const char* naam, const char* subtypeNaam, Tondergrond* ondergrond) {
    auto* soort = Named<TBouwDeelSoort>(bouwdeelSoorten, id, naam);
    TBouwdeelSubtype* subtype = nullptr;
    // No subtype name means no subtype object, and Init receives null. With a name, kind, subtype
    // and building part all share one id, such as 302 for the door.
    if (subtypeNaam != nullptr) {
      subtype = Named<TBouwdeelSubtype>(bouwdeelSubtypes, id, subtypeNaam);
    }
    auto* bouwdeel = bouwdelen.Add(new TBouwdeel(id, true));
    bouwdeel->Init(soort, subtype, false, ondergrond);
    session.bouwdelen.Add(bouwdeel);
    return bouwdeel;
  }
  // Turns on just the listed features. Main groups are not registered with the session; they are
  // reached through their article groups.
  THoofdArtikelGroep* Hoofdgroep(int id, const char* naam, std::vector<int> kenmerken) {
    auto* groep = Named<THoofdArtikelGroep>(hoofdgroepen, id, naam);
    for (int kenmerk : kenmerken)
      groep->SetKenmerk(kenmerk, true);
    return groep;
  }
  TArtikelGroep* Groep(int id, const char* naam, THoofdArtikelGroep* hoofdgroep, TUnit* eenheid) {
    auto* groep = Named<TArtikelGroep>(groepen, id, naam);
    groep->SetHoofdArtikelGroep(hoofdgroep);
    groep->SetEenheid(eenheid);
    groep->SetNeedsSaving(false);
    session.groepen.Add(groep);
    return groep;
  }
  TArtikel* Artikel(int id, const char* naam, TArtikelGroep* groep, TMoney inkoop,
                    TMoney percentage, Tproducent* producent) {
    auto* artikel = Named<TArtikel>(artikelen, id, naam);
    // This is also what makes the article findable by id, since the session searches through the
    // groups.
    groep->AddArtikel(artikel);
    artikel->SetProducent(producent);
    // The price gets the article's id, so article 1001 has price 1001. Both have their save flag
    // cleared after the last setter, so an update in a test writes only what the test itself
    // changed.
    auto* prijs = prijzen.Add(new TArtikelPrijs(id, true));
    artikel->SetPrijs(prijs);
    prijs->SetPrijs(PrijsInkoop, inkoop);
    prijs->SetPercVerkoop(percentage);
    prijs->SetNeedsSaving(false);
    artikel->SetNeedsSaving(false);
    return artikel;
  }
  TSysteem* Systeem(int id, const char* code, std::vector<TBewerking*> ops) {
    auto* systeem = systemen.Add(new TSysteem(id, true));
    systeem->SetCode(code);
    // Every system built here is for wood, so hout must exist before the first call.
    systeem->SetOndergrond(hout);
    systeem->SetNeedsSaving(false);
    // The operations are kept as rows and not added to the system; they arrive through
    // LoadSysteemBewerkingen, which lets a test observe that load.
    data.systeemRijen[id] = ops;
    session.systemen.Add(systeem);
    return systeem;
  }

  // The globals as they were before this catalogue, put back by the destructor.
  TDataStores oldData_;
  TSessionRoles oldSession_;
  TBaseSessionUI* oldUI_;
};
