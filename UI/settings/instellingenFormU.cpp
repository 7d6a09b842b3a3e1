// The settings dialog; its rules are in core/instellingenRegelsU.
#include "UI/settings/instellingenFormU.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMetaObject>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dataThreadsU.h"
#include "DataAccess/oudeProjectenU.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylSchema.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/settings/nieuweBTWFormU.h"
#include "UI/settings/settingsControlsU.h"
#include "classes/btwU.h"
#include "classes/eenheidU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/AlignEdit.h"
#include "compon/guardedU.h"
#include "compon/zylGroupBox.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"

namespace so = settingsoffset;
using namespace Instellingen;

// ---- TonChangeHandler ----

TonChangeHandler::TonChangeHandler(std::initializer_list<QWidget*> controls) {
  // Each blocker keeps the signals of one control off for as long as blockers_ holds it, so the
  // handler object must live through the whole filling. A control of another class is reported and
  // stays unblocked; a null pointer fails all three casts and is reported as "nil".
  for (QWidget* control : controls) {
    if (qobject_cast<QLineEdit*>(control) != nullptr ||
        qobject_cast<QComboBox*>(control) != nullptr ||
        qobject_cast<QCheckBox*>(control) != nullptr)
      blockers_.push_back(std::make_unique<QSignalBlocker>(control));
    else
      ShowMessageBeep(Format("Onbekende klasse in onChangeHandler: %s",
                             control != nullptr ? control->metaObject()->className() : "nil"));
  }
}

// ---- Building ----

namespace {

// The parent widget owns the edit. Right alignment is the default because the settings edited here
// are mostly numbers; the invoice prefix passes false.
TXAlignEdit* SettingsEdit(QWidget* parent, const char* name, bool right = true) {
  auto* edit = new TXAlignEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  if (right) edit->setAlignment(Qt::AlignRight);
  return edit;
}

// The three help texts beside the invoice numbering, one message each.
const std::vector<std::string>& HelpStartcode() {
  // Each string is one line of the message; JoinLines puts them together when the help button is
  // clicked.
  static const std::vector<std::string> regels{
      "Bij de de berekening van een nieuw factuurnummer kijkt het programma alleen naar "
      "facturen met dezelfde (nieuwe) startcode",
      "Als u een nieuwe startcode instelt, zal dit meestal betekenen dat uw factuurnummering "
      "opnieuw begint.",
      "Startcodes moeten bestaan uit hoofdletters."};
  return regels;
}

const std::vector<std::string>& HelpLengte() {
  static const std::vector<std::string> regels{
      "Een factuurnummer zoals F2012-0006 bestaat uit",
      "De startcode F",
      "Het jaartal 2012",
      "Het streepje -",
      "Het volgnummer 0006",
      "",
      "De lengte die u hier instelt, gaat over de lengte van het volgnummer.",
      "Het volgnummer wordt links aangevuld met nullen."};
  return regels;
}

const std::vector<std::string>& HelpNummering() {
  static const std::vector<std::string> regels{
      "Een factuurnummer ziet er uit als bijvoorbeeld F2012-xxxxxxxx.",
      "De F kun je vervangen door eigen letters, maar na de eerste letter(s) komt altijd het "
      "jaartal en dan een streepje.",
      "De x-en na het streepje staan voor cijfers bijvoorbeeld 000023. Het aantal cijfers na het "
      "streepjes is vast.",
      "",
      "Er zijn twee manieren om de cijfers na het streepje te vullen:",
      "1. Doorlopend.",
      "De cijfers na het steepje (x-en) is een nummer dat zich niks aantrekt van het jaartal.",
      "F2011-00084  (dec. 2011)",
      "F2011-00085  (dec. 2011)",
      "F2012-00086  (jan. 2012)",
      "F2012-00087  (jan. 2012)",
      "",
      "2. Elk jaar opnieuw starten",
      "F2011-00084  (dec. 2011)",
      "F2011-00085  (dec. 2011)",
      "F2012-00001  (jan. 2012)",
      "F2012-00002  (jan. 2012)"};
  return regels;
}

// The placeholder shown without a logo: 100 × 100, width 1.0 cm.
QImage PlaceholderLogo() {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(QColor(230, 230, 230));
  return image;
}

}  // namespace

