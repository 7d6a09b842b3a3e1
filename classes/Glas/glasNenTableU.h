// The wind-pressure table of the NEN standard for glass: per wind region,
// built-up or open surroundings and building height a row with the largest
// allowed area of each standard pane (a column). The session owns one; this
// system's data layer leaves it empty, so every look-up then finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "All/Intlist.h"
#include "All/floatList.h"
#include "classes/Glas/ruitU.h"

// Where a building stands: the first fields of a glass choice.
struct TGlasLocatie {
  int32_t hoogte = -1;  // building height in metres
  int32_t regio = -1;   // wind region 1..3
  bool bebouwd = false;
};

// A glass choice, passed by value.
struct TGlasKeuze : TGlasLocatie {
  bool dubbelglas = false;
  uint8_t glassoort = GlasSoortGeen;
  bool gelaagd = false;
  bool figuratief = false;
  float oppervlakte = 0;  // m²
};

// The location's fields and the ones given; the laminated flag stays false
// unless the caller sets it.
TGlasKeuze MaakGlasKeuze(const TGlasLocatie& locatie, bool dubbelglas, bool figuratief,
                         uint8_t glassoort, float oppervlakte);

// A wind-pressure class: the largest allowed area per column, in m².
class TGlasNenRow : public TIDObject {
  ZYL_CLASS(TGlasNenRow, TIDObject)
 public:
  TGlasNenRow() = default;
  TGlasNenRow(int id, bool visible) : TIDObject(id, visible) {}
  TFloatList& MaxOppervlakten() { return maxOppervlakten_; }
  float GetMaxOppervlak(int kolom) const { return maxOppervlakten_.Get(kolom); }

 private:
  TFloatList maxOppervlakten_;
};
ZYL_DECLARE_LISTS_FROM(TGlasNenRow, TIdList)

// A key that leads to a row: region, surroundings and the largest building
// height it covers.
class TregioBebouwd : public TIDObject {
  ZYL_CLASS(TregioBebouwd, TIDObject)
 public:
  TregioBebouwd() = default;
  TregioBebouwd(int regio, bool bebouwd, int hoogte)
      : regio_(regio), bebouwd_(bebouwd), hoogte_(hoogte) {}
  int GetRegio() const { return regio_; }
  bool IsBebouwd() const { return bebouwd_; }
  int GetHoogte() const { return hoogte_; }
  TGlasNenRow* GetRij() const { return rij_; }
  void SetRij(TGlasNenRow* rij) { rij_ = rij; }

 private:
  int32_t regio_ = 0;
  bool bebouwd_ = false;
  int32_t hoogte_ = 0;
  TGlasNenRow* rij_ = nullptr;
};
ZYL_DECLARE_LISTS_FROM(TregioBebouwd, TIdList)

class TGlasNenTable : public TObject {
  ZYL_CLASS(TGlasNenTable, TObject)
 public:
  // Asks the data layer to fill the table.
  void Laad();
  void AddRij(std::unique_ptr<TGlasNenRow> rij);
  void AddNENRuit(std::unique_ptr<TNENRuit> ruit);
  // Links the key to the row with that id and keeps it; false (the key
  // dropped) when there is no such row.
  bool AddRegioBebouwd(std::unique_ptr<TregioBebouwd> sleutel, int rijId);
  // By height, lowest first.
  void SorteerSleutels();
  // The distinct heights of the keys, lowest first.
  std::vector<int> SleutelHoogtes() const;
  TGlasNenRow* GetRij(int id) const;
  TNENRuit* GetNENRuit(int i) const { return static_cast<TNENRuit*>(kolommen_.Get(i)); }
  int AantalNENRuiten() const { return kolommen_.Count(); }
  // The row of the first key (lowest height first) of the region and
  // surroundings whose height is not below the requested one; none when no
  // key covers it.
  TGlasNenRow* FindRij(int regio, bool bebouwd, int hoogte) const;
  TGlasNenRow* FindRijVoor(const TGlasLocatie& locatie) const;
  // A column has the pane's code (trimmed, without regard to case).
  bool IsNENRuit(const TRuit* ruit) const;
  // The same plates, thickness by thickness.
  static bool BladenGelijk(const TGlasBlad* a, const TGlasBlad* b);
  // The same number of leaves with equal plates leaf by leaf; cavities,
  // foils, hardening, coatings and glass type do not count.
  static bool PastOp(const TRuit* ruit, const TRuit* standaard);
  // The first column the pane fits; -1 when none.
  int ZoekKolom(const TRuit* ruit) const;
  TNENRuit* ZoekNENRuit(const TRuit* ruit) const;
  // Appends the index of every column with the double-glazing and laminated
  // flags given.
  void GetKolommen(bool dubbelglas, bool gelaagd, TIntList& list) const;

 private:
  TGlasNenRowListO rijen_;
  TregioBebouwdListO sleutels_;
  TRuitListO kolommen_;
};
