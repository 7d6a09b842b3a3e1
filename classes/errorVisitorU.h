// The project check: a visitor that walks the calculation and, when asked,
// the consumption bookings, and collects an error for every suspicious spot,
// each with its Dutch message and a locator that brings the user there; the
// error filters with which the user counts kinds of error out (their on/off
// state kept in the session's settings); and two visitors that collect the
// elements of one class. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "classes/IDObject.h"
#include "classes/visitorU.h"

class TAfmeting;
class TBaseCalc;
class TBaseProjectDeel;
class TBaseVerbruik;
class TCalcElt;
class TConcrBewEigenAfmeting;
class THoofdProjectdeel;
class TProjectDeelRegel;
class TVerbruikPersoneel;
class TsdPrijsPerEenhRegel;
class TsdUrenRegel;

// What a project check found: the number of errors no active filter covers,
// and the status (1).
struct TCheckResultaat {
  int aantalFouten = 0;
  int status = 1;
};

// The kinds of check: the calculation, the consumption bookings.
inline constexpr int CheckCalculatie = 1;
inline constexpr int CheckVerbruik = 2;

class TBaseError : public TIDObject {
  ZYL_CLASS(TBaseError, TIDObject)
 public:
  TBaseError() = default;
  explicit TBaseError(TObject* element) : element_(element) {}

  virtual std::string GetExtraTekst() const { return extraTekst_; }
  virtual std::string GetTekst() const { return tekst_; }
  // A new locator of the spot (the caller owns it); none here, with a
  // message.
  virtual std::unique_ptr<TObject> CreateUISearcher();

  void SetTekst(const std::string& text) { tekst_ = text; }
  // 1 for the errors about missing children.
  int GetSoort() const { return soort_; }
  // The element the error is about (not owned).
  TObject* GetElement() const { return element_; }

 protected:
  void SetSoort(int soort) { soort_ = static_cast<uint8_t>(soort); }
  TPrjComp* GetComp() const;

 private:
  TObject* element_ = nullptr;
  std::string tekst_;
  std::string extraTekst_;
  uint8_t soort_ = 0;
};

class TErrorList : public TTypedListOf<TBaseError, TIdList> {
  ZYL_CLASS(TErrorList, TIdList)
};

class TErrorListO : public TErrorList {
  ZYL_CLASS(TErrorListO, TErrorList)
 public:
  TErrorListO() { SetOwnsItem(true); }
};

// ---- The errors ----

// An error about an element that lacks children.
class TNoChildError : public TBaseError {
  ZYL_CLASS(TNoChildError, TBaseError)
 public:
  TNoChildError() { SetSoort(1); }
  explicit TNoChildError(TObject* element) : TBaseError(element) { SetSoort(1); }
};

// The errors about an element of one class: the message is made from it,
// the locator brings the user to it.
#define ZYL_ERROR_CLASS(Name, Base, Element)              \
  class Name : public Base {                              \
    ZYL_CLASS(Name, Base)                                 \
   public:                                                \
    Name() = default;                                     \
    explicit Name(Element* element);                      \
    std::unique_ptr<TObject> CreateUISearcher() override; \
  };

ZYL_ERROR_CLASS(TCalcNoChildError, TNoChildError, TBaseCalc)
ZYL_ERROR_CLASS(THoofdProjectdeelNoChildError, TNoChildError, THoofdProjectdeel)
ZYL_ERROR_CLASS(TProjectdeelNoChildError, TNoChildError, TBaseProjectDeel)
ZYL_ERROR_CLASS(TProjectdeelRegelNoBewerkingen, TNoChildError, TProjectDeelRegel)
ZYL_ERROR_CLASS(TProjectdeelRegelEmptyMeetstaat, TNoChildError, TProjectDeelRegel)
// An element whose name is empty.
ZYL_ERROR_CLASS(TEmptyName, TBaseError, TNamedIdObject)
// A line with a quantity of 0 or less.
ZYL_ERROR_CLASS(TAantalErrorCalcElt, TBaseError, TCalcElt)
ZYL_ERROR_CLASS(TCalcPrijsPerEenheidGeenEenheid, TBaseError, TsdPrijsPerEenhRegel)
ZYL_ERROR_CLASS(TCalcPrijsPerEenheidGeenAfmeting, TBaseError, TsdPrijsPerEenhRegel)
ZYL_ERROR_CLASS(TUrenSdUrenEmptyTime, TBaseError, TsdUrenRegel)
// The errors about a booking, and a booking without invoice in time and
// material.
ZYL_ERROR_CLASS(TVerbruikError, TBaseError, TBaseVerbruik)
ZYL_ERROR_CLASS(TVerbruikNoFactuur, TVerbruikError, TBaseVerbruik)

#undef ZYL_ERROR_CLASS

// Hours booked without time (no message of its own).
class TverbruikPersoneelGeenUren : public TVerbruikError {
  ZYL_CLASS(TverbruikPersoneelGeenUren, TVerbruikError)
 public:
  using TVerbruikError::TVerbruikError;
};

