// The main program's session user interface: what non-visual code asks to
// show (messages, questions, the hint window, the progress text window, the
// message popup, progress receivers, the e-mail question, conditional
// warnings) done with the framework's forms. The choosers and information
// forms of later versions open as their registered placeholders: a chooser
// then answers that nothing was chosen, a form that nothing changed.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "classes/ports/baseSessionUIu.h"

class THintform;
class TshowStringForm;
class Tmessageform;
class TwarnForm;
class TaskEmailForm;
class TProjectList;
class TZylBaseForm;
class Tondergrond;
class TSysteem;

// The article chooser as the session's user interface drives it: the form
// registered as "TKiesArtikelForm2" answers to it, so the session reaches it
// through the form registry.
class IKiesArtikelKeuze {
 public:
  virtual ~IKiesArtikelKeuze() = default;
  // kind: a profile or the norm book (the caption of the save tick box).
  virtual int ExecuteKeuze(TObject* kind, const std::string& bewerking, bool saveAllowed,
                           const TIdList& groepen, const std::string& ondergrond) = 0;
  virtual TArtikel* SelectedArtikel() = 0;
  virtual bool SaveChoice() = 0;
};

// The system chooser and the operation chooser as the session drives them.
class IKiesSysteemKeuze {
 public:
  virtual ~IKiesSysteemKeuze() = default;
  virtual int ExecuteKeuze(Tondergrond* ondergrond, bool geenVoorkeuze) = 0;
  virtual TSysteem* GetGekozen() = 0;
};

class IKiesBewerkingKeuze {
 public:
  virtual ~IKiesBewerkingKeuze() = default;
  // The callback runs when the user decides, before the form closes.
  virtual int ExecuteKeuze(const TIdList& bewerkingen, std::function<void()> callback) = 0;
  virtual int GetResult() = 0;
  virtual void GetGekozen(TIdList& lijst) = 0;
};

// The chooser of the concrete operations that take a changed norm time.
class IKiesConcrKeuze {
 public:
  virtual ~IKiesConcrKeuze() = default;
  // gekozen starts as a copy of aangeboden and is emptied unless Ok.
  virtual int ExecuteKeuze(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw,
                           int64_t oud) = 0;
};

// The update dialog as the session's user interface drives it. The dialog
// itself belongs to a later folder (the main window's), so the program
// hands in how one is made.
class TUpdateDialog {
 public:
  virtual ~TUpdateDialog() = default;
  // Downloads both addresses, the installer checked against its SHA-256; 1
  // closed with "Sluiten" or "Installeren", 2 cancelled or failed.
  virtual int Execute(const std::string& installerAdres, const std::string& infoAdres,
                      const std::string& sha256) = 0;
  // The full path of the downloaded installer.
  virtual std::string GetSetupFile() = 0;
};
using TUpdateDialogFactory = std::function<std::unique_ptr<TUpdateDialog>()>;

class TZylSessionUI : public TBaseSessionUI {
  ZYL_CLASS(TZylSessionUI, TBaseSessionUI)
 public:
  TZylSessionUI();
  ~TZylSessionUI() override;

  void ShowMessage(const std::string& text) override;
  void SystemBeep() override;
  // The hourglass over every window of the program; nested runs stack.
  void BeginBusy() override;
  void EndBusy() override;
  int Waarschuw(const std::string& caption, const std::vector<std::string>& lines, bool showNee,
                bool showAfbreken, int defaultResult) override;
  int WaarschuwMetKeuze(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) override;
  void WaarschuwZonderAntwoord(const std::string& caption, const std::vector<std::string>& lines,
                               bool showNee, bool showAfbreken) override;

  int AskEmail() override;
  std::string GetAskEmailAdres() override;
  void FreeAskEmailForm() override;
  void ShowCondWarning(QWidget* owner, const std::string& caption,
                       const std::vector<std::string>& lines, int n) override;
  const TFormClassInfo* GetFormClass(int classId) override;

  // Without a factory no dialog is shown and the update is not downloaded
  // (answered as cancelled).
  static void SetUpdateDialogFactory(TUpdateDialogFactory factory);
  // One dialog, made on first use and kept until FreeUpdateForm.
  int ShowUpdateForm(const std::string& updateAdres, const std::string& infoAdres,
                     const std::string& sha256) override;
  std::string GetUpdateSetupFile() override;
  void FreeUpdateForm() override;
  TUpdateDialog* UpdateDialog() const { return updateDialog_.get(); }

