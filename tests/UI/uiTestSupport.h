// Test doubles for the forms: a modal runner that plays the user's part from
// a script, a session user interface that records messages, and a session
// whose form services (remembered state, conditional warnings) are in memory.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/modalRunner.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/recordingUI.h"
#include "tests/classes/fakes/StubSessionRoles.h"

// Each modal run shows the form (so its activation and initialisation run),
// then plays the next scripted step on it; the step ends the run with a
// button, a key or SetModalResult. A step that leaves the form open fails
// the test and the run answers 0.
class TScriptedRunner : public TModalRunner {
 public:
  using TStep = std::function<void(QDialog& form)>;
  TScriptedRunner() { previous_ = SetModalRunner(this); }
  ~TScriptedRunner() override { SetModalRunner(previous_); }

  void Then(TStep step) { steps_.push_back(std::move(step)); }
  int Runs() const { return runs_; }
  bool Done() const { return steps_.empty(); }
  // The forms run application-modal, as exec() runs them: the window system
  // refuses input to every window that is not theirs (send the events
  // through the window, QTest's QWindow overloads, to see it).
  void AlsModaal(bool on) { modaal_ = on; }

  int RunModal(QDialog& form) override {
    ++runs_;
    form.setResult(0);
    if (modaal_ && form.windowModality() == Qt::NonModal)
      form.setWindowModality(Qt::ApplicationModal);
    form.show();
    QApplication::processEvents();
    QApplication::processEvents();
    if (steps_.empty()) {
      ADD_FAILURE() << "no scripted step for " << form.windowTitle().toStdString();
      form.done(0);
      return 0;
    }
    TStep step = std::move(steps_.front());
    steps_.pop_front();
    step(form);
    QApplication::processEvents();
    if (form.isVisible()) {
      ADD_FAILURE() << "the step left " << form.windowTitle().toStdString() << " open";
      form.done(0);
      return 0;
    }
    return form.result();
  }

 private:
  TModalRunner* previous_;
  std::deque<TStep> steps_;
  int runs_ = 0;
  bool modaal_ = false;
};

// Whether the editor's first paragraph stands at its size on the screen (a
// 12 pt line is some 16 pixels high), not at the size the document is
// measured in for paper, twenty times larger.
inline bool TextAtScreenSize(const QTextEdit* editor) {
  const QTextDocument* doc = editor->document();
  const double hoogte = doc->documentLayout()->blockBoundingRect(doc->begin()).height();
  return hoogte > 0 && hoogte < 3 * QFontMetrics(editor->font()).height();
}

// Presses a key on the form's focused control (or the form).
inline void PressKey(QDialog& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != &form) target = &form;
  QTest::keyClick(target, key, mods);
}

// A session with the forms' services in memory, fixed settings and no
// catalogue beyond an absent unit handler.
class TFormsSession : public TStubSessionSettings,
                      public TStubSessionCatalogue,
                      public TSessionForms,
                      public TStubSessionProjects {
 public:
  TFormsSession() : previous_(gSessionRoles) { gSessionRoles = SessionRolesOf(*this); }
  ~TFormsSession() override { gSessionRoles = previous_; }
  TFormsSession(const TFormsSession&) = delete;
  TFormsSession& operator=(const TFormsSession&) = delete;

  std::string NewCodeFor(const TIDObject&) override { return ""; }
  int GetStandaardLengteEenheidId() override { return 0; }
  void SetStandaardLengteEenheidId(int) override {}
  TUnitHandler* GetUnitHandler() override { return nullptr; }
  bool BeepEnabled() override { return false; }
  std::string GetDocumentenDir() override { return "/tmp/"; }
  int NextVolgnummer() override { return 1; }
  TMoney GetStandaardUurloon(int) override { return 0; }
  TMoney GetStandaardPercMatKosten() override { return 0; }
  TMoney GetBtwPercentage() override { return 0; }

  TMemento* GetFormState(int classId, int id) override { return states.GetMemento(classId, id); }
  std::string GetHelpNetUrl() override { return helpUrl; }
  bool GetCondWarningText(int n, std::vector<std::string>& lines, std::string& caption) override {
    auto it = warnings.find(n);
    if (it == warnings.end()) return false;
    lines = it->second;
    caption = "Let op";
    return true;
  }
  bool CondWarningEnabled(int n) override {
    auto it = enabled.find(n);
    return it == enabled.end() ? true : it->second;
  }
  void SetCondWarningEnabled(int n, bool on) override { enabled[n] = on; }

  TConcrmementoHandler states;
  std::string helpUrl = "https://help.example.invalid/vraag";
  std::map<int, std::vector<std::string>> warnings;
  std::map<int, bool> enabled;

 private:
  TSessionRoles previous_;
};