// Only the widgets and their connections are made here; the values come later through Voorbereid.
// From then on the handlers write to kopie_, and Afronden copies that to the session after "Ok". A
// control without a handler of its own is read in Afronden, or by PrijzenTeksten for the wages and
// working times.
TInstellingenForm::TInstellingenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      session_(ProgramSession()),
      menu_(new QMenuBar(this)),
      pages_(new TPageControlEx(TopPanel())) {
  setWindowTitle(QStringLiteral("Instellingen"));
  pages_->setObjectName(QStringLiteral("pcProjecten"));
  // The tabs as the program draws them: 150 wide, the selected one yellow and
  // bold, the others grey.
  pages_->setStyleSheet(
      QStringLiteral("QTabBar::tab { min-width: 150px; background: rgb(230,230,230); }"
                     "QTabBar::tab:selected { background: #FFFF80; font-weight: bold; }"));
  std::vector<QWidget*> paginas;
  // The tab's index is the page number used everywhere else: the pg constants index paginas,
  // Voorbereid accepts a number as its start page and ValideerPagina compares with pgPrijzen. The
  // order of PaginaNaam must therefore stay that of the constants.
  for (int i = 0; i < kPaginaCount; ++i) {
    auto* page = new QWidget(pages_);
    pages_->addTab(page, QString::fromUtf8(PaginaNaam(i)));
    paginas.push_back(page);
  }
  BouwPrijzen(paginas[pgPrijzen]);
  BouwDatabasebeheer(paginas[pgDatabasebeheer]);
  BouwOverzichten(paginas[pgOverzichten]);
  BouwInvoer(paginas[pgInvoer]);
  BouwMeldingen(paginas[pgMeldingen]);
  BouwBeeld(paginas[pgBeeld]);
  BouwMenu();
  auto* layout = new QVBoxLayout(TopPanel());
  layout->setMenuBar(menu_);
  layout->addWidget(pages_);
  // Each tab counts for its 150 pixels plus 3, with 4 left over for the edge; six tabs would give
  // 6 × 153 + 4 = 922.
  SetDesign(kPaginaCount * (150 + 3) + 4, 560, 46);
  // The connection comes after the pages are added, because the first addTab already changes the
  // current index and would start PaginaGewisseld on a form that has no values yet.
  Guarded::connect(pages_, &QTabWidget::currentChanged, this,
                   [this](int pagina) { PaginaGewisseld(pagina); });
  // The file question is a replaceable function, so the logo can be chosen without this dialog. An
  // empty string means that the user cancelled, and KiesLogoExecute then does nothing.
  vraagLogoBestand = [this] {
    return FromQString(QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Grafische bestanden (*.bmp *.jpg)")));
  };
}

TInstellingenForm::~TInstellingenForm() = default;

// The VAT choice and the material costs have handlers of their own. The wages and working times
// have none: they are read together by PrijzenTeksten when the page is left, on "Ok" and when the
// decimal separator changes.
void TInstellingenForm::BouwPrijzen(QWidget* page) {
  auto* grid = new QGridLayout(page);
  cbBTW_ = new QComboBox(page);
  cbBTW_->setObjectName(QStringLiteral("cbBTW"));
  cbBTW_->setToolTip(
      QStringLiteral("De btw waarden waaruit u kunt kiezen bij het maken van een nieuw project"));
  sbNew_ = SettingsButton("Nieuw", page, "sbNew");
  sbNew_->setToolTip(QStringLiteral("Nieuwe BTW-waarde maken"));
  btnVerwijder_ = SettingsButton("Verwijder", page, "verwijderen");
  btnVerwijder_->setToolTip(QStringLiteral("Verwijder geselecteede BTW-waarde"));
  edLoonVerkoop_ = SettingsEdit(page, "edLoonVerkoop");
  edLoonInkoop_ = SettingsEdit(page, "edLoonInkoop");
  edWerkUren_ = SettingsEdit(page, "edWerkUren");
  edWerkMinuten_ = SettingsEdit(page, "edWerkMinuten");
  edDagUren_ = SettingsEdit(page, "edDagUren");
  edDagMinuten_ = SettingsEdit(page, "edDagMinuten");
  edMatKosten_ = SettingsEdit(page, "edMatKostenPerc");
  edGlas_[0] = SettingsEdit(page, "edGlasEnkel");
  edGlas_[1] = SettingsEdit(page, "edGlasDubbel");
  // r is the current grid row. The last widget of a row passes r++, which still places it in that
  // row and moves on afterwards; a widget added after it would land one row lower.
  int r = 0;
  grid->addWidget(SettingsLabel("BTW percentage", page), r, 0);
  grid->addWidget(cbBTW_, r, 1);
  grid->addWidget(sbNew_, r, 2);
  grid->addWidget(btnVerwijder_, r++, 3);
  grid->addWidget(SettingsLabel("Loon verkoop", page), r, 0);
  grid->addWidget(edLoonVerkoop_, r, 1);
  grid->addWidget(SettingsLabel("Startwaarde van het loon voor een project waarmee gerekend wordt "
                                "in een calculatie",
                                page),
                  r++, 2, 1, 2);
  grid->addWidget(SettingsLabel("Loon inkoop", page), r, 0);
  grid->addWidget(edLoonInkoop_, r, 1);
  grid->addWidget(SettingsLabel("Startwaarde voor het loon van een nieuw personeelslid", page), r++,
                  2, 1, 2);
  grid->addWidget(SettingsLabel("Werktijd per week", page), r, 0);
  grid->addWidget(edWerkUren_, r, 1);
  grid->addWidget(edWerkMinuten_, r++, 2);
  grid->addWidget(SettingsLabel("Uren per dag", page), r, 0);
  grid->addWidget(edDagUren_, r, 1);
  grid->addWidget(edDagMinuten_, r++, 2);
  grid->addWidget(SettingsLabel("Materiaalkosten (perc)", page), r, 0);
  grid->addWidget(edMatKosten_, r, 1);
  grid->addWidget(SettingsLabel("Percentage voor de berekening van de materiaalkosten van een "
                                "nieuwe sigarendoos-calulatie (uren)",
                                page),
                  r++, 2, 1, 2);
  const char* glasKoppen[2] = {"Min. opp. enkel (niet gelaagd) glas",
                               "Min. opp. dubbel en gelaagd glas"};
  for (int i = 0; i < 2; ++i) {
    edGlas_[i]->setToolTip(QStringLiteral("In deze versie nog geen glas"));
    // Though disabled, these edits take part in the round trip: VulUitKopie fills them from the
    // copy and Afronden reads their text back.
    edGlas_[i]->setEnabled(false);
    grid->addWidget(SettingsLabel(glasKoppen[i], page), r, 0);
    grid->addWidget(edGlas_[i], r, 1);
    grid->addWidget(SettingsLabel("In deze versie nog geen glas", page), r++, 2, 1, 2);
  }
  grid->setRowStretch(r, 1);
  Guarded::connect(sbNew_, &QAbstractButton::clicked, this, [this] { sbNewClick(); });
  Guarded::connect(btnVerwijder_, &QAbstractButton::clicked, this, [this] { verwijderenClick(); });
  Guarded::connect(cbBTW_, &QComboBox::currentIndexChanged, this, [this] { cbBTWChange(); });
  // editingFinished comes with Enter or with the loss of focus, not with each key, so a half-typed
  // percentage is not judged.
  Guarded::connect(edMatKosten_, &QLineEdit::editingFinished, this,
                   [this] { edMatKostenPercExit(); });
}

void TInstellingenForm::BouwDatabasebeheer(QWidget* page) {
  auto* grid = new QGridLayout(page);
  cbBeepOnError_ = new QCheckBox(QStringLiteral("Geluid bij fout"), page);
  cbBeepOnError_->setObjectName(QStringLiteral("cbBeepOnError"));
  cbOpschonen_ = new QComboBox(page);
  cbOpschonen_->setObjectName(QStringLiteral("cbOpschonen"));
  cbBackup_ = new QComboBox(page);
  cbBackup_->setObjectName(QStringLiteral("cbBackup"));
  // Item m stands for moment m, which lets Afronden hand over the combo's index as the moment
  // itself. The combo has no handler, so a choice reaches the copy only on "Ok". The same holds
  // for cbUpdate_ below.
  for (int m = 0; m < kBackupMomenten; ++m)
    cbBackup_->addItem(ToQString(BackupTimeText(TBackupTime(m))), m);
  cbUpdate_ = new QComboBox(page);
  cbUpdate_->setObjectName(QStringLiteral("cbUpdate"));
  for (int m = 0; m < kUpdateMomenten; ++m)
    cbUpdate_->addItem(ToQString(UpdateTimeText(TUpdateTime(m))), m);
  const char* klantTeksten[3] = {"Verwijderen uit klantenscherm", "In klantenscherm laten",
                                 "Vraag gebruiker"};
  auto* klantGroep = new QGroupBox(page);
  auto* klantLayout = new QVBoxLayout(klantGroep);
  klantLayout->addWidget(
      SettingsLabel("Klant uit klantenscherm verwijderen na verwijderen project", klantGroep));
  // The button's number is the value stored in the copy. The connection uses clicked, which
  // setChecked does not emit, so showing the stored choice in VulUitKopie does not write it again.
  for (int i = 0; i < 3; ++i) {
    rbKlant_[size_t(i)] = new QRadioButton(QString::fromUtf8(klantTeksten[i]), klantGroep);
    klantLayout->addWidget(rbKlant_[size_t(i)]);
    Guarded::connect(rbKlant_[size_t(i)], &QRadioButton::clicked, this,
                     [this, i] { kopie_.SetByte(so::KlantBijLaatsteProject, uint8_t(i)); });
  }
  btnOldPrjs_ = SettingsButton("Oude projecten in archief", page, "btnOldPrjs");
  btnResetFirstUse_ = SettingsButton("Reset eerste gebruik", page, "btnResetFirstUse");
  // The button is shown only in IsInvoerModus; its click sets a flag in the copy, which reaches
  // the session's settings with "Ok".
  btnResetFirstUse_->setVisible(IsInvoerModus());
  int r = 0;
  grid->addWidget(cbBeepOnError_, r++, 0, 1, 2);
  grid->addWidget(SettingsLabel("Onderhoud", page), r, 0);
  grid->addWidget(cbOpschonen_, r++, 1);
  grid->addWidget(SettingsLabel("Backup maken", page), r, 0);
  grid->addWidget(cbBackup_, r++, 1);
  grid->addWidget(SettingsLabel("Updates controleren", page), r, 0);
  grid->addWidget(cbUpdate_, r++, 1);
  grid->addWidget(klantGroep, r++, 0, 1, 2);
  grid->addWidget(btnOldPrjs_, r++, 0);
  grid->addWidget(btnResetFirstUse_, r++, 0);
  grid->setRowStretch(r, 1);
  Guarded::connect(cbBeepOnError_, &QCheckBox::clicked, this,
                   [this](bool on) { kopie_.SetFlag(so::Beep, on); });
  // What is stored is the code of the item's kind and not its index, so the order of
  // kOpschoonItems can change without altering saved settings. The range check passes over -1, the
  // index of a combo without a selection.
  Guarded::connect(cbOpschonen_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0 && i < int(kOpschoonItems.size()))
      kopie_.SetByte(so::OpschoonInterval,
                     uint8_t(OpschoonkindToCode(kOpschoonItems[size_t(i)].kind)));
  });
  Guarded::connect(btnOldPrjs_, &QAbstractButton::clicked, this,
                   [this] { actOldPrjsInArchiefExecute(); });
  Guarded::connect(btnResetFirstUse_, &QAbstractButton::clicked, this,
                   [this] { kopie_.SetFlag(so::EersteGebruik, true); });
}

