// Document folders of archived projects: each folder zipped into one archive
// inside it (named after the folder, "P1234/P1234.zip") and unzipped again
// when the project comes back; and the close-down run that compresses a few
// folders of archived projects at a time.
// Not thread-safe: one run at a time, on the thread that calls it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataAccess/zylSessionArchiefU.h"

class TLogger;
class TBaseProgressInfo;

// Zips and unzips one project folder.
class TArchiefHandler {
 public:
  // The folder must be absolute; a missing folder raises
  // "'<folder>' bestaat niet in archiefhandler".
  explicit TArchiefHandler(const std::string& folder);

  std::string GetProjectCode() const;
  std::string ZipFileName() const;
  // Zips every file and folder of the tree (links are neither followed nor
  // zipped) into the archive, written beside the folder under a temporary
  // name and checked before it takes its place; then deletes the files that
  // are verified in the archive and the folders left empty. False with
  // error on failure, nothing deleted then.
  bool Zip(TLogger& logger, std::string& error);
  // Unpacks the archive into the folder and deletes it when every entry was
  // written. A hostile or damaged archive is refused and stays.
  bool Unzip(TLogger& logger, std::string& error);

  // The masks of files stored without compression: already compressed.
  static const std::vector<std::string>& StoreOnlyMasks();

 private:
  std::string folder_;  // no trailing separator
};

struct TArchiefInfo {
  std::string naam;
  std::string pad;
};

// Finds the folders of archived projects below a root folder and compresses
// a limited number of them per run.
class TPrjsInArchiefHandler {
 public:
  using TCanCompress = std::function<bool(const std::string& folderName)>;
  TPrjsInArchiefHandler(const std::string& rootFolder, TBaseProgressInfo* progress,
                        TCanCompress canCompress);

  // Compresses the first `maximum` folders found (all for 0 or less);
  // answers the progress position after the last one.
  int Compress(TLogger& logger, int maximum);
  const TArchiefInfo* GetInfo(int i) const;
  int InfoCount() const { return int(infos_.size()); }

 private:
  void Scan();
  std::string root_;
  TBaseProgressInfo* progress_;
  TCanCompress canCompress_;
  std::vector<TArchiefInfo> infos_;
};

// The session's close-down step: at most two folders per run, nothing logged.
int CompressArchivedProjectFolders(const std::string& rootFolder, TBaseProgressInfo& progress,
                                   const TPrjsInArchiefHandler::TCanCompress& canCompress);
