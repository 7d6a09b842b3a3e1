// The project documents dialog: the rich-text documents of a project's
// folder, one to open in the program or in the word processor, or several
// to hand to the mail program.
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>
#include <memory>
#include <set>
#include <string>

#include "UI/archive/core/projectDocumentenU.h"
#include "UI/baseForms/baseDialogFormU.h"

class TSortGrid;

class TFileOpenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TFileOpenForm, TZylbaseDialogCancelOkForm, 1147)
 public:
  explicit TFileOpenForm(QWidget* owner = nullptr);

  // Shows the folder's documents and answers what was chosen. An OK in
  // e-mail mode has handed the ticked files to the mail program already;
  // the caller carries out the other two actions. A caller that runs the
  // dialog through the form registry sets the property "map" (the folder)
  // and the window title first, and reads "resultaat" (the modal result),
  // "actie" and "bestanden" (the chosen files' full paths) afterwards.
  std::unique_ptr<ProjectDocumenten::TFilesOpenResult> Execute(const std::string& caption,
                                                               const std::string& map);

  TSortGrid* Grid() const { return grid_; }
  QRadioButton* NormalButton() const { return rbNormal_; }
  QRadioButton* InWordButton() const { return rbInWord_; }
  QRadioButton* MailsButton() const { return rbMails_; }
  int Actie() const;
  const std::set<std::string>& MailSet() const { return mailSet_; }

 protected:
  void Initialise() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void Start(const std::string& map);
  void ActieGewijzigd();
  void Vul();
  void ZetBreedtes();
  std::string GeselecteerdBestand() const;

  TSortGrid* grid_;
  QWidget* pnlKeuze_;
  QRadioButton* rbNormal_;
  QRadioButton* rbInWord_;
  QRadioButton* rbMails_;
  std::string map_;
  bool gestart_ = false;
  std::vector<ProjectDocumenten::TDocument> documenten_;
  std::set<std::string> mailSet_;
  std::unique_ptr<ProjectDocumenten::TFilesOpenResult> result_;
};