void TInstellingenForm::BouwOverzichten(QWidget* page) {
  auto* grid = new QGridLayout(page);
  imgLogo_ = new QLabel(page);
  imgLogo_->setObjectName(QStringLiteral("imgLogo"));
  imgLogo_->setFixedSize(200, 120);
  imgLogo_->setAlignment(Qt::AlignCenter);
  edLogoBreedte_ = SettingsEdit(page, "edLogoBreedte");
  // The choice and the reset of the logo are actions, and the buttons below only trigger them.
  // That leaves one place for the enabled state, which ZetLogo sets on the action.
  actKiesLogo_ = new QAction(QStringLiteral("Kies logo"), this);
  actKiesLogo_->setToolTip(QStringLiteral("Wijzig logo (wijs ander bestand aan)"));
  actResetLogo_ = new QAction(QStringLiteral("Geen logo"), this);
  auto* btnKies = SettingsButton("Kies logo", page, "btnKiesLogo");
  btnKies->setToolTip(actKiesLogo_->toolTip());
  auto* btnGeen = SettingsButton("Geen logo", page, "btnGeenLogo");
  lbBrieven_ = new QListWidget(page);
  lbBrieven_->setObjectName(QStringLiteral("lbBrieven"));
  btnHerstel_ = SettingsButton("Herstel printontwerpen", page, "btnHerstel");
  btnHerstel_->setToolTip(QStringLiteral(
      "Herstel de aangevinkte printontwerpen. Na herstel zijn de print-ontwerpen zoals bij "
      "programma-oplevering"));
  btnKopieerZyl1_ = SettingsButton("Kopieer naar zyl1", page, "btnKopieerZyl1");
  btnKopieerZyl1_->setToolTip(QStringLiteral("Kopieer aangevinkte overzichten naar zyl1"));
  btnKopieerZyl1_->setVisible(IsInvoerModus());
  auto* btnBedrijf = SettingsButton("Bedrijfsgegevens", page, "btnBedrijfsgegevens");
  btnBedrijf->setToolTip(QStringLiteral(
      "Uw bedrijfsgegevens als afzender in offertes, werkbonnen, facturen en brieven"));
  int r = 0;
  grid->addWidget(SettingsLabel("Afzender in afdrukken en overzichten", page), r++, 0, 1, 3);
  grid->addWidget(btnBedrijf, r++, 0);
  grid->setRowMinimumHeight(r++, 12);
  grid->addWidget(SettingsLabel("Bedrijfslogo in afdrukken en overzichten", page), r++, 0, 1, 3);
  // The picture spans three rows from row 4, so rows 4 to 6 are taken in the first column; the
  // buttons share row 4 and the width edit row 5.
  grid->addWidget(imgLogo_, r, 0, 3, 1);
  grid->addWidget(btnKies, r, 1);
  grid->addWidget(btnGeen, r++, 2);
  grid->addWidget(SettingsLabel("Breedte logo (cm)", page), r, 1);
  grid->addWidget(edLogoBreedte_, r++, 2);
  // Skips row 6, the last one under the picture, so that the next label starts in row 7 and does
  // not overlap it.
  ++r;
  grid->addWidget(SettingsLabel("Herstel brieven/overzichten", page), r++, 0, 1, 3);
  grid->addWidget(lbBrieven_, r++, 0, 1, 3);
  grid->addWidget(btnHerstel_, r, 0);
  grid->addWidget(btnKopieerZyl1_, r++, 1);
  // The company details have a dialog of their own, created on the stack and gone when it closes;
  // kopie_ is not involved.
  Guarded::connect(btnBedrijf, &QAbstractButton::clicked, this, [this] {
    TLicentieHouderForm bedrijf(this);
    bedrijf.ExecuteBedrijfsgegevens(false);
  });
  Guarded::connect(actKiesLogo_, &QAction::triggered, this, [this] { KiesLogoExecute(); });
  Guarded::connect(actResetLogo_, &QAction::triggered, this, [this] { ResetLogoExecute(); });
  Guarded::connect(btnKies, &QAbstractButton::clicked, actKiesLogo_, &QAction::trigger);
  Guarded::connect(btnGeen, &QAbstractButton::clicked, actResetLogo_, &QAction::trigger);
  // A click on the button triggers the action, but the button does not follow the action's enabled
  // state by itself. This connection passes each change on.
  Guarded::connect(actResetLogo_, &QAction::changed, btnGeen,
                   [this, btnGeen] { btnGeen->setEnabled(actResetLogo_->isEnabled()); });
  Guarded::connect(btnHerstel_, &QAbstractButton::clicked, this,
                   [this] { HerstelbrievenExecute(); });
  Guarded::connect(btnKopieerZyl1_, &QAbstractButton::clicked, this,
                   [this] { KopieerNaarZyl1Execute(); });
}

void TInstellingenForm::BouwInvoer(QWidget* page) {
  auto* grid = new QGridLayout(page);
  cbLengte_ = new QComboBox(page);
  cbLengte_->setObjectName(QStringLiteral("cbLengte"));
  cbDecimaal_ = new QComboBox(page);
  cbDecimaal_->setObjectName(QStringLiteral("cbDecimaal"));
  // The order counts: item 0 is the point and item 1 the comma, in cbDecimaalChange as well as in
  // VulUitKopie.
  cbDecimaal_->addItems({QStringLiteral("punt"), QStringLiteral("komma")});
  cbUpperPostcodes_ = new QCheckBox(QStringLiteral("Postcodes in hoofdletters"), page);
  cbUpperPostcodes_->setToolTip(
      QStringLiteral("Zet bij het invoeren automatisch alles in hoofdletters"));
  cbUpperPlaatsen_ = new QCheckBox(QStringLiteral("Plaatsen in hoofdletters"), page);
  cbUpperPlaatsen_->setToolTip(
      QStringLiteral("Zet alle plaatsen bij het invoeren automatisch in hoofdletters"));
  auto* codeGroep = new QGroupBox(page);
  auto* codeLayout = new QVBoxLayout(codeGroep);
  const char* codeTeksten[2] = {"Elke dag bij projectcode  opnieuw starten met tellen",
                                "Elk jaar bij projectcode  opnieuw starten met tellen"};
  // Button 0 counts per day and button 1 per year; i goes into the copy as it is.
  for (int i = 0; i < 2; ++i) {
    rbPrjCode_[size_t(i)] = new QRadioButton(QString::fromUtf8(codeTeksten[i]), codeGroep);
    codeLayout->addWidget(rbPrjCode_[size_t(i)]);
    // The buttons carry 0 and 1 as their tags.
    Guarded::connect(rbPrjCode_[size_t(i)], &QRadioButton::clicked, this,
                     [this, i] { kopie_.SetInt32(so::ProjectCodePerJaar, i); });
  }
  edFctPrefix_ = SettingsEdit(page, "edFctPrefix", false);
  edFctPrefix_->SetUpcaseAll(true);
  cbFctLengte_ = new QComboBox(page);
  cbFctLengte_->setObjectName(QStringLiteral("cbFctLengte"));
  // Item 0 is the length kFactuurLengteMin, so the index is the length minus that minimum.
  // Afronden passes the item and not the length, and FactuurLengteItem supplies the item when the
  // form is filled.
  for (int n = kFactuurLengteMin; n <= kFactuurLengteMax; ++n)
    cbFctLengte_->addItem(QString::number(n));
  auto* nummering = new QGroupBox(QStringLiteral("Factuur nummering"), page);
  auto* nummeringLayout = new QVBoxLayout(nummering);
  const char* nummeringTeksten[2] = {"Doorlopend", "Elk jaar opnieuw beginnen"};
  // These two buttons have no handler. Afronden looks at the second one and turns it into 1 for a
  // yearly restart or 0 for continuous numbering.
  for (int i = 0; i < 2; ++i) {
    rbNummering_[size_t(i)] = new QRadioButton(QString::fromUtf8(nummeringTeksten[i]), nummering);
    nummeringLayout->addWidget(rbNummering_[size_t(i)]);
  }
  const QString posities =
      QStringLiteral("Posities die 'over' zijn worden aan de linkerkant gevuld met nullen");
  nummering->setToolTip(posities);
  auto* lengteLabel = SettingsLabel("Aantal posities voor het factuurnummer", page);
  lengteLabel->setToolTip(posities);
  // Button 0 belongs to the project code and opens a help page; 1, 2 and 3 show the texts on the
  // start code, the length and the numbering. The rows and connections below use these fixed
  // positions.
  for (size_t i = 0; i < helpButtons_.size(); ++i) {
    helpButtons_[i] = SettingsButton("?", page, "btnHelp");
    helpButtons_[i]->setFixedWidth(24);
  }
  int r = 0;
  grid->addWidget(SettingsLabel("Gebruikte eenheid bij invoer bouwdelen", page), r, 0);
  grid->addWidget(cbLengte_, r++, 1);
  grid->addWidget(SettingsLabel("Decimaalteken", page), r, 0);
  grid->addWidget(cbDecimaal_, r++, 1);
  grid->addWidget(cbUpperPostcodes_, r++, 0, 1, 2);
  grid->addWidget(cbUpperPlaatsen_, r++, 0, 1, 2);
  grid->addWidget(codeGroep, r, 0, 1, 2);
  grid->addWidget(helpButtons_[0], r++, 2);
  grid->addWidget(SettingsLabel("Startcode voor elke factuur", page), r, 0);
  grid->addWidget(edFctPrefix_, r, 1);
  grid->addWidget(helpButtons_[1], r++, 2);
  grid->addWidget(lengteLabel, r, 0);
  grid->addWidget(cbFctLengte_, r, 1);
  grid->addWidget(helpButtons_[2], r++, 2);
  grid->addWidget(nummering, r, 0, 1, 2);
  grid->addWidget(helpButtons_[3], r++, 2);
  grid->setRowStretch(r, 1);
  Guarded::connect(cbLengte_, &QComboBox::currentIndexChanged, this, [this] { cbLengteChange(); });
  Guarded::connect(cbDecimaal_, &QComboBox::currentIndexChanged, this,
                   [this] { cbDecimaalChange(); });
  Guarded::connect(cbUpperPostcodes_, &QCheckBox::clicked, this,
                   [this](bool on) { kopie_.SetFlag(so::PostcodeHoofdletters, on); });
  Guarded::connect(cbUpperPlaatsen_, &QCheckBox::clicked, this,
                   [this](bool on) { kopie_.SetFlag(so::PlaatsHoofdletters, on); });
  Guarded::connect(helpButtons_[0], &QAbstractButton::clicked, this,
                   [this] { session_.ShowHelp(2); });
  Guarded::connect(helpButtons_[1], &QAbstractButton::clicked, this,
                   [] { ShowPlainMessage(JoinLines(HelpStartcode())); });
  Guarded::connect(helpButtons_[2], &QAbstractButton::clicked, this,
                   [] { ShowPlainMessage(JoinLines(HelpLengte())); });
  Guarded::connect(helpButtons_[3], &QAbstractButton::clicked, this,
                   [] { ShowPlainMessage(JoinLines(HelpNummering())); });
}

