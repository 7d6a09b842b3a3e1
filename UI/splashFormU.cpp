// The start-up form and the program's main block.
#include "UI/splashFormU.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylShell.h"
#include "UI/baseForms/iconsU.h"
#include "UI/baseForms/programStartU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/databaseControleU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/zylSessionUIu.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "platform/osInfo.h"
#include "platform/singleInstance.h"

namespace {

// Held while the databases are open: the backup tool neither copies nor
// restores them meanwhile. The session lets it go as soon as it closes the
// tables, before it starts the backup tool.
std::unique_ptr<platform::SingleInstanceBlock>& DatabasesBlock() {
  // Null until RunStartup fills it after OpenData succeeded. The session's data-closed callback
  // resets it, which does no harm when it is still null.
  static std::unique_ptr<platform::SingleInstanceBlock> block;
  return block;
}

// The error_code overload keeps an unreadable link from throwing; the empty string it gives
// instead is refused by CheckExePath as too short.
std::string ProcSelfExe() {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

std::string FileDateText(const std::string& path) {
  const QFileInfo info(ToQString(path));
  if (!info.exists()) return std::string();
  return FromQString(info.lastModified().toString(QStringLiteral("dd-MM-yyyy")));
}

}  // namespace

std::vector<std::string> ScreenWarningLines(int width, int height) {
  // Each side is judged on its own, and exactly the minimum passes. 1024 x 700 gives only the
  // vertical line, with "dus"; 800 x 600 gives both lines, the second with "ook".
  const bool narrow = width < kMinScreenWidth, low = height < kMinScreenHeight;
  if (!narrow && !low) return {};
  std::vector<std::string> lines{
      Format("Palentor draait alleen goed bij een schermresolutie van minimaal %d x %d pixels",
             kMinScreenWidth, kMinScreenHeight),
      Format("De resolutie van uw scherm bedraagt %d x %d pixels", width, height), ""};
  if (narrow)
    lines.push_back(Format(
        "De horizontale resolutie van uw scherm (%d pixels) is dus lager dan nodig (%d pixels) is.",
        width, kMinScreenWidth));
  if (low)
    lines.push_back(Format(
        "De verticale resolutie van uw scherm (%d pixels) is %s lager dan nodig (%d pixels) is.",
        height, narrow ? "ook" : "dus", kMinScreenHeight));
  lines.insert(lines.end(),
               {"",
                "Als u kiest voor doorgaan kunnen knoppen, tekstvakken en dergelijke, buiten het "
                "scherm vallen of kunnen elkaar overlappen.",
                "Soms is het mogelijk om dit op te lossen door een hogere resolutie te kiezen bij "
                "uw scherminstellingen.",
                "", "Doorgaan ?"});
  return lines;
}

// ---- The form ----

Tsplashform::Tsplashform(QWidget* owner, TStartupEnvironment env)
    : TZylBaseForm(owner),
      env_(std::move(env)),
      pnlBottom_(new QWidget(this)),
      lblFirma_(new QLabel(this)),
      lblVersie_(new QLabel(this)),
      lblDatum_(new QLabel(this)),
      msgLbl_(new QLabel(this)),
      gauge_(new QProgressBar(this)),
      wpAuteursRecht_(new QTextBrowser(pnlBottom_)),
      btnOk_(new TZylBitButton(pnlBottom_)) {
  setWindowTitle(QStringLiteral("Palentor"));
  setWindowState(Qt::WindowNoState);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // A black two-pixel border round a white form.
  setStyleSheet(QStringLiteral("Tsplashform { background: black; }"));
  auto* white = new QWidget(this);
  white->setObjectName(QStringLiteral("pnlWit"));
  white->setAutoFillBackground(true);
  QPalette pal = white->palette();
  pal.setColor(QPalette::Window, Qt::white);
  white->setPalette(pal);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(white);

  auto* logo = new QLabel(QStringLiteral("Palentor"), white);
  QFont big = logo->font();
  big.setPointSize(28);
  big.setBold(true);
  logo->setFont(big);
  logo->setAlignment(Qt::AlignCenter);
  auto* banner = new QLabel(QStringLiteral("Calculeren en plannen voor schilders"), white);
  banner->setAlignment(Qt::AlignCenter);

  lblFirma_->setObjectName(QStringLiteral("lblFirma"));
  msgLbl_->setObjectName(QStringLiteral("MsgLbl"));
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  for (QLabel* label : {lblFirma_, lblVersie_, lblDatum_, msgLbl_})
    label->setTextFormat(Qt::PlainText);

  auto* rows = new QGridLayout();
  const char* captions[] = {"Licentiehouder:", "Versie:", "Datum:"};
  QLabel* values[] = {lblFirma_, lblVersie_, lblDatum_};
  for (int i = 0; i < 3; ++i) {
    rows->addWidget(new QLabel(QString::fromUtf8(captions[i]), white), i, 0);
    // The value labels were made on the form in the initialiser list, before the white panel
    // existed, so they move to it here. The message label, the gauge and the bottom panel do the
    // same.
    values[i]->setParent(white);
    rows->addWidget(values[i], i, 1);
  }
  rows->setColumnStretch(1, 1);

  // Light blue behind the notice.
  pnlBottom_->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom_->setParent(white);
  pnlBottom_->setAutoFillBackground(true);
  pal = pnlBottom_->palette();
  pal.setColor(QPalette::Window, QColor(0xAA, 0xDE, 0xFF));
  pnlBottom_->setPalette(pal);
  wpAuteursRecht_->setObjectName(QStringLiteral("WPAuteursRecht"));
  wpAuteursRecht_->setReadOnly(true);
  wpAuteursRecht_->setFrameShape(QFrame::NoFrame);
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnOk_->SetAction(BaseActions()->AddAction("Ok", "Ok", 64, [this] { SetModalResult(1); }));
  btnOk_->setFixedSize(97, 32);
  // Hidden for the start-up, which ends by itself; ShowAbout shows the button again.
  btnOk_->hide();
  // The notice fills the light blue panel; "Ok" (the about box's) is centred
  // below it and takes its room only when shown.
  auto* bottom = new QVBoxLayout(pnlBottom_);
  bottom->setContentsMargins(0, 0, 0, 1);
  bottom->setSpacing(5);
  bottom->addWidget(wpAuteursRecht_, 1);
  bottom->addWidget(btnOk_, 0, Qt::AlignHCenter);

  auto* layout = new QVBoxLayout(white);
  layout->addWidget(logo);
  layout->addWidget(banner);
  layout->addSpacing(12);
  layout->addLayout(rows);
  msgLbl_->setParent(white);
  gauge_->setParent(white);
  layout->addWidget(msgLbl_);
  layout->addWidget(gauge_);
  layout->addWidget(pnlBottom_, 1);
  resize(406, 522);
  lblFirma_->clear();
  lblVersie_->clear();
}

Tsplashform::~Tsplashform() = default;

// Runs the start-up from within the form's own modal run. ShowAbout must therefore set aboutMode_
// before it calls ShowModal, or the about box would start the program again.
void Tsplashform::Initialise() {
  if (!aboutMode_) RunStartup();
}

// During the start-up Esc is swallowed here and only leaves a flag, which ShowProgress reports at
// its next call; the base class does not see the key. In the about box it goes on to the base
// class as usual.
void Tsplashform::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !aboutMode_) {
    escPressed_ = true;
    return;
  }
  TZylBaseForm::keyPressEvent(event);
}

