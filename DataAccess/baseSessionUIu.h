// The session's user-interface side as non-visual code calls it, and the
// program's standard message calls built on it. Only the user-interface layer
// implements TBaseSessionUI with real windows; a build without windows uses
// the base, which writes messages to standard error.
#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "DataAccess/baseSessionDataU.h"

class TProject;
class TCalc;

// The class library's modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7 };

class TBaseSessionUI : public TObject {
  ZYL_CLASS(TBaseSessionUI, TObject)
 public:
  // The platform's plain message box.
  virtual void ShowMessage(const std::string& text) { std::cerr << text << '\n'; }
  // The platform's standard beep.
  virtual void SystemBeep() {}

  // The question dialog: caption, body lines, whether Nee and Afbreken show,
  // and the modal result of the button that has the focus; answers the modal
  // result of the button pressed. A descendant that can be asked must override
  // it.
  virtual int Waarschuw(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken, (void)defaultResult;
    ZYL_ASSERT(false, "Waarschuw is niet geimplementeerd voor deze gebruikersinterface");
    return mrOk;
  }

  // The results form class of a project (by calculation kind, accepted
  // extra work and extra work), showing a project's results in it, and the
  // invoices form of a project (the caller shows and frees it). A user
  // interface with forms overrides them.
  virtual TClass GetResultatenFormClass(TProject& project) {
    (void)project;
    ZYL_ASSERT(false,
               "GetResultatenFormClass is niet geimplementeerd voor deze gebruikersinterface");
    return nullptr;
  }
  virtual void ShowResultaten(TProject& project) {
    (void)project;
    ZYL_ASSERT(false, "ShowResultaten is niet geimplementeerd voor deze gebruikersinterface");
  }
  virtual std::unique_ptr<TObject> CreateFacturenForm(TProject& project) {
    (void)project;
    ZYL_ASSERT(false, "CreateFacturenForm is niet geimplementeerd voor deze gebruikersinterface");
    return nullptr;
  }

  // ---- Glass ----

  // The glass-information dialog of a calculation; its modal result (mrOk
  // when confirmed).
  virtual int ShowGlasInfo(TCalc& calc) {
    (void)calc;
    ZYL_ASSERT(false, "ShowGlasInfo is niet geimplementeerd voor deze gebruikersinterface");
    return mrCancel;
  }
};

// The session's user-interface object; nullptr in a build without one.
inline TBaseSessionUI* gSessionUI = nullptr;

// The session's beep: when there is no session yet or its settings ask for it.
inline void SessionBeep() {
  if ((gSessionData == nullptr || gSessionData->BeepEnabled()) && gSessionUI != nullptr)
    gSessionUI->SystemBeep();
}

// The program's standard message: the beep, then the plain message box.
inline void ShowMessageBeep(const std::string& text) {
  SessionBeep();
  if (gSessionUI != nullptr)
    gSessionUI->ShowMessage(text);
  else
    std::cerr << text << '\n';
}

template <class... Args>
void ShowMessageFmtBeep(std::string_view format, const Args&... args) {
  ShowMessageBeep(Format(format, args...));
}

// A warning with one OK button, without beep.
inline void WarningDlg(const std::string& title, const std::string& text) {
  (void)title;
  if (gSessionUI != nullptr)
    gSessionUI->ShowMessage(text);
  else
    std::cerr << text << '\n';
}

// Beep, then the question with Ja and Nee; Ja answers mrOk, Nee mrNo.
inline int AskYesNoLines(const std::string& caption, const std::vector<std::string>& lines,
                         int defaultResult) {
  SessionBeep();
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  return gSessionUI->Waarschuw(caption, lines, true, false, defaultResult);
}
