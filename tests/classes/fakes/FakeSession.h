// Test doubles of the data layer, the session's look-ups and the session's
// user interface. Each records what the model asked of it; FakeSession
// installs the three as the program's globals for the life of a test.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "All/Intlist.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "StubSessionRoles.h"
#include "StubStores.h"
#include "classes/IDObject.h"
#include "classes/eenheidU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prjComp.h"

// An amount in euros as stored money (four implied decimals), halves away from
// zero.
constexpr TMoney Eur(double v) {
  return static_cast<TMoney>(v * 10000 + (v < 0 ? -0.5 : 0.5));
}

// A row of the program table "eenheid".
struct TUnitRow {
  int id;
  bool toon;
  std::string naam;
  int dimensie;
  float omrekenFactor;
};

// Units, extra info, tables and the database version; no photos.
class TFakeStores : public TStubObjectStore, public TStubPhotoStore {
 public:
  std::vector<std::string> calls;
  std::map<std::string, std::string> tables;  // class name -> table
  std::map<int, std::string> extraInfo;       // DbId -> "ExtraInfo" blob
  std::vector<TUnitRow> unitRows;
  int failAfterUnitRows = -1;  // raise after this many rows (-1: never)

  std::string GetTableName(TClass cls) override {
    calls.push_back(std::string("GetTableName ") + cls->name);
    auto it = tables.find(cls->name);
    ZYL_ASSERT(it != tables.end(), std::string("geen tabel voor ") + cls->name);
    return it->second;
  }
  void LoadExtraInfo(TNamedIdObject& obj) override {
    calls.push_back(Format("LoadExtraInfo %d", obj.DbId()));
    TMemoryStream blob(extraInfo[obj.DbId()]);
    obj.LoadMemoFromStream(blob);
  }
  void SaveExtraInfo(TNamedIdObject& obj) override {
    calls.push_back(Format("SaveExtraInfo %d", obj.DbId()));
    TMemoryStream blob;
    obj.SaveMemoToStream(blob);
    extraInfo[obj.DbId()] = blob.DataString();
  }
  void ResetToProgramVersion(TIDObject& obj) override {
    calls.push_back(Format("ResetToProgramVersion %d", obj.GetUserId()));
    obj.SetUserId(-1);
    obj.SetOrigin(OriginProgramma);
    obj.load();
  }
  void LoadEenheden(TUnitList& list, TunitFactory& factory) override {
    calls.push_back("LoadEenheden");
    int n = 0;
    for (const TUnitRow& row : unitRows) {
      if (n++ == failAfterUnitRows) throw EZylException("leesfout in tabel eenheid");
      TUnit* unit = factory.CreateUnit(row.id, row.toon, row.omrekenFactor, row.dimensie, row.naam);
      if (unit == nullptr) continue;
      unit->SetOrigin(OriginProgramma);
      list.Add(unit);
    }
  }
  double dbVersion = 1;
  double GetDbVersion() override { return dbVersion; }
  // No photos: the project does without a photo handler.
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject&) override { return nullptr; }
};

// Settings, codes and the documents folder, invoicing, and the catalogue's
// units, staff and articles; no form state. An object as the program's
// session is, so that it can stand where the session's look-ups are named.
class TFakeSessionData : public TObject,
                         public TStubSessionSettings,
                         public TStubSessionCatalogue,
                         public TStubSessionForms,
                         public TStubSessionProjects,
                         public TStubSessionInvoicing {
 public:
  std::vector<std::string> calls;
  int nextCode = 1;
  int standaardLengteEenheidId = -1;
  TUnitHandler* unitHandler = nullptr;
  bool beep = true;

  std::string NewCodeFor(const TIDObject& obj) override {
    calls.push_back("NewCodeFor " + obj.ClassName());
    return Format("K%d", nextCode++);
  }
  int GetStandaardLengteEenheidId() override { return standaardLengteEenheidId; }
  void SetStandaardLengteEenheidId(int id) override {
    calls.push_back(Format("SetStandaardLengteEenheidId %d", id));
    standaardLengteEenheidId = id;
  }
  TUnitHandler* GetUnitHandler() override { return unitHandler; }
  bool BeepEnabled() override { return beep; }

  std::string documentenDir = "/tmp/documenten/";
  int volgnummer = 0;
  TMoney standaardUurloon[2] = {0, 0};
  TMoney standaardPercMatKosten = 0;
  TMoney btwPercentage = 190000;
  std::string GetDocumentenDir() override { return documentenDir; }
  int NextVolgnummer() override { return ++volgnummer; }
  TMoney GetStandaardUurloon(int kind) override {
    return kind == 0 || kind == 1 ? standaardUurloon[kind] : 0;
  }
  TMoney GetStandaardPercMatKosten() override { return standaardPercMatKosten; }
  int64_t werktijdPerWeek = 0;
  int64_t GetWerktijdPerWeek() override { return werktijdPerWeek; }
  TMoney GetBtwPercentage() override { return btwPercentage; }

  // ---- Invoices, staff and letters ----
  std::string factuurPrefix = "F";
  int factuurNummerLengte = 6;
  int factuurNummeringPerJaar = 0;
  int oudFactuurNummer = 0;
  std::map<int, Tpersoneel*> personeel;
  std::map<int, TArtikel*> artikelenById;
  std::map<int, uint8_t> keyedFlags;
  std::map<int, TIDObject*> brieven;       // template id -> letter
  std::map<int, TIDObject*> briefKlassen;  // letter class id -> letter
  std::vector<TIDObject*> regieBrieven;
  std::string GetFactuurPrefix() override { return factuurPrefix; }
  int GetFactuurNummerLengte() override { return factuurNummerLengte; }
  int GetFactuurNummeringPerJaar() override { return factuurNummeringPerJaar; }
  int GetOudFactuurNummer() override { return oudFactuurNummer; }
  Tpersoneel* GetPersoneelById(int id) override {
    auto it = personeel.find(id);
    return it == personeel.end() ? nullptr : it->second;
  }
  TArtikel* GetArtikelById(int id) override {
    auto it = artikelenById.find(id);
    return it == artikelenById.end() ? nullptr : it->second;
  }
  uint8_t GetKeyedFlag(int key) override { return keyedFlags[key]; }
  void SetKeyedFlag(int key, uint8_t value) override { keyedFlags[key] = value; }
  TIDObject* FindBriefByID(int id) override { return brieven.count(id) ? brieven[id] : nullptr; }
  TIDObject* FindBriefByClassId(int classId) override {
    return briefKlassen.count(classId) ? briefKlassen[classId] : nullptr;
  }
  void GetRegieFactuurBrieven(TIdList& list) override {
    for (TIDObject* brief : regieBrieven)
      list.Add(brief);
  }
};

