// The price-items step and its text window.
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"
#include "compon/zylGraphics.h"

namespace {

// Lets the user decide, for each price item that differs, between the source project's value and
// the current standard. Execute keeps the comparison, has BouwRijen make a row per differing item,
// shows the form and collects the rows left on the project's side through Gekozen. Each row's
// panel carries its item number as a property, which is how Gekozen gets from a radio button back
// to a bit. The "?" buttons fetch their text from the same comparison and show it in TBigInfoForm.
constexpr int kRijHoogte = 30;

// The rows' order on the form and which items a "?" explains.
constexpr int kRijVolgorde[8] = {
    VerschilBtw,          VerschilKorting,    VerschilUurloonVerkoop, VerschilUurloonInkoop,
    VerschilNormVerbruik, VerschilNormTijden, VerschilArtikelPrijzen, VerschilBouwplaatsFactoren};

bool HeeftUitleg(int item) {
  return item == VerschilBouwplaatsFactoren || item == VerschilArtikelPrijzen ||
         item == VerschilNormTijden || item == VerschilNormVerbruik;
}

// The two radio texts of an item.
void PrijsItemTeksten(int item, TProject& bron, std::string& bronTekst, std::string& standaard) {
  // Without session settings the standard wages, and the standard VAT below, show as 0. Kind 1 is
  // the sales wage and kind 0 the purchase wage, the same numbering as GetUurloon.
  auto standaardLoon = [](int kind) {
    return gSessionRoles.settings != nullptr ? gSessionRoles.settings->GetStandaardUurloon(kind)
                                             : 0;
  };
  const TMoney standaardBtw =
      gSessionRoles.settings != nullptr ? gSessionRoles.settings->GetBtwPercentage() : 0;
  switch (item) {
    case VerschilKorting:
      bronTekst = Format("Geef dezelfde korting %s", MoneyToStr(bron.GetKorting()));
      standaard = "Geen korting";
      break;
    case VerschilBouwplaatsFactoren:
      bronTekst = "Bouwplaatsfactoren project";
      standaard = "standaard bouwplaatsfactoren";
      break;
    case VerschilArtikelPrijzen:
      bronTekst = "Artikelprijzen project";
      standaard = "Standaard artikelprijzen";
      break;
    case VerschilBtw:
      bronTekst = Format("BTW project %s", PercentageText(false, bron.GetBtwPerc()));
      standaard = Format("Standaard BTW %s", PercentageText(false, standaardBtw));
      break;
    case VerschilUurloonVerkoop:
      bronTekst = Format("Uurloon verkoop project %s", MoneyToStr(bron.GetUurloon(1)));
      standaard = Format("Standaard uurloon verkoop %s", MoneyToStr(standaardLoon(1)));
      break;
    case VerschilUurloonInkoop:
      bronTekst = Format("Uurloon inkoop project %s", MoneyToStr(bron.GetUurloon(0)));
      standaard = Format("Standaard uurloon inkoop %s", MoneyToStr(standaardLoon(0)));
      break;
    case VerschilNormTijden:
      bronTekst = "Normtijden zoals in project";
      standaard = "Normtijd volgens normenboek";
      break;
    case VerschilNormVerbruik:
      bronTekst = "Normverbruik artikelen zoals in project";
      standaard = "Normverbruik volgens normenboek";
      break;
    default:
      break;
  }
}

}  // namespace

TBigInfoForm::TBigInfoForm(QWidget* owner)
    : TZylBaseForm(owner), Memo(new QPlainTextEdit(this)), btnOk(new TZylBitButton(this)) {
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btnOk->SetAction(BaseActions()->AddAction("ok", "Ok", 64, [this] { SetModalResult(1); }));
  btnOk->resize(105, 32);
  resize(520, 400);
}

int TBigInfoForm::Execute(const std::string& caption, const std::string& text) {
  setWindowTitle(ToQString(caption));
  // Set as plain text, so any markup in the text shows literally.
  Memo->setPlainText(ToQString(text));
  return ShowModal();
}

void TBigInfoForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // The bottom 49 is kept for the button: at a height of 400 the memo takes 351, and a button 32
  // high sits at 351 + 8 = 359.
  Memo->setGeometry(0, 0, width(), height() - 49);
  btnOk->move((width() - btnOk->width()) / 2, height() - 49 + (49 - btnOk->height()) / 2);
}

TchoseWhatToCopyPrijsItemsForm::TchoseWhatToCopyPrijsItemsForm(QWidget* owner)
    : TNieuwProjectStapForm(owner),
      koppen_(new QWidget(Client())),
      rijPaneel_(new QWidget(Client())) {
  setWindowTitle(QStringLiteral("Projectprijzen of standaardprijzen?"));
  auto* links = new QLabel(QStringLiteral("Prijzen/normen van het te kopiëren project"), koppen_);
  auto* rechts = new QLabel(QStringLiteral("Huidige standaard prijzen/normen"), koppen_);
  // ArrangeControls looks both headings up by these names, so a change here must be made there
  // too.
  links->setObjectName("lblBron");
  rechts->setObjectName("lblStandaard");
  resize(640, 300);
}

