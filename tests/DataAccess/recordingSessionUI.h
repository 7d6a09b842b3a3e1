// The session's user interface for the data-layer tests: every call is
// recorded as one line ("ShowMessage|text", "ShowStringFormStep|text|65"),
// answers come from a script by operation name (else the base answer), and
// it is the session's user interface while it lives.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"

// Instances must be destroyed in the reverse order of their creation, since each puts back the
// interface it found. A test that needs a dialog to fill in a result derives from this class and
// overrides that one call.
class TRecordingSessionUI : public TBaseSessionUI {
 public:
  TRecordingSessionUI() : previous_(gSessionUI) { gSessionUI = this; }
  ~TRecordingSessionUI() override { gSessionUI = previous_; }
  // A copy would not register itself, yet its destructor would still reset gSessionUI.
  TRecordingSessionUI(const TRecordingSessionUI&) = delete;
  TRecordingSessionUI& operator=(const TRecordingSessionUI&) = delete;

  // In order of calling. It grows until the test clears it, so clear it between rounds that count
  // calls.
  std::vector<std::string> calls;
  // Answers by operation name.
  std::map<std::string, int> answers;
  // Runs while a timed message stands, as the program's message window
  // runs the events meanwhile.
  std::function<void()> whileMessageStands;

  // The calls of one operation, without its name.
  std::vector<std::string> CallsOf(const std::string& operation) const {
    // Matches the bare name or the name followed by "|", so "Waarschuw" does not pick up
    // "WaarschuwMetKeuze|...". A call without parameters yields an empty string, which lets size()
    // count it.
    std::vector<std::string> found;
    for (const std::string& c : calls)
      if (c == operation)
        found.push_back("");
      else if (c.rfind(operation + "|", 0) == 0)
        found.push_back(c.substr(operation.size() + 1));
    return found;
  }

