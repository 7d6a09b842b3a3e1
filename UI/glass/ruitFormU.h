// The pane build-up editor of a glass article: per leaf its layers, foils
// and hardening, the cavity filling, and a cross-section painted to scale
// (10 pixels per millimetre) with an up-down under each layer and cavity.
// It edits the article's build-up directly; the caller stores the article.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <functional>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"

class TGlasBlad;
class TRuit;
class TSpouw;

// A layer of a leaf in the cross-section, 10 pixels per millimetre wide.
class TLaagPanel : public QWidget {
 public:
  TLaagPanel(TGlasBlad* blad, int laag, QWidget* parent);
  TGlasBlad* Blad() const { return blad_; }
  int Laag() const { return laag_; }
  void ZetBreedte();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TGlasBlad* blad_;
  int laag_;
};

// A coating strip of a leaf: position 0 before its first layer (the outer
// coating), else after its last layer (the inner coating).
class TCoatingPanel : public QWidget {
 public:
  TCoatingPanel(TGlasBlad* blad, int positie, QWidget* parent);
  TGlasBlad* Blad() const { return blad_; }
  int Positie() const { return positie_; }
  std::function<void(TCoatingPanel&)> OnKlik;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TGlasBlad* blad_;
  int positie_;
};

// The leaf's row: "Aantal lagen:", "Aantal folies", "Gehard" and its caption.
class TglasForm : public QWidget {
 public:
  explicit TglasForm(QWidget* parent);
  // Shows the leaf; the callbacks rebuild the cross-section and refresh the
  // code.
  void Toon(TGlasBlad* blad, const std::string& caption, std::function<void()> opnieuwOpbouwen,
            std::function<void()> codeGewijzigd);
  QComboBox* LagenCombo() const { return cbLagen_; }
  QComboBox* FoliesCombo() const { return cbFolies_; }
  QCheckBox* GehardBox() const { return cbGehard_; }

 private:
  void Vul();

  TGlasBlad* blad_ = nullptr;
  std::function<void()> opnieuw_;
  std::function<void()> code_;
  QComboBox* cbLagen_;
  QComboBox* cbFolies_;
  QCheckBox* cbGehard_;
  QLabel* lblCaption_;
};

class TruitForm : public TZylBaseDialogForm {
  ZYL_FORM(TruitForm, TZylBaseDialogForm, 1033)
 public:
  explicit TruitForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, TRuit& ruit);

  QLabel* CodeLabel() const { return lblCode_; }
  QLabel* NENLabel() const { return lblNEN_; }
  QLabel* SoortLabel() const { return lblSoort_; }
  QComboBox* VullingCombo() const { return cbVulling_; }
  const std::vector<TglasForm*>& Bladen() const { return bladForms_; }
  const std::vector<TLaagPanel*>& Lagen() const { return lagen_; }
  const std::vector<QSpinBox*>& LaagUpDowns() const { return laagUpDowns_; }
  const std::vector<QSpinBox*>& SpouwUpDowns() const { return spouwUpDowns_; }
  const std::vector<QWidget*>& Spouwen() const { return spouwen_; }
  const std::vector<TCoatingPanel*>& Coatings() const { return coatings_; }
  // A click on a coating strip: "Verwijderen coating"; Ja removes it.
  void KlikCoating(TCoatingPanel& strip);

 private:
  void Bouw();
  void BouwDoorsnede();
  void ToonCode();

  TRuit* ruit_ = nullptr;
  QWidget* bladenPanel_;
  QLabel* lblCode_;
  QLabel* lblNEN_;
  QLabel* lblSoort_;
  QComboBox* cbVulling_;
  QScrollArea* scroll_;
  QWidget* doorsnede_ = nullptr;
  std::vector<TglasForm*> bladForms_;
  std::vector<TLaagPanel*> lagen_;
  std::vector<QSpinBox*> laagUpDowns_;
  std::vector<QSpinBox*> spouwUpDowns_;
  std::vector<QWidget*> spouwen_;
  std::vector<TCoatingPanel*> coatings_;
};