void TInstellingenForm::BouwMeldingen(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(SettingsLabel("Op de aangevinkte fouten wordt gecontroleerd", page));
  lbErrorFilters_ = new QListWidget(page);
  lbErrorFilters_->setObjectName(QStringLiteral("lbErrorFilters"));
  layout->addWidget(lbErrorFilters_);
  // itemChanged also comes when code changes an item's flags or tick, unlike the clicked signal of
  // a check box. VulFoutFilters therefore blocks the list while it fills it.
  Guarded::connect(lbErrorFilters_, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem* item) { lbErrorFiltersClick(item); });
}

void TInstellingenForm::BouwBeeld(QWidget* page) {
  auto* grid = new QGridLayout(page);
  cbShowFotosCalc_ = new QCheckBox(QStringLiteral("Toon foto's in calculatie"), page);
  cbUseGoogleMaps_ = new QCheckBox(QStringLiteral("Toon Google Maps icoontjes"), page);
  tbFotoQuality_ = new QSlider(Qt::Horizontal, page);
  tbFotoQuality_->setObjectName(QStringLiteral("tbFotoQuality"));
  // The range from 1 to 100 fits in the single byte in which the position is stored, so the cast
  // in the handler below loses nothing.
  tbFotoQuality_->setRange(1, 100);
  tbFotoQuality_->setToolTip(QStringLiteral(
      "Lage kwaliteit => kleine en kort durende backups\nHoge kwaliteit => groet en lang durende "
      "backups"));
  lblFotoQuality_ = SettingsLabel("", page);
  int r = 0;
  grid->addWidget(cbShowFotosCalc_, r++, 0, 1, 4);
  grid->addWidget(SettingsLabel("Kwaliteit foto's ", page), r, 0);
  grid->addWidget(SettingsLabel("Laag", page), r, 1);
  grid->addWidget(tbFotoQuality_, r, 2);
  grid->addWidget(SettingsLabel("Hoog", page), r, 3);
  grid->addWidget(lblFotoQuality_, r++, 4);
  grid->addWidget(cbUseGoogleMaps_, r++, 0, 1, 4);
  grid->setRowStretch(r, 1);
  Guarded::connect(cbShowFotosCalc_, &QCheckBox::clicked, this,
                   [this](bool on) { kopie_.SetFlag(so::FotosInCalculatie, on); });
  Guarded::connect(cbUseGoogleMaps_, &QCheckBox::clicked, this,
                   [this](bool on) { kopie_.SetFlag(so::WebKaart, on); });
  // valueChanged is emitted for a drag, a key and setValue alike. VulUitKopie blocks the slider
  // while it sets the stored position and updates the label by a call of its own.
  Guarded::connect(tbFotoQuality_, &QSlider::valueChanged, this, [this](int positie) {
    ToonFotoKwaliteit(positie);
    kopie_.SetByte(so::FotoKwaliteit, uint8_t(positie));
  });
}

void TInstellingenForm::BouwMenu() {
  QMenu* bestand = menu_->addMenu(QStringLiteral("Bestand"));
  actHerstel_ = bestand->addAction(QStringLiteral("Herstel print-ontwerpen"));
  actHerstel_->setToolTip(QStringLiteral(
      "Herstel de aangevinkte print-ontwerpen. Na herstel zijn de print-ontwerpen zoals bij "
      "programma-oplevering"));
  actResetCondWarns_ = bestand->addAction(QStringLiteral("Toon alle waarschuwingen weer"));
  actResetCondWarns_->setToolTip(QStringLiteral(
      "Toon weer alle waarschuwing ook waarvan u zelf gezegd hebt dat u ze niet meer wilt zien"));
  QMenu* help = menu_->addMenu(QStringLiteral("Help"));
  const std::pair<const char*, int> onderwerpen[] = {
      {"Logo", 160}, {"BTW", 170}, {"Codes", 150}, {"Eenheid", 140}};
  // The init-capture copies the help number into each lambda; a structured binding cannot be
  // captured by its bare name in C++17, and the loop variable is gone by the time the menu item is
  // chosen.
  for (const auto& [tekst, context] : onderwerpen)
    Guarded::connect(help->addAction(QString::fromUtf8(tekst)), &QAction::triggered, this,
                     [this, context = context] { session_.ShowHelp(context); });
  Guarded::connect(actHerstel_, &QAction::triggered, this, [this] { HerstelbrievenExecute(); });
  Guarded::connect(actResetCondWarns_, &QAction::triggered, this,
                   [this] { ResetCondWarnsExecute(); });
}

// ---- Accessors of the edits ----

QLineEdit* TInstellingenForm::LoonVerkoopEdit() const {
  return edLoonVerkoop_;
}
QLineEdit* TInstellingenForm::LoonInkoopEdit() const {
  return edLoonInkoop_;
}
QLineEdit* TInstellingenForm::WerkUrenEdit() const {
  return edWerkUren_;
}
QLineEdit* TInstellingenForm::WerkMinutenEdit() const {
  return edWerkMinuten_;
}
QLineEdit* TInstellingenForm::DagUrenEdit() const {
  return edDagUren_;
}
QLineEdit* TInstellingenForm::DagMinutenEdit() const {
  return edDagMinuten_;
}
QLineEdit* TInstellingenForm::MatKostenEdit() const {
  return edMatKosten_;
}
// i is 0 for single glass or 1 for double and laminated glass; it is used as an index without a
// check.
QLineEdit* TInstellingenForm::GlasEdit(int i) const {
  return edGlas_[i];
}
QLineEdit* TInstellingenForm::LogoBreedteEdit() const {
  return edLogoBreedte_;
}
QLineEdit* TInstellingenForm::FactuurPrefixEdit() const {
  return edFctPrefix_;
}

