// Catalogue formulas: how a perimeter, an area, a count or a volume follows
// from the measurements of a building part, with the dimensions the formula's
// variables stand for.
#pragma once

#include <string>

#include "classes/IDObject.h"
#include "classes/eenheidU.h"

// The dimension class of a formula variable ("H", "EH", "B", "EB", "EL", "A",
// "EA", "OM", "EXTL", "BA", "HA", "EXTLA", in any case); any other name shows
// "Onbekende var in formule %s" and gives nullptr.
TClass GetAfmetingClassVanVarNaam(const std::string& name);

class TFormule : public TIDObject {
  ZYL_CLASS(TFormule, TIDObject)
 public:
  static constexpr int kMaxTekstLengte = 200;

  TFormule() = default;
  TFormule(int id, bool visible) : TIDObject(id, visible) {}

  const std::string& GetFormuleTekst() const { return tekst_; }
  // A changed text gets its dimension list anew: one new dimension per
  // variable, in order of first use. A variable without a dimension class is
  // left out after its message.
  void SetFormuleTekst(const std::string& text);
  int AfmetingCount() const { return afmetingen_.Count(); }
  TAfmeting* GetAfmeting(int i) const { return afmetingen_.Get(i); }
  TClass GetAfmetingClass(int i) const { return GetAfmeting(i)->ClassType(); }
  // Some dimension is an own dimension of an operation.
  bool HasEigenAfmeting() const;

  // The result class: TAantalAfmeting, TOmtrekAfmeting, TOppervlakteAfmeting or
  // TVolumeAfmeting.
  TClass GetResultClass() const { return resultClass_; }
  void SetResultClass(TClass cls) { resultClass_ = cls; }
  int GetDefaultHA() const { return defaultHA_; }
  void SetDefaultHA(int n) { defaultHA_ = n; }
  int GetDefaultBA() const { return defaultBA_; }
  void SetDefaultBA(int n) { defaultBA_ = n; }

 private:
  std::string tekst_;
  TClass resultClass_ = nullptr;
  TAfmetingListO afmetingen_;
  int defaultHA_ = 0;
  int defaultBA_ = 0;
};

ZYL_DECLARE_LISTS_FROM(TFormule, TIdList)

// The result class of a catalogue formula's "dimensie": 0 count, 1 perimeter,
// 2 area, 3 volume; nullptr for any other.
TClass FormuleResultClassVanDimensie(int dimensie);
