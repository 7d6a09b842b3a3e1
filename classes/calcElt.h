// Calculation elements: every node of a quotation below the project carries a
// quantity and a description and sums time, labour, material and surcharge
// amounts over its children by price kind (0 purchase, 1 sale). Money is
// int64 with four implied decimals; time is minutes in single precision.
#pragma once

#include <cstdint>
#include <string>

#include "All/zylMoney.h"
#include "classes/prjComp.h"

class THoofdProjectdeel;
class TBaseProjectDeel;
class TBaseProjectdeelRegel;

// Which surcharges take part: a set of tfDoorberekend (passed on as hours) and
// tfBedrag (charged as an amount).
using TToeslagFilter = uint8_t;
inline constexpr TToeslagFilter tfDoorberekend = 1;
inline constexpr TToeslagFilter tfBedrag = 2;
inline constexpr TToeslagFilter GeenToeslagen = 0;
inline constexpr TToeslagFilter DoorberekendeToeslagen = tfDoorberekend;
inline constexpr TToeslagFilter BedragToeslagen = tfBedrag;
inline constexpr TToeslagFilter AlleToeslagen = tfDoorberekend | tfBedrag;

class TCalcElt : public TPrjComp {
  ZYL_CLASS(TCalcElt, TPrjComp)
 public:
  TCalcElt() : TCalcElt(-1, true) {}
  TCalcElt(int id, bool visible) : TPrjComp(id, visible) {}

  // ---- Virtual operations ----

  virtual const std::string& GetBeschrijving() const { return beschrijving_; }
  virtual void SetBeschrijving(const std::string& text);
  // Position among the siblings; -1 in the base.
  virtual int IndexInParent() const { return -1; }
  virtual int GetAantal() const { return aantal_; }
  virtual void SetAantal(int aantal);
  virtual std::string AantalAsString() const { return std::to_string(GetAantal()); }
  // The quantity times those of all calculation elements above it.
  virtual int GetTotaalAantal() const;
  virtual TMoney GetMatKosten(int kind);
  virtual TMoney GetMatKostenPerStuk(int kind);
  virtual TMoney GetArbeidsKosten(int kind, TToeslagFilter filter);
  virtual TMoney GetArbeidsKostenPerStuk(int kind, TToeslagFilter filter);
  virtual std::string ArbeidsKostenPerStukAsString(int kind, TToeslagFilter filter);
  virtual TMoney GetTotaalKostenPerStuk(int kind, TToeslagFilter filter);
  virtual std::string TotaalKostenPerStukAsString(int kind, TToeslagFilter filter);
  virtual TMoney GetTotaalKosten(int kind, TToeslagFilter filter);
  virtual TMoney GetTotaalKostenTotaal(int kind, TToeslagFilter filter);
  // Minutes.
  virtual float GetTijd(TToeslagFilter filter);
  // Minutes × 10000 over the whole project quantity.
  virtual int64_t GetTotaalTijd(TToeslagFilter filter);
  virtual std::string TotaalTijdAsString(TToeslagFilter filter);
  virtual std::string ArbeidsKostenAsString(int kind, TToeslagFilter filter);
  virtual TMoney GetArbeidsKostenTotaal(int kind, TToeslagFilter filter);
  virtual TMoney GetToeslagBedragPerStuk(int kind);
  virtual TMoney GetToeslagBedragTotaal(int kind);
  virtual THoofdProjectdeel* GetHoofdProjectdeel();
  virtual TBaseProjectDeel* GetProjectdeel();
  virtual TBaseProjectdeelRegel* GetProjectdeelRegel();

  // ---- Plain operations ----

  // A whole number that is not negative; otherwise raises the check's message.
  void SetAantalAsString(const std::string& text);
  // Minutes / 60 as an amount.
  TMoney GetUren(TToeslagFilter filter);
  float GetTijdPerStuk(TToeslagFilter filter);
  std::string TijdPerStukAsString(TToeslagFilter filter);
  std::string TijdAsString(TToeslagFilter filter);
  TMoney GetMatKostenTotaal(int kind);
  // amount × total quantity / quantity; 0 for quantity 0.
  TMoney ScaleToTotaalAantal(TMoney amount) const;
  TMoney ToeslagBedrag(int kind);
  // Some surcharge of the calculation targets this element.
  bool HasToeslagen();
  bool IsMeervoudig() const { return GetTotaalAantal() != 1; }

  std::string MateriaalKostenAsString(int kind);
  std::string MateriaalKostenPerStukAsString(int kind);
  std::string MatKostenTotaalAsString(int kind);
  std::string TotaalKostenAsString(int kind, TToeslagFilter filter);
  std::string ArbeidsKostenTotaalAsString(int kind, TToeslagFilter filter);
  std::string TotaalKostenTotaalAsString(int kind, TToeslagFilter filter);
  std::string ToeslagBedragTotaalAsString(int kind);

 protected:
  // The calculation element child i of group 0 (which must be one).
  TCalcElt* CalcChild(int i) const;
  // Value / quantity rounded to the money unit; 0 for quantity 0.
  TMoney PerStuk(TMoney value) const;

 private:
  int aantal_ = 1;
  std::string beschrijving_;
};

ZYL_DECLARE_LISTS_FROM(TCalcElt, TPrjCompList)

// Drag and drop in the calculation tree: onto an element of the class of its
// old parent the element is appended to that element; otherwise it is
// inserted before the target in the target's parent. Both are marked changed.
void MovePrjComp(TCalcElt* elt, TCalcElt* target);
// The name (between single quotes when asked), or "zonder omschrijving".
std::string GetNaamOfZonderOmschrijving(const TNamedIdObject* comp, bool inQuotes);
// Index of the last child of the group whose quantity is not 0; -1 when none.
int FindLastChildMetAantal(const TPrjComp* comp, int group);
// Labour plus material of an operation.
TMoney GetArbeidsPlusMateriaal(TCalcElt& operation, int kind, TToeslagFilter filter);
std::string ArbeidsPlusMateriaalAsString(TCalcElt& operation, int kind, TToeslagFilter filter);
