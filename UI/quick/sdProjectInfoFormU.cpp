/*
 * Trims the general project information form down to what a quick calculation needs. The
 * constructor hides the widgets that no quick calculation uses; what depends on the kind of
 * calculation waits for Prepare, because the project has to be known for it. Whether the
 * calculation goes by hours then decides three things alike: whether the wages are shown, checked
 * on closing and passed on as shown when storing.
 */
#include "UI/quick/sdProjectInfoFormU.h"

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/project/core/projectInfoInvoerU.h"
#include "UI/project/projectEditsU.h"
#include "classes/projectU.h"

namespace {

// The base lays out some captions without keeping them: found by text.
QLabel* SdInfoLabel(QWidget* ouder, const QString& tekst, bool begin = false) {
  // Compares with the whole text, or with its beginning when begin is set, and takes the first
  // match. The caption has to equal the base form's text exactly; otherwise the result is null,
  // which callers must allow for.
  for (QLabel* label : ouder->findChildren<QLabel*>())
    if (begin ? label->text().startsWith(tekst) : label->text() == tekst) return label;
  return nullptr;
}

void SdVerberg(QWidget* w) {
  if (w != nullptr) w->hide();
}

}  // namespace

TsdProjectInfoForm::TsdProjectInfoForm(QWidget* owner) : TBaseprojectInfoForm(owner) {
  setWindowTitle(QStringLiteral("Informatie over project"));
  // Neither a work profile, extra information, an article margin nor glass
  // in a quick calculation.
  for (QWidget* w : {static_cast<QWidget*>(lblProfiel), static_cast<QWidget*>(cbProfiel),
                     static_cast<QWidget*>(btnExtraInfo), static_cast<QWidget*>(edExtraMarge),
                     static_cast<QWidget*>(gbGlas)})
    w->hide();
  SdVerberg(SdInfoLabel(gbProject, QStringLiteral("Extra info")));
  SdVerberg(SdInfoLabel(gbUurloon, QStringLiteral("Extra-artikelmarge")));
  SdVerberg(SdInfoLabel(gbUurloon, QStringLiteral("%")));
  SdVerberg(SdInfoLabel(gbUurloon, QStringLiteral("Een positieve marge"), true));
  // May be null when the caption is not found, hence the null test in Prepare.
  lblVerkoop_ = SdInfoLabel(gbUurloon, QStringLiteral("Verkoop"));
  edProjectCode->setReadOnly(true);
}

// False as long as no project has been set, so the wages then count as not shown.
bool TsdProjectInfoForm::ToontUurloon() const {
  return project_ != nullptr && project_->GetCalcSoort() == 1;
}

// The height is taken after the visibility is set, since hidden widgets no longer count in the
// size hint; the width stays as it is.
void TsdProjectInfoForm::Prepare() {
  const bool uurloon = ToontUurloon();
  for (QWidget* w : {static_cast<QWidget*>(lblInkoop), static_cast<QWidget*>(edInkoop),
                     static_cast<QWidget*>(lblVerkoop_), static_cast<QWidget*>(edVerkoop),
                     static_cast<QWidget*>(lblWaarschuwing)})
    if (w != nullptr) w->setVisible(uurloon);
  // Sized to what it shows (a remembered size still wins).
  resize(width(), sizeHint().height());
}

// Builds the order in which Enter walks through the fields. That happens once: a later activation
// finds the handler filled and would otherwise add every field a second time.
void TsdProjectInfoForm::Activate() {
  if (project_ == nullptr || enterHandler->Count() > 0) return;
  std::vector<QWidget*> volgorde = {edOmschrijving};
  // The tender date control can be absent, so it is added apart from the fields that are always
  // there.
  if (dsAanbesteding != nullptr) volgorde.push_back(dsAanbesteding);
  for (QWidget* w : {static_cast<QWidget*>(dsUitvoer), static_cast<QWidget*>(edTelefoon),
                     static_cast<QWidget*>(edStraat), static_cast<QWidget*>(edPostcode),
                     static_cast<QWidget*>(edPlaats), static_cast<QWidget*>(edLand),
                     static_cast<QWidget*>(edContactpersoon), static_cast<QWidget*>(edContactTel),
                     static_cast<QWidget*>(edContactEmail), static_cast<QWidget*>(edInkoop),
                     static_cast<QWidget*>(edVerkoop), static_cast<QWidget*>(cbBtw)})
    volgorde.push_back(w);
  enterHandler->AddControls(volgorde);
}

void TsdProjectInfoForm::FillControls() {
  FillProjectVelden();
  btnKaart->setVisible(false);
}

// Both checks run only for a visible, editable form that is not being cancelled; result 2 counts
// as cancelling too. A failed check returns before the base class is reached, so the form stays
// open.
void TsdProjectInfoForm::done(int result) {
  // A refused phone number or address stays in its field to be mended.
  if (result != 2 && !cancelled_ && !readOnly_ && isVisible() && !InvoerAfgerond(this)) return;
  // Wages that are not shown are not checked, because the user could not correct them.
  if (result != 2 && !cancelled_ && !readOnly_ && isVisible() && ToontUurloon()) {
    // The wages are checked before anything is stored.
    const TProjectInfoInvoer invoer{FromQString(edInkoop->text()), FromQString(edVerkoop->text()),
                                    "0", "0", false};
    // Receives the number of the refused field: 0 puts the focus on the purchase wage, any other
    // value on the sales wage.
    int veld = -1;
    const std::string melding = ProjectInfoInvoerMelding(invoer, veld);
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      (veld == 0 ? edInkoop : edVerkoop)->setFocus();
      return;
    }
  }
  TBaseprojectInfoForm::done(result);
}

// A read-only form writes nothing back, however it is closed.
void TsdProjectInfoForm::StoreControls() {
  if (!readOnly_) StoreProjectVelden(ToontUurloon());
}
