// The number editor of one invoice.
#include "UI/factuur/EditFactuurNummerFormU.h"

#include <QHBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/factuur/nummerSpinU.h"
#include "UI/formRegistryU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurNummeringU.h"
#include "classes/factuurU.h"
#include "compon/AlignEdit.h"
#include "compon/guardedU.h"

TeditFactuurNummerForm::TeditFactuurNummerForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblPrefix_(new QLabel(TopPanel())),
      cbYear_(new QComboBox(TopPanel())),
      edFctCodeInt_(new TXAlignEdit(TopPanel())),
      spin_(new TNummerSpin(TopPanel())),
      btnOverzicht_(new QPushButton(QStringLiteral("Overzicht"), TopPanel())) {
  setWindowTitle(QStringLiteral("Bewerk factuurnummer"));
  lblPrefix_->setObjectName(QStringLiteral("lblPrefix"));
  lblPrefix_->setToolTip(QStringLiteral(
      "In het menu bij extra, instellingen, tabblad invoer kunt u deze startcode wijzigen."));
  cbYear_->setObjectName(QStringLiteral("cbYear"));
  edFctCodeInt_->setObjectName(QStringLiteral("edFctCodeInt"));
  // The spin control has no number of its own; it only calls back, and the steps work on the text
  // of the edit.
  spin_->OnOmhoog = [this] { SpinOmhoog(); };
  spin_->OnOmlaag = [this] { SpinOmlaag(); };
  btnOverzicht_->setObjectName(QStringLiteral("actOverzichtAlleFacturen"));
  btnOverzicht_->setToolTip(
      QStringLiteral("Overzicht van alle facturen (u kunt zo gaten in de nummering opsporen)"));
  // Keeps Enter for the OK button, also when the focus has been on this button.
  btnOverzicht_->setAutoDefault(false);
  auto* layout = new QHBoxLayout(TopPanel());
  layout->addWidget(lblPrefix_);
  layout->addWidget(cbYear_);
  layout->addWidget(new QLabel(QStringLiteral("-"), TopPanel()));
  layout->addWidget(edFctCodeInt_);
  layout->addWidget(spin_);
  layout->addWidget(btnOverzicht_);
  // textEdited fires for typing only, not for setText, so putting back the last valid text doesn't
  // call NummerGetypt again.
  Guarded::connect(edFctCodeInt_, &QLineEdit::textEdited, this,
                   [this](const QString& tekst) { NummerGetypt(tekst); });
  Guarded::connect(btnOverzicht_, &QPushButton::clicked, this,
                   [this] { actOverzichtAlleFacturenExecute(); });
  OkButton()->SetDefault(true);
  SetDesign(420, 90, 46);
}

int TeditFactuurNummerForm::Execute(TFactuur& factuur, bool& gewijzigd) {
  // Valid only while this method runs. The spin, OK and overview handlers use it without a check,
  // so they may only run within Execute.
  factuur_ = &factuur;
  gewijzigd = false;
  TFactuurHandler* handler = factuur.GetHandler();
  ZYL_ASSERT(handler != nullptr, "factuurnummer bewerken zonder factuurhandler");
  setWindowTitle(ToQString(FactuurNummering::NummerEditorTitel(handler->GetNummeringModus())));
  LoadSettings();
  LoadBounds();
  lblPrefix_->setText(ToQString(factuur.GetPrefix()));
  cbYear_->clear();
  for (int jaar : FactuurNummering::JarenVoorNummer(CurrentYear(), factuur.GetJaar()))
    cbYear_->addItem(QString::number(jaar), jaar);
  // Each entry carries its year as data. If the invoice's year isn't in the list, findData gives
  // -1, no year is selected and GekozenJaar answers -1.
  cbYear_->setCurrentIndex(cbYear_->findData(factuur.GetJaar()));
  geldig_ = ToQString(factuur.GetVolgnummerTekst());
  edFctCodeInt_->setText(geldig_);
  edFctCodeInt_->setFocus();
  // Kept from before the dialog, because gewijzigd compares whole codes: OK without a real change
  // leaves it false.
  const std::string oud = factuur.GetCode();
  const int result = ShowModal();
  SaveBounds();
  if (IsOkOrYes(result)) {
    factuur.SetJaar(GekozenJaar());
    // nummer_ was filled by the check in actOkExecute, which runs before the dialog closes with
    // OK.
    factuur.SetCodeInt(nummer_);
    factuur.SetPrefix(FromQString(lblPrefix_->text()));
    gewijzigd = factuur.GetCode() != oud;
  }
  factuur_ = nullptr;
  return result;
}

