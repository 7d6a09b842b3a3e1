// Stand-ins for every role of the session, for fakes that play a role in
// part: each operation a fake does not override is a programming error of the
// test ("... wordt niet geboden door deze sessie"), except the forms'
// services, which answer as a session that keeps no form state, knows no
// help address or warning text and shows every warning. A fake derives from
// the stand-ins of the roles it plays and overrides what its test needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "classes/ports/baseSessionDataU.h"

// Turns a call to an operation the fake does not offer into a failed assertion that names the
// operation: NotInSession("BeepEnabled") reports "BeepEnabled wordt niet geboden door deze
// sessie". The file and line passed along are those of this helper, not of the stub or its caller,
// so the name in the text is what identifies the missing override. [[noreturn]] lets stubs with a
// result type end without a return statement; it also means ZylAssertFailed must not come back
// here, as returning from such a function is undefined behaviour.
[[noreturn]] inline void NotInSession(const char* operation) {
  ZylAssertFailed("false", std::string(operation) + " wordt niet geboden door deze sessie",
                  __FILE__, __LINE__);
}

// Getters and setters fail alike, so a setting has no silent default such as 0 or false that a
// calculation could go on with. Overriding a setter alone is not enough for code that reads the
// value back: the getter still stops the test.
class TStubSessionSettings : public TSessionSettings {
 public:
  int GetStandaardLengteEenheidId() override { NotInSession("GetStandaardLengteEenheidId"); }
  void SetStandaardLengteEenheidId(int) override { NotInSession("SetStandaardLengteEenheidId"); }
  bool BeepEnabled() override { NotInSession("BeepEnabled"); }
  int NextVolgnummer() override { NotInSession("NextVolgnummer"); }
  TMoney GetStandaardUurloon(int) override { NotInSession("GetStandaardUurloon"); }
  TMoney GetStandaardPercMatKosten() override { NotInSession("GetStandaardPercMatKosten"); }
  TMoney GetBtwPercentage() override { NotInSession("GetBtwPercentage"); }
  int64_t GetWerktijdPerWeek() override { NotInSession("GetWerktijdPerWeek"); }
  uint8_t GetKeyedFlag(int) override { NotInSession("GetKeyedFlag"); }
  void SetKeyedFlag(int, uint8_t) override { NotInSession("SetKeyedFlag"); }
  int GetActiefProfielId() override { NotInSession("GetActiefProfielId"); }
  void SetActiefProfielId(int) override { NotInSession("SetActiefProfielId"); }
  std::string GetFactuurPrefix() override { NotInSession("GetFactuurPrefix"); }
  int GetFactuurNummerLengte() override { NotInSession("GetFactuurNummerLengte"); }
  int GetFactuurNummeringPerJaar() override { NotInSession("GetFactuurNummeringPerJaar"); }
};

