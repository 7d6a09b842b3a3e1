// Stand-ins for every role of the data layer, for fakes that play a role in
// part: each operation a fake does not override is a programming error of the
// test ("... wordt niet geboden door deze datalaag"), except the brackets
// around a save, a batch or a read-ahead, which do nothing as for a data layer
// without transactions. A fake derives from the stand-ins of the roles it
// plays and overrides what its test needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "classes/ports/allStores.h"

// Counterpart of the session helper for the data layer. Some operations share a name with a
// session role, such as DeleteArtikel and DeleteKlant, and then only the end of the text tells
// them apart: "deze datalaag" here, "deze sessie" there. The reported file and line are again
// those of the helper itself. Stubs that return a value, a bool or a unique_ptr rely on
// [[noreturn]] to need no return statement, so this function may not be changed to log and carry
// on without giving those stubs a result.
[[noreturn]] inline void NotFaked(const char* operation) {
  ZylAssertFailed("false", std::string(operation) + " wordt niet geboden door deze datalaag",
                  __FILE__, __LINE__);
}

// Loading, saving and version queries fail, while the two batch brackets pass. Code that opens a
// batch therefore gets as far as the first real operation inside it, and the message names that
// operation and not the bracket.
class TStubObjectStore : public TObjectStore {
 public:
  std::string GetTableName(TClass /*cls*/) override { NotFaked("GetTableName"); }
  void LoadExtraInfo(TNamedIdObject& /*obj*/) override { NotFaked("LoadExtraInfo"); }
  void SaveExtraInfo(TNamedIdObject& /*obj*/) override { NotFaked("SaveExtraInfo"); }
  void ResetToProgramVersion(TIDObject& /*obj*/) override { NotFaked("ResetToProgramVersion"); }
  void DeleteObjectInZyl2(TIDObject& /*obj*/) override { NotFaked("DeleteObjectInZyl2"); }
  void LoadEenheden(TUnitList& /*list*/, TunitFactory& /*factory*/) override {
    NotFaked("LoadEenheden");
  }
  double GetDbVersion() override { NotFaked("GetDbVersion"); }
  // Nothing is counted or remembered, so a missing or doubled EndUpdateBatch goes unnoticed with
  // this stub. A test that must prove the brackets are paired has to override both and count the
  // calls itself.
  void BeginUpdateBatch() override {}
  void EndUpdateBatch() override {}
};

