// The packaging view: one interface over every object that carries an article
// and may carry a packaging (catalogue article, calculation article, and the
// consumption bookings), so that each conversion between units and packages is
// written once. A view is made for one use and freed by its caller.
#pragma once

#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TArtikel;
class TConcrArtikel;
class TVerbruikArtikel;
class TMatVerbruik;
class TVerpakking;
class TUnit;

class TVerpakkingObjWrapper : public TIDObject {
  ZYL_CLASS(TVerpakkingObjWrapper, TIDObject)
 public:
  TVerpakkingObjWrapper() = default;
  explicit TVerpakkingObjWrapper(TObject* obj) : obj_(obj) {}

  virtual TArtikel* GetArtikel() const { return nullptr; }
  virtual TVerbruikArtikel* GetVerbruikArtikel() const { return nullptr; }
  virtual TConcrArtikel* GetConcrArtikel() const { return nullptr; }
  // Per unit of the article's unit.
  virtual TMoney GetPrijs(int kind) const = 0;
  virtual void SetPrijs(int kind, TMoney value) = 0;
  // The consumed quantity in the article's unit.
  virtual double GetVerbruik() const = 0;
  virtual void SetVerbruik(double value) = 0;
  virtual TVerpakking* GetVerpakking() const = 0;
  virtual bool HeeftVerpakking() const = 0;
  // The article's unit (its group's unit).
  virtual TUnit* GetEenheid() const = 0;

  TObject* GetObject() const { return obj_; }

 private:
  TObject* obj_ = nullptr;  // not owned
};

// The view of an object that carries its own packaging and knows its
// article's unit (catalogue and calculation articles): those answers are the
// object's own.
template <class T>
class TVerpakkingDragerWrapper : public TVerpakkingObjWrapper {
 public:
  TVerpakking* GetVerpakking() const override { return Drager()->GetVerpakking(); }
  bool HeeftVerpakking() const override { return Drager()->HeeftVerpakking(); }
  TUnit* GetEenheid() const override { return Drager()->GetEenheid(); }

 protected:
  TVerpakkingDragerWrapper() = default;
  explicit TVerpakkingDragerWrapper(T* obj) : TVerpakkingObjWrapper(obj) {}
  T* Drager() const { return static_cast<T*>(GetObject()); }
};

// Made once, where both article classes are complete.
extern template class TVerpakkingDragerWrapper<TArtikel>;
extern template class TVerpakkingDragerWrapper<TConcrArtikel>;
extern template class TVerpakkingDragerWrapper<TVerbruikArtikel>;

class TArtikelWrapper : public TVerpakkingDragerWrapper<TArtikel> {
  ZYL_CLASS(TArtikelWrapper, TVerpakkingObjWrapper)
 public:
  TArtikelWrapper() = default;
  explicit TArtikelWrapper(TArtikel* artikel);
  TArtikel* GetArtikel() const override;
  TMoney GetPrijs(int kind) const override;
  void SetPrijs(int kind, TMoney value) override;
  // A catalogue article has no consumption (programming errors).
  double GetVerbruik() const override;
  void SetVerbruik(double value) override;
};

class TConcrArtikelWrapper : public TVerpakkingDragerWrapper<TConcrArtikel> {
  ZYL_CLASS(TConcrArtikelWrapper, TVerpakkingObjWrapper)
 public:
  TConcrArtikelWrapper() = default;
  explicit TConcrArtikelWrapper(TConcrArtikel* artikel);
  TConcrArtikel* GetConcrArtikel() const override;
  TMoney GetPrijs(int kind) const override;
  void SetPrijs(int kind, TMoney value) override;
  double GetVerbruik() const override;
  // The consumption follows from the norm; it cannot be set through the view.
  void SetVerbruik(double value) override;
};

