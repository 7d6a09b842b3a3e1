// Glass panes: catalogue articles of the glass main group with a build-up,
// an insulation class, a U-value and synonyms; the standard panes of the
// wind-pressure table; and the panes of a project with their sizes.
#pragma once

#include <memory>
#include <string>

#include "All/XStringList.h"
#include "classes/Glas/glasInfoU.h"
#include "classes/artikelU.h"

class TBouwdeel;

// An insulation class: only a name.
class TIsolatieKlasse : public TNamedIdObject {
  ZYL_CLASS(TIsolatieKlasse, TNamedIdObject)
 public:
  TIsolatieKlasse() = default;
  TIsolatieKlasse(int id, bool visible) : TNamedIdObject(id, visible) {}
};
ZYL_DECLARE_LISTS_FROM(TIsolatieKlasse, TNamedIDlist)

class TRuit : public TArtikel {
  ZYL_CLASS(TRuit, TArtikel)
 public:
  TRuit() : TRuit(-1, true) {}
  // One leaf of 3 mm, no synonyms, the session's insulation class 1, no
  // U-value.
  TRuit(int id, bool visible);
  ~TRuit() override;

  // ---- The build-up ----

  TRuitType& GetOpbouw() { return *opbouw_; }
  const TRuitType& GetOpbouw() const { return *opbouw_; }
  // The glass code of the build-up (the pane's code).
  const std::string& GetCode() const override;
  // Reads a glass code into the build-up (needs-saving on a change); a
  // refused code raises "Fout in glascode %s. Foutmelding: %s".
  void SetCode(const std::string& code) override;
  // A stored code as the data layer reads it: a refused code is reported
  // with the pane's name and id and the build-up stays as it was; answers
  // whether the code was read. Never raises, so one bad row stops nothing.
  bool LeesGlasCode(const std::string& code);
  bool IsEnkelGlas() const { return opbouw_->IsEnkelGlas(); }
  bool IsDubbelGlas() const { return !IsEnkelGlas(); }
  bool IsGelaagd() const { return opbouw_->IsGelaagd(); }
  bool IsFiguratief() const { return opbouw_->IsFiguratief(); }
  uint8_t GetGlasSoort() const { return opbouw_->GetGlasSoort(); }
  TGlasBlad* GetBlad(int i) const { return opbouw_->GetBlad(i); }
  int AantalBladen() const { return opbouw_->AantalBladen(); }
  int TotaleDikte() const { return opbouw_->TotaleDikte(); }
  TGlasBlad* AddBlad() { return opbouw_->AddBlad(); }
  void VerwijderLaatsteBlad() { opbouw_->VerwijderLaatsteBlad(); }
  TSpouw* GetSpouw(int i) const { return opbouw_->GetSpouw(i); }
  void SetAantalBladen(int n) { opbouw_->SetAantalBladen(n); }
  // The session's wind-pressure table has a standard pane with this code.
  bool IsNENRuit() const;

  // ---- Glass data ----

  TIsolatieKlasse* GetIsolatieKlasse() const { return isolatieklasse_; }
  void SetIsolatieKlasse(TIsolatieKlasse* klasse);
  float GetUwaarde() const { return uwaarde_; }
  void SetUwaarde(float waarde);
  // Two decimals; empty while not set (below 0).
  std::string GetUwaardeTekst() const;
  const TXStringList& GetSynoniemen() const { return synoniemen_; }
  // The list without its trailing blank lines replaces the synonyms when
  // its text differs.
  void SetSynoniemen(const TXStringList& list);

  // ---- Article overrides ----

  // Name (code).
  std::string GetWeergaveNaam() const override;
  // The article's check, then the glass code's.
  bool Controleer(std::string& msg) const override;
  static bool CheckRuitCode(const std::string& code, std::string& msg);
  // The article, and the build-up, insulation class, U-value and synonyms.
  void Assign(const TIDObject* other) override;

  void load() override;
  void savenew() override;
  void update() override;
  // The work profiles drop the glass choices of the pane first.
  void Remove() override;

 private:
  TIsolatieKlasse* isolatieklasse_ = nullptr;
  float uwaarde_ = -1;
  TXStringList synoniemen_;
  std::unique_ptr<TRuitType> opbouw_;
  mutable std::string code_;
};

