// The session's settings as the model reads them: defaults of new projects
// and invoices, the running number, and switches kept in the settings record.
#pragma once

#include <cstdint>
#include <string>

#include "All/zylMoney.h"
#include "classes/ports/sessionRoles.h"

class TSessionSettings {
 public:
  virtual ~TSessionSettings() = default;

  // The id of the default length unit, kept in the settings record.
  virtual int GetStandaardLengteEenheidId() = 0;
  virtual void SetStandaardLengteEenheidId(int id) = 0;
  // The settings' beep switch, consulted before every standard message.
  virtual bool BeepEnabled() = 0;
  // The next number of the session's running counter (new quote numbers).
  virtual int NextVolgnummer() = 0;
  // Defaults of a new project (money values): the hourly wage of a price kind
  // (0 purchase, 1 sale; other kinds 0), the material-cost percentage and
  // the percentage of the default VAT value (19 when none is set).
  virtual TMoney GetStandaardUurloon(int kind) = 0;
  virtual TMoney GetStandaardPercMatKosten() = 0;
  virtual TMoney GetBtwPercentage() = 0;
  // Hours × 10000; 37.5 hours when the setting is below 10 hours.
  virtual int64_t GetWerktijdPerWeek() = 0;
  // The byte kept under a key in the settings (an unknown key answers 0),
  // and storing it.
  virtual uint8_t GetKeyedFlag(int key) = 0;
  virtual void SetKeyedFlag(int key, uint8_t value) = 0;
  // The setting that holds the active profile's id (-1 for none).
  virtual int GetActiefProfielId() = 0;
  virtual void SetActiefProfielId(int id) = 0;
  // The settings of new invoices: the prefix ("F" by default), the number of
  // digits of the sequence number (4..9, else 6) and the numbering mode (0
  // one series per prefix, 1 a series per prefix and year).
  virtual std::string GetFactuurPrefix() = 0;
  virtual int GetFactuurNummerLengte() = 0;
  virtual int GetFactuurNummeringPerJaar() = 0;
};

inline TSessionSettings& SessionSettings() {
  return SessionRole(gSessionRoles.settings);
}
