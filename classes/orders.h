// The consumption handlers of a project: the work order (every project has
// one) and the extra work (made on the project's first request). Each holds
// the project's bookings in three child groups (staff hours, articles,
// general costs) and writes its totals into the project. For now the handlers
// with their place in the project, their loading, saving, removal and visits;
// the bookings and their totals come with the consumption bookings.
#pragma once

#include <string>
#include <vector>

#include "classes/projectU.h"

class TBaseVerbruikHandler : public TProjectPart {
  ZYL_CLASS(TBaseVerbruikHandler, TProjectPart)
 public:
  TBaseVerbruikHandler() : TBaseVerbruikHandler(-1, nullptr) {}
  TBaseVerbruikHandler(int id, TProject* project);

  using TProjectPart::GetTotaalKosten;

  // 1 for the work order, 2 for the extra work.
  virtual int GetSoort() const = 0;
  virtual bool IsRegiewerk() = 0;
  // Takes the bookings out without queuing their deletion and marks the
  // handler not opened, so that the next use reads them again.
  virtual void WisVerbruik();

  void GetXMLFields(std::vector<std::string>& names) override { names = {"id"}; }
  void GetXMLValues(std::vector<std::string>& values) override { values = {IdAsString()}; }
  // Reads the bookings of a stored project once, then stores the totals.
  void load() override;
  // Writes the bookings while the project is in execution or delivered.
  void update() override;
  // Deletes the consumption rows of the project (both handlers).
  void RemoveDB() override;
  void Remove() override { RemoveDB(); }

  // The total of the bookings.
  TMoney GetTotaalKosten(int kind);
  // The total; the sale total of a time-and-material project less the
  // project's discount.
  TMoney GetTotaalNaKorting(int kind);
  // The project's time-and-material flag; a handler without project is a
  // programming error.
  bool IsProjectRegiewerk();
};

class TOrder : public TBaseVerbruikHandler {
  ZYL_CLASS(TOrder, TBaseVerbruikHandler)
 public:
  using TBaseVerbruikHandler::TBaseVerbruikHandler;
  int GetSoort() const override { return 1; }
  bool IsRegiewerk() override { return IsProjectRegiewerk(); }
  std::string GetXMLTag() override { return "verbruik"; }
  std::string GetDescription() const override { return "verbruik"; }
  TOrder* GetOrder() override { return this; }
  TMeerWerk* GetMeerWerk() override;
  void StoreTotalsInProject() override;
  bool AcceptChildren(TVisitor& visitor) override;
};

class TMeerWerk : public TBaseVerbruikHandler {
  ZYL_CLASS(TMeerWerk, TBaseVerbruikHandler)
 public:
  using TBaseVerbruikHandler::TBaseVerbruikHandler;
  int GetSoort() const override { return 2; }
  // Unless the extra work was accepted for a fixed amount.
  bool IsRegiewerk() override;
  std::string GetXMLTag() override { return "meerwerk"; }
  std::string GetDescription() const override { return "meerwerk"; }
  TOrder* GetOrder() override;
  TMeerWerk* GetMeerWerk() override { return this; }
  void StoreTotalsInProject() override;
  // Loads its whole tree before it is visited.
  bool AcceptChildren(TVisitor& visitor) override;
};
