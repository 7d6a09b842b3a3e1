// The program's settings dialog ("Instellingen", class id 1049): six pages
// over a working copy of the session's settings record, written back whole
// only on "Ok". The VAT values, the default VAT value and length unit, the
// restored letter templates act on the session at once.
// Thread-safety: GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/settings/core/instellingenRegelsU.h"
#include "classes/briefU.h"
#include "classes/errorVisitorU.h"
#include "classes/zylSettingsU.h"

class TXAlignEdit;
class TProgramSession;

// Silences the change handlers of the given controls while code sets their
// values, and lets them speak again when it goes. Edits, combo boxes and
// check boxes are known; any other control shows "Onbekende klasse in
// onChangeHandler: %s" and is left alone.
class TonChangeHandler {
 public:
  explicit TonChangeHandler(std::initializer_list<QWidget*> controls);
  TonChangeHandler(const TonChangeHandler&) = delete;
  TonChangeHandler& operator=(const TonChangeHandler&) = delete;

 private:
  std::vector<std::unique_ptr<QSignalBlocker>> blockers_;
};

class TInstellingenForm : public TZylbaseDialogCancelOkForm, public TInstellingenVenster {
  ZYL_FORM(TInstellingenForm, TZylbaseDialogCancelOkForm, 1049)
 public:
  explicit TInstellingenForm(QWidget* owner = nullptr);
  ~TInstellingenForm() override;

  // Page 0..5, or -1 for the page remembered from the last time; the caption
  // "Instellingen" when empty. Its modal result: 1 written back, 2 dropped.
  int Execute(int page, const std::string& caption = std::string()) override;

  // ---- For the tests: the controls by what they edit ----
  const TZylSettingsRecord& Kopie() const { return kopie_; }
  QTabWidget* Paginas() const { return pages_; }
  QComboBox* BtwCombo() const { return cbBTW_; }
  QAbstractButton* NieuwBtwButton() const { return sbNew_; }
  QAbstractButton* VerwijderBtwButton() const { return btnVerwijder_; }
  QLineEdit* LoonVerkoopEdit() const;
  QLineEdit* LoonInkoopEdit() const;
  QLineEdit* WerkUrenEdit() const;
  QLineEdit* WerkMinutenEdit() const;
  QLineEdit* DagUrenEdit() const;
  QLineEdit* DagMinutenEdit() const;
  QLineEdit* MatKostenEdit() const;
  QLineEdit* GlasEdit(int i) const;
  QCheckBox* BeepBox() const { return cbBeepOnError_; }
  QComboBox* OpschoonCombo() const { return cbOpschonen_; }
  QRadioButton* KlantRadio(int i) const { return rbKlant_[size_t(i)]; }
  QComboBox* BackupCombo() const { return cbBackup_; }
  QComboBox* UpdateCombo() const { return cbUpdate_; }
  QAbstractButton* OudeProjectenButton() const { return btnOldPrjs_; }
  QAbstractButton* ResetEersteGebruikButton() const { return btnResetFirstUse_; }
  QLabel* LogoLabel() const { return imgLogo_; }
  QLineEdit* LogoBreedteEdit() const;
  QAction* KiesLogoActie() const { return actKiesLogo_; }
  QAction* GeenLogoActie() const { return actResetLogo_; }
  QListWidget* BrievenLijst() const { return lbBrieven_; }
  QAbstractButton* HerstelButton() const { return btnHerstel_; }
  QAbstractButton* KopieerNaarZyl1Button() const { return btnKopieerZyl1_; }
  QComboBox* LengteCombo() const { return cbLengte_; }
  QComboBox* DecimaalCombo() const { return cbDecimaal_; }
  QCheckBox* PostcodesBox() const { return cbUpperPostcodes_; }
  QCheckBox* PlaatsenBox() const { return cbUpperPlaatsen_; }
  QRadioButton* ProjectCodeRadio(int i) const { return rbPrjCode_[size_t(i)]; }
  QLineEdit* FactuurPrefixEdit() const;
  QComboBox* FactuurLengteCombo() const { return cbFctLengte_; }
  QRadioButton* NummeringRadio(int i) const { return rbNummering_[size_t(i)]; }
  QListWidget* FoutFiltersLijst() const { return lbErrorFilters_; }
  QCheckBox* FotosBox() const { return cbShowFotosCalc_; }
  QSlider* FotoKwaliteitSchuif() const { return tbFotoQuality_; }
  QLabel* FotoKwaliteitLabel() const { return lblFotoQuality_; }
  QCheckBox* KaartBox() const { return cbUseGoogleMaps_; }
  QAction* ToonWaarschuwingenActie() const { return actResetCondWarns_; }
  QAction* HerstelActie() const { return actHerstel_; }
  QMenuBar* Menu() const { return menu_; }
  QAbstractButton* HelpButton(int i) const { return helpButtons_[size_t(i)]; }
  // The picture the logo label shows (the placeholder without a logo).
  const QImage& Logo() const { return logo_; }
  bool LogoIsPlaceholder() const { return logoIsPlaceholder_; }
  // "Kies logo" on a file, without the file dialog.
  void KiesLogoBestand(const std::string& fileName);
  // The file dialog's answer for "Kies logo"; empty: cancelled.
  std::function<std::string()> vraagLogoBestand;