class TFakeSessionUI : public TBaseSessionUI {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  int beeps = 0;
  int answer = mrOk;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SystemBeep() override { ++beeps; }
  int Waarschuw(const std::string& caption, const std::vector<std::string>& lines, bool, bool,
                int) override {
    std::string q = caption;
    for (const std::string& l : lines)
      q += "|" + l;
    questions.push_back(q);
    return answer;
  }

  // ---- Invoices, project checks and letters ----
  // The first-number questions: the answer and the number typed.
  int startAnswer = mrOk;
  int startNummer = 1;
  std::vector<std::string> shown;  // errors shown, letters shown, searchers made
  int AskStartFactuurNummer(int& nummer) override {
    questions.push_back(Format("AskStartFactuurNummer %d", nummer));
    nummer = startNummer;
    return startAnswer;
  }
  int AskStartFactuurNummerOudeStijl(int oudNummer, int& nummer) override {
    questions.push_back(Format("AskStartFactuurNummerOudeStijl %d", oudNummer));
    nummer = startNummer;
    return startAnswer;
  }
  void ShowProjectErrors(TErrorVisitor&, TProject&, int mode, int scope) override {
    shown.push_back(Format("ShowProjectErrors %d %d", mode, scope));
  }
  void FreeForms() override { shown.push_back("FreeForms"); }
  std::unique_ptr<TObject> Searcher(const std::string& what) {
    shown.push_back(what);
    return std::make_unique<TObject>();
  }
  std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp*, int kolom) override {
    return Searcher(Format("OverzichtCalc %d", kolom));
  }
  std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp*, int kolom) override {
    return Searcher(Format("SdUrenRegel %d", kolom));
  }
  std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp*, int kolom) override {
    return Searcher(Format("SdPrijsPerEenheidRegel %d", kolom));
  }
  std::unique_ptr<TObject> CreateOfferteRegelSearcher(TPrjComp*, TPrjComp*, TObject*) override {
    return Searcher("OfferteRegel");
  }
  std::unique_ptr<TObject> CreateBewerkingenSystemenSearcher(TPrjComp*, TPrjComp*,
                                                             TObject*) override {
    return Searcher("BewerkingenSystemen");
  }
  std::unique_ptr<TObject> CreateVerbruikSearcher(TPrjComp*) override {
    return Searcher("Verbruik");
  }
  std::unique_ptr<TObject> CreateFactuurVerbruikSearcher(TPrjComp*) override {
    return Searcher("FactuurVerbruik");
  }
  void ToonBrief(TIDObject& brief, TPrjComp& component) override {
    shown.push_back(Format("ToonBrief %d %s", brief.GetID(), component.GetCode()));
  }
};

// The three fakes as the program's globals; the previous ones come back when it
// goes out of scope.
class FakeSession {
 public:
  FakeSession() : oldData_(gDataStores), oldSession_(gSessionRoles), oldUI_(gSessionUI) {
    gDataStores = StoresOf(data);
    gSessionRoles = SessionRolesOf(session);
    gSessionUI = &ui;
  }
  ~FakeSession() {
    gDataStores = oldData_;
    gSessionRoles = oldSession_;
    gSessionUI = oldUI_;
  }
  FakeSession(const FakeSession&) = delete;
  FakeSession& operator=(const FakeSession&) = delete;

  TFakeStores data;
  TFakeSessionData session;
  TFakeSessionUI ui;

 private:
  TDataStores oldData_;
  TSessionRoles oldSession_;
  TBaseSessionUI* oldUI_;
};
