#include "UI/calc/infoPanelsU.h"

#include <QFrame>
#include <QGridLayout>

#include "All/widgets/zylControls.h"
#include "DataAccess/programSessionU.h"
#include "UI/calc/calcLabelU.h"
#include "UI/calc/kortingFormU.h"
#include "UI/calc/toeslagFormsU.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/calcU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/toeslagU.h"
#include "compon/guardedU.h"

namespace {

void KleurLabel(QLabel* label, TColor kleur) {
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, ToQColor(kleur));
  label->setPalette(pal);
}

}  // namespace

// ---- TbasePrjCompInfoForm ----

TbasePrjCompInfoForm::TbasePrjCompInfoForm(QWidget* owner)
    : TZylBaseForm(owner),
      panel5_(new QGroupBox(QStringLiteral("Toeslagen"), this)),
      inhoud_(new QVBoxLayout),
      btnNew_(new QPushButton(QStringLiteral("Nieuw"), panel5_)),
      btnEdit_(new QPushButton(QStringLiteral("Bewerk"), panel5_)),
      lblTarget_(new QLabel(panel5_)) {
  setWindowFlags(Qt::Widget);
  // Docked in the editor's side panel, it needs what its groups need (a
  // form's least size of its own would be taken instead).
  setMinimumSize(0, 0);
  lblTarget_->setAlignment(Qt::AlignCenter);
  auto* box = new QVBoxLayout(panel5_);
  box->addWidget(lblTarget_);
  box->addWidget(btnNew_);
  box->addWidget(btnEdit_);
  box->addLayout(inhoud_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel5_);
  Guarded::connect(btnNew_, &QAbstractButton::clicked, this, [this] { NewToeslag(); });
  Guarded::connect(btnEdit_, &QAbstractButton::clicked, this, [this] { EditToeslag(); });
}

void TbasePrjCompInfoForm::Init(bool readOnly, TVervangen vervangen, TGewijzigd gewijzigd) {
  SetReadOnly(readOnly);
  vervangen_ = std::move(vervangen);
  gewijzigd_ = std::move(gewijzigd);
}

void TbasePrjCompInfoForm::SetElement(TCalcElt* element) {
  element_ = element;
}

TCalcPanelHost* TbasePrjCompInfoForm::GetCalcForm() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* host = dynamic_cast<TCalcPanelHost*>(w)) return host;
  return nullptr;
}

TBaseCalc* TbasePrjCompInfoForm::Calc() const {
  if (element_ == nullptr) return nullptr;
  if (auto* calc = dynamic_cast<TBaseCalc*>(element_)) return calc;
  if (auto* t = dynamic_cast<TToeslag*>(element_))
    return t->GetDoel() ? (Is<TBaseCalc>(t->GetDoel()) ? static_cast<TBaseCalc*>(t->GetDoel())
                                                       : t->GetDoel()->GetCalc())
                        : nullptr;
  return element_->GetCalc();
}

void TbasePrjCompInfoForm::Refresh() {
  if (element_ == nullptr) {
    Clear();
    return;
  }
  KleurLabel(lblTarget_, CalcRijKleur(element_));
  lblTarget_->setText(ToQString(element_->GetName()));
  UpdateActions();
}

void TbasePrjCompInfoForm::Clear() {
  lblTarget_->clear();
}

void TbasePrjCompInfoForm::UpdateActions() {
  TCalcPanelHost* host = GetCalcForm();
  btnNew_->setEnabled(host != nullptr && !host->PanelReadOnly());
  btnEdit_->setEnabled(host != nullptr && host->HuidigeRijIsToeslag());
}

void TbasePrjCompInfoForm::Gewijzigd() {
  if (gewijzigd_) gewijzigd_();
}

void TbasePrjCompInfoForm::EditToeslag() {
  auto* toeslag = dynamic_cast<TToeslag*>(element_);
  TBaseCalc* calc = Calc();
  if (toeslag == nullptr || calc == nullptr) return;
  TeditToeslagForm form(this);
  if (IsOkOrYes(form.Execute(*toeslag))) {
    std::unique_ptr<TToeslag> resultaat = form.GetToeslag();
    TToeslag* nieuw = NeemBewerkteToeslagOver(*calc, toeslag, *resultaat);
    if (nieuw != toeslag) {
      if (vervangen_) vervangen_(toeslag, nieuw);
      element_ = nieuw;
    }
  }
  Gewijzigd();
}

