// The rights of what is made in a folder: every file and folder the program
// and its engine make takes the rights of the folder it is made in, so that
// a data folder shared by a group stays writable for the whole group,
// whoever made a file in it and whatever umask that user had, and one kept
// private stays private. A folder 2770 gives files 0660 and folders 2770; a
// folder 0700 gives 0600 and 0700; a folder 0755 gives 0644 and 0755.
//
// - A file gets the folder's read and write bits (never execute), a folder
//   its bits with the set-group-id bit; the owner always reads and writes
//   (and enters a folder). Nothing goes beyond the folder's own rights.
// - What is made is also given the folder's group where that is not the
//   group it got (a folder without the set-group-id bit), as far as the
//   user belongs to that group.
// - A folder with the sticky bit (a scratch folder every user writes in,
//   such as /tmp) passes on no rights: what is made there is the owner's
//   alone (0600, 0700).
// - The rights are set after the make (fchmod), so the umask narrows
//   nothing; a file of this user's that has fewer rights (made by an older
//   version, or under a narrow umask) is widened to them as it is opened to
//   be written anew. Another user's file is left as it is.
// Thread-safe: no state.
#pragma once

#include <string>
#include <system_error>

namespace platform {

struct FolderRights {
  unsigned file = 0600;
  unsigned folder = 0700;
};

// The rights of what is made in the folder; the owner's alone when it
// cannot be looked at.
FolderRights RightsIn(const std::string& folder);
// The rights of what is made at path: those of the folder it is in.
FolderRights RightsAt(const std::string& path);

// Gives the open file (fd, at path) the rights of its folder: a file this
// process just made gets them exactly, one of this user's with fewer gets
// them on top of its own; the folder's group too. Answers false when the
// file's rights could not be set (another user's file, or the system
// refused); the file stays usable either way.
bool GiveFileRights(int fd, const std::string& path);
// The same with the rights given (a file that must have them, whatever its
// folder, or the group of another folder).
bool GiveFileRights(int fd, unsigned rights, const std::string& groupFolder);

// Gives what the folder (open as folderFd) holds under name, a file or a
// folder, the folder's rights as GiveFileRights does (for what was made
// relative to an open folder, or by a library that makes its own files);
// a link is left alone. GiveRightsTo does the same with a path.
bool GiveRightsAt(int folderFd, const std::string& name);
bool GiveRightsTo(const std::string& path);

// The rights of a file written anew under a temporary name and renamed over
// target: a new file gets its folder's; one that replaces a file keeps that
// file's rights (a private one stays private), and gets read and write for
// the group (and for others) where the folder lets the group (others) write
// in it, so a file an older version made narrower is shared again.
unsigned ReplacementRights(const std::string& target);

// Whether this user can write the folder and every file directly in it
// (what a program that writes the folder's files needs): the first one it
// cannot write, empty when none. A file of this user's with fewer rights
// than the folder gives is widened first (so that the others can write it).
std::string FirstNotWritable(const std::string& folder);

// Makes the folder and every folder missing above it, each with the rights
// of the folder it is made in (a folder that is there keeps its own). True
// when path is a folder now (also when it was one already); otherwise ec
// says why.
bool MakeFolders(const std::string& path, std::error_code& ec);

}  // namespace platform
