/*
 * Edits a pane's build-up in place: the controls write straight to the TRuit given to Execute, so
 * closing has nothing to confirm or undo. Bouw makes a row of controls per leaf and calls
 * BouwDoorsnede, which lays out the cross-section from outside to inside; ToonCode refreshes the
 * code and NEN text after a change. A new layer count, cavity width or removed coating rebuilds
 * the cross-section, while a new layer thickness only resizes its panel. Rebuilds started from
 * within the cross-section are queued, because a rebuild destroys the widget whose event is still
 * being handled.
 */
#include "UI/glass/ruitFormU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/glass/core/glasRegelsU.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/Glas/ruitU.h"
#include "classes/Glas/spouwVullingU.h"
#include "classes/artikelU.h"
#include "compon/guardedU.h"

namespace {

// The scale of layers and cavities: a 4 mm layer is 40 pixels wide. Coating strips have a fixed
// width outside this scale.
constexpr int kPixelsPerMM = 10;
constexpr int kCoatingBreedte = 6;
constexpr int kDoorsnedeHoogte = 160;
const QColor kGlasKleur(170, 215, 235);

// Stacks a part of the cross-section above its label and up-down and becomes the parent of all
// three. Label and up-down may be null, as they are for a coating strip.
QWidget* RuitKolom(QWidget* parent, QWidget* boven, QLabel* label, QSpinBox* upDown) {
  auto* kolom = new QWidget(parent);
  auto* layout = new QVBoxLayout(kolom);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(boven, 1, Qt::AlignHCenter);
  if (label) layout->addWidget(label, 0, Qt::AlignHCenter);
  if (upDown) layout->addWidget(upDown, 0, Qt::AlignHCenter);
  return kolom;
}

// The cavity between two leaves, hatched, max(width, 3) x 10 pixels wide.
class TSpouwPanel : public QWidget {
 public:
  TSpouwPanel(TSpouw* spouw, QWidget* parent) : QWidget(parent), spouw_(spouw) {
    setToolTip(
        ToQString(Format("Spouw. Soort vulling: %s", SpouwVullingToStr(spouw->GetVulling()))));
    // The lower limit keeps a very thin cavity visible: 2 mm is drawn 30 pixels wide, like 3 mm,
    // and 12 mm is drawn 120 wide.
    setFixedSize(std::max(spouw->GetDikte(), 3) * kPixelsPerMM, kDoorsnedeHoogte);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), QBrush(Qt::gray, Qt::BDiagPattern));
    p.fillRect(QRect(0, 0, width(), 8), Qt::darkGray);
    p.fillRect(QRect(0, height() - 8, width(), 8), Qt::darkGray);
  }

 private:
  TSpouw* spouw_;
};

// "Buiten" or "Binnen": a sun or a lamp, kept at 90 per cent of the width.
class TKantPanel : public QWidget {
 public:
  TKantPanel(bool buiten, QWidget* parent) : QWidget(parent), buiten_(buiten) {
    setMinimumSize(60, kDoorsnedeHoogte);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The height less 20 leaves room for the 18-pixel caption at the bottom. At 60 by 160 the size
    // is min(54, 140) = 54, placed 3 pixels from the left; the circle is inset by 54 / 5 = 10 on
    // each side and so about 34 across.
    const int maat = std::min(width() * 9 / 10, height() - 20);
    const QRect beeld((width() - maat) / 2, 0, maat, maat);
    p.setBrush(buiten_ ? QColor(255, 210, 0) : QColor(255, 245, 200));
    p.setPen(Qt::darkGray);
    p.drawEllipse(beeld.adjusted(maat / 5, maat / 5, -maat / 5, -maat / 5));
    p.drawText(QRect(0, height() - 18, width(), 18), Qt::AlignCenter,
               buiten_ ? QStringLiteral("Buiten") : QStringLiteral("Binnen"));
  }

 private:
  bool buiten_;
};

