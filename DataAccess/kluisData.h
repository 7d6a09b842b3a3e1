// TKluisData: the data layer on the engine's datasets, the one gateway
// between the business objects and the two databases (catalogue 0 zyl1, the
// program's data; catalogue 1 zyl2, the user's). This unit is its frame:
// opening, the numbered statements on a catalogue, the pooled queries and
// memory tables, the generic record writers with their id draws, the object
// ids of both catalogues, BLOB fields, and the maintenance of the tables
// (version, file check, check and repair, emptying). The model-facing
// operations of the data layer's roles build on it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "All/XStringList.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "DataAccess/SQLstatements.h"
#include "DataAccess/projectOpslagU.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/rijVersiesU.h"
#include "DataAccess/vooruitGelezenU.h"
#include "DataAccess/zylSchema.h"
#include "classes/ports/allStores.h"

class TDataSet;
class TField;
class TKluisDatabase;
class TKluisQuery;
class TKluisTable;
class TKluisSession;
class TKluisData;
class TQueryPool;
class TMemTablePool;
class TFoto;
class TProjectFotoHandlerKluis;
class TBrief;
class TBriefHandler;
class TIsolatieKlasseList;
class TKlantList;
class TPersoneelList;
class TAfmeting;
struct TAdres;

// The password the program gives its engine sessions for scrambled tables:
// a setting, with this value unless the start-up reads another.
inline constexpr const char* kStandaardTabelWachtwoord = "47+58=95";

// Object ids of zyl2 rows in tables both catalogues have lie above this.
constexpr int kUserIdOffset = 600000;

// A money or rate value (four implied decimals) for a writer: stored as a
// float of currency units.
struct TDbMoney {
  TMoney value;
};

// A value for the generic writers. A string list is stored as its text, a
// stream through the BLOB codec compressed.
using TDbValue =
    std::variant<int, bool, double, std::string, TDbMoney, const TXStringList*, TStream*>;

// The columns of an object's row and their values, for the writers.
struct TDbRij {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
};

// What a writer did to a row of a table (a test's seam, see TKluisDataOptions).
enum class TRijSchrijving { invoegen, bijwerken, wissen };

struct TKluisDataOptions {
  std::string tablePassword = kStandaardTabelWachtwoord;
  // The engine session of the data layer; empty: the engine's default one.
  std::string sessionName;
  // Draws a stored id in 0..599999; empty: uniformly at random, seeded from
  // the clock.
  std::function<int()> drawId;
  // How often a new row's id is drawn again after it met an existing id.
  int maxIdDraws = 100;
  // Told of every row a writer inserted, changed or deleted (its table as the
  // writer named it, its id; -1 for a row a statement deleted).
  std::function<void(const std::string& tabel, TRijSchrijving soort, int id)> rijGeschreven;
};

// Progress of the maintenance runs: a text and a percentage.
using TProgressCallback = std::function<void(const std::string& text, int percent)>;

// Test seam: called with the table's name before each write of the generic
// writers (insert, update, delete); what it raises fails that write as the
// engine's own failure would, with the data layer's message. Empty in the
// program. Answers the one it replaces.
using TKluisWriteFault = std::function<void(const std::string& tableName)>;
TKluisWriteFault SetKluisWriteFault(TKluisWriteFault fault);

// Commits the database's transaction. A commit whose disk did not confirm it
// after its commit point (the engine's 9232, KLUIS_COMMITNOTDURABLE) is
// committed all the same: the user is told to check the disk and nothing is
// raised, so no caller takes back or stores again what the transaction
// stored. Any other failure passes on (the transaction rolled back).
void CommitTransaction(TKluisDatabase& database);
// Test seam: called right after the engine's commit returned, as if its
// commit had raised what the seam raises (9232 stands for a disk that did not
// confirm the commit). Empty in the program. Answers the one it replaces.
using TKluisCommitFault = std::function<void()>;
TKluisCommitFault SetKluisCommitFault(TKluisCommitFault fault);

// Registers the model's persistent classes (kluisDataRegistry.cpp).
void RegisterModelTables(TKluisData& data);

// The dataset's field of that name, as FieldByName finds it; a name spelled
// as the field is found without comparing every name case-insensitively.
TField& KluisVeld(TDataSet& ds, const std::string& name);

