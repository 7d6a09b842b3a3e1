// Maps forms on an X server under a window manager (uiFrames_test starts
// Xvfb and openbox for it) and checks that each frame, title bar included,
// lies on the screen: a form that grows over a window at the
// screen's top as it is first activated, a form that takes its
// remembered bounds (at the screen's top) then, a form that fills the work
// area, and a window of another kind (a tool's) larger than the screen.
// Exits 0 when all holds.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>

#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/baseForms/programStartU.h"
#include "classes/memento/memento.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FOUT", what.c_str());
  if (!ok) ++failures;
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// The frame on the screen with its title bar above the client area.
void CheckFrame(const QWidget& form, const std::string& what) {
  QTest::qWait(1500);
  const QRect frame = form.frameGeometry(), client = form.geometry();
  Check(frame.top() >= 0 && frame.left() >= 0 && client.top() > frame.top(),
        what + ": frame " + Text(frame) + ", binnenkant " + Text(client));
}

// The whole frame inside the screen's work area.
void CheckOnWorkArea(const QWidget& window, const std::string& what) {
  QTest::qWait(1500);
  const QRect frame = window.frameGeometry(), area = window.screen()->availableGeometry();
  Check(area.contains(frame) && window.geometry().top() > frame.top(),
        what + ": frame " + Text(frame) + " in het werkgebied " + Text(area));
}

// A design of 1000 × 700 that lays out content needing more, or takes
// remembered bounds, when first activated, as the calculation editor does.
class TFrameForm : public TZylBaseForm {
  ZYL_FORM(TFrameForm, TZylBaseForm, 1150)
 public:
  explicit TFrameForm(QWidget* owner, bool grows, bool remembers)
      : TZylBaseForm(owner), content_(new QWidget(this)), grows_(grows),
        remembers_(remembers) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content_);
    content_->setMinimumSize(900, 600);
    resize(1000, 700);
  }
  bool FillsWorkArea() override { return fills; }
  std::function<void()> whenInitialised;
  bool fills = false;

 protected:
  void Initialise() override {
    if (remembers_) {
      LoadSettings();
      LoadBounds();
    }
    if (grows_) {
      content_->setMinimumSize(1000, 760);
      KeepContentWhole();
    }
    if (whenInitialised) whenInitialised();
  }

 private:
  QWidget* content_;
  bool grows_, remembers_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Palentor");

  // The main window at the screen's top, framed by the window manager.
  QWidget owner;
  owner.setWindowTitle("Projectenoverzicht");
  owner.resize(1018, 680);
  owner.move(0, 0);
  owner.show();
  Check(QTest::qWaitForWindowExposed(&owner, 20000), "het hoofdvenster verschijnt");
  for (int i = 0; i < 200 && owner.frameGeometry() == owner.geometry(); ++i)
    QTest::qWait(100);
  Check(owner.frameGeometry() != owner.geometry(), "het vensterbeheer geeft een rand");

  // Centred over the main window it would start above the screen; grown
  // as it is first activated, it keeps its title bar on the screen.
  {
    TFrameForm form(&owner, true, false);
    form.setWindowTitle("Overzicht calculatie");
    form.whenInitialised = [&form] {
      CheckFrame(form, "gegroeid bij de eerste activering");
      form.done(1);
    };
    form.ShowModal();
  }

  // Remembered bounds at the screen's top, taken on the first activation.
  {
    TFrameForm stored(nullptr, false, true);
    stored.LoadSettings();
    SetMementoFloatList(*stored.Memento(), 0, TFloatList{9, 0, 1009, 700});
    TFrameForm form(&owner, false, true);
    form.setWindowTitle("Overzicht calculatie");
    form.whenInitialised = [&form] {
      CheckFrame(form, "bewaarde plaats bovenaan");
      form.done(1);
    };
    form.ShowModal();
  }

  // A form that takes the work area takes it with its frame: the title bar
  // on the screen, the bottom border above the screen's end.
  {
    TFrameForm form(&owner, false, true);
    form.fills = true;
    form.setWindowTitle("Normenboek");
    form.whenInitialised = [&form] {
      CheckOnWorkArea(form, "het hele werkgebied");
      form.done(1);
    };
    form.ShowModal();
  }

  // Any window of the programs (here a tool's, bigger than the screen) opens
  // inside the work area, made smaller to fit.
  {
    PrepareProgram();
    QDialog tool;
    tool.setWindowTitle("ZylBackup");
    tool.resize(1400, 1200);
    tool.move(100, 200);
    tool.show();
    Check(QTest::qWaitForWindowExposed(&tool, 20000), "het venster verschijnt");
    CheckOnWorkArea(tool, "een venster groter dan het scherm");
  }

  std::printf("%d fouten\n", failures);
  return failures == 0 ? 0 : 1;
}
