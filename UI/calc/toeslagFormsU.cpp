#include "UI/calc/toeslagFormsU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionUIu.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/calcU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "compon/SortGrid.h"

int AskForDelete(const std::string& text) {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  const int antwoord = gSessionUI->Waarschuw(
      "Waarschuwing", {"Weet u zeker dat u " + text + " wilt wissen?"}, true, false, mrOk);
  return IsOkOrYes(antwoord) ? mrOk : mrCancel;
}

// ---- TsessionToeslagenForm ----

TsessionToeslagenForm::TsessionToeslagenForm(QWidget* owner)
    : TZylBaseForm(owner), grid_(new TSortGrid(this)) {
  grid_->SetColCount(3);
  grid_->SetFixedCols(0);
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
  grid_->SetSelColor(0xFF0000);
  grid_->SetSelFontColor(0xFFFFFF);
  grid_->SetRowHeights(0, 32);
  auto* knoppen = new QHBoxLayout;
  auto* btnVerwijder = new QPushButton(QStringLiteral("Verwijder"), this);
  auto* btnNieuw = new QPushButton(QStringLiteral("Nieuw"), this);
  auto* btnKies = new QPushButton(QStringLiteral("Kies"), this);
  auto* btnSluiten = new QPushButton(QStringLiteral("Sluiten"), this);
  knoppen->addWidget(btnVerwijder);
  knoppen->addWidget(btnNieuw);
  knoppen->addStretch();
  knoppen->addWidget(btnKies);
  knoppen->addWidget(btnSluiten);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(knoppen);
  QObject::connect(btnKies, &QAbstractButton::clicked, this, [this] { Kies(); });
  QObject::connect(btnSluiten, &QAbstractButton::clicked, this,
                   [this] { SetModalResult(mrCancel); });
  QObject::connect(btnVerwijder, &QAbstractButton::clicked, this, [this] {
    TToeslag* t = GetGeselecteerd();
    if (t == nullptr || GetReadOnly() || handler_ == nullptr) return;
    handler_->RemoveToeslag(t, true);
    handler_->update();
    Vul();
    grid_->setFocus();
  });
  QObject::connect(btnNieuw, &QAbstractButton::clicked, this, [this] { Nieuw(); });
  grid_->OnDblClick = [this](QObject*) { Kies(); };
  resize(520, 360);
}

int TsessionToeslagenForm::Execute(const std::string& caption, TBaseCalc& calc,
                                   TToeslagenHandler& handler, bool readOnly) {
  setWindowTitle(ToQString(caption));
  SetReadOnly(readOnly);
  handler_ = &handler;
  calc.ToeslagKinds(soorten_);
  LoadSettings();
  LoadBounds();
  Vul();
  const int result = ShowModal();
  SaveBounds();
  return result;
}

void TsessionToeslagenForm::Vul() {
  grid_->BeginUpdate();
  grid_->SetCells(0, 0, "Omschrijving");
  grid_->SetCells(1, 0, "Berekeningswijze");
  grid_->SetCells(2, 0, "Doorberekenen\nnaar uren");
  std::vector<TToeslag*> rijen;
  for (int i = 0; i < handler_->ToeslagCount(); ++i) {
    TToeslag* t = handler_->GetToeslag(i);
    for (TClass soort : soorten_)
      if (t->ClassType() == soort) rijen.push_back(t);
  }
  grid_->SetRowCount(std::max<int>(2, static_cast<int>(rijen.size()) + 1));
  for (int r = 1; r < grid_->RowCount(); ++r) {
    TToeslag* t = r - 1 < static_cast<int>(rijen.size()) ? rijen[r - 1] : nullptr;
    grid_->SetRowObject(r, t);
    grid_->SetCells(0, r, t ? t->GetName() : "");
    grid_->SetCells(1, r, t ? t->Soortnaam() : "");
    grid_->SetCells(2, r, t ? JaNee(t->GetDoorberekenen()) : "");
  }
  grid_->EndUpdate();
  const int breedte = std::max(grid_->width(), 300);
  grid_->SetColWidths(0, breedte * 40 / 100);
  grid_->SetColWidths(1, breedte * 30 / 100);
  grid_->SetColWidths(2, breedte * 30 / 100);
}

