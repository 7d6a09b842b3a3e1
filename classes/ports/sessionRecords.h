// What the session keeps in memory for the run, as the windows edit it: the
// settings record and the forms' remembered state, the catalogue's lists
// (articles, prices, groups, systems, operations, building parts, units,
// VAT values, ...), the parties (customers, staff, suppliers) and the user's
// surcharges, with the look-ups, additions and removals the windows make on
// them; with them the settings, catalogue, glass and forms roles they are
// read with. The session of the program plays it; a window without it (a
// test that points no one at the role) works on what it was given.
#pragma once

#include <functional>
#include <string>

#include "classes/ports/sessionCatalogue.h"
#include "classes/ports/sessionForms.h"
#include "classes/ports/sessionGlass.h"
#include "classes/ports/sessionRoles.h"
#include "classes/ports/sessionSettings.h"

class TZylSettingsRecord;
class TmementoHandler;
class TprofielHandler;
class THoofdArtikelGroep;
class THoofdArtikelGroepListO;
class TArtikel;
class TArtikelList;
class TArtikelListO;
class TArtikelGroep;
class TArtikelGroepList;
class TArtikelGroepListO;
class TArtikelPrijs;
class TArtikelPrijsListO;
class TSysteem;
class TSysteemListO;
class TKlant;
class TKlantListO;
class Tpersoneel;
class TPersoneelListO;
class Tproducent;
class TProducentList;
class TProducentListO;
class TVerpakkingSoort;
class TVerpakkingSoortListO;
class TIsolatieKlasse;
class TIsolatieKlasseListO;
class Thoutzwaarte;
class ThoutzwaarteListO;
class TFormule;
class TFormuleListO;
class TBouwdeelList;
class TBouwdeelListO;
class TBewerkingList;
class TBewerkingListO;
class TGlans;
class TGlansListO;
class TBouwdeelSubtype;
class TBouwdeelSubtypeListO;
class Tondergrond;
class TondergrondListO;
using TOndergrondListO = TondergrondListO;
class TBewerkingSoort;
class TBewerkingSoortListO;
class TBewerkingSubtype;
class TBewerkingSubtypeListO;
class TBTW;
class TBtwValuesO;
class TBouwDeelSoort;
class TBouwDeelSoortListO;
class TToeslag;
class TToeslagListO;
class TSessionToeslagenHandler;
class TUnit;
class TBaseProgressInfo;

