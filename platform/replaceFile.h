// A file made anew under a temporary name in its target's folder and put in
// place only when it is complete: a reader never sees half a file, and a
// failed or abandoned write leaves nothing behind.
#pragma once

#include <string>

#include "platform/zylError.h"

namespace platform {

// A file that cannot be made, written or put in place; the message names the
// file and the system's reason.
class EFileWriteError : public EZylError {
 public:
  using EZylError::EZylError;
};

class TReplacingFile {
 public:
  // Creates the temporary file beside the target, with the rights of the
  // file it replaces or of its folder (platform/folderRights.h);
  // raises EFileWriteError when the folder cannot take it.
  explicit TReplacingFile(std::string target);
  // An uncommitted temporary file is removed.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  const std::string& TempName() const { return tempName_; }
  const std::string& Target() const { return target_; }
  // Writes all bytes to the temporary file.
  void Write(std::string_view bytes);
  // Closes the temporary file so that another writer can fill it by name.
  void CloseForOtherWriter();
  // Flushes the temporary file to disk and renames it to the target (a file
  // of that name is replaced); raises EFileWriteError on failure, after which
  // the temporary file is gone.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& what);

  std::string target_;
  std::string tempName_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace platform
