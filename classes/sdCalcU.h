// Quick calculations by the cigar-box method: a calculation by hours (lines
// of minutes) and one by price per unit (lines of a dimension times a price),
// their project part and their lines. They use the main project parts of the
// full calculation. Not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classes/calcU.h"

class TPrijsPerEenheid;
class TUnit;
class TSdProjectdeelRegel;

class TSdBaseCalc : public TBaseCalc {
  ZYL_CLASS(TSdBaseCalc, TBaseCalc)
 public:
  TSdBaseCalc() : TSdBaseCalc(-1, nullptr) {}
  TSdBaseCalc(int id, TProject* project) : TBaseCalc(id, project) {}

  bool IsSigarendoos() const override { return true; }
  std::string GetDescription() const override { return "calculatie"; }
  TClass ProjectdeelClass() const override;
  void ToeslagKinds(std::vector<TClass>& classes) const override;
  void DoelClasses(std::vector<TClass>& classes) const override;
  // The content flags are fixed.
  int GetVoortgang() override { return 39; }
  TCalcElt* FindDoel(TClass cls, int id, std::string& message) override;
  // Reads the main parts too, so that the sums see them.
  void load() override;
  // Announces itself, deletes its surcharges and main parts, then its row.
  void Remove() override;

  // The line with the id over every part of every main part; nil when none.
  TSdProjectdeelRegel* FindRegelByID(int id);
};

class TSdUrenCalc : public TSdBaseCalc {
  ZYL_CLASS(TSdUrenCalc, TSdBaseCalc)
 public:
  using TSdBaseCalc::TSdBaseCalc;
  int ClassID() override { return 4007; }
  int GetCalcSoort() const override { return 1; }
  TClass RegelClass() const override;
  // The labour with every surcharge × the project's material percentage.
  TMoney GetMatKosten(int kind) override;
  // Costs with amount surcharges + site-factor surcharge - discount.
  TMoney GetTotaalExclBtw(int kind) override;
  // Material + surcharge amounts + site-factor surcharge - discount.
  TMoney GetExtraBedrag(int kind) override;
  TCalcElt* FindDoel(TClass cls, int id, std::string& message) override;
  // The base comparison and the site factors.
  std::unique_ptr<TProjectPrijzenStandardPrijzen> CreatePrijsVergelijking() override;
};

class TsdPrijsPerEenhCalc : public TSdBaseCalc {
  ZYL_CLASS(TsdPrijsPerEenhCalc, TSdBaseCalc)
 public:
  using TSdBaseCalc::TSdBaseCalc;
  int ClassID() override { return 4008; }
  int GetCalcSoort() const override { return 2; }
  TClass RegelClass() const override;
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override;
  TMoney GetMatKosten(int kind) override { return (void)kind, 0; }
  // Its own amount surcharges (unless none are asked) and the main parts'
  // totals with every surcharge.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;
  // Costs with amount surcharges - discount; no site-factor surcharge.
  TMoney GetTotaalExclBtw(int kind) override;
  // The base comparison only.
  std::unique_ptr<TProjectPrijzenStandardPrijzen> CreatePrijsVergelijking() override;
  // The calculation's sale total with amount surcharges.
  TMoney GetBouwplaatsBasis(int kind) override;
};

// The project part of a quick calculation; group 0 holds its lines.
class TSdProjectDeel : public TBaseProjectDeel {
  ZYL_CLASS(TSdProjectDeel, TBaseProjectDeel)
 public:
  using TBaseProjectDeel::TBaseProjectDeel;

  int ClassID() override { return 4009; }
  TClass ChildListClass(int group, bool owning) const override;
  int RegelCount() override;
  void RemoveAllRegels() override;
  // 4 with lines, else 0.
  int GetVoortgang() override { return RegelCount() > 0 ? 4 : 0; }
  // By price per unit: (its surcharges + its lines' totals) × the quantity,
  // at the sale price; otherwise the calculation element's sum.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;
  void update() override;

  TSdProjectdeelRegel* GetRegel(int i);
  void InsertRegel(TSdProjectdeelRegel* regel, int index, bool queue);
  // Appends clones of every line to the other part (a quick part),
  // queued for insertion.
  void CopyRegelsNaar(TBaseProjectDeel* other);

 protected:
  bool AcceptsRegel(const TCalcElt* regel) const override;
  void ReadRegels(TPrjCompList& list) override;
};

