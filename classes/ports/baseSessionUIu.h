// The session's user-interface side as non-visual code calls it, and the
// program's standard message calls built on it. Only the user-interface layer
// implements TBaseSessionUI with real windows; a build without windows uses
// the base, which writes messages to standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/progressInfoU.h"

class TProject;
class TProjectList;
class TPrjCompList;
class TIdList;
class TKlant;
class TArtikel;
struct TFormClassInfo;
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

// The system chooser's answer: its modal result and the system chosen.
struct TKiesSysteemResult {
  int modalResult = mrCancel;
  TObject* systeem = nullptr;
};

// The whole contract between non-visual code and the user interface. An
// operation a user interface must provide fails the assertion "<operation>
// is niet geimplementeerd voor deze gebruikersinterface" here; the others
// give the harmless answer of a build without windows (choosers cancel,
// locators are none, progress and popups do nothing).
class TBaseSessionUI : public TObject {
  ZYL_CLASS(TBaseSessionUI, TObject)
 public:
  // The platform's plain message box.
  virtual void ShowMessage(const std::string& text) { std::cerr << text << '\n'; }
  // The platform's standard beep.
  virtual void SystemBeep() {}
  // The busy cursor of a long run: every BeginBusy is followed by one
  // EndBusy, also when the run fails.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}

  // ---- The e-mail question, kept for its answer ----
  virtual int AskEmail() { return Abstract("AskEmail"), mrCancel; }
  virtual std::string GetAskEmailAdres() { return Abstract("GetAskEmailAdres"), std::string(); }
  virtual void FreeAskEmailForm() {}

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

