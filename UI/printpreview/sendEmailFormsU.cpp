/*
 * Lets the user pick the recipients of a mail and, for a single file, the file itself. The sender
 * owns the data: each TEmailRowPanel holds a reference to one of its rows and writes ticks and
 * valid addresses straight into it. Execute of the base form sets the sender, has the derived form
 * add staff and show files, builds the panels and runs the dialog. InstallEmailDialogs supplies
 * the function that chooses between the two derived forms.
 */
#include "UI/printpreview/sendEmailFormsU.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "classes/memento/memento.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

namespace fs = std::filesystem;

namespace {

const QColor kGekozenKleur(200, 230, 255);

}  // namespace

// ---- TEmailRowPanel ----

TEmailRowPanel::TEmailRowPanel(TEmailAdresRow& row, QWidget* parent)
    : QWidget(parent),
      row_(row),
      box_(new QCheckBox(this)),
      naam_(new QLabel(ToQString(row.naam), this)),
      adres_(new QLineEdit(ToQString(row.adres), this)),
      soort_(new QLabel(row.soort.empty() ? QString() : ToQString("(" + row.soort + ")"), this)) {
  SetTag(box_, 1);
  SetTag(naam_, 2);
  SetTag(adres_, 3);
  SetTag(soort_, 4);
  // The row's colour is set in its palette, and a child widget paints that background only with
  // this fill on.
  setAutoFillBackground(true);
  setFixedHeight(26);
  Guarded::connect(box_, &QCheckBox::toggled, this, [this](bool on) {
    row_.gekozen = on;
    Kleur();
  });
  Guarded::connect(adres_, &QLineEdit::textChanged, this, [this] { AdresGewijzigd(); });
  // The signal is already connected, so a tick from the row passes through the same handler. The
  // address check comes after it: it unticks a row with an unusable address, and it colours the
  // row even when setChecked changed nothing and sent no signal.
  box_->setChecked(row.gekozen);
  AdresGewijzigd();
}

// Checks the address at every change of the text. An empty or faulty one unticks and disables the
// box, with the reason as tooltip, while row_.adres keeps the value it had. Once the address is
// good the box can be ticked again, but the earlier tick does not come back.
void TEmailRowPanel::AdresGewijzigd() {
  const std::string adres = TrimText(FromQString(adres_->text()));
  std::string hint;
  if (adres.empty()) {
    hint = LeegAdresHint(row_.soort);
    box_->setChecked(false);
    box_->setEnabled(false);
  } else if (std::string fout = MailAdresFout(adres); !fout.empty()) {
    hint = fout;
    box_->setChecked(false);
    box_->setEnabled(false);
  } else {
    box_->setEnabled(true);
    row_.adres = adres;
  }
  adres_->setToolTip(ToQString(hint));
  Kleur();
}

void TEmailRowPanel::Kleur() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, box_->isChecked() && box_->isEnabled()
                                     ? kGekozenKleur
                                     : QApplication::palette().color(QPalette::Button));
  setPalette(pal);
}

void TEmailRowPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Starts in per cent of the width; each control up to the next start.
  const int starts[] = {2, 8, 40, 75, 100};
  QWidget* controls[] = {box_, naam_, adres_, soort_};
  const int w = width();
  for (int i = 0; i < 4; ++i) {
    const int left = w * starts[i] / 100;
    // At width 500 the name starts at 40 and is 500 * 31 / 100 - 2 = 153 wide, so it ends before
    // the address at 200. The last control takes the rest, 125 from 375.
    const int breed = i < 3 ? w * (starts[i + 1] - starts[i] - 1) / 100 - 2 : w - left;
    controls[i]->setGeometry(left, 2, std::max(breed, 10), height() - 4);
  }
}

// ---- TbaseSendEmailForm ----

