// ZylSysInfo's window.
#include "tools/ZylSysInfo/zylSysInfoU.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"

namespace {

// Collects a system report in an editable memo and delivers its text by mail, on paper or through
// the clipboard. CheckProgramDir belongs before the first show, since it empties the memo, while
// the show event fills it just once through FormActivate. The send button triggers start_, and
// StartExecute picks the delivery from the marked radio button. Mail and print take their lines
// from the memo at that moment, so the user's edits go along.
void ShowError(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("ZylSysteemInfo"), ToQString(text),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

}  // namespace

TForm1::TForm1(const std::string& programDir, const sysinfo::TSysFacts& facts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      programDir_(programDir),
      facts_(facts) {
  setWindowTitle(QStringLiteral("ZylSysteemInfo"));
  memo_ = new QPlainTextEdit(this);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* group = new QGroupBox(QStringLiteral("Hoe wilt u de gegevens aanleveren?"), this);
  auto* groupLayout = new QVBoxLayout(group);
  // The order matters: a button's position is the number Choice returns and StartExecute switches
  // on, so 0 is mail, 1 print and 2 the clipboard.
  for (const char* item :
       {"Mail de gegevens met mijn e-mail programma", "Print bovenstaande gegevens",
        "Plaats de gegevens op het prikbord. (in Word kan ik dan plakken)"}) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), group);
    groupLayout->addWidget(radio);
    choices_.push_back(radio);
  }
  choices_[0]->setChecked(true);

  start_ = new QAction(QStringLiteral("Verzend"), this);
  Guarded::connect(start_, &QAction::triggered, this, [this] { StartExecute(); });
  sluit_ = new QAction(QStringLiteral("Sluit"), this);
  Guarded::connect(sluit_, &QAction::triggered, this, [this] { SluitExecute(); });
  verzend_ = new TZylBitButton(this);
  verzend_->SetAction(start_);
  sluitButton_ = new TZylBitButton(this);
  sluitButton_->SetAction(sluit_);
  sluitButton_->SetCancel(true);
  // Painted buttons keep the size they are given; layouts must not squeeze them.
  for (TZylBitButton* button : {verzend_, sluitButton_})
    button->setFixedSize(90, 32);
  memo_->setMinimumSize(480, 300);

  auto* middle = new QHBoxLayout;
  middle->addWidget(group, 1);
  middle->addWidget(verzend_, 0, Qt::AlignBottom);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(sluitButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_, 1);
  layout->addLayout(middle);
  layout->addLayout(bottom);
  // Comes last, when the layout knows all its parts; the memo's minimum of 480 by 300 counts in
  // the hint. The window cannot be resized after this.
  setFixedSize(sizeHint());
}

bool TForm1::CheckProgramDir() {
  memo_->clear();
  if (std::filesystem::is_regular_file(std::filesystem::path(programDir_) / "Palentor"))
    return true;
  ShowError(this, "Dit programma moet in dezelfde directory staan als Palentor");
  return false;
}

void TForm1::FormActivate() {
  // A second show would otherwise append the report again below the text the user may have edited.
  if (reported_) return;
  reported_ = true;
  for (const std::string& line : sysinfo::ReportLines(facts_))
    memo_->appendPlainText(ToQString(line));
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormActivate();
}

int TForm1::Choice() const {
  for (size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i]->isChecked()) return static_cast<int>(i);
  // No button marked; StartExecute then does nothing.
  return -1;
}

void TForm1::SetChoice(int index) {
  // An index outside the list throws std::out_of_range. A negative one does too, as the cast makes
  // it a huge number.
  choices_.at(static_cast<size_t>(index))->setChecked(true);
}

std::vector<std::string> TForm1::MemoLines() const {
  std::vector<std::string> lines;
  // Empty parts are kept, so blank lines survive in mail and print; an empty memo gives one empty
  // line.
  for (const QString& line : memo_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  return lines;
}

void TForm1::StartExecute() {
  switch (Choice()) {
    case 0:
      SendMail();
      break;
    case 1:
      PrintReport();
      break;
    case 2:
      // copy() takes only the selection, so everything is selected first. Moving the cursor to the
      // start afterwards drops the selection again.
      memo_->selectAll();
      memo_->copy();
      memo_->moveCursor(QTextCursor::Start);
      break;
    default:
      break;
  }
}

platform::TMailResult TForm1::SendMail() {
  // The address is looked up at each sending, from Palentor.zys in the program's folder.
  const std::string address =
      sysinfo::SupportMailAddress((std::filesystem::path(programDir_) / "Palentor.zys").string());
  platform::TMailResult result = platform::SendMail(sysinfo::ReportMail(MemoLines(), address));
  // An empty text means there is nothing to report to the user; the result goes back to the caller
  // either way.
  if (std::string text = sysinfo::MailFailureText(result); !text.empty()) ShowError(this, text);
  return result;
}

// Returns the number of pages, or 0 when painting on the printer cannot begin.
int TForm1::PrintReport(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  painter.setFont(memo_->font());
  const int lineHeight = painter.fontMetrics().boundingRect(QStringLiteral("B")).height() * 3 / 2;
  const int pageHeight = painter.viewport().height();
  int pages = 1, y = 0;
  for (const std::string& line : MemoLines()) {
    // With a page of 1000 and lines of 60, sixteen lines fit and the seventeenth, at 960, starts a
    // new page. The test on y keeps a line taller than the page from asking for a new page while
    // the current one is still empty.
    if (y > 0 && y + lineHeight > pageHeight) {
      printer.newPage();
      ++pages;
      y = 0;
    }
    // drawText expects the baseline, so the ascent is added to make y the top of the line.
    painter.drawText(100, y + painter.fontMetrics().ascent(), ToQString(line));
    y += lineHeight;
  }
  painter.end();
  return pages;
}

void TForm1::PrintReport() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // The dialog puts the user's choices into printer, which is why printing follows only after
  // acceptance.
  if (RunModal(dialog) != QDialog::Accepted) return;
  PrintReport(printer);
}