void TbasePrjCompInfoForm::NewToeslag() {
  TBaseCalc* calc = Calc();
  auto* sessie = gSessionRoles.records;
  if (calc == nullptr || sessie == nullptr || GetReadOnly()) return;
  nieuwBezig_ = true;
  TToeslag* toegevoegd = nullptr;
  {
    TsessionToeslagenForm kies(this);
    if (IsOkOrYes(kies.Execute("Kies een toeslagsoort uit de onderstaande lijst", *calc,
                               sessie->GebruikerToeslagen(), GetReadOnly())) &&
        kies.GetGeselecteerd() != nullptr) {
      std::unique_ptr<TToeslag> kopie = NieuweToeslagVoor(*kies.GetGeselecteerd(), element_);
      if (kopie != nullptr) {
        TnewToeslagForm form(this);
        if (IsOkOrYes(form.Execute(*kopie))) {
          std::unique_ptr<TToeslag> resultaat = form.GetToeslag();
          toegevoegd = resultaat.release();
          calc->AddToeslag(toegevoegd, true);
          calc->SaveToeslagen();
          if (vervangen_) vervangen_(nullptr, toegevoegd);
          Gewijzigd();
        }
      }
    }
  }
  nieuwBezig_ = false;
  if (TCalcPanelHost* host = GetCalcForm()) {
    if (toegevoegd != nullptr) host->SelecteerRijObject(toegevoegd);
    host->PostTotalen();
  }
}

// ---- TcalcCompInfoForm ----

TcalcCompInfoForm::TcalcCompInfoForm(QWidget* owner)
    : TbasePrjCompInfoForm(owner),
      lblKortingHeader_(CalcLabel("Korting", this)),
      lblKorting_(CalcLabel("", this, Qt::AlignRight)),
      lblKortingSign_(CalcLabel("-", this)),
      sbKorting_(new QPushButton(QStringLiteral("..."), this)),
      lblBouwplaatsHeader_(CalcLabel("Bouwplaats- factoren", this)),
      lblBouwplaatsToeslag_(CalcLabel("", this, Qt::AlignRight)),
      sbBouwplaats_(new QPushButton(QStringLiteral("..."), this)),
      lblBasisToeslagen_(CalcLabel("", this, Qt::AlignRight)),
      lblTot_(CalcLabel("", this, Qt::AlignRight)) {
  panel5_->setTitle(QStringLiteral("Toeslagkosten"));
  auto* grid = new QGridLayout;
  grid->addWidget(lblKortingHeader_, 0, 0);
  grid->addWidget(lblKorting_, 0, 1);
  grid->addWidget(lblKortingSign_, 0, 2);
  grid->addWidget(sbKorting_, 0, 3);
  grid->addWidget(lblBouwplaatsHeader_, 1, 0);
  grid->addWidget(lblBouwplaatsToeslag_, 1, 1);
  grid->addWidget(sbBouwplaats_, 1, 3);
  grid->addWidget(CalcLabel("Basistoeslagen", this), 2, 0);
  grid->addWidget(lblBasisToeslagen_, 2, 1);
  auto* lijn = new QFrame(this);
  lijn->setObjectName(QStringLiteral("totaalLijn"));
  lijn->setFrameShape(QFrame::HLine);
  lijn->setFrameShadow(QFrame::Sunken);
  grid->addWidget(lijn, 3, 0, 1, 4);
  grid->addWidget(CalcLabel("Totaal", this), 4, 0);
  grid->addWidget(lblTot_, 4, 1);
  for (QPushButton* b : {sbKorting_, sbBouwplaats_})
    b->setFixedWidth(28);
  inhoud_->addLayout(grid);
  KleurLabel(lblTot_, 0xD0D0D0);
  Guarded::connect(sbKorting_, &QAbstractButton::clicked, this, [this] { EditKorting(); });
  Guarded::connect(sbBouwplaats_, &QAbstractButton::clicked, this,
                   [this] { EditBouwplaatsFactoren(); });
}