int TeditFactuurNummerForm::GekozenJaar() const {
  return cbYear_->currentIndex() >= 0 ? cbYear_->currentData().toInt() : -1;
}

void TeditFactuurNummerForm::NummerGetypt(const QString& tekst) {
  // An empty edit is a step of typing a new number, checked at OK.
  const std::string melding = tekst.isEmpty() ? "" : CheckNonNegativeIntText(FromQString(tekst));
  // Refused text is replaced by geldig_, the last accepted one: typing an "a" after "12" shows the
  // message and puts "12" back.
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edFctCodeInt_->setText(geldig_);
    return;
  }
  geldig_ = tekst;
}

void TeditFactuurNummerForm::ZetNummer(int nummer, int lengte) {
  // setText doesn't pass through NummerGetypt, so the last valid text has to be updated here as
  // well.
  geldig_ = ToQString(ZeroPad(nummer, lengte));
  edFctCodeInt_->setText(geldig_);
}

void TeditFactuurNummerForm::SpinOmhoog() {
  const std::string tekst = FromQString(edFctCodeInt_->text());
  // The edit may be empty at this point, as typing allows that, so the text is checked before it
  // is converted. After a refusal the edit stays as it was.
  const std::string melding = CheckIntText(tekst);
  if (!melding.empty()) return ShowMessageBeep(melding);
  int nummer = 0;
  TryStrToInt(tekst, nummer);
  ZetNummer(nummer + 1, factuur_->GetCodeLengte());
}

void TeditFactuurNummerForm::SpinOmlaag() {
  const std::string tekst = FromQString(edFctCodeInt_->text());
  const std::string melding = CheckIntText(tekst);
  if (!melding.empty()) return ShowMessageBeep(melding);
  int nummer = 0;
  TryStrToInt(tekst, nummer);
  // Stepping down stops at 1: from 2 it goes to 1, from 1 it only gives the message.
  if (nummer <= 1) return ShowMessageBeep("De code moet positief zijn");
  ZetNummer(nummer - 1, SessionSettings().GetFactuurNummerLengte());
}

void TeditFactuurNummerForm::actOkExecute() {
  // The check also delivers the number in nummer_, which Execute then puts on the invoice. With a
  // message the dialog stays open and the invoice isn't touched.
  const std::string melding = FactuurNummering::ControleerNummer(
      *factuur_, GekozenJaar(), FromQString(edFctCodeInt_->text()), nummer_);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edFctCodeInt_->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

void TeditFactuurNummerForm::actOverzichtAlleFacturenExecute() {
  TFactuur& f = *factuur_;
  // Year, number, prefix and the saving flag are taken down before the first setter runs; together
  // they are what gets restored below.
  const int jaar = f.GetJaar(), nummer = f.GetCodeInt();
  const std::string prefix = f.GetPrefix();
  // The qualified name asks TIDObject's own answer, bypassing any override in a derived class.
  const bool teBewaren = f.TIDObject::NeedsSaving();
  // The overview shows the invoice with the code being considered. That code
  // is not checked yet, so the invoice gets its own back afterwards: a Cancel
  // here must not leave an unchecked code on it.
  int getypt = 0;
  // Text that is empty, no number or negative leaves the invoice's own number in place for the
  // overview. The year is treated alike: -1, for none chosen, is skipped.
  if (TryStrToInt(FromQString(edFctCodeInt_->text()), getypt) && getypt >= 0) f.SetCodeInt(getypt);
  if (GekozenJaar() > 0) f.SetJaar(GekozenJaar());
  f.SetPrefix(FromQString(lblPrefix_->text()));
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("ToverzichtFacturenForm"), this);
  // The window is created by class name and used through its interface, so this file needn't know
  // the form. If the created form doesn't offer that interface the overview is skipped, but the
  // restoring below still runs.
  if (auto* overzicht = dynamic_cast<TFacturenOverzichtVenster*>(form.get()))
    overzicht->Execute(f.GetJaar(), *f.GetHandler());
  // Destroys the overview first, so it is gone before the invoice gets its old code back.
  form.reset();
  f.SetJaar(jaar);
  f.SetCodeInt(nummer);
  f.SetPrefix(prefix);
  // The setters above may have marked the invoice as changed. The mark is cleared only if it
  // wasn't there before, so earlier unsaved changes still count.
  if (!teBewaren) f.SetNeedsSaving(false);
}
