// Building parts: the catalogue building part (a kind of thing that is
// painted, on one substrate) with the dimension formulas its norms use and the
// dimensions a measurement of it needs, and the concrete building part of a
// calculation line with its measurement statement.
#pragma once

#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/calcElt.h"
#include "classes/eenheidU.h"
#include "classes/formuleU.h"
#include "classes/meetstaatU.h"
#include "classes/totAfmeting.h"

class TBouwDeelSoort;
class TBouwdeelSubtype;
class Tondergrond;
class TXmlWriter;

class TBouwdeel : public TNamedIdObject {
  ZYL_CLASS(TBouwdeel, TNamedIdObject)
 public:
  TBouwdeel() = default;
  TBouwdeel(int id, bool visible) : TNamedIdObject(id, visible) {}
  ~TBouwdeel() override;

  // The kind's name and the subtype's, joined by a blank; the kind must be set.
  const std::string& GetName() const override;
  void Init(TBouwDeelSoort* soort, TBouwdeelSubtype* subtype, bool hernoembreedte,
            Tondergrond* ondergrond);
  TBouwDeelSoort* GetBouwdeelSoort() const { return soort_; }
  void SetBouwdeelSoort(TBouwDeelSoort* soort);
  TBouwdeelSubtype* GetBouwdeelSubtype() const { return subtype_; }
  void SetBouwdeelSubtype(TBouwdeelSubtype* subtype);
  Tondergrond* GetOndergrond() const { return ondergrond_; }
  void SetOndergrond(Tondergrond* ondergrond);
  bool GetHernoembreedte() const { return hernoembreedte_; }

  // The dimensions a measurement needs: the union of the formulas' variables
  // in order of first appearance (built on first use).
  TAfmeting* GetAfmeting(int i);
  int AfmetingCount();
  void AddAfmeting(TAfmeting* afmeting);
  // The formulas of the norm book's norms for this building part (built on
  // first use).
  TFormule* GetFormule(int i);
  int FormuleCount();
  void AddFormule(TFormule* formule);
  // Whether the formula list holds the id, without building it first.
  bool HoldsFormule(int id) const;
  TFormule* FindFormuleById(int id);
  // The first formula for the unit class (area, length or piece unit) whose
  // use of an own dimension equals `own`; nullptr when none.
  TFormule* FindFormule(TClass unitClass, bool own);
  // The first formula without own dimensions.
  TFormule* EersteGewoneFormule();

  std::string GetXMLTag() override { return "bs"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  // Without a formula free of own dimensions the name is shown as well.
  void WriteXML(TXmlWriter& writer) override;

 private:
  void EnsureFormules();
  void EnsureAfmetingen();

  bool hernoembreedte_ = false;
  TBouwDeelSoort* soort_ = nullptr;
  TBouwdeelSubtype* subtype_ = nullptr;
  Tondergrond* ondergrond_ = nullptr;
  TAfmetingListO afmetingen_;
  TFormuleList formules_;
  bool formulesGeladen_ = false;
  bool afmetingenGemaakt_ = false;
  mutable std::string naam_;
};

ZYL_DECLARE_LISTS_FROM(TBouwdeel, TNamedIDlist)

class TconcrBouwdeel : public TCalcElt {
  ZYL_CLASS(TconcrBouwdeel, TCalcElt)
 public:
  TconcrBouwdeel();
  // A line that is given must be a calculation line; the statement gets the
  // building part's dimensions.
  TconcrBouwdeel(TPrjComp* regel, TBouwdeel* bouwdeel);
  ~TconcrBouwdeel() override;

  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }
  // A new building part drops the measured values.
  void SetBouwdeel(TBouwdeel* bouwdeel);
  void InitMeetstaat();
  TMeetstaat* GetMeetstaat() const { return meetstaat_.get(); }
  TAfmeting* GetAfmeting(int i) const { return meetstaat_->GetAfmeting(i); }
  int AfmetingCount() const { return meetstaat_->AfmetingCount(); }
  // The statement's dimension whose formula name is the name (ignoring case):
  // its value × 10000; -10000 and not found when there is none.
  void GetVariabeleWaarde(const std::string& name, int64_t& value, bool& found) const;
  // Count dimensions are no measures.
  static bool IsMaat(const TAfmeting* afmeting);
  // Every measure of the statement is empty (true without any).
  bool IsLeeg() const;
  // The statement's measurements changed: the line drops what it worked out
  // from them.
  void MeetstaatGewijzigd();

  // The quantity is the statement's count (1 without one).
  int GetAantal() const override { return meetstaat_->GetAantal(); }
  void SetAantal(int aantal) override { meetstaat_->SetAantal(aantal); }
  std::string AantalAsString() const override { return std::to_string(GetAantal()); }
  std::string GetDescription() const override { return "meetstaatregel"; }
  // The line computes the costs of its building parts.
  TMoney GetMatKosten(int kind) override;
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override;

  bool NeedsSaving() const override;
  void SetNeedsSavingDeep() override;
  void AssignDynamic(const TIDObject* other) override;
  // The catalogue building part and the name.
  void Assign(const TIDObject* other) override;
  std::unique_ptr<TIDObject> Clone() const override;
  int ClassID() override { return 1100; }
  int IndexInParent() const override { return 0; }
  bool AcceptChildren(TVisitor& visitor) override;
  std::string GetXMLTag() override { return "concrbwdl"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;

  void savenew() override;
  void update() override;
  void RemoveDB() override;

 private:
  std::unique_ptr<TConcrMeetStaat> meetstaat_;
  TBouwdeel* bouwdeel_ = nullptr;
};

class TConcrBouwdeelList : public TTypedListOf<TconcrBouwdeel, TCalcEltList> {
  ZYL_CLASS(TConcrBouwdeelList, TCalcEltList)
 public:
  // By the catalogue building parts' ids.
  static int Compare(TconcrBouwdeel* a, TconcrBouwdeel* b);
  void Sort();
  // The formula values of all building parts for their total quantities,
  // summed per formula; nullptr for an empty list. The caller owns the result.
  std::unique_ptr<TFormuleAfmetingListO> SomFormuleAfmetingen() const;
};
ZYL_DECLARE_LISTO(TConcrBouwdeel)

// The id of the formula every building part's values end with.
inline constexpr int StandaardFormuleId = 11;

// The value of every formula of the building part on its statement (a
// formula that cannot be evaluated counts 0), ending with the formula with id
// 11 when the building part has none with that id.
std::unique_ptr<TFormuleAfmetingListO> BerekenFormuleAfmetingen(TconcrBouwdeel& bouwdeel);
// The last perimeter and the last area of the building part's formulas without
// own dimensions (0 when absent); with metAantal times the line's total
// quantity, rounded to the money unit.
void OmtrekEnOppervlakte(TconcrBouwdeel& bouwdeel, bool metAantal, bool& heeftOmtrek,
                         TMoney& oppervlakte, TMoney& omtrek, bool& heeftOppervlakte);