void TcalcCompInfoForm::Refresh() {
  TbasePrjCompInfoForm::Refresh();
  TBaseCalc* calc = Calc();
  if (calc == nullptr) return;
  DoelLabel()->setText(QStringLiteral("Hele calculatie"));
  std::string kop, bedrag, teken;
  calc->GetProject()->KortingTexts(kop, bedrag, teken);
  lblKortingHeader_->setText(ToQString(kop));
  lblKorting_->setText(ToQString(bedrag));
  lblKortingSign_->setText(ToQString(teken));
  for (QWidget* w :
       {static_cast<QWidget*>(lblKortingHeader_), static_cast<QWidget*>(lblKorting_),
        static_cast<QWidget*>(lblKortingSign_), static_cast<QWidget*>(sbKorting_),
        static_cast<QWidget*>(lblBouwplaatsHeader_), static_cast<QWidget*>(lblBouwplaatsToeslag_),
        static_cast<QWidget*>(sbBouwplaats_)})
    w->setVisible(true);
  lblBouwplaatsToeslag_->setText(ToQString(MoneyToStr(calc->BouwplaatsToeslag(VerkoopPrijs))));
  lblBasisToeslagen_->setText(ToQString(MoneyToStr(calc->GetToeslagBedragPerStuk(VerkoopPrijs))));
  lblTot_->setText(ToQString(MoneyToStr(calc->GetExtraBedrag(VerkoopPrijs))));
}

void TcalcCompInfoForm::Clear() {
  TbasePrjCompInfoForm::Clear();
  for (QLabel* l : {lblKorting_, lblBouwplaatsToeslag_, lblBasisToeslagen_, lblTot_})
    l->clear();
}

void TcalcCompInfoForm::EditKorting() {
  TBaseCalc* calc = Calc();
  if (calc == nullptr) return;
  TMoney korting = calc->GetKorting();
  std::string reden = calc->GetRedenKorting();
  TkortingForm form(this);
  const TMoney basis = calc->GetTotaalExclBtw(VerkoopPrijs) + korting;
  if (form.Execute(GetReadOnly() ? 1 : 0, korting, reden,
                   static_cast<double>(calc->GetBtwPerc()) / MoneyScale, basis) != mrCancel) {
    calc->SetKorting(korting);
    calc->SetRedenKorting(reden);
  }
  Gewijzigd();
}

void TcalcCompInfoForm::EditBouwplaatsFactoren() {
  TBaseCalc* calc = Calc();
  if (calc == nullptr) return;
  TBouwplaatsFactoren waarden{};
  for (int i = 0; i < BouwplaatsFactorCount; ++i)
    waarden[i] = calc->GetBouwplaatsFactor(i);
  TBouwPlaatsFactorenForm form(this);
  bool gewijzigd = false;
  if (form.Execute(waarden, GetReadOnly(), gewijzigd) != mrCancel)
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      calc->SetBouwplaatsFactor(i, waarden[i]);
  calc->update();
  Gewijzigd();
}

// ---- TPartCompInfoForm ----

TPartCompInfoForm::TPartCompInfoForm(QWidget* owner)
    : TbasePrjCompInfoForm(owner), lblTotToeslagKosten_(CalcLabel("", this, Qt::AlignRight)) {
  auto* regel = new QHBoxLayout;
  regel->addWidget(CalcLabel("Toeslagkosten", this));
  regel->addWidget(lblTotToeslagKosten_);
  inhoud_->addLayout(regel);
}

void TPartCompInfoForm::Refresh() {
  TbasePrjCompInfoForm::Refresh();
  if (Element() != nullptr)
    lblTotToeslagKosten_->setText(ToQString(Element()->ToeslagBedragTotaalAsString(VerkoopPrijs)));
}

void TPartCompInfoForm::Clear() {
  TbasePrjCompInfoForm::Clear();
  lblTotToeslagKosten_->clear();
}

void TtoeslagPrjCompInfoForm::Refresh() {
  TbasePrjCompInfoForm::Refresh();
  if (auto* t = dynamic_cast<TToeslag*>(Element()))
    lblTotToeslagKosten_->setText(ToQString(t->BedragAsString(VerkoopPrijs)));
}

void TtoeslagPrjCompInfoForm::UpdateActions() {
  TbasePrjCompInfoForm::UpdateActions();
  BewerkKnop()->setEnabled(true);
}

TFormClass InfoPanelClassVoor(TObject* element) {
  if (element == nullptr) return nullptr;
  if (Is<TBaseCalc>(element)) return TcalcCompInfoForm::StaticFormClass();
  if (Is<TToeslag>(element)) return TtoeslagPrjCompInfoForm::StaticFormClass();
  return TPartCompInfoForm::StaticFormClass();
}
