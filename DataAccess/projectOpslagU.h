// One project save of the data layer: a transaction of the user catalogue
// from its start to its commit, the tables it writes kept open for all their
// rows, and what a rolled-back save gives back to the project's objects.
// Main thread only, like the data layer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TChildGroup;
class TIDObject;
class TPrjComp;
class TKluisDatabase;
class TKluisSession;
class TKluisTable;
class TProject;

// A row deleted by id; a rolled-back save deletes it again at the next one.
struct TGewisteRij {
  std::string tabel;
  int id = -1;
};

class TKluisProjectOpslag {
 public:
  // Notes what the project's objects hold before the save (ids, changes),
  // then starts the transaction of the folder's database unless one runs.
  TKluisProjectOpslag(TKluisSession& session, const std::string& folder, TProject& project);
  // Closes the tables; a transaction still open is rolled back.
  ~TKluisProjectOpslag();
  TKluisProjectOpslag(const TKluisProjectOpslag&) = delete;
  TKluisProjectOpslag& operator=(const TKluisProjectOpslag&) = delete;

  // The table of the folder, opened at its first use in the save and kept
  // open until its end (names compare in any case).
  TKluisTable& Tabel(const std::string& naam);
  void Gewist(const std::string& tabel, int id) { gewist_.push_back({tabel, id}); }

  // Closes the tables and commits the transaction the save started; one the
  // disk did not confirm is committed all the same (CommitTransaction).
  void Commit();
  // Closes the tables and rolls the transaction back; the objects the save
  // stored for the first time are unstored again, those it found changed are
  // changed again. Answers the rows the save deleted whose objects are gone
  // from the project, to be deleted again by the next save.
  std::vector<TGewisteRij> Rollback();

 private:
  struct TStaat {
    int id = -1;
    bool teBewaren = false;
    bool memoGewijzigd = false;
  };
  void SluitTabellen();

  TKluisSession& session_;
  TKluisDatabase* database_ = nullptr;
  bool eigenTransactie_ = false;
  TProject& project_;
  std::string folder_;
  std::map<std::string, std::unique_ptr<TKluisTable>> tabellen_;
  // What each object held before the save, sorted by the object's address.
  std::vector<std::pair<const TIDObject*, TStaat>> staat_;
  // The groups' queues of new children before the save: a save empties them
  // as it stores the children, its rollback fills them again.
  std::vector<std::pair<TChildGroup*, std::vector<TPrjComp*>>> nieuweKinderen_;
  std::vector<TGewisteRij> gewist_;
};
