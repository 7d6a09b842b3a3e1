// Password dialog.
#include "UI/baseForms/pwdFormU.h"

#include <memory>

#include "All/widgets/zylControls.h"

TpwdForm::TpwdForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblMsg(new TSKPLabel(TopPanel())),
      lblPwd(new QLabel(QStringLiteral("Wachtwoord"), TopPanel())),
      edPwd(new QLineEdit(TopPanel())) {
  setWindowTitle(QStringLiteral("Wachtwoord"));
  OkButton()->SetDefault(true);
  lblMsg->SetColor(8454143);
  lblMsg->SetTransparent(true);
  lblMsg->setGeometry(0, 0, 514, 40);
  lblPwd->setGeometry(16, 60, 90, 21);
  // Only the display is masked; text() still gives the characters typed.
  edPwd->setEchoMode(QLineEdit::Password);
  edPwd->setGeometry(112, 58, 300, 23);
  SetDesign(514, 167, 46);
  setTabOrder(edPwd, OkButton());
}

// The form lives for this call only, so the text is copied out before it is destroyed.
std::pair<int, std::string> AskPassword(const std::string& prompt) {
  std::pair<int, std::string> answer{2, ""};
  auto form = std::make_unique<TpwdForm>();
  form->lblMsg->SetCaption(ToQString(prompt));
  form->edPwd->setFocus();
  const int result = form->ShowModal();
  // The text is returned after a cancel as well, which is why the modal result goes with it.
  answer = {result, FromQString(form->edPwd->text())};
  return answer;
}