class TemptyVerbruikOmschrijving : public TVerbruikError {
  ZYL_CLASS(TemptyVerbruikOmschrijving, TVerbruikError)
 public:
  TemptyVerbruikOmschrijving() = default;
  explicit TemptyVerbruikOmschrijving(TBaseVerbruik* verbruik);
};

// A dimension that cannot be right: of a measurement row, or the own
// dimension of a loose operation that still has its first value (the
// message is then empty when the dimension looks right).
class TConcrBouwdeelAfmetingError : public TBaseError {
  ZYL_CLASS(TConcrBouwdeelAfmetingError, TBaseError)
 public:
  TConcrBouwdeelAfmetingError() = default;
  TConcrBouwdeelAfmetingError(TPrjComp* bouwdeel, TAfmeting* afmeting);
  std::unique_ptr<TObject> CreateUISearcher() override;

 private:
  TAfmeting* afmeting_ = nullptr;  // not owned
};

class TAfmetingErrorLosseBewerking : public TBaseError {
  ZYL_CLASS(TAfmetingErrorLosseBewerking, TBaseError)
 public:
  TAfmetingErrorLosseBewerking() = default;
  TAfmetingErrorLosseBewerking(TConcrBewEigenAfmeting* bewerking, TAfmeting* afmeting);
  std::unique_ptr<TObject> CreateUISearcher() override;

 private:
  TAfmeting* afmeting_ = nullptr;  // not owned
};

// ---- Error filters ----

class TbaseErrorFilter : public TIDObject {
  ZYL_CLASS(TbaseErrorFilter, TIDObject)
 public:
  TbaseErrorFilter() = default;
  // The user has switched this kind of error off.
  bool IsActief() const { return actief_; }
  void SetActief(bool flag) { actief_ = flag; }
  virtual std::string GetOmschrijving() const { return "baseError. not defined"; }
  virtual bool Past(const TBaseError* error) const { return error != nullptr; }
  void Assign(const TIDObject* other) override;

 private:
  bool actief_ = false;
};

// Covers the errors of one class and its descendants.
class TOneErrorClassErrorFilter : public TbaseErrorFilter {
  ZYL_CLASS(TOneErrorClassErrorFilter, TbaseErrorFilter)
 public:
  TOneErrorClassErrorFilter() = default;
  explicit TOneErrorClassErrorFilter(TClass cls) : cls_(cls) {}
  bool Past(const TBaseError* error) const override;

 private:
  TClass cls_ = nullptr;
};

class TEmptyNameConcrBouwdeelErrorFilter : public TbaseErrorFilter {
  ZYL_CLASS(TEmptyNameConcrBouwdeelErrorFilter, TbaseErrorFilter)
 public:
  int ClassID() override { return 1501; }
  std::string GetOmschrijving() const override {
    return "Een regel uit de meetstaat heeft een lege omschrijving";
  }
  bool Past(const TBaseError* error) const override;
};

class TEmptyOmschrijvingVerbruikErrorFilter : public TbaseErrorFilter {
  ZYL_CLASS(TEmptyOmschrijvingVerbruikErrorFilter, TbaseErrorFilter)
 public:
  int ClassID() override { return 1502; }
  std::string GetOmschrijving() const override { return "Lege omschrijving bij verbruik"; }
  bool Past(const TBaseError* error) const override;
};

class TNegatieveAfmetingConcrBouwdeelErrorFilter : public TbaseErrorFilter {
  ZYL_CLASS(TNegatieveAfmetingConcrBouwdeelErrorFilter, TbaseErrorFilter)
 public:
  int ClassID() override { return 1503; }
  std::string GetOmschrijving() const override {
    return "Een afmeting is kleiner of gelijk aan 0 in een regel uit de meetstaat";
  }
  bool Past(const TBaseError* error) const override;
};

// The filters of one error class each: class id, caption and class.
#define ZYL_ONE_CLASS_FILTER(Name, Id, Caption, ErrorClass)          \
  class Name : public TOneErrorClassErrorFilter {                    \
    ZYL_CLASS(Name, TOneErrorClassErrorFilter)                       \
   public:                                                           \
    Name() : TOneErrorClassErrorFilter(ErrorClass::StaticClass()) {} \
    int ClassID() override { return Id; }                            \
    std::string GetOmschrijving() const override { return Caption; } \
  };

ZYL_ONE_CLASS_FILTER(THoofdProjectdeelNoChildErrorFilter, 1504,
                     "Hoofdprojectdeel zonder projectdelen", THoofdProjectdeelNoChildError)
ZYL_ONE_CLASS_FILTER(TProjectdeelNoChildErrorFilter, 1505, "Projectdeel zonder projectdeelregels",
                     TProjectdeelNoChildError)
ZYL_ONE_CLASS_FILTER(TCalcNoChildErrorFilter, 1506, "Lege calculatie", TCalcNoChildError)
ZYL_ONE_CLASS_FILTER(TProjectdeelRegelNoBewerkingenErrorFilter, 1507,
                     "Projectdeelregel zonder bewerkingen", TProjectdeelRegelNoBewerkingen)