QSpinBox* RuitUpDown(QWidget* parent, int min, int max, int waarde) {
  auto* upDown = new QSpinBox(parent);
  // The range comes before the value, since setValue clamps to the range in force. A thickness
  // outside it is shown clamped, but the pane keeps its own value until the up-down is changed,
  // because callers connect their handler only afterwards.
  upDown->setRange(min, max);
  const QSignalBlocker blok(upDown);
  upDown->setValue(waarde);
  return upDown;
}

}  // namespace

// ---- TLaagPanel ----

TLaagPanel::TLaagPanel(TGlasBlad* blad, int laag, QWidget* parent)
    : QWidget(parent), blad_(blad), laag_(laag) {
  ZetBreedte();
}

// Reads the thickness from the leaf, so a new value must be stored there first; 6 mm then gives 60
// pixels. The panel knows its layer by index, which is why a change in the number of layers calls
// for new panels.
void TLaagPanel::ZetBreedte() {
  setFixedSize(blad_->GetPlaat(laag_)->GetDikte() * kPixelsPerMM, kDoorsnedeHoogte);
}

void TLaagPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kGlasKleur);
  p.setPen(QColor(90, 140, 170));
  // The outline is drawn one pixel past the rectangle's size on the right and bottom, so without
  // the adjustment those two edges would fall outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- TCoatingPanel ----

TCoatingPanel::TCoatingPanel(TGlasBlad* blad, int positie, QWidget* parent)
    : QWidget(parent), blad_(blad), positie_(positie) {
  setToolTip(QStringLiteral("Coating"));
  setFixedSize(kCoatingBreedte, kDoorsnedeHoogte);
  setCursor(Qt::PointingHandCursor);
}

void TCoatingPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(200, 120, 40));
}

void TCoatingPanel::mouseReleaseEvent(QMouseEvent*) {
  // The handler reads the leaf and position from this strip, which must therefore still exist when
  // the call returns. KlikCoating queues its rebuild for that reason.
  if (OnKlik) OnKlik(*this);
}

// ---- TglasForm ----

TglasForm::TglasForm(QWidget* parent)
    : QWidget(parent),
      cbLagen_(new QComboBox(this)),
      cbFolies_(new QComboBox(this)),
      cbGehard_(new QCheckBox(QStringLiteral("Gehard"), this)),
      lblCaption_(new QLabel(this)) {
  // Each number is also stored as item data and read back from there, as an index means something
  // different per combo: index 0 is one layer here but no foils in the other.
  for (int n = 1; n <= 10; ++n)
    cbLagen_->addItem(QString::number(n), n);
  for (int n = 0; n <= 10; ++n)
    cbFolies_->addItem(QString::number(n), n);
  auto* rij = new QHBoxLayout(this);
  rij->setContentsMargins(0, 0, 0, 0);
  rij->addWidget(lblCaption_);
  rij->addWidget(new QLabel(QStringLiteral("Aantal lagen:"), this));
  rij->addWidget(cbLagen_);
  rij->addWidget(new QLabel(QStringLiteral("Aantal folies"), this));
  rij->addWidget(cbFolies_);
  rij->addWidget(cbGehard_);
  rij->addStretch();
  // The activated signal comes only from a choice by the user, so Vul can set the combo without
  // ending up here.
  Guarded::connect(cbLagen_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (blad_ == nullptr) return;
    // Read before the count changes, as the last layer may then be gone. The index is the count
    // minus one, so the leaf must have at least one layer.
    const int dikte = blad_->GetPlaat(blad_->GetAantalPlaten() - 1)->GetDikte();
    blad_->SetAantalPlaten(cbLagen_->itemData(index).toInt(),
                           static_cast<uint8_t>(BegrensLaag(dikte)));
    // Shows what the leaf now holds. The cross-section is rebuilt next, as its panels point at
    // layers by index, and the code is refreshed last.
    Vul();
    if (opnieuw_) opnieuw_();
    if (code_) code_();
  });
  // Foils aren't drawn in the cross-section, so only the code needs refreshing.
  Guarded::connect(cbFolies_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (blad_ == nullptr) return;
    blad_->SetFolies(cbFolies_->itemData(index).toInt());
    if (code_) code_();
  });
  Guarded::connect(cbGehard_, &QCheckBox::clicked, this, [this](bool aan) {
    if (blad_ == nullptr) return;
    blad_->SetGlasSoort(aan ? GlasSoortFT : GlasSoortGeen);
    if (code_) code_();
    Vul();
  });
}

