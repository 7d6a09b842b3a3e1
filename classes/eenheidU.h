// Units of measure with the session's unit handler and its fixed conversion
// table, and the dimensions: small id objects that each hold one measured value
// of a building part or the result of a dimension formula. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

// ---- Units ----

class TUnit : public TNamedIdObject {
  ZYL_CLASS(TUnit, TNamedIdObject)
 public:
  TUnit() = default;
  // Create(id, factor, name, visible).
  TUnit(int id, float factor, const std::string& name, bool visible);

  // The name; the short form gives "st." for unit 4 and "gr." for unit 9.
  virtual std::string GetWeergaveNaam(bool volledig) const;
  float GetOmrekenFactor() const { return omrekenFactor_; }
  void SetOmrekenFactor(float factor) { omrekenFactor_ = factor; }
  float InverseFactor() const { return 1.0f / omrekenFactor_; }

 private:
  float omrekenFactor_ = 0;
};

// The dimension of a unit is its class.
class TPieceUnit : public TUnit {
  ZYL_CLASS(TPieceUnit, TUnit)
 public:
  using TUnit::TUnit;
  TPieceUnit() = default;
};
class TLengthUnit : public TUnit {
  ZYL_CLASS(TLengthUnit, TUnit)
 public:
  using TUnit::TUnit;
  TLengthUnit() = default;
};
class TAreaUnit : public TUnit {
  ZYL_CLASS(TAreaUnit, TUnit)
 public:
  using TUnit::TUnit;
  TAreaUnit() = default;
};
class TVolumeUnit : public TUnit {
  ZYL_CLASS(TVolumeUnit, TUnit)
 public:
  using TUnit::TUnit;
  TVolumeUnit() = default;
};

ZYL_DECLARE_LISTS_FROM(TUnit, TNamedIDlist)

// Makes the unit of a catalogue row.
class TunitFactory {
 public:
  virtual ~TunitFactory() = default;
  // dimensie 0 piece, 1 length, 2 area, 3 volume; any other gives nullptr. The
  // caller owns the unit.
  virtual TUnit* CreateUnit(int id, bool visible, float factor, int dimensie,
                            const std::string& name);
};

// One B equals factor A.
class TConvertUnit : public TIDObject {
  ZYL_CLASS(TConvertUnit, TIDObject)
 public:
  TConvertUnit() = default;
  TConvertUnit(TUnit* a, TUnit* b, float factor) : unitA_(a), unitB_(b), factor_(factor) {}
  TUnit* UnitA() const { return unitA_; }
  TUnit* UnitB() const { return unitB_; }
  float Factor() const { return factor_; }

 private:
  TUnit* unitA_ = nullptr;
  TUnit* unitB_ = nullptr;
  float factor_ = 0;
};

ZYL_DECLARE_LISTS_FROM(TConvertUnit, TIdList)

// The session's units, in load order and by dimension, with the conversions
// between them and the default length unit.
class TUnitHandler : public TIDObject {
  ZYL_CLASS(TUnitHandler, TIDObject)
 public:
  TUnitHandler();
  ~TUnitHandler() override;

  // Reads the units through the data layer and picks the default length unit.
  // Without any length unit no default can be chosen: raises
  // "Kan geen standaard eenheid kiezen" for the start-up to report.
  void load() override;
  // Writes the default length unit's id into the settings.
  void update() override;

  TUnit* GetById(int id) const;
  TUnit* GetLengthUnit(int i) const;
  int LengthUnitCount() const { return lengthUnits_.Count(); }
  TUnit* GetAreaUnit(int i) const { return areaUnits_.Get(i); }
  int AreaUnitCount() const { return areaUnits_.Count(); }
  TUnit* GetPieceUnit(int i) const { return pieceUnits_.Get(i); }
  int PieceUnitCount() const { return pieceUnits_.Count(); }
  TUnit* GetUnit(int i) const { return allUnits_.Get(i); }
  int UnitCount() const { return allUnits_.Count(); }
  // The first unit whose trimmed, upper-cased name equals the argument's.
  TUnit* FindByName(const std::string& name) const;

  TUnit* GetStandaardLengteEenheid() const { return standaardLengteEenheid_; }
  void SetStandaardLengteEenheid(TUnit* unit);

  // f such that an amount q in `from` is q / f in `to`; false when the pair
  // has no conversion (there is no chaining).
  bool GetConversionFactor(const TUnit* from, const TUnit* to, float& factor) const;
  bool CanConvert(const TUnit* from, const TUnit* to) const;
  void AddConvertibleUnits(const TUnit* unit, TUnitList& list) const;
  // Grows the list with everything convertible, repeatedly, until it is closed.
  void ExpandConvertible(TUnitList& list) const;
  const TConvertUnitList& Conversions() const { return conversions_; }

