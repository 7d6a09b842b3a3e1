// TKluisLineStore: the data layer's TLineStore over the shared connection.
// The rows below a calculation's main parts as the line loader reads them:
// memory tables of ids, the joined statements, the row readers, and the
// rows read ahead per table for a whole calculation (kluisDataProject.cpp).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "DataAccess/vooruitGelezenU.h"
#include "classes/ports/lineStore.h"

class TAfmeting;
class TBaseCalc;
class TBaseCalc;
class TBaseCalc;
class TBaseCalc;
class TBaseCalc;

class TKluisLineStore : public TLineStore {
 public:
  // Forgets the rows read ahead of a table whenever a writer writes it.
  explicit TKluisLineStore(TKluisConnection& db);
  TKluisLineStore(const TKluisLineStore&) = delete;
  TKluisLineStore& operator=(const TKluisLineStore&) = delete;

  // "aantal" for a count, "lengte" for a perimeter.
  static std::string LosseBewerkingAfmetingVeld(const TAfmeting& afmeting);
  TMemIdTabel* AcquireMemTable() override;
  void ReleaseMemTable(TMemIdTabel* tabel) override;
  std::unique_ptr<TDataRij> OpenRegelKinderen(const std::string& tabel, TMemIdTabel& ids) override;
  std::unique_ptr<TDataRij> OpenConcrArtikelen(TMemIdTabel& ids, int bewerkingClassId) override;
  void ReadConcrBouwdeel(TDataRij& rij, TProjectDeelRegel& regel, TPrjCompList& list) override;
  // False when the row names a formula the session lacks: the operation is
  // then dropped.
  bool ReadConcrBewerking(TDataRij& rij, TconcrBewerking& bewerking) override;
  void ReadLosseBewerking(TDataRij& rij, TConcrBewEigenAfmeting& bewerking) override;
  void ReadConcrArtikel(TDataRij& rij, TconcrBewerking& bewerking) override;
  void RecreateMemTablePool() override { db_.RecreateMemTablePool(); }

  // Reads what lies below the calculation's main parts ahead, one statement
  // per table: the loaders of its parts, lines, their building parts,
  // operations and articles take their rows from there, once each, instead
  // of running a statement per part or line.
  void LeesBoomVooruit(TBaseCalc& calc, const std::vector<int>& hoofddelen);
  // The parent's rows read ahead when they are there, else statement n.
  std::unique_ptr<TDataRij> RijenVan(TGelezenTabel TBoomVooruit::*tabel, int ouder, int soort,
                                     int n, const TSqlArgs& args);
  // Drops the rows read ahead when the table is one below a calculation
  // (any table when empty).
  void VergeetVooruitGelezenRijen(const std::string& tabel);

 private:
  void LeesVooruit(TGelezenTabel& tabel, const std::string& naam, const std::string& kolom,
                   const std::vector<int>& ouders);
  bool AlleVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel, const std::vector<int>& ouders,
                          int soort) const;
  TGelezenRijen NeemVooruitGelezen(TGelezenTabel TBoomVooruit::*tabel,
                                   const std::vector<int>& ouders, int soort);

  TKluisConnection& db_;
  std::unique_ptr<TBoomVooruit> vooruit_;
  // The line loader's id tables handed out.
  std::vector<std::unique_ptr<TMemIdTabel>> idTabellen_;
};
