// The session's user interface with the framework's forms.
#include "UI/zylSessionUIu.h"

#include <QApplication>
#include <QMessageBox>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/hintFormU.h"
#include "UI/baseForms/messageFormU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/progressFormU.h"
#include "UI/baseForms/warnFormU.h"

TZylSessionUI::TZylSessionUI() = default;

TZylSessionUI::~TZylSessionUI() = default;

void TZylSessionUI::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), ToQString(text),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  RunModal(box);
  QApplication::restoreOverrideCursor();
}

void TZylSessionUI::SystemBeep() {
  QApplication::beep();
}

int TZylSessionUI::Waarschuw(const std::string& caption, const std::vector<std::string>& lines,
                             bool showNee, bool showAfbreken, int defaultResult) {
  TwarnForm form;
  return form.AskLines(caption, lines, showNee, showAfbreken, defaultResult);
}

int TZylSessionUI::WaarschuwMetKeuze(const std::string& caption,
                                     const std::vector<std::string>& lines, bool showNee,
                                     bool showAfbreken, int defaultResult) {
  TwarnForm form;
  return form.AskRich(caption, JoinLines(lines), showNee, showAfbreken, defaultResult);
}

void TZylSessionUI::WaarschuwZonderAntwoord(const std::string& caption,
                                            const std::vector<std::string>& lines, bool showNee,
                                            bool showAfbreken) {
  // The form stays until the program ends, as the application object kept it.
  shownWarnings_.push_back(std::make_unique<TwarnForm>());
  shownWarnings_.back()->ShowLines(caption, lines, showNee, showAfbreken);
}

THintform* TZylSessionUI::HintForm() {
  if (!hintForm_) hintForm_ = std::make_unique<THintform>();
  return hintForm_.get();
}

void TZylSessionUI::ShowHintForm() {
  HintForm()->ShowNoActivate();
}

void TZylSessionUI::HideHintForm() {
  HintForm()->HideWindow();
}

void TZylSessionUI::SetHintFormColor(uint32_t colour) {
  HintForm()->SetTextColor(colour);
}

void TZylSessionUI::PlaceHintForm(const std::string& text, int left, int top, int width,
                                  int height) {
  THintform* hint = HintForm();
  hint->SetCaption(ToQString(text));
  hint->setGeometry(left, top, width, height);
}

TshowStringForm* TZylSessionUI::StringForm() {
  if (!stringForm_) stringForm_ = std::make_unique<TshowStringForm>();
  return stringForm_.get();
}

void TZylSessionUI::FreeStringForm() {
  stringForm_.reset();
}

void TZylSessionUI::ShowStringForm() {
  StringForm()->show();
}

void TZylSessionUI::BringStringFormToFront() {
  StringForm()->raise();
}

void TZylSessionUI::HideStringForm() {
  if (stringForm_) stringForm_->hide();
}

void TZylSessionUI::SetStringFormDelay(int milliseconds) {
  StringForm()->SetStepDelay(milliseconds);
}

int TZylSessionUI::GetStringFormDelay() {
  return StringForm()->StepDelay();
}

void TZylSessionUI::SetStringFormText(const std::string& text) {
  StringForm()->SetText(text);
}

bool TZylSessionUI::ShowStringFormStep(const std::string& text, float percent) {
  return StringForm()->ShowStep(text, percent);
}

bool TZylSessionUI::SetStringFormPosition(float percent) {
  return StringForm()->SetPosition(percent);
}

void TZylSessionUI::CreateMessageForm() {
  messageForm_ = std::make_unique<Tmessageform>();
}

void TZylSessionUI::FreeMessageForm() {
  messageForm_.reset();
}

void TZylSessionUI::ShowMessageForm() {
  if (messageForm_) messageForm_->show();
}

void TZylSessionUI::SetMessageFormAutoSize(bool on) {
  if (messageForm_) messageForm_->SetAutoSize(on);
}

void TZylSessionUI::ShowMessageFor(const std::string& text, int milliseconds) {
  if (messageForm_) messageForm_->ShowFor(ToQString(text), milliseconds);
}

void TZylSessionUI::CloseMessageForm() {
  if (messageForm_) messageForm_->Collapse();
}

std::unique_ptr<TBaseProgressInfo> TZylSessionUI::CreateEmbeddedProgressInfo(QWidget* owner) {
  return std::make_unique<TEmbeddedFormProgressInfo>(owner);
}

std::unique_ptr<TBaseProgressInfo> TZylSessionUI::CreateProgressInfo() {
  return std::make_unique<TProgressInfo>();
}