class TSessionRecords : public virtual TSessionSettings,
                        public virtual TSessionCatalogue,
                        public virtual TSessionGlass,
                        public virtual TSessionForms {
 public:
  ~TSessionRecords() override = default;

  // ---- Settings ----
  virtual TZylSettingsRecord& Settings() = 0;
  virtual TmementoHandler& Mementos() = 0;
  // ---- The owned lists ----
  virtual TprofielHandler& Profielen() = 0;
  virtual THoofdArtikelGroepListO& HoofdArtikelGroepen() = 0;
  virtual TArtikelGroepListO& ArtikelGroepen() = 0;
  virtual TArtikelPrijsListO& ArtikelPrijzen() = 0;
  virtual TSysteemListO& Systemen() = 0;
  virtual TArtikelListO& Artikelen() = 0;
  virtual TKlantListO& Klanten() = 0;
  virtual TPersoneelListO& Personeel() = 0;
  virtual TProducentListO& Producenten() = 0;
  virtual TVerpakkingSoortListO& VerpakkingSoorten() = 0;
  virtual TIsolatieKlasseListO& IsolatieKlassen() = 0;
  virtual ThoutzwaarteListO& Houtzwaartes() = 0;
  virtual TFormuleListO& Formules() = 0;
  virtual TBouwdeelListO& Bouwdelen() = 0;
  virtual TBewerkingListO& Bewerkingen() = 0;
  virtual TGlansListO& Glansen() = 0;
  virtual TBouwdeelSubtypeListO& BouwdeelSubtypes() = 0;
  virtual TOndergrondListO& Ondergronden() = 0;
  virtual TBewerkingSoortListO& BewerkingSoorten() = 0;
  virtual TBewerkingSubtypeListO& BewerkingSubtypes() = 0;
  virtual TBtwValuesO& BtwValues() = 0;
  virtual TBouwDeelSoortListO& BouwdeelSoorten() = 0;
  virtual TToeslagListO& ToeslagSoorten() = 0;
  virtual TSessionToeslagenHandler& GebruikerToeslagen() = 0;
  // Prices first. The articles of both catalogues with progress over the
  // first half of from..to, the list and every group's list sorted by name,
  // the article hash rebuilt.
  virtual void LoadArtikelen(int from, int to) = 0;
  // LoadArtikelen over 0..100, reporting to splash (when given) instead of
  // the session's progress for the duration.
  virtual void ReloadArtikelen(
      const std::function<void(const std::string& text, int percent)>& splash = {}) = 0;
  // All prices into the list; a new price hash.
  virtual void LoadArtikelPrijzen() = 0;
  virtual void ReloadArtikelPrijzen() = 0;
  // The articles emptied and every group's forgotten, then read again;
  // with prices, the prices are read again in between (articles point at
  // their price, so prices are never replaced under living articles).
  virtual void ReinitArtikelGroepen(TBaseProgressInfo* progress, bool metPrijzen = false) = 0;
  // Every article's description read again in one pass over both
  // catalogues, reported through progress when given.
  virtual void LoadArtikelOmschrijvingen(TBaseProgressInfo* progress) = 0;
  // The number of groups of duplicate prices in the stored catalogue (a
  // supplier is deleted only without them); 0 without a data layer.
  virtual int CountDubbelePrijsGroepen() = 0;
  // ---- Id hashes ----
  // Operations and building parts: once, after the building parts loaded.
  virtual void RebuildBewerkingBouwdeelHashes() = 0;
  virtual void RebuildArtikelIndex() = 0;
  virtual bool ArtikelIndexValid() const = 0;
  virtual void InvalidateArtikelIndex() = 0;
  virtual void RebuildPrijsHash() = 0;
  // An id of -1 is an assertion: no building part has no kind.
  virtual TBouwDeelSoort* GetBouwDeelSoortById(int id) = 0;
  virtual TBouwdeelSubtype* GetBouwdeelSubtypeById(int id) = 0;
  virtual TGlans* GetGlans(int i) = 0;
  virtual int GlansCount() = 0;
  virtual TGlans* GetGlansById(int id) = 0;
  virtual TUnit* GetEenheid(int i) = 0;
  virtual int EenheidCount() = 0;
  virtual TUnit* FindEenheidByName(const std::string& name) = 0;
  virtual TUnit* GetStandaardLengteEenheid() = 0;
  virtual std::string GetStandaardLengteEenheidNaam() = 0;
  virtual TBewerkingSubtype* GetBewerkingSubtypeById(int id) = 0;
  virtual TBewerkingSoort* GetBewerkingSoortById(int id) = 0;
  virtual void AddFormule(TFormule* formule) = 0;
  virtual Thoutzwaarte* GetHoutzwaarte(int i) = 0;
  virtual int HoutzwaarteCount() = 0;
  virtual Thoutzwaarte* GetHoutzwaarteById(int id) = 0;
  virtual TIsolatieKlasse* GetIsolatieKlasse(int i) = 0;
  virtual int IsolatieKlasseCount() = 0;
  virtual TVerpakkingSoort* GetVerpakkingSoort(int i) = 0;
  virtual int VerpakkingSoortCount() = 0;
  virtual TToeslag* GetToeslagSoort(int i) = 0;
  virtual int ToeslagSoortCount() = 0;
  virtual void GetBewerkingenVanSoort(const TBewerkingSoort* soort, TBewerkingList& list) = 0;
  virtual void GetBouwdelenVanOndergrond(const Tondergrond* ondergrond, TBouwdeelList& list) = 0;
  // Every gloss and every wood weight saved (each writes what changed).
  virtual void SaveGlansen() = 0;
  virtual void SaveHoutzwaartes() = 0;
  virtual void SortBouwdelen() = 0;
  virtual void SortOndergronden() = 0;
  virtual TArtikel* GetArtikel(int i) = 0;
  virtual int ArtikelCount() = 0;
  virtual TArtikel* FindArtikelByName(const std::string& name) = 0;
  // The article must be stored; its group takes it. rebuild false leaves the
  // hash invalid until the next rebuild (many adds in a row).
  virtual void AddArtikel(TArtikel* artikel, TArtikelGroep* groep, bool rebuild) = 0;
  virtual TArtikelPrijs* GetArtikelPrijsById(int id) = 0;
  virtual void AddArtikelPrijs(TArtikelPrijs* prijs) = 0;
  // Only a user price (or any price in the data-entry mode) is deleted from
  // its catalogue and freed; a program price stays.
  virtual void RemoveArtikelPrijs(TArtikelPrijs* prijs) = 0;
  virtual TArtikelGroep* GetArtikelGroepById(int id) = 0;
  virtual THoofdArtikelGroep* GetHoofdArtikelGroepById(int id) = 0;
  virtual void AddHoofdArtikelGroep(THoofdArtikelGroep* groep) = 0;
  virtual void GetArtikelGroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep,
                                              TArtikelGroepList& list) = 0;
  virtual void GetAllArtikelen(TArtikelList& list) = 0;
  // Systems: the code trimmed and upper-cased, then compared exactly.
  virtual TSysteem* FindSysteemByCode(const std::string& code) = 0;
  virtual TSysteem* GetSysteem(int i) = 0;
  virtual int SysteemCount() = 0;
  virtual void AddSysteem(TSysteem* systeem) = 0;
  // A stored system is deleted from its catalogue first.
  virtual void RemoveSysteem(TSysteem* systeem) = 0;
  virtual Tproducent* GetProducentById(int id) = 0;
  // An id above 0 is required.
  virtual void AddProducent(Tproducent* producent) = 0;
  virtual void GetProducenten(TProducentList& list, bool all) = 0;
  virtual void AddPersoneel(Tpersoneel* p) = 0;
  virtual void DeletePersoneel(Tpersoneel* p) = 0;
  virtual TKlant* GetKlantById(int id) = 0;
  // ---- VAT ----
  // The default VAT value; see the messages in the implementation.
  virtual TBTW* GetStandaardBtw() = 0;
  virtual void SetStandaardBtw(TBTW* btw) = 0;
  virtual TBTW* GetBtw(int i) = 0;
  virtual int BtwCount() = 0;
  virtual void AddBtw(TBTW* btw) = 0;
  virtual void DeleteBtw(TBTW* btw) = 0;
};

inline TSessionRecords& SessionRecords() {
  return SessionRole(gSessionRoles.records);
}
