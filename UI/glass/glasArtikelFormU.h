// The article editor for a glass pane, embedded by the article window in
// place of the ordinary editor. This version edits no glass: after loading
// it hides and disables its controls behind one message. Its build-up editor
// (BewerkCodering) is kept for when glass editing comes.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include "UI/master/baseArtikelFormU.h"

class TglasArtikelForm : public TBaseArtikelForm {
 public:
  explicit TglasArtikelForm(QWidget* owner = nullptr);
  // The article must be a glass pane.
  void LoadArtikel() override;
  // The build-up editor for the pane; the pane is marked changed afterwards.
  void BewerkCodering();

  QComboBox* IsolatieKlasseCombo() const { return cbIsolatieKlasse_; }
  QLabel* MeldingLabel() const { return lblMelding_; }
  QAction* BewerkCoderingActie() const { return actBewerkCodering_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QComboBox* cbIsolatieKlasse_;
  QLabel* lblMelding_;
  QAction* actBewerkCodering_;
  bool klassenGevuld_ = false;
};