// Base of the quick lines: the operation in free text.
class TSdProjectdeelRegel : public TBaseProjectdeelRegel {
  ZYL_CLASS(TSdProjectdeelRegel, TBaseProjectdeelRegel)
 public:
  TSdProjectdeelRegel() = default;
  TSdProjectdeelRegel(int id, bool visible) : TBaseProjectdeelRegel(id, visible) {}

  const std::string& GetBewerking() const { return bewerking_; }
  void SetBewerking(const std::string& text);
  // True with an empty message; a line that cannot be priced answers why.
  virtual bool CheckRegel(std::string& message);

  void Assign(const TIDObject* other) override;
  // A line of the same class, registered in the session's copy record.
  std::unique_ptr<TIDObject> Clone() const override;
  TMoney GetMatKosten(int kind) override { return (void)kind, 0; }
  void savenew() override;
  void update() override;
  void RemoveDB() override;

 private:
  std::string bewerking_;
};

class TSigarenDoosRegelList : public TTypedListOf<TSdProjectdeelRegel, TCalcEltList> {
  ZYL_CLASS(TSigarenDoosRegelList, TCalcEltList)
};
ZYL_DECLARE_LISTO(TSigarenDoosRegel)

// A line by minutes per piece.
class TsdUrenRegel : public TSdProjectdeelRegel {
  ZYL_CLASS(TsdUrenRegel, TSdProjectdeelRegel)
 public:
  using TSdProjectdeelRegel::TSdProjectdeelRegel;

  int ClassID() override { return 4011; }
  bool AcceptChildren(TVisitor& visitor) override;
  void Assign(const TIDObject* other) override;
  bool IsLeeg() override { return minuten_ == 0; }
  // aantal × minuten, whatever the filter.
  float GetTijd(TToeslagFilter filter) override;
  // aantal × minuten × the project's hourly wage / 60, rounded to cents.
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override;
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;

  int GetMinuten() const { return minuten_; }
  void SetMinuten(int minuten);
  int GetUrenDeel();
  int GetMinutenDeel() const;
  std::string UrenDeelAsString() { return std::to_string(GetUrenDeel()); }
  std::string MinutenDeelAsString() const { return std::to_string(GetMinutenDeel()); }
  std::string MinutenAsString() const;
  void SetUrenDeel(int uren);
  void SetMinutenDeel(int minuten);
  void SetUrenDeelAsString(const std::string& text);
  void SetMinutenDeelAsString(const std::string& text);

 private:
  int minuten_ = 0;
};

// A line by a dimension per piece times a price per unit.
class TsdPrijsPerEenhRegel : public TSdProjectdeelRegel {
  ZYL_CLASS(TsdPrijsPerEenhRegel, TSdProjectdeelRegel)
 public:
  TsdPrijsPerEenhRegel() : TsdPrijsPerEenhRegel(-1, true) {}
  TsdPrijsPerEenhRegel(int id, bool visible);
  ~TsdPrijsPerEenhRegel() override;

  int ClassID() override { return 4012; }
  bool AcceptChildren(TVisitor& visitor) override;
  void Assign(const TIDObject* other) override;
  bool IsLeeg() override { return afmeting_ == 0; }
  bool CheckRegel(std::string& message) override;
  // Also when the price object changed.
  bool NeedsSaving() const override;
  void update() override;
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override {
    return (void)kind, (void)filter, 0;
  }
  // aantal × price per unit × dimension (GetAfmetingWaarde), rounded to
  // cents.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;

  TUnit* GetAfmetingEenheid() const;
  void SetAfmetingEenheid(TUnit* unit);
  std::string EenheidAsString() const;
  float GetAfmeting() const { return afmeting_; }
  void SetAfmeting(float afmeting);
  // The dimension the line shows, prints and prices: four decimals at most.
  TMoney GetAfmetingWaarde() const;
  std::string AfmetingAsString() const;
  // Takes the typed dimension; true when it had to be rounded to what the
  // line keeps (more than four decimals).
  bool SetAfmetingAsString(const std::string& text);
  TMoney GetPrijsPerEenheid(int kind) const;
  std::string PrijsPerEenheidAsString(int kind) const;
  void SetPrijsPerEenheid(int kind, TMoney amount);
  void SetPrijsPerEenheidAsString(int kind, const std::string& text);
  TPrijsPerEenheid& GetPrijs() { return *prijs_; }

 private:
  float afmeting_ = 0;
  std::unique_ptr<TPrijsPerEenheid> prijs_;
};
