/*
 * Runs a modal dialog in which a building's height, surroundings and wind region are edited on a
 * working copy, the region being picked by clicking a coloured map. Widget signals write straight
 * into stand_, and ToonStand goes the other way, pushing stand_ into the widgets with their
 * signals blocked. A map click travels through the map's OnKlik callback to KaartGeklikt, which
 * lets stand_ judge the colour. Execute fixes the order: copy the location from the calculation,
 * show it, run the dialog, then write it back on mrOk.
 */
#include "UI/glass/GlasInfoFormU.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string_view>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/calcU.h"
#include "classes/glasCalculatorU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

std::string_view WindGebiedenKaartPng();

// ---- TRegioKaart ----

TRegioKaart::TRegioKaart(QWidget* parent) : QWidget(parent) {
  const std::string_view png = WindGebiedenKaartPng();
  kaart_.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                      "PNG");
  setObjectName(QStringLiteral("Kaart"));
  // The map may shrink to half size and stretch without keeping its proportions, so a widget
  // position is no image position; BeeldPunt has to convert it.
  setMinimumSize(kaart_.width() / 2, kaart_.height() / 2);
  setCursor(Qt::CrossCursor);
}

QPoint TRegioKaart::BeeldPunt(QPoint widgetPunt) const {
  // Prevents a division by zero; (-1, -1) lies outside the image, so mouseReleaseEvent treats it
  // as a miss.
  if (width() <= 0 || height() <= 0) return {-1, -1};
  // Multiplying before dividing keeps the integer result usable: with an image 400 wide shown at
  // 200, x = 50 gives 50 * 400 / 200 = 100, while 50 / 200 first would give 0.
  return {widgetPunt.x() * kaart_.width() / width(), widgetPunt.y() * kaart_.height() / height()};
}

void TRegioKaart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), kaart_);
}

void TRegioKaart::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint punt = BeeldPunt(event->position().toPoint());
  // The mask drops alpha. A button released after dragging off the widget gives a point outside
  // the image; it counts as white, which belongs to no region.
  const uint32_t rgb = kaart_.valid(punt) ? kaart_.pixel(punt) & 0xFFFFFF : 0xFFFFFF;
  if (OnKlik) OnKlik(rgb);
}

// ---- TGlasInfoForm ----

TGlasInfoForm::TGlasInfoForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      cbHoogte_(new QComboBox(TopPanel())),
      btnInfo_(new QPushButton(QStringLiteral("i"), TopPanel())),
      rbBebouwd_(new QRadioButton(QStringLiteral("bebouwd"))),
      rbOnbebouwd_(new QRadioButton(QStringLiteral("onbebouwd"))),
      cbKuststrook_(new QCheckBox(QStringLiteral("Kuststrook"), TopPanel())),
      lblGebied_(new QLabel(TopPanel())),
      kleurvlak_(new QLabel(TopPanel())),
      btnHelp_(new QPushButton(QStringLiteral("?"), TopPanel())),
      kaart_(new TRegioKaart(TopPanel())) {
  setWindowTitle(QStringLiteral("Informatie voor bepaling glasdikte volgen NENxxx"));
  OkAction()->setText(QStringLiteral("Sluit"));
  OkAction()->setToolTip(QStringLiteral("Sluiten"));
  OkAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(OkAction());
  CancelAction()->setText(QStringLiteral("Afbreken"));
  auto* menu = new QMenuBar(this);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(CancelAction());
  bestand->addAction(OkAction());
  cbHoogte_->setObjectName(QStringLiteral("cbHoogte"));
  cbKuststrook_->setObjectName(QStringLiteral("cbKuststrook"));
  btnInfo_->setToolTip(QStringLiteral("Wanneer staat een gebouw in de kuststrook?"));
  // The session is looked up when the action fires, not when the window is built, so without a
  // session the help button does nothing.
  QAction* helpNen = BaseActions()->AddAction("HelpNen", "Hulp bij de te kiezen regio's", -1, [] {
    if (auto* sessie = gSessionRoles.programSession) sessie->ShowHelp(10);
  });
  btnHelp_->setFixedWidth(28);
  btnInfo_->setFixedWidth(28);
  btnHelp_->setToolTip(QStringLiteral("Informatie over de regio's en de NEN-norm"));
  Guarded::connect(btnHelp_, &QAbstractButton::clicked, helpNen, &QAction::trigger);
  kleurvlak_->setObjectName(QStringLiteral("Kleurvlak"));
  kleurvlak_->setFixedSize(40, 20);
  // Without this the label would not paint the palette colour that ToonStand sets.
  kleurvlak_->setAutoFillBackground(true);
  kleurvlak_->setFrameShape(QFrame::Box);

  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(QStringLiteral("Maximale hoogte"), TopPanel()));
  auto* hoogteRij = new QHBoxLayout;
  hoogteRij->addWidget(cbHoogte_);
  hoogteRij->addWidget(btnInfo_);
  links->addLayout(hoogteRij);
  auto* bebouwing = new QGroupBox(QStringLiteral("Bebouwing"), TopPanel());
  auto* radio = new QVBoxLayout(bebouwing);
  radio->addWidget(rbBebouwd_);
  radio->addWidget(rbOnbebouwd_);
  links->addWidget(bebouwing);
  links->addWidget(cbKuststrook_);
  links->addStretch();
  auto* rechts = new QGridLayout;
  rechts->addWidget(new QLabel(QStringLiteral("Gekozen gebied:"), TopPanel()), 0, 0);
  rechts->addWidget(kleurvlak_, 0, 1);
  rechts->addWidget(lblGebied_, 0, 2);
  rechts->addWidget(btnHelp_, 0, 3);
  rechts->addWidget(new QLabel(QStringLiteral("Klik eerst op onderstaande kaart"), TopPanel()), 1,
                    0, 1, 4);
  rechts->addWidget(kaart_, 2, 0, 1, 4);
  rechts->setRowStretch(2, 1);
  auto* hoofd = new QHBoxLayout(TopPanel());
  hoofd->setMenuBar(menu);
  hoofd->addLayout(links);
  hoofd->addLayout(rechts, 1);

  // Filled before the handler below is connected: adding the first item makes it current, and that
  // signal must not write a height into stand_. The height is kept as item data, so the handler
  // and findData work with numbers instead of text.
  for (int hoogte : MaximaleHoogtes(
           gSessionRoles.glass != nullptr ? gSessionRoles.glass->GetGlasNenTable() : nullptr))
    cbHoogte_->addItem(QString::number(hoogte), hoogte);
  Guarded::connect(cbHoogte_, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   [this](int index) {
                     if (index >= 0) stand_.locatie.hoogte = cbHoogte_->itemData(index).toInt();
                   });
  // One connection serves both radio buttons: they share the group box as parent and exclude each
  // other, so checking "onbebouwd" toggles this one off.
  Guarded::connect(rbBebouwd_, &QRadioButton::toggled, this,
                   [this](bool aan) { stand_.locatie.bebouwd = aan; });
  Guarded::connect(cbKuststrook_, &QCheckBox::toggled, this,
                   [this](bool aan) { stand_.kuststrook = aan; });
  Guarded::connect(btnInfo_, &QAbstractButton::clicked, this, [this] { ToonInfo(); });
  kaart_->OnKlik = [this](uint32_t rgb) { KaartGeklikt(rgb); };
  SetDesign(620, 420, 41);
}

