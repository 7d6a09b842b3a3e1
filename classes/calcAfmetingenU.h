// Evaluates a dimension formula on the measurements of one concrete building
// part: the formula's variables are the statement's dimensions.
#pragma once

#include <cstdint>
#include <string>

class TconcrBouwdeel;
class TFormule;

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
