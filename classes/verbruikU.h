// Consumption bookings of a project's work order and extra work: staff hours,
// articles and general costs. For now the classes with their class ids and
// their visits; their fields, totals and storage come with the bookings
// themselves.
#pragma once

#include "classes/prjComp.h"

class TBaseVerbruik : public TPrjComp {
  ZYL_CLASS(TBaseVerbruik, TPrjComp)
 public:
  TBaseVerbruik() = default;
  TBaseVerbruik(int id, bool visible) : TPrjComp(id, visible) {}
};

class TVerbruikPersoneel : public TBaseVerbruik {
  ZYL_CLASS(TVerbruikPersoneel, TBaseVerbruik)
 public:
  using TBaseVerbruik::TBaseVerbruik;
  int ClassID() override { return 1105; }
  bool AcceptChildren(TVisitor& visitor) override;
};

class TVerbruikArtikel : public TBaseVerbruik {
  ZYL_CLASS(TVerbruikArtikel, TBaseVerbruik)
 public:
  using TBaseVerbruik::TBaseVerbruik;
  int ClassID() override { return 1103; }
  bool AcceptChildren(TVisitor& visitor) override;
};

class TVerbruikAlgemeen : public TBaseVerbruik {
  ZYL_CLASS(TVerbruikAlgemeen, TBaseVerbruik)
 public:
  using TBaseVerbruik::TBaseVerbruik;
  int ClassID() override { return 1104; }
  bool AcceptChildren(TVisitor& visitor) override;
};
