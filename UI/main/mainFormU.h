// The program's main window: the session's projects in three tabs (one per
// project state), the actions on them, the document menus of the selected
// project and the program's close-down.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>

#include "UI/baseForms/baseFrm.h"

class TZylSession;
class QCloseEvent;

class TMainForm : public TZylBaseForm {
  ZYL_FORM(TMainForm, TZylBaseForm, 1041)
 public:
  // The session must outlive the window; the window never frees it.
  explicit TMainForm(TZylSession& session, QWidget* owner = nullptr);
  ~TMainForm() override;

  bool IsMainForm() override { return true; }
  bool FillsWorkArea() override { return false; }

  // Once, after the start-up form has closed.
  void Prepare();

  // What the window's close box asks: saves the open projects and answers
  // whether the window may close (not while an update check runs).
  bool CloseQuery();
  // Asks CloseQuery and closes; answers whether the window closed. The
  // close-down (layouts, settings, the session's own close) runs once.
  bool CloseMainForm();
  // Called once when the window has closed (after a successful CloseQuery).
  void SetOnClosed(std::function<void()> handler) { onClosed_ = std::move(handler); }
  bool IsClosed() const { return closed_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CloseDown();

  TZylSession& session_;
  std::function<void()> onClosed_;
  bool closed_ = false;
};