 private:
  void BuildConversionTable();

  TConvertUnitListO conversions_;
  TUnitList allUnits_;
  TUnitListO lengthUnits_;
  TUnitListO areaUnits_;
  TUnitListO volumeUnits_;
  TUnitListO pieceUnits_;
  TUnit* standaardLengteEenheid_ = nullptr;
};

// Raised by the callers of GetConversionFactor when a pair does not convert.
class TConvertException : public EZylException {
 public:
  TConvertException(const TUnit& from, const TUnit& to);
};

// ---- Dimensions ----

class TAfmeting;

// An owner of dimensions that works something out from their values (the
// measurement statement, for its building part's line): told whenever the
// value of one of them changes, by whatever setter.
class TAfmetingEigenaar {
 public:
  virtual void AfmetingGewijzigd(TAfmeting& afmeting) = 0;

 protected:
  ~TAfmetingEigenaar() = default;
};

class TAfmeting : public TNamedIdObject {
  ZYL_CLASS(TAfmeting, TNamedIdObject)
 public:
  TAfmeting() = default;

  virtual bool IsEigenAfmeting() const { return false; }
  virtual std::string formulenaam() const;
  virtual bool IsDecimaal() const = 0;
  virtual bool IsGeheel() const = 0;
  // The empty text for a valid value text, else the Dutch message.
  virtual std::string CheckWaarde(const std::string& text) const = 0;
  // The value × 10000.
  virtual double GetWaarde() const = 0;
  virtual void SetWaarde(int64_t waarde) = 0;
  virtual std::string WaardeAsString() const = 0;
  virtual void SetWaardeAsString(const std::string& text) = 0;
  virtual void SetIntWaarde(int n) = 0;
  virtual int GetIntWaarde() const = 0;
  virtual void clear();
  virtual bool isEmtpy() const;

  // Only the dimension itself is marked.
  void SetNeedsSavingDeep() override { SetNeedsSaving(true); }

  // "Van <class> kan geen <kind>-waarden opgevraagd worden"; kind 0 decimal,
  // 1 whole number, 2 text.
  EZylException CreateWaardeSoortFout(int kind) const;

 protected:
  // The stored value rounded to a whole number, halves to even.
  int RoundedWaarde() const;
  // The change-checked setter, and the one that marks without comparing.
  // Every change of a value goes through these or the unmarked setters
  // below, so the owner hears of each one.
  void SetChecked(int64_t waarde) {
    if (waarde == waarde_) return;
    SetMarked(waarde);
  }
  void SetMarked(int64_t waarde) {
    const bool changed = waarde != waarde_;
    waarde_ = waarde;
    SetNeedsSaving(true);
    if (changed) Gewijzigd();
  }
  void SetCountChecked(int n) {
    if (n == count_) return;
    count_ = n;
    SetNeedsSaving(true);
    Gewijzigd();
  }
  // The setters that leave the needs-saving flag alone.
  void SetUnmarked(int64_t waarde) {
    if (waarde == waarde_) return;
    waarde_ = waarde;
    Gewijzigd();
  }
  void SetCountUnmarked(int n) {
    if (n == count_) return;
    count_ = n;
    Gewijzigd();
  }
  // The constructor's name, without a needs-saving mark.
  void GiveName(const std::string& name);
  // The decimal-number check, then `negative` for a value below 0; the
  // whole-number check likewise.
  static std::string CheckNumberText(const std::string& text, const char* negative);
  static std::string CheckCountText(const std::string& text, const char* negative);
  // A text that CheckWaarde refuses raises its message.
  void RaiseIfInvalid(const std::string& text) const;
  // Another dimension's value rounded, and its whole number, for Assign.
  static int64_t RoundedWaardeOf(const TIDObject* other);
  static int IntWaardeOf(const TIDObject* other);

  int64_t waarde_ = 0;  // decimal dimensions: the value × 10000
  int count_ = 0;       // whole-number dimensions

 private:
  // Tells the owner, when it works something out from its dimensions.
  void Gewijzigd();
};

ZYL_DECLARE_LISTS_FROM(TAfmeting, TNamedIDlist)

// What the dimensions with a decimal value share; each class adds its names,
// its check and where it differs.
template <class Base>
class TDecimaleWaarde : public Base {
 public:
  bool IsDecimaal() const override { return true; }
  bool IsGeheel() const override { return false; }
  double GetWaarde() const override { return static_cast<double>(this->waarde_); }
  void SetWaarde(int64_t waarde) override { this->SetChecked(waarde); }
  std::string WaardeAsString() const override { return MoneyToStr2(this->waarde_); }
  void SetWaardeAsString(const std::string& text) override {
    this->RaiseIfInvalid(text);
    SetWaarde(StrToMoney(text));
  }
  void SetIntWaarde(int n) override { SetWaarde(int64_t{n} * MoneyScale); }
  int GetIntWaarde() const override { return this->RoundedWaarde(); }
  void clear() override { this->SetChecked(0); }
  // The value and the name and id-object fields.
  void Assign(const TIDObject* other) override {
    SetWaarde(this->RoundedWaardeOf(other));
    TNamedIdObject::Assign(other);
  }
};