// A standard pane of the wind-pressure table (a column); no catalogue article.
// A standard pane of the wind-pressure table (a column). The table names its
// panes by their leaves alone, joined by "-" ("4", "3/3.1", "12-8"): the
// strength of double glazing does not depend on its cavity.
class TNENRuit : public TRuit {
  ZYL_CLASS(TNENRuit, TRuit)
 public:
  using TRuit::TRuit;
  // A glass code, or two leaf codes joined by "-" each of which is one; the
  // first failing part's message.
  static bool CheckNENCode(const std::string& code, std::string& msg);
  // LeesGlasCode for codes of that form.
  bool LeesNENCode(const std::string& code);
  // The leaves' own codes joined by "-".
  const std::string& GetCode() const override;

 private:
  mutable std::string nenCode_;
};

class TRuitList : public TTypedListOf<TRuit, TArtikelList> {
  ZYL_CLASS(TRuitList, TArtikelList)
 public:
  // By the total thickness of the plates, thinnest first.
  void SorteerOpDikte();
};
ZYL_DECLARE_LISTO(TRuit)

// A pane in a project: its size in metres, a count and the chosen pane.
class TconcrRuit : public TIDObject {
  ZYL_CLASS(TconcrRuit, TIDObject)
 public:
  TconcrRuit() = default;
  TconcrRuit(int id, bool visible) : TIDObject(id, visible) {}

  TRuit* GetRuit() const { return ruit_; }
  void SetRuit(TRuit* ruit) { ruit_ = ruit; }
  // Empty without a pane.
  std::string GetRuitNaam() const;
  // The session's building part 141 for double glazing, 140 for single; none
  // without a pane.
  TBouwdeel* GetBouwdeel() const;
  bool IsGelaagd() const;
  uint8_t GetGlasSoort() const;
  bool IsFiguratief() const;
  int GetAantal() const { return aantal_; }
  void SetAantal(int aantal) { aantal_ = aantal; }
  float GetBreedte() const { return breedte_; }
  float GetHoogte() const { return hoogte_; }
  // Width × height in square metres.
  float GetOppervlakte() const { return breedte_ * hoogte_; }
  void SetBreedteMM(float mm) { breedte_ = mm / 1000; }
  void SetHoogteMM(float mm) { hoogte_ = mm / 1000; }
  float GetBreedteMM() const { return breedte_ * 1000; }
  float GetHoogteMM() const { return hoogte_ * 1000; }
  // One decimal, trailing zeros stripped.
  std::string BreedteMMTekst() const;
  std::string HoogteMMTekst() const;
  // Count, height, width and pane.
  void Assign(const TIDObject* other) override;

 private:
  float breedte_ = 0;
  float hoogte_ = 0;
  int32_t aantal_ = 0;
  TRuit* ruit_ = nullptr;
};

class TconcrRuitList : public TTypedListOf<TconcrRuit, TIdList> {
  ZYL_CLASS(TconcrRuitList, TIdList)
 public:
  // Empties the list and adds the items of the other (the same objects).
  virtual void AssignList(const TconcrRuitList& other);
  // By the chosen pane's name, without regard to case.
  void Sorteer();
};
class TconcrRuitListO : public TconcrRuitList {
  ZYL_CLASS(TconcrRuitListO, TconcrRuitList)
 public:
  TconcrRuitListO() { SetOwnsItem(true); }
  // Empties the list and adds a copy of every item of the other.
  void AssignList(const TconcrRuitList& other) override;
};

// A pane line of a project part, over which chosen panes could be spread;
// it has no operations of its own.
class TConcrRuitPrjDlRgl : public TIDObject {
  ZYL_CLASS(TConcrRuitPrjDlRgl, TIDObject)
 public:
  TConcrRuitPrjDlRgl() = default;
};
class TConcrRuitPrjDlRglList : public TTypedListOf<TConcrRuitPrjDlRgl, TIdList> {
  ZYL_CLASS(TConcrRuitPrjDlRglList, TIdList)
};
class TConcrRuitPrjDlRglListO : public TConcrRuitPrjDlRglList {
  ZYL_CLASS(TConcrRuitPrjDlRglListO, TConcrRuitPrjDlRglList)
 public:
  TConcrRuitPrjDlRglListO() { SetOwnsItem(true); }
};