class TKluisData : public TObject,
                   public TObjectStore,
                   public TProjectStore,
                   public TLineStore,
                   public TSurchargeStore,
                   public TCatalogueStore,
                   public TNormStore,
                   public TProfileStore,
                   public TRelationStore,
                   public TInvoiceStore,
                   public TConsumptionStore,
                   public TGlassStore,
                   public TLetterStore,
                   public TPhotoStore,
                   public TMaintenanceStore,
                   public TCodeNumberStore {
  ZYL_CLASS(TKluisData, TObject)
 public:
  explicit TKluisData(TKluisDataOptions options = {});
  ~TKluisData() override;
  TKluisData(const TKluisData&) = delete;
  TKluisData& operator=(const TKluisData&) = delete;

  // Runs once: the table password to the session, the table lists, the
  // version of zyl2, the folders, the statements; errorText is empty, or the
  // version check's text when the database is too old.
  void Open(const std::string& zyl1Folder, const std::string& zyl2Folder, std::string& errorText);
  bool Opened() const { return opened_; }
  // The password for scrambled tables, for engine sessions of other threads.
  const std::string& TablePassword() const { return options_.tablePassword; }

  // ---- object ids ----
  static int ToObjectId(int storedId, int catalogue) {
    return catalogue == kZyl2 ? storedId + kUserIdOffset : storedId;
  }
  static int SplitObjectId(int id, int& catalogue) {
    catalogue = id >= kUserIdOffset ? kZyl2 : kZyl1;
    return id % kUserIdOffset;
  }
  // The stored id; the catalogue becomes the current one.
  int SplitObjectId(int id) { return SplitObjectId(id, currentCatalogue_); }
  static bool IdMatchesOrigin(const TIDObject& object);
  // The catalogue an item of that origin is stored in.
  static int CatalogueOfOrigin(uint8_t origin);
  static int GetIdOrNone(const TIDObject* object);
  int CurrentCatalogue() const { return currentCatalogue_; }
  void SetCurrentCatalogue(int catalogue) { currentCatalogue_ = catalogue; }
  // A system's code in memory: "N" (new work) or "O" (maintenance), then the
  // stored code trimmed and in upper case; Split answers the stored code.
  static std::string JoinSysteemCode(const std::string& code, bool nieuwbouw);
  static std::string SplitSysteemCode(const std::string& code, bool& nieuwbouw);
  // "V" for consumption kinds 0 and 1, "M" for 2, else empty.
  static std::string ConsumptionKindCode(int kind);

  // ---- the class-to-table registry ----
  std::string GetTableName(TClass cls) override;
  std::string GetTableNameOf(const TObject& object) { return GetTableName(object.ClassType()); }
  // Layers above the model register their classes (letters, photos) here.
  void AddTableName(TClass cls, const std::string& name);

  // ---- folders, version and table lists ----
  // The folder of a catalogue with a trailing "/"; empty for another number.
  std::string GetDatabaseDir(int catalogue) const;
  double GetDbVersion() override { return dbVersion_; }

  // ---- model-facing operations of this issue ----
  // The units of the program table "eenheid", made by the factory.
  void LoadEenheden(TUnitList& list, TunitFactory& factory) override;
  // ---- profiles, norms, surcharges and shared object operations
  // (kluisDataNormen.cpp) ----
  // The ExtraInfo BLOB of the object's row, raw; by the stored id for tables
  // both catalogues hold, by the object id for the user's own tables.
  void LoadExtraInfo(TNamedIdObject& obj) override;
  void SaveExtraInfo(TNamedIdObject& obj) override;
  // Deletes the user row (by its user id) and loads the program version.
  void ResetToProgramVersion(TIDObject& obj) override;
  // The row of the object's id in the table of its class in zyl2.
  void DeleteObject(TIDObject& obj);
  void DeleteObjectInZyl2(TIDObject& obj) override;
  void DeleteKlant(TKlant& klant) override;
  // Some calculation operation names the system (by its object id). Outside
  // the data-entry mode the system must be a user item: made by the user or
  // a changed program system, which keeps its program id.
  bool SysteemInGebruik(const TSysteem& systeem);
  // The norm class of a stored kind code (none for another code) and back.
  static TClass NormClassFromCode(int code);
  static int NormCodeOfClass(TClass cls);

  void LoadProfielen(TprofielHandler& handler) override;
  void LoadProfielRegels(Tprofiel& profiel) override;
  void SaveNewProfiel(Tprofiel& profiel) override;
  void UpdateProfiel(Tprofiel& profiel) override;
  void DeleteProfiel(Tprofiel& profiel) override;
  void SaveNewProfielRegel(TProfielRegel& regel) override;
  void UpdateProfielRegel(TProfielRegel& regel) override;
  void DeleteProfielRegel(TProfielRegel& regel) override;

  // The program norms of a substrate: the BLOB of the norm row whose id is
  // the substrate's.
  void LoadOndergrondNormen(Tondergrond& ondergrond, TBaseNormList& list) override;
  void LoadNormenOf(int catalogue, int key, TBaseNormList& list);
  void LoadUserNorms(TBaseNormList& list) override;
  void SaveNewUserNorm(TUserNorm& norm) override;
  void UpdateUserNorm(TUserNorm& norm) override;

  // A row whose class id names no surcharge kind is reported and skipped.
  void LoadGebruikerToeslagen(TSessionToeslagenHandler& handler) override;
  // A calculation's surcharge row as LoadProjectToeslagen reads it.
  struct TOfferteToeslagRij {
    int id = -1;
    int soort = 0;  // berekeningWijze, the class id of the kind
    std::string naam;
    bool doorberekenen = false;
    double bedrag = 0;
    int projectdeel = 0;
    int projectdeelClass = 0;
  };
  void LoadProjectToeslagen(TprojectToeslagenHandler& handler) override;
  void LeesProjectToeslagenVooruit(const std::vector<int>& calcIds) override;
  void VergeetVooruitGelezenToeslagen() override { vooruitToeslagen_.clear(); }
  void SaveNewOfferteToeslag(TToeslag& toeslag) override;
  void UpdateOfferteToeslag(TToeslag& toeslag) override;
  void SaveNewGebruikerToeslag(TToeslag& toeslag) override;
  // Name, kind and the pass-on flag (once a changed flag was never written).
  void UpdateGebruikerToeslag(TToeslag& toeslag) override;
  void DeleteOfferteToeslag(TToeslag& toeslag) override;
  void DeleteGebruikerToeslag(TToeslag& toeslag) override;

  // Suppliers (kluisDataCatalogus.cpp): zyl1 in the data-entry mode, else
  // zyl2; the first update of a program supplier outside that mode gives it
  // a user copy in zyl2 that names it in progID.
  void SaveNewProducent(Tproducent& producent) override;
  void UpdateProducent(Tproducent& producent) override;
  void DeleteProducent(Tproducent& producent) override;
  // Systems and their operations. A system's operation rows name it by the
  // object id of its own row (a changed program system: its user row's), so
  // a program system changed outside the data-entry mode keeps its object id
  // and still reads and writes the operations of its user copy.
  void LoadSysteemBewerkingen(TSysteem& systeem) override;
  void SaveNewSysteemBewerking(TSysteemBewerking& bewerking) override;
  void UpdateSysteemBewerking(TSysteemBewerking& bewerking) override;
  void DeleteSysteemBewerking(TSysteemBewerking& bewerking) override;
  void SaveNewSysteem(TSysteem& systeem) override;
  void UpdateSysteem(TSysteem& systeem) override;
  // By its origin and user id: the row of a changed program system is its
  // user copy's.
  void DeleteSysteem(TSysteem& systeem) override;
  // ---- Projects and their calculation tree (kluisDataProject.cpp) ----
  // All in zyl2. A project's insert and update write every column it holds.
  void LoadProjecten(TProjectList& list, bool archief) override;
  void LoadProjectenNietGeopend(int calcSoort, TIdList& list) override;
  void LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) override;
  std::string FindProjectCodeVanKlant(int klantId) override;
  // The current row into the project; its calculation made when missing.
  void ReadProject(TDataRij& rij, TProject& project);
  void LoadProject(TProject& project) override;
  void SaveNewProject(TProject& project) override;
  void UpdateProject(TProject& project) override;
  // The save of a project (kluisDataOpslag.cpp): one transaction of zyl2,
  // which a failure rolls back. Meanwhile the writers keep every table they
  // write open for all its rows, find a row by its id through the primary
  // index, and leave a row alone when an update changes none of its fields.
  // A save deletes again first the rows a rolled-back save had deleted.
  void BeginProjectOpslag(TProject& project) override;
  void EndProjectOpslag(TProject& project, bool gelukt) override;
  bool InProjectOpslag() const { return opslag_ != nullptr; }
  void UpdateProjectKlant(TProject& project) override;
  // A missing row raises "Kan project met ID: %d niet wissen".
  void DeleteProject(TProject& project) override;
  void SetLaatstGeopend(TProject& project) override;
  void LoadProjectWerkmateriaal(TProject& project) override;
  // The column of site factor i, and a stored value within its limits.
  static std::string BouwplaatsFactorVeld(int i);
  static int ClampBouwplaatsFactor(int i, int value);
  void ReadBouwplaatsFactoren(TDataRij& rij, TBaseCalc& calc);
  void LoadCalc(TBaseCalc& calc) override;
  void LoadWerkmateriaal(TBaseCalc& calc) override;
  void UpdateWerkmateriaal(TBaseCalc& calc) override;
  void SaveNewWerkmateriaal(TBaseCalc& calc) override;
  void UpdateCalc(TBaseCalc& calc) override;
  // A missing row raises "Kan offerte met ID: %d niet wissen".
  void DeleteWerkmateriaal(TBaseCalc& calc) override;
  void LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) override;
  void SaveNewHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void UpdateHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void DeleteHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void LoadProjectdelenVanKlasse(THoofdProjectdeel& deel, TClass cls, TPrjCompList& list);
  void LoadProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) override;
  void LoadSdProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) override;
  void SaveNewProjectdeel(TBaseProjectDeel& deel) override;
  void UpdateProjectdeel(TBaseProjectDeel& deel) override;
  void DeleteProjectdeel(TBaseProjectDeel& deel) override;
  void LoadProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) override;
  void SaveNewProjectdeelRegel(TProjectDeelRegel& regel) override;
  void UpdateProjectdeelRegel(TProjectDeelRegel& regel) override;
  void DeleteProjectdeelRegel(TProjectDeelRegel& regel) override;
  // "aantal" for a count, else the class name without its "T".
  static std::string DimensionColumnName(const TAfmeting& afmeting);
  void LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) override;
  void SaveNewConcrBouwdeel(TconcrBouwdeel& bouwdeel) override;
  // Order and line stay as stored.
  void UpdateConcrBouwdeel(TconcrBouwdeel& bouwdeel) override;
  void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) override;
  void DeleteConcrBouwdeel(TPrjComp* regel, TconcrBouwdeel& bouwdeel) override;
  void LoadConcrBewerkingen(TProjectDeelRegel& regel) override;
  void SaveNewConcrBewerking(TconcrBewerking& bewerking) override;
  void UpdateConcrBewerking(TconcrBewerking& bewerking) override;
  void DeleteConcrBewerking(TconcrBewerking& bewerking) override;
  // "aantal" for a count, "lengte" for a perimeter.
  static std::string LosseBewerkingAfmetingVeld(const TAfmeting& afmeting);
  void LoadLosseBewerkingen(TProjectDeelRegel& regel) override;
  void SaveNewLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void UpdateLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void DeleteLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void LoadConcrArtikelen(TconcrBewerking& bewerking) override;
  void LoadConcrArtikelenVoorBewerkingen(TPrjCompList& bewerkingen) override;
  void SaveNewConcrArtikel(TConcrArtikel& artikel) override;
  void UpdateConcrArtikel(TConcrArtikel& artikel) override;
  void DeleteConcrArtikel(TConcrArtikel& artikel) override;
  void LoadSdProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) override;
  void SaveNewSdUrenRegel(TCalcElt& regel) override;
  void UpdateSdUrenRegel(TCalcElt& regel) override;
  void DeleteSdProjectdeelRegel(TCalcElt& regel) override;
  TMemIdTabel* AcquireMemTable() override;
  void ReleaseMemTable(TMemIdTabel* tabel) override;
  std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& tabel, TMemIdTabel& ids) override;
  std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& ids, int bewerkingClassId) override;
  void ReadConcrBouwdeel(TDataRij& rij, TProjectDeelRegel& regel, TPrjCompList& list) override;
  // False when the row names a formula the session lacks: the operation is
  // then dropped.
  bool ReadConcrBewerking(TDataRij& rij, TconcrBewerking& bewerking) override;
  void ReadLosseBewerking(TDataRij& rij, TConcrBewEigenAfmeting& bewerking) override;
  void ReadConcrArtikel(TDataRij& rij, TconcrBewerking& bewerking) override;

  // ---- A project's archived documents (the folder helpers of zylSessionArchiefU) ----
  bool ArchiefZipExists(const std::string& folder) override;
  void ListArchiefZip(const std::string& folder, TXStringList& list) override;

  // ---- A project's photos (kluisDataFoto.cpp, the classes in projectFotoU.h) ----
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject& project) override;
  // The project (and its project parts) is read first; a photo whose file is
  // missing or whose element is gone goes to the problem list with its lines.
  void LoadFotos(TProjectFotoHandlerKluis& handler, TXStringList& messages, TXStringList& problems);
  void SaveNewFoto(TFoto& foto);
  void UpdateFoto(TFoto& foto);
  bool DeleteFoto(TFoto& foto);
  int DeleteFotosVanProject(TProject& project);

  // ---- Id lists and code numbers (kluisDataIdLists.cpp) ----
  // tempIds of a catalogue carries the ids of one operation at a time: the
  // guard that fills it holds the table's write lock until it is emptied
  // again (also on failure), so that no other process mixes its ids in; a
  // nested use is a programming error.
  void ClearTempIds(int catalogue);
  // Statement 87 with the ids the holder of tempIds put there (asserted);
  // the rows deleted.
  int DeleteByTempIds(const std::string& tableName, int catalogue);
  int DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                  TLogger* logger) override;
  int ArchiveerProjecten(const TIdList& projecten) override;
  void RemoveProfielRegelsVanArtikelen(const TIdList& artikelen, TLogger* logger, int& count,
                                       std::string& errorText) override;
  void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                        int& concrAantal) override;
  // Adds the numbers of the stored codes longer than 8 characters that
  // begin with the prefix: the code without its first 7 characters.
  void CollectCodeNumbers(const std::string& tableName, const std::string& fieldName,
                          const std::string& prefix, TIntList& numbers);
  int MaxKlantCodeNummer(const std::string& prefix) override;
  int MaxProjectDagCodeNummer(const std::string& prefix) override;
  int MaxProjectJaarCodeNummer(const std::string& prefix) override;
  // ---- Business records of the user catalogue: customers, staff, the
  // logo, letter templates, invoices, bookings and hours, glass ----
  // Statement n on a pooled query for use; the query is closed and given
  // back in all cases.
  void WithPooledQuery(int n, const TSqlArgs& args, int catalogue,
                       const std::function<void(TKluisQuery&)>& use);
  // Opens it and calls row for every row.
  void ForEachPooledRow(int n, const TSqlArgs& args, int catalogue,
                        const std::function<void(TKluisQuery&)>& row);
  // Opens it and, when it has a row, edits the first with edit and posts;
  // whether there was a row.
  bool EditFirstRow(int n, const TSqlArgs& args, int catalogue,
                    const std::function<void(TKluisQuery&)>& edit);
  // Executes it; the number of rows it changed.
  int ExecPooled(int n, const TSqlArgs& args, int catalogue);
  // Customers (kluisDataRelaties.cpp): every row of klant appended to the
  // list (which owns them), visible, origin 1, not needing saving.
  void LoadKlanten(TKlantList& list);
  static void ReadKlant(TDataSet& ds, TKlant& klant);
  static void ReadAdres(TDataSet& ds, bool withPostbus, TAdres& adres);
  static void ReadFactuurAdres(TDataSet& ds, TAdres& adres);
  void LoadKlant(TKlant& klant) override;
  void SaveNewKlant(TKlant& klant) override;
  void UpdateKlant(TKlant& klant) override;
  // Staff: every row of personeel appended to the list (which owns them).
  void LoadPersoneel(TPersoneelList& list);
  void SaveNewPersoneel(Tpersoneel& personeel) override;
  void UpdatePersoneel(Tpersoneel& personeel) override;
  void DeletePersoneel(Tpersoneel& personeel) override;
  // The user's VAT values (zyl2): the insert gives the value its row's id.
  void SaveNewBtw(TBTW& btw) override;
  void DeleteBtw(TBTW& btw) override;
  // The logo row: the graphic's bytes as the user interface saved them
  // (none: an empty BLOB and class id -1), its picture class id (1055 JPEG,
  // stored as it is; 1056 bitmap, compressed) and the printed width.
  void SaveLogo(int id, int catalogue, const std::string* graphic, int classId, double breedte);

  // Letter templates (kluisDataBrief.cpp): the program's templates, then the
  // user's copies merged into them.
  void LoadGebruikersBrieven(TBriefHandler& handler) override;
  // The valid rows of a catalogue's RTFTekst as new templates of their
  // registered class, appended to the list (which owns them).
  void LoadBrievenOf(TIdList& list, int catalogue);
  void ReadBrief(int catalogue, TDataSet& ds, TBrief& brief);
  // The rich-text parts of the template's row, read lazily.
  void LoadBriefTekst(TBrief& brief) override;
  bool LoadRtfTekst(int id, int catalogue, std::vector<std::string>& parts);
  void LoadBriefMenuTekst(TBrief& brief) override;
  // A changed program template becomes (or writes) its user copy.
  void UpdateBrief(TBrief& brief) override;
  // Removes the user copies of the template and reloads the program version.
  void DeleteBriefKopie(TBrief& brief) override;
  // The user copy's row goes; the template is the program's again.
  void DeleteRtfTekst(TBrief& brief);
  // The maker's data entry: the first two rich-text parts of the user copy
  // replace the program row's, and the user copy's row goes. Nothing happens
  // without both rows or when the program row cannot be changed.
  void MergeTeksten(TBrief& brief);

  // Invoices (kluisDataFactuur.cpp).
  std::unique_ptr<TFactuur> ReadFactuur(TDataSet& ds);
  void LoadFacturenVanProject(TFactuurHandler& handler) override;
  // The invoices of every project of the list whose handler is not loaded
  // yet, through one statement joined with a memory table of their ids.
  void LoadFacturenVanProjecten(TProjectList& projects);
  void SaveNewFactuur(TFactuur& factuur) override;
  bool UpdateFactuur(TFactuur& factuur) override;
  bool DeleteFactuur(TFactuur& factuur) override;
  int DeleteFacturenVanProject(TProject& project) override;
  void LoadProjectenVanFactuurNummer(int jaar, int nummer, TIntList& ids) override;
  // Light projects (code, customer name, description) with their invoices
  // of the year, appended to the list (which owns them).
  void LoadFactuurOverzicht(int jaar, TProjectList& projects);
  bool CountFacturenMetPrefix(const std::string& prefix) override;
  // The highest sequence number of the prefix (any year, or the year given);
  // found is false when there is none.
  struct TFactuurCodeZoek {
    int jaar = 0;
    int nummer = 0;
    bool found = false;
  };
  TFactuurCodeZoek FindLaatsteFactuurCode(const std::string& prefix);
  TFactuurCodeZoek FindLaatsteFactuurCodeInJaar(const std::string& prefix, int jaar);
  void FindFactuur(const std::string& prefix, int nummer,
                   std::unique_ptr<TFactuur>& found) override;
  void FindFactuurInJaar(const std::string& prefix, int jaar, int nummer,
                         std::unique_ptr<TFactuur>& found) override;
  int HoogsteFactuurNummer(const std::string& prefix, int jaar) override;
  bool ReserveerFactuurNummer(const TFactuurHandler& houder, const std::string& prefix, int jaar,
                              int nummer) override;
  // The key of the single factuurNummer row.
  int GetFactuurNummer();
  void UpdateFactuurNummer(int nummer);

  // Bookings and hours (kluisDataVerbruik.cpp).
  void SaveNewVerbruik(TBaseVerbruik& verbruik) override;
  void UpdateVerbruik(TBaseVerbruik& verbruik) override;
  void DeleteVerbruik(TBaseVerbruik& verbruik) override;
  void LoadVerbruikPersoneel(TBaseVerbruikHandler& handler) override;
  void LoadVerbruikArtikelen(TBaseVerbruikHandler& handler) override;
  void LoadVerbruikAlgemeen(TBaseVerbruikHandler& handler) override;
  void DeleteVerbruikVanHandler(TProject& project, int handlerSoort) override;
  // Every booking row of the project, of both handlers.
  void DeleteVerbruikVanProject(TProject& project);
  // Every project, current and archived, as read from its row.
  void LoadUrenProjecten(TProjectListO& list) override;
  bool PersoneelHeeftUren(const Tpersoneel& personeel) override;
  void LoadGewerkteUren(const TIdList& personeel, TGewerktListO& list, TDateTime van,
                        TDateTime tot) override;
  int CountVerbruikPersoneel();
  // The dates of the first and the last staff booking; false, and both
  // EmptyDate, without any.
  bool GetVerbruikPersoneelPeriode(TDateTime& begin, TDateTime& eind);
  bool CountVerbruikVanArtikel(const TArtikel& artikel) override;

  // Glass (kluisDataGlas.cpp).
  void LoadGlasInfo(TRuit& ruit) override;
  void ReadGlasInfo(TDataSet& ds, TRuit& ruit);
  // Every glasInfo row at start-up; progress gets "Initialiseren
  // glasinformatie" and a position in [van, tot] every 100 panes.
  void LoadAllGlasInfo(int van, int tot, const TProgressCallback& progress);
  void SaveNewGlasInfo(TRuit& ruit) override;
  void UpdateGlasInfo(TRuit& ruit) override;
  // The build-up codes of the NEN table's columns, sorted by column name.
  void LoadNenGlasCodes(TXStringList& codes);
  // Each build-up code with its column; a code the standard panes' check
  // refuses is shown and keeps the column name.
  std::vector<std::pair<std::string, std::string>> NenKolommen();
  void LoadGlasNenTabel(TGlasNenTable& tabel) override;
  void LoadGlasProfielRegels(TGlasProfiel& profiel,
                             std::vector<TGlasProfielRegelRij>& rijen) override;
  void SaveNewGlasProfielRegel(TGlasProfielregel& regel) override;
  void UpdateGlasProfielRegel(TGlasProfielregel& regel) override;
  void DeleteGlasProfielRegel(TGlasProfielregel& regel) override;
  void DeleteGlasProfielRegels(TGlasProfiel& profiel) override;
  int DeleteGlasProfielRegelsVan(TGlasProfiel& profiel);
  void LoadIsolatieKlassen(TIsolatieKlasseList& list);

  // Articles and their prices (kluisDataCatalogus.cpp): zyl1 in the
  // data-entry mode, else zyl2; the first update of a program article or
  // price outside that mode writes one zyl2 row naming it in progID, and the
  // object, keeping its program id, stands for that row from then on.
  void LoadArtikel(TArtikel& artikel) override;
  // A wood weight's name in the catalogue of its origin; a gloss is not
  // stored (kluisDataSoorten.cpp).
  void SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) override;
  void UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) override;
  void SaveNewGlans(TGlans& glans) override;
  void UpdateGlans(TGlans& glans) override;
  void SaveNewArtikel(TArtikel& artikel) override;
  void UpdateArtikel(TArtikel& artikel) override;
  // All columns on the article's row in the catalogue; its price is stored.
  void WriteArtikel(TArtikel& artikel, int catalogue);
  void DeleteArtikel(TArtikel& artikel, int catalogue) override;
  void LoadArtikelOmschrijving(TArtikel& artikel) override;
  // Some calculation article (zyl2) refers to the article.
  bool HasConcrArtikelen(const TArtikel& artikel);
  bool CountConcrArtikelen(const TArtikel& artikel) override;
  // Every calculation article of the article takes its name as description.
  void UpdateConcrArtikelOmschrijvingen(const TArtikel& artikel);
  // The column of table HoofdArtikelGroep that tells whether property index
  // (kmKleur..kmGlans) applies.
  static std::string HoofdArtikelGroepVeldNaam(int index);
  // Rereads the price's row; nothing changes when it is gone.
  void LoadArtikelPrijs(TArtikelPrijs& prijs) override;
  void SaveNewArtikelPrijs(TArtikelPrijs& prijs) override { SaveNewArtikelPrijs(prijs, false); }
  // keepId: the new row takes the price's own id instead of giving it one.
  void SaveNewArtikelPrijs(TArtikelPrijs& prijs, bool keepId);
  void WriteArtikelPrijs(int catalogue, TArtikelPrijs& prijs);
  void UpdateArtikelPrijs(TArtikelPrijs& prijs) override;
  void DeleteArtikelPrijs(TArtikelPrijs& prijs, int catalogue) override;
  // Rereads the supplier's row; it is marked opened in any case.
  void LoadProducent(Tproducent& producent) override;
  int DbVersion() const { return dbVersion_; }
  // Reads dbVersion.dat of zyl2: a decimal integer, leading blanks allowed,
  // nothing after it; 3 when missing or unreadable.
  void ReadDbVersion();
  // Empty when the version is at least 4, else the text for the start-up.
  std::string CheckDbVersion() const;
  // The engine's change counters of the table as its files hold them now
  // (another workstation's commit moves them).
  std::array<int32_t, 3> WijzigingsTellers(int catalogue, const std::string& tableName);
  int TableCountOfCatalogue(int catalogue) const;
  std::string GetTableOfCatalogue(int catalogue, int index) const;
  void EmptyTableOfCatalogue(int catalogue, int index);

  // ---- statements ----
  // The text of statement n; an unknown number fails the assertion.
  std::string GetStatementText(int n) const;
  // The catalogue's query closed, holding statement n filled with args, its
  // parameter values bound; live when the data-entry mode is on or the
  // catalogue is zyl2. When it fails the query is left empty and the error
  // passes with its code; a programming error (an unknown statement, a name
  // outside the schema, a missing argument) fails its assertion.
  void PrepareStatement(int n, const TSqlArgs& args, int catalogue);
  TKluisQuery& Query(int catalogue);
  TKluisTable& Table(int catalogue);
  // The catalogue's table pointed at the table and opened to be written
  // (zyl1 only in the data-entry mode).
  void OpenTableToWrite(int catalogue, const std::string& tableName);
  // A pooled query holding statement n, live; give it back in all cases.
  TKluisQuery& GetPooledQuery(int n, const TSqlArgs& args, int catalogue);
  void ReleasePooledQuery(TKluisQuery& query);
  // A memory table of ids (field memID) to join with; give it back.
  TKluisTable& AcquirePooledMemTable();
  void ReleasePooledMemTable(TKluisTable& table);
  void RecreateMemTablePool() override;

  // ---- generic writers ----
  // A new row with a drawn id; false is never answered: failures raise
  // EZylException with the table named.
  bool InsertRecord(int catalogue, const std::string& tableName,
                    const std::vector<std::string>& fieldNames, const std::vector<TDbValue>& values,
                    int& id);
  // A new row the table numbers itself; id is the row's id after posting.
  bool InsertRecordWithId(int catalogue, const std::string& tableName,
                          const std::vector<std::string>& fieldNames,
                          const std::vector<TDbValue>& values, int& id);
  // Held back inside an update batch. With a controle the row is checked
  // first (TRijVersies): a row another workstation stored since this one
  // read it is not written, and EEldersGewijzigd raised.
  void UpdateRecord(int catalogue, const std::string& tableName, int id,
                    const std::vector<std::string>& fieldNames, const std::vector<TDbValue>& values,
                    const TRijControle* controle = nullptr);
  void BeginUpdateBatch() override { ++batchDiepte_; }
  // The held-back rows per table, in the order they came; the batch is over
  // also when writing fails.
  void EndUpdateBatch() override;
  // The rows (id, fields) as UpdateRecord writes each, through one open
  // table: a batch costs one open instead of a query per row.
  void UpdateRecords(int catalogue, const std::string& tableName,
                     const std::vector<std::pair<int, TDbRij>>& rijen);
  // A row holding only versie and a drawn id; answers the id.
  int NewRecordId(const std::string& tableName, int catalogue);
  // Answers the rows deleted (1); none raises.
  int DeleteRecord(const std::string& tableName, int catalogue, int id);
  // None deleted raises EZylException with errorMessage formatted with the id.
  void DeleteById(int id, const std::string& tableName, int catalogue,
                  const std::string& errorMessage);

  // What this workstation read of the rows others store too.
  TRijVersies& RijVersies() { return *versies_; }
  // The projects' edit locks and save stamps; none before Open.
  TProjectSloten* ProjectSloten() { return sloten_.get(); }

  // ---- BLOB fields ----
  // The whole stream into the BLOB field (the row in insert or edit state);
  // a field that is no BLOB shows a plain message and is left.
  static void SaveStreamToBlob(TField& field, TStream& stream, bool compressed);
  static std::unique_ptr<TMemoryStream> LoadStreamFromBlob(TField& field, bool compressed);
  // The values into the fields of the row being edited or inserted, as the
  // writers write them (a mapper's row written through a query of its own).
  void WriteFields(TDataSet& ds, const std::vector<std::string>& fieldNames,
                   const std::vector<TDbValue>& values);

  // ---- maintenance ----
  // Every table file of both lists: a missing .dat (else a missing .idx) is
  // one message, reported through progress at fromPercent; all of them shown
  // at once at the end.
  void CheckDatabaseFiles(int fromPercent, const TProgressCallback& progress);
  // Repairs and optimises every table of the catalogue's list, widening and
  // re-indexing the two zyl2 tables that need it.
  void CheckAndRepairTables(int catalogue, int fromPercent, int toPercent,
                            const TProgressCallback& progress);
  // Both catalogues (0-30 %, 30-100 %), through the session's progress text
  // window when showStatus is set. The duplicate-price repair that may
  // follow belongs to the session (TZylSession::RepairDatabase).
  void RepairDatabase(bool showStatus);
  // Empties and optimises each named table, reporting through callback.
  void EmptyTables(int catalogue, const std::vector<std::string>& names,
                   const std::function<void(const std::string&)>& callback);

 private:
  void CheckCatalogue(int catalogue) const;
  TKluisQuery& NewQuery(int catalogue);
  // Points the catalogue's table at the table and appends a row; write fills
  // and posts it. The table is closed in all cases; failures gain suffix.
  void WithAppendedRow(int catalogue, const std::string& tableName, const std::string& suffix,
                       const std::function<void(TKluisTable&)>& write);
  // Puts a drawn id into the row (fill writes the rest) and posts it, drawing
  // again while the id exists; answers the id.
  int PostWithDrawnId(TKluisTable& t, const std::function<void()>& fill);
  int DrawId();
  bool IsPrimaryViolation(const std::exception& e) const;

  // The session the data layer's datasets use.
  TKluisSession& EngineSession();
  // The table a project save writes through (zyl2 only); nullptr outside one.
  TKluisTable* OpslagTabel(int catalogue, const std::string& tableName);
  // The row with that id of the table in edit state, given to edit and
  // posted: in a project save through the save's table (an edit that
  // changes nothing is cancelled), else through pooled statement n with
  // args, which selects that row. False when there is no such row.
  // The columns edit writes are compared first when a controle is given,
  // and noted as this workstation's after the post (TRijVersies).
  bool BewerkRij(int catalogue, const std::string& tableName, int id, int n, const TSqlArgs& args,
                 const std::function<void(TDataSet&)>& edit,
                 const std::vector<std::string>& kolommen = {},
                 const TRijControle* controle = nullptr);
  // Puts the row zoek positions the dataset on in edit state (zoek answers
  // false when there is none); a row another workstation stored since it was
  // found is found again (zoek with opnieuw set).
  static bool BewerkGevondenRij(TDataSet& ds, const std::function<bool(bool opnieuw)>& zoek);
  // BewerkGevondenRij of the query's (single) row, read again by opening
  // the query anew.
  static bool BewerkGelezenRij(TKluisQuery& q);
  // Posts a row in edit state, or cancels it when no field differs from its
  // value when the edit began; whether it was posted.
  static bool PostAlsGewijzigd(TDataSet& ds);
  void RijGeschreven(const std::string& tabel, TRijSchrijving soort, int id);
  // A row deleted by id: a project save notes it for its rollback.
  void Gewist(int catalogue, const std::string& tableName, int id);
  void HerhaalWissingen();
  // Drops the rows read ahead when the table is one below a calculation
  // (any table when empty).
  void VergeetVooruitGelezenRijen(const std::string& tabel);
  // Reads what lies below the calculation's main parts ahead, one statement
  // per table: the loaders of its parts, lines, their building parts,
  // operations and articles take their rows from there, once each, instead
  // of running a statement per part or line.
  void LeesBoomVooruit(TBaseCalc& calc, const std::vector<int>& hoofddelen);
  void LeesVooruit(TGelezenTabel& tabel, const std::string& naam, const std::string& kolom,
                   const std::vector<int>& ouders);
  // The parent's rows read ahead when they are there, else statement n.
  std::unique_ptr<TDataRij> RijenVan(TGelezenTabel TBoomVooruit::*tabel, int ouder, int soort,
                                     int n, const TSqlArgs& args);
  bool AlleVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel, const std::vector<int>& ouders,
                          int soort) const;
  TGelezenRijen NeemVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                   const std::vector<int>& ouders, int soort);
  std::unique_ptr<TBoomVooruit> vooruit_;

  std::unique_ptr<TRijVersies> versies_ = std::make_unique<TRijVersies>();
  std::unique_ptr<TProjectSloten> sloten_;
  // Rows written by the project save that runs.
  int opslagSchrijvingen_ = 0;
  std::unique_ptr<TKluisProjectOpslag> opslag_;
  int opslagDiepte_ = 0;
  // Rows a rolled-back save had deleted, for the next save.
  std::vector<TGewisteRij> teHerhalen_;
  // The numbering of invoices held by a project save until it commits.
  bool nummeringInOpslag_ = false;

  struct TUitgesteldeRij {
    int catalogue;
    std::string tableName;
    int id;
    TDbRij rij;
  };
  int batchDiepte_ = 0;
  std::vector<TUitgesteldeRij> uitgesteld_;

  TKluisDataOptions options_;
  bool opened_ = false;
  int dbVersion_ = 3;
  int currentCatalogue_ = kZyl1;
  TSQLStatementList statements_;
  std::vector<std::string> tableLists_[2];
  std::vector<std::pair<TClass, std::string>> registry_;
  std::string folders_[2];
  std::unique_ptr<TKluisTable> tables_[2];
  std::unique_ptr<TKluisQuery> queries_[2];
  std::unique_ptr<TQueryPool> queryPool_;
  std::unique_ptr<TMemTablePool> memTablePool_;
  std::function<int()> drawId_;
  // The line loader's id tables handed out (kluisDataProject.cpp).
  std::vector<std::unique_ptr<TMemIdTabel>> idTabellen_;
  // The rows read ahead per calculation id (kluisDataNormen.cpp).
  std::map<int, std::vector<TOfferteToeslagRij>> vooruitToeslagen_;
  // The catalogues whose tempIds an operation holds (kluisDataIdLists.cpp).
  bool tempIdsInGebruik_[2] = {false, false};
  friend class TTempIdsHouder;
  // Invoice numbers handed out and not yet stored in a row.
  struct TFactuurReservering {
    const TFactuurHandler* houder;
    std::string prefix;
    int jaar;
    int nummer;
  };
  std::vector<TFactuurReservering> reserveringen_;
  // Runs work holding the numbering of invoices for every running program:
  // the write lock of the factuurNummer table, which the work only reads.
  // Nested calls share the outer lock.
  void MetFactuurNummering(const std::function<void()>& work);
  void LaatNummeringLos();
  // The highest stored or reserved number and whether a number is taken,
  // both under the numbering lock.
  int HoogsteOnderNummering(const std::string& prefix, int jaar);
  bool BezetOnderNummering(const TFactuurHandler& houder, const std::string& prefix, int jaar,
                           int nummer);
  std::unique_ptr<TKluisTable> nummeringTabel_;
  int nummeringDiepte_ = 0;
};

// Checks that both folders exist ("Kan %s niet vinden" in errorText for the
// first missing one: then nothing is made), then makes the data layer, sets
// gDataStores to it and opens it. The caller (the session) owns the answer.
std::unique_ptr<TKluisData> OpenDatabase(const std::string& zyl1Folder,
                                         const std::string& zyl2Folder, std::string& errorText,
                                         TKluisDataOptions options = {});
