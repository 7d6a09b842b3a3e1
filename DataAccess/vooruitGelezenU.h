// Rows read ahead: the rows of a table below a set of parents, read with one
// statement and kept per parent (and kind of parent) until a loader takes
// them, so that loading a calculation part by part runs no statement per
// part. A row answers its columns as the dataset's fields would. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dbengine/dataset/fields.h"

class TDataSet;

// The columns of a table read ahead: names (any case) to positions.
class TGelezenKolommen {
 public:
  explicit TGelezenKolommen(TDataSet& ds);
  // The position of the column; "Field '%s' not found" when the table has none.
  size_t Positie(const std::string& kolom) const;
  size_t Count() const { return namen_.size(); }

 private:
  std::vector<std::string> namen_;
  std::unordered_map<std::string, size_t> posities_;  // by the name in lower case
};

class TGelezenRij {
 public:
  TGelezenRij(std::shared_ptr<const TGelezenKolommen> kolommen, std::vector<TFieldValue> waarden)
      : kolommen_(std::move(kolommen)), waarden_(std::move(waarden)) {}
  const TGelezenKolommen& Kolommen() const { return *kolommen_; }
  // As TField's AsInteger, AsBoolean, AsFloat and AsString of the column's
  // value: NULL gives 0, False or the empty text. A text read as a number, or
  // a real number as text, is a programming error here: the loaders read
  // every column as what it holds.
  int I(size_t positie) const;
  bool B(size_t positie) const;
  double D(size_t positie) const;
  std::string S(size_t positie) const;

 private:
  std::shared_ptr<const TGelezenKolommen> kolommen_;
  std::vector<TFieldValue> waarden_;
};

using TGelezenRijen = std::vector<std::unique_ptr<TGelezenRij>>;

// The rows of one table read ahead, by parent (the column that names it) and
// by the kind of parent (a second column, or none).
class TGelezenTabel {
 public:
  TGelezenTabel(std::string ouderKolom, std::string soortKolom = std::string())
      : ouderKolom_(std::move(ouderKolom)), soortKolom_(std::move(soortKolom)) {}

  // The parents read: each of them is covered from now on, with rows or without.
  void Dek(const std::vector<int>& ouders);
  // Keeps the dataset's current row when its parent is covered.
  void Voeg(TDataSet& ds);
  // Whether the rows of the parent (of the kind) are here and not yet taken.
  bool Dekt(int ouder, int soort = 0) const;
  // The parent's rows in the order read; from now on not covered.
  TGelezenRijen Neem(int ouder, int soort = 0);
  // The ids (column id) of the rows kept, in the order read, once each.
  const std::vector<int>& Ids() const { return ids_; }

 private:
  static int64_t Sleutel(int ouder, int soort) {
    return (int64_t{ouder} << 32) | static_cast<uint32_t>(soort);
  }

  std::string ouderKolom_;
  std::string soortKolom_;
  std::shared_ptr<const TGelezenKolommen> kolommen_;
  size_t ouderPositie_ = 0, soortPositie_ = 0, idPositie_ = 0;
  std::unordered_set<int> ouders_;
  std::unordered_set<int64_t> genomen_;
  std::unordered_map<int64_t, TGelezenRijen> rijen_;
  std::unordered_set<int> idsGezien_;
  std::vector<int> ids_;
};

// What lies below one calculation, read ahead when its main parts are read.
struct TBoomVooruit {
  TGelezenTabel delen{"hoofdProjectdeel"};
  TGelezenTabel regels{"projectdeelID"};
  TGelezenTabel sdRegels{"projectdeelID"};
  TGelezenTabel bouwdelen{"projectDeelRegelID"};
  TGelezenTabel bewerkingen{"projectdeelRegelID"};
  TGelezenTabel losse{"projectdeelRegelID"};
  TGelezenTabel artikelen{"concrBewerking", "concrBewerkingClass"};
};