// What the dimensions that count share.
template <class Base>
class TGeheleWaarde : public Base {
 public:
  bool IsDecimaal() const override { return false; }
  bool IsGeheel() const override { return true; }
  double GetWaarde() const override { return static_cast<double>(this->count_) * MoneyScale; }
  void SetWaarde(int64_t) override { throw this->CreateWaardeSoortFout(0); }
  std::string WaardeAsString() const override { return std::to_string(this->count_); }
  void SetWaardeAsString(const std::string& text) override;
  void SetIntWaarde(int n) override { this->SetCountChecked(n); }
  int GetIntWaarde() const override { return this->count_; }
  void Assign(const TIDObject* other) override { SetIntWaarde(this->IntWaardeOf(other)); }
};

class TLengte : public TDecimaleWaarde<TAfmeting> {
  ZYL_CLASS(TLengte, TAfmeting)
 public:
  TLengte();
  std::string formulenaam() const override { return "L"; }
  std::string CheckWaarde(const std::string& text) const override;
  int GetIntWaarde() const override { throw CreateWaardeSoortFout(1); }
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "l"; }
};

class TEigenLengte : public TLengte {
  ZYL_CLASS(TEigenLengte, TLengte)
 public:
  TEigenLengte();
  bool IsEigenAfmeting() const override { return true; }
  std::string GetXMLTag() override { return "e_l"; }
};

class TBreedte : public TDecimaleWaarde<TAfmeting> {
  ZYL_CLASS(TBreedte, TAfmeting)
 public:
  TBreedte();
  std::string formulenaam() const override { return "B"; }
  std::string CheckWaarde(const std::string& text) const override;
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "b"; }
};

class TEigenBreedte : public TBreedte {
  ZYL_CLASS(TEigenBreedte, TBreedte)
 public:
  bool IsEigenAfmeting() const override { return true; }
  std::string GetXMLTag() override { return "e_b"; }
};

class THoogte : public TDecimaleWaarde<TAfmeting> {
  ZYL_CLASS(THoogte, TAfmeting)
 public:
  THoogte();
  std::string formulenaam() const override { return "H"; }
  // 0 passes, although the message speaks of "groter dan 0".
  std::string CheckWaarde(const std::string& text) const override;
  void SetWaardeAsString(const std::string& text) override;
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "h"; }
};

class TEigenHoogte : public THoogte {
  ZYL_CLASS(TEigenHoogte, THoogte)
 public:
  bool IsEigenAfmeting() const override { return true; }
  std::string GetXMLTag() override { return "e_h"; }
};

class TOntwikkeldeMaat : public TDecimaleWaarde<TAfmeting> {
  ZYL_CLASS(TOntwikkeldeMaat, TAfmeting)
 public:
  TOntwikkeldeMaat();
  std::string formulenaam() const override { return "OM"; }
  std::string CheckWaarde(const std::string& text) const override;
  // Not checked: the text is read as an amount (its own message on bad text).
  void SetWaardeAsString(const std::string& text) override;
  // Clearing also gives the name again.
  void clear() override;
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "o_m"; }
  // Only the value.
  void Assign(const TIDObject* other) override { SetWaarde(RoundedWaardeOf(other)); }
};

class TExtraLengte : public TDecimaleWaarde<TAfmeting> {
  ZYL_CLASS(TExtraLengte, TAfmeting)
 public:
  TExtraLengte();
  std::string formulenaam() const override { return "EXTL"; }
  // Any number, also a negative one.
  std::string CheckWaarde(const std::string& text) const override;
  std::string WaardeAsString() const override { return MoneyToText(0, false, waarde_); }
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "ex_l"; }
  // Only the value.
  void Assign(const TIDObject* other) override { SetWaarde(RoundedWaardeOf(other)); }
};

// Whole-number dimensions: a count of heights, widths or extra lengths.
class THoogteAantal : public TGeheleWaarde<TAfmeting> {
  ZYL_CLASS(THoogteAantal, TAfmeting)
 public:
  THoogteAantal();
  std::string formulenaam() const override { return "HA"; }
  std::string CheckWaarde(const std::string& text) const override;
  void clear() override { SetCountChecked(2); }
  bool isEmtpy() const override { return count_ == 2; }
  std::string GetXMLTag() override { return "h_a"; }
};

