// The small catalogue classes that only name things: substrates, operation and
// building-part kinds and subtypes, wood weight classes and gloss levels. The
// data layer reads them into the session's lists at start-up.
#pragma once

#include <string>

#include "classes/IDObject.h"

// A substrate (wood, metal, plaster ...): every operation, building part and
// norm belongs to one.
class Tondergrond : public TNamedIdObject {
  ZYL_CLASS(Tondergrond, TNamedIdObject)
 public:
  Tondergrond() = default;
  Tondergrond(int id, bool visible) : TNamedIdObject(id, visible) {}
  const std::string& GetAfkorting() const { return afkorting_; }
  void SetAfkorting(const std::string& text) { SetIfChangedStr(text, afkorting_, this); }

 private:
  std::string afkorting_;
};

class TBewerkingSoort : public TNamedIdObject {
  ZYL_CLASS(TBewerkingSoort, TNamedIdObject)
 public:
  TBewerkingSoort() = default;
  TBewerkingSoort(int id, bool visible) : TNamedIdObject(id, visible) {}
};

class TBewerkingSubtype : public TNamedIdObject {
  ZYL_CLASS(TBewerkingSubtype, TNamedIdObject)
 public:
  TBewerkingSubtype() = default;
  TBewerkingSubtype(int id, bool visible) : TNamedIdObject(id, visible) {}
};

class TBouwDeelSoort : public TNamedIdObject {
  ZYL_CLASS(TBouwDeelSoort, TNamedIdObject)
 public:
  TBouwDeelSoort() = default;
  TBouwDeelSoort(int id, bool visible) : TNamedIdObject(id, visible) {}
};

class TBouwdeelSubtype : public TNamedIdObject {
  ZYL_CLASS(TBouwdeelSubtype, TNamedIdObject)
 public:
  TBouwdeelSubtype() = default;
  TBouwdeelSubtype(int id, bool visible) : TNamedIdObject(id, visible) {}
};

// Wood weight class; the user may add and rename them.
class Thoutzwaarte : public TNamedIdObject {
  ZYL_CLASS(Thoutzwaarte, TNamedIdObject)
 public:
  Thoutzwaarte() = default;
  Thoutzwaarte(int id, bool visible) : TNamedIdObject(id, visible) {}
  void savenew() override;
  void update() override;
};

// Gloss level; the user may add and rename them.
class TGlans : public TNamedIdObject {
  ZYL_CLASS(TGlans, TNamedIdObject)
 public:
  TGlans() = default;
  TGlans(int id, bool visible) : TNamedIdObject(id, visible) {}
  void savenew() override;
  void update() override;
};

ZYL_DECLARE_LISTS_FROM(Tondergrond, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(TBewerkingSoort, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(TBewerkingSubtype, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(TBouwDeelSoort, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(TBouwdeelSubtype, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(Thoutzwaarte, TNamedIDlist)
ZYL_DECLARE_LISTS_FROM(TGlans, TNamedIDlist)

// The list names as the rest of the system spells them.
using TOndergrondList = TondergrondList;
using TOndergrondListO = TondergrondListO;
using TBouwdeelSoortList = TBouwDeelSoortList;
using ThoutZwaarteList = ThoutzwaarteList;
using ThoutZwaarteListO = ThoutzwaarteListO;