void TsessionToeslagenForm::Nieuw() {
  if (GetReadOnly() || handler_ == nullptr) return;
  std::string naam;
  bool doorberekenen = false;
  TClass soort = nullptr;
  TnewSessionToeslagForm form(this);
  if (!IsOkOrYes(form.Execute(naam, soorten_, doorberekenen, soort))) return;
  std::unique_ptr<TToeslag> nieuw = MaakStandaardToeslag(soort, naam, doorberekenen);
  TToeslag* toeslag = nieuw.release();
  handler_->AddToeslag(toeslag, true);
  handler_->update();
  Vul();
  grid_->SelectRowObject(toeslag);
  grid_->setFocus();
}

TToeslag* TsessionToeslagenForm::GetGeselecteerd() const {
  return dynamic_cast<TToeslag*>(grid_->GetCurrentRowObject());
}

// ---- TnewSessionToeslagForm ----

TnewSessionToeslagForm::TnewSessionToeslagForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edNaam_(new QLineEdit(TopPanel())),
      cbDoorberekenen_(new QCheckBox(QStringLiteral("Doorberekenen in uren"), TopPanel())) {
  setWindowTitle(QStringLiteral("Gegevens nieuw soort toeslag"));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(new QLabel(QStringLiteral("Naam van de toeslag"), TopPanel()));
  layout->addWidget(edNaam_);
  layout->addWidget(new QLabel(QStringLiteral("Berekeningswijze"), TopPanel()));
  for (TClass soort : NieuweToeslagSoorten()) {
    auto* knop = new QRadioButton(ToQString(NieuweToeslagSoortLabel(soort)), TopPanel());
    std::unique_ptr<TObject> voorbeeld(soort->CreateInstance());
    knop->setProperty("classId", static_cast<TToeslag*>(voorbeeld.get())->ClassID());
    QObject::connect(knop, &QRadioButton::clicked, this, [this] { SoortGeklikt(); });
    layout->addWidget(knop);
    knoppen_.push_back(knop);
  }
  layout->addWidget(cbDoorberekenen_);
  auto* uitleg = new QLabel(
      QStringLiteral("Als u dit aanvinkt wordt de toeslag omgerekend naar uren. De uren én "
                     "toeslagkosten worden hoger in het scherm 'overzicht calculatie'.\n\nIn de "
                     "offertes worden de extra uren niet vermeld (ze zijn al in de toeslagkosten "
                     "verwerkt)."),
      TopPanel());
  uitleg->setWordWrap(true);
  layout->addWidget(uitleg);
  SetDesign(360, 345, 41);
  setMinimumHeight(345);
}

TClass TnewSessionToeslagForm::Gekozen() const {
  const std::vector<TClass> soorten = NieuweToeslagSoorten();
  for (size_t i = 0; i < knoppen_.size(); ++i)
    if (knoppen_[i]->isChecked()) return soorten[i];
  return nullptr;
}

void TnewSessionToeslagForm::SoortGeklikt() {
  const bool arbeid = Gekozen() == TToeslagArbKosten::StaticClass();
  cbDoorberekenen_->setEnabled(arbeid);
  cbDoorberekenen_->setChecked(arbeid);
}

int TnewSessionToeslagForm::Execute(std::string& naam, const std::vector<TClass>& soorten,
                                    bool& doorberekenen, TClass& soort) {
  LoadSettings();
  int onthouden = 1018;  // the labour kind
  if (Memento()->IntListCount() == 1 && Memento()->IntList(0)->Count() == 1)
    onthouden = Memento()->IntList(0)->Get(0);
  const std::vector<TClass> alle = NieuweToeslagSoorten();
  for (size_t i = 0; i < knoppen_.size(); ++i) {
    const bool toegestaan = std::find(soorten.begin(), soorten.end(), alle[i]) != soorten.end();
    knoppen_[i]->setEnabled(toegestaan);
    knoppen_[i]->setChecked(toegestaan && knoppen_[i]->property("classId").toInt() == onthouden);
  }
  SoortGeklikt();
  edNaam_->setText(ToQString(naam));
  const int result = ShowModal();
  if (IsOkOrYes(result)) {
    naam = FromQString(edNaam_->text());
    soort = Gekozen();
    doorberekenen = cbDoorberekenen_->isChecked();
    for (QRadioButton* knop : knoppen_)
      if (knop->isChecked()) SetMementoIntArray(*Memento(), 0, {knop->property("classId").toInt()});
  }
  return result;
}