bool Tsplashform::ShowProgress(const std::string& text, int percent) {
  msgLbl_->setText(ToQString(text));
  gauge_->setValue(std::clamp(percent, 0, 100));
  gauge_->repaint();
  // Lets waiting key presses in, so an Esc typed during a long loading step already counts in the
  // answer of this same call.
  QApplication::processEvents();
  return !escPressed_;
}

void Tsplashform::ShowFinalMessage(const std::string& text) {
  msgLbl_->setText(ToQString(text));
  QApplication::processEvents();
  // A modal result makes sense only while the form is shown; a call to RunStartup without
  // ShowModal leaves its outcome in the flags alone.
  if (isVisible()) SetModalResult(1);
}

void Tsplashform::Terminate() {
  terminateRequested_ = true;
  if (isVisible()) SetModalResult(2);
}

// A failure sets both flags, while a stop chosen by the user goes through Terminate and sets only
// terminateRequested_. ProgramMain goes on to the main window only when neither is set.
void Tsplashform::Fail() {
  startupFailed_ = true;
  Terminate();
}

// A size supplied by the environment goes before Qt's primary screen. A large enough screen passes
// without a question; otherwise only Ok or Yes lets the start-up go on.
bool Tsplashform::CheckScreen() {
  QSize size;
  if (env_.screenSize)
    size = env_.screenSize();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    size = screen->size();
  const std::vector<std::string> lines = ScreenWarningLines(size.width(), size.height());
  if (lines.empty()) return true;
  TwarnForm question;
  return IsOkOrYes(question.AskLines("Palentor", lines, true, false, mrOk));
}

