// Surcharges: cost added to one element of a calculation (the calculation, a
// main project part or a project part) as a percentage of its labour, its
// material, both or all its costs, or as a fixed amount per piece; a labour
// surcharge may instead be passed on as extra minutes. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "classes/calcElt.h"

class TPrjDeelWrapper;
class TToeslagList;
class TToeslagListO;

class TToeslag : public TCalcElt {
  ZYL_CLASS(TToeslag, TCalcElt)
 public:
  TToeslag() : TToeslag(-1, true) {}
  TToeslag(int id, bool visible) : TCalcElt(id, visible) {}

  // ---- Virtual operations of a surcharge ----

  // Whether the kind can be passed on as hours (only labour can).
  virtual bool KanDoorberekenen() const { return false; }
  virtual std::string Soortnaam() const;
  // Stores the value rounded to cents (halves away from zero).
  virtual void SetWaarde(TMoney value);
  // The amount for the target's quantity.
  virtual TMoney GetBedrag(int kind);
  // The amount without rounding per piece to cents.
  virtual TMoney GetBedragOnafgerond(int kind);
  // The passed-on hours over the target's total quantity.
  virtual float GetDoorberekendeUren() { return 0; }
  // The amount over the target's total quantity.
  virtual TMoney GetBedragTotaal(int kind);
  // The labour cost of the passed-on minutes for the target's own quantity.
  virtual TMoney GetDoorberekendeArbeidsKosten(int kind) { return (void)kind, 0; }
  virtual TMoney GetDoorberekendeArbeidsKostenTotaal(int kind);
  virtual std::string DoorberekendeArbeidsKostenTotaalAsString(int kind);
  virtual bool IsPercentage() const { return true; }
  // The text of the base ("van de loonkosten").
  virtual std::string BasisOmschrijving() const = 0;
  // The base amount per piece of the target.
  virtual TMoney GetBasisPerStuk(int kind) = 0;
  virtual TMoney GetBedragPerStuk(int kind);
  // The surcharge's line in a quote, for the element the wrapper holds.
  virtual std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) = 0;
  // The passed-on minutes for the target's own quantity.
  virtual float GetDoorberekendeMinuten();
  // The amount per piece of the target as the target sums it.
  virtual TMoney GetBedragPerStukVanDoel(int kind);

  // ---- Overrides ----

  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  // Only a surcharge handler may own a surcharge.
  void SetOwner(TObject* owner) override;
  // A passed-on surcharge or one without target counts as empty.
  bool IsEmpty() const override;
  // Name, visible flag, passed-on flag, needs-saving, value; not the target.
  void Assign(const TIDObject* other) override;
  // Value, name, owner, target and passed-on flag (for Clone).
  void AssignDynamic(const TIDObject* other) override;
  std::string GetXMLTag() override { return "ts" + XMLTagSuffix(); }
  bool AcceptChildren(TVisitor& visitor) override;
  void RemoveDB() override;
  TMoney GetMatKosten(int kind) override { return (void)kind, 0; }
  // The amount, whatever the filter.
  TMoney GetTotaalKosten(int kind, TToeslagFilter filter) override;
  // The target when it is a project part.
  TBaseProjectDeel* GetProjectdeel() override;
  void savenew() override;
  void update() override;

  // ---- Plain operations ----

  TMoney GetWaarde() const { return waarde_; }
  TCalcElt* GetDoel() const { return doel_; }
  // The target element (not owned); needs-saving when it changes.
  void SetDoel(TCalcElt* doel);
  bool IsDoel(const TCalcElt* element) const { return doel_ == element; }
  bool GetDoorberekenen() const { return doorberekenen_; }
  void SetDoorberekenen(bool flag);
  // Passed on and the filter holds tfDoorberekend, or charged as an amount and
  // the filter holds tfBedrag.
  bool PastInFilter(TToeslagFilter filter) const;
  // Owned by a project surcharge handler (asserts a handler as owner).
  bool IsProjectToeslag() const;
  bool IsNulPerStuk() { return GetBedragPerStuk(1) == 0; }
  // The target's total quantity; 1 without target.
  int DoelTotaalAantal() const;
  std::string DoelAsString() const;
  float GetDoorberekendeMinutenTotaal() { return GetDoorberekendeUren() * 60; }
  float GetDoorberekendeUrenDoel() { return GetDoorberekendeMinuten() / 60; }
  std::string DoorberekendAsString();
  std::string DoorberekendeUrenAsString();
  std::string DoorberekendeUrenDoelAsString();
  std::string BedragAsString(int kind) { return MoneyToStr(GetBedrag(kind)); }
  std::string BasisPerStukAsString(int kind) { return MoneyToStr(GetBasisPerStuk(kind)); }
  std::string BedragOnafgerondAsString(int kind) { return MoneyToStr(GetBedragOnafgerond(kind)); }
  TMoney GetBedragOnafgerondTotaal(int kind);
  std::string BedragOnafgerondTotaalAsString(int kind) {
    return MoneyToStr(GetBedragOnafgerondTotaal(kind));
  }
  std::string BedragPerStukVanDoelAsString(int kind) {
    return MoneyToStr(GetBedragPerStukVanDoel(kind));
  }

 protected:
  // The kind's suffix of the XML tag.
  virtual std::string XMLTagSuffix() const { return ""; }
  // The target's quantity; 0 without target.
  int DoelAantal() const;
  // base per piece × waarde / 100 rounded to cents; 0 for quantity 0.
  TMoney PercentagePerStuk(int kind);
  // The percentage in quote lines: two decimals, trailing zeros stripped.
  std::string PercentageAsText() const;
  // "<percentage><text><base> TAB <amount per piece>".
  std::string PercentageRegel(const std::string& percentage, const char* text, TMoney base,
                              int kind);

 private:
  TMoney waarde_ = 0;
  bool doorberekenen_ = false;
  TCalcElt* doel_ = nullptr;
};

