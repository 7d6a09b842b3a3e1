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

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionDataU.h"
#include "classes/progressInfoU.h"

class TProject;
class QWidget;
class TPrjComp;
class TIDObject;
class TErrorVisitor;
class TCalc;

// The class library's modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7 };

inline bool IsOkOrYes(int modalResult) {
  return modalResult == mrOk || modalResult == mrYes;
}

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

  // ---- Questions, popups and progress of the forms' framework ----
  // The question with a body of program-authored rich text (the lines joined).
  virtual int WaarschuwMetKeuze(const std::string& caption, const std::vector<std::string>& lines,
                                bool showNee, bool showAfbreken, int defaultResult) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken, (void)defaultResult;
    ZYL_ASSERT(false, "WaarschuwMetKeuze is niet geimplementeerd voor deze gebruikersinterface");
    return mrOk;
  }
  // The question shown without waiting for an answer.
  virtual void WaarschuwZonderAntwoord(const std::string& caption,
                                       const std::vector<std::string>& lines, bool showNee,
                                       bool showAfbreken) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken;
    ZYL_ASSERT(false,
               "WaarschuwZonderAntwoord is niet geimplementeerd voor deze gebruikersinterface");
  }

  // The one hint window: placed with its text, coloured, shown without
  // taking the focus, hidden.
  virtual void ShowHintForm() { Abstract("ShowHintForm"); }
  virtual void HideHintForm() { Abstract("HideHintForm"); }
  virtual void SetHintFormColor(uint32_t colour) {
    (void)colour;
    Abstract("SetHintFormColor");
  }
  virtual void PlaceHintForm(const std::string& text, int left, int top, int width, int height) {
    (void)text, (void)left, (void)top, (void)width, (void)height;
  }

  // The progress text window: ShowStringForm, steps, FreeStringForm (also
  // on failure). A step outside 0..100 answers false and leaves the gauge.
  virtual void FreeStringForm() {}
  virtual void ShowStringForm() {}
  virtual void BringStringFormToFront() {}
  virtual void HideStringForm() {}
  virtual void SetStringFormDelay(int milliseconds) {
    (void)milliseconds;
    Abstract("SetStringFormDelay");
  }
  virtual int GetStringFormDelay() { return Abstract("GetStringFormDelay"), 0; }
  virtual void SetStringFormText(const std::string& text) {
    (void)text;
    Abstract("SetStringFormText");
  }
  virtual bool ShowStringFormStep(const std::string& text, float percent) {
    (void)text, (void)percent;
    return true;
  }
  virtual bool SetStringFormPosition(float percent) {
    (void)percent;
    return Abstract("SetStringFormPosition"), false;
  }

  // The message popup: created, shown, fed, collapsed, freed.
  virtual void CreateMessageForm() {}
  virtual void FreeMessageForm() {}
  virtual void ShowMessageForm() {}
  virtual void SetMessageFormAutoSize(bool on) { (void)on; }
  // Shows the text and waits that long while the window stays responsive.
  virtual void ShowMessageFor(const std::string& text, int milliseconds) {
    (void)text, (void)milliseconds;
  }
  virtual void CloseMessageForm() {}

  // Progress receivers: one shown inside the owner form, one stand-alone.
  // The caller owns what it receives.
  virtual std::unique_ptr<TBaseProgressInfo> CreateEmbeddedProgressInfo(QWidget* owner) {
    (void)owner;
    Abstract("CreateEmbeddedProgressInfo");
    return nullptr;
  }
  virtual std::unique_ptr<TBaseProgressInfo> CreateProgressInfo() {
    Abstract("CreateProgressInfo");
    return nullptr;
  }

  // ---- Invoices, project checks and letters ----
  // Each default raises an assertion, as above.

  // The first-number questions of a new invoice series: the number in the
  // edit field (a negative number is refused), on OK the typed number comes
  // back in it; the older form also shows the old series' last number and
  // proposes the next. Answer the modal result.
  virtual int AskStartFactuurNummer(int& nummer) {
    (void)nummer;
    ZYL_ASSERT(false,
               "AskStartFactuurNummer is niet geimplementeerd voor deze gebruikersinterface");
    return mrCancel;
  }
  virtual int AskStartFactuurNummerOudeStijl(int oudNummer, int& nummer) {
    (void)oudNummer, (void)nummer;
    ZYL_ASSERT(false,
               "AskStartFactuurNummerOudeStijl is niet geimplementeerd voor deze "
               "gebruikersinterface");
    return mrCancel;
  }
  // Shows the errors a project check collected, then FreeForms frees the
  // dialogs kept.
  virtual void ShowProjectErrors(TErrorVisitor& visitor, TProject& project, int mode, int scope) {
    (void)visitor, (void)project, (void)mode, (void)scope;
    ZYL_ASSERT(false, "ShowProjectErrors is niet geimplementeerd voor deze gebruikersinterface");
  }
  virtual void FreeForms() {}
  // Locators that bring the user to a spot of the project (the caller owns
  // them): the calculation overview at a column, a quick hours line or price
  // line at a column, a measurement line (with building part and dimension,
  // either may be none), the operations and systems of a line, a booking,
  // and an invoice's booking.
  virtual std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp* element, int kolom) {
    return NoSearcher(element, kolom);
  }
  virtual std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp* regel, int kolom) {
    return NoSearcher(regel, kolom);
  }
  virtual std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp* regel,
                                                                        int kolom) {
    return NoSearcher(regel, kolom);
  }
  virtual std::unique_ptr<TObject> CreateOfferteRegelSearcher(TPrjComp* regel, TPrjComp* bouwdeel,
                                                              TObject* afmeting) {
    (void)bouwdeel, (void)afmeting;
    return NoSearcher(regel, 0);
  }
  virtual std::unique_ptr<TObject> CreateBewerkingenSystemenSearcher(TPrjComp* regel,
                                                                     TPrjComp* bewerking,
                                                                     TObject* afmeting) {
    (void)bewerking, (void)afmeting;
    return NoSearcher(regel, 0);
  }
  virtual std::unique_ptr<TObject> CreateVerbruikSearcher(TPrjComp* verbruik) {
    return NoSearcher(verbruik, 0);
  }
  virtual std::unique_ptr<TObject> CreateFactuurVerbruikSearcher(TPrjComp* verbruik) {
    return NoSearcher(verbruik, 0);
  }
  // Shows the letter's preview for the component (an invoice).
  virtual void ToonBrief(TIDObject& brief, TPrjComp& component) {
    (void)brief, (void)component;
    ZYL_ASSERT(false, "ToonBrief is niet geimplementeerd voor deze gebruikersinterface");
  }

  // ---- Glass ----

  // The glass-information dialog of a calculation; its modal result (mrOk
  // when confirmed).
  virtual int ShowGlasInfo(TCalc& calc) {
    (void)calc;
    ZYL_ASSERT(false, "ShowGlasInfo is niet geimplementeerd voor deze gebruikersinterface");
    return mrCancel;
  }

 private:
  static void Abstract(const char* operation) {
    ZYL_ASSERT(false,
               std::string(operation) + " is niet geimplementeerd voor deze gebruikersinterface");
  }
  static std::unique_ptr<TObject> NoSearcher(TPrjComp* element, int kolom) {
    (void)element, (void)kolom;
    ZYL_ASSERT(false, "zoekers zijn niet geimplementeerd voor deze gebruikersinterface");
    return nullptr;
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

inline void WarningDlgLines(const std::string& title, const std::vector<std::string>& lines) {
  WarningDlg(title, JoinLines(lines));
}
inline void WarningDlgArray(const std::string& title, const std::vector<std::string>& texts) {
  WarningDlgLines(title, texts);
}

// Beep, then the question with Ja and Nee; Ja answers mrOk, Nee mrNo.
inline int AskYesNoLines(const std::string& caption, const std::vector<std::string>& lines,
                         int defaultResult) {
  SessionBeep();
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  return gSessionUI->Waarschuw(caption, lines, true, false, defaultResult);
}

inline int AskYesNoArray(const std::string& caption, const std::vector<std::string>& texts,
                         int defaultResult) {
  return AskYesNoLines(caption, texts, defaultResult);
}
inline int AskYesNo(const std::string& caption, const std::string& text, int defaultResult) {
  return AskYesNoLines(caption, {text}, defaultResult);
}

// Beep, then the question with Ja, Nee and Afbreken (mrCancel); the text is
// split into lines at its line breaks.
inline int AskYesNoCancelText(const std::string& caption, const std::string& text,
                              int defaultResult) {
  SessionBeep();
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  TXStringList lines;
  lines.SetText(text);
  return gSessionUI->Waarschuw(caption, lines.ToVector(), true, true, defaultResult);
}
inline int AskYesNoCancelLines(const std::string& caption, const std::vector<std::string>& lines,
                               int defaultResult) {
  return AskYesNoCancelText(caption, JoinLines(lines), defaultResult);
}

// Messages for the developer; shown while messages are enabled (always).
inline void DebugMessage(const std::string& text) {
  ShowMessageBeep(text);
}
template <class... Args>
void DebugMessageFmt(std::string_view format, const Args&... args) {
  ShowMessageFmtBeep(format, args...);
}
inline void DebugWarningLines(const std::string& title, const std::vector<std::string>& lines) {
  WarningDlgLines(title, lines);
}

// For the actions of features this version does not have.
inline void ShowNotFinished() {
  ShowMessageBeep("Dit is nog niet helemaal af. " + std::string(LineBreak) +
                  "Deze optie wordt zo snel mogelijk af gemaakt.");
}

// Shows a validation message unless it is empty after trimming; answers
// whether it showed one.
inline bool ShowIfNotEmpty(const std::string& text) {
  if (TrimText(text).empty()) return false;
  ShowMessageBeep(text);
  return true;
}
