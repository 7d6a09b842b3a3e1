// The prefix chooser of the gaps.
#include "UI/factuur/choseFactuurPrefixFormU.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "classes/factuurOverzichtU.h"

TchoseFactuurPrefixForm::TchoseFactuurPrefixForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), cbPrefixes_(new QComboBox(TopPanel())) {
  setWindowTitle(QStringLiteral("Startcode facturen"));
  cbPrefixes_->setObjectName(QStringLiteral("cbPrefixes"));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(new QLabel(QStringLiteral("Kies de startcode voor de factuur"), TopPanel()));
  layout->addWidget(cbPrefixes_);
  OkButton()->SetDefault(true);
  SetDesign(280, 90, 46);
}

int TchoseFactuurPrefixForm::Execute(const std::vector<std::pair<std::string, int>>& tellingen,
                                     std::string& prefix) {
  // Only the names are copied and sorted; tellingen keeps its own order and its counts for the
  // most used prefix below.
  std::vector<std::string> prefixen;
  for (const auto& telling : tellingen)
    prefixen.push_back(telling.first);
  std::sort(prefixen.begin(), prefixen.end());
  // Emptied first, so that a second Execute on the same form does not list the prefixes twice.
  cbPrefixes_->clear();
  for (const std::string& p : prefixen)
    cbPrefixes_->addItem(ToQString(p));
  // Selects the entry with this text; the entries must therefore be in the box already.
  cbPrefixes_->setCurrentText(ToQString(MeestGebruiktePrefix(tellingen)));
  const int result = ShowModal();
  // Read after the dialog has closed. With no tellingen the box is empty and so is prefix.
  prefix = FromQString(cbPrefixes_->currentText());
  return result;
}
