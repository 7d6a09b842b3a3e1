// The main program's session user interface: what non-visual code asks to
// show (messages, questions, the hint window, the progress text window, the
// message popup, progress receivers) done with the framework's forms. Later
// parts of the program add the choosers and information forms.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <memory>

#include "DataAccess/baseSessionUIu.h"

class THintform;
class TshowStringForm;
class Tmessageform;
class TwarnForm;

class TZylSessionUI : public TBaseSessionUI {
  ZYL_CLASS(TZylSessionUI, TBaseSessionUI)
 public:
  TZylSessionUI();
  ~TZylSessionUI() override;

  void ShowMessage(const std::string& text) override;
  void SystemBeep() override;
  int Waarschuw(const std::string& caption, const std::vector<std::string>& lines, bool showNee,
                bool showAfbreken, int defaultResult) override;
  int WaarschuwMetKeuze(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) override;
  void WaarschuwZonderAntwoord(const std::string& caption, const std::vector<std::string>& lines,
                               bool showNee, bool showAfbreken) override;

  void ShowHintForm() override;
  void HideHintForm() override;
  void SetHintFormColor(uint32_t colour) override;
  void PlaceHintForm(const std::string& text, int left, int top, int width, int height) override;

  void FreeStringForm() override;
  void ShowStringForm() override;
  void BringStringFormToFront() override;
  void HideStringForm() override;
  void SetStringFormDelay(int milliseconds) override;
  int GetStringFormDelay() override;
  void SetStringFormText(const std::string& text) override;
  bool ShowStringFormStep(const std::string& text, float percent) override;
  bool SetStringFormPosition(float percent) override;

  void CreateMessageForm() override;
  void FreeMessageForm() override;
  void ShowMessageForm() override;
  void SetMessageFormAutoSize(bool on) override;
  void ShowMessageFor(const std::string& text, int milliseconds) override;
  void CloseMessageForm() override;

  std::unique_ptr<TBaseProgressInfo> CreateEmbeddedProgressInfo(QWidget* owner) override;
  std::unique_ptr<TBaseProgressInfo> CreateProgressInfo() override;

  THintform* HintForm();
  TshowStringForm* StringForm();
  Tmessageform* MessageForm() const { return messageForm_.get(); }

 private:
  std::unique_ptr<THintform> hintForm_;
  std::unique_ptr<TshowStringForm> stringForm_;
  std::unique_ptr<Tmessageform> messageForm_;
  std::vector<std::unique_ptr<TwarnForm>> shownWarnings_;
};