// Parameter names are kept in comments because the bodies do not use them; they show an overriding
// fake what each argument stands for. Since the methods are marked override, a changed signature
// in TProjectStore breaks the build here instead of leaving a stub that no longer overrides
// anything.
class TStubProjectStore : public TProjectStore {
 public:
  void LoadProject(TProject& /*project*/) override { NotFaked("LoadProject"); }
  void SaveNewProject(TProject& /*project*/) override { NotFaked("SaveNewProject"); }
  void UpdateProject(TProject& /*project*/) override { NotFaked("UpdateProject"); }
  // Passing through here says nothing about the save itself: SaveNewProject and UpdateProject
  // between the brackets still fail until a fake overrides them.
  void BeginProjectOpslag(TProject& /*project*/) override {}
  // The outcome flag is ignored. With false nothing is rolled back, so whatever a fake recorded
  // before the failure stays recorded; a test of a failed save must override this and look at the
  // flag.
  void EndProjectOpslag(TProject& /*project*/, bool /*gelukt*/) override {}
  void UpdateProjectKlant(TProject& /*project*/) override { NotFaked("UpdateProjectKlant"); }
  void DeleteProject(TProject& /*project*/) override { NotFaked("DeleteProject"); }
  void SetLaatstGeopend(TProject& /*project*/) override { NotFaked("SetLaatstGeopend"); }
  void LoadProjectWerkmateriaal(TProject& /*project*/) override {
    NotFaked("LoadProjectWerkmateriaal");
  }
  void LoadCalc(TBaseCalc& /*calc*/) override { NotFaked("LoadCalc"); }
  void LoadWerkmateriaal(TBaseCalc& /*calc*/) override { NotFaked("LoadWerkmateriaal"); }
  void UpdateWerkmateriaal(TBaseCalc& /*calc*/) override { NotFaked("UpdateWerkmateriaal"); }
  void SaveNewWerkmateriaal(TBaseCalc& /*calc*/) override { NotFaked("SaveNewWerkmateriaal"); }
  void UpdateCalc(TBaseCalc& /*calc*/) override { NotFaked("UpdateCalc"); }
  void DeleteWerkmateriaal(TBaseCalc& /*calc*/) override { NotFaked("DeleteWerkmateriaal"); }
  // The load operations with a list parameter deliver through that list and return nothing. This
  // stub fails before touching it, so a fake that wants "no rows" needs an override with an empty
  // body, which leaves the list as the caller passed it.
  void LoadHoofdProjectdelen(TBaseCalc& /*calc*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadHoofdProjectdelen");
  }
  void LoadProjectdelen(THoofdProjectdeel& /*deel*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadProjectdelen");
  }
  void LoadSdProjectdelen(THoofdProjectdeel& /*deel*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadSdProjectdelen");
  }
  void SaveNewHoofdProjectdeel(THoofdProjectdeel& /*deel*/) override {
    NotFaked("SaveNewHoofdProjectdeel");
  }
  void UpdateHoofdProjectdeel(THoofdProjectdeel& /*deel*/) override {
    NotFaked("UpdateHoofdProjectdeel");
  }
  void DeleteHoofdProjectdeel(THoofdProjectdeel& /*deel*/) override {
    NotFaked("DeleteHoofdProjectdeel");
  }
  void LoadProjectdeelRegels(TBaseProjectDeel& /*deel*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadProjectdeelRegels");
  }
  void SaveNewProjectdeel(TBaseProjectDeel& /*deel*/) override { NotFaked("SaveNewProjectdeel"); }
  void UpdateProjectdeel(TBaseProjectDeel& /*deel*/) override { NotFaked("UpdateProjectdeel"); }
  void DeleteProjectdeel(TBaseProjectDeel& /*deel*/) override { NotFaked("DeleteProjectdeel"); }
  void SaveNewProjectdeelRegel(TProjectDeelRegel& /*regel*/) override {
    NotFaked("SaveNewProjectdeelRegel");
  }
  void UpdateProjectdeelRegel(TProjectDeelRegel& /*regel*/) override {
    NotFaked("UpdateProjectdeelRegel");
  }
  void DeleteProjectdeelRegel(TProjectDeelRegel& /*regel*/) override {
    NotFaked("DeleteProjectdeelRegel");
  }
  // Loading one line's contents is split over separate operations: this one delivers into a list,
  // while LoadConcrBewerkingen and LoadLosseBewerkingen get only the line itself. Overriding one
  // does not cover the others.
  void LoadConcrBouwdelen(TProjectDeelRegel& /*regel*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadConcrBouwdelen");
  }
  void LoadConcrBewerkingen(TProjectDeelRegel& /*regel*/) override {
    NotFaked("LoadConcrBewerkingen");
  }
  void LoadLosseBewerkingen(TProjectDeelRegel& /*regel*/) override {
    NotFaked("LoadLosseBewerkingen");
  }
  void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& /*regel*/) override {
    NotFaked("DeleteConcrBouwdelenVanRegel");
  }
  // Takes a whole list of operations at once, next to LoadConcrArtikelen, which takes a single
  // one. The two stubs are not linked: a fake that overrides only the single form still fails when
  // the code under test loads by list.
  void LoadConcrArtikelenVoorBewerkingen(TPrjCompList& /*bewerkingen*/) override {
    NotFaked("LoadConcrArtikelenVoorBewerkingen");
  }
  void LoadSdProjectdeelRegels(TBaseProjectDeel& /*deel*/, TPrjCompList& /*list*/) override {
    NotFaked("LoadSdProjectdeelRegels");
  }
  // These lines are passed as TCalcElt and not as TProjectDeelRegel, so overriding
  // SaveNewProjectdeelRegel does not catch them.
  void SaveNewSdUrenRegel(TCalcElt& /*regel*/) override { NotFaked("SaveNewSdUrenRegel"); }
  void UpdateSdUrenRegel(TCalcElt& /*regel*/) override { NotFaked("UpdateSdUrenRegel"); }
  void DeleteSdProjectdeelRegel(TCalcElt& /*regel*/) override {
    NotFaked("DeleteSdProjectdeelRegel");
  }
  void SaveNewConcrBewerking(TconcrBewerking& /*bewerking*/) override {
    NotFaked("SaveNewConcrBewerking");
  }
  void UpdateConcrBewerking(TconcrBewerking& /*bewerking*/) override {
    NotFaked("UpdateConcrBewerking");
  }
  void DeleteConcrBewerking(TconcrBewerking& /*bewerking*/) override {
    NotFaked("DeleteConcrBewerking");
  }
  void LoadConcrArtikelen(TconcrBewerking& /*bewerking*/) override {
    NotFaked("LoadConcrArtikelen");
  }
  void SaveNewLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) override {
    NotFaked("SaveNewLosseBewerking");
  }
  void UpdateLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) override {
    NotFaked("UpdateLosseBewerking");
  }
  void DeleteLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) override {
    NotFaked("DeleteLosseBewerking");
  }
  void SaveNewConcrBouwdeel(TconcrBouwdeel& /*bouwdeel*/) override {
    NotFaked("SaveNewConcrBouwdeel");
  }
  void UpdateConcrBouwdeel(TconcrBouwdeel& /*bouwdeel*/) override {
    NotFaked("UpdateConcrBouwdeel");
  }
  // Unlike the other deletes in this class it also gets the line, as a pointer next to the object.
  // The stub looks at neither, so a null line gives the same failure as a valid one.
  void DeleteConcrBouwdeel(TPrjComp* /*regel*/, TconcrBouwdeel& /*bouwdeel*/) override {
    NotFaked("DeleteConcrBouwdeel");
  }
  void SaveNewConcrArtikel(TConcrArtikel& /*artikel*/) override { NotFaked("SaveNewConcrArtikel"); }
  void UpdateConcrArtikel(TConcrArtikel& /*artikel*/) override { NotFaked("UpdateConcrArtikel"); }
  void DeleteConcrArtikel(TConcrArtikel& /*artikel*/) override { NotFaked("DeleteConcrArtikel"); }
  void LoadProjecten(TProjectList& /*list*/, bool /*archief*/) override {
    NotFaked("LoadProjecten");
  }
  void LoadProjectenNietGeopend(int /*calcSoort*/, TIdList& /*list*/) override {
    NotFaked("LoadProjectenNietGeopend");
  }
  void LoadArchiefProjectenVanProfiel(Tprofiel& /*profiel*/, TProjectList& /*list*/) override {
    NotFaked("LoadArchiefProjectenVanProfiel");
  }
  // An empty result is not supplied as a default; a fake has to state itself what it answers when
  // the customer has no project.
  std::string FindProjectCodeVanKlant(int /*klantId*/) override {
    NotFaked("FindProjectCodeVanKlant");
  }
};

