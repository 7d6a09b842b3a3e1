// The start-up form: while it shows progress its first activation creates
// the session's user interface and the session, opens the databases, loads
// the maker's data, checks the screen and the program's path and runs the
// session's start-up loading (Esc stops it), then the first-use dialog when
// the settings ask for it. The same form serves as the about box. And the
// program's main block that puts the pieces together.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QSize>
#include <QTextBrowser>
#include <functional>
#include <memory>
#include <string>

#include "DataAccess/programSessionU.h"
#include "UI/baseForms/baseFrm.h"

// What the start-up asks of the machine, replaceable in tests.
struct TStartupEnvironment {
  // The primary screen's logical size (after scaling); empty: Qt's.
  std::function<QSize()> screenSize;
  // The program's full file name; empty when it cannot be read. Empty
  // function: the link /proc/self/exe.
  std::function<std::string()> programPath;
  // Whether the path lies on a network or FUSE file system; empty: the
  // platform's file system check.
  std::function<bool(const std::string&)> onNetworkFileSystem;
  // Makes the program's session (with its folders, parameters and
  // services) and frees it; required for the start-up.
  TSessionMaker session;
};

// The least screen the forms are laid out for.
inline constexpr int kMinScreenWidth = 1024;
inline constexpr int kMinScreenHeight = 768;

// The lines of the screen warning; empty when the screen is large enough.
std::vector<std::string> ScreenWarningLines(int width, int height);

class Tsplashform : public TZylBaseForm {
  ZYL_FORM(Tsplashform, TZylBaseForm, -1)
 public:
  explicit Tsplashform(QWidget* owner = nullptr, TStartupEnvironment env = {});
  ~Tsplashform() override;

  bool FillsWorkArea() override { return false; }
  void Initialise() override;

  // The whole start-up (see the header); its outcome in StartupFailed and
  // TerminateRequested. Runs once.
  void RunStartup();
  // The session's progress callback: false (stop) once Esc was pressed.
  bool ShowProgress(const std::string& text, int percent);
  // The session's status callback: the text, then the form's run ends.
  void ShowFinalMessage(const std::string& text);
  // The about box: the information rows, the notice and "Ok"; no start-up.
  void ShowAbout();

  bool StartupFailed() const { return startupFailed_; }
  bool TerminateRequested() const { return terminateRequested_; }
  bool EscPressed() const { return escPressed_; }

  QLabel* MsgLbl() const { return msgLbl_; }
  QProgressBar* Gauge() const { return gauge_; }
  QLabel* Firma() const { return lblFirma_; }
  QLabel* Versie() const { return lblVersie_; }
  QLabel* Datum() const { return lblDatum_; }
  QTextBrowser* AuteursRecht() const { return wpAuteursRecht_; }
  TZylBitButton* OkButton() const { return btnOk_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool CheckScreen();
  bool CheckExePath(TProgramSession& session);
  // The loading failed on a damaged table: its check and repair offered.
  void OfferRepair(const std::exception& e);
  void LoadSplashText();
  void ShowGegevens(TProgramSession& session);
  void Fail();
  void Terminate();

  TStartupEnvironment env_;
  bool escPressed_ = false;
  bool aboutMode_ = false;
  bool startupFailed_ = false;
  bool terminateRequested_ = false;
  bool startupRan_ = false;
  QWidget* pnlBottom_;
  QLabel* lblFirma_;
  QLabel* lblVersie_;
  QLabel* lblDatum_;
  QLabel* msgLbl_;
  QProgressBar* gauge_;
  QTextBrowser* wpAuteursRecht_;
  TZylBitButton* btnOk_;
};

// The program's main window as the main block sees it: made on the session
// once the start-up succeeded, then prepared and shown.
struct TProgramParts {
  TStartupEnvironment env;
  // The main window (the main block frees it at the end).
  std::function<std::unique_ptr<QWidget>()> createMainForm;
  // Prepares and shows the main window once the start-up succeeded.
  std::function<void(QWidget&)> prepareMainForm;
  // Runs the message loop until the main window closes; empty: the
  // application's own. Answers its exit status.
  std::function<int()> runMessageLoop;
};

// The program's main block. The backup tool running, a failed or stopped
// start-up answer 1 after the session (and with it the tables) is closed;
// otherwise the message loop's status. The session's close-down runs once
// whichever way the run ends.
int ProgramMain(TProgramParts& parts);

// The session's close-down when nothing ran it yet (a start-up that stopped,
// a message loop that ended without the main window's close): stopping, so
// only the saves run, without questions. Nothing when it ran or there is no
// session.
void CloseDownSession();

// The legal notice shown in the start-up form and the about box.
std::string_view LegalNoticeText();
