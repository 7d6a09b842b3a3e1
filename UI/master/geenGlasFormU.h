// The editor of every article that is not a glass pane: the base editor with
// gloss, wood weight, the two paint flags and the packaging, each enabled
// only where the article's main group gives its articles that property.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "UI/master/baseArtikelFormU.h"

class TGeenGlasForm : public TBaseArtikelForm {
 public:
  explicit TGeenGlasForm(QWidget* owner = nullptr);
  void LoadArtikel() override;
  void SaveArtikel() override;
  // The packaging dialog; the labels follow its outcome.
  void actEditVerpakkingExecute();

  QComboBox* cbGlanzen;
  QComboBox* cbHoutZwaarte;
  QCheckBox* cbWaterbasis;
  QCheckBox* cbOplosmiddelvrij;
  QLabel* lblVerpakkingInfo;
  QPushButton* btnVerpakking;
  QAction* actEditVerpakking;

 private:
  void ToonVerpakking();
  QLabel* lblGlans_;
  QLabel* lblHoutZwaarte_;
  QLabel* lblVerpakking_;
};
