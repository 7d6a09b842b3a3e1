// The glass information window: the building's height, surroundings and
// wind region (clicked on a map of the regions), which the glass wizard needs
// before it can judge panes by the NEN table. It reads the information from
// the calculation and writes it back on "Sluit".
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <functional>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/glass/core/glasRegelsU.h"
#include "UI/sessionFormInterfacesU.h"

class TCalc;

// The region map, stretched over the widget; a mouse release reports the
// colour of the image's pixel under the mouse, read from the unscaled image.
class TRegioKaart : public QWidget {
 public:
  explicit TRegioKaart(QWidget* parent);
  const QImage& Afbeelding() const { return kaart_; }
  // The unscaled image's pixel under a point of the widget.
  QPoint BeeldPunt(QPoint widgetPunt) const;
  std::function<void(uint32_t rgb)> OnKlik;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage kaart_;
};

class TGlasInfoForm : public TZylbaseDialogCancelOkForm, public TGlasInfoVenster {
  ZYL_FORM(TGlasInfoForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TGlasInfoForm(QWidget* owner = nullptr);
  // Unless cancelled the calculation is marked as needing to be saved; on
  // "Sluit" the height, region and surroundings go back into it.
  int Execute(TCalc& calc, int mode) override;

  const TGlasInfoStand& Stand() const { return stand_; }
  QComboBox* HoogteCombo() const { return cbHoogte_; }
  QRadioButton* BebouwdKnop() const { return rbBebouwd_; }
  QRadioButton* OnbebouwdKnop() const { return rbOnbebouwd_; }
  QCheckBox* KuststrookBox() const { return cbKuststrook_; }
  QLabel* Kleurvlak() const { return kleurvlak_; }
  TRegioKaart* Kaart() const { return kaart_; }
  QAbstractButton* InfoKnop() const { return btnInfo_; }
  QAbstractButton* HelpKnop() const { return btnHelp_; }

 private:
  void KaartGeklikt(uint32_t rgb);
  void ToonStand();
  void ToonInfo();

  TGlasInfoStand stand_;
  int mode_ = 0;
  QComboBox* cbHoogte_;
  QAbstractButton* btnInfo_;
  QRadioButton* rbBebouwd_;
  QRadioButton* rbOnbebouwd_;
  QCheckBox* cbKuststrook_;
  QLabel* lblGebied_;
  QLabel* kleurvlak_;
  QAbstractButton* btnHelp_;
  TRegioKaart* kaart_;
};
