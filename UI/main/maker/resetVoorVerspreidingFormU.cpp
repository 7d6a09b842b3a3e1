/*
 * Runs the reset before distribution from a modal form and lists its log lines as they arrive. The
 * whole reset runs inside the click on "Reset"; the form stays open afterwards, so the log can be
 * read until one of the other buttons ends it.
 */
#include "UI/main/maker/resetVoorVerspreidingFormU.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "DataAccess/programSessionU.h"
#include "UI/main/reset/resetVoorVerspreidingU.h"
#include "compon/guardedU.h"

TresetVoorVerspreidingForm::TresetVoorVerspreidingForm(TProgramSession& session, QWidget* owner)
    : TZylBaseForm(owner), session_(session) {
  setWindowTitle("Reset voor verspreiding");
  auto* layout = new QVBoxLayout(this);
  lbLog = new QListWidget(this);
  lbLog->setObjectName("lbLog");
  layout->addWidget(lbLog, 1);
  auto* buttons = new QHBoxLayout();
  Button1 = new QPushButton("Reset", this);
  Button2 = new QPushButton("Afbreken", this);
  btnSluit = new QPushButton("Sluit", this);
  buttons->addStretch(1);
  for (QPushButton* b : {Button1, Button2, btnSluit})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  Guarded::connect(Button1, &QPushButton::clicked, this, [this] { Reset(); });
  // The two closing buttons differ only in the modal result, 2 here and 1 for "Sluit";
  // RunResetVoorVerspreiding does not use it.
  Guarded::connect(Button2, &QPushButton::clicked, this, [this] { SetModalResult(2); });
  Guarded::connect(btnSluit, &QPushButton::clicked, this, [this] { SetModalResult(1); });
}

bool TresetVoorVerspreidingForm::Reset() {
  TResetVoorVerspreiding reset(session_, [this](const std::string& line) {
    lbLog->addItem(QString::fromStdString(line));
    // Making the newest line current scrolls the list along with the log.
    lbLog->setCurrentRow(lbLog->count() - 1);
  });
  return reset.Run();
}

void RunResetVoorVerspreiding(QWidget* owner) {
  TresetVoorVerspreidingForm form(ProgramSession(), owner);
  form.Execute();
}
