// One editor per project: the lock a workstation holds while a window edits a
// project (its calculation, measurement statements, bookings or invoices),
// so that the other workstations open it read-only, and the project's save
// stamp, by which a workstation tells that its copy of a project is older
// than the stored one.
//
// Each project that was edited or saved has a small file of its own,
// <user catalogue>/projectsloten/<project id>.lck; it is never deleted (a
// deleted lock file would let two holders lock two files). Layout, little
// endian:
//
// offset | size | meaning
// -------+------+------------------------------------------------------------
//      0 |    8 | save stamp, unsigned: changed by every save that wrote rows
//      8 |    4 | process id of the last holder of the edit lock
//     12 |   64 | computer name of that holder, UTF-8, zero-filled
//
// Locks (open-file-description write locks, gone when the holder's process
// ends however it ends): byte 2^32 the edit lock, byte 2^32 + 1 held while
// the stamp is read and written anew.
//
// Every workstation that shares the data folder must be able to open every
// lock file for writing: the folder projectsloten gets the user catalogue's
// folder's rights and the files the same without execute (a group-shared
// data folder gives group-writable lock files), set after they are made so
// that no umask narrows them. A lock file that cannot be opened for writing
// all the same (another user's file without rights, a link, a folder) is
// never counted as a lock: the project opens read-only with what to do.
//
// Main thread only, like the data layer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class SharedLockFile;
}

class TProject;

class TProjectSloten {
 public:
  // folder: the user catalogue's folder.
  explicit TProjectSloten(std::string folder);
  ~TProjectSloten();
  TProjectSloten(const TProjectSloten&) = delete;
  TProjectSloten& operator=(const TProjectSloten&) = delete;

  // Takes the edit lock of the project for this process; nested takes share
  // it. False when another process holds it: houder is then its computer
  // name (empty when not known). False too when the lock file cannot be
  // had, or this workstation cannot write the data folder's files (it then
  // takes no lock at all): Onbereikbaar() then says why and what to do.
  bool Neem(int projectId, std::string& houder);
  // After a Neem that answered false: the message when the lock file could
  // not be had, empty when another process holds the lock.
  const std::string& Onbereikbaar() const { return onbereikbaar_; }
  // Undoes one Neem that answered true.
  void LaatLos(int projectId);
  bool HoudtZelf(int projectId) const { return gehouden_.count(projectId) > 0; }
  // Whether another process holds the edit lock (houder as with Neem).
  bool EldersBewerkt(int projectId, std::string& houder);

  // The stamp as stored (0 without a file).
  uint64_t Stempel(int projectId);
  // Notes the stamp as the project's stored data are read (call before the
  // read).
  void Gelezen(int projectId);
  // Gelezen, unless the project was read already.
  void GelezenAlsNieuw(int projectId);
  // After a save of the project that wrote rows: the stamp moves on. When it
  // had not moved since this workstation read the project, the new stamp
  // counts as read; otherwise the copy stays older than the stored project.
  void Opgeslagen(int projectId);
  // The stamp moved since the project was read here.
  bool Verouderd(int projectId);

  std::string Bestand(int projectId) const;

 private:
  std::string Map() const;
  // Makes the folder of the lock files (or widens its rights); answers the
  // rights of a lock file.
  unsigned MaakMap();
  // Never null; not open when the file cannot be had. Without create a file
  // this user may only read is opened for reading.
  std::unique_ptr<platform::SharedLockFile> Open(int projectId, bool create);

  struct THouder {
    std::unique_ptr<platform::SharedLockFile> bestand;
    int aantal = 0;
  };
  std::string folder_;
  std::map<int, THouder> gehouden_;
  std::map<int, uint64_t> gelezen_;
  std::string onbereikbaar_;
};

// Whether this workstation can write the data folder (the user catalogue's
// folder) and the files in it: the message saying which it cannot and what
// to do, empty when it can. Files of this user's with fewer rights than the
// folder gives are widened first (platform::FirstNotWritable).
std::string GeenSchrijfrechtenMelding(const std::string& folder);

// The message a read-only window shows while another workstation edits the
// project: "Dit project wordt op een andere plek bewerkt", its computer name
// where known.
std::string EldersBewerktMelding(const std::string& houder);

// How a window holds a project.
struct TBewerkOpties {
  // False for a window that opens read-only anyway: it takes no lock.
  bool bewerken = true;
  // False for a window opened on objects of the project already shown
  // elsewhere (a line found from a check): they are never put away.
  bool herlees = true;
};

// This workstation's right to edit a project while a window is open on it.
// Made as the window opens: it takes the project's edit lock, and puts away
// the project's calculation, bookings and invoices when another workstation
// stored the project since they were read here (and this one has nothing
// unsaved), so that they are read again. When another workstation holds the
// lock, the window opens read-only with Melding().
class TProjectBewerking {
 public:
  // None (no sloten, a project not stored yet): no lock is needed.
  TProjectBewerking(TProjectSloten* sloten, TProject& project, const TBewerkOpties& opties = {});
  ~TProjectBewerking();
  TProjectBewerking(const TProjectBewerking&) = delete;
  TProjectBewerking& operator=(const TProjectBewerking&) = delete;

  // Read-only while another workstation edits the project, when its lock
  // file cannot be had, or when a stored field of it could not be read (a
  // save would write over it).
  bool AlleenLezen() const {
    return houder_.has_value() || !onbereikbaar_.empty() || !onleesbaar_.empty();
  }
  std::string Melding() const;

 private:
  TProjectSloten* sloten_ = nullptr;
  int projectId_ = -1;
  bool genomen_ = false;
  std::optional<std::string> houder_;
  std::string onbereikbaar_;
  std::string onleesbaar_;
};
