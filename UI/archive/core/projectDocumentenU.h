// The project documents dialog's rules without widgets: which files of a
// folder it lists, its remembered settings, what its answer holds, and
// handing the chosen documents to the user's mail program.
// Thread-safety: free functions without state; the answer is one caller's.
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "platform/mailClient.h"

namespace ProjectDocumenten {

// The actions of the dialog's radio buttons.
enum TActie : int { Openen = 0, OpenenInWord = 1, Mailen = 2 };

struct TDocument {
  std::string naam;  // relative to the folder
  TDateTime datum = 0;
};

// The rich-text documents (".rtf" in any letter case) directly in the
// folder: regular files only; a link, also one to a document, is neither
// listed nor followed. Sorted by name.
std::vector<TDocument> RtfDocumenten(const std::string& map);

// The remembered settings: the action (any value but 0, 1 or 2 gives 0),
// the sort column (kept only when it is a column) and the direction.
struct TInstellingen {
  int actie = Openen;
  int sorteerKolom = 0;
  int sorteerRichting = 0;
};
TInstellingen LeesInstellingen(const std::vector<int>& opgeslagen, int kolomCount);
std::vector<int> SchrijfInstellingen(const TInstellingen& instellingen);

// The dialog's answer, owned by its caller.
class TFilesOpenResult {
 public:
  explicit TFilesOpenResult(std::string map) : map_(std::move(map)) {}
  const std::string& Map() const { return map_; }
  int Count() const { return int(namen_.size()); }
  // The folder with a trailing separator and the i-th chosen name.
  std::string GetFileName(int i) const;
  const std::vector<std::string>& Namen() const { return namen_; }
  void SetNamen(std::vector<std::string> namen) { namen_ = std::move(namen); }
  int modalResult = 0;
  int actie = Openen;

 private:
  std::string map_;
  std::vector<std::string> namen_;
};

// What a closed dialog chose: nothing for a cancelled one; in e-mail mode
// the ticked files (none: modal result 2); otherwise the selected row's file
// (no data rows: modal result 2).
void BepaalKeuze(TFilesOpenResult& result, int actie, const std::vector<std::string>& aangevinkt,
                 int aantalRijen, const std::string& geselecteerd);

}  // namespace ProjectDocumenten
