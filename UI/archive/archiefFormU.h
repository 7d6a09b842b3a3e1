// The project archive window: the archived projects read-only, their
// calculation, consumption, invoices and documents, their letters, deleting
// them for good and making them active again; and the small dialog that asks
// what happens after a project was made active again.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QRadioButton>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "classes/projectU.h"

class QLabel;
class QMenu;
class TSortGrid;
class TPrjMenuInit;
class TzoekForm;
class TProgramSession;

class TreactivateForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TreactivateForm, TZylbaseDialogCancelOkForm, 1148)
 public:
  explicit TreactivateForm(QWidget* owner = nullptr);
  // choice: 1 back to the main window with the project selected, 2 stay
  // here, 0 neither.
  int Execute(TProject& project, int& choice);
  int Keuze() const;

  QLabel* Kop() const { return lblKop_; }
  QRadioButton* ShowMainFormButton() const { return rbShowMainForm_; }
  QRadioButton* StayButton() const { return rbStay_; }
  void actOkExecute() override;

 protected:
  void Initialise() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaatsKeuzes();

  QLabel* lblKop_;
  QRadioButton* rbShowMainForm_;
  QRadioButton* rbStay_;
};

class TArchiefForm : public TZylBaseForm {
  ZYL_FORM(TArchiefForm, TZylBaseForm, 1015)
 public:
  explicit TArchiefForm(QWidget* owner = nullptr);
  ~TArchiefForm() override;

  // Loads the archived projects and shows the window; answers the project
  // made active again when the user chose to return to the main window (the
  // session owns it then), else nullptr. A caller that runs the window
  // through the form registry finds that project's id in the property
  // "teruggezetProjectId" (-1 when none).
  int Execute(TProject*& teruggezet);
  bool FillsWorkArea() override { return false; }

  TSortGrid* Grid() const { return grid_; }
  QAction* Actie(const std::string& naam) const;
  TProject* GeselecteerdProject() const;
  void SelecteerProject(TProject* project);
  int ProjectCount() const { return projecten_.Count(); }
  TProject* Project(int i) const { return projecten_.Get(i); }
  TzoekForm* ZoekBalk() const { return zoek_; }
  QMenu* BestandMenu() const { return mnuBestand_; }
  TreactivateForm* ReactivateForm() const { return reactivate_; }
  void UpdateActies();

  // The actions' work, also reached through Actie(name)->trigger().
  void OpenOfferte();
  void OpenOrder();
  void OpenFactuur();
  void Verwijder();
  void OpenDocument();
  void MaakWeerActief();

 protected:
  void Initialise() override;
  void SaveSettings() override;
  void done(int result) override;

 private:
  QAction* Add(const std::string& naam, const std::string& caption, const std::string& hint,
               std::function<void()> handler);
  void LaadProjecten();
  void Vul();
  void ZetKolommen();
  // Runs the named form of another folder read-only for the project, made
  // the session's current project while it runs; a calculation editor
  // shows the archive's conditional warning first.
  void ToonAlleenLezen(TProject& project, const char* formNaam, bool calculatie);

  TProgramSession& session_;
  TSortGrid* grid_;
  TzoekForm* zoek_ = nullptr;
  QMenu* mnuBestand_;
  std::unique_ptr<TPrjMenuInit> prjMenu_;
  TreactivateForm* reactivate_ = nullptr;
  TProjectListO projecten_;
  bool geladen_ = false;
  TProject* teruggezet_ = nullptr;
  std::map<std::string, QAction*> acties_;
};
