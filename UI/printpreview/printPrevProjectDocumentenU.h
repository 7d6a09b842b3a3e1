// The smaller project documents: the payment reminder of an invoice (2005),
// the hours staff worked on a project per day, week or month (2041-2043),
// the internal remarks of its calculation (2044); and two list prints
// opened by the windows that show the lists: the overview of a list of
// invoices and the list of projects (1006), whose template line is repeated
// for every project.
// Thread-safety: GUI thread only.
#pragma once

#include <QTextEdit>
#include <memory>

#include "UI/printpreview/core/projectPrintsU.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TFactuur;
class TFactuurList;
class TProjectList;
class TfactuurNummerCreater;

// The reminder: a letter for an invoice, warning when its template lacks
// the invoice's number.
class TprintPrevAanmaningForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevAanmaningForm, TprintPrevBasePrjForm, 2005)
 public:
  explicit TprintPrevAanmaningForm(QWidget* owner = nullptr);
  ~TprintPrevAanmaningForm() override;

  int Execute(TFactuur* factuur, TBrief* brief);
  // The object is the invoice.
  int ExecuteBrief(TBrief& brief, TIDObject* object) override;
  void PrepareMacros() override;
  TMergeValue MailMergeGetText(const QString& code) override;
  void Fill() override;
  bool HeeftFactuurNummerVeld() const { return heeftFctNr_; }

 private:
  TFactuur* factuur_ = nullptr;  // not owned
  std::unique_ptr<TfactuurNummerCreater> nummer_;
  bool heeftFctNr_ = false;
};

class TprintPrevBaseProjUrenExternForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevBaseProjUrenExternForm, TprintPrevBasePrjForm, -1)
 public:
  using TprintPrevBasePrjForm::TprintPrevBasePrjForm;
  int Execute(TPrjComp* project, TBrief* brief) override;

 protected:
  void PaintAtMarkers() override;
  virtual TUrenPeriode Periode() const = 0;
};

class TprintPrevProjUrenExternForm : public TprintPrevBaseProjUrenExternForm {
  ZYL_FORM(TprintPrevProjUrenExternForm, TprintPrevBaseProjUrenExternForm, 2041)
 public:
  using TprintPrevBaseProjUrenExternForm::TprintPrevBaseProjUrenExternForm;

 protected:
  TUrenPeriode Periode() const override { return TUrenPeriode::Dag; }
};

class TprintPrevProjUrenWeekExternForm : public TprintPrevBaseProjUrenExternForm {
  ZYL_FORM(TprintPrevProjUrenWeekExternForm, TprintPrevBaseProjUrenExternForm, 2042)
 public:
  using TprintPrevBaseProjUrenExternForm::TprintPrevBaseProjUrenExternForm;

 protected:
  TUrenPeriode Periode() const override { return TUrenPeriode::Week; }
};

class TprintPrevProjUrenMaandExternForm : public TprintPrevBaseProjUrenExternForm {
  ZYL_FORM(TprintPrevProjUrenMaandExternForm, TprintPrevBaseProjUrenExternForm, 2043)
 public:
  using TprintPrevBaseProjUrenExternForm::TprintPrevBaseProjUrenExternForm;

 protected:
  TUrenPeriode Periode() const override { return TUrenPeriode::Maand; }
};

class TprintPrevProjectOpmerkingenForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevProjectOpmerkingenForm, TprintPrevBasePrjForm, 2044)
 public:
  using TprintPrevBasePrjForm::TprintPrevBasePrjForm;

 protected:
  void PaintAtMarkers() override;
};

class TprintPrevFacturenOverzichtForm : public TPrintPreviewForm, public TFacturenLijstPrinter {
  ZYL_FORM(TprintPrevFacturenOverzichtForm, TPrintPreviewForm, -1)
 public:
  using TPrintPreviewForm::TPrintPreviewForm;
  // With the session's invoices-overview letter, shown modally.
  int ExecuteFacturen(TFactuurList& facturen) override;
  void PrepareMacros() override;
  std::string DocumentFolder() override;

 protected:
  void PaintAtMarkers() override;

 private:
  TFactuurList* facturen_ = nullptr;  // not owned
};

class TPrintPrevProjForm : public TPrintPreviewForm, public TProjectenLijstPrinter {
  ZYL_FORM(TPrintPrevProjForm, TPrintPreviewForm, 1006)
 public:
  explicit TPrintPrevProjForm(QWidget* owner = nullptr);
  ~TPrintPrevProjForm() override;

  int ExecuteProjecten(TProjectList& projecten) override;
  void PrepareMacros() override;
  // The list's text and the line's text from their rows, then the merge.
  void Fill() override;
  // "prjRegels" becomes the line repeated for every project.
  TMergeValue MailMergeGetText(const QString& code) override;
  QTextEdit* ProjectRegel() const { return projectRegelRT_; }

 protected:
  // A text row of table RTFTekst: the user's, else the program's.
  virtual std::string RtfTekst(int id);

 private:
  TProjectList* projecten_ = nullptr;  // not owned
  int index_ = 0;
  QTextEdit* projectRegelRT_;
  std::unique_ptr<TBrief> lijst_;
};

// The rows of table RTFTekst the project list is made of.
inline constexpr int kProjectLijstTekst = 1;
inline constexpr int kProjectRegelTekst = 5;