// Reading lines goes in steps: a table of ids is acquired, a row set is opened with it, rows are
// read into objects and the table is released. Since each step fails separately, a fake that plays
// this path has to override the whole chain that its test passes through, not just the opening.
class TStubLineStore : public TLineStore {
 public:
  // Acquire and release are separate overrides. A fake that hands out a table but leaves
  // ReleaseMemTable alone lets the code under test run its reads and then fails when the table is
  // given back.
  TMemIdTabel* AcquireMemTable() override { NotFaked("AcquireMemTable"); }
  void ReleaseMemTable(TMemIdTabel* /*tabel*/) override { NotFaked("ReleaseMemTable"); }
  void RecreateMemTablePool() override { NotFaked("RecreateMemTablePool"); }
  // The row set is returned as a unique_ptr, so the caller owns what an override creates. The stub
  // does not return an empty pointer, which spares callers a null result they may not expect.
  std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& /*tabel*/,
                                              TMemIdTabel& /*ids*/) override {
    NotFaked("OpenRegelKinderen");
  }
  std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& /*ids*/,
                                               int /*bewerkingClassId*/) override {
    NotFaked("OpenConcrArtikelen");
  }
  void ReadConcrBouwdeel(TDataRij& /*rij*/, TProjectDeelRegel& /*regel*/,
                         TPrjCompList& /*list*/) override {
    NotFaked("ReadConcrBouwdeel");
  }
  // The only reader in this class with a result, so an override must choose true or false as well
  // as fill the object.
  bool ReadConcrBewerking(TDataRij& /*rij*/, TconcrBewerking& /*bewerking*/) override {
    NotFaked("ReadConcrBewerking");
  }
  void ReadLosseBewerking(TDataRij& /*rij*/, TConcrBewEigenAfmeting& /*bewerking*/) override {
    NotFaked("ReadLosseBewerking");
  }
  void ReadConcrArtikel(TDataRij& /*rij*/, TconcrBewerking& /*bewerking*/) override {
    NotFaked("ReadConcrArtikel");
  }
};

