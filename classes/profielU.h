// Work profiles as far as the norm calculator asks them: a profile's lines
// name the article to use for a pair of catalogue operation and building part.
#pragma once

#include <memory>

#include "classes/IDObject.h"

class TArtikel;
class TBewerking;
class TBouwdeel;
class Tprofiel;

class TProfielRegel : public TIDObject {
  ZYL_CLASS(TProfielRegel, TIDObject)
 public:
  TProfielRegel() = default;
  TProfielRegel(TBewerking* bewerking, TBouwdeel* bouwdeel, TArtikel* artikel)
      : artikel_(artikel), bewerking_(bewerking), bouwdeel_(bouwdeel) {}

  TArtikel* GetArtikel() const { return artikel_; }
  void SetArtikel(TArtikel* artikel);
  Tprofiel* GetProfiel() const { return profiel_; }
  void SetProfiel(Tprofiel* profiel) { profiel_ = profiel; }
  TBewerking* GetBewerking() const { return bewerking_; }
  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }

 private:
  TArtikel* artikel_ = nullptr;
  Tprofiel* profiel_ = nullptr;
  TBewerking* bewerking_ = nullptr;
  TBouwdeel* bouwdeel_ = nullptr;
};

ZYL_DECLARE_LISTS_FROM(TProfielRegel, TIdList)

class Tprofiel : public TNamedIdObject {
  ZYL_CLASS(Tprofiel, TNamedIdObject)
 public:
  Tprofiel() = default;
  Tprofiel(int id, bool visible) : TNamedIdObject(id, visible) {}

  // Takes the line; a line without operation, building part or article is
  // dropped and nullptr answered.
  TProfielRegel* AddRegel(std::unique_ptr<TProfielRegel> regel);
  // The first line of the pair; nullptr when either is missing or none.
  TProfielRegel* FindRegel(const TBewerking* bewerking, const TBouwdeel* bouwdeel) const;
  int AantalRegels() const { return regels_.Count(); }
  TProfielRegel* GetRegel(int i) const { return regels_.Get(i); }

 private:
  TProfielRegelListO regels_;
};
