// Zipping and unzipping project document folders on the verified zip unit.
#include "DataAccess/archiefU.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "All/log.h"
#include "All/loggerU.h"
#include "All/zipArchiveU.h"
#include "All/zylBase.h"
#include "All/zylText.h"
#include "classes/progressInfoU.h"

namespace {

namespace fs = std::filesystem;

// The unit's messages.
constexpr const char* kBestaatNiet = "%s bestaat niet in archiefhandler";
constexpr const char* kRootBestaatNiet = "De directory %s in archievenhandler bestaat niet";
constexpr const char* kGeenProgress = "Er is geen progressinfo in archievenHandler";
constexpr const char* kGeenCallback = "De callback canCompress is niet geinitialiseerd";
constexpr const char* kFoutInArchief = "Fout bij het in het archief zetten van %s";

std::string WithoutTrailingSeparator(std::string folder) {
  // Stopping at one character keeps the root "/" whole; "/data/P1234//" becomes "/data/P1234", and
  // an empty string stays empty.
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  return folder;
}

std::string LastName(const std::string& folder) {
  std::string f = WithoutTrailingSeparator(folder);
  auto slash = f.find_last_of("/\\");
  return slash == std::string::npos ? f : f.substr(slash + 1);
}

// lstat looks at a link itself, so a link to a directory answers false, as does a missing path.
// Pass the path without a trailing separator, because with one the system resolves the link first.
bool IsDirectoryNoLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The form of a project code: "P" followed by at least two digits.
bool LooksLikeProjectCode(const std::string& name) {
  // "P12" passes; "P1", "p12" and "P12a" do not. The unsigned char parameter matters because
  // isdigit is undefined for negative values.
  return name.size() > 2 && name[0] == 'P' &&
         std::all_of(name.begin() + 1, name.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// ---- TArchiefHandler ----

TArchiefHandler::TArchiefHandler(const std::string& folder)
    : folder_(WithoutTrailingSeparator(folder)) {
  ZYL_ASSERT(!folder_.empty() && (folder_[0] == '/' || folder_[0] == '\\'),
             "De map van de archiefhandler is geen volledig pad");
  // A symbolic link to a folder is refused here with the same message as a missing one.
  if (!IsDirectoryNoLink(folder_)) throw EZylException(Format(kBestaatNiet, SingleQuoted(folder_)));
}

std::string TArchiefHandler::GetProjectCode() const {
  return LastName(folder_);
}

std::string TArchiefHandler::ZipFileName() const {
  return folder_ + "/" + GetProjectCode() + ".zip";
}

const std::vector<std::string>& TArchiefHandler::StoreOnlyMasks() {
  static const std::vector<std::string> masks = {"*.jpeg", "*.jpg", "*.png",
                                                 "*.mp3",  "*.zip", "*.avi"};
  return masks;
}

bool TArchiefHandler::Zip(TLogger& logger, std::string& error) {
  error.clear();
  logger.LogFmt("Zippen. Projectcode: %s", SingleQuoted(GetProjectCode()));
  logger.LogFmt("Zippen. Zipname: %s", SingleQuoted(ZipFileName()));
  logger.LogFmt("Zippen. Files: %s", SingleQuoted("*.*"));
  // Relative to the folder, as the tree calls below take it, while WriteVerified gets the full
  // path.
  std::string archiveName = GetProjectCode() + ".zip";
  std::vector<zipArchive::TreeEntry> entries;
  zipArchive::WriteOptions options;
  options.storeOnlyMasks = StoreOnlyMasks();
  // Beside the folder, so the walk never meets the half-written archive.
  options.tempFolder = fs::path(folder_).parent_path().string();
  // The write runs only after a complete collection, and either failure returns before
  // RemoveZipped, so the documents stay.
  if (!zipArchive::CollectTree(folder_, archiveName, entries, error) ||
      !zipArchive::WriteVerified(folder_, entries, ZipFileName(), options, error)) {
    logger.Log("Fout in zipArchief: " + error);
    return false;
  }
  // Must stay after the verified write, since from here on the archive holds the only copy of the
  // files removed.
  zipArchive::RemoveZipped(folder_, entries, {archiveName});
  return true;
}

bool TArchiefHandler::Unzip(TLogger& logger, std::string& error) {
  error.clear();
  logger.LogFmt("Unzippen van %s", SingleQuoted(ZipFileName()));
  if (!zipArchive::UnzipSafe(ZipFileName(), folder_, error)) {
    logger.Log("Fout in unzipArchief: " + error);
    return false;
  }
  logger.LogFmt("Wissen van het zipbestand %s", SingleQuoted(ZipFileName()));
  std::error_code ec;
  // remove answers false without an error code when the file was not there, so both results are
  // tested. A failure here comes after unpacking: the documents are already back in the folder.
  if (!fs::remove(ZipFileName(), ec) || ec) {
    error = ec ? ec.message() : "Kan " + SingleQuoted(ZipFileName()) + " niet wissen";
    return false;
  }
  return true;
}

// ---- TPrjsInArchiefHandler ----

TPrjsInArchiefHandler::TPrjsInArchiefHandler(const std::string& rootFolder,
                                             TBaseProgressInfo* progress, TCanCompress canCompress)
    : root_(WithoutTrailingSeparator(rootFolder)),
      progress_(progress),
      canCompress_(std::move(canCompress)) {
  // These checks precede Scan, which walks root_ and calls canCompress_; calling an empty
  // std::function would throw.
  ZYL_ASSERT(progress_ != nullptr, kGeenProgress);
  ZYL_ASSERT(bool(canCompress_), kGeenCallback);
  ZYL_ASSERT(IsDirectoryNoLink(root_), Format(kRootBestaatNiet, SingleQuoted(root_)));
  Scan();
}

void TPrjsInArchiefHandler::Scan() {
  std::vector<zipArchive::TreeEntry> entries;
  std::string error;
  zipArchive::CollectTree(root_, "", entries, error);
  for (const auto& e : entries) {
    // Folder names end in a slash, so exactly one slash means a direct child of the root: "P1234/"
    // is taken, "P1234/foto/" is not.
    if (!e.folder || std::count(e.name.begin(), e.name.end(), '/') != 1) continue;
    std::string name = e.name.substr(0, e.name.size() - 1);
    if (!LooksLikeProjectCode(name) || !canCompress_(name)) continue;
    // Compared with the case as it is: "p1.ZIP" is not the archive.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(root_ + "/" + name + "/" + name + ".zip", ec))) continue;
    infos_.push_back({name, root_ + "/" + name});
  }
}

const TArchiefInfo* TPrjsInArchiefHandler::GetInfo(int i) const {
  // The list is filled only during construction, so the pointer stays good as long as the handler
  // does.
  return i >= 0 && i < InfoCount() ? &infos_[size_t(i)] : nullptr;
}

// The list is not shortened or rescanned here, so a second call starts again at the same first
// folders; a new handler leaves out those that have their archive by then.
int TPrjsInArchiefHandler::Compress(TLogger& logger, int maximum) {
  if (infos_.empty()) return 0;
  int n = InfoCount();
  // Percentages are taken over all n folders, not over count: with 5 found and a maximum of 2 the
  // position goes 0, 20, 40 and 40 is returned.
  int count = maximum <= 0 ? n : std::min(maximum, n);
  int position = 0;
  for (int i = 0; i < count; ++i) {
    const TArchiefInfo& info = infos_[size_t(i)];
    // Asked again because the answer may have changed since Scan. A refused folder still uses up
    // one of the count.
    if (canCompress_(info.naam)) {
      progress_->SetMessage(info.naam);
      progress_->SetPosition(float(i * 100 / n));
      try {
        TArchiefHandler handler(info.pad);
        std::string error;
        // Zip has already logged the reason; this line adds which project it was.
        if (!handler.Zip(logger, error)) logger.LogFmt(kFoutInArchief, info.naam);
      } catch (const Exception& e) {
        // One project's archive failing leaves the others to pack; the log
        // keeps why.
        logger.LogFmt(kFoutInArchief, info.naam);
        logger.Log(ErrorMessageText(e));
      }
    }
    // Moves on after a refused or failed folder too, so the result tells how far the walk came,
    // not how many archives were made.
    position = (i + 1) * 100 / n;
    progress_->SetPosition(float(position));
  }
  return position;
}

int CompressArchivedProjectFolders(const std::string& rootFolder, TBaseProgressInfo& progress,
                                   const TPrjsInArchiefHandler::TCanCompress& canCompress) {
  TdummyLogger logger;
  TPrjsInArchiefHandler handler(rootFolder, &progress, canCompress);
  // Each call scans afresh, so folders zipped by an earlier run drop out and the next two get
  // their turn.
  return handler.Compress(logger, 2);
}