// The leaf must not be null, because Vul reads it at once. Until this has been called the handlers
// of the row do nothing.
void TglasForm::Toon(TGlasBlad* blad, const std::string& caption,
                     std::function<void()> opnieuwOpbouwen, std::function<void()> codeGewijzigd) {
  blad_ = blad;
  opnieuw_ = std::move(opnieuwOpbouwen);
  code_ = std::move(codeGewijzigd);
  lblCaption_->setText(ToQString(caption));
  Vul();
  show();
}

void TglasForm::Vul() {
  const QSignalBlocker blokLagen(cbLagen_);
  const QSignalBlocker blokFolies(cbFolies_);
  const QSignalBlocker blokGehard(cbGehard_);
  // A number beyond the ten offered isn't found and leaves the combo without a selection; the leaf
  // keeps its value.
  cbLagen_->setCurrentIndex(cbLagen_->findData(blad_->GetAantalPlaten()));
  cbFolies_->setCurrentIndex(cbFolies_->findData(blad_->GetFolies()));
  // The box knows two states: any kind other than GlasSoortFT appears unticked, and ticking it
  // replaces that kind.
  cbGehard_->setChecked(blad_->GetGlasSoort() == GlasSoortFT);
}

// ---- TruitForm ----

TruitForm::TruitForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      bladenPanel_(new QWidget(TopPanel())),
      lblCode_(new QLabel(TopPanel())),
      lblNEN_(new QLabel(TopPanel())),
      lblSoort_(new QLabel(TopPanel())),
      cbVulling_(new QComboBox(TopPanel())),
      scroll_(new QScrollArea(TopPanel())) {
  lblCode_->setObjectName(QStringLiteral("lblCodering"));
  for (uint8_t v = SpouwLucht; v <= SpouwKrypton; ++v)
    cbVulling_->addItem(ToQString(SpouwVullingToStr(v)), v);
  // The menu, the button and Ctrl+W share this one action. It reports mrOk because the edits are
  // already in the pane.
  QAction* sluiten =
      BaseActions()->AddAction("Sluiten", "Sluiten", -1, [this] { SetModalResult(mrOk); });
  sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(sluiten);
  auto* menu = new QMenuBar(this);
  menu->addMenu(QStringLiteral("Bestand"))->addAction(sluiten);
  auto* knop = new QPushButton(QStringLiteral("Sluiten"), BottomPanel());
  knop->setObjectName(QStringLiteral("btnSluiten"));
  knop->move(10, 5);
  Guarded::connect(knop, &QAbstractButton::clicked, sluiten, &QAction::trigger);
  Guarded::connect(cbVulling_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // Only the first cavity is edited here; a pane without a cavity is left alone.
    if (ruit_ == nullptr || ruit_->GetSpouw(0) == nullptr) return;
    ruit_->GetSpouw(0)->SetVulling(static_cast<uint8_t>(cbVulling_->itemData(index).toInt()));
    ToonCode();
  });

  new QVBoxLayout(bladenPanel_);
  auto* info = new QGridLayout;
  info->addWidget(new QLabel(QStringLiteral("Codering:"), TopPanel()), 0, 0);
  info->addWidget(lblCode_, 0, 1);
  info->addWidget(new QLabel(QStringLiteral("NEN-norm aanwezig"), TopPanel()), 0, 2);
  info->addWidget(lblNEN_, 0, 3);
  info->addWidget(lblSoort_, 1, 0, 1, 2);
  info->addWidget(new QLabel(QStringLiteral("Vulling"), TopPanel()), 1, 2);
  info->addWidget(cbVulling_, 1, 3);
  scroll_->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->setMenuBar(menu);
  layout->addWidget(bladenPanel_);
  layout->addLayout(info);
  layout->addWidget(scroll_, 1);
  SetDesign(760, 460, 41);
}

