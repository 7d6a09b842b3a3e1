#include "UI/calc/kortingFormU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "UI/calc/calcLabelU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

// ---- TredenKortingForm ----

TredenKortingForm::TredenKortingForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), edReden_(new QLineEdit(TopPanel())) {
  GeefKolomLengte(edReden_, {"Project.redenkorting"});
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addStretch();
  layout->addWidget(edReden_);
  layout->addStretch();
  SetDesign(320, 60, 41);
}

int TredenKortingForm::Execute(const std::string& caption, const std::string& reden, int mode) {
  setWindowTitle(ToQString(mode == 1 ? caption + ReadOnlySuffix() : caption));
  edReden_->setText(ToQString(reden));
  edReden_->setReadOnly(mode == 1);
  edReden_->setFocus();
  return ShowModal();
}

std::string TredenKortingForm::GetReden() const {
  return FromQString(edReden_->text());
}

// ---- TkortingForm ----

TkortingForm::TkortingForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edTotaal_(new QLineEdit(TopPanel())),
      cbToonBtw_(new QCheckBox(QStringLiteral("Toon BTW"), TopPanel())),
      lblTotaalKop_(CalcLabel("Totaal incl. korting en BTW.", TopPanel())),
      lblZonderKorting_(CalcLabel("", TopPanel(), Qt::AlignRight)),
      lblPlusMin_(CalcLabel("-", TopPanel(), Qt::AlignCenter)),
      cbKorting_(new QComboBox(TopPanel())),
      edKorting_(new QLineEdit(TopPanel())),
      pbReden_(new QPushButton(QStringLiteral("..."), TopPanel())),
      pnlBtw_(new QWidget(TopPanel())),
      lblMetKortingKop_(CalcLabel("Totaal met korting", pnlBtw_)),
      lblMetKorting_(CalcLabel("", pnlBtw_, Qt::AlignRight)),
      lblBtwKop_(CalcLabel("BTW", pnlBtw_)),
      lblBtw_(CalcLabel("", pnlBtw_, Qt::AlignRight)) {
  setWindowTitle(QStringLiteral("Korting"));
  cbKorting_->addItems({QStringLiteral("Korting"), QStringLiteral("Afronding")});
  edTotaal_->setAlignment(Qt::AlignRight);
  edKorting_->setAlignment(Qt::AlignRight);
  auto* grid = new QGridLayout(TopPanel());
  grid->addWidget(lblTotaalKop_, 0, 0, 1, 2);
  grid->addWidget(edTotaal_, 0, 2, 1, 2);
  grid->addWidget(cbToonBtw_, 1, 0, 1, 2);
  grid->addWidget(CalcLabel("Basisbedrag", TopPanel()), 2, 0, 1, 2);
  grid->addWidget(lblZonderKorting_, 2, 2, 1, 2);
  grid->addWidget(lblPlusMin_, 3, 0);
  grid->addWidget(cbKorting_, 3, 1);
  grid->addWidget(edKorting_, 3, 2);
  grid->addWidget(pbReden_, 3, 3);
  auto* btw = new QGridLayout(pnlBtw_);
  btw->setContentsMargins(0, 0, 0, 0);
  btw->addWidget(lblMetKortingKop_, 0, 0);
  btw->addWidget(lblMetKorting_, 0, 1);
  btw->addWidget(lblBtwKop_, 1, 0);
  btw->addWidget(lblBtw_, 1, 1);
  btw->addWidget(CalcLabel("+", pnlBtw_), 1, 2);
  grid->addWidget(pnlBtw_, 4, 0, 1, 4);
  SetDesign(360, 190, 41);
  cbToonBtw_->setChecked(true);

  for (QWidget* w : {static_cast<QWidget*>(edTotaal_), static_cast<QWidget*>(edKorting_),
                     static_cast<QWidget*>(cbKorting_), static_cast<QWidget*>(cbToonBtw_)})
    w->installEventFilter(this);
  Guarded::connect(cbKorting_, &QComboBox::currentIndexChanged, this, [this] { SoortGewijzigd(); });
  Guarded::connect(cbToonBtw_, &QCheckBox::toggled, this, [this] { ToonBtwGewijzigd(); });
  Guarded::connect(pbReden_, &QAbstractButton::clicked, this, [this] { KiesReden(); });
}