// Project surcharges and user surcharges have their own load, save, update and delete. A fake for
// one kind leaves the other failing, which shows when code under test picks the wrong kind.
class TStubSurchargeStore : public TSurchargeStore {
 public:
  void LoadGebruikerToeslagen(TSessionToeslagenHandler& /*handler*/) override {
    NotFaked("LoadGebruikerToeslagen");
  }
  void LoadProjectToeslagen(TprojectToeslagenHandler& /*handler*/) override {
    NotFaked("LoadProjectToeslagen");
  }
  // Reading ahead is skipped and the ids are ignored. Code that reads ahead for calculations 1, 2
  // and 3 still ends up at LoadProjectToeslagen when it loads them, so that is the operation a
  // fake has to override.
  void LeesProjectToeslagenVooruit(const std::vector<int>& /*calcIds*/) override {}
  // Has nothing to drop, as the stub kept nothing. A fake that does keep rows in
  // LeesProjectToeslagenVooruit must override this one as well, or its rows outlive the moment at
  // which the caller wants them forgotten.
  void VergeetVooruitGelezenToeslagen() override {}
  void SaveNewOfferteToeslag(TToeslag& /*toeslag*/) override { NotFaked("SaveNewOfferteToeslag"); }
  void SaveNewGebruikerToeslag(TToeslag& /*toeslag*/) override {
    NotFaked("SaveNewGebruikerToeslag");
  }
  void UpdateOfferteToeslag(TToeslag& /*toeslag*/) override { NotFaked("UpdateOfferteToeslag"); }
  void UpdateGebruikerToeslag(TToeslag& /*toeslag*/) override {
    NotFaked("UpdateGebruikerToeslag");
  }
  void DeleteOfferteToeslag(TToeslag& /*toeslag*/) override { NotFaked("DeleteOfferteToeslag"); }
  void DeleteGebruikerToeslag(TToeslag& /*toeslag*/) override {
    NotFaked("DeleteGebruikerToeslag");
  }
};