ZYL_ONE_CLASS_FILTER(TProjectdeelRegelEmptyMeetstaatErrorFilter, 1508,
                     "Projectdeelregel met een lege meetstaat", TProjectdeelRegelEmptyMeetstaat)
ZYL_ONE_CLASS_FILTER(TverbruikNoFactuurErrorFilter, 1509,
                     "Verbruik in regiewerk waarvoor geen factuur is", TVerbruikNoFactuur)

#undef ZYL_ONE_CLASS_FILTER

class TErrorFilterList : public TTypedListOf<TbaseErrorFilter> {
  ZYL_CLASS(TErrorFilterList, TTypedList)
 public:
  // Every filter's switch from the session's settings, by its class id.
  virtual void LeesInstellingen();
  // Adds the list's filters; a list without filters of its own says so.
  virtual void Vul();
  virtual void BewaarInstellingen();
  // Clones of the other (owning) list's filters.
  void Assign(const TTypedList& other) override;
  // Some active filter covers the error.
  bool IsGefilterd(const TBaseError* error) const;

 protected:
  void VoegToe(TbaseErrorFilter* filter);
};
ZYL_DECLARE_LISTO(TErrorFilter)

class TCalcErrorFilterList : public TErrorFilterList {
  ZYL_CLASS(TCalcErrorFilterList, TErrorFilterList)
 public:
  void Vul() override;
};

class TCalcErrorFilterListO : public TCalcErrorFilterList {
  ZYL_CLASS(TCalcErrorFilterListO, TCalcErrorFilterList)
 public:
  TCalcErrorFilterListO() { SetOwnsItem(true); }
};

class TOrderErrorFilterList : public TErrorFilterList {
  ZYL_CLASS(TOrderErrorFilterList, TErrorFilterList)
 public:
  void Vul() override;
};

class TOrderErrorFilterListO : public TOrderErrorFilterList {
  ZYL_CLASS(TOrderErrorFilterListO, TOrderErrorFilterList)
 public:
  TOrderErrorFilterListO() { SetOwnsItem(true); }
};

// The calculation filters, then the consumption filters, filled.
std::unique_ptr<TErrorFilterListO> CreateAlleErrorFilters();

// ---- The visitors ----

class TErrorVisitor : public TVisitor {
  ZYL_CLASS(TErrorVisitor, TVisitor)
 public:
  TErrorVisitor() : TErrorVisitor(CheckCalculatie) {}
  // soorten: CheckCalculatie and/or CheckVerbruik.
  explicit TErrorVisitor(int soorten);
  ~TErrorVisitor() override;

  void AddError(TBaseError* error);
  TBaseError* GetError(int i) const;
  int ErrorCount() const;
  void Reset() override;
  // The filters of the check kinds, filled.
  std::unique_ptr<TErrorFilterListO> createErrorFilterList() const;
  // The errors that no active filter covers.
  int AantalNietGefilterd() const;

  void VisitProject(TProject* project) override;
  void VisitCalc(TPrjDeelWrapper& wrapper) override;
  void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override;
  void VisitConcrBewerking(TconcrBewerking* op) override;
  void VisitConcrBouwdeel(TconcrBouwdeel* bouwdeel) override;
  void VisitToeslag(TToeslag* toeslag) override;
  void VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik) override;
  void VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik) override;
  void VisitVerbruikArtikel(TVerbruikArtikel* verbruik) override;

 private:
  void CheckNaam(TNamedIdObject* element);
  void CheckOmschrijving(TBaseVerbruik* verbruik);

  int soorten_;
  std::unique_ptr<TErrorListO> errors_;
};

// Collects the elements of a class (descendants included).
class TSearchByClassVisitor : public TVisitor {
  ZYL_CLASS(TSearchByClassVisitor, TVisitor)
 public:
  TSearchByClassVisitor();
  ~TSearchByClassVisitor() override;

  void SetZoekClass(TClass cls) { cls_ = cls; }
  TIdList& GetGevonden() { return *found_; }
  void CopyTo(TIdList& list) const;
  void Reset() override;

  void VisitCalc(TPrjDeelWrapper& wrapper) override;
  void VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitProjectdeel(TPrjDeelWrapper& wrapper) override;
  void VisitRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override;
  void VisitConcrBewerking(TconcrBewerking* op) override;
  void VisitConcrArtikel(TConcrArtikel* artikel) override;
  void VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik) override;
  void VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik) override;
  void VisitVerbruikArtikel(TVerbruikArtikel* verbruik) override;

 private:
  void Check(TIDObject* element);

  TClass cls_ = nullptr;
  std::unique_ptr<TIdList> found_;
};

class TSearchWerkmatByClassVisitor : public TSearchByClassVisitor {
  ZYL_CLASS(TSearchWerkmatByClassVisitor, TSearchByClassVisitor)
};
