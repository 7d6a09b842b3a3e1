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
  // name (empty when not known). Without a lock file to be had (a folder
  // that cannot be written) the lock counts as taken.
  bool Neem(int projectId, std::string& houder);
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
  std::unique_ptr<platform::SharedLockFile> Open(int projectId, bool create);

  struct THouder {
    std::unique_ptr<platform::SharedLockFile> bestand;
    int aantal = 0;
  };
  std::string folder_;
  std::map<int, THouder> gehouden_;
  std::map<int, uint64_t> gelezen_;
};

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

  // Read-only while another workstation edits the project, or when a stored
  // field of it could not be read (a save would write over it).
  bool AlleenLezen() const { return houder_.has_value() || !onleesbaar_.empty(); }
  std::string Melding() const;

 private:
  TProjectSloten* sloten_ = nullptr;
  int projectId_ = -1;
  bool genomen_ = false;
  std::optional<std::string> houder_;
  std::string onleesbaar_;
};