bool Tsplashform::CheckExePath(TProgramSession& session) {
  const std::string path = env_.programPath ? env_.programPath() : ProcSelfExe();
  std::string message;
  // This test comes first so that an empty path, from a link that could not be read, never reaches
  // the file system check.
  if (path.size() <= 2)
    message = Format("Bestandsnaam is te kort: %s", path);
  else if (env_.onNetworkFileSystem ? env_.onNetworkFileSystem(path)
                                    : platform::IsNetworkPath(path))
    message = Format("Startcommando %s mag niet op een netwerkschijf staan.", path);
  if (message.empty()) return true;
  ShowPlainMessage(message);
  // Marks the session as stopping besides answering false; the caller turns the false into Fail,
  // which ends the form.
  session.SetStopping();
  return false;
}

void Tsplashform::LoadSplashText() {
  wpAuteursRecht_->setPlainText(ToQString(std::string(LegalNoticeText())));
}

// Serves both the start-up and the about box. The order matters: the company dialog may change the
// holder's name, so the labels are filled after it.
void Tsplashform::ShowGegevens(TProgramSession& session) {
  TLicentieHouder& houder = session.GetLicentieHouder();
  // A first use: right after the e-mail address the company's own details
  // are offered, which every letter prints as its sender; they may wait.
  if (houder.EmailGevraagd() && !aboutMode_ && !session.IsStopping())
    if (std::unique_ptr<TZylBaseForm> form =
            CreateFormOfClass(FindFormClassByName("TLicentieHouderForm"), this))
      if (auto* bedrijf = dynamic_cast<TBedrijfsgegevensVenster*>(form.get()))
        bedrijf->ExecuteBedrijfsgegevens(true);
  lblFirma_->setText(ToQString(houder.GetName()));
  lblVersie_->setText(ToQString(platform::ProgramVersion()));
  const std::string program = env_.programPath ? env_.programPath() : ProcSelfExe();
  lblDatum_->setText(ToQString(FileDateText(program)));
  // Seen by RunStartup as terminateRequested_ right after the call, so a session told to stop
  // meanwhile is not initialised.
  if (session.IsStopping()) Terminate();
}