TbaseSendEmailForm::TbaseSendEmailForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      wpInfo_(new QLabel(TopPanel())),
      cbOneMail_(new QCheckBox(QString::fromUtf8("alles in één  mail verzenden"), TopPanel())),
      pnlEmail_(new QScrollArea(TopPanel())),
      rowsHolder_(new QWidget),
      cbPersoneel_(
          new QCheckBox(QStringLiteral("Mailadressen van personeel toevoegen"), TopPanel())),
      filePanel_(new QWidget(TopPanel())) {
  setWindowTitle(QStringLiteral("Mail"));
  OkAction()->setText(QStringLiteral("Mail"));
  wpInfo_->setObjectName(QStringLiteral("wpInfo"));
  wpInfo_->setWordWrap(true);
  wpInfo_->setText(QString::fromUtf8(
      "• Vink hieronder alle geadresseerden aan.\n• Klik daarna op de knop 'mail' en uw "
      "emailprogramma start op.  Als u dat wilt kunt u daar teksten toevoegen en daarna kunt u "
      "uw mail definitief versturen."));
  cbOneMail_->setObjectName(QStringLiteral("cbOneMail"));
  cbPersoneel_->setObjectName(QStringLiteral("cbPersoneel"));
  pnlEmail_->setObjectName(QStringLiteral("pnlEmail"));
  pnlEmail_->setWidgetResizable(true);
  pnlEmail_->setWidget(rowsHolder_);
  new QVBoxLayout(rowsHolder_);
  rowsHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  rowsHolder_->layout()->setSpacing(1);
  new QVBoxLayout(filePanel_);
  filePanel_->layout()->setContentsMargins(0, 0, 0, 0);
  auto* streep = new QFrame(TopPanel());
  streep->setObjectName(QStringLiteral("streep"));
  streep->setFrameShape(QFrame::HLine);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(wpInfo_);
  layout->addWidget(filePanel_);
  layout->addWidget(streep);
  layout->addWidget(pnlEmail_, 1);
  layout->addWidget(cbPersoneel_);
  layout->addWidget(cbOneMail_);
  SetDesign(560, 320, 41);
  Guarded::connect(cbPersoneel_, &QCheckBox::toggled, this, [this](bool on) {
    // Before Execute has set a sender there are no rows to change.
    if (sender_ == nullptr) return;
    sender_->ShowStaffRows(on);
    BuildRows();
  });
}

// Makes all panels anew from the sender's shown rows. Ticks and good addresses survive, because
// the panels wrote them into the rows; a faulty address still being typed is lost.
void TbaseSendEmailForm::BuildRows() {
  for (TEmailRowPanel* row : rows_)
    delete row;
  rows_.clear();
  auto* layout = static_cast<QVBoxLayout*>(rowsHolder_->layout());
  // Deleted panels have already left the layout; the stretch of the previous build is still in it.
  while (QLayoutItem* item = layout->takeAt(0))
    delete item;
  if (sender_ != nullptr)
    for (auto& row : sender_->ShownRows()) {
      auto* panel = new TEmailRowPanel(*row, rowsHolder_);
      layout->addWidget(panel);
      rows_.push_back(panel);
    }
  layout->addStretch();
}

int TbaseSendEmailForm::Execute(TBaseEmailSender& sender) {
  sender_ = &sender;
  LoadSettings();
  LoadBounds();
  // Only a memento of the shape saved below, one list with one value, is read; otherwise the box
  // keeps its state.
  if (Memento()->BoolListCount() == 1 && Memento()->BoolList(0)->Count() == 1)
    cbOneMail_->setChecked(Memento()->BoolList(0)->Get(0));
  // Staff must be in the sender before BuildRows, or they would have no panel yet. Like BuildRows
  // and ShowFiles, this step relies on sender_ being set.
  AddStaff();
  BuildRows();
  ShowFiles();
  if (!rows_.empty()) rows_.front()->Adres()->setFocus();
  const int result = ShowModal();
  // Saved and passed to the sender after a cancel too, as the modal result is not consulted.
  SetMementoBoolArray(*Memento(), 0, {cbOneMail_->isChecked()});
  SaveBounds();
  sender.SetOneMail(cbOneMail_->isChecked());
  return result;
}

// ---- TsendEmailOneFileForm ----

