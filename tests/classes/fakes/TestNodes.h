// Small component classes for tests of the tree and the sums: a stored node
// that writes its inserts, updates and deletes to a log, a leaf with fixed
// minutes and material, a calculation and a surcharge with fixed values.
#pragma once

#include <string>
#include <vector>

#include "classes/calcElt.h"
#include "classes/calcU.h"
#include "classes/toeslagU.h"

// The log of the data-layer work the test nodes did, in order.
inline std::vector<std::string>& NodeLog() {
  static std::vector<std::string> log;
  return log;
}
inline int& NextNodeId() {
  static int id = 100;
  return id;
}

// A stored node: child group 0 holds further nodes (or leaves).
class TTestNode : public TCalcElt {
  ZYL_CLASS(TTestNode, TCalcElt)
 public:
  TTestNode() = default;
  explicit TTestNode(const std::string& name, int aantal = 1) {
    SetName(name);
    SetAantal(aantal);
    SetNeedsSaving(false);
  }
  TClass ChildListClass(int group, bool owning) const override;
  void savenew() override {
    ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen knoop");
    SetID(NextNodeId()++);
    NodeLog().push_back("insert " + GetName());
    SaveAllChildGroups();
    TCalcElt::savenew();
  }
  void update() override {
    if (GetID() == -1) {
      savenew();
      return;
    }
    if (NeedsSaving()) NodeLog().push_back("update " + GetName());
    SaveAllChildGroups();
    TCalcElt::update();
  }
  void RemoveDB() override { NodeLog().push_back("delete " + GetName()); }
};

ZYL_DECLARE_LISTS_FROM(TTestNode, TCalcEltList)

inline TClass TTestNode::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TCalcEltListO::StaticClass() : TCalcEltList::StaticClass();
}

// An operation-like leaf: fixed minutes and material, no children.
class TTestLeaf : public TCalcElt {
  ZYL_CLASS(TTestLeaf, TCalcElt)
 public:
  TTestLeaf() = default;
  TTestLeaf(float minutes, TMoney material) : minutes_(minutes), material_(material) {}
  float GetTijd(TToeslagFilter) override { return minutes_; }
  TMoney GetMatKosten(int) override { return material_; }

 private:
  float minutes_ = 0;
  TMoney material_ = 0;
};

// A calculation whose group 0 holds calculation elements.
class TTestCalc : public TBaseCalc {
  ZYL_CLASS(TTestCalc, TBaseCalc)
 public:
  TClass ChildListClass(int group, bool owning) const override {
    if (group != 0) return nullptr;
    return owning ? TCalcEltListO::StaticClass() : TCalcEltList::StaticClass();
  }
};

// A surcharge with fixed passed-on minutes and a fixed amount per piece.
class TTestToeslag : public TToeslag {
  ZYL_CLASS(TTestToeslag, TToeslag)
 public:
  TTestToeslag() = default;
  TTestToeslag(TCalcElt* doel, bool doorberekenen, float minutes, TMoney perStuk)
      : minutes_(minutes), perStuk_(perStuk) {
    SetDoel(doel);
    SetDoorberekenen(doorberekenen);
  }
  float GetDoorberekendeMinuten() override { return minutes_; }
  TMoney GetBedragPerStukVanDoel(int) override { return perStuk_; }
  std::string BasisOmschrijving() const override { return ""; }
  TMoney GetBasisPerStuk(int) override { return 0; }
  std::string OfferteRegel(TPrjDeelWrapper&, int) override { return ""; }

 private:
  float minutes_ = 0;
  TMoney perStuk_ = 0;
};
