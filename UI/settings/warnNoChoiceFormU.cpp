// The warning without choice.
#include "UI/settings/warnNoChoiceFormU.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

TwarnNoChoiceForm::TwarnNoChoiceForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      wpMelding_(new QLabel(TopPanel())),
      btnOk_(new QPushButton(QStringLiteral("Ok"), BottomPanel())) {
  setWindowTitle(QStringLiteral("Waarschuwing"));
  wpMelding_->setObjectName(QStringLiteral("wpMelding"));
  // The lines may carry names from data: shown as they are, never as markup.
  wpMelding_->setTextFormat(Qt::PlainText);
  wpMelding_->setWordWrap(true);
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnOk_->resize(97, 32);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(wpMelding_);
  SetDesign(440, 200, 46);
  // Ok only sets the modal result; that ends the ShowModal in Execute, which hands mrOk to its
  // caller.
  Guarded::connect(btnOk_, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
}

int TwarnNoChoiceForm::Execute(const std::string& caption, const std::vector<std::string>& lines) {
  setWindowTitle(ToQString(caption));
  std::string tekst;
  // The line break goes before each line except the first, so "a" and "b" become "a\nb" without a
  // trailing blank line; no lines at all give an empty text. The label's plain-text format shows
  // these breaks as they are.
  for (size_t i = 0; i < lines.size(); ++i)
    tekst += (i > 0 ? "\n" : "") + lines[i];
  wpMelding_->setText(ToQString(tekst));
  // Centred on each call, just before showing, because the button is in no layout that would do
  // it.
  CenterControlsInParent({btnOk_}, 0);
  btnOk_->setFocus();
  return ShowModal();
}
