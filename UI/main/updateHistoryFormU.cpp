/*
 * Shows a text file read-only in a modal window that remembers its bounds. Execute loads the text,
 * restores the saved bounds, trims them to the screen, and saves them again after the window
 * closes, whatever the modal result.
 */
#include "UI/main/updateHistoryFormU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "UI/main/core/updateBestandenU.h"
#include "compon/guardedU.h"

TupdateHistoryForm::TupdateHistoryForm(QWidget* owner) : TZylBaseForm(owner) {
  setWindowTitle("Updates");
  auto* layout = new QVBoxLayout(this);
  RT = new QPlainTextEdit(this);
  RT->setObjectName("RT");
  RT->setReadOnly(true);
  layout->addWidget(RT, 1);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("btnOk");
  Guarded::connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(1); });
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addStretch(1);
  layout->addLayout(buttons);
}

void TupdateHistoryForm::Laad(const std::string& fileName) {
  std::string text;
  LeesBegrensd(fileName, text);
  RT->setPlainText(QString::fromStdString(text));
}

int TupdateHistoryForm::Execute(const std::string& fileName) {
  Laad(fileName);
  LoadBounds();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Saved bounds may be too large for the present screen. An available area of 1920 by 1040
    // allows at most 1536 by 832; a smaller window keeps its size.
    const QSize max = screen->availableGeometry().size() * 0.8;
    setMaximumSize(max);
    resize(std::min(width(), max.width()), std::min(height(), max.height()));
  }
  const int result = ShowModal();
  SaveBounds();
  return result;
}
