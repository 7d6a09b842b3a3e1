// What the projects of a period earned: the results walker runs over every
// project, open and archived, whose start day lies in the period, and gives
// per project and per customer the income, the cost price and the profit,
// with totals and their profit percentage.
// Not thread-safe: a walker runs in its window's thread.
#pragma once

#include <memory>
#include <string>

#include "All/dateRangeU.h"
#include "classes/projectWalkerU.h"

class TKlant;

// Income and cost price of one finished project.
class TPrjResultOverzicht : public TBaseProjectOverzicht {
  ZYL_CLASS(TPrjResultOverzicht, TBaseProjectOverzicht)
 public:
  TMoney Kostprijs = 0;
  TMoney Inkomsten = 0;
  TMoney Winst() const { return Inkomsten - Kostprijs; }
  // "?" without a cost price to compare with.
  std::string WinstPercText() const;
};

// The sums of one customer's projects.
class TResultPerKlantOverzicht : public TObject {
  ZYL_CLASS(TResultPerKlantOverzicht, TObject)
 public:
  TResultPerKlantOverzicht() = default;
  explicit TResultPerKlantOverzicht(TKlant* klant) : klant_(klant) {}
  TKlant* GetKlant() const { return klant_; }
  void Add(const TPrjResultOverzicht& record);
  int ProjectCount() const { return projecten_.Count(); }
  const TProjectList& Projecten() const { return projecten_; }
  TMoney Kostprijs = 0;
  TMoney Inkomsten = 0;
  TMoney Winst() const { return Inkomsten - Kostprijs; }
  std::string WinstPercText() const;

 private:
  TKlant* klant_ = nullptr;
  TProjectList projecten_;
};

class TresultPerKlantOverzichtList : public TTypedListOf<TResultPerKlantOverzicht, TTypedList> {
  ZYL_CLASS(TresultPerKlantOverzichtList, TTypedList)
 public:
  // The first record of a customer with the same id; nullptr when none.
  TResultPerKlantOverzicht* FindKlant(const TKlant* klant) const;
  // Adds the result to its customer's record, made first when missing.
  TResultPerKlantOverzicht* AddResult(const TPrjResultOverzicht& record, bool& isNew);
};
class TresultPerKlantOverzichtListO : public TresultPerKlantOverzichtList {
  ZYL_CLASS(TresultPerKlantOverzichtListO, TresultPerKlantOverzichtList)
 public:
  TresultPerKlantOverzichtListO() { SetOwnsItem(true); }
};

// The totals of a walk: index 0 the cost price, 1 the income.
class TTotResultaten : public TObject {
  ZYL_CLASS(TTotResultaten, TObject)
 public:
  void Add(int index, TMoney amount);
  void Clear() { bedrag_[0] = bedrag_[1] = 0; }
  TMoney Get(int index) const;
  std::string GetText(int index) const { return MoneyToStr(Get(index)); }
  TMoney Winst() const { return bedrag_[1] - bedrag_[0]; }
  std::string WinstText() const { return MoneyToStr(Winst()); }
  // The profit percentage (four decimals) with a warning when it cannot be
  // worked out or looks unlikely; false when no percentage is given.
  bool ProfitPercentText(TMoney& percentage, std::string& warning) const;
  // "?" when there is a warning.
  std::string PercentText() const;

 private:
  TMoney bedrag_[2] = {0, 0};
};

class TPrjResultatenWalker : public TAllProjectWalker {
  ZYL_CLASS(TPrjResultatenWalker, TAllProjectWalker)
 public:
  // Called when a project brings a customer the walk has not met before.
  TWalkerEvent OnNieuweKlant;

  TDateRange& Periode() { return periode_; }
  const TTotResultaten& Totalen() const { return totalen_; }
  const TresultPerKlantOverzichtList& PerKlant() const { return perKlant_; }
  TResultPerKlantOverzicht* FindKlant(const TKlant* klant) const {
    return perKlant_.FindKlant(klant);
  }
  // The customer record the last computed project went to.
  TResultPerKlantOverzicht* LaatsteKlant() const { return laatsteKlant_; }

 protected:
  void CollectProjects() override;
  void WalkProjects() override;
  bool AcceptProject(TProject& project) override;
  void ComputeProject(TProject& project) override;
  std::unique_ptr<TBaseProjectOverzicht> NewOverzicht() const override {
    return std::make_unique<TPrjResultOverzicht>();
  }
  void ForgetResults() override;
  // Reads ahead, set-wise, what computing the listed projects will read
  // (their calculations' surcharges), so that each does not run its own
  // statements; nothing when the data layer reads nothing ahead.
  virtual void LeesVooruit();

 private:
  void FilterOpPeriode();

  TTotResultaten totalen_;
  TDateRange periode_;
  TresultPerKlantOverzichtListO perKlant_;
  TResultPerKlantOverzicht* laatsteKlant_ = nullptr;
};
