// Packaging: the kinds of package (tin, bucket ...) and the packaging of one
// article-bearing object, a package size in a unit. A packaging is a unit, so
// it can stand where a unit is shown.
#pragma once

#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/eenheidU.h"

class TXmlWriter;

class TVerpakkingSoort : public TNamedIdObject {
  ZYL_CLASS(TVerpakkingSoort, TNamedIdObject)
 public:
  TVerpakkingSoort() = default;
  TVerpakkingSoort(int id, bool visible) : TNamedIdObject(id, visible) {}
};

ZYL_DECLARE_LISTS_FROM(TVerpakkingSoort, TNamedIDlist)

class TVerpakking : public TUnit {
  ZYL_CLASS(TVerpakking, TUnit)
 public:
  TVerpakking() = default;
  // The size is 1 in the owner's article unit; not marked as needing saving.
  explicit TVerpakking(TObject* eigenaar);

  TVerpakkingSoort* GetSoort() const { return soort_; }
  TUnit* GetEenheid() const { return eenheid_; }
  double GetGrootte() const { return grootte_; }
  TObject* GetEigenaar() const { return eigenaar_; }
  // The kind also names the packaging.
  void SetSoort(TVerpakkingSoort* soort);
  void SetEenheid(TUnit* unit);
  void SetGrootte(double size);
  void SetGegevens(TVerpakkingSoort* soort, TUnit* unit, double size);
  void GetGegevens(int& soortId, int& eenheidId, double& size) const;

  // The package size in the given unit (1 without a unit); raises
  // TConvertException when the units do not convert.
  double GetGrootteIn(const TUnit* unit) const;
  // The number of packages per unit; 0 for a package of size 0.
  double GetAantalPerEenheid(const TUnit* unit) const;
  // "blik (2,5 liter)".
  std::string GetOmschrijving(bool volledig) const;
  std::string GetWeergaveNaam(bool volledig) const override;

  // Marking the packaging also marks its owner.
  void SetNeedsSaving(bool flag) override;
  void Assign(const TIDObject* other) override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  TVerpakkingSoort* soort_ = nullptr;  // not owned
  TUnit* eenheid_ = nullptr;           // not owned
  double grootte_ = 1.0;
  TObject* eigenaar_ = nullptr;  // the article-bearing object that owns it
};

// "wel een verpakking" or "geen verpakking".
std::string VerpakkingToStr(const TVerpakking* verpakking);
// Both present: their comparison; else equal only when both are absent, and a
// difference is written under the key.
bool CompareVerpakkingen(const std::string& key, TVerpakking* a, TVerpakking* b,
                         TXmlWriter* writer);

// What an object that may carry a packaging of its own offers (catalogue and
// calculation articles): none, or one packaging that the object owns. Changes
// mark the object.
class TVerpakkingDrager {
 public:
  explicit TVerpakkingDrager(TIDObject* eigenaar) : eigenaar_(eigenaar) {}
  TVerpakkingDrager(const TVerpakkingDrager&) = delete;
  TVerpakkingDrager& operator=(const TVerpakkingDrager&) = delete;

  bool HeeftVerpakking() const { return verpakking_ != nullptr; }
  TVerpakking* GetVerpakking() const { return verpakking_.get(); }
  // None removes the packaging; otherwise the object's own packaging (made
  // when missing) copies the given one.
  void SetVerpakking(const TVerpakking* verpakking);
  // Takes the given packaging as it is, without copying or marking.
  void AssignVerpakking(std::unique_ptr<TVerpakking> verpakking) {
    verpakking_ = std::move(verpakking);
  }
  // Takes a copy of the given packaging as its own (none removes it), without
  // marking.
  void AssignVerpakkingKopie(const TVerpakking* verpakking);
  // Frees the packaging when there is one and then marks the object.
  void VerwijderVerpakking();
  // -1, -1, -1 without packaging.
  void GetVerpakkingGegevens(int& soortId, int& eenheidId, double& size) const;

 protected:
  ~TVerpakkingDrager() = default;

 private:
  TIDObject* eigenaar_;
  std::unique_ptr<TVerpakking> verpakking_;
};