  void ShowMessage(const std::string& text) override { Record("ShowMessage|" + text); }
  void SystemBeep() override { Record("SystemBeep"); }
  void BeginBusy() override { Record("BeginBusy"); }
  void EndBusy() override { Record("EndBusy"); }
  int AskEmail() override { return Answer("AskEmail", mrCancel); }
  // The comma operator records first and then returns the value, because Record itself returns
  // nothing. The same form recurs below.
  std::string GetAskEmailAdres() override { return Record("GetAskEmailAdres"), adres; }
  void FreeAskEmailForm() override { Record("FreeAskEmailForm"); }
  void ShowHintForm() override { Record("ShowHintForm"); }
  void HideHintForm() override { Record("HideHintForm"); }
  void SetHintFormColor(uint32_t colour) override {
    Record(Format("SetHintFormColor|%d", int(colour)));
  }
  void PlaceHintForm(const std::string& text, int left, int top, int width, int height) override {
    Record(Format("PlaceHintForm|%s|%d|%d|%d|%d", text, left, top, width, height));
  }
  void ShowCondWarning(QWidget*, const std::string& caption, const std::vector<std::string>& lines,
                       int n) override {
    Record(Format("ShowCondWarning|%s|%s|%d", caption, JoinLines(lines), n));
  }
  void FreeStringForm() override { Record("FreeStringForm"); }
  void ShowStringForm() override { Record("ShowStringForm"); }
  void BringStringFormToFront() override { Record("BringStringFormToFront"); }
  void HideStringForm() override { Record("HideStringForm"); }
  void SetStringFormDelay(int ms) override { Record(Format("SetStringFormDelay|%d", ms)); }
  int GetStringFormDelay() override { return Answer("GetStringFormDelay", 0); }
  void SetStringFormText(const std::string& text) override { Record("SetStringFormText|" + text); }
  // The line holds the percentage cut to a whole number, but the result uses the exact one: 100.4
  // is recorded as 100 and still returns false.
  bool ShowStringFormStep(const std::string& text, float percent) override {
    Record(Format("ShowStringFormStep|%s|%d", text, int(percent)));
    return percent >= 0 && percent <= 100;
  }
  bool SetStringFormPosition(float percent) override {
    Record(Format("SetStringFormPosition|%d", int(percent)));
    return percent >= 0 && percent <= 100;
  }
  int ShowProjectInfo(TProject&, bool readOnly, bool flag, QWidget*, bool& changed) override {
    // The presence of this extra key is what counts; even with the value 0 it sets changed.
    // Without it changed becomes false, so the caller does not keep an old value.
    changed = answers.count("ShowProjectInfo.changed") > 0;
    return Answer(Format("ShowProjectInfo|%s|%s", BoolToStr(readOnly), BoolToStr(flag)), mrCancel);
  }
  int ShowKlantGegevens(TKlant&, bool readOnly, bool mode, QWidget*) override {
    return Answer(Format("ShowKlantGegevens|%s|%s", BoolToStr(readOnly), BoolToStr(mode)), mrOk);
  }
  void CreateMessageForm() override { Record("CreateMessageForm"); }
  void FreeMessageForm() override { Record("FreeMessageForm"); }
  void ShowMessageForm() override { Record("ShowMessageForm"); }
  void SetMessageFormAutoSize(bool on) override {
    Record("SetMessageFormAutoSize|" + BoolToStr(on));
  }
  // Recorded before the callback runs, so calls made by the callback come after this line in
  // calls.
  void ShowMessageFor(const std::string& text, int ms) override {
    Record(Format("ShowMessageFor|%s|%d", text, ms));
    if (whileMessageStands) whileMessageStands();
  }
  void CloseMessageForm() override { Record("CloseMessageForm"); }
  // Without a script the caller's own defaultResult is the answer, as for WaarschuwMetKeuze. The
  // two have separate keys, so a script for one does not answer the other.
  int Waarschuw(const std::string& caption, const std::vector<std::string>& lines, bool showNee,
                bool showAfbreken, int defaultResult) override {
    return Answer(Format("Waarschuw|%s|%s|%s|%s|%d", caption, JoinLines(lines), BoolToStr(showNee),
                         BoolToStr(showAfbreken), defaultResult),
                  defaultResult);
  }
  int WaarschuwMetKeuze(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) override {
    return Answer(Format("WaarschuwMetKeuze|%s|%s|%s|%s|%d", caption, JoinLines(lines),
                         BoolToStr(showNee), BoolToStr(showAfbreken), defaultResult),
                  defaultResult);
  }
  // The two flags are not recorded, so a test cannot check them here.
  void WaarschuwZonderAntwoord(const std::string& caption, const std::vector<std::string>& lines,
                               bool, bool) override {
    Record(Format("WaarschuwZonderAntwoord|%s|%s", caption, JoinLines(lines)));
  }