// The form keeps a pointer to the pane, which must stay alive as long as the form can use it. Bouw
// needs that pointer, so it comes after the assignment and before the dialog is shown.
int TruitForm::Execute(const std::string& caption, TRuit& ruit) {
  setWindowTitle(ToQString(caption));
  ruit_ = &ruit;
  LoadSettings();
  LoadBounds();
  Bouw();
  const int result = ShowModal();
  SaveBounds();
  return result;
}

void TruitForm::Bouw() {
  // A second Execute starts with the rows of the previous pane. Deleting a row also takes it out
  // of the panel's layout.
  for (TglasForm* f : bladForms_)
    delete f;
  bladForms_.clear();
  const int n = ruit_->AantalBladen();
  for (int i = 0; i < n; ++i) {
    auto* f = new TglasForm(bladenPanel_);
    bladenPanel_->layout()->addWidget(f);
    // From the second leaf on the caption is the same, so with three leaves the last two both read
    // "Binnenste glasruit".
    const char* caption = n == 1   ? "Glasruit"
                          : i == 0 ? "Buitenste glasruit"
                                   : "Binnenste glasruit";
    f->Toon(
        ruit_->GetBlad(i), caption, [this] { BouwDoorsnede(); }, [this] { ToonCode(); });
    bladForms_.push_back(f);
  }
  const bool enkel = ruit_->IsEnkelGlas();
  lblSoort_->setText(enkel ? QStringLiteral("Enkel glas") : QStringLiteral("Isolerend glas"));
  const TArtikelGroep* groep = ruit_->GetArtikelGroep();
  // The filling can be changed only for articles in the double-glass group. For others, or without
  // a group, it is still shown when there is a cavity.
  cbVulling_->setEnabled(groep != nullptr && groep->GetID() == DubbelGlasGroepId);
  {
    const QSignalBlocker blok(cbVulling_);
    cbVulling_->setCurrentIndex(
        ruit_->GetSpouw(0) ? cbVulling_->findData(ruit_->GetSpouw(0)->GetVulling()) : -1);
  }
  BouwDoorsnede();
  ToonCode();
}