  // A conditional warning (number n of the session's list) under its owner.
  virtual void ShowCondWarning(QWidget* owner, const std::string& caption,
                               const std::vector<std::string>& lines, int n) {
    (void)owner, (void)caption, (void)lines, (void)n;
    Abstract("ShowCondWarning");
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

  // ---- Information forms ----
  // The project's information form; changed tells whether it changed.
  virtual int ShowProjectInfo(TProject& project, bool readOnly, bool flag, QWidget* owner,
                              bool& changed) {
    (void)project, (void)readOnly, (void)flag, (void)owner, (void)changed;
    return Abstract("ShowProjectInfo"), mrCancel;
  }
  virtual int ShowKlantGegevens(TKlant& klant, bool readOnly, bool mode, QWidget* owner) {
    (void)klant, (void)readOnly, (void)mode, (void)owner;
    return mrOk;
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

  // ---- Choosers ----
  virtual int KiesProjectenVoorKlant(TKlant& klant, TProjectList& projecten,
                                     TProjectList& gekozen) {
    (void)klant, (void)projecten, (void)gekozen;
    return mrCancel;
  }
  // The concrete operations that take the new norm value (× 10000).
  virtual int KiesConcrBewerkingen(TPrjCompList& kandidaten, TPrjCompList& gekozen,
                                   int64_t oudeWaarde, int64_t nieuweWaarde) {
    (void)kandidaten, (void)gekozen, (void)oudeWaarde, (void)nieuweWaarde;
    return mrCancel;
  }
  // The form class registered under a user-interface class id; none here.
  virtual const TFormClassInfo* GetFormClass(int classId) {
    (void)classId;
    return nullptr;
  }
  virtual int KiesBewerking(TIdList& bewerkingen, const std::function<void(TObject*)>& callback) {
    (void)bewerkingen, (void)callback;
    return mrCancel;
  }
  virtual void FreeKiesBewerkingForm() {}
  virtual int GetKiesBewerkingResult() { return mrOk; }
  virtual void GetGekozenBewerkingen(TIdList& list) { (void)list; }

  // Locators that bring the user to a spot of the project (the caller owns
  // them): the calculation overview at a column, a quick hours line or price
  // line at a column, a measurement line (with building part and dimension,
  // either may be none), the operations and systems of a line, an invoice,
  // a project, a surcharge, a booking, an invoice's booking, a booking row.
  // None here, but a plain locator for a booking row.
  virtual std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp* element, int kolom) {
    (void)element, (void)kolom;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp* regel, int kolom) {
    (void)regel, (void)kolom;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp* regel,
                                                                        int kolom) {
    (void)regel, (void)kolom;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateOfferteRegelSearcher(TPrjComp* regel, TPrjComp* bouwdeel,
                                                              TObject* afmeting) {
    (void)regel, (void)bouwdeel, (void)afmeting;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateBewerkingenSystemenSearcher(TPrjComp* regel,
                                                                     TPrjComp* bewerking,
                                                                     TObject* afmeting) {
    (void)regel, (void)bewerking, (void)afmeting;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateFactuurSearcher() { return nullptr; }
  virtual std::unique_ptr<TObject> CreateProjectSearcher(TProject& project) {
    (void)project;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateToeslagSearcher(TCalc& calc, TObject& toeslag) {
    (void)calc, (void)toeslag;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateVerbruikSearcher(TPrjComp* verbruik) {
    (void)verbruik;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateFactuurVerbruikSearcher(TPrjComp* verbruik) {
    (void)verbruik;
    return nullptr;
  }
  virtual std::unique_ptr<TObject> CreateVerbruikRegelSearcher(TObject* regel);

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

  // ---- Glass ----
  // The glass-information dialog of a calculation; its modal result (mrOk
  // when confirmed).
  virtual int ShowGlasInfo(TCalc& calc) {
    (void)calc;
    return mrOk;
  }

  // ---- The update dialog: shown, asked, freed ----
  // The installer's address, its description's and the SHA-256 the
  // installer must have.
  virtual int ShowUpdateForm(const std::string& updateAdres, const std::string& infoAdres,
                             const std::string& sha256) {
    (void)updateAdres, (void)infoAdres, (void)sha256;
    return mrOk;
  }
  virtual bool UpdateDownloadOk() { return true; }
  // The full path of the downloaded installer.
  virtual std::string GetUpdateSetupFile() { return std::string(); }
  virtual void FreeUpdateForm() {}

  // The results form class of a project (by calculation kind, accepted
  // extra work and extra work), showing a project's results in it, and the
  // invoices form of a project (the caller shows and frees it).
  virtual TClass GetResultatenFormClass(TProject& project) {
    (void)project;
    return nullptr;
  }
  virtual void ShowResultaten(TProject& project) { (void)project; }
  virtual std::unique_ptr<TObject> CreateFacturenForm(TProject& project) {
    (void)project;
    return nullptr;
  }
  // Shows the errors a project check collected, then FreeForms frees the
  // dialogs kept.
  virtual void ShowProjectErrors(TErrorVisitor& visitor, TProject& project, int mode, int scope) {
    (void)visitor, (void)project, (void)mode, (void)scope;
  }
  virtual void FreeForms() {}

  // The first-number questions of a new invoice series: the number in the
  // edit field (a negative number is refused), on OK the typed number comes
  // back in it; the older form also shows the old series' last number and
  // proposes the next. Answer the modal result.
  virtual int AskStartFactuurNummer(int& nummer) {
    (void)nummer;
    return mrCancel;
  }
  virtual int AskStartFactuurNummerOudeStijl(int oudNummer, int& nummer) {
    (void)oudNummer, (void)nummer;
    return mrOk;
  }

  // ---- Letters ----
  // The user-interface class ids of a letter's preview and editor forms.
  virtual int GetViewerClassId(TIDObject& brief, int n) {
    (void)brief, (void)n;
    return -1;
  }
  virtual int GetEditorClassId(TIDObject& brief, int n) {
    (void)brief, (void)n;
    return -1;
  }
  virtual int executeBrief(TIDObject& brief, int n) {
    (void)brief, (void)n;
    return mrOk;
  }
  virtual int executeFactuurBrief(TIDObject& brief, int n) {
    (void)brief, (void)n;
    return mrOk;
  }
  // Shows the letter's preview for the component (an invoice).
  virtual void ToonBrief(TIDObject& brief, TPrjComp& component) {
    (void)brief, (void)component;
    Abstract("ToonBrief");
  }

  // ---- Old projects to archive, kept for the answer ----
  virtual int KiesOudeProjecten(TProjectList& kandidaten, int n) {
    (void)kandidaten, (void)n;
    return mrCancel;
  }
  virtual TProjectList* GetGekozenOudeProjecten() { return nullptr; }
  virtual void FreeOudeProjectenForm() {}
  // The 32-byte settings block of the periodic check.
  virtual int EditOudeProjectenSettings(uint8_t (&settings)[32]) {
    (void)settings;
    return mrCancel;
  }

  // ---- Questions ----
  // The question dialog: caption, body lines, whether Nee and Afbreken show,
  // and the modal result of the button that has the focus; answers the modal
  // result of the button pressed. A user interface that can be asked
  // overrides these three.
  virtual int Waarschuw(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken, (void)defaultResult;
    return Abstract("Waarschuw"), mrOk;
  }
  // The question with a body of program-authored rich text (the lines joined).
  virtual int WaarschuwMetKeuze(const std::string& caption, const std::vector<std::string>& lines,
                                bool showNee, bool showAfbreken, int defaultResult) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken, (void)defaultResult;
    return Abstract("WaarschuwMetKeuze"), mrOk;
  }
  // The question shown without waiting for an answer.
  virtual void WaarschuwZonderAntwoord(const std::string& caption,
                                       const std::vector<std::string>& lines, bool showNee,
                                       bool showAfbreken) {
    (void)caption, (void)lines, (void)showNee, (void)showAfbreken;
    Abstract("WaarschuwZonderAntwoord");
  }
  virtual int WaarschuwZonderKeuze(const std::string& text, const std::vector<std::string>& lines) {
    (void)text, (void)lines;
    return mrOk;
  }

  // ---- The article chooser, kept for its answer ----
  virtual TArtikel* GetGekozenArtikel() { return nullptr; }
  virtual bool GetSaveArtikelChoice() { return false; }
  virtual int KiesArtikel(const std::vector<std::string>& caption, TObject* object, bool flag,
                          TIdList& artikelen, TObject* bouwdeel) {
    (void)caption, (void)object, (void)flag, (void)artikelen, (void)bouwdeel;
    return mrCancel;
  }
  virtual void FreeKiesArtikelForm() {}

  // ---- Operations and systems ----
  virtual int ShowOngeldigeBewerkingen(TIdList& bewerkingen, TObject* bouwdeel, TObject* object,
                                       bool flag) {
    (void)bewerkingen, (void)bouwdeel, (void)object, (void)flag;
    return mrCancel;
  }
  virtual TKiesSysteemResult KiesSysteem(TObject* object, int n) {
    (void)object, (void)n;
    return {};
  }
  virtual int VraagBewerkingenKopie(int n, TObject* object, int m) {
    (void)n, (void)object, (void)m;
    return mrCancel;
  }

 private:
  static void Abstract(const char* operation) {
    ZYL_ASSERT(false,
               std::string(operation) + " is niet geimplementeerd voor deze gebruikersinterface");
  }
};

// The session's user-interface object; nullptr in a build without one.
inline TBaseSessionUI* gSessionUI = nullptr;

// The session's beep: when there is no session yet or its settings ask for it.
inline void SessionBeep() {
  if ((gSessionRoles.settings == nullptr || gSessionRoles.settings->BeepEnabled()) &&
      gSessionUI != nullptr)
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

// The class library's plain message box: no beep.
inline void ShowPlainMessage(const std::string& text) {
  if (gSessionUI != nullptr)
    gSessionUI->ShowMessage(text);
  else
    std::cerr << text << '\n';
}

// The base of the go-to-spot locators: objects that open the form where a
// found item lives and put the cursor on it. The session's user interface
// makes the concrete ones; the caller owns and frees what it receives.
class TBaseUISearcher : public TObject {
  ZYL_CLASS(TBaseUISearcher, TObject)
 public:
  // Answers whether the spot was reached; a locator that does not know how
  // says so and answers false.
  virtual bool goToSpot() {
    ShowMessageBeep(ClassName() + ".goToSpot is nog niet geïmplementeerd");
    return false;
  }
};

inline std::unique_ptr<TObject> TBaseSessionUI::CreateVerbruikRegelSearcher(TObject* regel) {
  (void)regel;
  return std::make_unique<TBaseUISearcher>();
}

template <class... Args>
void ShowMessageFmtBeep(std::string_view format, const Args&... args) {
  ShowMessageBeep(Format(format, args...));
}

// A warning with one OK button, without beep.
inline void WarningDlg(const std::string& title, const std::string& text) {
  (void)title;
  ShowPlainMessage(text);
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
