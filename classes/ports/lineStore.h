// The data layer's side of the line loader: the lines' building parts,
// operations and articles read for many lines at once through a pooled
// in-memory table of their ids.
#pragma once

#include <memory>
#include <string>

#include "classes/ports/dataStores.h"

class TPrjCompList;
class TProjectDeelRegel;
class TConcrBewEigenAfmeting;
class TconcrBewerking;

// A pooled in-memory table of ids (one integer column memID with a primary
// index) that queries join with.
class TMemIdTabel {
 public:
  virtual ~TMemIdTabel() = default;
  virtual void AddId(int id) = 0;
};

// The rows of a query, read one by one.
class TDataRij {
 public:
  virtual ~TDataRij() = default;
  // Moves to the next row (the first at the first call); false at the end.
  virtual bool Next() = 0;
  virtual int GetInt(const std::string& column) = 0;
};

class TLineStore {
 public:
  virtual ~TLineStore() = default;

  // A free in-memory id table from the pool (never nullptr), and giving it
  // back.
  virtual TMemIdTabel* AcquireMemTable() = 0;
  virtual void ReleaseMemTable(TMemIdTabel* tabel) = 0;
  // Replaces the pool of memory tables by a new one.
  virtual void RecreateMemTablePool() = 0;
  // Statement 60: every column of the table joined with the id table on
  // memID = projectdeelRegelId, ordered by volgnr.
  virtual std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& tabel,
                                                      TMemIdTabel& ids) = 0;
  // Statement 61: every column of concrArtikel joined with the id table on
  // memID = concrBewerking, for the operation class.
  virtual std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& ids,
                                                       int bewerkingClassId) = 0;
  // The current row: a new concrete building part of the line appended to
  // the list (which owns it), an operation's and a loose operation's fields,
  // and the operation's article (put into its group 0).
  virtual void ReadConcrBouwdeel(TDataRij& rij, TProjectDeelRegel& regel, TPrjCompList& list) = 0;
  // False when the row is to be dropped (it names a formula that is gone).
  virtual bool ReadConcrBewerking(TDataRij& rij, TconcrBewerking& bewerking) = 0;
  virtual void ReadLosseBewerking(TDataRij& rij, TConcrBewEigenAfmeting& bewerking) = 0;
  virtual void ReadConcrArtikel(TDataRij& rij, TconcrBewerking& bewerking) = 0;
};

inline TLineStore& LineStore() { return DataStore(gDataStores.lines); }
