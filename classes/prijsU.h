// Article prices: the catalogue price (purchase price per unit and a sales
// percentage; the sales price is never stored) and the simpler price of a
// quick-calculation line. Prices and percentages are held in fixed point
// (four implied decimals), never in a float.
#pragma once

#include <string>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TUnit;

// Price kinds: 0 purchase, 1 sale.
inline constexpr int PrijsInkoop = 0;
inline constexpr int PrijsVerkoop = 1;

class TBaseprijs : public TIDObject {
  ZYL_CLASS(TBaseprijs, TIDObject)
 public:
  TBaseprijs() = default;
  TBaseprijs(int id, bool visible) : TIDObject(id, visible) {}

  virtual TDateTime GetPrijsDatum() const = 0;
  virtual void SetPrijsDatum(TDateTime date) = 0;
  // Per unit of the article's unit.
  virtual TMoney GetPrijs(int kind) const = 0;
  virtual void SetPrijs(int kind, TMoney value) = 0;
  // The sales percentage (21.5 % is 215000); the base derives it from the two
  // prices: 0 for a purchase price of 0.
  virtual TMoney GetPercVerkoop() const;
  virtual void SetPercVerkoop(TMoney) {}

  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
};

class TArtikelPrijs : public TBaseprijs {
  ZYL_CLASS(TArtikelPrijs, TBaseprijs)
 public:
  TArtikelPrijs() = default;
  TArtikelPrijs(int id, bool visible) : TBaseprijs(id, visible) {}

  TDateTime GetPrijsDatum() const override { return prijsdatum_; }
  void SetPrijsDatum(TDateTime date) override;
  // Kind 1 is purchase × (1 + percentage / 100), rounded to the money unit;
  // the price must have its article as owner.
  TMoney GetPrijs(int kind) const override;
  // The stored purchase price, which needs no owning article.
  TMoney GetInkoop() const { return inkoop_; }
  // Only the purchase price can be set; the sales price follows from it.
  void SetPrijs(int kind, TMoney value) override;
  TMoney GetPercVerkoop() const override { return percVerkoop_; }
  void SetPercVerkoop(TMoney percentage) override;

  // The sales price with an extra margin percentage added to the sales
  // percentage, for new calculation articles.
  TMoney GetVerkoopMetMarge(TMoney marge) const;
  // Prices per display unit of the owning article (its packaging or unit).
  TMoney GetVerpakkingPrijs(int kind) const;
  void SetVerpakkingPrijs(int kind, TMoney value);
  // One decimal, trailing zeros stripped.
  std::string PercVerkoopTekst() const;
  // Both prices at least 0; else the message for the first negative one.
  bool PrijzenGeldig(std::string& msg) const;

  void Assign(const TIDObject* other) override;
  int ClassID() override { return 4018; }
  std::string GetXMLTag() override { return "artprijs"; }
  void GetExtraXMLFields(std::vector<std::string>& names) override { names = {"percVerkoop"}; }
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

  void load() override;
  void savenew() override;
  void update() override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  TDateTime prijsdatum_ = 0;
  TMoney percVerkoop_ = 0;
  TMoney inkoop_ = 0;
};

// The price of a quick-calculation line: both prices and the unit they are per.
class TPrijsPerEenheid : public TBaseprijs {
  ZYL_CLASS(TPrijsPerEenheid, TBaseprijs)
 public:
  TPrijsPerEenheid() = default;
  TPrijsPerEenheid(int id, bool visible) : TBaseprijs(id, visible) {}

  TDateTime GetPrijsDatum() const override { return prijsdatum_; }
  void SetPrijsDatum(TDateTime date) override;
  TMoney GetPrijs(int kind) const override;
  void SetPrijs(int kind, TMoney value) override;
  TUnit* GetEenheid() const { return eenheid_; }
  void SetEenheid(TUnit* unit);
  // Both prices through the other's GetPrijs, its unit when it has one; marks
  // needs-saving.
  void Assign(const TIDObject* other) override;

 private:
  TUnit* eenheid_ = nullptr;  // not owned
  TDateTime prijsdatum_ = 0;
  TMoney prijs_[2] = {0, 0};
};

ZYL_DECLARE_LIST(TBaseprijs, TIdList)
using TPrijsList = TBaseprijsList;
ZYL_DECLARE_LISTS_FROM(TArtikelPrijs, TIdList)

// A price kind other than 0 or 1 is a programming error.
void CheckPrijsSoort(int kind);
// "inkoop" or "verkoop"; other kinds give the empty text.
std::string PrijsSoortToStr(int kind);
// The price with the decimals it is used with (BedragTekst).
std::string GetPrijsTekst(const TBaseprijs& price, int kind);
// An amount typed by the user: not empty, a number, not negative.
bool IsGeldigBedrag(const std::string& text, std::string& msg);
// Raises EZylException with IsGeldigBedrag's message for bad text.
void SetPrijsTekst(TBaseprijs& price, int kind, const std::string& text);