class TVerbruikArtikelWrapper : public TVerpakkingDragerWrapper<TVerbruikArtikel> {
  ZYL_CLASS(TVerbruikArtikelWrapper, TVerpakkingObjWrapper)
 public:
  TVerbruikArtikelWrapper() = default;
  explicit TVerbruikArtikelWrapper(TVerbruikArtikel* verbruik);
  TArtikel* GetArtikel() const override;
  TVerbruikArtikel* GetVerbruikArtikel() const override;
  TMoney GetPrijs(int kind) const override;
  void SetPrijs(int kind, TMoney value) override;
  double GetVerbruik() const override;
  void SetVerbruik(double value) override;
};

// The view of a material line: everything comes from its article and its
// quantity, and nothing can be changed through it.
class TMatVerbruikWrapper : public TVerpakkingObjWrapper {
  ZYL_CLASS(TMatVerbruikWrapper, TVerpakkingObjWrapper)
 public:
  TMatVerbruikWrapper() = default;
  explicit TMatVerbruikWrapper(TMatVerbruik* verbruik);
  TArtikel* GetArtikel() const override;
  TMoney GetPrijs(int kind) const override;
  void SetPrijs(int kind, TMoney value) override;
  double GetVerbruik() const override;
  void SetVerbruik(double value) override;
  TVerpakking* GetVerpakking() const override;
  bool HeeftVerpakking() const override;
  TUnit* GetEenheid() const override;

 private:
  TMatVerbruik* Line() const;
};

// A new view of the object; an object that carries no article is a
// programming error ("Onbekende owner voor createVerpakkingObjWrapper").
std::unique_ptr<TVerpakkingObjWrapper> createVerpakkingObjWrapper(TObject* obj);

// ---- Conversions between units and packages ----

// -1, -1, -1 without packaging.
void GetVerpakkingGegevens(const TVerpakkingObjWrapper& view, int& soortId, int& eenheidId,
                           double& size);
// The price of one package (the price per unit without packaging).
TMoney GetVerpakkingPrijs(const TVerpakkingObjWrapper& view, int kind);
// Sets the price from a price per package; a price within 0.009 of the current
// one changes nothing.
void SetVerpakkingPrijs(TVerpakkingObjWrapper& view, int kind, TMoney value);
// The quantity in packages (in units without packaging).
double GetVerpakkingVerbruik(const TVerpakkingObjWrapper& view);
void SetVerpakkingVerbruik(TVerpakkingObjWrapper& view, double value);
// The packaging, else the article's unit.
TUnit* GetToonEenheid(const TVerpakkingObjWrapper& view);

// ---- The same on an article-bearing object, through a temporary view ----

// The quantity per display unit, in money form.
TMoney GetToonVerbruik(TObject* obj);
TUnit* GetToonEenheid(TObject* obj);
// The display unit's name with its first letter in lower case; a packaging is
// named by its kind whatever the form; empty without display unit.
std::string GetToonEenheidNaam(TObject* obj, bool volledig);
void SetVerpakkingPrijs(TObject* obj, int kind, TMoney value);
// The quantity in display units, and as text with the decimals it has (one
// at least, four at most).
double GetVerpakkingVerbruik(TObject* obj);
std::string GetVerpakkingVerbruikTekst(TObject* obj);
// Sets the quantity given in display units.
void SetVerpakkingVerbruik(TObject* obj, double value);
void GetVerpakkingGegevens(TObject* obj, int& soortId, int& eenheidId, double& size);
// The price per display unit, and as text with the decimals it is used with
// (two at least, four at most: BedragTekst).
TMoney GetVerpakkingPrijs(TObject* obj, int kind);
std::string GetVerpakkingPrijsTekst(TObject* obj, int kind);
// A typed price per display unit: the number check's message, or "De prijs
// moet positief zijn" for a negative price, is shown and nothing changes;
// otherwise the price is set and the object marked changed.
void SetVerpakkingPrijsTekst(TObject* obj, int kind, const std::string& text);
