// The session's look-ups as the model calls them: the catalogue handlers and
// settings that the one session owns. The session derives from this class;
// the model reaches it through the global below and links without it.
#pragma once

#include <string>

#include "All/zylBase.h"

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
};

// The program's session; nullptr before the start-up made it.
inline TBaseSessionData* gSessionData = nullptr;

inline TBaseSessionData& SessionData() {
  ZYL_ASSERT(gSessionData != nullptr, "de sessie is niet aangemaakt");
  return *gSessionData;
}