// An article, its description and its prices are separate operations here. A fake that overrides
// only LoadArtikel still fails as soon as the code under test asks for LoadArtikelOmschrijving or
// LoadArtikelPrijs.
class TStubCatalogueStore : public TCatalogueStore {
 public:
  void SaveNewHoutzwaarte(Thoutzwaarte& /*houtzwaarte*/) override {
    NotFaked("SaveNewHoutzwaarte");
  }
  void UpdateHoutzwaarte(Thoutzwaarte& /*houtzwaarte*/) override { NotFaked("UpdateHoutzwaarte"); }
  void SaveNewGlans(TGlans& /*glans*/) override { NotFaked("SaveNewGlans"); }
  void UpdateGlans(TGlans& /*glans*/) override { NotFaked("UpdateGlans"); }
  void LoadArtikel(TArtikel& /*artikel*/) override { NotFaked("LoadArtikel"); }
  void SaveNewArtikel(TArtikel& /*artikel*/) override { NotFaked("SaveNewArtikel"); }
  void UpdateArtikel(TArtikel& /*artikel*/) override { NotFaked("UpdateArtikel"); }
  void LoadArtikelOmschrijving(TArtikel& /*artikel*/) override {
    NotFaked("LoadArtikelOmschrijving");
  }
  // Returns a bool in spite of its name, so an override answers yes or no: with 3 uses a returned
  // count becomes true, not 3.
  bool CountConcrArtikelen(const TArtikel& /*artikel*/) override {
    NotFaked("CountConcrArtikelen");
  }
  void LoadArtikelPrijs(TArtikelPrijs& /*prijs*/) override { NotFaked("LoadArtikelPrijs"); }
  void SaveNewArtikelPrijs(TArtikelPrijs& /*prijs*/) override { NotFaked("SaveNewArtikelPrijs"); }
  void UpdateArtikelPrijs(TArtikelPrijs& /*prijs*/) override { NotFaked("UpdateArtikelPrijs"); }
  // The deletes of prices and articles carry a catalogue number beside the object, which their
  // save and update counterparts do not. An override that ignores it cannot tell deletes in
  // different catalogues apart.
  void DeleteArtikelPrijs(TArtikelPrijs& /*prijs*/, int /*catalogue*/) override {
    NotFaked("DeleteArtikelPrijs");
  }
  void DeleteArtikel(TArtikel& /*artikel*/, int /*catalogue*/) override {
    NotFaked("DeleteArtikel");
  }
  void LoadProducent(Tproducent& /*producent*/) override { NotFaked("LoadProducent"); }
  void SaveNewProducent(Tproducent& /*producent*/) override { NotFaked("SaveNewProducent"); }
  void UpdateProducent(Tproducent& /*producent*/) override { NotFaked("UpdateProducent"); }
  void DeleteProducent(Tproducent& /*producent*/) override { NotFaked("DeleteProducent"); }
  void LoadSysteemBewerkingen(TSysteem& /*systeem*/) override {
    NotFaked("LoadSysteemBewerkingen");
  }
  void SaveNewSysteemBewerking(TSysteemBewerking& /*bewerking*/) override {
    NotFaked("SaveNewSysteemBewerking");
  }
  void UpdateSysteemBewerking(TSysteemBewerking& /*bewerking*/) override {
    NotFaked("UpdateSysteemBewerking");
  }
  void DeleteSysteemBewerking(TSysteemBewerking& /*bewerking*/) override {
    NotFaked("DeleteSysteemBewerking");
  }
  void SaveNewSysteem(TSysteem& /*systeem*/) override { NotFaked("SaveNewSysteem"); }
  void UpdateSysteem(TSysteem& /*systeem*/) override { NotFaked("UpdateSysteem"); }
  void DeleteSysteem(TSysteem& /*systeem*/) override { NotFaked("DeleteSysteem"); }
};

// Norms are delivered through the list argument. For a test without norms an override with an
// empty body is enough, provided the caller starts with an empty list.
class TStubNormStore : public TNormStore {
 public:
  void LoadOndergrondNormen(Tondergrond& /*ondergrond*/, TBaseNormList& /*list*/) override {
    NotFaked("LoadOndergrondNormen");
  }
  void LoadUserNorms(TBaseNormList& /*list*/) override { NotFaked("LoadUserNorms"); }
  void SaveNewUserNorm(TUserNorm& /*norm*/) override { NotFaked("SaveNewUserNorm"); }
  void UpdateUserNorm(TUserNorm& /*norm*/) override { NotFaked("UpdateUserNorm"); }
};

