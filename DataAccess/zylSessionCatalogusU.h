// The session's catalogue in memory: every catalogue list the program works
// with, owned for the whole run, with look-ups by index, by id (through id
// hashes for the lists every calculation searches), by code and by name, the
// rules for adding and removing items, the VAT values with their default, and
// the settings record with the remembered UI state. The session's life cycle
// builds on this class.
// Thread-safety: the GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/btwU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/copyDataU.h"
#include "classes/eenheidU.h"
#include "classes/formuleU.h"
#include "classes/hash.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/normBoekU.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/sessionRecords.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/profielU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/verpakkingU.h"
#include "classes/zylSettingsU.h"

// Buckets of the id hashes: the small lists and the large ones.
inline constexpr int kKleineHashBuckets = 127;
inline constexpr int kGroteHashBuckets = 433;

class TBaseProgressInfo;

// Plays the session's records (the lists it keeps for the run), settings,
// catalogue, glass and forms roles; the running session adds the rest.
class TZylSessionCatalogus : public TObject,
                             public virtual TSessionRecords,
                             public virtual TSessionSettings,
                             public virtual TSessionCatalogue,
                             public virtual TSessionGlass,
                             public virtual TSessionForms {
  ZYL_CLASS(TZylSessionCatalogus, TObject)
 public:
  TZylSessionCatalogus();
  ~TZylSessionCatalogus() override;

  // ---- Settings ----
  TZylSettingsRecord& Settings() override { return settings_; }
  TmementoHandler& Mementos() override { return *mementos_; }
  bool BeepEnabled() override { return settings_.Beep(); }
  TMoney GetStandaardUurloon(int kind) override { return settings_.GetStandaardUurloon(kind); }
  TMoney GetStandaardPercMatKosten() override { return settings_.GetStandaardPercMatKosten(); }
  int64_t GetWerktijdPerWeek() override { return settings_.GetWerktijdPerWeek(); }
  int NextVolgnummer() override { return settings_.NextVolgnummer(); }
  std::string GetFactuurPrefix() override { return settings_.GetFactuurPrefix(); }
  int GetFactuurNummerLengte() override { return settings_.GetFactuurNummerLengte(); }
  int GetFactuurNummeringPerJaar() override { return settings_.GetFactuurNummeringPerJaar(); }
  uint8_t GetKeyedFlag(int key) override { return settings_.GetKeyedFlag(key); }
  void SetKeyedFlag(int key, uint8_t value) override { settings_.SetKeyedFlag(key, value); }
  bool CondWarningEnabled(int n) override { return settings_.IsCondWarningEnabled(n); }
  void SetCondWarningEnabled(int n, bool on) override { settings_.SetCondWarningEnabled(n, on); }
  TMemento* GetFormState(int classId, int id) override {
    return mementos_->GetMemento(classId, id);
  }
  // The catalogue alone knows no help address and no warning texts.
  std::string GetHelpNetUrl() override { return ""; }
  bool GetCondWarningText(int /*n*/, std::vector<std::string>& /*lines*/,
                          std::string& /*caption*/) override {
    return false;
  }
  int GetStandaardLengteEenheidId() override {
    return settings_.GetInt32(settingsoffset::StandaardLengteEenheidId);
  }
  void SetStandaardLengteEenheidId(int id) override {
    settings_.SetInt32(settingsoffset::StandaardLengteEenheidId, id);
  }
  int GetActiefProfielId() override {
    return settings_.GetInt32(settingsoffset::StandaardProfielId);
  }
  void SetActiefProfielId(int id) override {
    settings_.SetInt32(settingsoffset::StandaardProfielId, id);
  }

  // ---- The owned lists ----
  TprofielHandler& Profielen() override { return *profielen_; }
  THoofdArtikelGroepListO& HoofdArtikelGroepen() override { return hoofdArtikelGroepen_; }
  TArtikelGroepListO& ArtikelGroepen() override { return artikelGroepen_; }
  TArtikelPrijsListO& ArtikelPrijzen() override { return artikelPrijzen_; }
  TSysteemListO& Systemen() override { return systemen_; }
  TArtikelListO& Artikelen() override { return artikelen_; }
  TKlantListO& Klanten() override { return klanten_; }
  TPersoneelListO& Personeel() override { return personeel_; }
  TProducentListO& Producenten() override { return producenten_; }
  TVerpakkingSoortListO& VerpakkingSoorten() override { return verpakkingSoorten_; }
  TIsolatieKlasseListO& IsolatieKlassen() override { return isolatieKlassen_; }
  ThoutzwaarteListO& Houtzwaartes() override { return houtzwaartes_; }
  TFormuleListO& Formules() override { return formules_; }
  TBouwdeelListO& Bouwdelen() override { return bouwdelen_; }
  TBewerkingListO& Bewerkingen() override { return bewerkingen_; }
  TGlansListO& Glansen() override { return glansen_; }
  TBouwdeelSubtypeListO& BouwdeelSubtypes() override { return bouwdeelSubtypes_; }
  TOndergrondListO& Ondergronden() override { return ondergronden_; }
  TBewerkingSoortListO& BewerkingSoorten() override { return bewerkingSoorten_; }
  TBewerkingSubtypeListO& BewerkingSubtypes() override { return bewerkingSubtypes_; }
  TBtwValuesO& BtwValues() override { return btw_; }
  TBouwDeelSoortListO& BouwdeelSoorten() override { return bouwdeelSoorten_; }
  TToeslagListO& ToeslagSoorten() override { return toeslagSoorten_; }
  // The program and user norms, read through the data layer on first use,
  // and the user's surcharge templates, read when first asked.
  TnormBoek* GetNormBoek() override { return normBoek_.get(); }
  // Out of copy mode until a copy run switches it on.
  TCopyData* GetCopyData() override { return &copyData_; }
  TSessionToeslagenHandler& GebruikerToeslagen() override { return *gebruikerToeslagen_; }
  TUnitHandler* GetUnitHandler() override { return unitHandler_.get(); }
  TGlasNenTable* GetGlasNenTable() override { return nenTable_.get(); }
  // Every article that is a glass pane, in catalogue order; the panes' glass
  // information (their build-up) is read on the first request.
  void GetGlasRuiten(TRuitList& list) override;
  TprofielHandler* GetProfielHandler() override { return profielen_.get(); }

  // ---- Loading articles and prices (through the data layer) ----
  // The session's progress: a text and a percentage; none when empty.
  using TProgress = std::function<void(const std::string& text, int percent)>;
  void SetProgressCallback(TProgress progress) { progress_ = std::move(progress); }
  // Prices first. The articles of both catalogues with progress over the
  // first half of from..to, the list and every group's list sorted by name,
  // the article hash rebuilt.
  void LoadArtikelen(int from, int to) override;
  // LoadArtikelen over 0..100, reporting to splash (when given) instead of
  // the session's progress for the duration.
  void ReloadArtikelen(const TProgress& splash = {}) override;
  // All prices into the list; a new price hash.
  void LoadArtikelPrijzen() override;
  void ReloadArtikelPrijzen() override;
  // The articles emptied and every group's forgotten, then read again;
  // with prices, the prices are read again in between (articles point at
  // their price, so prices are never replaced under living articles).
  void ReinitArtikelGroepen(TBaseProgressInfo* progress, bool metPrijzen = false) override;
  void LoadArtikelOmschrijvingen(TBaseProgressInfo* progress) override;
  int CountDubbelePrijsGroepen() override;

  // ---- Id hashes ----
  // Operations and building parts: once, after the building parts loaded.
  void RebuildBewerkingBouwdeelHashes() override;
  void RebuildArtikelIndex() override;
  bool ArtikelIndexValid() const override { return artikelHash_.IsBuilt(); }
  void InvalidateArtikelIndex() override { artikelHash_.Invalidate(); }
  void RebuildPrijsHash() override { prijsHash_.Build(artikelPrijzen_, kGroteHashBuckets); }

  // ---- Look-ups (nullptr for an unknown or negative id) ----
  Tondergrond* GetOndergrond(int i) override { return ondergronden_.Get(i); }
  int OndergrondCount() override { return ondergronden_.Count(); }
  Tondergrond* GetOndergrondById(int id) override;
  // An id of -1 is an assertion: no building part has no kind.
  TBouwDeelSoort* GetBouwDeelSoortById(int id) override;
  TBouwdeelSubtype* GetBouwdeelSubtypeById(int id) override;
  TGlans* GetGlans(int i) override { return glansen_.Get(i); }
  int GlansCount() override { return glansen_.Count(); }
  TGlans* GetGlansById(int id) override;
  TUnit* GetEenheid(int i) override { return unitHandler_->GetUnit(i); }
  int EenheidCount() override { return unitHandler_->UnitCount(); }
  TUnit* GetEenheidById(int id) override;
  TUnit* FindEenheidByName(const std::string& name) override;
  TUnit* GetStandaardLengteEenheid() override { return unitHandler_->GetStandaardLengteEenheid(); }
  std::string GetStandaardLengteEenheidNaam() override;
  TBewerkingSubtype* GetBewerkingSubtypeById(int id) override;
  TBewerkingSoort* GetBewerkingSoortById(int id) override;
  TBewerking* GetBewerking(int i) override { return bewerkingen_.Get(i); }
  int BewerkingCount() override { return bewerkingen_.Count(); }
  TBewerking* GetBewerkingById(int id) override;
  TBouwdeel* GetBouwdeel(int i) override { return bouwdelen_.Get(i); }
  int BouwdeelCount() override { return bouwdelen_.Count(); }
  TBouwdeel* GetBouwdeelById(int id) override;
  TFormule* GetFormuleById(int id) override;
  void AddFormule(TFormule* formule) override { formules_.Add(formule); }
  Thoutzwaarte* GetHoutzwaarte(int i) override { return houtzwaartes_.Get(i); }
  int HoutzwaarteCount() override { return houtzwaartes_.Count(); }
  Thoutzwaarte* GetHoutzwaarteById(int id) override;
  TIsolatieKlasse* GetIsolatieKlasse(int i) override { return isolatieKlassen_.Get(i); }
  int IsolatieKlasseCount() override { return isolatieKlassen_.Count(); }
  TIsolatieKlasse* GetIsolatieKlasseById(int id) override;
  TVerpakkingSoort* GetVerpakkingSoort(int i) override { return verpakkingSoorten_.Get(i); }
  int VerpakkingSoortCount() override { return verpakkingSoorten_.Count(); }
  TVerpakkingSoort* GetVerpakkingSoortById(int id) override;
  TToeslag* GetToeslagSoort(int i) override { return toeslagSoorten_.Get(i); }
  int ToeslagSoortCount() override { return toeslagSoorten_.Count(); }
  void GetBewerkingenVanSoort(const TBewerkingSoort* soort, TBewerkingList& list) override;
  void GetBouwdelenVanOndergrond(const Tondergrond* ondergrond, TBouwdeelList& list) override;
  // Every gloss and every wood weight saved (each writes what changed).
  void SaveGlansen() override;
  void SaveHoutzwaartes() override;
  void SortBouwdelen() override { bouwdelen_.SortByName(); }
  void SortOndergronden() override { ondergronden_.SortByName(); }

  // Articles: through the hash while it is valid, else a search of the list.
  TArtikel* GetArtikelById(int id) override;
  TArtikel* GetArtikel(int i) override { return artikelen_.Get(i); }
  int ArtikelCount() override { return artikelen_.Count(); }
  TArtikel* FindArtikelByName(const std::string& name) override;
  // The article must be stored; its group takes it. rebuild false leaves the
  // hash invalid until the next rebuild (many adds in a row).
  void AddArtikel(TArtikel* artikel, TArtikelGroep* groep, bool rebuild) override;
  TArtikelPrijs* GetArtikelPrijsById(int id) override;
  void AddArtikelPrijs(TArtikelPrijs* prijs) override;
  // Only a user price (or any price in the data-entry mode) is deleted from
  // its catalogue and freed; a program price stays.
  void RemoveArtikelPrijs(TArtikelPrijs* prijs) override;
  TArtikelGroep* GetArtikelGroepById(int id) override;
  TArtikelGroep* GetArtikelGroep(int i) override { return artikelGroepen_.Get(i); }
  int ArtikelGroepCount() override { return artikelGroepen_.Count(); }
  THoofdArtikelGroep* GetHoofdArtikelGroepById(int id) override;
  void AddHoofdArtikelGroep(THoofdArtikelGroep* groep) override { hoofdArtikelGroepen_.Add(groep); }
  void GetArtikelGroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep,
                                      TArtikelGroepList& list) override;
  void GetArtikelenVanProducent(Tproducent* producent, bool alleenZichtbaar,
                                TArtikelList& list) override;
  void GetAllArtikelen(TArtikelList& list) override;

  // Systems: the code trimmed and upper-cased, then compared exactly.
  TSysteem* FindSysteemByCode(const std::string& code) override;
  TSysteem* GetSysteemById(int id) override;
  TSysteem* GetSysteem(int i) override { return systemen_.Get(i); }
  int SysteemCount() override { return systemen_.Count(); }
  void AddSysteem(TSysteem* systeem) override;
  // A stored system is deleted from its catalogue first.
  void RemoveSysteem(TSysteem* systeem) override;

  Tproducent* GetProducentById(int id) override;
  // An id above 0 is required.
  void AddProducent(Tproducent* producent) override;
  void GetProducenten(TProducentList& list, bool all) override;

  Tpersoneel* GetPersoneelById(int id) override;
  void AddPersoneel(Tpersoneel* p) override { personeel_.Add(p); }
  void DeletePersoneel(Tpersoneel* p) override;
  TKlant* GetKlantById(int id) override;

  // ---- VAT ----
  // The default VAT value; see the messages in the implementation.
  TBTW* GetStandaardBtw() override;
  TMoney GetBtwPercentage() override;
  void SetStandaardBtw(TBTW* btw) override;
  TBTW* GetBtw(int i) override { return btw_.Get(i); }
  int BtwCount() override { return btw_.Count(); }
  void AddBtw(TBTW* btw) override;
  void DeleteBtw(TBTW* btw) override;

  // ---- Deleting catalogue items ----
  // 1 deleted, 2 hidden (a program article outside the data-entry mode).
  int DeleteArtikel(TArtikel* artikel, bool rebuild) override;
  void RemoveProducent(Tproducent& producent) override;

 private:
  // Freed and taken out of the lists; the caller deleted its rows.
  void RemoveArtikelFromSession(TArtikel* artikel);

  TZylSettingsRecord settings_;
  std::unique_ptr<TmementoHandler> mementos_;
  std::unique_ptr<TprofielHandler> profielen_;
  THoofdArtikelGroepListO hoofdArtikelGroepen_;
  TArtikelGroepListO artikelGroepen_;
  TArtikelPrijsListO artikelPrijzen_;
  TSysteemListO systemen_;
  TArtikelListO artikelen_;
  TKlantListO klanten_;
  TPersoneelListO personeel_;
  TProducentListO producenten_;
  TVerpakkingSoortListO verpakkingSoorten_;
  TIsolatieKlasseListO isolatieKlassen_;
  bool glasInfoGelezen_ = false;
  ThoutzwaarteListO houtzwaartes_;
  TFormuleListO formules_;
  TBouwdeelListO bouwdelen_;
  TBewerkingListO bewerkingen_;
  TGlansListO glansen_;
  TBouwdeelSubtypeListO bouwdeelSubtypes_;
  TOndergrondListO ondergronden_;
  TBewerkingSoortListO bewerkingSoorten_;
  TBewerkingSubtypeListO bewerkingSubtypes_;
  TBtwValuesO btw_;
  TBouwDeelSoortListO bouwdeelSoorten_;
  TToeslagListO toeslagSoorten_;
  std::unique_ptr<TUnitHandler> unitHandler_;
  std::unique_ptr<TGlasNenTable> nenTable_;
  // After the lists: their norms and surcharges point into them, so they go
  // first.
  std::unique_ptr<TnormBoek> normBoek_;
  TCopyData copyData_{false};
  std::unique_ptr<TSessionToeslagenHandler> gebruikerToeslagen_;
  THash bewerkingHash_;
  THash bouwdeelHash_;
  THash artikelHash_;
  THash prijsHash_;
  TProgress progress_;
};
