// The data layer as the model sees it: every database access of a business
// object goes through the one global TZylData. Declared here, header-only, so
// that the model links without the concrete layer, which derives from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "All/zylDates.h"

class TIDObject;
class TNamedIdObject;
class TUnitList;
class TunitFactory;
class TXStringList;
class TPrjCompList;
class TCalcElt;
class TProject;
class TBaseCalc;
class THoofdProjectdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;
class TToeslag;
class TprojectToeslagenHandler;
class TSessionToeslagenHandler;
class TArtikel;
class TArtikelPrijs;
class TBaseNormList;
class TConcrArtikel;
class TConcrBewEigenAfmeting;
class TGlans;
class TPrjComp;
class TSysteem;
class TSysteemBewerking;
class TUserNorm;
class TconcrBewerking;
class TconcrBouwdeel;
class Thoutzwaarte;
class Tondergrond;
class TBaseVerbruik;
class TBaseVerbruikHandler;
class TFactuur;
class TFactuurHandler;
class TGewerktListO;
class TIdList;
class TIntList;
class TProjectListO;
class TKlant;
class Tproducent;
class Tpersoneel;
class TRuit;
class TGlasNenTable;
class TGlasProfiel;
class TGlasProfielregel;
class Tprofiel;
class TProfielRegel;
class TprofielHandler;
class TProjectList;
class TBTW;
class TLogger;
class TAfmeting;
class TBrief;
class TBriefHandler;

// ---- Parties, glass, work profiles and the line loader: the types ----

// A stored glass-profile line as the data layer reads it; the glass profile
// finds its pane and wind-pressure row.
struct TGlasProfielRegelRij {
  int id;
  int ruitId;
  int winddrukId;
  std::string normglasCode;
};

// A pooled in-memory table of ids (one integer column memID with a primary
// index) that queries join with.
class TMemIdTabel {
 public:
  virtual ~TMemIdTabel() = default;
  virtual void AddId(int id) = 0;
};

// The rows of a query, read one by one.
class TDataRij {
 public:
  virtual ~TDataRij() = default;
  // Moves to the next row (the first at the first call); false at the end.
  virtual bool Next() = 0;
  virtual int GetInt(const std::string& column) = 0;
};

// A project's photos, kept by the data layer's side of the program.
class TProjectFotoHandler : public TObject {
  ZYL_CLASS(TProjectFotoHandler, TObject)
 public:
  virtual void load() = 0;
  // Deletes every photo of the project; answers how many there were.
  virtual int DeleteAllFotos() = 0;
  // Empties the list and marks it not loaded.
  virtual void UnloadFotos() = 0;
  // Empties the list (also on failure); with deleteStored first the photo
  // rows, each photo's file and the photo folder when it is then empty.
  virtual void RemoveAll(bool deleteStored) = 0;
};

class TZylData : public TObject {
  ZYL_CLASS(TZylData, TObject)
 public:
  // The table registered for a data class; a class without one is a
  // programming error of the data layer.
  virtual std::string GetTableName(TClass cls) = 0;

  // Reads the "ExtraInfo" blob of the object's row (by its DbId, in the
  // catalogue of its origin) into its memo and clears needs-saving; raises
  // "Kan extra info van %s met id %d niet laden" when the row is missing.
  virtual void LoadExtraInfo(TNamedIdObject& obj) = 0;
  // Writes the object's memo into the "ExtraInfo" blob of its row.
  virtual void SaveExtraInfo(TNamedIdObject& obj) = 0;

  // Deletes the user row of a stored object, makes it a program item again
  // (userid -1, origin program) and has it load the program version.
  virtual void ResetToProgramVersion(TIDObject& obj) = 0;

  // Appends one unit per row of the program table "eenheid", made by the
  // factory, with the origin of the catalogue read; the dataset is closed also
  // on failure.
  virtual void LoadEenheden(TUnitList& list, TunitFactory& factory) = 0;

  // ---- Projects, calculations, their parts and surcharges ----
  // Each default raises an assertion: a data layer that stores projects
  // overrides every one. Loading operations append new objects to the list
  // given (the group's children list of the object read), owned by it.

