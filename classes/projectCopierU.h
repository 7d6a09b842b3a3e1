// A new project from an earlier one: the chosen parts of its calculation
// are copied into the new, stored project, which then keeps, item by item,
// the earlier project's prices, wages, VAT, site factors and norms or takes
// today's values from the session, the catalogue and the norm book.
// Not thread-safe: the main thread, one run per copier.
#pragma once

#include <cstdint>

#include "classes/prijsVergelijkingU.h"

class TProject;
class TBaseCalc;
class TBaseProjectDeel;
class TCopyData;

// What to copy, one bit each.
inline constexpr uint8_t KopieHoofdprojectdelen = 1u << 0;
inline constexpr uint8_t KopieProjectdelen = 1u << 1;
inline constexpr uint8_t KopieRegels = 1u << 2;
inline constexpr uint8_t KopieMeetstaat = 1u << 3;  // the lines' measured building parts
inline constexpr uint8_t KopieBewerkingen = 1u << 4;
inline constexpr uint8_t KopieToeslagen = 1u << 5;
inline constexpr uint8_t KopieAlles = 0x3F;

// The choices of the new-project wizard.
struct TProjectKopieOpties {
  uint8_t wat = KopieAlles;
  // The price items (VerschilBit of the difference kinds) for which the
  // earlier project's value is kept; the others take today's.
  TVerschilSoorten prijsItems = 0;
  // The new project also takes the earlier one's customer, addresses,
  // description and the like.
  bool projectVelden = false;
};

class TprojectCopier {
 public:
  // Neither project is owned; the target must be stored.
  void Setup(TProject& bron, const TProjectKopieOpties& opties, TProject& doel);
  // Runs the copy and closes the target with saving. The data objects'
  // exceptions reach the caller; the session's copy register is out of copy
  // mode afterwards, also then.
  void Copy();

 private:
  bool Wat(uint8_t bit) const { return (opties_.wat & bit) != 0; }
  bool Houdt(int prijsItem) const { return (opties_.prijsItems & VerschilBit(prijsItem)) != 0; }
  void CopyCalc(TCopyData* register_, bool snel);
  TBaseProjectDeel* CopyDeel(TBaseProjectDeel& deel, TBaseCalc& calc, TCopyData* register_);
  void CopyToeslagen(TBaseCalc& bronCalc, TBaseCalc& doelCalc, TCopyData* register_);
  void NormTijdenUitNormBoek();
  void PrijzenUitCatalogus();
  void NormVerbruikUitNormBoek();

  TProject* bron_ = nullptr;
  TProject* doel_ = nullptr;
  TProjectKopieOpties opties_;
  TCopyArtikelVisitor visitor_;
};