// ---- Execute ----

void TInstellingenForm::Voorbereid(int page, const std::string& caption) {
  // Set before anything is shown, so that setVisible does not prepare a second time with page -1
  // and overwrite the page and caption given to Execute.
  voorbereid_ = true;
  pagina_ = page;
  LoadSettings();
  LoadBounds();
  int start = page;
  // Page -1 asks for the remembered page, which Afronden stores as a list of exactly one number.
  // Without such a list start stays -1, the range check below rejects it and the current tab
  // remains.
  if (start == -1 && Memento()->IntListCount() > 0 && Memento()->IntList(0)->Count() == 1)
    start = Memento()->IntList(0)->Get(0);
  {
    // With the signal on, the change of tab would run PaginaGewisseld, which could judge price
    // fields that are still empty. Since the handler is silent here, vorigePagina_ is set by hand
    // right after.
    const QSignalBlocker stil(pages_);
    if (start >= 0 && start < pages_->count()) pages_->setCurrentIndex(start);
  }
  vorigePagina_ = pages_->currentIndex();
  setWindowTitle(ToQString(caption.empty() ? std::string("Instellingen") : caption));
  // The separator is remembered before the fill methods run, because GekozenScheidingsteken falls
  // back on it and a cancel restores it. kopie_ is a full copy of the record, so handlers can
  // write to it without touching the session's settings.
  oudScheidingsteken_ = session_.Settings().GetDecimalSeparator();
  kopie_ = session_.Settings();
  VulUitKopie();
  VulBijActivatie();
}

void TInstellingenForm::setVisible(bool visible) {
  // Opened through the registry without Execute: the remembered page.
  if (visible && !voorbereid_) Voorbereid(-1, std::string());
  TZylbaseDialogCancelOkForm::setVisible(visible);
}

int TInstellingenForm::Execute(int page, const std::string& caption) {
  Voorbereid(page, caption);
  // While this flag is set, done() leaves the finishing to this method, which needs the result
  // after ShowModal has returned. Without it Afronden would run twice for one dialog.
  viaExecute_ = true;
  const int result = ShowModal();
  viaExecute_ = false;
  Afronden(result);
  return result;
}

void TInstellingenForm::Afronden(int result) {
  // The window's bounds and the current page are remembered for a cancel too, so this comes before
  // the result is looked at.
  SaveBounds();
  SetMementoIntArray(*Memento(), 0, {int32_t(pages_->currentIndex())});
  // On any result other than mrOk the copy is left unused and the separator from the opening goes
  // back into the session's settings.
  if (result != mrOk) {
    session_.Settings().SetDecimalSeparator(oudScheidingsteken_);
    return;
  }
  const char gekozen = GekozenScheidingsteken();
  session_.Settings().SetDecimalSeparator(gekozen);
  {
    TScheidingstekenGuard guard(gekozen);
    // The glass texts are read under the chosen separator: with a comma, "1,50" becomes a money
    // amount that, divided by MoneyScale, gives 1.5. A text that is not an amount leaves the value
    // in the copy as it was.
    for (int i = 0; i < 2; ++i) {
      const std::string tekst = TrimText(FromQString(edGlas_[i]->text()));
      if (IsMoneyText(tekst))
        kopie_.SetSingle(i == 0 ? so::GlasMinEenheid0 : so::GlasMinEenheid1,
                         float(double(StrToMoney(tekst)) / MoneyScale));
    }
  }
  // Collects the controls that have no handler to write their value to the copy. The working times
  // go along as plain text, together with the separator under which they were typed.
  TOkWaarden w;
  w.backupMoment = cbBackup_->currentIndex();
  w.updateMoment = cbUpdate_->currentIndex();
  w.factuurPrefix = FromQString(edFctPrefix_->text());
  w.factuurLengteItem = cbFctLengte_->currentIndex();
  w.factuurNummering = rbNummering_[1]->isChecked() ? 1 : 0;
  w.werkUren = FromQString(edWerkUren_->text());
  w.werkMinuten = FromQString(edWerkMinuten_->text());
  w.dagUren = FromQString(edDagUren_->text());
  w.dagMinuten = FromQString(edDagMinuten_->text());
  // Must come before the assignment below, which moves the whole copy into the session's settings
  // at once; a value written to the copy later would miss both the session and the save.
  SchrijfBijOk(kopie_, w, gekozen);
  session_.Settings() = kopie_;
  // The assignment has just replaced the separator by the copy's byte, which may be neither a
  // point nor a comma. Setting it again puts the effective one in place.
  session_.Settings().SetDecimalSeparator(gekozen);
  session_.CodeHandler().ResetCreaters();
  // What the user confirmed is on disk when the dialog closes, not only at
  // the close-down (which writes it again with what changed since).
  try {
    // A failed save is reported and goes no further: the session already has the new settings, and
    // the logo is still stored below.
    session_.SaveSettings();
  } catch (const std::exception& e) {
    ShowMessageFmtBeep("Kan instellingen niet opslaan. Foutmelding: %s", ErrorMessageText(e));
  }
  StoreLogo();
}

char TInstellingenForm::GekozenScheidingsteken() const {
  // Only a point or a comma in the copy counts as a choice. With any other byte, such as 0 in
  // settings that never had one, the separator from the opening of the dialog applies; Voorbereid
  // must have set that first.
  const uint8_t c = kopie_.GetByte(so::DecimaalTeken);
  return c == '.' || c == ',' ? char(c) : oudScheidingsteken_;
}

void TInstellingenForm::VulUitKopie() {
  // The blockers last until the end of the method. Without them setting cbDecimaal_ could start
  // cbDecimaalChange, which reads the price edits into the copy before ToonPrijzen has filled
  // them.
  TonChangeHandler stil({edGlas_[0], edGlas_[1], cbDecimaal_, edMatKosten_, cbBackup_, cbUpdate_,
                         edFctPrefix_, cbFctLengte_, cbBeepOnError_, cbUpperPostcodes_,
                         cbUpperPlaatsen_});
  const QSignalBlocker stilSchuif(tbFotoQuality_);
  const QSignalBlocker stilFilters(lbErrorFilters_);
  const char sep = GekozenScheidingsteken();
  {
    TScheidingstekenGuard guard(sep);
    edGlas_[0]->setText(ToQString(GlasOppervlakTekst(kopie_.GetSingle(so::GlasMinEenheid0))));
    edGlas_[1]->setText(ToQString(GlasOppervlakTekst(kopie_.GetSingle(so::GlasMinEenheid1))));
    edMatKosten_->setText(ToQString(MoneyToStr(kopie_.GetStandaardPercMatKosten())));
  }
  const int klant = KlantNaVerwijderenKeuze(kopie_);
  // Each button is set on its own, so exactly the one numbered klant ends up checked, whatever an
  // earlier filling left behind.
  for (int i = 0; i < 3; ++i) {
    // A radio button of a group can only be cleared with the group's exclusiveness off.
    rbKlant_[size_t(i)]->setAutoExclusive(false);
    rbKlant_[size_t(i)]->setChecked(i == klant);
    rbKlant_[size_t(i)]->setAutoExclusive(true);
  }
  cbDecimaal_->setCurrentIndex(sep == '.' ? 0 : 1);
  VulBrieven();
  cbBackup_->setCurrentIndex(BackupMomentBijOpenen(kopie_, Now()));
  cbUpdate_->setCurrentIndex(UpdateMomentBijOpenen(kopie_, Now()));
  edFctPrefix_->setText(ToQString(kopie_.GetFactuurPrefix()));
  cbFctLengte_->setCurrentIndex(FactuurLengteItem(kopie_));
  // Checking one button of the pair clears the other through the group's exclusiveness, so no
  // second call is needed.
  rbNummering_[size_t(FactuurNummeringItem(kopie_))]->setChecked(true);
  VulFoutFilters();
  // Only a stored 1 selects the yearly restart; any other number shows the daily one.
  rbPrjCode_[kopie_.GetInt32(so::ProjectCodePerJaar) == 1 ? 1 : 0]->setChecked(true);
  cbBeepOnError_->setChecked(kopie_.GetFlag(so::Beep));
  cbUpperPostcodes_->setChecked(kopie_.GetFlag(so::PostcodeHoofdletters));
  cbUpperPlaatsen_->setChecked(kopie_.GetFlag(so::PlaatsHoofdletters));
  {
    const QSignalBlocker a(cbShowFotosCalc_), b(cbUseGoogleMaps_);
    cbShowFotosCalc_->setChecked(kopie_.GetFlag(so::FotosInCalculatie));
    cbUseGoogleMaps_->setChecked(kopie_.GetFlag(so::WebKaart));
  }
  // The label is set separately because the blocked slider does not reach its handler.
  const int positie = FotoKwaliteitPositie(kopie_);
  tbFotoQuality_->setValue(positie);
  ToonFotoKwaliteit(positie);
  // This may switch on the logo flag in the copy, when a stored picture is found.
  ToonLogo();
}

