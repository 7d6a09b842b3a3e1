// The choosers of the project's concrete operations that take a changed
// value (a norm time, an article's norm consumption or price, another
// article): one ticked row each, the user unticks those that keep theirs.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "classes/calcEditor/regelVensters.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/zylSessionUIu.h"
#include "classes/calcElt.h"

class TSortGrid;
class TArtikel;
class TconcrBewerking;

class TBaseKiesConcrBewerkingenForm : public TZylBaseForm {
  ZYL_FORM(TBaseKiesConcrBewerkingenForm, TZylBaseForm, -1)
 public:
  bool FillsWorkArea() override { return false; }
  TSortGrid* Grid() const { return grBewerkingen; }

  QTextEdit* reUitleg;
  QLabel* lblBewerkingKop;
  QLabel* lblBewerking;
  QLabel* lblBouwdeelKop;
  QLabel* lblBouwdeel;
  QLabel* lblNieuwKop;
  QLabel* lblNieuw;
  TSortGrid* grBewerkingen;
  TZylBitButton* btnOk;
  TZylBitButton* btnAfbreken;

 protected:
  using TRijCellen = std::function<std::vector<std::string>(TconcrBewerking& bewerking)>;
  TBaseKiesConcrBewerkingenForm(QWidget* owner, const QString& uitleg, int gridTag,
                                const std::vector<std::string>& extraKoppen);
  // The chosen list starts as a copy of the offered one and is emptied
  // unless Ok; the extra columns come from cellen.
  int Voer(TPrjCompList& aangeboden, TPrjCompList& gekozen, const TRijCellen& cellen);
  void resizeEvent(QResizeEvent* event) override;
  // The labels of the top panel below the explanation, for the descendants
  // that add some.
  int onderLabels_ = 130;
  // The right edge of the value labels (0: the form's, less a margin).
  int waardenRechts_ = 0;

 private:
  TPrjCompList* gekozen_ = nullptr;
  int extraKolommen_;
};

class TKiesConcrBewerkingenForm : public TBaseKiesConcrBewerkingenForm, public IKiesConcrKeuze {
  ZYL_FORM(TKiesConcrBewerkingenForm, TBaseKiesConcrBewerkingenForm, 1072)
 public:
  explicit TKiesConcrBewerkingenForm(QWidget* owner = nullptr);
  int Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw, int64_t oud);
  int ExecuteKeuze(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw,
                   int64_t oud) override {
    return Execute(aangeboden, gekozen, nieuw, oud);
  }
};

// A changed norm consumption of an article.
class TKiesConcrBewerkingArtikelForm : public TBaseKiesConcrBewerkingenForm {
  ZYL_FORM(TKiesConcrBewerkingArtikelForm, TBaseKiesConcrBewerkingenForm, 1079)
 public:
  explicit TKiesConcrBewerkingArtikelForm(QWidget* owner = nullptr);
  int Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen, double nieuw, double oud);
};

// A changed price of an article, for every operation with that article.
class TKiesConcrBewerkingArtikelPrijsForm : public TBaseKiesConcrBewerkingenForm {
  ZYL_FORM(TKiesConcrBewerkingArtikelPrijsForm, TBaseKiesConcrBewerkingenForm, 1080)
 public:
  explicit TKiesConcrBewerkingArtikelPrijsForm(QWidget* owner = nullptr);
  int Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen, TMoney nieuw, TMoney oud);
};

// Another article for the same operation on the same building part.
class TKiesConcrBewerkingenNewArtForm : public TBaseKiesConcrBewerkingenForm,
                                         public TNieuwArtikelKeuzeVenster {
  ZYL_FORM(TKiesConcrBewerkingenNewArtForm, TBaseKiesConcrBewerkingenForm, 1081)
 public:
  explicit TKiesConcrBewerkingenNewArtForm(QWidget* owner = nullptr);
  int Execute(TconcrBewerking& bewerking, TPrjCompList& aangeboden, TPrjCompList& gekozen,
              TArtikel* nieuwArtikel, TArtikel* oudArtikel);
  int ExecuteNieuwArtikel(TconcrBewerking& bewerking, TPrjCompList& aangeboden,
                          TPrjCompList& gekozen, TArtikel* nieuw, TArtikel* oud) override {
    return Execute(bewerking, aangeboden, gekozen, nieuw, oud);
  }
  TconcrBewerking* Bewerking() const { return bewerking_; }

  QLabel* lblPrijs;
  QLabel* lblTijdnorm;
  QLabel* lblVerbruik;
  TZylBitButton* btnHelp;

 private:
  TconcrBewerking* bewerking_ = nullptr;
};