// Goes through fixed stages: screen, session, data, program path, details, loading, first use.
// Each stage that stops calls Terminate or Fail and returns, so a later stage can rely on the
// earlier ones having succeeded.
void Tsplashform::RunStartup() {
  if (startupRan_) return;
  startupRan_ = true;
  // Asked before the session is made, so a refusal here leaves no opened tables behind.
  if (!CheckScreen()) {
    Terminate();
    return;
  }
  ZYL_ASSERT(static_cast<bool>(env_.session.create), "de start zonder sessie");
  TProgramSession& session = env_.session.create(std::make_unique<TZylSessionUI>());
  // Keeps the windows responsive while the session works on this same thread.
  session.SetProcessMessages([] { QApplication::processEvents(); });
  session.SetDataClosed([] { DatabasesBlock().reset(); });

  const std::string error = session.OpenData();
  // OpenData reports its failure as a text; one of only blanks counts as success.
  if (!TrimText(error).empty()) {
    ShowPlainMessage(error);
    session.SetStopping();
    Fail();
    return;
  }
  // Taken only after the data opened; from here on the callback set above is what releases it when
  // the session closes its tables.
  DatabasesBlock() = std::make_unique<platform::SingleInstanceBlock>(kPalentorDatabasesBlock);

  try {
    session.LoadZylSoftware();
    if (session.IsStopping()) {
      Fail();
      return;
    }
    LoadSplashText();
    if (!CheckExePath(session)) {
      Fail();
      return;
    }
    ShowGegevens(session);
    // Terminate has already set the modal result, so nothing more is needed than to leave before
    // the loading starts.
    if (terminateRequested_) return;
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
    Fail();
    return;
  }

  // Both callbacks hold this form's pointer. The progress answer is false after Esc, which asks
  // the session to stop; the status callback shows the text and ends the form's modal run.
  session.SetProgressCallback(
      [this](const std::string& text, int percent) { return ShowProgress(text, percent); });
  session.SetStatusCallback([this](const std::string& text, int) { ShowFinalMessage(text); });
  try {
    session.Initialize();
  } catch (const EUserAbort&) {
    // Stopping was the user's own choice, so unlike the errors below it gets no message.
    startupFailed_ = true;
  } catch (const std::exception& e) {
    // Not the process's end on the spot: the tables are closed first.
    ShowPlainMessage(ErrorMessageText(e, "Problemen met initialiseren.\nFoutmelding: %s"));
    OfferRepair(e);
    startupFailed_ = true;
  }
  // The session outlives this form, since ProgramMain destroys the splash before it uses the
  // session further. The callbacks must go here, or a later call would reach a destroyed form;
  // both handlers above fall through to this point.
  session.SetProgressCallback(nullptr);
  session.SetStatusCallback(nullptr);
  // Initialize can also return normally while the session is stopping; that counts as a failed
  // start too.
  if (!startupFailed_ && session.IsStopping()) startupFailed_ = true;
  if (startupFailed_) {
    Fail();
    return;
  }

  TZylSettingsRecord& settings = session.Settings();
  // The flag is cleared before the dialog runs, so the save that follows stores the answers and
  // the cleared flag together, and the next start does not ask again.
  if (settings.GetFlag(settingsoffset::EersteGebruik)) {
    settings.SetFlag(settingsoffset::EersteGebruik, false);
    TFirstUseForm firstUse(this);
    const int answer = firstUse.Execute(session);
    // The answers are on disk at once, the first use done with them.
    try {
      session.SaveSettings();
    } catch (const std::exception& e) {
      // A failed save is only reported; the start goes on with the answers in memory.
      ShowMessageFmtBeep("Kan instellingen niet opslaan. Foutmelding: %s", ErrorMessageText(e));
    }
    // The save above has already run by now, so answers given before stopping are kept as well.
    if (answer == 2) Terminate();
  }
}

