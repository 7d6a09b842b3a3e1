// The packaging columns of the rows of objects that carry a packaging
// (articles, consumed articles): kind, unit and size, -1 each without one.
#pragma once

#include <vector>

#include "DataAccess/tableMapper.h"

template <class T>
std::vector<TKolom<T>> VerpakkingKolommen() {
  struct TVerpakking {
    int soort = -1;
    int eenheid = -1;
    double grootte = -1;
  };
  static constexpr auto van = [](T& obj) {
    TVerpakking v;
    obj.GetVerpakkingGegevens(v.soort, v.eenheid, v.grootte);
    return v;
  };
  return {
      Kolom<T>("verpSoort", [](T& obj) { return van(obj).soort; }),
      Kolom<T>("verpEenh", [](T& obj) { return van(obj).eenheid; }),
      Kolom<T>("verpSize", [](T& obj) { return van(obj).grootte; }),
  };
}
