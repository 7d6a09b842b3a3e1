// The periodic offer to move old delivered and time-and-material projects to
// the archive, and its 32-byte settings block of the settings record.
// Not thread-safe: the session runs it on the main thread at close-down.
#pragma once

#include <functional>
#include <memory>

#include "All/zylDates.h"
#include "classes/zylSettingsU.h"

class TProjectList;
class TZylSession;
class TSessionOudeProjectenCheck;

// The settings block, little-endian, read and written field by field:
//
//   offset | width  | content
//   0      | byte   | initialised flag (0: the defaults apply)
//   4      | int32  | minimum age in days since the project's start date
//   8      | byte   | check switched on
//   16     | double | time of the last completed check (EmptyDate: never)
//   24     | int32  | interval in days between checks
//
// Bytes 1-3, 9-15 and 28-31 are reserved and kept as read.
struct TOudeProjectenSettings {
  bool initialised = true;
  int minimumLeeftijd = 100;
  bool aan = true;
  TDateTime laatsteControle = EmptyDate;
  int interval = 7;

  static TOudeProjectenSettings Read(const TOldPrjsBlock& block);
  // Writes the fields into block, leaving its reserved bytes.
  void Write(TOldPrjsBlock& block) const;
};

// What the check needs of the session.
class TOudeProjectenSession {
 public:
  virtual ~TOudeProjectenSession() = default;
  virtual TOldPrjsBlock GetOldPrjsSettings() = 0;
  virtual void SetOldPrjsSettings(const TOldPrjsBlock& block) = 0;
  // The projects in state 2 (delivered) and the time-and-material projects.
  virtual void GetOpgeleverdeProjecten(TProjectList& list) = 0;
  // Moves the projects to the archive in one operation.
  virtual void MoveToArchief(TProjectList& projecten) = 0;
};

class TOldPrjsInFacturenHandler {
 public:
  explicit TOldPrjsInFacturenHandler(TOudeProjectenSession& session,
                                     std::function<TDateTime()> clock = Now)
      : session_(session), clock_(std::move(clock)) {}

  static TOudeProjectenSettings GetDefaults() { return {}; }
  static bool IsValid(const TOudeProjectenSettings& settings, TDateTime now);
  void LoadSettings();
  void StoreSettings();
  const TOudeProjectenSettings& Settings() const { return settings_; }
  // Offers the old projects when the check is due; answers how many the user
  // chose (0 when nothing was offered or chosen).
  int Run();
  // Lets the user edit a block (the settings dialog's copy).
  static int EditSettings(uint8_t (&block)[32]);

 private:
  TOudeProjectenSession& session_;
  std::function<TDateTime()> clock_;
  TOldPrjsBlock block_{};
  TOudeProjectenSettings settings_;
};

// The session's close-down call: 1 when projects were chosen, else 2.
int RunOldProjectsCheck(TOudeProjectenSession& session);

// The session's check on its own ground: the candidates are the session's
// delivered and time-and-material projects (the open projects the data layer
// loaded), and the chosen ones go to the archive through the data layer.
// Either may be replaced (a caller with projects of its own); without a data
// layer there is nothing to offer.
std::unique_ptr<TSessionOudeProjectenCheck> NewSessionOudeProjectenCheck(
    TZylSession& session, std::function<void(TProjectList&)> opgeleverd = {},
    std::function<void(TProjectList&)> naarArchief = {});