void TInstellingenForm::VulBijActivatie() {
  // Runs at the opening and again after the dialog for a new VAT rate. It needs kopie_ and the old
  // separator, so Voorbereid calls it after setting both.
  VulBtw();
  VulLengte();
  {
    const QSignalBlocker stil(cbOpschonen_);
    cbOpschonen_->clear();
    for (const TOpschoonItem& item : kOpschoonItems)
      cbOpschonen_->addItem(QString::fromUtf8(item.tekst), int(item.kind));
    cbOpschonen_->setCurrentIndex(kOpschoonStartItem);
  }
  // The working times shown here come from the session's settings, while ToonPrijzen takes the
  // wages from the copy.
  ToonPrijzen(session_.Settings());
  // The stored kind replaces the start item once the filling has settled.
  const int item = OpschoonItemVanKind(kopie_.GetByte(so::OpschoonInterval));
  // The queued call runs when control is back in the event loop. It takes item by value, since
  // this method has returned by then, and with the form as its context it is dropped if the form
  // is destroyed first. A negative item means that the stored kind is not in the list, and the
  // start item then stays.
  if (item >= 0)
    QMetaObject::invokeMethod(
        this,
        [this, item] {
          const QSignalBlocker stil(cbOpschonen_);
          cbOpschonen_->setCurrentIndex(item);
        },
        Qt::QueuedConnection);
}

void TInstellingenForm::VulBtw() {
  // Clearing and filling would otherwise pass through cbBTWChange and make a rate the standard
  // just because it was added first.
  const QSignalBlocker stil(cbBTW_);
  TScheidingstekenGuard guard(GekozenScheidingsteken());
  cbBTW_->clear();
  // Item i is rate i of the session. cbBTWChange and verwijderenClick rely on that, so the list
  // must be filled anew after a rate is added or removed.
  for (int i = 0; i < session_.BtwCount(); ++i)
    cbBTW_->addItem(ToQString(TrimText(session_.GetBtw(i)->GetPercentageTekst())));
  cbBTW_->setCurrentIndex(StandaardBtwIndex(session_));
}

void TInstellingenForm::VulLengte() {
  const QSignalBlocker stil(cbLengte_);
  cbLengte_->clear();
  TUnitHandler* units = session_.GetUnitHandler();
  // Without a unit handler the combo stays empty; cbLengteChange tests for the same case.
  if (units == nullptr) return;
  // Row i is length unit i of the handler, which cbLengteChange uses to find the unit again. When
  // no unit is the standard one, the first stays selected, because an empty combo selects its
  // first added item.
  for (int i = 0; i < units->LengthUnitCount(); ++i) {
    TUnit* unit = units->GetLengthUnit(i);
    cbLengte_->addItem(ToQString(unit->GetName()), unit->GetID());
    if (unit == units->GetStandaardLengteEenheid()) cbLengte_->setCurrentIndex(i);
  }
}