int TkortingForm::Execute(int mode, TMoney& korting, std::string& reden, double btwPerc,
                          TMoney basis) {
  mode_ = mode;
  basis_ = basis;
  btwPerc_ = btwPerc;
  reden_ = reden;
  LoadSettings();
  LoadBounds();
  if (Memento()->BoolListCount() == 1 && Memento()->BoolList(0)->Count() == 1) {
    const QSignalBlocker stil(cbToonBtw_);
    cbToonBtw_->setChecked(Memento()->BoolList(0)->Get(0));
  }
  lblBtwKop_->setText(ToQString(KortingBtwLabel(btwPerc)));
  stand_ = KortingVanKorting(basis, btwPerc, cbToonBtw_->isChecked(), korting);
  ZetSoort(stand_.IsKorting);
  ToonBtwGewijzigd();
  for (QWidget* w : {static_cast<QWidget*>(edTotaal_), static_cast<QWidget*>(edKorting_),
                     static_cast<QWidget*>(cbKorting_)})
    w->setEnabled(mode != 1);
  edKorting_->setFocus();
  laatste_ = edKorting_;
  const int result = ShowModal();
  SetMementoBoolArray(*Memento(), 0, {cbToonBtw_->isChecked()});
  SaveBounds();
  if (IsOkOrYes(result)) {
    korting = stand_.Korting();
    reden = reden_;
  }
  return result;
}

void TkortingForm::ZetSoort(bool isKorting) {
  const QSignalBlocker stil(cbKorting_);
  cbKorting_->setCurrentIndex(isKorting ? 0 : 1);
  lblPlusMin_->setText(isKorting ? QStringLiteral("-") : QStringLiteral("+"));
  lblMetKortingKop_->setText(isKorting ? QStringLiteral("Totaal met korting")
                                       : QStringLiteral("Totaal met afronding"));
  lblTotaalKop_->setText(ToQString(KortingTotaalLabel(isKorting, cbToonBtw_->isChecked())));
  pbReden_->setToolTip(ToQString(RedenKortingHint(isKorting, reden_)));
}

void TkortingForm::Toon() {
  ZetSoort(stand_.IsKorting);
  lblZonderKorting_->setText(ToQString(MoneyToStr(basis_)));
  lblMetKorting_->setText(ToQString(MoneyToStr2(stand_.TotaalMetKorting)));
  lblBtw_->setText(ToQString(MoneyToStr2(stand_.Btw)));
  edKorting_->setText(ToQString(MoneyToStr2(stand_.Bedrag)));
  edTotaal_->setText(ToQString(MoneyToStr2(stand_.Totaal)));
}

bool TkortingForm::LeesBedrag(QLineEdit* edit, TMoney& bedrag) {
  const std::string tekst = TrimText(FromQString(edit->text()));
  const std::string melding = CheckMoneyText(tekst);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return false;
  }
  bedrag = StrToMoney(tekst);
  return true;
}

void TkortingForm::VanKorting() {
  TMoney bedrag = 0;
  if (!LeesBedrag(edKorting_, bedrag)) return;
  stand_ = KortingVanBedrag(basis_, btwPerc_, cbToonBtw_->isChecked(),
                            cbKorting_->currentIndex() == 0, bedrag);
  Toon();
  edKorting_->selectAll();
}

void TkortingForm::VanTotaal() {
  TMoney totaal = 0;
  if (!LeesBedrag(edTotaal_, totaal)) return;
  stand_ = KortingVanTotaal(basis_, btwPerc_, cbToonBtw_->isChecked(), totaal);
  Toon();
  edTotaal_->selectAll();
}

void TkortingForm::SoortGewijzigd() {
  const bool isKorting = cbKorting_->currentIndex() == 0;
  if (!reden_.empty() && AskYesNoLines("Korting is afronding geworden of omgekeerd.",
                                       {"De reden van de korting of afronding wordt leeg gemaakt.",
                                        "Doorgaan Ja/Nee?"},
                                       mrOk) == mrOk)
    reden_.clear();
  stand_ = KortingVanBedrag(basis_, btwPerc_, cbToonBtw_->isChecked(), isKorting, 0);
  laatste_ = cbKorting_;
  Toon();
}

void TkortingForm::ToonBtwGewijzigd() {
  pnlBtw_->setVisible(cbToonBtw_->isChecked());
  resize(width(), cbToonBtw_->isChecked() ? pnlBtw_->sizeHint().height() + 230 : 220);
  stand_ =
      KortingVanBedrag(basis_, btwPerc_, cbToonBtw_->isChecked(), stand_.IsKorting, stand_.Bedrag);
  Toon();
}

void TkortingForm::KiesReden() {
  TredenKortingForm form(this);
  const bool isKorting = cbKorting_->currentIndex() == 0;
  const std::string caption =
      Format("Reden voor de %s", isKorting ? std::string("korting") : std::string("afronding"));
  if (IsOkOrYes(form.Execute(caption, reden_, mode_))) reden_ = form.GetReden();
  ZetSoort(isKorting);
}

void TkortingForm::actOkExecute() {
  if (laatste_ == edTotaal_)
    VanTotaal();
  else
    VanKorting();
  TZylbaseDialogCancelOkForm::actOkExecute();
}