class TBreedteAantal : public TGeheleWaarde<TAfmeting> {
  ZYL_CLASS(TBreedteAantal, TAfmeting)
 public:
  TBreedteAantal();
  std::string formulenaam() const override { return "BA"; }
  std::string CheckWaarde(const std::string& text) const override;
  void clear() override { SetCountChecked(2); }
  bool isEmtpy() const override { return count_ == 2; }
  std::string GetXMLTag() override { return "b_a"; }
};

class TExtraLengteAantal : public TGeheleWaarde<TAfmeting> {
  ZYL_CLASS(TExtraLengteAantal, TAfmeting)
 public:
  TExtraLengteAantal();
  std::string formulenaam() const override { return "EXTLA"; }
  std::string CheckWaarde(const std::string& text) const override;
  // The count becomes the value / 10000 rounded, without a mark.
  void SetWaarde(int64_t waarde) override;
  void clear() override { SetCountChecked(1); }
  // A cleared one (1) is not empty.
  bool isEmtpy() const override { return count_ == 0; }
  std::string GetXMLTag() override { return "ex_l_a"; }
};

// Result dimensions of the formulas.
class TResultAfmeting : public TAfmeting {
  ZYL_CLASS(TResultAfmeting, TAfmeting)
};

// Perimeter and area mark on every set, changed or not.
class TOmtrekAfmeting : public TDecimaleWaarde<TResultAfmeting> {
  ZYL_CLASS(TOmtrekAfmeting, TResultAfmeting)
 public:
  std::string CheckWaarde(const std::string& text) const override;
  void SetWaarde(int64_t waarde) override { SetMarked(waarde); }
};

class TOppervlakteAfmeting : public TDecimaleWaarde<TResultAfmeting> {
  ZYL_CLASS(TOppervlakteAfmeting, TResultAfmeting)
 public:
  std::string CheckWaarde(const std::string& text) const override;
  void SetWaarde(int64_t waarde) override { SetMarked(waarde); }
  int GetIntWaarde() const override { throw CreateWaardeSoortFout(1); }
};

class TVolumeAfmeting : public TDecimaleWaarde<TResultAfmeting> {
  ZYL_CLASS(TVolumeAfmeting, TResultAfmeting)
 public:
  // 0 passes, although the message asks for a positive volume.
  std::string CheckWaarde(const std::string& text) const override;
  // Three decimals, trailing zeros and a trailing separator removed.
  std::string WaardeAsString() const override { return MoneyToStrDec(true, 3, waarde_); }
};

// A count: 1 when made, 0 when cleared; whole-number text, kept with four
// decimals.
class TAantalAfmeting : public TDecimaleWaarde<TResultAfmeting> {
  ZYL_CLASS(TAantalAfmeting, TResultAfmeting)
 public:
  TAantalAfmeting();
  std::string formulenaam() const override { return "A"; }
  bool IsGeheel() const override { return true; }
  std::string CheckWaarde(const std::string& text) const override;
  std::string WaardeAsString() const override { return MoneyToText(0, false, waarde_); }
  void SetWaardeAsString(const std::string& text) override;
  // Without a mark.
  void SetIntWaarde(int n) override { SetUnmarked(int64_t{n} * MoneyScale); }
  bool isEmtpy() const override { return waarde_ == 0; }
  std::string GetXMLTag() override { return "a"; }
  // The other's whole number.
  void Assign(const TIDObject* other) override { SetIntWaarde(IntWaardeOf(other)); }
};

class TEigenAantal : public TAantalAfmeting {
  ZYL_CLASS(TEigenAantal, TAantalAfmeting)
 public:
  bool IsEigenAfmeting() const override { return true; }
  std::string GetXMLTag() override { return "e_a"; }
};

template <class Base>
void TGeheleWaarde<Base>::SetWaardeAsString(const std::string& text) {
  if (!this->CheckWaarde(text).empty()) throw this->CreateWaardeSoortFout(2);
  SetIntWaarde(StrToInt(text));
}

// ---- Free routines ----

// A new result dimension for a unit class; another class gives nullptr after
// the message "error in createResultAfm".
std::unique_ptr<TAfmeting> createResultAfm(TClass unitClass);
TClass ResultAfmetingClassVanUnitClass(TClass unitClass);
// Perimeter, area and count only; any other class is a programming error.
TClass UnitClassVanResultAfmeting(TClass resultClass);
// The first unit (load order) of the result's dimension in the session's unit
// handler; another class gives nullptr after "Onbekende class in afmetingToUnit".
TUnit* afmetingToUnit(TClass resultClass);
// "m2", "m" or "st."; any other class is a programming error.
std::string GetResultAfmetingEenheidTekst(TClass resultClass);
// Whether the result class has a unit text (perimeter, area, count).
bool HeeftResultAfmetingEenheidTekst(TClass resultClass);
