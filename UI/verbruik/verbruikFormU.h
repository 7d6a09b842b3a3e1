// The consumption window: one work order (or the extra work) of a project on
// three pages that share one frame (staff hours, articles, general costs),
// the project chooser, the profit percentage of new general costs, and below
// the pages the project's results panel that slides open and shut. The pages
// are made by the factories registered per slot, so that each page lives in
// its own unit; a slot without one shows an empty page.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/verbruik/baseVerbruikFormU.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolBar;
class TBaseVerbruik;
class TBaseVerbruikHandler;
class TPrjMenuInit;
class TProject;
class TResultatenForm;

// The page slots, in the order of the radio buttons' pages.
enum TVerbruikPagina { vpArtikelen = 0, vpPersoneel = 1, vpAlgemeen = 2 };
using TVerbruikPaginaMaker = std::function<TbaseVerbruikForm*(QWidget* parent)>;
// Registers the page of a slot; a later registration replaces it.
void RegisterVerbruikPagina(TVerbruikPagina slot, TVerbruikPaginaMaker maker);

class TverbruikForm : public TZylBaseForm, public TVerbruikVenster, public TVerbruikPaginaHouder {
  ZYL_FORM(TverbruikForm, TZylBaseForm, 1036)
 public:
  explicit TverbruikForm(QWidget* owner = nullptr);
  ~TverbruikForm() override;
  int ExecuteVerbruik(TBaseVerbruikHandler& handler, bool readOnly, bool fixedProject,
                      TBaseVerbruik* booking, int column) override {
    return Execute(&handler, readOnly, fixedProject, booking, column);
  }

  // ---- Virtual operations ----
  virtual void CreatePages();
  // False when the form is fixed to one project, and for the extra work.
  virtual bool IsEditable();
  virtual void ShowProjectInfo();
  // booking: shown and selected on opening (nullptr: none); column: where
  // the cursor goes (-1: nowhere). The caller frees the form.
  virtual int Execute(TBaseVerbruikHandler* handler, bool readOnly, bool fixedProject,
                      TBaseVerbruik* booking, int column);
  // Makes sure the results view exists and shows its values.
  void ShowTotals() override;

  bool FillsWorkArea() override { return false; }
  void LoadSettings() override;
  void SaveSettings() override;
  void Initialise() override;

  // ---- For the pages ----
  // Makes the view again when the project now needs another panel, else
  // shows its values again.
  void RefreshResultaten() override;
  // The profit-percentage group is shown when the current page asks for it
  // and the extra work is not accepted for a fixed amount.
  void ApplyWinstPercentageRule() override;
  // The percentage typed; 20.00 for a text that is no valid amount.
  TMoney WinstPercentage() const override;
  bool AutoWinstPercentage() const override;
  TBaseVerbruikHandler* Handler() const { return handler_; }
  TProject* Project() const;

  // ---- Parts (for the pages and tests) ----
  TbaseVerbruikForm* Pagina(TVerbruikPagina slot) const { return pages_[slot]; }
  TbaseVerbruikForm* CurrentPage() const { return current_; }
  void KiesPagina(TVerbruikPagina slot);
  QAction* Actie(const std::string& name) const;
  QComboBox* Projecten() const { return cbProjecten; }
  TResultatenForm* ResultatenView() const { return resultaten_; }
  QWidget* ResultatenPanel() const { return pnlResultaten; }
  // 1 collapsed, 2 expanded.
  int PanelState() const { return panelState_; }
  void SetPanelState(int state);
  int PanelTargetHeight() const;
  // One step of the panel's slide; false when it has arrived.
  bool PanelTick();
  // The slide's step interval in milliseconds.
  void SetPanelInterval(int ms);
  QLineEdit* WinstPercEdit() const { return edWinstPerc; }
  QCheckBox* AutoWinstPercBox() const { return cbAutoWinstPerc; }
  QGroupBox* WinstPercGroup() const { return gbWinstPercentage; }

  // ---- Actions ----
  void NieuwVerbruik();
  void KopieerVerbruik();
  void VerwijderVerbruik();
  void HerberekenWinstPerc();
  // The project's discount (time and material only).
  void EditKorting();
  void Sluiten();

  // Posts one of the form's internal messages (1024 totals, 1025 modal
  // results, 1026 focus the page's grid; parameter 1 also puts the cursor
  // on the booking and column asked for). A message already waiting is not
  // posted again; waiting messages run in the order they were posted.
  void PostBericht(int message, int param = 0);

 protected:
  void done(int result) override;
  // Keeps the session's hint window only while the mouse is over an item of
  // an open drop-down list.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Opened by name: the order is taken when the form first shows.
  void showEvent(QShowEvent* event) override;

 private:
  void PlacePages(bool activate);
  void FollowPageIcons();
  void PaginaGekozen();
  void FillProjecten();
  void ProjectGekozen(int index);
  void Prepare();
  void Begin();
  void LayOutResultaten();
  void CreateResultaten();
  void RunBericht(int message, int param);
  void UpdateActies();
  TVerbruikPagina CheckedPagina() const;

  TBaseVerbruikHandler* handler_ = nullptr;  // not owned
  bool fixedProject_ = false;
  bool prepared_ = false;
  bool begun_ = false;
  bool closed_ = false;
  TBaseVerbruik* showBooking_ = nullptr;
  int showColumn_ = -1;
  TbaseVerbruikForm* pages_[3] = {nullptr, nullptr, nullptr};
  TbaseVerbruikForm* current_ = nullptr;
  TResultatenForm* resultaten_ = nullptr;  // owned by the form (Qt parent)
  std::string resultatenNaam_;
  int panelState_ = 1;
  bool expandedSetting_ = true;
  std::unique_ptr<TPrjMenuInit> menuInit_;
  std::vector<std::pair<int, int>> berichten_;
  std::vector<int> wachtend_;

  QLabel* lblHeaderKlant;
  QComboBox* cbProjecten;
  QRadioButton* rbPersoneel;
  QRadioButton* rbArtikelen;
  QRadioButton* rbAlgemeen;
  QGroupBox* gbWinstPercentage;
  QLineEdit* edWinstPerc;
  QCheckBox* cbAutoWinstPerc;
  QWidget* gridPanel;
  QWidget* pnlResultaten;
  QLabel* topPnl;
  QLabel* imgUpDown;
  QGroupBox* gbResultaten;
  QTimer* resultatenTimer;
  QMenu* bestandMenu;
  QToolBar* toolbar;
};

// "Verbruik (op basis van een offerte)": a quoted project.
class TOfferteVerbruikForm : public TverbruikForm {
  ZYL_FORM(TOfferteVerbruikForm, TverbruikForm, 1036)
 public:
  explicit TOfferteVerbruikForm(QWidget* owner = nullptr);
};

// "Verbruik (regiewerk)": a time-and-material project.
class TregieWerkVerbruikForm : public TverbruikForm {
  ZYL_FORM(TregieWerkVerbruikForm, TverbruikForm, 1036)
 public:
  explicit TregieWerkVerbruikForm(QWidget* owner = nullptr);
};
