// The guarded path: a handler connected through Guarded::connect gets the
// signal's arguments it asks for, and what it raises is shown once in the
// program's words (with the engine's code), logged, and goes no further; a
// user's own abort is silent. The application object's notify catches what
// an event handler raises, and the event loop goes on.
#include "compon/guardedU.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "All/widgets/qtTestApp.h"
#include "All/zylBase.h"
#include "kluis/kluisError.h"

namespace {

// What the guard showed and logged while it lives.
class TGuardRecord {
 public:
  TGuardRecord() {
    show_ = SetGuardShow([this](const std::string& text) { shown.push_back(text); });
    log_ = SetGuardLog([this](const std::string& line) { logged.push_back(line); });
  }
  ~TGuardRecord() {
    SetGuardShow(show_);
    SetGuardLog(log_);
  }
  std::vector<std::string> shown, logged;

 private:
  TGuardShow show_;
  TGuardLog log_;
};

TEST(Guarded, AHandlerGetsItsArgumentsAndWhatItRaisesIsShownOnceAndGoesNoFurther) {
  TestApp();
  TGuardRecord record;
  QComboBox combo;
  combo.addItems({"a", "b", "c"});
  int gekozen = -1;
  Guarded::connect(&combo, &QComboBox::currentIndexChanged, &combo,
                   [&](int index) { gekozen = index; });
  combo.setCurrentIndex(2);
  EXPECT_EQ(gekozen, 2);

  struct TCase {
    const char* name;
    std::function<void()> raise;
    std::string shown;
  };
  const TCase cases[] = {
      {"the program's own", [] { throw EZylException("Kan de klant niet opslaan"); },
       "Kan de klant niet opslaan"},
      {"the engine's, with its code", [] { RaiseTableError(KLUIS_LOCKED, "klant"); },
       "The table 'klant' is already locked by another user"},
      {"an assertion, naming its place", [] { ZYL_ASSERT(false, "geen regel"); }, "geen regel"},
      {"no memory", [] { throw std::bad_alloc(); },
       "Er is niet genoeg geheugen om deze handeling uit te voeren."},
      {"anything else", [] { throw 42; }, "Er is een onbekende fout opgetreden."},
      {"the user's own abort", [] { throw EUserAbort(); }, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    record.shown.clear();
    QAction action;
    bool after = false;
    Guarded::connect(&action, &QAction::triggered, &action, c.raise);
    Guarded::connect(&action, &QAction::triggered, &action, [&] { after = true; });
    EXPECT_NO_THROW(action.trigger());
    // The next handler of the signal still runs.
    EXPECT_TRUE(after);
    if (c.shown.empty()) {
      EXPECT_TRUE(record.shown.empty());
      continue;
    }
    ASSERT_EQ(record.shown.size(), 1u);
    EXPECT_NE(record.shown[0].find(c.shown), std::string::npos) << record.shown[0];
  }
  ASSERT_EQ(record.logged.size(), 5u);
  EXPECT_NE(record.logged[1].find("Palentor fout 10241: "), std::string::npos) << record.logged[1];
  EXPECT_NE(record.logged[2].find("guarded_test.cpp"), std::string::npos) << record.logged[2];
}

TEST(Guarded, AMemberFunctionIsCalledOnTheReceiverUnderTheGuard) {
  TestApp();
  TGuardRecord record;
  struct TReceiver : QObject {
    void Kies(bool aan) {
      if (aan) throw EZylException("niet nu");
      ++calls;
    }
    int calls = 0;
  } receiver;
  QAction action;
  action.setCheckable(true);
  Guarded::connect(&action, &QAction::toggled, &receiver, &TReceiver::Kies);
  action.setChecked(true);
  action.setChecked(false);
  EXPECT_EQ(receiver.calls, 1);
  EXPECT_EQ(record.shown, std::vector<std::string>{"niet nu"});
}

// The application object needs a process of its own (ctest runs each test
// alone); in a run of the whole program it is skipped.
TEST(GuardedApplication, AnEventHandlerThatRaisesIsReportedAndTheEventLoopGoesOn) {
  if (QCoreApplication::instance() != nullptr) GTEST_SKIP() << "needs a process of its own";
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "guarded_test";
  char* argv[] = {name, nullptr};
  TGuardedApplication app(argc, argv);
  TGuardRecord record;
  struct TFailing : QWidget {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw EZylException("Kan het project niet opslaan", 10241);
      return QWidget::event(e);
    }
  } widget;
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
  // A plain timer's handler, not connected through the guard.
  QTimer::singleShot(0, &widget, [] { throw EZylException("Timer kapot"); });
  QTimer::singleShot(50, &widget, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QCoreApplication::exec(), 7);
  EXPECT_EQ(record.shown, (std::vector<std::string>{
                              "Kan het project niet opslaan\nFoutcode: 10241", "Timer kapot"}));
}

}  // namespace