// The profiles and the lines of one profile are loaded by separate calls, the first with the
// handler and the second with a single profile. A fake that fills the handler does not thereby
// answer LoadProfielRegels.
class TStubProfileStore : public TProfileStore {
 public:
  void LoadProfielen(TprofielHandler& /*handler*/) override { NotFaked("LoadProfielen"); }
  void LoadProfielRegels(Tprofiel& /*profiel*/) override { NotFaked("LoadProfielRegels"); }
  void SaveNewProfiel(Tprofiel& /*profiel*/) override { NotFaked("SaveNewProfiel"); }
  void UpdateProfiel(Tprofiel& /*profiel*/) override { NotFaked("UpdateProfiel"); }
  void DeleteProfiel(Tprofiel& /*profiel*/) override { NotFaked("DeleteProfiel"); }
  void SaveNewProfielRegel(TProfielRegel& /*regel*/) override { NotFaked("SaveNewProfielRegel"); }
  void UpdateProfielRegel(TProfielRegel& /*regel*/) override { NotFaked("UpdateProfielRegel"); }
  void DeleteProfielRegel(TProfielRegel& /*regel*/) override { NotFaked("DeleteProfielRegel"); }
};

// Btw has a save and a delete but no update here, and Personeel has no load, so a fake cannot
// offer those through this role.
class TStubRelationStore : public TRelationStore {
 public:
  void LoadKlant(TKlant& /*klant*/) override { NotFaked("LoadKlant"); }
  void SaveNewKlant(TKlant& /*klant*/) override { NotFaked("SaveNewKlant"); }
  void UpdateKlant(TKlant& /*klant*/) override { NotFaked("UpdateKlant"); }
  void DeleteKlant(TKlant& /*klant*/) override { NotFaked("DeleteKlant"); }
  void SaveNewPersoneel(Tpersoneel& /*personeel*/) override { NotFaked("SaveNewPersoneel"); }
  void UpdatePersoneel(Tpersoneel& /*personeel*/) override { NotFaked("UpdatePersoneel"); }
  void DeletePersoneel(Tpersoneel& /*personeel*/) override { NotFaked("DeletePersoneel"); }
  void SaveNewBtw(TBTW& /*btw*/) override { NotFaked("SaveNewBtw"); }
  void DeleteBtw(TBTW& /*btw*/) override { NotFaked("DeleteBtw"); }
};

// Numbering under MetNummering runs the given work directly, once, before it returns, and lets
// exceptions from the work pass through. The operations called inside the work are not softened by
// that: finding, reserving or counting numbers still fails until a fake overrides it.
class TStubInvoiceStore : public TInvoiceStore {
 public:
  void LoadFacturenVanProject(TFactuurHandler& /*handler*/) override {
    NotFaked("LoadFacturenVanProject");
  }
  void SaveNewFactuur(TFactuur& /*factuur*/) override { NotFaked("SaveNewFactuur"); }
  // The bool is the operation's own way to report an outcome. The stub does not answer false, so a
  // forgotten override cannot be mistaken for an update that was refused.
  bool UpdateFactuur(TFactuur& /*factuur*/) override { NotFaked("UpdateFactuur"); }
  bool DeleteFactuur(TFactuur& /*factuur*/) override { NotFaked("DeleteFactuur"); }
  int DeleteFacturenVanProject(TProject& /*project*/) override {
    NotFaked("DeleteFacturenVanProject");
  }
  void LoadProjectenVanFactuurNummer(int /*jaar*/, int /*nummer*/, TIntList& /*ids*/) override {
    NotFaked("LoadProjectenVanFactuurNummer");
  }
  // Again a bool and not a number, so an override can only tell whether there are invoices with
  // the prefix.
  bool CountFacturenMetPrefix(const std::string& /*prefix*/) override {
    NotFaked("CountFacturenMetPrefix");
  }
  // The result comes back through the unique_ptr reference. An override hands ownership to the
  // caller by filling it; one that does nothing leaves the caller's earlier value in place, so
  // "not found" is clearest with an explicit reset.
  void FindFactuur(const std::string& /*prefix*/, int /*nummer*/,
                   std::unique_ptr<TFactuur>& /*found*/) override {
    NotFaked("FindFactuur");
  }
  void FindFactuurInJaar(const std::string& /*prefix*/, int /*jaar*/, int /*nummer*/,
                         std::unique_ptr<TFactuur>& /*found*/) override {
    NotFaked("FindFactuurInJaar");
  }
  // No starting value such as 0 is made up, so even a test without invoices has to say from which
  // number it counts on.
  int HoogsteFactuurNummer(const std::string& /*prefix*/, int /*jaar*/) override {
    NotFaked("HoogsteFactuurNummer");
  }
  // Gets the prefix, year and number separately, together with the handler that holds the number.
  // An override that must refuse a number already taken has to remember these itself, since the
  // stub keeps nothing.
  bool ReserveerFactuurNummer(const TFactuurHandler& /*houder*/, const std::string& /*prefix*/,
                              int /*jaar*/, int /*nummer*/) override {
    NotFaked("ReserveerFactuurNummer");
  }
  // One program: nothing to wait for.
  void MetNummering(const std::function<void()>& work) override { work(); }
  // Fails without calling the function it is given, so no side effect of that function takes
  // place. An override has to decide itself whether, and with which number, it calls it.
  int GeefOudNummerUit(const std::function<int(int)>& /*volgende*/) override {
    NotFaked("GeefOudNummerUit");
  }
  bool NeemOudNummerTerug(int /*nummer*/) override { NotFaked("NeemOudNummerTerug"); }
};

