// The session's look-ups as the model calls them: the catalogue handlers and
// settings that the one session owns. The session derives from this class;
// the model reaches it through the global below and links without it.
#pragma once

#include <string>

#include "All/zylBase.h"
#include "All/zylMoney.h"

class TIDObject;
class TUnitHandler;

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
};

// The program's session; nullptr before the start-up made it.
inline TBaseSessionData* gSessionData = nullptr;

inline TBaseSessionData& SessionData() {
  ZYL_ASSERT(gSessionData != nullptr, "de sessie is niet aangemaakt");
  return *gSessionData;
}