  int ShowProjectInfo(TProject& project, bool readOnly, bool flag, QWidget* owner,
                      bool& changed) override;
  int ShowKlantGegevens(TKlant& klant, bool readOnly, bool mode, QWidget* owner) override;
  int KiesProjectenVoorKlant(TKlant& klant, TProjectList& projecten,
                             TProjectList& gekozen) override;
  int KiesConcrBewerkingen(TPrjCompList& kandidaten, TPrjCompList& gekozen, int64_t oudeWaarde,
                           int64_t nieuweWaarde) override;
  int KiesBewerking(TIdList& bewerkingen, const std::function<void(TObject*)>& callback) override;
  int GetKiesBewerkingResult() override;
  void GetGekozenBewerkingen(TIdList& list) override;
  void FreeKiesBewerkingForm() override;
  int ShowGlasInfo(TCalc& calc) override;
  void ShowResultaten(TProject& project) override;
  void ShowProjectErrors(TErrorVisitor& visitor, TProject& project, int mode, int scope) override;
  // The calculation editors on the element's row: the editor of its
  // calculation's kind (the column left as it is), or a quick editor at the
  // line's column. Without a calculation they answer false.
  std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp* element, int kolom) override;
  std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp* regel, int kolom) override;
  std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp* regel,
                                                                int kolom) override;
  // The project's full information dialog under "Project <code>"; the
  // invoice locator knows no spot and answers false.
  std::unique_ptr<TObject> CreateProjectSearcher(TProject& project) override;
  std::unique_ptr<TObject> CreateFactuurSearcher() override;
  // A booking on no invoice: the distribution over the project's invoices,
  // once the project has more than one.
  std::unique_ptr<TObject> CreateFactuurVerbruikSearcher(TPrjComp* verbruik) override;
  int AskStartFactuurNummer(int& nummer) override;
  int AskStartFactuurNummerOudeStijl(int oudNummer, int& nummer) override;
  int GetViewerClassId(TIDObject& brief, int n) override;
  int GetEditorClassId(TIDObject& brief, int n) override;
  int executeBrief(TIDObject& brief, int n) override;
  int executeFactuurBrief(TIDObject& brief, int n) override;
  // The measurement lines of a line (with the measurement line and the
  // dimension to show, either may be none), the operations of a line on the
  // operation to focus, a calculation's surcharges, and the consumption form
  // on a booking (required), for either factory.
  std::unique_ptr<TObject> CreateOfferteRegelSearcher(TPrjComp* regel, TPrjComp* bouwdeel,
                                                      TObject* afmeting) override;
  std::unique_ptr<TObject> CreateBewerkingenSystemenSearcher(TPrjComp* regel,
                                                             TPrjComp* bewerking,
                                                             TObject* afmeting) override;
  std::unique_ptr<TObject> CreateToeslagSearcher(TCalc& calc, TObject& toeslag) override;
  std::unique_ptr<TObject> CreateVerbruikSearcher(TPrjComp* verbruik) override;
  std::unique_ptr<TObject> CreateVerbruikRegelSearcher(TObject* regel) override;
  // Shows the letter for the component (an invoice letter for its invoice).
  void ToonBrief(TIDObject& brief, TPrjComp& component) override;
  int KiesOudeProjecten(TProjectList& kandidaten, int n) override;
  TProjectList* GetGekozenOudeProjecten() override;
  void FreeOudeProjectenForm() override;
  int EditOudeProjectenSettings(uint8_t (&settings)[32]) override;
  int WaarschuwZonderKeuze(const std::string& text, const std::vector<std::string>& lines) override;
  int KiesArtikel(const std::vector<std::string>& caption, TObject* object, bool flag,
                  TIdList& artikelen, TObject* bouwdeel) override;
  int ShowOngeldigeBewerkingen(TIdList& bewerkingen, TObject* bouwdeel, TObject* object,
                               bool flag) override;
  // caption: the operation's and the building part's names; object: the
  // kind of store; flag: saving allowed; artikelen: the allowed groups. The
  // form is kept for its answer until FreeKiesArtikelForm.
  TArtikel* GetGekozenArtikel() override;
  bool GetSaveArtikelChoice() override;
  void FreeKiesArtikelForm() override;
  TKiesSysteemResult KiesSysteem(TObject* object, int n) override;
  int VraagBewerkingenKopie(int n, TObject* object, int m) override;

  // The name of the form that shows a project's results (see ShowResultaten).
  static const char* ResultatenFormName(TProject& project);
  TaskEmailForm* AskEmailForm() const { return askEmailForm_.get(); }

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
  std::unique_ptr<TaskEmailForm> askEmailForm_;
  std::unique_ptr<TUpdateDialog> updateDialog_;
  std::unique_ptr<TProjectList> gekozenOudeProjecten_;
  // The old-projects choice, kept for its answer until it is freed.
  std::unique_ptr<TZylBaseForm> oudeProjectenForm_;
  std::unique_ptr<THintform> hintForm_;
  std::unique_ptr<TshowStringForm> stringForm_;
  std::unique_ptr<Tmessageform> messageForm_;
  std::vector<std::unique_ptr<TwarnForm>> shownWarnings_;
  std::unique_ptr<TZylBaseForm> kiesArtikelForm_;
  std::unique_ptr<TZylBaseForm> kiesBewerkingForm_;
};
