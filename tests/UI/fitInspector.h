// The form test's eyes, for Palentor's windows and its tools': the screens a
// painter may have (1600 x 1000 at the desktop's font, at 125 % and at
// 120 dpi), and a modal runner that looks at every window shown (its faults
// per LayoutFaults, once per class and caption) and saves a picture of it
// when ZYL_FORM_SHOTS names a folder (scripts/form-shots).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest/QTest>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/layoutFaults.h"

struct TFitScreen {
  const char* name;
  int fontPercent;  // of the desktop's font
  int dpi;          // the screen's logical dots per inch
};

inline constexpr TFitScreen kFitScreens[] = {
    {"Font100", 100, 96}, {"Font125", 125, 96}, {"Dpi120", 100, 120}};

// A painter's screen, before the application object is made: offscreen a
// 1600 x 1000 screen of the dpi; on a real X server (scripts/form-shots)
// the dpi through Qt's font setting.
inline void UseFitScreen(const TFitScreen& screen, const std::string& folder) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string(platform) == "offscreen") {
    const std::string config = folder + "/screen.json";
    std::ofstream(config) << R"({"screens": [{"name": "scherm", "x": 0, "y": 0,)"
                          << R"( "width": 1600, "height": 1000, "logicalDpi": )" << screen.dpi
                          << "}]}";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  } else if (screen.dpi != 96) {
    ::setenv("QT_FONT_DPI", std::to_string(screen.dpi).c_str(), 1);
  }
}

// The application's font at the screen's share of the desktop's, for the
// object's lifetime.
class TFitFont {
 public:
  explicit TFitFont(const TFitScreen& screen) : desktop_(QApplication::font()) {
    QFont font = desktop_;
    font.setPointSizeF(font.pointSizeF() * screen.fontPercent / 100);
    QApplication::setFont(font);
  }
  ~TFitFont() { QApplication::setFont(desktop_); }

 private:
  QFont desktop_;
};

inline void FitEvents() {
  for (int i = 0; i < 6; ++i)
    QApplication::processEvents();
}

// The window as a person sees it: activated (a form finishes its set-up on
// its first activation) and placed by the window manager, its frame known.
inline void Settle(QWidget& window) {
  FitEvents();
  if (auto* form = dynamic_cast<TZylBaseForm*>(&window))
    (void)QTest::qWaitFor([form] { return form->Initialised() || !form->isVisible(); }, 2000);
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    (void)QTest::qWaitFor(
        [&window] { return !window.isVisible() || window.frameGeometry() != window.geometry(); },
        1500);
  FitEvents();
  QTest::qWait(60);
  FitEvents();
}

// Looks at every window the code shows modally and closes it: a question
// with "Yes" answered so (when asked), anything else cancelled. A runner of
// its own for the object's lifetime.
class TFitInspector : public TModalRunner {
 public:
  explicit TFitInspector(std::string prefix) : prefix_(std::move(prefix)) {
    previous_ = SetModalRunner(this);
    if (const char* dir = std::getenv("ZYL_FORM_SHOTS")) shots_ = dir;
  }
  ~TFitInspector() override { SetModalRunner(previous_); }

  int RunModal(QDialog& form) override {
    form.setResult(0);
    form.show();
    Settle(form);
    if (auto* files = qobject_cast<QFileDialog*>(&form)) AwaitFiles(*files);
    Inspect(form);
    if (!form.isVisible()) return form.result();
    if (auto* box = qobject_cast<QMessageBox*>(&form);
        box != nullptr && answerYes && box->button(QMessageBox::Yes) != nullptr) {
      box->button(QMessageBox::Yes)->click();
      FitEvents();
      return QMessageBox::Yes;
    }
    form.done(QDialog::Rejected);
    FitEvents();
    return form.result();
  }

  // The faults of the window, once per window class and caption.
  void Inspect(QWidget& window, const std::string& part = "") {
    if (!looks) return;
    const std::string name = WindowName(window) + part;
    if (!seen_.insert(name).second) return;
    for (const std::string& fault : LayoutFaults(window))
      faults.push_back(name + ": " + fault);
    if (shots_.empty()) return;
    std::string file = name;
    for (char& c : file)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    window.grab().save(QDir(QString::fromStdString(shots_))
                           .filePath(QString::fromStdString(prefix_ + file + ".png")));
  }

  // A file chooser reads its folder in a thread of its own: the files it
  // lists are seen once they came.
  static void AwaitFiles(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>();
    if (tree == nullptr || tree->model() == nullptr) return;
    (void)QTest::qWaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 1000);
    FitEvents();
  }

  static std::string WindowName(const QWidget& window) {
    std::string cls = window.metaObject()->className();
    if (auto* form = dynamic_cast<const TZylBaseForm*>(&window)) cls = form->FormClass()->Name;
    return cls + " \"" + window.windowTitle().toStdString() + "\"";
  }

  std::string AllFaults() const {
    std::string all;
    for (const std::string& fault : faults)
      all += fault + "\n";
    return all;
  }

  std::vector<std::string> faults;
  bool answerYes = false;
  // False: the windows are shown and closed unseen (a home used before).
  bool looks = true;

 private:
  TModalRunner* previous_;
  std::string prefix_;
  std::string shots_;
  std::set<std::string> seen_;
};
