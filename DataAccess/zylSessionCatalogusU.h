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

// Plays the session's settings, catalogue, glass and forms roles; the
// running session adds the rest.
class TZylSessionCatalogus : public TObject,
                             public TSessionSettings,
                             public TSessionCatalogue,
                             public TSessionGlass,
                             public TSessionForms {
  ZYL_CLASS(TZylSessionCatalogus, TObject)
 public:
  TZylSessionCatalogus();
  ~TZylSessionCatalogus() override;

  // ---- Settings ----
  TZylSettingsRecord& Settings() { return settings_; }
  TmementoHandler& Mementos() { return *mementos_; }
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
  TprofielHandler& Profielen() { return *profielen_; }
  THoofdArtikelGroepListO& HoofdArtikelGroepen() { return hoofdArtikelGroepen_; }
  TArtikelGroepListO& ArtikelGroepen() { return artikelGroepen_; }
  TArtikelPrijsListO& ArtikelPrijzen() { return artikelPrijzen_; }
  TSysteemListO& Systemen() { return systemen_; }
  TArtikelListO& Artikelen() { return artikelen_; }
  TKlantListO& Klanten() { return klanten_; }
  TPersoneelListO& Personeel() { return personeel_; }
  TProducentListO& Producenten() { return producenten_; }
  TVerpakkingSoortListO& VerpakkingSoorten() { return verpakkingSoorten_; }
  TIsolatieKlasseListO& IsolatieKlassen() { return isolatieKlassen_; }
  ThoutzwaarteListO& Houtzwaartes() { return houtzwaartes_; }
  TFormuleListO& Formules() { return formules_; }
  TBouwdeelListO& Bouwdelen() { return bouwdelen_; }
  TBewerkingListO& Bewerkingen() { return bewerkingen_; }
  TGlansListO& Glansen() { return glansen_; }
  TBouwdeelSubtypeListO& BouwdeelSubtypes() { return bouwdeelSubtypes_; }
  TOndergrondListO& Ondergronden() { return ondergronden_; }
  TBewerkingSoortListO& BewerkingSoorten() { return bewerkingSoorten_; }
  TBewerkingSubtypeListO& BewerkingSubtypes() { return bewerkingSubtypes_; }
  TBtwValuesO& BtwValues() { return btw_; }
  TBouwDeelSoortListO& BouwdeelSoorten() { return bouwdeelSoorten_; }
  TToeslagListO& ToeslagSoorten() { return toeslagSoorten_; }
  // The program and user norms, read through the data layer on first use,
  // and the user's surcharge templates, read when first asked.
  TnormBoek* GetNormBoek() override { return normBoek_.get(); }
  // Out of copy mode until a copy run switches it on.
  TCopyData* GetCopyData() override { return &copyData_; }
  TSessionToeslagenHandler& GebruikerToeslagen() { return *gebruikerToeslagen_; }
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
  void LoadArtikelen(int from, int to);
  // LoadArtikelen over 0..100, reporting to splash (when given) instead of
  // the session's progress for the duration.
  void ReloadArtikelen(const TProgress& splash = {});
  // All prices into the list; a new price hash.
  void LoadArtikelPrijzen();
  void ReloadArtikelPrijzen();
  // The articles emptied and every group's forgotten, then read again;
  // with prices, the prices are read again in between (articles point at
  // their price, so prices are never replaced under living articles).
  void ReinitArtikelGroepen(TBaseProgressInfo* progress, bool metPrijzen = false);

  // ---- Id hashes ----
  // Operations and building parts: once, after the building parts loaded.
  void RebuildBewerkingBouwdeelHashes();
  void RebuildArtikelIndex();
  bool ArtikelIndexValid() const { return artikelHash_.IsBuilt(); }
  void InvalidateArtikelIndex() { artikelHash_.Invalidate(); }
  void RebuildPrijsHash() { prijsHash_.Build(artikelPrijzen_, kGroteHashBuckets); }

  // ---- Look-ups (nullptr for an unknown or negative id) ----
  Tondergrond* GetOndergrond(int i) override { return ondergronden_.Get(i); }
  int OndergrondCount() override { return ondergronden_.Count(); }
  Tondergrond* GetOndergrondById(int id) override;
  // An id of -1 is an assertion: no building part has no kind.
  TBouwDeelSoort* GetBouwDeelSoortById(int id);
  TBouwdeelSubtype* GetBouwdeelSubtypeById(int id);
  TGlans* GetGlans(int i) { return glansen_.Get(i); }
  int GlansCount() { return glansen_.Count(); }
  TGlans* GetGlansById(int id);
  TUnit* GetEenheid(int i) { return unitHandler_->GetUnit(i); }
  int EenheidCount() { return unitHandler_->UnitCount(); }
  TUnit* GetEenheidById(int id) override;
  TUnit* FindEenheidByName(const std::string& name);
  TUnit* GetStandaardLengteEenheid() { return unitHandler_->GetStandaardLengteEenheid(); }
  std::string GetStandaardLengteEenheidNaam();
  TBewerkingSubtype* GetBewerkingSubtypeById(int id);
  TBewerkingSoort* GetBewerkingSoortById(int id);
  TBewerking* GetBewerking(int i) override { return bewerkingen_.Get(i); }
  int BewerkingCount() override { return bewerkingen_.Count(); }
  TBewerking* GetBewerkingById(int id) override;
  TBouwdeel* GetBouwdeel(int i) override { return bouwdelen_.Get(i); }
  int BouwdeelCount() override { return bouwdelen_.Count(); }
  TBouwdeel* GetBouwdeelById(int id) override;
  TFormule* GetFormuleById(int id) override;
  void AddFormule(TFormule* formule) { formules_.Add(formule); }
  Thoutzwaarte* GetHoutzwaarte(int i) { return houtzwaartes_.Get(i); }
  int HoutzwaarteCount() { return houtzwaartes_.Count(); }
  Thoutzwaarte* GetHoutzwaarteById(int id);
  TIsolatieKlasse* GetIsolatieKlasse(int i) { return isolatieKlassen_.Get(i); }
  int IsolatieKlasseCount() { return isolatieKlassen_.Count(); }
  TIsolatieKlasse* GetIsolatieKlasseById(int id) override;
  TVerpakkingSoort* GetVerpakkingSoort(int i) { return verpakkingSoorten_.Get(i); }
  int VerpakkingSoortCount() { return verpakkingSoorten_.Count(); }
  TVerpakkingSoort* GetVerpakkingSoortById(int id) override;
  TToeslag* GetToeslagSoort(int i) { return toeslagSoorten_.Get(i); }
  int ToeslagSoortCount() { return toeslagSoorten_.Count(); }
  void GetBewerkingenVanSoort(const TBewerkingSoort* soort, TBewerkingList& list);
  void GetBouwdelenVanOndergrond(const Tondergrond* ondergrond, TBouwdeelList& list);
  // Every gloss and every wood weight saved (each writes what changed).
  void SaveGlansen();
  void SaveHoutzwaartes();
  void SortBouwdelen() { bouwdelen_.SortByName(); }
  void SortOndergronden() { ondergronden_.SortByName(); }

  // Articles: through the hash while it is valid, else a search of the list.
  TArtikel* GetArtikelById(int id) override;
  TArtikel* GetArtikel(int i) { return artikelen_.Get(i); }
  int ArtikelCount() { return artikelen_.Count(); }
  TArtikel* FindArtikelByName(const std::string& name);
  // The article must be stored; its group takes it. rebuild false leaves the
  // hash invalid until the next rebuild (many adds in a row).
  void AddArtikel(TArtikel* artikel, TArtikelGroep* groep, bool rebuild);
  TArtikelPrijs* GetArtikelPrijsById(int id);
  void AddArtikelPrijs(TArtikelPrijs* prijs);
  // Only a user price (or any price in the data-entry mode) is deleted from
  // its catalogue and freed; a program price stays.
  void RemoveArtikelPrijs(TArtikelPrijs* prijs);
  TArtikelGroep* GetArtikelGroepById(int id);
  TArtikelGroep* GetArtikelGroep(int i) override { return artikelGroepen_.Get(i); }
  int ArtikelGroepCount() override { return artikelGroepen_.Count(); }
  THoofdArtikelGroep* GetHoofdArtikelGroepById(int id);
  void AddHoofdArtikelGroep(THoofdArtikelGroep* groep) { hoofdArtikelGroepen_.Add(groep); }
  void GetArtikelGroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep,
                                      TArtikelGroepList& list);
  void GetArtikelenVanProducent(Tproducent* producent, bool alleenZichtbaar,
                                TArtikelList& list) override;
  void GetAllArtikelen(TArtikelList& list);

  // Systems: the code trimmed and upper-cased, then compared exactly.
  TSysteem* FindSysteemByCode(const std::string& code);
  TSysteem* GetSysteemById(int id) override;
  TSysteem* GetSysteem(int i) { return systemen_.Get(i); }
  int SysteemCount() { return systemen_.Count(); }
  void AddSysteem(TSysteem* systeem);
  // A stored system is deleted from its catalogue first.
  void RemoveSysteem(TSysteem* systeem);

  Tproducent* GetProducentById(int id);
  // An id above 0 is required.
  void AddProducent(Tproducent* producent);
  void GetProducenten(TProducentList& list, bool all);

  Tpersoneel* GetPersoneelById(int id) override;
  void AddPersoneel(Tpersoneel* p) { personeel_.Add(p); }
  void DeletePersoneel(Tpersoneel* p);
  TKlant* GetKlantById(int id);

  // ---- VAT ----
  // The default VAT value; see the messages in the implementation.
  TBTW* GetStandaardBtw();
  TMoney GetBtwPercentage() override;
  void SetStandaardBtw(TBTW* btw);
  TBTW* GetBtw(int i) { return btw_.Get(i); }
  int BtwCount() { return btw_.Count(); }
  void AddBtw(TBTW* btw);
  void DeleteBtw(TBTW* btw);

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