  // ---- the rest of the contract: recorded, scripted or the base answer ----
  // Form classes by user-interface class id (none for another id).
  std::map<int, const TFormClassInfo*> formClasses;
  const TFormClassInfo* GetFormClass(int classId) override {
    Record(Format("GetFormClass|%d", classId));
    // find() leaves the map unchanged for an unknown id, where operator[] would add an entry.
    auto it = formClasses.find(classId);
    return it != formClasses.end() ? it->second : nullptr;
  }
  // The lists are left as they are. Scripting mrOk alone therefore means a confirmed dialog in
  // which nothing was picked.
  int KiesProjectenVoorKlant(TKlant&, TProjectList&, TProjectList&) override {
    return Answer("KiesProjectenVoorKlant", mrCancel);
  }
  int KiesConcrBewerkingen(TPrjCompList&, TPrjCompList&, int64_t oud, int64_t nieuw) override {
    return Answer(Format("KiesConcrBewerkingen|%d|%d", int(oud), int(nieuw)), mrCancel);
  }
  // The callback is not called, whatever the answer.
  int KiesBewerking(TIdList&, const std::function<void(TObject*)>&) override {
    return Answer("KiesBewerking", mrCancel);
  }
  void FreeKiesBewerkingForm() override { Record("FreeKiesBewerkingForm"); }
  int GetKiesBewerkingResult() override { return Answer("GetKiesBewerkingResult", mrOk); }
  void GetGekozenBewerkingen(TIdList&) override { Record("GetGekozenBewerkingen"); }
  // Gives no searcher, like most Create functions below, so code under test gets null here.
  std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp*, int kolom) override {
    return Record(Format("CreateOverzichtCalcSearcher|%d", kolom)), nullptr;
  }
  std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp*, int kolom) override {
    return Record(Format("CreateSdUrenRegelSearcher|%d", kolom)), nullptr;
  }
  std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp*, int kolom) override {
    return Record(Format("CreateSdPrijsPerEenheidRegelSearcher|%d", kolom)), nullptr;
  }
  std::unique_ptr<TObject> CreateOfferteRegelSearcher(TPrjComp*, TPrjComp*, TObject*) override {
    return Record("CreateOfferteRegelSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateBewerkingenSystemenSearcher(TPrjComp*, TPrjComp*,
                                                             TObject*) override {
    return Record("CreateBewerkingenSystemenSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateFactuurSearcher() override {
    return Record("CreateFactuurSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateProjectSearcher(TProject&) override {
    return Record("CreateProjectSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateToeslagSearcher(TCalc&, TObject&) override {
    return Record("CreateToeslagSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateVerbruikSearcher(TPrjComp*) override {
    return Record("CreateVerbruikSearcher"), nullptr;
  }
  std::unique_ptr<TObject> CreateFactuurVerbruikSearcher(TPrjComp*) override {
    return Record("CreateFactuurVerbruikSearcher"), nullptr;
  }
  // Unlike the other searchers, this one passes on what the base class returns.
  std::unique_ptr<TObject> CreateVerbruikRegelSearcher(TObject* regel) override {
    Record("CreateVerbruikRegelSearcher");
    return TBaseSessionUI::CreateVerbruikRegelSearcher(regel);
  }
  std::unique_ptr<TBaseProgressInfo> CreateEmbeddedProgressInfo(QWidget*) override {
    return Record("CreateEmbeddedProgressInfo"), nullptr;
  }
  std::unique_ptr<TBaseProgressInfo> CreateProgressInfo() override {
    return Record("CreateProgressInfo"), nullptr;
  }
  int ShowGlasInfo(TCalc&) override { return Answer("ShowGlasInfo", mrOk); }
  int ShowUpdateForm(const std::string& updateAdres, const std::string& infoAdres,
                     const std::string& sha256) override {
    return Answer("ShowUpdateForm|" + updateAdres + "|" + infoAdres + "|" + sha256, mrOk);
  }
  // Succeeds unless the script says 0.
  bool UpdateDownloadOk() override { return Answer("UpdateDownloadOk", 1) != 0; }
  std::string GetUpdateSetupFile() override { return Record("GetUpdateSetupFile"), setupFile; }
  void FreeUpdateForm() override { Record("FreeUpdateForm"); }
  TClass GetResultatenFormClass(TProject&) override {
    return Record("GetResultatenFormClass"), nullptr;
  }
  void ShowResultaten(TProject&) override { Record("ShowResultaten"); }
  std::unique_ptr<TObject> CreateFacturenForm(TProject&) override {
    return Record("CreateFacturenForm"), nullptr;
  }
  void ShowProjectErrors(TErrorVisitor&, TProject&, int mode, int scope) override {
    Record(Format("ShowProjectErrors|%d|%d", mode, scope));
  }
  void FreeForms() override { Record("FreeForms"); }
  // nummer is recorded as it came in and is not changed, so a scripted mrOk accepts the proposed
  // number.
  int AskStartFactuurNummer(int& nummer) override {
    return Answer(Format("AskStartFactuurNummer|%d", nummer), mrCancel);
  }
  int AskStartFactuurNummerOudeStijl(int oud, int& nummer) override {
    return Answer(Format("AskStartFactuurNummerOudeStijl|%d|%d", oud, nummer), mrOk);
  }
  // -1 unless scripted, and GetFormClass gives null for that id as long as formClasses has no
  // entry for it.
  int GetViewerClassId(TIDObject&, int n) override {
    return Answer(Format("GetViewerClassId|%d", n), -1);
  }
  int GetEditorClassId(TIDObject&, int n) override {
    return Answer(Format("GetEditorClassId|%d", n), -1);
  }
  int executeBrief(TIDObject&, int n) override {
    return Answer(Format("executeBrief|%d", n), mrOk);
  }
  int executeFactuurBrief(TIDObject&, int n) override {
    return Answer(Format("executeFactuurBrief|%d", n), mrOk);
  }
  void ToonBrief(TIDObject&, TPrjComp&) override { Record("ToonBrief"); }
  // Cancels by default. An override can call this one to keep the recording and the script, as
  // ChoosingUI does.
  int KiesOudeProjecten(TProjectList&, int n) override {
    return Answer(Format("KiesOudeProjecten|%d", n), mrCancel);
  }
  // Null, so a test that confirms the choice of old projects must override this to supply the
  // list.
  TProjectList* GetGekozenOudeProjecten() override {
    return Record("GetGekozenOudeProjecten"), nullptr;
  }
  void FreeOudeProjectenForm() override { Record("FreeOudeProjectenForm"); }
  // The 32 bytes are not touched, even when the answer is scripted as mrOk.
  int EditOudeProjectenSettings(uint8_t (&)[32]) override {
    return Answer("EditOudeProjectenSettings", mrCancel);
  }
  int WaarschuwZonderKeuze(const std::string& text,
                           const std::vector<std::string>& lines) override {
    return Answer("WaarschuwZonderKeuze|" + text + "|" + JoinLines(lines), mrOk);
  }
  TArtikel* GetGekozenArtikel() override { return Record("GetGekozenArtikel"), nullptr; }
  // False unless the script holds a value other than 0.
  bool GetSaveArtikelChoice() override { return Answer("GetSaveArtikelChoice", 0) != 0; }
  int KiesArtikel(const std::vector<std::string>& caption, TObject*, bool, TIdList&,
                  TObject*) override {
    return Answer("KiesArtikel|" + JoinLines(caption), mrCancel);
  }
  void FreeKiesArtikelForm() override { Record("FreeKiesArtikelForm"); }
  int ShowOngeldigeBewerkingen(TIdList&, TObject*, TObject*, bool) override {
    return Answer("ShowOngeldigeBewerkingen", mrCancel);
  }
  // Only the result code can be scripted; the second member is null even with mrOk.
  TKiesSysteemResult KiesSysteem(TObject*, int n) override {
    return {Answer(Format("KiesSysteem|%d", n), mrCancel), nullptr};
  }
  int VraagBewerkingenKopie(int n, TObject*, int m) override {
    return Answer(Format("VraagBewerkingenKopie|%d|%d", n, m), mrCancel);
  }

  // What GetAskEmailAdres returns; empty until a test sets it.
  std::string adres;
  // What GetUpdateSetupFile returns; empty until a test sets it.
  std::string setupFile;

 private:
  // Fixes the words that tests compare with, such as "ShowProjectInfo|True|False".
  static std::string BoolToStr(bool b) { return b ? "True" : "False"; }
  void Record(const std::string& call) { calls.push_back(call); }
  // Records the call; the scripted answer of its operation name, else the
  // base answer.
  int Answer(const std::string& call, int baseAnswer) {
    // Recorded first, so a call shows up in calls whether or not it has a scripted answer.
    Record(call);
    // The name is the part before the first "|": "KiesSysteem|3" looks up "KiesSysteem". Without a
    // "|", find gives npos and the whole text is the key.
    const auto it = answers.find(call.substr(0, call.find('|')));
    return it == answers.end() ? baseAnswer : it->second;
  }

  // The interface that was active at construction; not owned, so it must outlive this object.
  TBaseSessionUI* previous_;
};
