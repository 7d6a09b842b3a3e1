// The scripted walk of the test-only automation hook.
#include "app/automationU.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>

#include "compon/MyGrids.h"
#include "compon/zylButtons.h"

namespace {

// Also the amount a failed try adds to waited_, so patience is counted in tries, not clock time:
// 600 failures reach 30000, and the 601st exceeds it.
constexpr int kStepMs = 50;
constexpr int kPatienceMs = 30000;

// Script captions are compared with this stripped form, so a button labelled "&Save" is written
// "Save" in the script.
QString Caption(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('&'));
  return plain;
}

// Plays the script from a timer: a tick tries the current line, and a line that cannot be done yet
// is tried again on the next tick. Most input is queued through Act, so it runs after the tick has
// ended and the timer can go on ticking inside the event loop of a dialog that input opens.
class TAutomation : public QObject {
 public:
  // A child of the application: it lives as long as the program.
  TAutomation(QStringList lines, const QString& logName)
      : QObject(qApp), lines_(std::move(lines)), log_(logName) {
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    // A filter on the application object sees the events of the program's GUI objects, so windows
    // are recorded whoever creates them. Windows shown before this point are not in shown_.
    qApp->installEventFilter(this);
    timer_.setInterval(kStepMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
    timer_.start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Menus are windows to Qt as well; they and untitled windows are left out of the record.
      if (widget != nullptr && widget->isWindow() && !widget->windowTitle().isEmpty() &&
          qobject_cast<QMenu*>(widget) == nullptr) {
        // Titles are not removed when a window closes, since expect-unseen asks about the whole
        // run so far.
        shown_.append(widget->windowTitle());
        Log(QStringLiteral("shown ") + widget->windowTitle());
        // What a message says, for the test's report.
        if (auto* box = qobject_cast<QMessageBox*>(widget))
          Log(QStringLiteral("says ") + box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
      }
    }
    // False lets the event travel on to its receiver; true would swallow it.
    return false;
  }

 private:
  void Log(const QString& line) {
    log_.write((line + QLatin1Char('\n')).toUtf8());
    // Flushed per line so that a test can follow the log while the program still runs, and has the
    // last line if it ends abruptly.
    log_.flush();
  }

  // The window with the title that is in front: the modal one when there
  // is one, else any visible one.
  // The modal window or a window it owns (a tool window it opened), which
  // takes input beside it.
  static bool InFront(const QWidget* w, const QWidget* modal) {
    // Starts at the widget itself, so the modal window counts as being in front too.
    for (; w != nullptr; w = w->parentWidget())
      if (w == modal) return true;
    return false;
  }

  QWidget* WindowTitled(const QString& title) const {
    auto matches = [&title](QWidget* w) {
      // With "Order*" the star is cut off and "Order 12" matches; without a star the title must be
      // equal.
      return title.endsWith(QLatin1Char('*')) ? w->windowTitle().startsWith(title.chopped(1))
                                              : w->windowTitle() == title;
    };
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (matches(modal)) return modal;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && matches(w) && InFront(w, modal)) return w;
      // A matching window outside the modal one is not returned, so a window command waits until
      // the dialog has closed.
      return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && matches(w)) return w;
    return nullptr;
  }

  QWidget* Named(const QString& name) const {
    if (window_ == nullptr) return nullptr;
    // Hidden or disabled widgets are passed over, so a command waits for its target to become
    // usable. The search covers descendants of window_, not window_ itself.
    for (QWidget* w : window_->findChildren<QWidget*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    // A button of the action of that name.
    for (QAction* action : window_->findChildren<QAction*>(name)) {
      if (!action->isEnabled()) continue;
      // The script may name the action while the button has another object name, so the button is
      // found by the action it carries.
      for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->defaultAction() == action)
          return w;
        if (auto* zyl = dynamic_cast<TZylButtonBase*>(w); zyl && zyl->Action() == action) return w;
      }
    }
    return nullptr;
  }

  TMyStringGrid* Grid(const QString& name) const {
    // Null both when nothing usable has the name and when the widget is of another type; the cell
    // commands then try it as a plain item view.
    return dynamic_cast<TMyStringGrid*>(Named(name));
  }

  static QString Shows(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
    // A checkable button is compared by its state, "1" or "0", and a plain one by its text,
    // ampersands included. Widgets of other kinds give an empty string.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      return button->isCheckable() ? QString::number(button->isChecked() ? 1 : 0) : button->text();
    return QString();
  }

  // Runs the user's act once the step is done: an act that opens a modal
  // window stays in its loop, and the walk goes on in there.
  void Act(std::function<void()> act) { QTimer::singleShot(0, this, std::move(act)); }

  void Fail(const QString& why) {
    Log(QStringLiteral("fail %1: %2").arg(line_ + 1).arg(why));
    // No more ticks come, so the lines after the failing one are not tried; line_ stays on it.
    timer_.stop();
  }

  void Step() {
    // cellfor processes events in the middle of a try, which can deliver another timer tick.
    // Without this guard that tick would start the same line a second time.
    if (busy_) return;
    busy_ = true;
    StepOnce();
    busy_ = false;
  }

  void StepOnce() {
    while (line_ < lines_.size() &&
           (lines_[line_].trimmed().isEmpty() || lines_[line_].startsWith(QLatin1Char('#'))))
      ++line_;
    if (line_ >= lines_.size()) {
      Log(QStringLiteral("done"));
      timer_.stop();
      return;
    }
    // Fields are split at single tabs and are not trimmed, so two tabs in a row make an empty
    // field. Reading a missing field with value() also gives an empty string.
    const QStringList f = lines_[line_].split(QLatin1Char('\t'));
    if (!Try(f)) {
      waited_ += kStepMs;
      if (waited_ > kPatienceMs) Fail(QStringLiteral("no ") + lines_[line_] + Why(f));
      return;
    }
    // For commands that use Act this is logged when the input has been queued, before it is
    // delivered. The number counts blank and comment lines too, so it matches the script's own
    // line numbers.
    Log(QStringLiteral("ok %1 %2").arg(line_ + 1).arg(f.value(0)));
    ++line_;
    waited_ = 0;
  }

  // What stood in the way of a command that could not be done.
  QString Why(const QStringList& f) const {
    QString why = QStringLiteral(" (in front: ");
    QWidget* modal = QApplication::activeModalWidget();
    why += modal != nullptr ? modal->windowTitle() : QStringLiteral("no modal window");
    if (window_ != nullptr) {
      // Counts hidden and disabled widgets as well: 0 means the name is absent, a higher number
      // that the widget exists but was not usable.
      why += QStringLiteral("; widgets named so: %1")
                 .arg(window_->findChildren<QWidget*>(f.value(1)).size());
      for (QAction* a : window_->findChildren<QAction*>(f.value(1)))
        why += QStringLiteral("; action %1").arg(a->isEnabled() ? "enabled" : "disabled");
    }
    return why + QLatin1Char(')');
  }

  // Whether the command could be done now (and was).
  bool Try(const QStringList& f) {
    // True moves the walk to the next line. False leaves the line to be tried again on the next
    // tick, unless Fail has stopped the timer.
    const QString& c = f.value(0);
    if (c == QLatin1String("window")) {
      QWidget* w = WindowTitled(f.value(1));
      if (w == nullptr || !w->isVisible()) return false;
      window_ = w;
      return true;
    }
    if (c == QLatin1String("wait")) {
      // A wait spans several tries; the flag keeps later tries from pushing the end time forward.
      // Those tries count against the patience like others.
      if (!waitStarted_) {
        waitStarted_ = true;
        waitUntil_ = QTime::currentTime().addMSecs(f.value(1).toInt());
      }
      if (QTime::currentTime() < waitUntil_) return false;
      waitStarted_ = false;
      return true;
    }
    if (c == QLatin1String("ready")) {
      Log(QStringLiteral("ready ") + f.value(1));
      return true;
    }
    if (c == QLatin1String("expect-unseen")) {
      // Compares whole titles, without the "*" form, and looks back only: a window shown after
      // this line is not noticed by it.
      if (shown_.contains(f.value(1))) {
        Fail(QStringLiteral("shown: ") + f.value(1));
        return false;
      }
      return true;
    }
    // The rest works in the current window, which must still be in front.
    if (window_ == nullptr || !window_->isVisible()) return false;
    // A dialog that window_ does not belong to blocks the command, as it would block a user; the
    // line waits until it closes.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && !InFront(window_, modal))
      return false;
    if (c == QLatin1String("click")) {
      QWidget* w = Named(f.value(1));
      if (w == nullptr) return false;
      // The widget may be destroyed between this try and the queued click; the QPointer is null
      // then and the click is dropped.
      QPointer<QWidget> target(w);
      Act([target] {
        if (target) QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
      });
      return true;
    }
    if (c == QLatin1String("press")) {
      QAbstractButton* button = nullptr;
      // There is no break, so when several usable buttons share the caption the last one found is
      // pressed.
      for (QAbstractButton* b : window_->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && Caption(b->text()) == f.value(1)) button = b;
      if (button == nullptr) return false;
      QPointer<QWidget> target(button);
      Act([target] {
        if (target) QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
      });
      return true;
    }
    if (c == QLatin1String("typefocus")) {
      QWidget* w = QApplication::focusWidget();
      // Focus in another window is no failure; the command waits until a control of window_ has
      // it.
      if (w == nullptr || w->window() != window_) return false;
      const QString text = f.value(1);
      QPointer<QWidget> target(w);
      Act([target, text] {
        if (!target) return;
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        // Deleting separately from typing means an empty text field in the script simply clears
        // the control.
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
      });
      return true;
    }
    if (c == QLatin1String("menu")) return Menu(f.mid(1));
    if (c == QLatin1String("type")) {
      QWidget* w = Named(f.value(1));
      if (w == nullptr) return false;
      const QString text = f.value(2);
      QPointer<QWidget> target(w);
      Act([target, text] {
        if (!target) return;
        // Clicks near the left edge rather than in the centre, clear of the arrows that combo and
        // spin boxes have at their right in a left-to-right layout.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
      });
      return true;
    }
    if (c == QLatin1String("key")) {
      QWidget* w =
          f.value(1) == QLatin1String(".") ? QApplication::focusWidget() : Named(f.value(1));
      // With no such widget, or no focus, the keys go to the window itself, so this command does
      // not wait for a name to appear.
      if (w == nullptr) w = window_;
      const QKeySequence keys(f.value(2));
      // Waiting would not make a missing key field appear, so this ends the walk at once.
      if (keys.isEmpty()) {
        Fail(QStringLiteral("no keys: ") + f.value(2));
        return false;
      }
      // Keys go to the window in front, as a user's do: the window's
      // shortcuts answer only there (a server without a window manager does
      // not give a window back its focus when a dialog closes).
      if (QApplication::activeWindow() != w->window()) {
        // Activation is a request that may take effect later; returning false lets the next tick
        // check whether it has.
        w->window()->activateWindow();
        return false;
      }
      QPointer<QWidget> target(w);
      // Takes the first combination only: of "Ctrl+K, Ctrl+C" just Ctrl+K is sent.
      const QKeyCombination key = keys[0];
      Act([target, key] {
        if (target) QTest::keyClick(target, key.key(), key.keyboardModifiers());
      });
      return true;
    }
    if (c == QLatin1String("cell") || c == QLatin1String("dblcell")) {
      // Our grids count their header row; a plain table (the macro chooser's)
      // its first data row as 0.
      QRect cell;
      QAbstractItemView* view = nullptr;
      const int col = f.value(2).toInt(), row = f.value(3).toInt();
      if (TMyStringGrid* grid = Grid(f.value(1))) {
        view = grid;
        cell = grid->CellRect(col, row);
      } else if ((view = qobject_cast<QAbstractItemView*>(Named(f.value(1)))) != nullptr) {
        const QModelIndex index = view->model()->index(row, col);
        // Scrolling has to come before visualRect, whose result depends on the scroll position.
        view->scrollTo(index);
        cell = view->visualRect(index);
      }
      if (view == nullptr) return false;
      // An item view takes its mouse input on the viewport, and the cell rectangle is in viewport
      // coordinates.
      QPointer<QWidget> viewport(view->viewport());
      const bool twice = c == QLatin1String("dblcell");
      Act([viewport, cell, twice] {
        if (!viewport) return;
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        if (twice) QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
      });
      return true;
    }
    if (c == QLatin1String("cellfor")) {
      // The user clicks the filled cells in reading order until the action
      // is offered.
      TMyStringGrid* grid = Grid(f.value(1));
      QAction* action = window_->findChild<QAction*>(f.value(2));
      if (grid == nullptr || action == nullptr) return false;
      // Starts at 1 to skip the header row and column 0. A grid with 3 columns and 3 rows is
      // clicked at (1,1), (2,1), (1,2), (2,2). The clicks are sent directly, not through Act,
      // because the action's state must be read after each one.
      for (int row = 1; row < grid->RowCount(); ++row)
        for (int col = 1; col < grid->ColCount(); ++col) {
          if (grid->Cells(col, row).empty() || !grid->CellRect(col, row).isValid()) continue;
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                            grid->CellRect(col, row).center());
          // What the click makes of the cell may come in a queued call.
          QApplication::processEvents();
          if (action->isEnabled()) return true;
        }
      // Reached after every filled cell has been tried, so the walk ends here instead of starting
      // the clicks again.
      Fail(QStringLiteral("no cell offers ") + f.value(2));
      return false;
    }
    if (c == QLatin1String("colwidth")) {
      TMyStringGrid* grid = Grid(f.value(1));
      if (grid == nullptr) return false;
      QHeaderView* header = grid->horizontalHeader();
      const int col = f.value(2).toInt();
      // The last pixel inside the column, where the header's resize grip is. A column at 100 that
      // is 80 wide gives 179; a dx of 30 drags through 194 to 209, and a negative dx narrows the
      // column.
      const int edge = header->sectionViewportPosition(col) + header->sectionSize(col) - 1;
      const QPoint from(edge, header->height() / 2);
      const QPoint to = from + QPoint(f.value(3).toInt(), 0);
      QPointer<QWidget> target(header->viewport());
      Act([target, from, to] {
        if (!target) return;
        QTest::mouseMove(target, from);
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::mouseMove(target, (from + to) / 2);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
      });
      return true;
    }
    if (c == QLatin1String("expect-hidden")) {
      // Named() would skip hidden widgets, so the search is done directly. An absent name waits,
      // but one visible widget among those found fails at once.
      const QList<QWidget*> found = window_->findChildren<QWidget*>(f.value(1));
      if (found.isEmpty()) return false;
      for (QWidget* w : found)
        if (w->isVisible()) {
          Fail(QStringLiteral("shown: ") + f.value(1));
          return false;
        }
      return true;
    }
    if (c == QLatin1String("expect")) {
      QWidget* w = Named(f.value(1));
      if (w == nullptr) return false;
      // Only the widget's presence is waited for; a wrong text fails on the first look.
      if (Shows(w) != f.value(2)) {
        // Both values go into one arg() call, so a "%2" inside the name is not taken for a
        // placeholder.
        Fail(QStringLiteral("%1 shows \"%2\"").arg(f.value(1), Shows(w)));
        return false;
      }
      return true;
    }
    if (c == QLatin1String("note-colwidth")) {
      TMyStringGrid* grid = Grid(f.value(1));
      if (grid == nullptr) return false;
      Log(QStringLiteral("noted-colwidth %1").arg(grid->ColWidths(f.value(2).toInt())));
      return true;
    }
    if (c == QLatin1String("expect-colwidth")) {
      TMyStringGrid* grid = Grid(f.value(1));
      if (grid == nullptr) return false;
      const int width = grid->ColWidths(f.value(2).toInt());
      if (std::abs(width - f.value(3).toInt()) > 2) {
        // A loaded machine may show the window before its stored widths
        // are laid out: the width is looked at again for a tenth of the
        // patience (some three seconds) before it counts as wrong.
        if (waited_ + kStepMs <= kPatienceMs / 10) return false;
        Fail(QStringLiteral("column %1 is %2 wide").arg(f.value(2)).arg(width));
        return false;
      }
      return true;
    }
    if (c == QLatin1String("grab")) {
      // Renders the widget itself, not the screen, so windows lying over it are not in the
      // picture. The file name's extension decides the format.
      window_->grab().save(f.value(1));
      return true;
    }
    // Reached once a current window is in front; until then an unknown word just waits like the
    // other commands.
    Fail(QStringLiteral("unknown command ") + c);
    return false;
  }

  // The menu bar's menu, then each caption of the path in the menu the one
  // before it opens; the last one is clicked.
  bool Menu(const QStringList& path) {
    auto* bar = window_->findChild<QMenuBar*>();
    if (bar == nullptr || path.size() < 2) return false;
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
      if (a->menu() != nullptr && Caption(a->text()) == path.first()) menuAction = a;
    if (menuAction == nullptr) return false;
    // The whole path is resolved before the first click, so the command can wait for a disabled
    // item without leaving menus open. menus[i] is the menu that holds items[i]: for File, Export,
    // PDF the menus are File and Export, the items Export and PDF.
    QList<QPointer<QMenu>> menus{menuAction->menu()};
    QList<QAction*> items;
    for (int i = 1; i < path.size(); ++i) {
      QAction* item = nullptr;
      for (QAction* a : menus.last()->actions())
        if (!a->isSeparator() && Caption(a->text()) == path[i] && a->isEnabled()) item = a;
      // An item before the last must have a sub-menu, or the path cannot go on.
      if (item == nullptr || (i + 1 < path.size() && item->menu() == nullptr)) return false;
      items.append(item);
      if (i + 1 < path.size()) menus.append(item->menu());
    }
    QPointer<QMenuBar> barPtr(bar);
    const QPoint at = bar->actionGeometry(menuAction).center();
    Act([this, barPtr, at, menus, items] {
      if (!barPtr) return;
      QTest::mouseClick(barPtr, Qt::LeftButton, {}, at);
      ClickOnceShown(menus, items, 0);
    });
    return true;
  }

  // Each menu opens as a popup; its item is clicked once it shows (a
  // sub-menu's item opens the next).
  void ClickOnceShown(const QList<QPointer<QMenu>>& menus, const QList<QAction*>& items, int i) {
    // Gives the popup 200 ms to show, and again for each sub-menu, so a path with two items takes
    // at least 400 ms after the click on the bar.
    QTimer::singleShot(200, this, [this, menus, items, i] {
      const QPointer<QMenu>& menu = menus[i];
      if (!menu || !menu->isVisible()) return;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[i]).center());
      if (i + 1 < items.size()) ClickOnceShown(menus, items, i + 1);
    });
  }

  QStringList lines_;
  QFile log_;
  QTimer timer_;
  QStringList shown_;
  // Becomes null by itself when the window is destroyed; the commands that need a window then wait
  // for a new window command.
  QPointer<QWidget> window_;
  // Zero-based index into lines_; the log adds 1.
  int line_ = 0;
  // Milliseconds of failed tries on the current line, set back to 0 when it succeeds.
  int waited_ = 0;
  bool busy_ = false;
  bool waitStarted_ = false;
  QTime waitUntil_;
};

}  // namespace

void StartAutomation() {
  const QByteArray script = qgetenv("PALENTOR_AUTOMATION");
  if (script.isEmpty()) return;
  QFile file(QString::fromLocal8Bit(script));
  QStringList lines;
  // Text mode turns Windows line ends into plain ones, so no carriage return sticks to a line's
  // last field.
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  QString logName = QString::fromLocal8Bit(qgetenv("PALENTOR_AUTOMATION_LOG"));
  if (logName.isEmpty()) logName = file.fileName() + QStringLiteral(".log");
  // The application becomes the parent and deletes it, so the QApplication must exist before this
  // call.
  new TAutomation(std::move(lines), logName);
}
