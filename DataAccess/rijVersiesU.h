// The change check of rows that several workstations store: customers,
// staff, suppliers, user articles, user norms and projects. Per row it keeps
// the values of the columns as this workstation read them (or last wrote
// them); a store compares the stored row with them before it writes, so that
// it never overwrites unseen what another workstation stored since. Nothing
// is locked while a row is merely shown: the engine's record lock is held
// only from the edit that compares to the post that writes.
// Main thread only, like the data layer.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "classes/eldersGewijzigdU.h"
#include "dbengine/dataset/fields.h"

class TDataSet;
class TField;

// What a store of a watched row brings for its check: how the record is
// named to the user, and how the object reads a row (its own reader), so that
// a refused store leaves the other workstation's values in the object.
struct TRijControle {
  std::string soort;
  std::string naam;
  std::function<void(TDataSet&)> herlees;
};

class TRijVersies {
 public:
  TRijVersies() = default;
  TRijVersies(const TRijVersies&) = delete;
  TRijVersies& operator=(const TRijVersies&) = delete;

  // Whether rows of the table are kept (any case).
  static bool Bewaakt(const std::string& tabel);

  // The row ds stands on, read into its object now: every column but the
  // BLOBs, the id and the bookkeeping (versie, laatstGeopend).
  void Gelezen(int catalogue, const std::string& tabel, int id, TDataSet& ds);
  // After this workstation wrote the columns of the row ds stands on: their
  // values as stored now.
  void Geschreven(int catalogue, const std::string& tabel, int id, TDataSet& ds,
                  const std::vector<std::string>& kolommen);
  void Vergeet(int catalogue, const std::string& tabel, int id);
  bool IsGelezen(int catalogue, const std::string& tabel, int id) const;

  // The store of the columns of a row in edit state (ds holds the stored
  // row, locked): empty when every one of them that was read still holds
  // its value as read; otherwise the columns another workstation changed.
  // A project's totals, worked out anew wherever it is read in full, never
  // count as changed.
  std::vector<TEldersGewijzigdeKolom> AndersOpgeslagen(
      int catalogue, const std::string& tabel, int id, TDataSet& ds,
      const std::vector<std::string>& kolommen) const;
  // The values of the columns as stored (ds before this workstation's edit).
  static std::map<std::string, TFieldValue> Opgeslagen(TDataSet& ds,
                                                       const std::vector<std::string>& kolommen);
  // After this workstation's edit of the row: drops from anders the columns
  // it writes with the value stored now (both sides agree: no conflict).
  static void ZelfdeGeschreven(TDataSet& ds, const std::map<std::string, TFieldValue>& opgeslagen,
                               std::vector<TEldersGewijzigdeKolom>& anders);
  // After AndersOpgeslagen found changes and this workstation's values were
  // written into the row being edited: each column whose value it leaves as
  // read gets the stored value (opgeslagen) back, the controle's reader
  // reads the result into the object, the edit is cancelled and the stored
  // row counts as read from now on. Raises EEldersGewijzigd.
  [[noreturn]] void Weiger(int catalogue, const std::string& tabel, int id, TDataSet& ds,
                           const std::map<std::string, TFieldValue>& opgeslagen,
                           const TRijControle& controle, std::vector<TEldersGewijzigdeKolom> anders);

  // A transaction (a project's save): what it notes is taken back when it is
  // rolled back, except the rows a refusal read.
  void BeginTransactie();
  void EindeTransactie(bool gelukt);

  size_t Count() const { return rijen_.size(); }

 private:
  using TSleutel = std::tuple<int, std::string, int>;
  using TRij = std::map<std::string, TFieldValue>;
  static TSleutel Sleutel(int catalogue, const std::string& tabel, int id);
  static bool TeBewaren(const TField& field);
  // Notes the row's entry as it is before a change inside a transaction.
  void Bewaar(const TSleutel& sleutel);
  const TFieldValue* AlsGelezen(const TSleutel& sleutel, const std::string& kolom) const;

  std::map<TSleutel, TRij> rijen_;
  // Inside a transaction: each changed entry as it was before (none: absent).
  std::optional<std::map<TSleutel, std::optional<TRij>>> terug_;
};