// Staff, articles and general consumption are loaded by three calls on the same handler type. Code
// that loads a full handler needs all three overridden, with an empty body for the kinds that a
// test does not use.
class TStubConsumptionStore : public TConsumptionStore {
 public:
  void SaveNewVerbruik(TBaseVerbruik& /*verbruik*/) override { NotFaked("SaveNewVerbruik"); }
  void UpdateVerbruik(TBaseVerbruik& /*verbruik*/) override { NotFaked("UpdateVerbruik"); }
  void DeleteVerbruik(TBaseVerbruik& /*verbruik*/) override { NotFaked("DeleteVerbruik"); }
  void LoadVerbruikPersoneel(TBaseVerbruikHandler& /*handler*/) override {
    NotFaked("LoadVerbruikPersoneel");
  }
  void LoadVerbruikArtikelen(TBaseVerbruikHandler& /*handler*/) override {
    NotFaked("LoadVerbruikArtikelen");
  }
  void LoadVerbruikAlgemeen(TBaseVerbruikHandler& /*handler*/) override {
    NotFaked("LoadVerbruikAlgemeen");
  }
  void DeleteVerbruikVanHandler(TProject& /*project*/, int /*handlerSoort*/) override {
    NotFaked("DeleteVerbruikVanHandler");
  }
  void LoadUrenProjecten(TProjectListO& /*list*/) override { NotFaked("LoadUrenProjecten"); }
  // Takes a period as well as a staff list. An override that returns fixed rows without looking at
  // the period can hide a wrong date range in the code under test.
  void LoadGewerkteUren(const TIdList& /*personeel*/, TGewerktListO& /*list*/, TDateTime /*van*/,
                        TDateTime /*tot*/) override {
    NotFaked("LoadGewerkteUren");
  }
  bool PersoneelHeeftUren(const Tpersoneel& /*personeel*/) override {
    NotFaked("PersoneelHeeftUren");
  }
  bool CountVerbruikVanArtikel(const TArtikel& /*artikel*/) override {
    NotFaked("CountVerbruikVanArtikel");
  }
};

// Glass data of a pane is loaded and saved per TRuit, while profile lines are removed either one
// at a time or for a whole profile. These two deletes are independent stubs, so overriding the
// single one does not serve the other.
class TStubGlassStore : public TGlassStore {
 public:
  void LoadGlasInfo(TRuit& /*ruit*/) override { NotFaked("LoadGlasInfo"); }
  void SaveNewGlasInfo(TRuit& /*ruit*/) override { NotFaked("SaveNewGlasInfo"); }
  void UpdateGlasInfo(TRuit& /*ruit*/) override { NotFaked("UpdateGlasInfo"); }
  void LoadGlasNenTabel(TGlasNenTable& /*tabel*/) override { NotFaked("LoadGlasNenTabel"); }
  // Delivers plain rows in a vector instead of filling the profile, so after an override it is
  // still up to the caller to turn the rows into lines.
  void LoadGlasProfielRegels(TGlasProfiel& /*profiel*/,
                             std::vector<TGlasProfielRegelRij>& /*rijen*/) override {
    NotFaked("LoadGlasProfielRegels");
  }
  void SaveNewGlasProfielRegel(TGlasProfielregel& /*regel*/) override {
    NotFaked("SaveNewGlasProfielRegel");
  }
  void UpdateGlasProfielRegel(TGlasProfielregel& /*regel*/) override {
    NotFaked("UpdateGlasProfielRegel");
  }
  void DeleteGlasProfielRegel(TGlasProfielregel& /*regel*/) override {
    NotFaked("DeleteGlasProfielRegel");
  }
  void DeleteGlasProfielRegels(TGlasProfiel& /*profiel*/) override {
    NotFaked("DeleteGlasProfielRegels");
  }
};