bool TkortingForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == edTotaal_ || watched == edKorting_ || watched == cbKorting_)
      laatste_ = static_cast<QWidget*>(watched);
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter recomputes in the field itself and presses no button.
      if (watched == edTotaal_ || watched == edKorting_) laatste_ = static_cast<QWidget*>(watched);
      if (watched == edTotaal_)
        VanTotaal();
      else if (watched == edKorting_)
        VanKorting();
      else if (watched == cbToonBtw_)
        edKorting_->setFocus();
      else
        return false;
      return true;
    }
  }
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

// ---- TBouwPlaatsFactorenForm ----

TBouwPlaatsFactorenForm::TBouwPlaatsFactorenForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lblTotaal_(new QLabel(TopPanel())),
      btnStandaard_(new QPushButton(QStringLiteral("Standaardwaarden"), BottomPanel())),
      btnOk_(new QPushButton(QStringLiteral("Ok"), BottomPanel())) {
  setWindowTitle(QStringLiteral("Bouwplaatsfactoren"));
  auto* grid = new QGridLayout(TopPanel());
  for (int i = 0; i < BouwplaatsFactorCount; ++i) {
    grid->addWidget(new QLabel(ToQString(GetFactorNaam(i)), TopPanel()), i, 0);
    grid->addWidget(new QLabel(ToQString(GetFactorLaag(i)), TopPanel()), i, 1);
    auto* schuif = new QSlider(Qt::Horizontal, TopPanel());
    schuif->setRange(GetFactorMin(i), GetFactorMax(i));
    grid->addWidget(schuif, i, 2);
    grid->addWidget(new QLabel(ToQString(GetFactorHoog(i)), TopPanel()), i, 3);
    auto* waarde = new QLabel(TopPanel());
    waarde->setFont(QFont(QStringLiteral("Monospace")));
    grid->addWidget(waarde, i, 4);
    schuiven_.push_back(schuif);
    waardeLabels_.push_back(waarde);
    Guarded::connect(schuif, &QSlider::valueChanged, this, [this, i](int v) {
      if (laden_) return;
      gewijzigd_ = true;
      waarden_[i] = v;
      ToonTotaal();
    });
  }
  QFont vet = lblTotaal_->font();
  vet.setBold(true);
  lblTotaal_->setFont(vet);
  lblTotaal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblTotaal_->setAutoFillBackground(true);
  QPalette wit = lblTotaal_->palette();
  wit.setColor(QPalette::Window, Qt::white);
  lblTotaal_->setPalette(wit);
  grid->addWidget(lblTotaal_, BouwplaatsFactorCount, 4);
  auto* knoppen = new QHBoxLayout(BottomPanel());
  auto* btnAfbreken = new QPushButton(QStringLiteral("Afbreken"), BottomPanel());
  knoppen->addStretch();
  knoppen->addWidget(btnStandaard_);
  knoppen->addSpacing(20);
  knoppen->addWidget(btnAfbreken);
  knoppen->addSpacing(20);
  knoppen->addWidget(btnOk_);
  knoppen->addStretch();
  btnStandaard_->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  btnOk_->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
  btnOk_->setToolTip(QStringLiteral("Sluiten en opslaan"));
  Guarded::connect(btnAfbreken, &QAbstractButton::clicked, this,
                   [this] { SetModalResult(mrCancel); });
  Guarded::connect(btnOk_, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
  Guarded::connect(btnStandaard_, &QAbstractButton::clicked, this, [this] {
    TBouwplaatsFactoren standaard{};
    FillDefaultFactors(standaard);
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      schuiven_[i]->setValue(standaard[i]);
  });
  SetDesign(560, 360, 41);
}

void TBouwPlaatsFactorenForm::ToonTotaal() {
  int som = 0;
  for (int i = 0; i < BouwplaatsFactorCount; ++i) {
    som += waarden_[i];
    std::string tekst = std::to_string(waarden_[i]);
    waardeLabels_[i]->setText(
        ToQString(std::string(tekst.size() < 3 ? 3 - tekst.size() : 0, ' ') + tekst));
  }
  lblTotaal_->setText(ToQString(BouwplaatsTotaalTekst(som)));
}

int TBouwPlaatsFactorenForm::Execute(TBouwplaatsFactoren& waarden, bool readOnly, bool& gewijzigd) {
  waarden_ = waarden;
  laden_ = true;
  for (int i = 0; i < BouwplaatsFactorCount; ++i) {
    schuiven_[i]->setValue(waarden_[i]);
    schuiven_[i]->setEnabled(!readOnly);
  }
  laden_ = false;
  btnStandaard_->setEnabled(!readOnly);
  gewijzigd_ = false;
  ToonTotaal();
  LoadSettings();
  if (Memento()->FloatListCount() > 0 && Memento()->FloatList(0)->Count() == 4) LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  if (result != mrCancel) {
    waarden = waarden_;
    gewijzigd = gewijzigd_;
  }
  return result;
}
