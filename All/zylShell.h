// The helper routines that reach outside the program: web addresses and
// documents opened by the desktop, the single-instance probe, the temporary
// and special folders, embedded resources, version texts and deleting files,
// each failure as the system's Dutch text.
// Thread-safety: may be called from any thread (nothing here holds state).
#pragma once

#include <memory>
#include <string>

#include "All/zylBase.h"
#include "All/zylStream.h"

// The class library's error for a missing resource.
class EResNotFound : public Exception {
  using Exception::Exception;
};

// The Dutch text of a failed start (a shell result below 32); name is quoted.
std::string ShellExecuteErrorText(int code, const std::string& name);

// Opens a web address in the desktop's browser. Only http and https are
// opened; an address without a scheme ("www.x.nl", "localhost:8080/a") gets
// "HTTP://" in front; any other scheme (mailto:, file:, javascript: ...) is
// refused. Answers the empty text, or the message of the refusal or failure.
std::string OpenUrl(const std::string& address);
extern const char* const kOnlyWebAddressesText;

// Opens a document (by its path) with the desktop's program for it; the
// shell result (32 or more: success).
int ShellOpen(const std::string& fileName);

// Opens the document in the word processor, here the desktop's program for
// the file. available tells whether an opener could be reached; a failure
// after that raises EZylException with the Dutch text of the failure.
void OpenInWord(const std::string& fileName, bool& available);

// The blocks the program and its backup tool hold: the backup tool's while
// it runs (the program does not start meanwhile), the program's while its
// databases are open (the backup tool neither copies nor restores them
// meanwhile).
inline constexpr const char* kBackupToolBlock = "ZYLBACKUP367";
inline constexpr const char* kPalentorDatabasesBlock = "PALENTOR-DATABASES";

// Whether another program (or this one) holds the named single-instance block.
bool FileMappingExists(const std::string& name);

// The temporary folder with a trailing separator.
std::string TempFolder();
// The path of a special folder (CSIDL number); empty when there is none.
std::string ShellFolderPath(int csidl);

// A new memory stream (position 0) with the named entry of the zip archive
// held as the numbered resource; empty when the archive lacks the entry.
// A missing resource raises EResNotFound, a damaged archive EZylException.
std::unique_ptr<TMemoryStream> UnzipFromResource(int resourceNumber, const std::string& entryName);

// The version text of a file's version information; empty when the file does
// not exist.
std::string FileVersionText(const std::string& fileName);

// The name and version of the running system (e.g. "Debian GNU/Linux 12
// (bookworm)"), for the update check's user agent.
std::string WindowsVersionName();

// Deletes the file (a symbolic link as a link, never a folder); the empty
// text, or the system's text for the failure.
std::string DeleteFileWithMessage(const std::string& fileName);
// The system's Dutch text for an errno value.
std::string SysErrorMessage(int err);