// Rows follow kRijVolgorde and exist only for items the comparison reports as different. A bit in
// items without such a row is ignored and so cannot come back from Gekozen. vergelijking_ must be
// set before the call.
void TchoseWhatToCopyPrijsItemsForm::BouwRijen(TProject& bron, TVerschilSoorten items) {
  for (TPrijsRij& rij : rijen_)
    delete rij.paneel;
  rijen_.clear();
  const TVerschilSoorten verschillen = vergelijking_->GetVerschilSoorten();
  for (int item : kRijVolgorde) {
    if ((verschillen & VerschilBit(item)) == 0) continue;
    TPrijsRij rij{item, new QWidget(rijPaneel_), nullptr, nullptr, nullptr};
    rij.paneel->setProperty("tag", item);
    rij.paneel->setAutoFillBackground(true);
    QPalette pal = rij.paneel->palette();
    // The colour follows the number of rows already made, not the item, so the stripes keep
    // alternating when items are skipped.
    pal.setColor(QPalette::Window,
                 rijen_.size() % 2 == 0 ? QColor(255, 253, 236) : QColor(236, 233, 216));
    rij.paneel->setPalette(pal);
    std::string bronTekst, standaard;
    PrijsItemTeksten(item, bron, bronTekst, standaard);
    // Sharing the panel as parent makes the two radio buttons exclude each other, while the panels
    // keep the rows independent.
    rij.bron = new QRadioButton(ToQString(bronTekst), rij.paneel);
    rij.standaard = new QRadioButton(ToQString(standaard), rij.paneel);
    rij.bron->setProperty("tag", 10);
    rij.standaard->setProperty("tag", 20);
    (((items & VerschilBit(item)) != 0) ? rij.bron : rij.standaard)->setChecked(true);
    if (HeeftUitleg(item)) {
      rij.uitleg = new QPushButton(QStringLiteral("?"), rij.paneel);
      Guarded::connect(rij.uitleg, &QPushButton::clicked, this, [this, item] { ToonUitleg(item); });
      rij.uitleg->setProperty("tag", 30);
    }
    rij.paneel->show();
    rijen_.push_back(rij);
  }
}

// The comparison is kept by pointer and not deleted here; UitlegTekst still uses it after the
// call, so it must outlive that use.
int TchoseWhatToCopyPrijsItemsForm::Execute(TProjectPrijzenStandardPrijzen* vergelijking,
                                            TProject& bron, TVerschilSoorten& items) {
  LoadSettings();
  LoadBounds();
  BeginStap("Projectprijzen of standaardprijzen?");
  ZYL_ASSERT(vergelijking != nullptr, "prijsitems zonder vergelijking");
  vergelijking_ = vergelijking;
  BouwRijen(bron, items);
  // The last row wholly visible.
  const int nodig = 40 + kRijHoogte * static_cast<int>(rijen_.size()) + 49 + 8;
  // The form only grows and never shrinks: three rows need 40 + 90 + 49 + 8 = 187, and a higher
  // window keeps its height.
  if (height() < nodig) resize(width(), nodig);
  // Called directly because the form may already be high enough, and then no resize would place
  // the newly made rows.
  ArrangeControls();
  const int result = ShowModal();
  // On any other result the caller's set is emptied, not left as it came in.
  items = result == 1 || result == 6 ? Gekozen() : 0;
  SaveBounds();
  return result;
}

TVerschilSoorten TchoseWhatToCopyPrijsItemsForm::Gekozen() const {
  TVerschilSoorten set = 0;
  for (const TPrijsRij& rij : rijen_)
    if (rij.bron->isChecked()) set |= VerschilBit(rij.paneel->property("tag").toInt());
  return set;
}

// Empty until Execute has supplied a comparison.
std::string TchoseWhatToCopyPrijsItemsForm::UitlegTekst(int item) const {
  return vergelijking_ != nullptr ? vergelijking_->GetVerschilTekst(item) : std::string();
}

void TchoseWhatToCopyPrijsItemsForm::ToonUitleg(int item) {
  TBigInfoForm info(this);
  info.Execute("", UitlegTekst(item));
}

void TchoseWhatToCopyPrijsItemsForm::ArrangeControls() {
  TNieuwProjectStapForm::ArrangeControls();
  const int w = Client()->width();
  koppen_->setGeometry(0, 0, w, 36);
  if (auto* l = koppen_->findChild<QLabel*>("lblBron"))
    l->setGeometry(w * 2 / 100, 8, w * 46 / 100, 20);
  if (auto* r = koppen_->findChild<QLabel*>("lblStandaard"))
    r->setGeometry(w / 2, 8, w * 46 / 100, 20);
  // The rows start below the headings; the lower bound of 0 prevents a negative height when the
  // client area is less than 40 high.
  rijPaneel_->setGeometry(0, 40, w, std::max(0, Client()->height() - 40));
  int top = 0;
  // At a width of 640 the project's button runs from 12 to 268, the standard's starts at 320 and
  // the "?" at 598. The top moves on by kRijHoogte per row, the same height Execute reckons with.
  for (const TPrijsRij& rij : rijen_) {
    rij.paneel->setGeometry(0, top, w, kRijHoogte);
    top += kRijHoogte;
    rij.bron->setGeometry(w * 2 / 100, 5, w * 40 / 100, 20);
    rij.standaard->setGeometry(w * 50 / 100, 5, w * 40 / 100, 20);
    if (rij.uitleg != nullptr) rij.uitleg->setGeometry(w * 95 / 100 - 10, 5, 20, 20);
  }
}
