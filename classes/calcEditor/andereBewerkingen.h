// A norm consumption, a price or an article changed on one concrete operation
// is offered to the like operations elsewhere in the project: visitors find
// them, a chooser asks which of them take the new value, and the ticked ones
// get it. The chooser is an interface, so the rules run without windows.
#pragma once

#include "All/zylMoney.h"
#include "classes/bewerkingU.h"
#include "classes/visitorU.h"

class TArtikel;
class TBewerking;
class TBouwdeel;
class TConcrArtikel;

// Collects the concrete operations of a walk that fit what it looks for: a
// catalogue operation on a building part and a catalogue article (each
// visitor uses what it needs).
class TBewerkingenVerzamelaar : public TVisitor {
  ZYL_CLASS(TBewerkingenVerzamelaar, TVisitor)
 public:
  TBewerkingenVerzamelaar(TBewerking* bewerking, TArtikel* artikel, TBouwdeel* bouwdeel)
      : bewerking_(bewerking), artikel_(artikel), bouwdeel_(bouwdeel) {}
  void VisitConcrBewerking(TconcrBewerking* op) override {
    if (Past(*op)) gevonden_.Add(op);
  }
  int Count() const { return gevonden_.Count(); }
  // Appends what was found to the list.
  void GetBewerkingen(TconcrBewerkingList& lijst) const;

 protected:
  virtual bool Past(TconcrBewerking& op) const = 0;
  // Its catalogue operation and its line's building part are the ones given.
  bool ZelfdeBewerkingOpBouwdeel(TconcrBewerking& op) const;
  // The catalogue article of its article; nullptr without article.
  static TArtikel* CatalogusArtikel(TconcrBewerking& op);

  TBewerking* bewerking_;
  TArtikel* artikel_;
  TBouwdeel* bouwdeel_;

 private:
  TconcrBewerkingList gevonden_;
};

// Operations of a catalogue operation on a building part whose article is
// of the catalogue article; those without an article never match.
class TartikelNormVisitor : public TBewerkingenVerzamelaar {
  ZYL_CLASS(TartikelNormVisitor, TBewerkingenVerzamelaar)
 public:
  using TBewerkingenVerzamelaar::TBewerkingenVerzamelaar;

 protected:
  bool Past(TconcrBewerking& op) const override;
};

// Operations whose article is of the catalogue article.
class TartikelPrijsVisitor : public TBewerkingenVerzamelaar {
  ZYL_CLASS(TartikelPrijsVisitor, TBewerkingenVerzamelaar)
 public:
  explicit TartikelPrijsVisitor(TArtikel* artikel)
      : TBewerkingenVerzamelaar(nullptr, artikel, nullptr) {}

 protected:
  bool Past(TconcrBewerking& op) const override;
};

// Operations of a catalogue operation on a building part that have an
// article of another catalogue article.
class TDifferentArtikelVisitor : public TBewerkingenVerzamelaar {
  ZYL_CLASS(TDifferentArtikelVisitor, TBewerkingenVerzamelaar)
 public:
  using TBewerkingenVerzamelaar::TBewerkingenVerzamelaar;

 protected:
  bool Past(TconcrBewerking& op) const override;
};

// Which of the offered operations take the new value: the chooser fills
// gekozen (every row starts ticked) and answers its modal result; anything
// but Ok leaves gekozen empty.
class TAndereBewerkingenKeuze {
 public:
  virtual ~TAndereBewerkingenKeuze() = default;
  // Norm consumptions per unit.
  virtual int KiesNormVerbruik(TconcrBewerkingList& aangeboden, TconcrBewerkingList& gekozen,
                               double nieuw, double oud) = 0;
  // Sales prices per unit.
  virtual int KiesPrijs(TconcrBewerkingList& aangeboden, TconcrBewerkingList& gekozen, TMoney nieuw,
                        TMoney oud) = 0;
  virtual int KiesArtikel(TconcrBewerking& bewerking, TconcrBewerkingList& aangeboden,
                          TconcrBewerkingList& gekozen, TArtikel* nieuw, TArtikel* oud) = 0;
};

// The norm consumption typed per display unit (per package for a packaged
// article); the old and the new consumption are answered per unit, which is
// what the other operations are offered.
void ZetNormVerbruikPerToonEenheid(TConcrArtikel& artikel, double perToonEenheid, double& oud,
                                   double& nieuw);

// After the article's norm consumption changed from oud to nieuw (per unit).
void PasNormVerbruikToeOpAndere(TConcrArtikel& artikel, double nieuw, double oud,
                                TAndereBewerkingenKeuze& keuze);
// After the article's sales price changed from oud to nieuw (per unit).
void PasPrijsToeOpAndere(TConcrArtikel& artikel, TMoney nieuw, TMoney oud,
                         TAndereBewerkingenKeuze& keuze);
// After the article's catalogue article was replaced; the article is stored
// in every case.
void PasArtikelToeOpAndere(TArtikel* oudArtikel, TConcrArtikel& artikel,
                           TAndereBewerkingenKeuze& keuze);