void Tsplashform::OfferRepair(const std::exception& e) {
  // "Onderhoud" of the main window is out of reach while the program cannot
  // start: its check and repair of the tables is offered here.
  const auto* error = dynamic_cast<const EZylError*>(&e);
  // The offer needs all three: an error of the program's own type, a damaged table as its cause,
  // and an admin store to do the repair. Other failures return without a question.
  if (error == nullptr || error->Cause().kind != TErrorCause::tableDamaged ||
      gDataStores.admin == nullptr)
    return;
  if (!IsOkOrYes(AskYesNo("Tabellen herstellen",
                          "Wilt u de tabellen nu laten controleren en herstellen? Start "
                          "Palentor daarna opnieuw.",
                          mrOk)))
    return;
  std::vector<TRecordsNotKept> notKept;
  try {
    notKept = DatabaseAdminStore().RepairDatabase(true);
  } catch (const std::exception& failure) {
    // What the engine cannot mend (a table that lost its field
    // definitions) only a backup brings back.
    ShowPlainMessage(
        "Het herstellen van de tabellen is niet gelukt. Zet met ZylBackup een backup terug.\n\n" +
        std::string(failure.what()));
    // Leaves before the closing message, which would otherwise report a repair that did not
    // happen.
    return;
  }
  // Records the repair could not keep are named, with the way back to them.
  const std::string notKeptText = NietBewaardeRecordsTekst(notKept);
  ShowPlainMessage("De tabellen zijn gecontroleerd en hersteld." +
                   (notKeptText.empty() ? std::string(" ") : "\n\n" + notKeptText + "\n\n") +
                   "Start Palentor opnieuw.");
}

void Tsplashform::ShowAbout() {
  // Set first, because ShowGegevens, Initialise and keyPressEvent all depend on it: no company
  // dialog, no start-up, and Esc handled by the base class.
  aboutMode_ = true;
  gauge_->hide();
  msgLbl_->hide();
  btnOk_->show();
  // Without a session the information rows stay empty, but the notice and "Ok" still appear.
  if (gSessionRoles.programSession != nullptr) ShowGegevens(*gSessionRoles.programSession);
  LoadSplashText();
  ShowModal();
}

// ---- The main block ----

int ProgramMain(TProgramParts& parts) {
  PrepareProgram();
  // Tested before any session exists, so no table is opened while the backup tool runs. The
  // message needs a temporary user interface of its own for the same reason.
  if (FileMappingExists(kBackupToolBlock)) {
    TZylSessionUI ui;
    ui.ShowMessage(
        "ZylBackup draait!\nWacht tot ZylBackup klaar en afgesloten is.\n"
        "Start daarna Palentor opnieuw op.");
    return 1;
  }
  dmIcons();
  bool started = false;
  {
    Tsplashform splash(nullptr, parts.env);
    splash.ShowModal();
    // Read before the block ends, because the outcome lives in the form. The splash is then gone
    // before the main window is made.
    started = !splash.StartupFailed() && !splash.TerminateRequested();
  }
  if (!started) {
    // What the start-up gave (the settings, the first-use answers) is kept;
    // nothing else runs on the way out.
    CloseDownSession();
    if (parts.env.session.free) parts.env.session.free();
    return 1;
  }
  // The main window is built on the session, so it is made once the session
  // has started.
  std::unique_ptr<QWidget> mainForm = parts.createMainForm ? parts.createMainForm() : nullptr;
  if (mainForm && parts.prepareMainForm) parts.prepareMainForm(*mainForm);
  // Stays 1 when the loop is left through an error, because only a normal return of the message
  // loop overwrites it.
  int status = 1;
  for (;;) {
    // An error that escaped every guard is reported; the loop goes on while
    // the main window is there to go on with.
    try {
      status = parts.runMessageLoop ? parts.runMessageLoop() : QApplication::exec();
      break;
    } catch (...) {
      ReportCurrentError();
      // Without a visible window the user could no longer close the program, so the loop is not
      // entered again.
      if (mainForm == nullptr || !mainForm->isVisible()) break;
    }
  }
  // The window's own close-down ran the session's; a loop that ended another
  // way leaves it to be run here.
  CloseDownSession();
  // The window is built on the session and so must be destroyed before the session is freed.
  mainForm.reset();
  if (parts.env.session.free) parts.env.session.free();
  return status;
}

void CloseDownSession() {
  // This test lets ProgramMain call the function whichever way the run ended: no session, or one
  // already closed down, is left alone.
  if (gSessionRoles.programSession == nullptr || gSessionRoles.programSession->ClosedDown()) return;
  // Must come before update, which then runs as the close-down of a stopping session, without
  // questions.
  gSessionRoles.programSession->SetStopping();
  RunGuarded([] { gSessionRoles.programSession->update(); });
}
