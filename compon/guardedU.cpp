// The guarded path of the action and event handlers.
#include "compon/guardedU.h"

#include <QDateTime>
#include <iostream>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "dbengine/dataset/dataSet.h"

namespace {

TGuardLog& Log() {
  static TGuardLog log = [](const std::string& line) { std::cerr << line << std::endl; };
  return log;
}

TGuardShow& Show() {
  static TGuardShow show = [](const std::string& text) { ShowMessageBeep(text); };
  return show;
}

// What the log says of the error: its class as far as known, and its code.
std::string LogLine(const std::exception_ptr& error, const std::string& text) {
  std::string kind = "onbekende fout";
  int code = 0;
  try {
    std::rethrow_exception(error);
  } catch (const EZylAssertion& e) {
    kind = Format("interne fout (%s:%d)", e.File(), e.Line());
  } catch (const EZylError& e) {
    kind = "fout";
    code = e.Code();
  } catch (const std::exception&) {
    kind = "systeemfout";
  } catch (...) {
    // Not an exception class: the line says "onbekende fout".
  }
  const std::string when =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
  std::string line = when + " Palentor " + kind;
  if (code != 0) line += Format(" %d", code);
  return line + ": " + text;
}

}  // namespace

std::string GuardedErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EUserAbort&) {
    return std::string();
  } catch (const EAbort&) {
    return std::string();
  } catch (const std::bad_alloc&) {
    return "Er is niet genoeg geheugen om deze handeling uit te voeren.";
  } catch (const std::exception& e) {
    return ErrorMessageText(e);
  } catch (...) {
    // Not an exception class: the general sentence below.
  }
  return "Er is een onbekende fout opgetreden.";
}

void ReportCurrentError() noexcept {
  const std::exception_ptr error = std::current_exception();
  if (error == nullptr) return;
  try {
    const std::string text = GuardedErrorText(error);
    if (text.empty()) return;
    if (Log()) Log()(LogLine(error, text));
    // Showing may run a modal loop whose own handlers are guarded too.
    if (Show()) Show()(text);
  } catch (...) {
    // Reporting must never raise out of the guard.
  }
}

bool RunGuarded(const std::function<void()>& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    ReportCurrentError();
  }
  return false;
}

TGuardLog SetGuardLog(TGuardLog log) {
  TGuardLog previous = std::move(Log());
  Log() = std::move(log);
  return previous;
}

TGuardShow SetGuardShow(TGuardShow show) {
  TGuardShow previous = std::move(Show());
  Show() = std::move(show);
  return previous;
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentError();
  }
  return false;
}