  // The project's row, customer copy and the reference to its calculation;
  // a missing row shows "Kan project met id: %d niet vinden".
  virtual void LoadProject(TProject& /*project*/) { Missing("LoadProject"); }
  // Inserts the project row (the project gets its new id).
  virtual void SaveNewProject(TProject& /*project*/) { Missing("SaveNewProject"); }
  virtual void UpdateProject(TProject& /*project*/) { Missing("UpdateProject"); }
  // A project's save between Begin and End is one transaction: End with
  // gelukt commits it, without (a failure) rolls it back, so that the stored
  // project stays as it was, and gives the project's objects back what the
  // failed save took from them (new objects unstored, changes unsaved), so
  // that the next save writes it all. Pairs nest; the outermost End acts. A
  // data layer without transactions writes at once.
  virtual void BeginProjectOpslag(TProject& /*project*/) {}
  virtual void EndProjectOpslag(TProject& /*project*/, bool /*gelukt*/) {}
  // Writes the project's customer copy fields.
  virtual void UpdateProjectKlant(TProject& /*project*/) { Missing("UpdateProjectKlant"); }
  virtual void DeleteProject(TProject& /*project*/) { Missing("DeleteProject"); }
  // The database version (dbVersion.dat).
  virtual double GetDbVersion() {
    Missing("GetDbVersion");
    return 0;
  }
  // Writes the project's laatstGeopend at once.
  virtual void SetLaatstGeopend(TProject& /*project*/) { Missing("SetLaatstGeopend"); }
  // The project's photos; the caller owns the handler.
  virtual std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject& /*project*/) {
    Missing("NewProjectFotoHandler");
    return nullptr;
  }
  // Whether the archive zip of a folder exists (a file inside the folder
  // named after the folder with ".zip"), and the names of the files in it.
  virtual bool ArchiefZipExists(const std::string& /*folder*/) {
    Missing("ArchiefZipExists");
    return false;
  }
  virtual void ListArchiefZip(const std::string& /*folder*/, TXStringList& /*list*/) {
    Missing("ListArchiefZip");
  }
  // Reads the project's werkmateriaalID and the calculation row it names.
  virtual void LoadProjectWerkmateriaal(TProject& /*project*/) {
    Missing("LoadProjectWerkmateriaal");
  }

  // The calculation row: its fields (extraArtMargePerc, opmerking; a missing
  // row raises "Kan ID: %d van de offerte niet vinden"), its site factors,
  // insert (the calculation gets its id), update and delete.
  virtual void LoadCalc(TBaseCalc& /*calc*/) { Missing("LoadCalc"); }
  virtual void LoadWerkmateriaal(TBaseCalc& /*calc*/) { Missing("LoadWerkmateriaal"); }
  virtual void UpdateWerkmateriaal(TBaseCalc& /*calc*/) { Missing("UpdateWerkmateriaal"); }
  virtual void SaveNewWerkmateriaal(TBaseCalc& /*calc*/) { Missing("SaveNewWerkmateriaal"); }
  virtual void UpdateCalc(TBaseCalc& /*calc*/) { Missing("UpdateCalc"); }
  virtual void DeleteWerkmateriaal(TBaseCalc& /*calc*/) { Missing("DeleteWerkmateriaal"); }
  virtual void LoadHoofdProjectdelen(TBaseCalc& /*calc*/, TPrjCompList& /*list*/) {
    Missing("LoadHoofdProjectdelen");
  }
  // Replaces the pool of memory tables by a new one.
  virtual void RecreateMemTablePool() { Missing("RecreateMemTablePool"); }

  // Between Begin and End the updates of stored rows are held back and written
  // at End, each table opened once: many small updates cost what one does.
  // Nothing reads the held-back rows meanwhile. Pairs nest; the outermost End
  // writes. A data layer without batches writes at once.
  virtual void BeginUpdateBatch() {}
  virtual void EndUpdateBatch() {}

  // Main project parts: the project parts (of a full or of a quick
  // calculation), insert, update, delete ("Kan hoofdprojectdeel met ID: %d
  // niet wissen" on failure).
  virtual void LoadProjectdelen(THoofdProjectdeel& /*deel*/, TPrjCompList& /*list*/) {
    Missing("LoadProjectdelen");
  }
  virtual void LoadSdProjectdelen(THoofdProjectdeel& /*deel*/, TPrjCompList& /*list*/) {
    Missing("LoadSdProjectdelen");
  }
  virtual void SaveNewHoofdProjectdeel(THoofdProjectdeel& /*deel*/) {
    Missing("SaveNewHoofdProjectdeel");
  }
  virtual void UpdateHoofdProjectdeel(THoofdProjectdeel& /*deel*/) {
    Missing("UpdateHoofdProjectdeel");
  }
  virtual void DeleteHoofdProjectdeel(THoofdProjectdeel& /*deel*/) {
    Missing("DeleteHoofdProjectdeel");
  }

  // Project parts: their lines, insert, update, delete.
  virtual void LoadProjectdeelRegels(TBaseProjectDeel& /*deel*/, TPrjCompList& /*list*/) {
    Missing("LoadProjectdeelRegels");
  }
  virtual void SaveNewProjectdeel(TBaseProjectDeel& /*deel*/) { Missing("SaveNewProjectdeel"); }
  virtual void UpdateProjectdeel(TBaseProjectDeel& /*deel*/) { Missing("UpdateProjectdeel"); }
  virtual void DeleteProjectdeel(TBaseProjectDeel& /*deel*/) { Missing("DeleteProjectdeel"); }

  // Lines of the full calculation: insert, update, delete, and the reading of
  // their concrete building parts (group 0), operations from systems (group
  // 1) and loose operations (group 2).
  virtual void SaveNewProjectdeelRegel(TProjectDeelRegel& /*regel*/) {
    Missing("SaveNewProjectdeelRegel");
  }
  virtual void UpdateProjectdeelRegel(TProjectDeelRegel& /*regel*/) {
    Missing("UpdateProjectdeelRegel");
  }
  virtual void DeleteProjectdeelRegel(TProjectDeelRegel& /*regel*/) {
    Missing("DeleteProjectdeelRegel");
  }
  virtual void LoadConcrBouwdelen(TProjectDeelRegel& /*regel*/, TPrjCompList& /*list*/) {
    Missing("LoadConcrBouwdelen");
  }
  virtual void LoadConcrBewerkingen(TProjectDeelRegel& /*regel*/) {
    Missing("LoadConcrBewerkingen");
  }
  virtual void LoadLosseBewerkingen(TProjectDeelRegel& /*regel*/) {
    Missing("LoadLosseBewerkingen");
  }
  virtual void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& /*regel*/) {
    Missing("DeleteConcrBouwdelenVanRegel");
  }
  // The concrete articles of the operations, attached to their operations.
  virtual void LoadConcrArtikelenVoorBewerkingen(TPrjCompList& /*bewerkingen*/) {
    Missing("LoadConcrArtikelenVoorBewerkingen");
  }

  // Lines of the quick calculations (table sdProjectdeelRegel).
  virtual void LoadSdProjectdeelRegels(TBaseProjectDeel& /*deel*/, TPrjCompList& /*list*/) {
    Missing("LoadSdProjectdeelRegels");
  }
  virtual void SaveNewSdUrenRegel(TCalcElt& /*regel*/) { Missing("SaveNewSdUrenRegel"); }
  virtual void UpdateSdUrenRegel(TCalcElt& /*regel*/) { Missing("UpdateSdUrenRegel"); }
  virtual void DeleteSdProjectdeelRegel(TCalcElt& /*regel*/) {
    Missing("DeleteSdProjectdeelRegel");
  }

  // Surcharges: the user's templates (table gebruikerToeslag) into the
  // session's handler and the calculation's surcharges (table
  // offerteToeslag) into its handler, each with its target found in the
  // calculation; insert, update and delete of either row.
  virtual void LoadGebruikerToeslagen(TSessionToeslagenHandler& /*handler*/) {
    Missing("LoadGebruikerToeslagen");
  }
  virtual void LoadProjectToeslagen(TprojectToeslagenHandler& /*handler*/) {
    Missing("LoadProjectToeslagen");
  }
  // Reads the surcharge rows of these stored calculations with one
  // statement; LoadProjectToeslagen then takes a calculation's rows from
  // there, once, instead of running a statement of its own. Rows read
  // earlier and not yet taken are dropped, as they are by
  // VergeetVooruitGelezenToeslagen and by any write of a surcharge row.
  virtual void LeesProjectToeslagenVooruit(const std::vector<int>& /*calcIds*/) {}
  virtual void VergeetVooruitGelezenToeslagen() {}
  virtual void SaveNewOfferteToeslag(TToeslag& /*toeslag*/) { Missing("SaveNewOfferteToeslag"); }
  virtual void SaveNewGebruikerToeslag(TToeslag& /*toeslag*/) {
    Missing("SaveNewGebruikerToeslag");
  }
  virtual void UpdateOfferteToeslag(TToeslag& /*toeslag*/) { Missing("UpdateOfferteToeslag"); }
  virtual void UpdateGebruikerToeslag(TToeslag& /*toeslag*/) { Missing("UpdateGebruikerToeslag"); }
  virtual void DeleteOfferteToeslag(TToeslag& /*toeslag*/) { Missing("DeleteOfferteToeslag"); }
  virtual void DeleteGebruikerToeslag(TToeslag& /*toeslag*/) { Missing("DeleteGebruikerToeslag"); }

  // ---- The catalogue: kinds, articles and prices, norms, systems, and the
  // building parts, operations and articles of a line ----
  // Each default raises an assertion, as above. Inserts give the object its
  // new id.

  virtual void SaveNewHoutzwaarte(Thoutzwaarte& /*houtzwaarte*/) { Missing("SaveNewHoutzwaarte"); }
  virtual void UpdateHoutzwaarte(Thoutzwaarte& /*houtzwaarte*/) { Missing("UpdateHoutzwaarte"); }
  virtual void SaveNewGlans(TGlans& /*glans*/) { Missing("SaveNewGlans"); }
  virtual void UpdateGlans(TGlans& /*glans*/) { Missing("UpdateGlans"); }

  // The article's row from the catalogue of its origin; a missing row is
  // reported and leaves the article as it was.
  virtual void LoadArtikel(TArtikel& /*artikel*/) { Missing("LoadArtikel"); }
  // A new row (zyl1 in the data-entry mode, else zyl2) for an article with a
  // stored price.
  virtual void SaveNewArtikel(TArtikel& /*artikel*/) { Missing("SaveNewArtikel"); }
  // Outside the data-entry mode a program article gets a user copy in zyl2
  // and becomes that user item.
  virtual void UpdateArtikel(TArtikel& /*artikel*/) { Missing("UpdateArtikel"); }
  // The description of the article's row (SetOmschrijvingGeladen); nothing
  // when the row is missing.
  virtual void LoadArtikelOmschrijving(TArtikel& /*artikel*/) {
    Missing("LoadArtikelOmschrijving");
  }
  // Some calculation article, or some consumption booking, refers to the
  // article.
  virtual bool CountConcrArtikelen(const TArtikel& /*artikel*/) {
    Missing("CountConcrArtikelen");
    return true;
  }
  virtual bool CountVerbruikVanArtikel(const TArtikel& /*artikel*/) {
    Missing("CountVerbruikVanArtikel");
    return true;
  }
  virtual void SaveNewConcrArtikel(TConcrArtikel& /*artikel*/) { Missing("SaveNewConcrArtikel"); }
  virtual void UpdateConcrArtikel(TConcrArtikel& /*artikel*/) { Missing("UpdateConcrArtikel"); }
  virtual void DeleteConcrArtikel(TConcrArtikel& /*artikel*/) { Missing("DeleteConcrArtikel"); }
  virtual void LoadArtikelPrijs(TArtikelPrijs& /*prijs*/) { Missing("LoadArtikelPrijs"); }
  virtual void SaveNewArtikelPrijs(TArtikelPrijs& /*prijs*/) { Missing("SaveNewArtikelPrijs"); }
  virtual void UpdateArtikelPrijs(TArtikelPrijs& /*prijs*/) { Missing("UpdateArtikelPrijs"); }
  // Deleting catalogue rows for the session: the row of the item's stored id
  // in the given catalogue (0 zyl1, 1 zyl2), or in that of its origin.
  virtual void DeleteArtikelPrijs(TArtikelPrijs& /*prijs*/, int /*catalogue*/) {
    Missing("DeleteArtikelPrijs");
  }
  virtual void DeleteArtikel(TArtikel& /*artikel*/, int /*catalogue*/) { Missing("DeleteArtikel"); }
  virtual void DeleteProducent(Tproducent& /*producent*/) { Missing("DeleteProducent"); }
  virtual void DeletePersoneel(Tpersoneel& /*personeel*/) { Missing("DeletePersoneel"); }
  // The user's VAT values (zyl2): insert gives the value its id.
  virtual void SaveNewBtw(TBTW& /*btw*/) { Missing("SaveNewBtw"); }
  virtual void DeleteBtw(TBTW& /*btw*/) { Missing("DeleteBtw"); }

  // Appends the program norms of the substrate.
  virtual void LoadOndergrondNormen(Tondergrond& /*ondergrond*/, TBaseNormList& /*list*/) {
    Missing("LoadOndergrondNormen");
  }
  // Appends every stored user norm; rows whose operation, building part or
  // formula is unknown are left out.
  virtual void LoadUserNorms(TBaseNormList& /*list*/) { Missing("LoadUserNorms"); }
  virtual void SaveNewUserNorm(TUserNorm& /*norm*/) { Missing("SaveNewUserNorm"); }
  virtual void UpdateUserNorm(TUserNorm& /*norm*/) { Missing("UpdateUserNorm"); }
  // Deletes the stored object's row in the user database.
  virtual void DeleteObjectInZyl2(TIDObject& /*obj*/) { Missing("DeleteObjectInZyl2"); }

  // Adds the system's stored operations in their order.
  virtual void LoadSysteemBewerkingen(TSysteem& /*systeem*/) { Missing("LoadSysteemBewerkingen"); }
  virtual void SaveNewSysteemBewerking(TSysteemBewerking& /*bewerking*/) {
    Missing("SaveNewSysteemBewerking");
  }
  virtual void UpdateSysteemBewerking(TSysteemBewerking& /*bewerking*/) {
    Missing("UpdateSysteemBewerking");
  }
  virtual void DeleteSysteemBewerking(TSysteemBewerking& /*bewerking*/) {
    Missing("DeleteSysteemBewerking");
  }
  virtual void SaveNewSysteem(TSysteem& /*systeem*/) { Missing("SaveNewSysteem"); }
  virtual void UpdateSysteem(TSysteem& /*systeem*/) { Missing("UpdateSysteem"); }
  virtual void DeleteSysteem(TSysteem& /*systeem*/) { Missing("DeleteSysteem"); }

  virtual void SaveNewConcrBewerking(TconcrBewerking& /*bewerking*/) {
    Missing("SaveNewConcrBewerking");
  }
  virtual void UpdateConcrBewerking(TconcrBewerking& /*bewerking*/) {
    Missing("UpdateConcrBewerking");
  }
  virtual void DeleteConcrBewerking(TconcrBewerking& /*bewerking*/) {
    Missing("DeleteConcrBewerking");
  }
  // Reads the operation's article into its group 0.
  virtual void LoadConcrArtikelen(TconcrBewerking& /*bewerking*/) { Missing("LoadConcrArtikelen"); }
  virtual void SaveNewLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) {
    Missing("SaveNewLosseBewerking");
  }
  virtual void UpdateLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) {
    Missing("UpdateLosseBewerking");
  }
  virtual void DeleteLosseBewerking(TConcrBewEigenAfmeting& /*bewerking*/) {
    Missing("DeleteLosseBewerking");
  }
  virtual void SaveNewConcrBouwdeel(TconcrBouwdeel& /*bouwdeel*/) {
    Missing("SaveNewConcrBouwdeel");
  }
  virtual void UpdateConcrBouwdeel(TconcrBouwdeel& /*bouwdeel*/) { Missing("UpdateConcrBouwdeel"); }
  // The row of the building part within its line.
  virtual void DeleteConcrBouwdeel(TPrjComp* /*regel*/, TconcrBouwdeel& /*bouwdeel*/) {
    Missing("DeleteConcrBouwdeel");
  }

  // ---- Consumption bookings, hours worked and invoices ----
  // Each default raises an assertion, as above. Every value a statement needs
  // comes as a typed value (dates as TDateTime, kinds and numbers as
  // integers, prefixes as texts), for the data layer to bind as a parameter.

  // Inserts the booking's row in the table of its class with the project id,
  // the handler kind ("V" work order, "M" extra work) and the invoice id (-1
  // for none); the booking gets its new id. Writes the stored row; deletes it.
  virtual void SaveNewVerbruik(TBaseVerbruik& /*verbruik*/) { Missing("SaveNewVerbruik"); }
  virtual void UpdateVerbruik(TBaseVerbruik& /*verbruik*/) { Missing("UpdateVerbruik"); }
  virtual void DeleteVerbruik(TBaseVerbruik& /*verbruik*/) { Missing("DeleteVerbruik"); }
  // The stored rows of the handler's project and kind of one booking class,
  // each added to the handler (AddVerbruik, not queued) with its invoice
  // found among the project's invoices; needs-saving cleared. A general row
  // sets each cost per unit to its total divided by the quantity (four
  // decimals); a row with quantity 0 keeps its totals and costs 0 per unit.
  virtual void LoadVerbruikPersoneel(TBaseVerbruikHandler& /*handler*/) {
    Missing("LoadVerbruikPersoneel");
  }
  virtual void LoadVerbruikArtikelen(TBaseVerbruikHandler& /*handler*/) {
    Missing("LoadVerbruikArtikelen");
  }
  virtual void LoadVerbruikAlgemeen(TBaseVerbruikHandler& /*handler*/) {
    Missing("LoadVerbruikAlgemeen");
  }
  // Deletes the project's rows of the three consumption tables that belong
  // to one handler kind (1 work order, 2 extra work); the other handler's
  // rows stay.
  virtual void DeleteVerbruikVanHandler(TProject& /*project*/, int /*handlerSoort*/) {
    Missing("DeleteVerbruikVanHandler");
  }
  // Every project, archived and current, of both kinds, for the hour lists.
  virtual void LoadUrenProjecten(TProjectListO& /*list*/) { Missing("LoadUrenProjecten"); }
  // Appends the staff-hour rows dated from `van` to `tot` inclusive whose
  // staff member is in the list and whose project the hour list knows.
  virtual void LoadGewerkteUren(const TIdList& /*personeel*/, TGewerktListO& /*list*/,
                                TDateTime /*van*/, TDateTime /*tot*/) {
    Missing("LoadGewerkteUren");
  }

  // The stored invoices of the handler's (stored) project, each of the class
  // its row names, added to the handler (AddFactuur, not queued).
  virtual void LoadFacturenVanProject(TFactuurHandler& /*handler*/) {
    Missing("LoadFacturenVanProject");
  }
  // Inserts the invoice's row (storing its project first when needed); the
  // invoice gets its new id and no longer needs saving. Its sequence number
  // leaves the reservations (see ReserveerFactuurNummer).
  virtual void SaveNewFactuur(TFactuur& /*factuur*/) { Missing("SaveNewFactuur"); }
  // Writes the stored row and clears needs-saving; false when the row is
  // missing.
  virtual bool UpdateFactuur(TFactuur& /*factuur*/) {
    Missing("UpdateFactuur");
    return false;
  }
  // Deletes the invoice's row; whether a row was deleted.
  virtual bool DeleteFactuur(TFactuur& /*factuur*/) {
    Missing("DeleteFactuur");
    return false;
  }
  // Deletes the invoice rows of a stored project; the number deleted.
  virtual int DeleteFacturenVanProject(TProject& /*project*/) {
    Missing("DeleteFacturenVanProject");
    return 0;
  }
  // Appends the project id of every stored invoice with the year and
  // sequence number, whatever its prefix.
  virtual void LoadProjectenVanFactuurNummer(int /*jaar*/, int /*nummer*/, TIntList& /*ids*/) {
    Missing("LoadProjectenVanFactuurNummer");
  }
  // Some stored invoice has the prefix (compared in upper case).
  virtual bool CountFacturenMetPrefix(const std::string& /*prefix*/) {
    Missing("CountFacturenMetPrefix");
    return false;
  }
  // A new invoice read from the first stored invoice with the prefix (upper
  // case) and sequence number, in any year or in the year given; none when
  // there is no such row.
  virtual void FindFactuur(const std::string& /*prefix*/, int /*nummer*/,
                           std::unique_ptr<TFactuur>& /*found*/) {
    Missing("FindFactuur");
  }
  virtual void FindFactuurInJaar(const std::string& /*prefix*/, int /*jaar*/, int /*nummer*/,
                                 std::unique_ptr<TFactuur>& /*found*/) {
    Missing("FindFactuurInJaar");
  }
  // Reserves a sequence number for the handler's invoices in a series: the
  // prefix (in upper case) and, when `jaar` is not 0, that year (0: one
  // series over the years). Done at once, under the numbering lock that
  // every running program takes (storing an invoice checks its number again
  // under it), so that no two invoices of any project or program get the
  // same number: `gewenst` when it is above 0 and neither a stored invoice nor
  // another handler's reservation holds it; otherwise the number after the
  // highest stored or reserved number of the series. A reservation lasts
  // until an invoice row with that number is inserted.
  virtual int ReserveerFactuurNummer(const TFactuurHandler& /*houder*/,
                                     const std::string& /*prefix*/, int /*jaar*/, int /*gewenst*/) {
    Missing("ReserveerFactuurNummer");
    return 0;
  }

  // ---- Parties: customers, suppliers and staff ----
  // Each default raises an assertion, as above.

  // The customer's row; a missing row raises "Kan klant met id: %d niet
  // vinden".
  virtual void LoadKlant(TKlant& /*klant*/) { Missing("LoadKlant"); }
  // Insert (the customer gets its id) or update the row in table klant, with
  // the extra info.
  virtual void SaveNewKlant(TKlant& /*klant*/) { Missing("SaveNewKlant"); }
  virtual void UpdateKlant(TKlant& /*klant*/) { Missing("UpdateKlant"); }
  virtual void DeleteKlant(TKlant& /*klant*/) { Missing("DeleteKlant"); }
  // Rereads the supplier's row; a missing row shows "Kan gegevens van
  // fabrikant %s met id %d niet lezen".
  virtual void LoadProducent(Tproducent& /*producent*/) { Missing("LoadProducent"); }
  // zyl1 in the data-entry mode, else zyl2; the supplier gets its id.
  virtual void SaveNewProducent(Tproducent& /*producent*/) { Missing("SaveNewProducent"); }
  // A program supplier outside the data-entry mode gets a user copy in zyl2
  // and becomes that user item.
  virtual void UpdateProducent(Tproducent& /*producent*/) { Missing("UpdateProducent"); }
  // Insert or update the row in table personeel.
  virtual void SaveNewPersoneel(Tpersoneel& /*personeel*/) { Missing("SaveNewPersoneel"); }
  virtual void UpdatePersoneel(Tpersoneel& /*personeel*/) { Missing("UpdatePersoneel"); }
  // Some consumption row refers to the staff member.
  virtual bool PersoneelHeeftUren(const Tpersoneel& /*personeel*/) {
    Missing("PersoneelHeeftUren");
    return true;
  }

  // ---- Glass ----

  // The pane's glasInfo row (by artikelID): insulation class, U-value,
  // synonyms, and the code through TRuit::LeesGlasCode; a missing row gives
  // "kan glasinfo van artikel met ID: %d niet laden".
  virtual void LoadGlasInfo(TRuit& /*ruit*/) { Missing("LoadGlasInfo"); }
  virtual void SaveNewGlasInfo(TRuit& /*ruit*/) { Missing("SaveNewGlasInfo"); }
  // Code, figured flag, insulation class, U-value and synonyms.
  virtual void UpdateGlasInfo(TRuit& /*ruit*/) { Missing("UpdateGlasInfo"); }
  // Fills the wind-pressure table: its panes, rows and keys.
  virtual void LoadGlasNenTabel(TGlasNenTable& /*tabel*/) { Missing("LoadGlasNenTabel"); }
  // Appends the stored lines of the glass profile (of zyl2).
  virtual void LoadGlasProfielRegels(TGlasProfiel& /*profiel*/,
                                     std::vector<TGlasProfielRegelRij>& /*rijen*/) {
    Missing("LoadGlasProfielRegels");
  }
  virtual void SaveNewGlasProfielRegel(TGlasProfielregel& /*regel*/) {
    Missing("SaveNewGlasProfielRegel");
  }
  virtual void UpdateGlasProfielRegel(TGlasProfielregel& /*regel*/) {
    Missing("UpdateGlasProfielRegel");
  }
  virtual void DeleteGlasProfielRegel(TGlasProfielregel& /*regel*/) {
    Missing("DeleteGlasProfielRegel");
  }
  // Every stored line of the glass profile.
  virtual void DeleteGlasProfielRegels(TGlasProfiel& /*profiel*/) {
    Missing("DeleteGlasProfielRegels");
  }

  // ---- Letter templates ----
  // Each default raises an assertion, as above.

  // The program's templates, then the user's copies merged into them.
  virtual void LoadGebruikersBrieven(TBriefHandler& /*handler*/) {
    Missing("LoadGebruikersBrieven");
  }
  // The template's rich-text parts from the row it stands for.
  virtual void LoadBriefTekst(TBrief& /*brief*/) { Missing("LoadBriefTekst"); }
  // The menu name of the template's row.
  virtual void LoadBriefMenuTekst(TBrief& /*brief*/) { Missing("LoadBriefMenuTekst"); }
  // Writes the template; a changed program template gets (or writes) its
  // user copy.
  virtual void UpdateBrief(TBrief& /*brief*/) { Missing("UpdateBrief"); }
  // Removes the user copies of a program template, which loads its program
  // version again.
  virtual void DeleteBriefKopie(TBrief& /*brief*/) { Missing("DeleteBriefKopie"); }

  // ---- Work profiles ----

  // Every row of table Profiel into new visible user profiles added to the
  // handler.
  virtual void LoadProfielen(TprofielHandler& /*handler*/) { Missing("LoadProfielen"); }
  // The profile's lines through Tprofiel::AddProfielRegel (no check, not
  // new); rows whose operation, building part or article is unknown are
  // skipped.
  virtual void LoadProfielRegels(Tprofiel& /*profiel*/) { Missing("LoadProfielRegels"); }
  virtual void SaveNewProfiel(Tprofiel& /*profiel*/) { Missing("SaveNewProfiel"); }
  virtual void UpdateProfiel(Tprofiel& /*profiel*/) { Missing("UpdateProfiel"); }
  virtual void DeleteProfiel(Tprofiel& /*profiel*/) { Missing("DeleteProfiel"); }
  virtual void SaveNewProfielRegel(TProfielRegel& /*regel*/) { Missing("SaveNewProfielRegel"); }
  virtual void UpdateProfielRegel(TProfielRegel& /*regel*/) { Missing("UpdateProfielRegel"); }
  virtual void DeleteProfielRegel(TProfielRegel& /*regel*/) { Missing("DeleteProfielRegel"); }
  // Appends (new, owned by the list) the archived projects that refer to the
  // profile.
  // The code of a stored project (open or archived) of the customer; empty
  // when there is none.
  virtual std::string FindProjectCodeVanKlant(int /*klantId*/) {
    Missing("FindProjectCodeVanKlant");
    return {};
  }
  virtual void LoadArchiefProjectenVanProfiel(Tprofiel& /*profiel*/, TProjectList& /*list*/) {
    Missing("LoadArchiefProjectenVanProfiel");
  }

  // ---- Project lists, id lists and code numbers ----
  // Each default raises an assertion, as above.

  // Appends (new, owned by the list) every project, archived or current.
  virtual void LoadProjecten(TProjectList& /*list*/, bool /*archief*/) { Missing("LoadProjecten"); }
  // Appends a summary (TprojectNotOpen) of every project with a calculation
  // of the kind (0 full, 1 hours, 2 price per unit).
  virtual void LoadProjectenNietGeopend(int /*calcSoort*/, TIdList& /*list*/) {
    Missing("LoadProjectenNietGeopend");
  }
  // Deletes the rows of the table (catalogue 0 zyl1, 1 zyl2) whose id is in
  // the list; the number deleted. The logger, when given, hears how many
  // ids, which, and how many rows went.
  virtual int DeleteByIds(const std::string& /*tableName*/, int /*catalogue*/,
                          const TIntList& /*ids*/, TLogger* /*logger*/) {
    Missing("DeleteByIds");
    return 0;
  }
  // Moves the stored projects of the list into the archive; the rows changed.
  virtual int ArchiveerProjecten(const TIdList& /*projecten*/) {
    Missing("ArchiveerProjecten");
    return 0;
  }
  // Removes every work-profile line that names one of the articles, each
  // logged; count is the number of lines removed, errorText empty or the
  // failure's text (the failure is raised again).
  virtual void RemoveProfielRegelsVanArtikelen(const TIdList& /*artikelen*/, TLogger* /*logger*/,
                                               int& /*count*/, std::string& /*errorText*/) {
    Missing("RemoveProfielRegelsVanArtikelen");
  }
  // Points the article bookings and calculation articles of the old article
  // at the new one; the numbers changed of each.
  virtual void ReplaceArtikelId(const TArtikel& /*oud*/, const TArtikel& /*nieuw*/,
                                int& /*verbruikAantal*/, int& /*concrAantal*/) {
    Missing("ReplaceArtikelId");
  }
  // The highest number in the stored codes that begin with the prefix (the
  // code handler's prefix of the class): customers (their own codes and the
  // projects' copies), projects; -1 when there is none.
  virtual int MaxKlantCodeNummer(const std::string& /*prefix*/) {
    Missing("MaxKlantCodeNummer");
    return -1;
  }
  virtual int MaxProjectDagCodeNummer(const std::string& /*prefix*/) {
    Missing("MaxProjectDagCodeNummer");
    return -1;
  }
  virtual int MaxProjectJaarCodeNummer(const std::string& /*prefix*/) {
    Missing("MaxProjectJaarCodeNummer");
    return -1;
  }

  // ---- The line loader ----

  // A free in-memory id table from the pool (never nullptr), and giving it
  // back.
  virtual TMemIdTabel* AcquireMemTable() {
    Missing("AcquireMemTable");
    return nullptr;
  }
  virtual void ReleaseMemTable(TMemIdTabel* /*tabel*/) { Missing("ReleaseMemTable"); }
  // Statement 60: every column of the table joined with the id table on
  // memID = projectdeelRegelId, ordered by volgnr.
  virtual std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& /*tabel*/,
                                                      TMemIdTabel& /*ids*/) {
    Missing("OpenRegelKinderen");
    return nullptr;
  }
  // Statement 61: every column of concrArtikel joined with the id table on
  // memID = concrBewerking, for the operation class.
  virtual std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& /*ids*/,
                                                       int /*bewerkingClassId*/) {
    Missing("OpenConcrArtikelen");
    return nullptr;
  }
  // The current row: a new concrete building part of the line appended to
  // the list (which owns it), an operation's and a loose operation's fields,
  // and the operation's article (put into its group 0).
  virtual void ReadConcrBouwdeel(TDataRij& /*rij*/, TProjectDeelRegel& /*regel*/,
                                 TPrjCompList& /*list*/) {
    Missing("ReadConcrBouwdeel");
  }
  // False when the row is to be dropped (it names a formula that is gone).
  virtual bool ReadConcrBewerking(TDataRij& /*rij*/, TconcrBewerking& /*bewerking*/) {
    Missing("ReadConcrBewerking");
    return false;
  }
  virtual void ReadLosseBewerking(TDataRij& /*rij*/, TConcrBewEigenAfmeting& /*bewerking*/) {
    Missing("ReadLosseBewerking");
  }
  virtual void ReadConcrArtikel(TDataRij& /*rij*/, TconcrBewerking& /*bewerking*/) {
    Missing("ReadConcrArtikel");
  }

 protected:
  // An operation this data layer does not offer: a programming error.
  static void Missing(const char* operation) {
    ZYL_ASSERT(false, std::string(operation) + " wordt niet geboden door deze datalaag");
  }
};