  void actOkExecute() override;
  void actCancelExecute() override;
  void done(int result) override;
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Steps before the dialog shows (the page, the copy, the controls) and
  // after it closed (the remembered page; on Ok the copy written back).
  void Voorbereid(int page, const std::string& caption);
  void Afronden(int result);
  void BouwPrijzen(QWidget* page);
  void BouwDatabasebeheer(QWidget* page);
  void BouwOverzichten(QWidget* page);
  void BouwInvoer(QWidget* page);
  void BouwMeldingen(QWidget* page);
  void BouwBeeld(QWidget* page);
  void BouwMenu();

  char GekozenScheidingsteken() const;
  Instellingen::TPrijzenTeksten PrijzenTeksten() const;
  void VulUitKopie();
  void VulBijActivatie();
  void VulBtw();
  void VulLengte();
  void VulBrieven();
  void VulFoutFilters();
  // The wages and material costs of the copy, the working times of the record given.
  void ToonPrijzen(const TZylSettingsRecord& werktijden);
  void ToonFotoKwaliteit(int positie);
  void ToonLogo();
  void ZetLogo(const QImage& image, bool placeholder);
  // The check of the page (only "Prijzen" checks); false keeps the user there.
  bool ValideerPagina(int pagina);
  void PaginaGewisseld(int pagina);

  void sbNewClick();
  void verwijderenClick();
  void cbBTWChange();
  void cbLengteChange();
  void cbDecimaalChange();
  void edMatKostenPercExit();
  void KiesLogoExecute();
  void ResetLogoExecute();
  void HerstelbrievenExecute();
  void KopieerNaarZyl1Execute();
  void ResetCondWarnsExecute();
  void actOldPrjsInArchiefExecute();
  void lbErrorFiltersClick(QListWidgetItem* item);
  void StoreLogo();

  TProgramSession& session_;
  TZylSettingsRecord kopie_;
  int pagina_ = -1;
  bool voorbereid_ = false;
  bool viaExecute_ = false;
  int vorigePagina_ = 0;
  bool paginaWissel_ = false;
  char oudScheidingsteken_ = ',';
  QImage logo_;
  QByteArray logoBytes_;
  int logoClassId_ = -1;
  bool logoIsPlaceholder_ = true;
  std::unique_ptr<TErrorFilterListO> filters_;
  TBriefList brieven_;

  QMenuBar* menu_;
  QTabWidget* pages_;
  QComboBox* cbBTW_;
  QAbstractButton* sbNew_;
  QAbstractButton* btnVerwijder_;
  TXAlignEdit* edLoonVerkoop_;
  TXAlignEdit* edLoonInkoop_;
  TXAlignEdit* edWerkUren_;
  TXAlignEdit* edWerkMinuten_;
  TXAlignEdit* edDagUren_;
  TXAlignEdit* edDagMinuten_;
  TXAlignEdit* edMatKosten_;
  TXAlignEdit* edGlas_[2];
  QCheckBox* cbBeepOnError_;
  QComboBox* cbOpschonen_;
  std::array<QRadioButton*, 3> rbKlant_{};
  QComboBox* cbBackup_;
  QComboBox* cbUpdate_;
  QAbstractButton* btnOldPrjs_;
  QAbstractButton* btnResetFirstUse_;
  QLabel* imgLogo_;
  TXAlignEdit* edLogoBreedte_;
  QAction* actKiesLogo_;
  QAction* actResetLogo_;
  QListWidget* lbBrieven_;
  QAbstractButton* btnHerstel_;
  QAbstractButton* btnKopieerZyl1_;
  QComboBox* cbLengte_;
  QComboBox* cbDecimaal_;
  QCheckBox* cbUpperPostcodes_;
  QCheckBox* cbUpperPlaatsen_;
  std::array<QRadioButton*, 2> rbPrjCode_{};
  TXAlignEdit* edFctPrefix_;
  QComboBox* cbFctLengte_;
  std::array<QRadioButton*, 2> rbNummering_{};
  QListWidget* lbErrorFilters_;
  QCheckBox* cbShowFotosCalc_;
  QSlider* tbFotoQuality_;
  QLabel* lblFotoQuality_;
  QCheckBox* cbUseGoogleMaps_;
  QAction* actResetCondWarns_;
  QAction* actHerstel_;
  std::array<QAbstractButton*, 4> helpButtons_{};
};