void TInstellingenForm::VulBrieven() {
  const QSignalBlocker stil(lbBrieven_);
  lbBrieven_->clear();
  // brieven_ runs parallel to the list: row i shows brieven_.Get(i), and the actions on ticked
  // letters look them up that way. Both are therefore cleared and filled together, and ticks from
  // before are lost.
  brieven_.Clear();
  TBriefList alle;
  session_.Brieven().GetAlleBrieven(alle);
  HerstelbareBrieven(alle, IsInvoerModus(), brieven_);
  for (TBrief* brief : brieven_) {
    auto* item = new QListWidgetItem(ToQString(brief->GetMenuNaam()), lbBrieven_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TInstellingenForm::VulFoutFilters() {
  const QSignalBlocker stil(lbErrorFilters_);
  lbErrorFilters_->clear();
  // The filters are made anew at each filling, and lbErrorFiltersClick later finds them by row
  // number. The order of the list must stay that of filters_, so the list must not be sorted.
  filters_ = CreateAlleErrorFilters();
  filters_->LeesInstellingen();
  for (TbaseErrorFilter* filter : *filters_) {
    auto* item = new QListWidgetItem(ToQString(filter->GetOmschrijving()), lbErrorFilters_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Ticked: the check looks for this kind of error.
    item->setCheckState(filter->IsActief() ? Qt::Unchecked : Qt::Checked);
  }
}

// The caller decides where the working times come from: VulBijActivatie passes the session's
// settings, cbDecimaalChange the copy. The material costs are not shown here; the callers of that
// edit fill it themselves.
void TInstellingenForm::ToonPrijzen(const TZylSettingsRecord& werktijden) {
  const TPrijzenTeksten t = PrijzenTekstenVan(kopie_, werktijden, GekozenScheidingsteken());
  edLoonInkoop_->setText(ToQString(t.loonInkoop));
  edLoonVerkoop_->setText(ToQString(t.loonVerkoop));
  edWerkUren_->setText(ToQString(t.werkUren));
  edWerkMinuten_->setText(ToQString(t.werkMinuten));
  edDagUren_->setText(ToQString(t.dagUren));
  edDagMinuten_->setText(ToQString(t.dagMinuten));
}

void TInstellingenForm::ToonFotoKwaliteit(int positie) {
  lblFotoQuality_->setText(ToQString(FotoKwaliteitTekst(positie)));
  // The colour has red in its lowest byte, then green, then blue: 0x0000FF gives rgb(255,0,0) and
  // 0x00FF00 gives rgb(0,255,0).
  const uint32_t kleur = FotoKwaliteitKleur(positie);
  lblFotoQuality_->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);")
                                     .arg(kleur & 0xFF)
                                     .arg((kleur >> 8) & 0xFF)
                                     .arg((kleur >> 16) & 0xFF));
}

// ---- Logo ----

void TInstellingenForm::ZetLogo(const QImage& image, bool placeholder) {
  // Both enabled states below depend on the logo flag in the copy, so a caller must set that flag
  // before it calls this method. logoBytes_ and logoClassId_ are the caller's to maintain as well.
  logo_ = image;
  logoIsPlaceholder_ = placeholder;
  // The label takes the picture's aspect ratio within its panel.
  if (image.width() > 0 && image.height() > 0)
    imgLogo_->setPixmap(QPixmap::fromImage(image.scaled(imgLogo_->size(), Qt::KeepAspectRatio)));
  else
    imgLogo_->clear();
  actResetLogo_->setEnabled(kopie_.GetFlag(so::LogoInDocumenten));
  // The width is stored with the logo: without one a width typed would be
  // dropped on "Ok".
  edLogoBreedte_->setEnabled(!placeholder && kopie_.GetFlag(so::LogoInDocumenten));
}

void TInstellingenForm::ToonLogo() {
  // These values are what remains when there is no logo or the loading fails early: a width of 1.0
  // cm, no picture and no bytes to store.
  double breedte = 1.0;
  QImage image;
  logoBytes_.clear();
  logoClassId_ = -1;
  try {
    TMacrohandler* macros = SessionMacroHandler();
    TLogoMacro* macro = macros != nullptr ? macros->GetLogoMacro() : nullptr;
    ZYL_ASSERT(macro != nullptr, "er is geen logo-macro");
    if (Tlogo* logo = macro->GetLogo()) {
      // The graphic waits for the loader, which also brings the width.
      const std::string* graphic = logo->GetGraphic();
      breedte = logo->GetBreedteCm();
      if (graphic != nullptr) {
        // The bytes are copied, so they stay valid if the logo object is reloaded later. They are
        // kept beside the decoded picture because StoreLogo writes the bytes and not the picture.
        logoBytes_ = QByteArray(graphic->data(), qsizetype(graphic->size()));
        image = QImage::fromData(logoBytes_);
        // Goes to the catch below, which shows the message and leaves the placeholder; the dialog
        // opens all the same.
        if (image.isNull()) throw EZylException("het logo kan niet gelezen worden");
        QBuffer buffer(&logoBytes_);
        // The format comes from the content, as there is no file name here. Everything other than
        // JPEG gets the bitmap class.
        logoClassId_ = QImageReader(&buffer).format() == "jpeg" ? kJpegClassId : kBitmapClassId;
      }
    }
  } catch (const std::exception& e) {
    ShowMessageBeep(Format("Problemen met laden van Logo. Foutmelding: %s", e.what()));
    image = QImage();
  }
  {
    TScheidingstekenGuard guard(GekozenScheidingsteken());
    edLogoBreedte_->setText(ToQString(Format("%.2f", breedte)));
  }
  if (!image.isNull()) {
    // A logo that can be shown also counts as switched on, whatever the flag in the copy said;
    // this precedes ZetLogo, which reads the flag.
    kopie_.SetFlag(so::LogoInDocumenten, true);
    ZetLogo(image, false);
  } else {
    // Bytes that could not be decoded are still in here. Clearing them makes StoreLogo stop, so an
    // "Ok" does not write them back.
    logoBytes_.clear();
    ZetLogo(PlaceholderLogo(), true);
  }
}

void TInstellingenForm::KiesLogoExecute() {
  if (!vraagLogoBestand) return;
  // Asking for the name and loading the file are separate steps, so KiesLogoBestand can also be
  // called with a known path.
  const std::string file = vraagLogoBestand();
  if (!file.empty()) KiesLogoBestand(file);
}

void TInstellingenForm::KiesLogoBestand(const std::string& fileName) {
  // The file is outside input: it is read once, and only bytes that decode
  // as a picture are taken (a JPEG as it is, anything else as a bitmap of
  // what was decoded).
  QFile file(ToQString(fileName));
  QByteArray gelezen;
  // A file that cannot be opened leaves the array empty. The reader then finds no picture either,
  // so one test below covers both failures and picks the file's message when the file had an
  // error.
  if (file.open(QIODevice::ReadOnly)) gelezen = file.readAll();
  QBuffer bron(&gelezen);
  bron.open(QIODevice::ReadOnly);
  QImageReader reader(&bron);
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull()) {
    ShowMessageBeep(Format("Problemen met laden van Logo. Foutmelding: %s",
                           file.error() != QFileDevice::NoError
                               ? FromQString(file.errorString())
                               : FromQString(reader.errorString())));
    // Nothing has been changed up to here, so the previous logo with its bytes and flag stays in
    // use.
    return;
  }
  QByteArray bytes;
  int classId = kBitmapClassId;
  // A JPEG keeps its original bytes, which avoids the loss of compressing it again. Other input is
  // written out as BMP, so a PNG ends up as bitmap bytes with kBitmapClassId and the class always
  // fits the content.
  if (format == "jpeg") {
    bytes = gelezen;
    classId = kJpegClassId;
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
  }
  // The bytes, their class and the flag change together, and only now that the picture is known to
  // be good. Until "Ok" they exist in this form alone; StoreLogo writes them.
  logoBytes_ = bytes;
  logoClassId_ = classId;
  kopie_.SetFlag(so::LogoInDocumenten, true);
  ZetLogo(image, false);
  TScheidingstekenGuard guard(GekozenScheidingsteken());
  // This only warns. The logo stays chosen and the width can still be corrected before "Ok".
  if (LogoTeSmal(FromQString(edLogoBreedte_->text())))
    ShowMessageBeep(
        "Als u de breedte van het logo niet groter dan 0 maakt, ziet u later het logo niet in uw "
        "overzichten");
}

void TInstellingenForm::ResetLogoExecute() {
  // Only the flag goes off; logoBytes_ keeps its content. StoreLogo returns on the flag before it
  // looks at the bytes.
  kopie_.SetFlag(so::LogoInDocumenten, false);
  ZetLogo(PlaceholderLogo(), true);
}

void TInstellingenForm::StoreLogo() {
  if (!kopie_.GetFlag(so::LogoInDocumenten)) return;
  double breedte = 0;
  {
    // The width is read under the separator in which it was typed; the block ends the guard before
    // the database work.
    TScheidingstekenGuard guard(GekozenScheidingsteken());
    breedte = LogoBreedte(FromQString(edLogoBreedte_->text()));
  }
  // Without open data there is nowhere to write, and empty bytes mean that the placeholder is
  // showing.
  if (!session_.DataOpen() || logoBytes_.isEmpty()) return;
  const std::string bytes(logoBytes_.constData(), size_t(logoBytes_.size()));
  LetterTextStore().SaveLogo(1, kZyl2, &bytes, logoClassId_, breedte);
  // Comes after the save, so that the macros load the logo that was just stored and not the
  // previous one.
  if (TMacrohandler* macros = SessionMacroHandler()) macros->ReloadLogo();
}

// ---- Actions ----

void TInstellingenForm::sbNewClick() {
  TMoney percentage = 0;
  int result = mrCancel;
  {
    // The inner block destroys the question dialog before the rate is added and the lists are
    // filled again.
    TnieuweBTWForm vraag(this);
    result = vraag.Execute("BTW-waarde", percentage);
  }
  if (result == mrOk) {
    try {
      // Adding a rate can throw. The message is then shown and the lists are still refilled, so
      // the combo shows the rates the session really has.
      NieuweBtw(session_, kopie_, percentage);
    } catch (const std::exception& e) {
      ShowMessageBeep(ErrorMessageText(e));
    }
  }
  // The return from the dialog is an activation: the lists are filled anew.
  VulBijActivatie();
}

void TInstellingenForm::verwijderenClick() {
  // The combo is refilled only when a rate was really removed; its items have then moved up and
  // must match the session's numbering again.
  if (VerwijderBtw(session_, kopie_, cbBTW_->currentIndex())) VulBtw();
}

void TInstellingenForm::cbBTWChange() {
  const int i = cbBTW_->currentIndex();
  // The index is -1 when nothing is selected, which must not reach GetBtw.
  if (i >= 0 && i < session_.BtwCount()) KiesStandaardBtw(session_, kopie_, session_.GetBtw(i));
}

void TInstellingenForm::cbLengteChange() {
  TUnitHandler* units = session_.GetUnitHandler();
  const int i = cbLengte_->currentIndex();
  if (units == nullptr || i < 0 || i >= units->LengthUnitCount()) return;
  // The handler gets the new standard unit at once, not only on "Ok". The copy receives the unit's
  // ID and not its row, because the row depends on the order of the list.
  units->SetStandaardLengteEenheid(units->GetLengthUnit(i));
  kopie_.SetInt32(so::StandaardLengteEenheidId, units->GetStandaardLengteEenheid()->GetID());
}

void TInstellingenForm::cbDecimaalChange() {
  // The texts go back into the copy under the old separator before they are
  // shown under the new one.
  const char oud = GekozenScheidingsteken();
  // The copy still has the old separator here, so oud is the one under which the texts were typed.
  // Reading "12,50" only after the switch to a point would misjudge it.
  LeesPrijzen(kopie_, PrijzenTeksten(), oud);
  const char nieuw = cbDecimaal_->currentIndex() == 0 ? '.' : ',';
  // From here on GekozenScheidingsteken returns the new separator, and ToonPrijzen and VulBtw
  // below depend on that.
  kopie_.SetByte(so::DecimaalTeken, uint8_t(nieuw));
  double breedte = 1.0;
  {
    TScheidingstekenGuard guard(oud);
    const std::string tekst = TrimText(FromQString(edLogoBreedte_->text()));
    // The width is not part of LeesPrijzen and takes its own way through a number: "2,50" is read
    // as 2.5 under the old separator and written again under the new one. Text that is not an
    // amount becomes 1.0.
    if (IsMoneyText(tekst)) breedte = double(StrToMoney(tekst)) / MoneyScale;
  }
  // The working times just read stay what the user typed.
  ToonPrijzen(kopie_);
  VulBtw();
  // Holds until the end of the method, for the four edits that are written directly here.
  TScheidingstekenGuard guard(nieuw);
  edLogoBreedte_->setText(ToQString(Format("%.2f", breedte)));
  edGlas_[0]->setText(ToQString(GlasOppervlakTekst(kopie_.GetSingle(so::GlasMinEenheid0))));
  edGlas_[1]->setText(ToQString(GlasOppervlakTekst(kopie_.GetSingle(so::GlasMinEenheid1))));
  edMatKosten_->setText(ToQString(MoneyToStr(kopie_.GetStandaardPercMatKosten())));
}

void TInstellingenForm::edMatKostenPercExit() {
  // The edit also loses focus when the user clicks "Afbreken"; a cancelled dialog must not
  // complain about its content or pull the focus back.
  if (Cancelled()) return;
  const std::string melding =
      LeesMateriaalKosten(kopie_, FromQString(edMatKosten_->text()), GekozenScheidingsteken());
  // An empty message means that the text was accepted. Otherwise the focus returns to the edit, so
  // the user can correct it at once.
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edMatKosten_->setFocus();
  }
}

