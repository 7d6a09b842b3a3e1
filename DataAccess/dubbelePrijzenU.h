// Repair of articles that share one price row: user-made duplicates of a
// changed program article are deleted and their references pointed at the
// kept article, or each user-made article gets a price of its own; then the
// user's price rows no article uses are deleted. Counts what it changed.
// Thread-safety: the main thread only (it uses tempIds and the session's
// lists).
#pragma once

#include <string>
#include <vector>

#include "All/Intlist.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"

class TKluisData;
class TLogger;
class TZylSessionCatalogus;

struct TDubbelePrijzenResult {
  // The messages of the groups that could not be repaired, one per line.
  std::string message;
  int noGroups = 0;
  // Articles in duplicate groups, less those of groups repaired by deletion.
  int problems = 0;
  int articlesDeleted = 0;
  int bookingsChanged = 0;
  int calcArticlesChanged = 0;
  int pricesDeleted = 0;
  int newPrices = 0;
};

// The sum of the five change counters.
int DubbelePrijzenTotaal(const TDubbelePrijzenResult& result);
bool HeeftDubbelePrijzen(const TDubbelePrijzenResult& result);

struct TFixArtikelenResult {
  std::string message;
  bool repaired = false;
};

struct TFixArtsAllZyl2Result {
  std::string message;
  int count = 0;
};

// What the repair asks of the data layer.
class TDubbelePrijzenData {
 public:
  virtual ~TDubbelePrijzenData() = default;
  // Deletes the rows of the table in the catalogue whose stored ids are
  // listed, logging what it does; answers the rows deleted.
  virtual int DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                          TLogger* logger) = 0;
  // Points the user's calculation articles and article bookings at the new
  // article; answers how many of each changed.
  virtual void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                                int& concrAantal) = 0;
  // Every price row of the catalogue, as new objects owned by the list.
  virtual void LoadArtikelPrijzenVanCatalogue(int catalogue, TArtikelPrijsListO& list) = 0;
};

// The repair's side of the data layer.
class TKluisDubbelePrijzenData : public TDubbelePrijzenData {
 public:
  explicit TKluisDubbelePrijzenData(TKluisData& data) : data_(data) {}
  int DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                  TLogger* logger) override;
  void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                        int& concrAantal) override;
  void LoadArtikelPrijzenVanCatalogue(int catalogue, TArtikelPrijsListO& list) override;

 private:
  TKluisData& data_;
};

class TDubbelePrijzen {
 public:
  // Without a logger every line is dropped.
  TDubbelePrijzen(TZylSessionCatalogus& sessie, TDubbelePrijzenData& data,
                  TLogger* logger = nullptr);
  ~TDubbelePrijzen();
  TDubbelePrijzen(const TDubbelePrijzen&) = delete;
  TDubbelePrijzen& operator=(const TDubbelePrijzen&) = delete;

  // The whole repair; the counts gathered reach result also when a step
  // fails.
  void Run(TDubbelePrijzenResult& result);
  // The groups of articles that share a price, in the order of their price
  // ids (each at least two articles).
  void FindGroups(TArtikelListListO& groups);
  int CountGroups();
  void FixGroupWithProgramArticle(TArtikelList& group, TIntList& deleteIds,
                                  TFixArtikelenResult& fixResult);
  void GiveOwnPrices(TArtikelList& group, TFixArtsAllZyl2Result& fixResult);
  int DeleteOrphanPrices();

 private:
  void LogArtikel(TArtikel& artikel);

  TZylSessionCatalogus& sessie_;
  TDubbelePrijzenData& data_;
  std::unique_ptr<TLogger> ownLogger_;
  TLogger* logger_;
  TDubbelePrijzenResult work_;
};

// The duplicate-price step of the periodic check: the repair into result
// with a dropped log, and its verdict written to that log.
void RepairDubbelePrijzen(TZylSessionCatalogus& sessie, TDubbelePrijzenData& data,
                          TDubbelePrijzenResult& result);

// Every visible article of a hidden supplier goes through the session's
// article removal; the article index is rebuilt once, also on failure.
void RemoveArtikelenVanVerborgenProducenten(TZylSessionCatalogus& sessie);