// Mode 1 locks the height and the surroundings here and the region in KaartGeklikt. The
// calculation is untouched while the dialog is open, because all edits go to stand_.
int TGlasInfoForm::Execute(TCalc& calc, int mode) {
  mode_ = mode;
  // The form can be executed again, so a coastal strip flag from an earlier run is cleared first.
  stand_ = {};
  stand_.locatie = calc.GetGlasLocatie();
  cbHoogte_->setEnabled(mode != 1);
  rbBebouwd_->setEnabled(mode != 1);
  rbOnbebouwd_->setEnabled(mode != 1);
  ToonStand();
  const int result = ShowModal();
  if (result == mrOk) calc.SetGlasLocatie(stand_.locatie);
  if (result != mrCancel) calc.SetNeedsSaving(true);
  return result;
}

void TGlasInfoForm::ToonStand() {
  // Without the blockers the setters below would fire the handlers and write back into stand_
  // while it is being shown.
  const QSignalBlocker blokHoogte(cbHoogte_);
  const QSignalBlocker blokBebouwd(rbBebouwd_);
  const QSignalBlocker blokKust(cbKuststrook_);
  // A stored height that is not in the list gives index -1 and an empty choice; stand_ keeps that
  // height until the user picks another.
  cbHoogte_->setCurrentIndex(cbHoogte_->findData(stand_.locatie.hoogte));
  rbBebouwd_->setChecked(stand_.locatie.bebouwd);
  // Needed beside the previous line: Qt refuses to uncheck the checked button of an exclusive
  // group, so "bebouwd" goes off by checking its counterpart.
  rbOnbebouwd_->setChecked(!stand_.locatie.bebouwd);
  cbKuststrook_->setChecked(stand_.kuststrook);
  cbKuststrook_->setEnabled(stand_.KuststrookMogelijk());
  const uint32_t kleur = KleurVanRegio(stand_.locatie.regio);
  QPalette palet = kleurvlak_->palette();
  palet.setColor(QPalette::Window, QColor::fromRgb(kleur));
  kleurvlak_->setPalette(palet);
  lblGebied_->setText(ToQString(TGlasCalculator::WindGebiedNaam(stand_.locatie.regio)));
}

void TGlasInfoForm::KaartGeklikt(uint32_t rgb) {
  // The mode is tested first because KlikKleur changes stand_ when it accepts a colour; in mode 1
  // it must not be reached.
  if (mode_ == 1 || !stand_.KlikKleur(rgb)) {
    SessionBeep();
    return;
  }
  ToonStand();
}

void TGlasInfoForm::ToonInfo() {
  WarningDlgLines("Kuststrook",
                  {"Een gebouw staat in de kuststrook als: ", "- in het rode of groene gebied en",
                   "- afstand tot open water minder dan 10x de hoogte van het gebouw en",
                   "- minstens 2 keer zo hoog is als omliggende gebouwen"});
}