// Builds the cross-section anew from the pane. An up-down has the same index as its layer or
// cavity panel, and layers are numbered on across the leaves: with two layers in the first leaf,
// entry 2 is the first layer of the second leaf. The lists are emptied first because they point
// into the old cross-section.
void TruitForm::BouwDoorsnede() {
  lagen_.clear();
  laagUpDowns_.clear();
  spouwUpDowns_.clear();
  spouwen_.clear();
  coatings_.clear();
  // Has no parent until the scroll area takes it over at the end; the old cross-section stays in
  // place until then.
  doorsnede_ = new QWidget;
  auto* rij = new QHBoxLayout(doorsnede_);
  rij->setSpacing(0);
  rij->addStretch(1);
  rij->addWidget(new TKantPanel(true, doorsnede_));
  const char* bladNaam[2] = {"buitenruit", "binnenruit"};
  for (int b = 0; b < ruit_->AantalBladen(); ++b) {
    TGlasBlad* blad = ruit_->GetBlad(b);
    auto coating = [&](int positie) {
      auto* strip = new TCoatingPanel(blad, positie, doorsnede_);
      strip->OnKlik = [this](TCoatingPanel& s) { KlikCoating(s); };
      coatings_.push_back(strip);
      rij->addWidget(RuitKolom(doorsnede_, strip, nullptr, nullptr));
    };
    if (blad->GetBuitenCoating() == CoatingGecoat) coating(0);
    for (int l = 0; l < blad->GetAantalPlaten(); ++l) {
      auto* laag = new TLaagPanel(blad, l, doorsnede_);
      laag->setToolTip(ToQString(Format("%d laag van de %s", l + 1, bladNaam[b == 0 ? 0 : 1])));
      auto* label = new QLabel(ToQString(std::to_string(blad->GetPlaat(l)->GetDikte()) + " mm"));
      QSpinBox* upDown =
          RuitUpDown(doorsnede_, kLaagMinMM, kLaagMaxMM, blad->GetPlaat(l)->GetDikte());
      Guarded::connect(
          upDown, qOverload<int>(&QSpinBox::valueChanged), this, [this, laag, label](int mm) {
            // Store first, then resize: ZetBreedte takes the width from the leaf. Going from 4 to
            // 6 mm widens the panel from 40 to 60 pixels without a rebuild, so the up-down in use
            // stays alive. The limit is applied before the cast, which keeps the value from
            // wrapping in eight bits.
            laag->Blad()->GetPlaat(laag->Laag())->SetDikte(static_cast<uint8_t>(BegrensLaag(mm)));
            label->setText(ToQString(std::to_string(BegrensLaag(mm)) + " mm"));
            laag->ZetBreedte();
            ToonCode();
          });
      lagen_.push_back(laag);
      laagUpDowns_.push_back(upDown);
      rij->addWidget(RuitKolom(doorsnede_, laag, label, upDown));
    }
    // The layer count marks the inner coating, so 2 for a leaf with two layers. With at least one
    // layer it can't be mistaken for the outer coating's 0.
    if (blad->GetBinnenCoating() == CoatingGecoat) coating(blad->GetAantalPlaten());
    TSpouw* spouw = ruit_->GetSpouw(b);
    // Cavity b follows leaf b; where there is none, as for single glass, the leaf is not followed
    // by a cavity panel.
    if (spouw == nullptr) continue;
    auto* panel = new TSpouwPanel(spouw, doorsnede_);
    auto* label = new QLabel(ToQString(spouw->GetDikteTekst()));
    QSpinBox* upDown = RuitUpDown(doorsnede_, kSpouwMinMM, kSpouwMaxMM, spouw->GetDikte());
    Guarded::connect(upDown, qOverload<int>(&QSpinBox::valueChanged), this, [this, spouw](int mm) {
      spouw->SetDikte(BegrensSpouw(mm));
      ToonCode();
      // The cavity's panel changes width: the cross-section is built anew,
      // after this up-down's own signal has finished.
      QMetaObject::invokeMethod(
          this, [this] { BouwDoorsnede(); }, Qt::QueuedConnection);
    });
    spouwen_.push_back(panel);
    spouwUpDowns_.push_back(upDown);
    rij->addWidget(RuitKolom(doorsnede_, panel, label, upDown));
  }
  rij->addWidget(new TKantPanel(false, doorsnede_));
  rij->addStretch(1);
  // The scroll area deletes its previous widget here, with all panels and up-downs in it. That
  // makes a direct call unsuitable from a handler of one of those widgets.
  scroll_->setWidget(doorsnede_);
}

void TruitForm::ToonCode() {
  // Both texts are read from the pane, so call this after the change has been stored.
  lblCode_->setText(ToQString(ruit_->GetOpbouw().GetCode()));
  lblNEN_->setText(ToQString(JaNee(ruit_->IsNENRuit())));
}

void TruitForm::KlikCoating(TCoatingPanel& strip) {
  // Any answer other than mrOk leaves the coating and the cross-section as they are.
  if (AskYesNo("Verwijderen coating", "Wilt u deze coating vewijderen J/N", mrNo) != mrOk) return;
  TGlasBlad* blad = strip.Blad();
  // Only 0 stands for the outer coating; every other position is the inner one, whatever the
  // number of layers.
  if (strip.Positie() == 0) {
    blad->SetBuitenCoating(CoatingOngecoat);
  } else {
    blad->SetBinnenCoating(CoatingOngecoat);
  }
  ToonCode();
  // The strip itself goes with the old cross-section: rebuilt afterwards.
  QMetaObject::invokeMethod(
      this, [this] { BouwDoorsnede(); }, Qt::QueuedConnection);
}