void TInstellingenForm::HerstelbrievenExecute() {
  // The letters are collected first, because VulBrieven at the end replaces both the rows and
  // brieven_, through which the rows are looked up.
  std::vector<TBrief*> aangevinkt;
  for (int i = 0; i < lbBrieven_->count(); ++i)
    if (lbBrieven_->item(i)->checkState() == Qt::Checked) aangevinkt.push_back(brieven_.Get(i));
  if (aangevinkt.empty()) {
    ShowMessageBeep(lbBrieven_->count() == 0
                        ? "Er zijn geen door u gewijzigde printontwerpen"
                        : "Vink eerst de printontwerpen aan die u wilt herstellen");
    return;
  }
  bool hersteld = false;
  // Only a letter that originates from the user has a copy to delete. The deletion goes straight
  // to the letter store and not through kopie_, so the cancel path in Afronden does not bring the
  // copy back.
  for (TBrief* brief : aangevinkt)
    if (brief->GetOrigin() == OriginGebruiker && session_.DataOpen()) {
      LetterStore().DeleteBriefKopie(*brief);
      hersteld = true;
    }
  // Filled once after the loop; refilling inside it would change the list for each letter.
  if (hersteld) VulBrieven();
}

void TInstellingenForm::KopieerNaarZyl1Execute() {
  bool gekopieerd = false;
  for (int i = 0; i < lbBrieven_->count(); ++i) {
    // Each ticked letter is judged on its own: one that is not a changed program item gives a
    // message and is passed over, while the others are still merged.
    if (lbBrieven_->item(i)->checkState() != Qt::Checked) continue;
    TBrief* brief = brieven_.Get(i);
    if (!brief->IsChangedProgramItem()) {
      ShowMessageBeep(Format("De brief met id %d en naam %s zit niet in zyl2", brief->GetID(),
                             brief->GetName()));
      continue;
    }
    if (session_.DataOpen()) {
      LetterTextStore().MergeTeksten(*brief);
      gekopieerd = true;
    }
  }
  // The request to restart comes once, however many letters were merged, and not at all when none
  // was.
  if (gekopieerd) ShowMessageBeep("Start Palentor opnieuw op");
}

void TInstellingenForm::ResetCondWarnsExecute() {
  // The warnings are switched on in the copy only, so a cancel leaves them as they were.
  for (int n = 0; n < CondWarningCount; ++n)
    kopie_.SetCondWarningEnabled(n, true);
}

void TInstellingenForm::actOldPrjsInArchiefExecute() {
  // EditSettings works on a plain byte array, so the block is copied out and, after a
  // confirmation, back in. The block and the array must have the same size, since std::copy checks
  // neither. On any other answer the edited bytes are dropped and kopie_ keeps its block.
  TOldPrjsBlock block = kopie_.GetOldPrjsSettings();
  uint8_t bytes[OudeProjectenSize];
  std::copy(block.begin(), block.end(), bytes);
  if (IsOkOrYes(TOldPrjsInFacturenHandler::EditSettings(bytes))) {
    std::copy(std::begin(bytes), std::end(bytes), block.begin());
    kopie_.SetOldPrjsSettings(block);
  }
}

void TInstellingenForm::lbErrorFiltersClick(QListWidgetItem* item) {
  const int i = lbErrorFilters_->row(item);
  // row() gives -1 for an item that is not in the list.
  if (i < 0 || i >= filters_->Count()) return;
  // The flag is the reverse of the tick: 1 switches the filter on and hides the error, 0 lets the
  // check report it. It is stored under the filter's ClassID, so it does not depend on the row.
  kopie_.SetKeyedFlag(filters_->Get(i)->ClassID(), item->checkState() == Qt::Checked ? 0 : 1);
}

// ---- Pages and closing ----

Instellingen::TPrijzenTeksten TInstellingenForm::PrijzenTeksten() const {
  // The texts are passed on unparsed, because the right separator differs: cbDecimaalChange reads
  // them under the old one and ValideerPagina under the current one.
  TPrijzenTeksten t;
  t.loonInkoop = FromQString(edLoonInkoop_->text());
  t.loonVerkoop = FromQString(edLoonVerkoop_->text());
  t.werkUren = FromQString(edWerkUren_->text());
  t.werkMinuten = FromQString(edWerkMinuten_->text());
  t.dagUren = FromQString(edDagUren_->text());
  t.dagMinuten = FromQString(edDagMinuten_->text());
  t.matKosten = FromQString(edMatKosten_->text());
  return t;
}

bool TInstellingenForm::ValideerPagina(int pagina) {
  // Only the price page has something to check. After a cancel every page passes, so that wrong
  // input cannot keep the dialog open.
  if (Cancelled() || pagina != pgPrijzen) return true;
  // This is more than a check: it also reads the texts into the copy. Leaving the price page or
  // pressing "Ok" on it both come through here, so the wages are in the copy before Afronden uses
  // it.
  const std::string melding = LeesPrijzen(kopie_, PrijzenTeksten(), GekozenScheidingsteken());
  if (melding.empty()) return true;
  ShowMessageBeep(melding);
  return false;
}

void TInstellingenForm::PaginaGewisseld(int pagina) {
  // Stops the nested call that setCurrentIndex causes below. Without it, going back to the
  // rejected page would check that page again and repeat the message.
  if (paginaWissel_) return;
  // The signal comes after the tab has changed, so the page to check is the one in vorigePagina_.
  // When it fails, the form goes back and vorigePagina_ stays as it is; only an accepted change
  // reaches the assignment at the end.
  if (!ValideerPagina(vorigePagina_)) {
    paginaWissel_ = true;
    pages_->setCurrentIndex(vorigePagina_);
    paginaWissel_ = false;
    return;
  }
  vorigePagina_ = pagina;
}

void TInstellingenForm::resizeEvent(QResizeEvent* event) {
  // The base class places the buttons first; centring them before this call would be undone by it.
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  // "Afbreken" and "Ok" centred with a wider gap than the base dialog's.
  CenterControlsInParent({CancelButton(), OkButton()}, 20);
}

void TInstellingenForm::actOkExecute() {
  SetModalResult(1);
}

void TInstellingenForm::actCancelExecute() {
  TZylbaseDialogCancelOkForm::actCancelExecute();
}

void TInstellingenForm::done(int result) {
  // Returning before the base class is called keeps the dialog open on invalid prices. A cancel
  // skips the check.
  if (result != mrCancel && !ValideerPagina(pages_->currentIndex())) return;
  TZylbaseDialogCancelOkForm::done(result);
  // Execute does its own finishing after ShowModal. The second test prevents finishing a form that
  // was never filled, or finishing the same one twice.
  if (viaExecute_ || !voorbereid_) return;
  // Opened through the registry: nobody but this form can write back.
  voorbereid_ = false;
  try {
    // The exception is caught here because done() can be called from Qt's event handling, through
    // which exceptions must not pass; in Execute they go on to the caller.
    Afronden(result);
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
  }
}
