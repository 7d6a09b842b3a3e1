/*
 * Lists a folder's rich-text files, checks remembered settings and turns the state of a closing
 * dialog into its answer. BepaalKeuze fills a TFilesOpenResult whose modalResult the caller has
 * already set, and may change that to 2 when nothing was chosen.
 */
#include "UI/archive/core/projectDocumentenU.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "All/FileTreeCreater.h"
#include "All/zylText.h"
#include "UI/main/core/mainActiesU.h"

namespace ProjectDocumenten {

using MainActies::IsRtfNaam;

std::vector<TDocument> RtfDocumenten(const std::string& map) {
  std::vector<TDocument> documenten;
  const std::string basis = AddTrailingBackslash(map);
  // A folder that cannot be opened gives the same empty list as one without documents.
  DIR* d = basis.empty() ? nullptr : ::opendir(basis.c_str());
  if (d == nullptr) return documenten;
  while (dirent* e = ::readdir(d)) {
    const std::string naam = e->d_name;
    if (!IsRtfNaam(naam)) continue;
    struct stat st {};
    // lstat: a link is no regular file here, so it is never followed.
    if (::lstat((basis + naam).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    documenten.push_back({naam, LocalDateTime(st.st_mtime)});
  }
  ::closedir(d);
  // Compares character codes, so "Z.rtf" comes before "a.rtf".
  std::sort(documenten.begin(), documenten.end(),
            [](const TDocument& a, const TDocument& b) { return a.naam < b.naam; });
  return documenten;
}

TInstellingen LeesInstellingen(const std::vector<int>& opgeslagen, int kolomCount) {
  TInstellingen result;
  // Any other length gives all defaults; with three, each value is judged by itself: {7, 1, 1}
  // with two columns becomes action 0, column 1, direction 1.
  if (opgeslagen.size() != 3) return result;
  if (opgeslagen[0] >= Openen && opgeslagen[0] <= Mailen) result.actie = opgeslagen[0];
  if (opgeslagen[1] >= 0 && opgeslagen[1] < kolomCount) result.sorteerKolom = opgeslagen[1];
  result.sorteerRichting = opgeslagen[2] == 1 ? 1 : 0;
  return result;
}

std::vector<int> SchrijfInstellingen(const TInstellingen& instellingen) {
  return {instellingen.actie, instellingen.sorteerKolom, instellingen.sorteerRichting};
}

std::string TFilesOpenResult::GetFileName(int i) const {
  return AddTrailingBackslash(map_) + namen_.at(size_t(i));
}

void BepaalKeuze(TFilesOpenResult& result, int actie, const std::vector<std::string>& aangevinkt,
                 int aantalRijen, const std::string& geselecteerd) {
  result.SetNamen({});
  // A cancelled answer keeps its old actie and only loses its names.
  if (result.modalResult == 2) return;
  result.actie = actie;
  if (actie == Mailen) {
    if (aangevinkt.empty()) result.modalResult = 2;
    result.SetNamen(aangevinkt);
  } else if (aantalRijen == 0 || geselecteerd.empty()) {
    result.modalResult = 2;
  } else {
    result.SetNamen({geselecteerd});
  }
}

}  // namespace ProjectDocumenten
