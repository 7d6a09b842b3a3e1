// The editor base of the article window: the embedded panel that shows one
// article (name, supplier, purchase price and sales percentage, price date,
// colour, history, description) and writes the edits back into it. Leaving
// an edit saves; a price edit also stores the article and dates its price.
// The glass article form and the editor of every other article build on it.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <string>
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

  // The hook at the end of loading; empty here.
  virtual void AfterLoadArtikel() {}
  // Enter navigation: the next (or previous) input of the Enter order.
  virtual void FocusNext(QWidget* from, bool backwards);
  // Fills the controls from the article, then AfterLoadArtikel.
  virtual void LoadArtikel();
  // Writes the controls into the article. The price and the percentage are
  // taken over only once their text was left with a text their rule takes
  // and that differs from the one loaded.
  virtual void SaveArtikel();
  // The article must be given; a different article is loaded and shown.
  virtual void ShowArtikel(TArtikel* artikel, TLeveranciersLijst leveranciers,
                           TWijziging gewijzigd);

  TArtikel* GetArtikel() const { return artikel_; }
  // The window frees its editor; an editor being destroyed stores nothing.
  void SetDestroying() { destroying_ = true; }
  // Selects the first occurrence of the text in the description (case
  // ignored); false when there is none.
  bool SelecteerInOmschrijving(const std::string& tekst);
  // The supplier combo again (the offer of hidden suppliers may change).
  void FillProducenten();

  QLineEdit* NaamEdit() const { return edNaam; }
  QComboBox* ProducentenCombo() const { return cbProducenten; }
  QLineEdit* KleurEdit() const { return edKleur; }
  QLabel* VerkoopLabel() const { return lblVerkoop; }
  QTextEdit* OmschrijvingMemo() const { return memoOmschrijving; }

  QLineEdit* edNaam;
  QComboBox* cbProducenten;
  QAction* EditProducent;
  QPushButton* pbProducent;
  QLineEdit* edInkoop;
  QLabel* lblPrijsEenheid;
  QLineEdit* edPercVerkoop;
  QLabel* lblVerkoop;
  QLabel* lblPrijsdatum;
  QLabel* lblKleur;
  QLineEdit* edKleur;
  QLabel* lblHistory;
  QTextEdit* memoOmschrijving;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A row of the editor's grid: the label and the control beside it.
  QLabel* AddRij(const char* tekst, QWidget* control, QWidget* naast = nullptr);
  // Runs SaveArtikel for an event of the control: on an error the message
  // is shown, the control gets the focus back and an edit its old text.
  bool SaveVoor(QWidget* control);
  void EditProducentExecute();

  // The input controls in the order Enter walks them.
  std::vector<QWidget*> invoer_;
  QGridLayout* grid_;
  int rij_ = 0;

 private:
  // The name left: stored, and the owner told when it changed.
  void NaamVerlaten();
  // A price or percentage text the rule took, left: stored at once and dated.
  void PrijsVerlaten(QLineEdit* edit, const std::string& geladen);

  TArtikel* artikel_ = nullptr;
  TLeveranciersLijst leveranciers_;
  TWijziging gewijzigd_;
  bool laden_ = false;
  bool destroying_ = false;
  bool opslaan_ = false;
  // The price and percentage texts as loaded: what is stored.
  std::string geladenInkoop_, geladenPerc_;
};

// The editor of glass panes lives with the glass forms, which come after
// this folder: they register how to make it at start-up.
using TArtikelEditorFactory = TBaseArtikelForm* (*)(QWidget* owner);
void RegisterGlasArtikelEditor(TArtikelEditorFactory factory);
// A new glass-pane editor; nullptr while none is registered.
TBaseArtikelForm* CreateGlasArtikelEditor(QWidget* owner);