// A percentage of the target's labour cost; may be passed on as hours.
class TToeslagArbKosten : public TToeslag {
  ZYL_CLASS(TToeslagArbKosten, TToeslag)
 public:
  TToeslagArbKosten() : TToeslagArbKosten(-1, true) {}
  TToeslagArbKosten(int id, bool visible);
  int ClassID() override { return 1018; }
  bool KanDoorberekenen() const override { return true; }
  std::string Soortnaam() const override { return "percentage over de arbeidskosten"; }
  std::string BasisOmschrijving() const override { return "van de loonkosten"; }
  TMoney GetBasisPerStuk(int kind) override;
  std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) override;
  float GetDoorberekendeUren() override;
  TMoney GetDoorberekendeArbeidsKosten(int kind) override;

 protected:
  std::string XMLTagSuffix() const override { return "a"; }
};

class TToeslagMatKosten : public TToeslag {
  ZYL_CLASS(TToeslagMatKosten, TToeslag)
 public:
  using TToeslag::TToeslag;
  int ClassID() override { return 1019; }
  std::string Soortnaam() const override { return "percentage over de materiaalkosten"; }
  std::string BasisOmschrijving() const override { return "van de materiaalkosten"; }
  TMoney GetBasisPerStuk(int kind) override;
  std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) override;
  TMoney GetBedragTotaal(int kind) override { return (void)kind, 0; }

 protected:
  std::string XMLTagSuffix() const override { return "m"; }
};

class TToeslagArbMatkosten : public TToeslag {
  ZYL_CLASS(TToeslagArbMatkosten, TToeslag)
 public:
  using TToeslag::TToeslag;
  int ClassID() override { return 1020; }
  std::string Soortnaam() const override { return "percentage over de materiaal- en arbeidkosten"; }
  std::string BasisOmschrijving() const override { return "van materiaal- en loonkosten"; }
  TMoney GetBasisPerStuk(int kind) override;
  std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) override;

 protected:
  std::string XMLTagSuffix() const override { return "ab"; }
};

class TToeslagVastBedrag : public TToeslag {
  ZYL_CLASS(TToeslagVastBedrag, TToeslag)
 public:
  using TToeslag::TToeslag;
  int ClassID() override { return 1021; }
  bool IsPercentage() const override { return false; }
  std::string Soortnaam() const override { return "vast bedrag"; }
  std::string BasisOmschrijving() const override { return ""; }
  TMoney GetBasisPerStuk(int kind) override { return (void)kind, 100 * MoneyScale; }
  TMoney GetBedragPerStuk(int kind) override;
  TMoney GetBedrag(int kind) override;
  std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) override;

 protected:
  std::string XMLTagSuffix() const override { return "v"; }
};

// A percentage of all the target's costs: its labour without surcharges plus
// its material. No calculation offers it.
class TToeslagAllekosten : public TToeslag {
  ZYL_CLASS(TToeslagAllekosten, TToeslag)
 public:
  using TToeslag::TToeslag;
  int ClassID() override { return 1022; }
  std::string Soortnaam() const override { return "percentage over alle kosten"; }
  std::string BasisOmschrijving() const override { return "van alle kosten"; }
  TMoney GetBasisPerStuk(int kind) override;
  std::string OfferteRegel(TPrjDeelWrapper& wrapper, int kind) override;

 protected:
  std::string XMLTagSuffix() const override { return "a"; }
};

class TToeslagList : public TTypedListOf<TToeslag, TPrjCompList> {
  ZYL_CLASS(TToeslagList, TPrjCompList)
 public:
  TToeslag* GetToeslag(int i) const { return Get(i); }
  // A new list with the surcharges that fit the filter, in list order.
  std::unique_ptr<TToeslagList> SelectByFilter(TToeslagFilter filter) const;
  // Deletes, from the last to the first, every surcharge that does not fit.
  void FilterOp(TToeslagFilter filter);
  // The sum of GetBedrag.
  TMoney GetTotaalBedrag(int kind) const;
  std::string TotaalBedragAsString(int kind) const { return MoneyToStr(GetTotaalBedrag(kind)); }
  bool HasDoorberekend() const;
  bool HasBedrag() const;
  // Deletes, from the last to the first, every surcharge of 0 per piece.
  void RemoveNulBedragen();
};

ZYL_DECLARE_LISTO(TToeslag)

// One prototype of each kind: labour, material, labour and material, all
// costs, fixed amount.
void CreateToeslagPrototypes(TToeslagListO& list);
// Questions on a kind, asked of a temporary instance.
bool KanDoorberekenenVoorSoort(TClass kind);
bool IsPercentageSoort(TClass kind);
// The kind's caption ("Vast bedrag"); any other class is a programming error.
std::string ToeslagSoortOmschrijving(TClass kind);
