// The session's look-ups as the model calls them: the catalogue handlers and
// settings that the one session owns. The session derives from this class;
// the model reaches it through the global below and links without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "All/zylMoney.h"

class TIDObject;
class TUnitHandler;
class TUnit;
class TArtikel;
class TVerpakkingSoort;
class TArtikelGroep;
class TBewerking;
class TBouwdeel;
class TCopyData;
class TFormule;
class TProject;
class TSysteem;
class TnormBoek;
class Tondergrond;
class Tprofiel;
class TMemento;
class Tpersoneel;
class TIdList;
class TArtikelList;
class TGlasNenTable;
class TIsolatieKlasse;
class TKlant;
class Tproducent;
class TprofielHandler;
class TRuitList;
class TundoConcrArtikelPrijs;

// The session's undo of article price changes: with recording on, the
// records added between BeginGroup and EndGroup form one step to take back.
class TUndoFactory : public TObject {
  ZYL_CLASS(TUndoFactory, TObject)
 public:
  virtual bool IsRecording() const = 0;
  virtual void BeginGroup() = 0;
  // Adds to the open group; with recording off the record is dropped.
  virtual void AddConcrArtikelPrijsUndo(std::unique_ptr<TundoConcrArtikelPrijs> record) = 0;
  // Pushes the collected group and starts a new one.
  virtual void EndGroup() = 0;
};

class TBaseSessionData : public TObject {
  ZYL_CLASS(TBaseSessionData, TObject)
 public:
  // The next code that the session's code handler issues for the object's
  // class; a class without a code creator is a programming error.
  virtual std::string NewCodeFor(const TIDObject& obj) = 0;

  // The id of the default length unit, kept in the settings record.
  virtual int GetStandaardLengteEenheidId() = 0;
  virtual void SetStandaardLengteEenheidId(int id) = 0;

  // The session's one unit handler.
  virtual TUnitHandler* GetUnitHandler() = 0;

  // The settings' beep switch, consulted before every standard message.
  virtual bool BeepEnabled() { return true; }

  // The folder of the project documents (directory kind 6), with a trailing
  // separator.
  virtual std::string GetDocumentenDir() = 0;
  // The next number of the session's running counter (new quote numbers).
  virtual int NextVolgnummer() = 0;
  // Defaults of a new project (money values): the hourly wage of a price kind
  // (0 purchase, 1 sale; other kinds 0), the material-cost percentage and
  // the percentage of the default VAT value (19 when none is set).
  virtual TMoney GetStandaardUurloon(int kind) = 0;
  virtual TMoney GetStandaardPercMatKosten() = 0;
  virtual TMoney GetBtwPercentage() = 0;

  // ---- The catalogue ----
  // Each default raises an assertion: the session overrides every one. A
  // look-up by id answers nullptr for an unknown id.

  virtual TUnit* GetEenheidById(int /*id*/) { return Missing<TUnit*>("GetEenheidById"); }
  virtual TFormule* GetFormuleById(int /*id*/) { return Missing<TFormule*>("GetFormuleById"); }
  virtual Tondergrond* GetOndergrondById(int /*id*/) {
    return Missing<Tondergrond*>("GetOndergrondById");
  }
  virtual Tondergrond* GetOndergrond(int /*i*/) { return Missing<Tondergrond*>("GetOndergrond"); }
  virtual int OndergrondCount() { return Missing<int>("OndergrondCount"); }
  virtual TBewerking* GetBewerkingById(int /*id*/) {
    return Missing<TBewerking*>("GetBewerkingById");
  }
  virtual TBewerking* GetBewerking(int /*i*/) { return Missing<TBewerking*>("GetBewerking"); }
  virtual int BewerkingCount() { return Missing<int>("BewerkingCount"); }
  virtual TBouwdeel* GetBouwdeel(int /*i*/) { return Missing<TBouwdeel*>("GetBouwdeel"); }
  virtual int BouwdeelCount() { return Missing<int>("BouwdeelCount"); }
  virtual TSysteem* GetSysteemById(int /*id*/) { return Missing<TSysteem*>("GetSysteemById"); }
  virtual TArtikelGroep* GetArtikelGroep(int /*i*/) {
    return Missing<TArtikelGroep*>("GetArtikelGroep");
  }
  virtual int ArtikelGroepCount() { return Missing<int>("ArtikelGroepCount"); }
  // The session's one norm book and its copy bookkeeping.
  virtual TnormBoek* GetNormBoek() { return Missing<TnormBoek*>("GetNormBoek"); }
  virtual TCopyData* GetCopyData() { return Missing<TCopyData*>("GetCopyData"); }
  // The article observer is told that the article goes away.
  virtual void ArtikelVerwijderd(TArtikel& /*artikel*/) { Missing<int>("ArtikelVerwijderd"); }
  // Drops the article from the work profiles, then deletes it (in the
  // data-entry mode, or an unused user item: answers 1) or hides and saves it
  // (answers 2). The article may be freed.
  virtual int DeleteArtikel(TArtikel* /*artikel*/, bool /*notify*/) {
    return Missing<int>("DeleteArtikel");
  }

  // ---- Services for the forms ----
  // Harmless defaults, so forms also work without the program's session.

  // The remembered state of a form (class id, -1) or a grid (1001, Tag) from
  // the session's memento handler; nullptr when the session keeps none.
  virtual TMemento* GetFormState(int /*classId*/, int /*id*/) { return nullptr; }
  // The web-help address of the maker's data file (HELP_NET_URL).
  virtual std::string GetHelpNetUrl() { return ""; }
  // The text lines and caption of conditional warning n; false when the
  // session knows no such warning.
  virtual bool GetCondWarningText(int /*n*/, std::vector<std::string>& /*lines*/,
                                  std::string& /*caption*/) {
    return false;
  }
  // Whether warning n is to be shown; true for a warning the session does
  // not know.
  virtual bool CondWarningEnabled(int /*n*/) { return true; }
  virtual void SetCondWarningEnabled(int /*n*/, bool /*enabled*/) {}
  // ---- Invoices, staff and letters ----
  // Each default raises an assertion, as above.

