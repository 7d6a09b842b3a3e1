// The editor base of the article window: the embedded panel that shows one
// article (name, supplier, purchase price and sales percentage, colour,
// description). This is the part the glass article form builds on; the
// article window with its saving rules completes it.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <vector>

class TArtikel;

class TBaseArtikelForm : public QWidget {
 public:
  // Answers whether hidden suppliers are offered too.
  using TLeveranciersLijst = std::function<bool()>;
  // Called with the article after its name changed.
  using TWijziging = std::function<void(TArtikel*)>;

  explicit TBaseArtikelForm(QWidget* owner = nullptr);
  ~TBaseArtikelForm() override;

  // The article must be given; a different article is loaded and shown.
  void ShowArtikel(TArtikel* artikel, TLeveranciersLijst leveranciers, TWijziging gewijzigd);
  TArtikel* GetArtikel() const { return artikel_; }

  // Fills the controls from the article, then AfterLoadArtikel.
  virtual void LoadArtikel();
  // The hook at the end of loading; empty here.
  virtual void AfterLoadArtikel() {}

  QLineEdit* NaamEdit() const { return edNaam_; }
  QComboBox* ProducentenCombo() const { return cbProducenten_; }
  QLineEdit* KleurEdit() const { return edKleur_; }
  QLabel* VerkoopLabel() const { return lblVerkoop_; }
  QTextEdit* OmschrijvingMemo() const { return memoOmschrijving_; }

 protected:
  // The input controls in the order Enter walks them.
  std::vector<QWidget*> invoer_;

 private:
  TArtikel* artikel_ = nullptr;
  TLeveranciersLijst leveranciers_;
  TWijziging gewijzigd_;
  QLineEdit* edNaam_;
  QComboBox* cbProducenten_;
  QLineEdit* edInkoop_;
  QLineEdit* edPercVerkoop_;
  QLabel* lblVerkoop_;
  QLineEdit* edKleur_;
  QTextEdit* memoOmschrijving_;
};