void TnewSessionToeslagForm::actOkExecute() {
  const std::string melding = NieuweToeslagControle(FromQString(edNaam_->text()), Gekozen());
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

// ---- TbaseToeslagForm ----

TbaseToeslagForm::TbaseToeslagForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblDoelSoort_(new QLabel(TopPanel())),
      lblDoel_(new QLabel(TopPanel())),
      lblKosten_(new QLabel(TopPanel())),
      edNaam_(new QLineEdit(TopPanel())),
      pnlSoorten_(new QWidget(TopPanel())),
      pnlUren_(new QWidget(TopPanel())),
      cbDoorberekenen_(new QCheckBox(pnlUren_)),
      lblUren_(new QLabel(pnlUren_)) {
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(new QLabel(QStringLiteral("De toeslag heeft betrekking op:"), TopPanel()));
  layout->addWidget(lblDoelSoort_);
  lblDoel_->setAutoFillBackground(true);
  layout->addWidget(lblDoel_);
  layout->addWidget(lblKosten_);
  auto* naam = new QHBoxLayout;
  naam->addWidget(new QLabel(QStringLiteral("Omschrijving"), TopPanel()));
  naam->addWidget(edNaam_);
  layout->addLayout(naam);
  layout->addWidget(new QLabel(QStringLiteral("Berekeningswijze"), TopPanel()));
  layout->addWidget(pnlSoorten_);
  auto* uren = new QHBoxLayout(pnlUren_);
  uren->addWidget(new QLabel(QStringLiteral("Doorberekenen in uren"), pnlUren_));
  uren->addWidget(cbDoorberekenen_);
  uren->addWidget(lblUren_);
  uren->addStretch();
  layout->addWidget(pnlUren_);
  edNaam_->installEventFilter(this);
  QObject::connect(cbDoorberekenen_, &QCheckBox::clicked, this, [this](bool aan) {
    bewerking_->ZetDoorberekenen(aan);
    Ververs();
  });
  SetDesign(460, 330, 41);
}

TbaseToeslagForm::~TbaseToeslagForm() = default;

void TbaseToeslagForm::Bouw() {
  auto* grid = new QGridLayout(pnlSoorten_);
  grid->setVerticalSpacing(8);
  const std::vector<TClass>& soorten = bewerking_->Soorten();
  for (int i = 0; i < static_cast<int>(soorten.size()); ++i) {
    TSoortRij rij{new QLabel(ToQString(ToeslagSoortLabel(soorten[i])), pnlSoorten_),
                  new QRadioButton(pnlSoorten_), new QLineEdit(pnlSoorten_),
                  new QLabel(pnlSoorten_)};
    rij.waarde->setAlignment(Qt::AlignRight);
    rij.waarde->installEventFilter(this);
    rij.label->installEventFilter(this);
    grid->addWidget(rij.label, i, 0);
    grid->addWidget(rij.knop, i, 1);
    grid->addWidget(rij.waarde, i, 2);
    grid->addWidget(rij.uitleg, i, 3);
    QObject::connect(rij.knop, &QRadioButton::clicked, this, [this, i] { KiesSoort(i); });
    QObject::connect(rij.waarde, &QLineEdit::textEdited, this, [this](const QString& tekst) {
      bewerking_->ZetWaardeTekst(FromQString(tekst), false);
    });
    rijen_.push_back(rij);
  }
}

void TbaseToeslagForm::Ververs() {
  vullen_ = true;
  const int gekozen = bewerking_->GekozenSoort();
  for (int i = 0; i < static_cast<int>(rijen_.size()); ++i) {
    const bool aan = i == gekozen;
    {
      const QSignalBlocker stil(rijen_[i].knop);
      rijen_[i].knop->setChecked(aan);
    }
    rijen_[i].waarde->setVisible(aan);
    if (aan) rijen_[i].waarde->setText(ToQString(bewerking_->WaardeTekst()));
    rijen_[i].uitleg->setText(aan ? ToQString(bewerking_->Uitleg()) : QString());
  }
  pnlUren_->setVisible(bewerking_->KanDoorberekenen());
  {
    const QSignalBlocker stil(cbDoorberekenen_);
    cbDoorberekenen_->setChecked(bewerking_->Doorberekenen());
  }
  lblUren_->setText(ToQString(bewerking_->DoorberekendeUrenTekst()));
  vullen_ = false;
}

void TbaseToeslagForm::KiesSoort(int index) {
  bewerking_->KiesSoort(index);
  Ververs();
  if (index >= 0 && index < static_cast<int>(rijen_.size())) rijen_[index].waarde->setFocus();
}

int TbaseToeslagForm::Run(const TToeslag& toeslag, bool nieuw) {
  LoadSettings();
  TMoney laatsteBedrag = 0, laatstePercentage = 0;
  TMemento* m = Memento();
  if (m->FloatListCount() == 2 && m->FloatList(1)->Count() == 2) {
    laatsteBedrag = static_cast<TMoney>(m->FloatList(1)->Get(0) * MoneyScale);
    laatstePercentage = static_cast<TMoney>(m->FloatList(1)->Get(1) * MoneyScale);
  }
  bewerking_ =
      std::make_unique<TToeslagBewerking>(toeslag, nieuw, laatsteBedrag, laatstePercentage);
  if (m->BoolListCount() == 1 && m->BoolList(0)->Count() == 1 && nieuw &&
      bewerking_->KanDoorberekenen())
    bewerking_->ZetDoorberekenen(m->BoolList(0)->Get(0));
  TCalcElt* doel = toeslag.GetDoel();
  lblDoelSoort_->setText(ToQString(UpperCaseText(doel->GetDescription().substr(0, 1)) +
                                   doel->GetDescription().substr(1)));
  lblDoel_->setText(
      ToQString(Is<TBaseCalc>(doel) ? std::string("Hele calculatie") : doel->GetName()));
  QPalette pal = lblDoel_->palette();
  pal.setColor(QPalette::Window, ToQColor(CalcRijKleur(doel)));
  lblDoel_->setPalette(pal);
  TBaseCalc* calc = Is<TBaseCalc>(doel) ? static_cast<TBaseCalc*>(doel) : doel->GetCalc();
  lblKosten_->setText(ToQString("Loonkosten " +
                                MoneyToStr(doel->GetArbeidsKosten(1, GeenToeslagen)) +
                                "   Materiaalkosten " + MoneyToStr(doel->GetMatKosten(1))));
  lblKosten_->setVisible(!(nieuw && calc != nullptr && calc->IsSigarendoos()));
  edNaam_->setText(ToQString(toeslag.GetName()));
  edNaam_->setEnabled(!GetReadOnly());
  Bouw();
  Ververs();
  LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  SetMementoFloatList(*m, 1,
                      TFloatList{static_cast<float>(bewerking_->LaatsteBedrag()) / MoneyScale,
                                 static_cast<float>(bewerking_->LaatstePercentage()) / MoneyScale});
  SetMementoBoolArray(*m, 0, {cbDoorberekenen_->isChecked()});
  return result;
}

std::unique_ptr<TToeslag> TbaseToeslagForm::GetToeslag() const {
  return bewerking_->GetToeslag();
}

void TbaseToeslagForm::actOkExecute() {
  if (GetReadOnly()) {
    TZylbaseDialogCancelOkForm::actOkExecute();
    return;
  }
  bewerking_->ZetNaam(FromQString(edNaam_->text()));
  bewerking_->MaakToeslag();
  const std::string melding = bewerking_->SluitControle();
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

bool TbaseToeslagForm::eventFilter(QObject* watched, QEvent* event) {
  if (!bewerking_) return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
  for (int i = 0; i < static_cast<int>(rijen_.size()); ++i) {
    if (watched == rijen_[i].label && event->type() == QEvent::MouseButtonRelease) {
      KiesSoort(i);
      return true;
    }
    if (watched != rijen_[i].waarde) continue;
    if (event->type() == QEvent::FocusOut && !vullen_) {
      bewerking_->VerlaatWaarde();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        bewerking_->ZetWaardeTekst(FromQString(rijen_[i].waarde->text()), true);
        Ververs();
        OkButton()->setFocus();
        return true;
      }
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        bewerking_->VerlaatWaarde();
        bewerking_->VolgendeSoort(key->key() == Qt::Key_Up);
        Ververs();
        rijen_[bewerking_->GekozenSoort()].waarde->setFocus();
        return true;
      }
    }
  }
  if (watched == edNaam_ && event->type() == QEvent::FocusOut)
    bewerking_->ZetNaam(FromQString(edNaam_->text()));
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

int TnewToeslagForm::Execute(const TToeslag& toeslag) {
  setWindowTitle(QStringLiteral("Nieuwe toeslag"));
  return Run(toeslag, true);
}

int TeditToeslagForm::Execute(const TToeslag& toeslag) {
  TBaseCalc* calc = toeslag.GetDoel() ? toeslag.GetDoel()->GetCalc() : nullptr;
  if (Is<TBaseCalc>(toeslag.GetDoel())) calc = static_cast<TBaseCalc*>(toeslag.GetDoel());
  const bool locked = calc != nullptr && calc->IsLocked();
  SetReadOnly(locked);
  setWindowTitle(locked ? QStringLiteral("Toeslag (alleen lezen)")
                        : QStringLiteral("Bewerk een toeslag"));
  return Run(toeslag, false);
}