  // The settings of new invoices: the prefix ("F" by default), the number of
  // digits of the sequence number (4..9, else 6) and the numbering mode (0
  // one series per prefix, 1 a series per prefix and year).
  virtual std::string GetFactuurPrefix() { return Missing<std::string>("GetFactuurPrefix"); }
  virtual int GetFactuurNummerLengte() { return Missing<int>("GetFactuurNummerLengte"); }
  virtual int GetFactuurNummeringPerJaar() { return Missing<int>("GetFactuurNummeringPerJaar"); }
  // The last number of the older single-series invoice numbering (the
  // code handler's current number of the invoice class).
  virtual int GetOudFactuurNummer() { return Missing<int>("GetOudFactuurNummer"); }
  virtual Tpersoneel* GetPersoneelById(int /*id*/) {
    return Missing<Tpersoneel*>("GetPersoneelById");
  }
  virtual TArtikel* GetArtikelById(int /*id*/) { return Missing<TArtikel*>("GetArtikelById"); }
  virtual TVerpakkingSoort* GetVerpakkingSoortById(int /*id*/) {
    return Missing<TVerpakkingSoort*>("GetVerpakkingSoortById");
  }
  // The byte kept under a key in the settings (an unknown key answers 0),
  // and storing it.
  virtual uint8_t GetKeyedFlag(int /*key*/) { return Missing<uint8_t>("GetKeyedFlag"); }
  virtual void SetKeyedFlag(int /*key*/, uint8_t /*value*/) { Missing<int>("SetKeyedFlag"); }
  // The letter handler: the letter template with an id, the first letter of
  // a letter class id, and appending the time-and-material invoice letters.
  // Letters are id objects of the documents layer; none when absent.
  virtual TIDObject* FindBriefByID(int /*id*/) { return Missing<TIDObject*>("FindBriefByID"); }
  virtual TIDObject* FindBriefByClassId(int /*classId*/) {
    return Missing<TIDObject*>("FindBriefByClassId");
  }
  virtual void GetRegieFactuurBrieven(TIdList& /*list*/) { Missing<int>("GetRegieFactuurBrieven"); }
  // ---- Parties, glass, work profiles, the comparison with the standard ----
  // Each default raises an assertion, as above.

  // The session's observer: brings the projects' copies of the customer and
  // the session's customer of that id up to date.
  virtual void KlantChanged(TKlant& /*klant*/) { Missing<int>("KlantChanged"); }
  // Deletes the stored customer, resets the code creators and takes it out
  // of the list. The customer may be freed.
  virtual void DeleteKlant(TKlant& /*klant*/) { Missing<int>("DeleteKlant"); }
  // A user's supplier is deleted and dropped, a program one hidden and
  // saved. The supplier may be freed.
  virtual void RemoveProducent(Tproducent& /*producent*/) { Missing<int>("RemoveProducent"); }
  // Appends the articles of the supplier (only visible ones when asked).
  virtual void GetArtikelenVanProducent(Tproducent* /*producent*/, bool /*alleenZichtbaar*/,
                                        TArtikelList& /*list*/) {
    Missing<int>("GetArtikelenVanProducent");
  }
  // Hours × 10000; 37.5 hours when the setting is below 10 hours.
  virtual int64_t GetWerktijdPerWeek() { return Missing<int64_t>("GetWerktijdPerWeek"); }
  // The catalogue building part (140 single, 141 double glazing).
  virtual TBouwdeel* GetBouwdeelById(int /*id*/) { return Missing<TBouwdeel*>("GetBouwdeelById"); }
  virtual TIsolatieKlasse* GetIsolatieKlasseById(int /*id*/) {
    return Missing<TIsolatieKlasse*>("GetIsolatieKlasseById");
  }
  // Appends the catalogue's glass panes in catalogue order.
  virtual void GetGlasRuiten(TRuitList& /*list*/) { Missing<int>("GetGlasRuiten"); }
  // The wind-pressure table.
  virtual TGlasNenTable* GetGlasNenTable() { return Missing<TGlasNenTable*>("GetGlasNenTable"); }
  virtual TprofielHandler* GetProfielHandler() {
    return Missing<TprofielHandler*>("GetProfielHandler");
  }
  // The setting that holds the active profile's id (-1 for none).
  virtual int GetActiefProfielId() { return Missing<int>("GetActiefProfielId"); }
  virtual void SetActiefProfielId(int /*id*/) { Missing<int>("SetActiefProfielId"); }
  // The projects open in the session.
  virtual int OpenProjectCount() { return Missing<int>("OpenProjectCount"); }
  virtual TProject* GetOpenProject(int /*i*/) { return Missing<TProject*>("GetOpenProject"); }
  virtual TUndoFactory* GetUndoFactory() { return Missing<TUndoFactory*>("GetUndoFactory"); }

 protected:
  // An operation this session does not offer: a programming error.
  template <class T>
  static T Missing(const char* operation) {
    ZYL_ASSERT(false, std::string(operation) + " wordt niet geboden door deze sessie");
    return T{};
  }
};

// The program's session; nullptr before the start-up made it.
inline TBaseSessionData* gSessionData = nullptr;

inline TBaseSessionData& SessionData() {
  ZYL_ASSERT(gSessionData != nullptr, "de sessie is niet aangemaakt");
  return *gSessionData;
}