TsendEmailOneFileForm::TsendEmailOneFileForm(QWidget* owner)
    : TbaseSendEmailForm(owner),
      lblFileNames_(new QLabel(FilePanel())),
      btnEditFileName_(new QPushButton(QStringLiteral("..."), FilePanel())) {
  setWindowTitle(QStringLiteral("Verzend een bestand per email"));
  lblFileNames_->setObjectName(QStringLiteral("lblFileNames"));
  btnEditFileName_->setObjectName(QStringLiteral("btnEditFileName"));
  btnEditFileName_->setFixedWidth(28);
  auto* regel = new QHBoxLayout;
  regel->addWidget(new QLabel(QStringLiteral("Bestand:"), FilePanel()));
  regel->addWidget(lblFileNames_, 1);
  regel->addWidget(btnEditFileName_);
  static_cast<QVBoxLayout*>(FilePanel()->layout())->addLayout(regel);
  Guarded::connect(btnEditFileName_, &QAbstractButton::clicked, this, [this] { ChooseFile(); });
}

std::string TsendEmailOneFileForm::ShownFile() const {
  return shown_;
}

void TsendEmailOneFileForm::ShowFiles() {
  TBaseEmailSender* sender = Sender();
  if (!sender->ChosenFile().empty()) {
    shown_ = sender->ChosenFile();
  } else {
    const std::string first = sender->FirstFile();
    // An absolute or empty name is kept. Otherwise folder and name are joined without a separator,
    // so DocumentFolder() has to end in one.
    shown_ = first.empty() || first.front() == '/' ? first : sender->DocumentFolder() + first;
  }
  lblFileNames_->setText(ToQString(shown_));
  // Nothing to choose when the folder holds only this file.
  std::error_code ec;
  int andere = 0;
  const fs::path folder = fs::path(shown_).parent_path();
  if (fs::is_directory(folder, ec))
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path() != fs::path(shown_)) ++andere;
  // The button also stays usable when the folder does not exist, so that a file can be picked
  // elsewhere. Subfolders count in andere too.
  btnEditFileName_->setEnabled(!fs::is_directory(folder, ec) || andere > 0);
}

void TsendEmailOneFileForm::ChooseFile() {
  const QString file = ChooseOpenFile(
      this, ToQString(fs::path(shown_).parent_path().string()),
      QStringLiteral(
          "Alle bestanden (*);;Palentor-bestanden (*.rtf);;Word bestanden (*.doc *.docx)"));
  if (file.isEmpty()) return;
  // Only the dialog's own value changes here; the sender gets it on "Ok".
  shown_ = FromQString(file);
  lblFileNames_->setText(file);
}

void TsendEmailOneFileForm::actOkExecute() {
  std::error_code ec;
  if (!fs::is_regular_file(shown_, ec)) {
    ShowMessageBeep(Format("Bestand %s bestaat niet", SingleQuoted(shown_)));
    // Skipping the base's action leaves the dialog open for another choice.
    return;
  }
  // The file the user sees is the file that goes.
  if (Sender() != nullptr) Sender()->SetChosenFile(shown_);
  TbaseSendEmailForm::actOkExecute();
}

void TsendEmailOneFileForm::AddStaff() {
  if (gSessionRoles.programSession == nullptr) return;
  for (Tpersoneel* staff : gSessionRoles.programSession->Personeel())
    AddStaffRow(*Sender(), *staff, PersoneelBox()->isChecked());
}

// ---- TsendEmailMoreFilesForm ----

TsendEmailMoreFilesForm::TsendEmailMoreFilesForm(QWidget* owner)
    : TbaseSendEmailForm(owner), lbFiles_(new QListWidget(FilePanel())) {
  setWindowTitle(QStringLiteral("Mailen meer bestanden van een project"));
  lbFiles_->setObjectName(QStringLiteral("lbFiles"));
  lbFiles_->setFixedHeight(80);
  FilePanel()->layout()->addWidget(lbFiles_);
}

void TsendEmailMoreFilesForm::ShowFiles() {
  lbFiles_->clear();
  for (const std::string& file : Sender()->Files())
    lbFiles_->addItem(ToQString(file));
}

void InstallEmailDialogs() {
  // The dialog lives only as long as this call; the user's choices remain in the sender.
  SetEmailDialogRunner([](TBaseEmailSender& sender) {
    if (sender.MoreFiles()) {
      TsendEmailMoreFilesForm form;
      return form.Execute(sender);
    }
    TsendEmailOneFileForm form;
    return form.Execute(sender);
  });
}
