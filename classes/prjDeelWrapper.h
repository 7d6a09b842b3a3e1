// Project-part wrappers: one face for the four levels of a calculation (the
// calculation, a main project part, a project part, a line), so that quotes,
// surcharge lines and the quick calculations treat them alike. A wrapper
// points at its element and does not own it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "classes/calcElt.h"

class TBaseCalc;
class THoofdProjectdeel;
class TBaseProjectDeel;
class TBaseProjectdeelRegel;
class TToeslag;
class TToeslagList;

class TPrjDeelWrapper : public TObject {
  ZYL_CLASS(TPrjDeelWrapper, TObject)
 public:
  TPrjDeelWrapper() = default;
  TPrjDeelWrapper(const TPrjDeelWrapper&) = delete;
  TPrjDeelWrapper& operator=(const TPrjDeelWrapper&) = delete;

  // The element's own answers, unless a level says otherwise.
  virtual int GetAantal();
  virtual std::string GetNaam();
  virtual int GetIndex();
  virtual TMoney GetArbeidsKosten(int kind, TToeslagFilter filter);
  virtual TMoney GetArbeidsKostenTotaal(int kind, TToeslagFilter filter);
  virtual TMoney GetMatKosten(int kind);
  virtual TMoney GetMatKostenTotaal(int kind);
  virtual TBaseCalc* GetCalc();
  virtual TCalcElt* GetElement() = 0;
  // The level the element is or lies in; nil above it.
  virtual THoofdProjectdeel* GetHoofdProjectdeel();
  virtual TBaseProjectDeel* GetProjectdeel();
  virtual TBaseCalc* GetCalcViaHoofdProjectdeel();
  virtual TBaseProjectdeelRegel* GetRegel();
  virtual int GetTotaalAantal() = 0;
  // The element's minutes × 10000, rounded to a whole number.
  virtual int64_t GetTijd(TToeslagFilter filter);
  // The sum of GetBedragPerStuk over the surcharges that target the element.
  virtual TMoney GetToeslagBedragPerStuk(int kind);
  virtual std::string ToeslagBedragPerStukAsString(int kind);
  virtual TMoney GetToeslagBedragTotaal(int kind);
  virtual void ForEachToeslag(const std::function<void(TToeslag*)>& callback) = 0;
  // The content flags of the element's class.
  virtual int GetInhoudBits() = 0;
  // A new wrapper of GetProjectdeel (meaningful for a line wrapper).
  virtual std::unique_ptr<TPrjDeelWrapper> CreateProjectdeelWrapper();
  virtual bool IsZelfde(TPrjDeelWrapper& other) = 0;

  // Appends the surcharges whose target is the element.
  void GetToeslagen(TToeslagList& list);
  bool HasToeslagen() { return ToeslagCount() > 0; }
  int ToeslagCount();
};

class TCalcWrapper : public TPrjDeelWrapper {
  ZYL_CLASS(TCalcWrapper, TPrjDeelWrapper)
 public:
  TCalcWrapper() = default;
  explicit TCalcWrapper(TBaseCalc* calc) : calc_(calc) {}
  int GetAantal() override { return 1; }
  std::string GetNaam() override { return "het hele project"; }
  int GetIndex() override { return 0; }
  TMoney GetArbeidsKostenTotaal(int kind, TToeslagFilter filter) override;
  TMoney GetMatKostenTotaal(int kind) override;
  TCalcElt* GetElement() override;
  TBaseCalc* GetCalcViaHoofdProjectdeel() override { return calc_; }
  int GetTotaalAantal() override { return 1; }
  void ForEachToeslag(const std::function<void(TToeslag*)>& callback) override;
  int GetInhoudBits() override;
  bool IsZelfde(TPrjDeelWrapper& other) override;

 private:
  TBaseCalc* calc_ = nullptr;
};

class THoofdProjectdeelWrapper : public TPrjDeelWrapper {
  ZYL_CLASS(THoofdProjectdeelWrapper, TPrjDeelWrapper)
 public:
  THoofdProjectdeelWrapper() = default;
  explicit THoofdProjectdeelWrapper(THoofdProjectdeel* deel) : deel_(deel) {}
  TCalcElt* GetElement() override;
  int GetTotaalAantal() override { return GetAantal(); }
  // Every surcharge whose target lies in the main part.
  void ForEachToeslag(const std::function<void(TToeslag*)>& callback) override;
  int GetInhoudBits() override;
  bool IsZelfde(TPrjDeelWrapper& other) override;

 private:
  THoofdProjectdeel* deel_ = nullptr;
};

class TProjectdeelWrapper : public TPrjDeelWrapper {
  ZYL_CLASS(TProjectdeelWrapper, TPrjDeelWrapper)
 public:
  TProjectdeelWrapper() = default;
  explicit TProjectdeelWrapper(TBaseProjectDeel* deel) : deel_(deel) {}
  TCalcElt* GetElement() override;
  int GetTotaalAantal() override;
  void ForEachToeslag(const std::function<void(TToeslag*)>& callback) override;
  int GetInhoudBits() override;
  bool IsZelfde(TPrjDeelWrapper& other) override;

 private:
  TBaseProjectDeel* deel_ = nullptr;
};

class TProjectdeelRegelWrapper : public TPrjDeelWrapper {
  ZYL_CLASS(TProjectdeelRegelWrapper, TPrjDeelWrapper)
 public:
  TProjectdeelRegelWrapper() = default;
  explicit TProjectdeelRegelWrapper(TBaseProjectdeelRegel* regel) : regel_(regel) {}
  int GetAantal() override { return 1; }
  // Only a line of the full calculation has labour of its own here.
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override;
  TMoney GetArbeidsKostenTotaal(int kind, TToeslagFilter filter) override {
    return GetArbeidsKosten(kind, filter);
  }
  TMoney GetMatKostenTotaal(int kind) override { return GetMatKosten(kind); }
  TCalcElt* GetElement() override;
  int GetTotaalAantal() override;
  void ForEachToeslag(const std::function<void(TToeslag*)>& callback) override { (void)callback; }
  int GetInhoudBits() override;
  bool IsZelfde(TPrjDeelWrapper& other) override;

 private:
  TBaseProjectdeelRegel* regel_ = nullptr;
};

// A new wrapper for the element, by its class (calculation, main part, project
// part, line); the caller owns it. Any other element is a programming error.
std::unique_ptr<TPrjDeelWrapper> createPrjDeelWrapper(TCalcElt* element);
