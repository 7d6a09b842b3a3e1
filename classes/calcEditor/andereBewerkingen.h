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

// Operations of a catalogue operation on a building part whose article is
// of the catalogue article; those without an article never match.
class TartikelNormVisitor : public TVisitor {
  ZYL_CLASS(TartikelNormVisitor, TVisitor)
 public:
  TartikelNormVisitor(TBewerking* bewerking, TArtikel* artikel, TBouwdeel* bouwdeel)
      : bewerking_(bewerking), artikel_(artikel), bouwdeel_(bouwdeel) {}
  void VisitConcrBewerking(TconcrBewerking* op) override;
  int Count() const { return gevonden_.Count(); }
  void GetBewerkingen(TconcrBewerkingList& lijst) const;

 private:
  TBewerking* bewerking_;
  TArtikel* artikel_;
  TBouwdeel* bouwdeel_;
  TconcrBewerkingList gevonden_;
};

// Operations whose article is of the catalogue article.
class TartikelPrijsVisitor : public TVisitor {
  ZYL_CLASS(TartikelPrijsVisitor, TVisitor)
 public:
  explicit TartikelPrijsVisitor(TArtikel* artikel) : artikel_(artikel) {}
  void VisitConcrBewerking(TconcrBewerking* op) override;
  int Count() const { return gevonden_.Count(); }
  void GetBewerkingen(TconcrBewerkingList& lijst) const;

 private:
  TArtikel* artikel_;
  TconcrBewerkingList gevonden_;
};

// Operations of a catalogue operation on a building part that have an
// article of another catalogue article.
class TDifferentArtikelVisitor : public TVisitor {
  ZYL_CLASS(TDifferentArtikelVisitor, TVisitor)
 public:
  TDifferentArtikelVisitor(TBewerking* bewerking, TArtikel* artikel, TBouwdeel* bouwdeel)
      : bewerking_(bewerking), artikel_(artikel), bouwdeel_(bouwdeel) {}
  void VisitConcrBewerking(TconcrBewerking* op) override;
  int Count() const { return gevonden_.Count(); }
  void GetBewerkingen(TconcrBewerkingList& lijst) const;

 private:
  TBewerking* bewerking_;
  TArtikel* artikel_;
  TBouwdeel* bouwdeel_;
  TconcrBewerkingList gevonden_;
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
