// The project archive window's rules without widgets: its columns and cell
// texts, when each action is enabled, the refused deletion and the question
// before it, the reactivation dialog's header, and the documents of an
// archived project, whose folder may be packed into its archive zip.
// Thread-safety: GUI thread only (projects and the session are).
#pragma once

#include <string>
#include <vector>

class TProject;
class TProgramSession;

namespace ArchiefRegels {

inline constexpr int KolomCount = 8;
// The grid's tag under which its layout is remembered.
inline constexpr int GridTag = 21;

struct TKolom {
  const char* titel;
  int breedte;  // default width in percent
  bool gecentreerd;
  bool datum;  // sorts as a date
};
const TKolom& Kolom(int kolom);
std::string CelTekst(TProject& project, int kolom);

// Whether the named action (its object name) is enabled with the selected
// project (nullptr: none); an action without a rule is always enabled.
bool IsEnabled(const std::string& actie, TProject* project);

// Empty when the project may be deleted; else why not.
std::string WisVerbod(TProject& project);
inline constexpr const char* kWisCaption = "Project uit archief verwijderen";
std::string WisVraag(TProject& project);

// The reactivation dialog's header: the project's code and the caption of
// the main window's tab of its state, each in single quotes.
std::string TerugzetKop(TProject& project);

// The folder of the project's documents: its own folder, or the session's
// documents folder when that does not exist. Empty when neither is known.
std::string DocumentMap(TProject& project, TProgramSession& session);

// A document folder opened for reading: its archive zip, when there is one,
// unpacked by Open and packed again by Sluit. A zip the unpacking refuses
// stays as it was and Open answers false with the message to show; a
// failed packing leaves the files unpacked and Sluit answers its message.
class TUitgepakteMap {
 public:
  explicit TUitgepakteMap(std::string map) : map_(std::move(map)) {}
  // False with the lines to show when the zip was refused.
  bool Open(std::vector<std::string>& melding);
  bool Uitgepakt() const { return uitgepakt_; }
  // Packs the folder again when Open unpacked it; false with the lines to
  // show when that failed.
  bool Sluit(std::vector<std::string>& melding);

 private:
  std::string map_;
  bool uitgepakt_ = false;
};

// Makes an archived project active again: cleared of its archive flag and
// saved first (a failed save leaves it archived and raises), then handed to
// the session's open projects, and its document folder unpacked. Unpacking
// problems come back as the lines to show; the project is active regardless.
std::vector<std::string> MaakWeerActief(TProgramSession& session, TProject& project);

}  // namespace ArchiefRegels
