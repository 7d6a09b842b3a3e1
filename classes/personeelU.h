// Staff members: employees whose hours are booked on projects, with their
// social-security number, service dates, hourly rates and working time.
// The social-security number and the bank account are never written to a
// message or a log.
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/nawObjectU.h"
#include "classes/veldRegels.h"

class Tpersoneel : public TNawObject {
  ZYL_CLASS(Tpersoneel, TNawObject)
 public:
  Tpersoneel() : Tpersoneel(-1, true) {}
  // A user item without service dates; with a session, its default rates and
  // working time.
  Tpersoneel(int id, bool visible);

  TDateTime GetInDienst() const { return inDienst_; }
  TDateTime GetUitDienst() const { return uitDienst_; }
  void SetInDienst(TDateTime date);
  void SetUitDienst(TDateTime date);
  const std::string& GetSofinummer() const { return sofinummer_; }
  void SetSofinummer(const std::string& text);
  TMoney GetUurloonInkoop() const { return uurloonInkoop_; }
  void SetUurloonInkoop(TMoney amount);
  // StrToMoney's conversion error passes on; the rate stays.
  void SetUurloonInkoopTekst(const std::string& text);
  std::string GetUurloonInkoopTekst() const { return BedragTekst(uurloonInkoop_); }
  TMoney GetUurloonVerkoop() const { return uurloonVerkoop_; }
  void SetUurloonVerkoop(TMoney amount);
  void SetUurloonVerkoopTekst(const std::string& text);
  std::string GetUurloonVerkoopTekst() const { return BedragTekst(uurloonVerkoop_); }
  // Hours × 10000.
  int64_t GetWerkurenPerWeek() const { return werkurenPerWeek_; }
  void SetWerkurenPerWeek(int64_t hours);
  // The whole hours and the remaining minutes, at least two digits each.
  std::string GetWerkurenPerWeekUrenTekst() const;
  std::string GetWerkurenPerWeekMinutenTekst() const;
  // In service on the day (today by default), by calendar day.
  bool IsInDienst(TDateTime today = Today()) const;
  bool IsInDienstOp(TDateTime date) const;
  // Message lines, empty when all is well.
  bool Controleer(std::string& message) const;

  // The full name is blank.
  bool IsEmpty() const override;
  // The name-address fields, the social-security number and the service
  // dates.
  void Assign(const TIDObject* other) override;
  // Assign, then the rates and the working time.
  void AssignDynamic(const TIDObject* other) override;
  std::string GetXMLTag() override { return "pers"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

  void savenew() override;
  void update() override;
  int DbId() const override { return GetID(); }
  // Unstored, or no hours are booked on him.
  bool IsDeletable() const override;
  bool CanDelete(std::string& message) const override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  void WerkurenHM(int& uren, int& minuten) const;

  TDateTime uitDienst_ = EmptyDate;
  TDateTime inDienst_ = EmptyDate;
  std::string sofinummer_;
  TMoney uurloonInkoop_ = 0;
  TMoney uurloonVerkoop_ = 0;
  int64_t werkurenPerWeek_ = 0;
};

class TPersoneelList : public TTypedListOf<Tpersoneel, TNawList> {
  ZYL_CLASS(TPersoneelList, TNawList)
};
class TPersoneelListO : public TPersoneelList {
  ZYL_CLASS(TPersoneelListO, TPersoneelList)
 public:
  TPersoneelListO() { SetOwnsItem(true); }
};