// The text and the menu text of a letter are loaded by separate calls, so a fake that supplies
// only LoadBriefTekst fails when the menu text is asked for.
class TStubLetterStore : public TLetterStore {
 public:
  void LoadGebruikersBrieven(TBriefHandler& /*handler*/) override {
    NotFaked("LoadGebruikersBrieven");
  }
  void LoadBriefTekst(TBrief& /*brief*/) override { NotFaked("LoadBriefTekst"); }
  void LoadBriefMenuTekst(TBrief& /*brief*/) override { NotFaked("LoadBriefMenuTekst"); }
  void UpdateBrief(TBrief& /*brief*/) override { NotFaked("UpdateBrief"); }
  void DeleteBriefKopie(TBrief& /*brief*/) override { NotFaked("DeleteBriefKopie"); }
};

class TStubPhotoStore : public TPhotoStore {
 public:
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject& /*project*/) override {
    NotFaked("NewProjectFotoHandler");
  }
  // Does not answer false by default. Code that checks for the archive first stops at this check
  // and not at ListArchiefZip, so a test without an archive must override this and return false.
  bool ArchiefZipExists(const std::string& /*folder*/) override { NotFaked("ArchiefZipExists"); }
  void ListArchiefZip(const std::string& /*folder*/, TXStringList& /*list*/) override {
    NotFaked("ListArchiefZip");
  }
};

// These operations work on sets of ids or objects and report counts, through the result or through
// reference arguments. The stub fails before any count or error text is set, so those arguments
// hold no usable outcome.
class TStubMaintenanceStore : public TMaintenanceStore {
 public:
  int DeleteByIds(const std::string& /*tableName*/, int /*catalogue*/, const TIntList& /*ids*/,
                  TLogger* /*logger*/) override {
    NotFaked("DeleteByIds");
  }
  int ArchiveerProjecten(const TIdList& /*projecten*/) override { NotFaked("ArchiveerProjecten"); }
  // The error text is for failures that an override wants to report to the caller. A missing
  // override does not travel that way but fails the assertion directly.
  void RemoveProfielRegelsVanArtikelen(const TIdList& /*artikelen*/, TLogger* /*logger*/,
                                       int& /*count*/, std::string& /*errorText*/) override {
    NotFaked("RemoveProfielRegelsVanArtikelen");
  }
  void ReplaceArtikelId(const TArtikel& /*oud*/, const TArtikel& /*nieuw*/, int& /*verbruikAantal*/,
                        int& /*concrAantal*/) override {
    NotFaked("ReplaceArtikelId");
  }
};

// The highest number in use is asked per prefix, with separate calls for customer, project-by-day
// and project-by-year codes. No 0 is supplied for "none yet": a test that creates the first code
// has to override the call it reaches and choose that answer itself.
class TStubCodeNumberStore : public TCodeNumberStore {
 public:
  int MaxKlantCodeNummer(const std::string& /*prefix*/) override { NotFaked("MaxKlantCodeNummer"); }
  int MaxProjectDagCodeNummer(const std::string& /*prefix*/) override {
    NotFaked("MaxProjectDagCodeNummer");
  }
  int MaxProjectJaarCodeNummer(const std::string& /*prefix*/) override {
    NotFaked("MaxProjectJaarCodeNummer");
  }
};
