// Evaluates a dimension formula on the measurements of one concrete building
// part: the formula's variables are the statement's dimensions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/zylBase.h"

class TAfmeting;
class TconcrBouwdeel;
class TFormule;

// The catalogue building part's formula for a dimension kind (a length, area,
// piece or volume unit class), evaluated into a new result dimension.
class TCalcAfmetingen {
 public:
  TCalcAfmetingen(TconcrBouwdeel* bouwdeel, TClass soort);
  ~TCalcAfmetingen();

  // True on success (a formula with an own dimension of the operation is not
  // evaluated and leaves the result as it was); false after a parse error,
  // with the error text. A missing formula is reported, then a programming
  // error.
  bool Bereken();
  // The last successful evaluation's dimension; nullptr before one.
  TAfmeting* GetResultaat() const { return resultaat_.get(); }
  const std::string& GetFout() const { return fout_; }

 private:
  TconcrBouwdeel* bouwdeel_;
  TClass soort_;
  std::string fout_;
  std::unique_ptr<TAfmeting> resultaat_;
};

class TCalcAfmetingByFormule {
 public:
  TCalcAfmetingByFormule(TconcrBouwdeel* bouwdeel, TFormule* formule);

  // True on success with the value kept (× 10000, rounded); on a parse error
  // the text "ParseError in formule: ..." is written to `fout`. A variable the
  // building part does not know is reported and counts 0; a formula with an
  // own dimension of the operation counts every variable 0.
  bool Bereken(std::string& fout);
  int64_t GetWaarde() const { return waarde_; }

 private:
  TconcrBouwdeel* bouwdeel_;
  TFormule* formule_;
  int64_t waarde_ = 0;
};