// The program's data layer; set by the start-up (or a test).
inline TZylData* gZylData = nullptr;

inline TZylData& ZylData() {
  ZYL_ASSERT(gZylData != nullptr, "de datalaag is niet aangemaakt");
  return *gZylData;
}

// One project save: Klaar commits it; leaving the scope otherwise (a
// failure) rolls it back, and the failure that ends the scope is the one
// reported.
class TProjectOpslag {
 public:
  TProjectOpslag(TZylData& data, TProject& project) : data_(&data), project_(project) {
    data.BeginProjectOpslag(project);
  }
  ~TProjectOpslag() {
    if (data_ == nullptr) return;
    try {
      data_->EndProjectOpslag(project_, false);
    } catch (...) {  // the failure that ends the scope is the one to report
    }
  }
  void Klaar() {
    TZylData* data = data_;
    data_ = nullptr;
    data->EndProjectOpslag(project_, true);
  }
  TProjectOpslag(const TProjectOpslag&) = delete;
  TProjectOpslag& operator=(const TProjectOpslag&) = delete;

 private:
  TZylData* data_;
  TProject& project_;
};

// Holds the data layer's updates back for one scope; Schrijf writes them.
// Leaving the scope otherwise (a failure) still writes what was held back,
// as the updates would have been written one by one, unless that fails too.
class TUpdateBatch {
 public:
  explicit TUpdateBatch(TZylData& data) : data_(&data) { data.BeginUpdateBatch(); }
  ~TUpdateBatch() {
    if (data_ == nullptr) return;
    try {
      data_->EndUpdateBatch();
    } catch (...) {  // the failure that ends the scope is the one to report
    }
  }
  void Schrijf() {
    TZylData* data = data_;
    data_ = nullptr;
    data->EndUpdateBatch();
  }
  TUpdateBatch(const TUpdateBatch&) = delete;
  TUpdateBatch& operator=(const TUpdateBatch&) = delete;

 private:
  TZylData* data_;
};
