// The session's user interface for the data-layer tests: every call is
// recorded as one line ("ShowMessage|text", "ShowStringFormStep|text|65"),
// answers come from a script by operation name (else the base answer), and
// it is the session's user interface while it lives.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "All/zylFormat.h"
#include "DataAccess/baseSessionUIu.h"

class TRecordingSessionUI : public TBaseSessionUI {
 public:
  TRecordingSessionUI() : previous_(gSessionUI) { gSessionUI = this; }
  ~TRecordingSessionUI() override { gSessionUI = previous_; }
  TRecordingSessionUI(const TRecordingSessionUI&) = delete;
  TRecordingSessionUI& operator=(const TRecordingSessionUI&) = delete;

  std::vector<std::string> calls;
  // Answers by operation name.
  std::map<std::string, int> answers;

  // The calls of one operation, without its name.
  std::vector<std::string> CallsOf(const std::string& operation) const {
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
  bool ShowStringFormStep(const std::string& text, float percent) override {
    Record(Format("ShowStringFormStep|%s|%d", text, int(percent)));
    return percent >= 0 && percent <= 100;
  }
  bool SetStringFormPosition(float percent) override {
    Record(Format("SetStringFormPosition|%d", int(percent)));
    return percent >= 0 && percent <= 100;
  }
  int ShowProjectInfo(TProject&, bool readOnly, bool flag, QWidget*, bool& changed) override {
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
  void ShowMessageFor(const std::string& text, int ms) override {
    Record(Format("ShowMessageFor|%s|%d", text, ms));
  }
  void CloseMessageForm() override { Record("CloseMessageForm"); }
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
  void WaarschuwZonderAntwoord(const std::string& caption, const std::vector<std::string>& lines,
                               bool, bool) override {
    Record(Format("WaarschuwZonderAntwoord|%s|%s", caption, JoinLines(lines)));
  }

  std::string adres;

 private:
  static std::string BoolToStr(bool b) { return b ? "True" : "False"; }
  void Record(const std::string& call) { calls.push_back(call); }
  // Records the call; the scripted answer of its operation name, else the
  // base answer.
  int Answer(const std::string& call, int baseAnswer) {
    Record(call);
    const auto it = answers.find(call.substr(0, call.find('|')));
    return it == answers.end() ? baseAnswer : it->second;
  }

  TBaseSessionUI* previous_;
};