// Lookups fail instead of returning nullptr, so "not found" is an answer that a fake has to give
// itself, by overriding the lookup.
class TStubSessionCatalogue : public TSessionCatalogue {
 public:
  TUnitHandler* GetUnitHandler() override { NotInSession("GetUnitHandler"); }
  TUnit* GetEenheidById(int) override { NotInSession("GetEenheidById"); }
  TFormule* GetFormuleById(int) override { NotInSession("GetFormuleById"); }
  Tondergrond* GetOndergrondById(int) override { NotInSession("GetOndergrondById"); }
  Tondergrond* GetOndergrond(int) override { NotInSession("GetOndergrond"); }
  // A loop that asks for the count first stops here, before it fetches an element. To play an
  // empty list a fake can override just the count and return 0; with a higher count it needs the
  // matching getter too.
  int OndergrondCount() override { NotInSession("OndergrondCount"); }
  TBewerking* GetBewerkingById(int) override { NotInSession("GetBewerkingById"); }
  TBewerking* GetBewerking(int) override { NotInSession("GetBewerking"); }
  int BewerkingCount() override { NotInSession("BewerkingCount"); }
  TBouwdeel* GetBouwdeel(int) override { NotInSession("GetBouwdeel"); }
  int BouwdeelCount() override { NotInSession("BouwdeelCount"); }
  TBouwdeel* GetBouwdeelById(int) override { NotInSession("GetBouwdeelById"); }
  TSysteem* GetSysteemById(int) override { NotInSession("GetSysteemById"); }
  TArtikelGroep* GetArtikelGroep(int) override { NotInSession("GetArtikelGroep"); }
  int ArtikelGroepCount() override { NotInSession("ArtikelGroepCount"); }
  TArtikel* GetArtikelById(int) override { NotInSession("GetArtikelById"); }
  TVerpakkingSoort* GetVerpakkingSoortById(int) override { NotInSession("GetVerpakkingSoortById"); }
  TIsolatieKlasse* GetIsolatieKlasseById(int) override { NotInSession("GetIsolatieKlasseById"); }
  Tpersoneel* GetPersoneelById(int) override { NotInSession("GetPersoneelById"); }
  // Fails before the list is touched, so an override is what decides whether the list is filled or
  // left as passed.
  void GetArtikelenVanProducent(Tproducent*, bool, TArtikelList&) override {
    NotInSession("GetArtikelenVanProducent");
  }
  TnormBoek* GetNormBoek() override { NotInSession("GetNormBoek"); }
  TCopyData* GetCopyData() override { NotInSession("GetCopyData"); }
  TprofielHandler* GetProfielHandler() override { NotInSession("GetProfielHandler"); }
  int DeleteArtikel(TArtikel*, bool) override { NotInSession("DeleteArtikel"); }
  void RemoveProducent(Tproducent&) override { NotInSession("RemoveProducent"); }
};

class TStubSessionGlass : public TSessionGlass {
 public:
  void GetGlasRuiten(TRuitList&) override { NotInSession("GetGlasRuiten"); }
  TGlasNenTable* GetGlasNenTable() override { NotInSession("GetGlasNenTable"); }
};

class TStubSessionForms : public TSessionForms {
 public:
  TMemento* GetFormState(int, int) override { return nullptr; }
  std::string GetHelpNetUrl() override { return ""; }
  // False comes back with both output arguments untouched, so whatever the caller had in them is
  // still there.
  bool GetCondWarningText(int, std::vector<std::string>&, std::string&) override { return false; }
  bool CondWarningEnabled(int) override { return true; }
  // The choice is dropped, not stored: after SetCondWarningEnabled(5, false),
  // CondWarningEnabled(5) still returns true. A test about switching a warning off must override
  // both.
  void SetCondWarningEnabled(int, bool) override {}
};

class TStubSessionProjects : public TSessionProjects {
 public:
  std::string NewCodeFor(const TIDObject&) override { NotInSession("NewCodeFor"); }
  std::string GetDocumentenDir() override { NotInSession("GetDocumentenDir"); }
  int OpenProjectCount() override { NotInSession("OpenProjectCount"); }
  TProject* GetOpenProject(int) override { NotInSession("GetOpenProject"); }
};

class TStubSessionInvoicing : public TSessionInvoicing {
 public:
  int GetOudFactuurNummer() override { NotInSession("GetOudFactuurNummer"); }
  TIDObject* FindBriefByID(int) override { NotInSession("FindBriefByID"); }
  TIDObject* FindBriefByClassId(int) override { NotInSession("FindBriefByClassId"); }
  void GetRegieFactuurBrieven(TIdList&) override { NotInSession("GetRegieFactuurBrieven"); }
};

// Notifications are not swallowed either: code under test that reports a changed or deleted object
// stops here unless the fake overrides that report, if only with an empty body.
class TStubCatalogueChanges : public TCatalogueChanges {
 public:
  void ArtikelVerwijderd(TArtikel&) override { NotInSession("ArtikelVerwijderd"); }
  void KlantChanged(TKlant&) override { NotInSession("KlantChanged"); }
  void DeleteKlant(TKlant&) override { NotInSession("DeleteKlant"); }
  TUndoFactory* GetUndoFactory() override { NotInSession("GetUndoFactory"); }
};
