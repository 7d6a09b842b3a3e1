/*
 * Runs the modal dialogs that format the text of an editor, choose files, insert pictures and
 * print. The formatting dialogs share one path: read what holds at the cursor where that is
 * needed, let the user answer, check the answer and only then touch the document, so that a
 * cancelled dialog or a bad measure changes nothing. They answer true once they have applied
 * something, and the menu built at the end uses that to decide whether a follow-up runs. Measures
 * are centimetres in the fields, twips in between, and screen units for a paragraph's margins.
 */
#include "UI/printpreview/opmaakDialogenU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <optional>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/printpreview/core/maatTekstU.h"
#include "compon/guardedU.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "platform/folders.h"

namespace {

// A dialog with a form of fields and Ok / Afbreken.
struct TOpmaakDialoog {
  // Parent of the fields and the buttons: pointers from Veld and to the combo boxes are valid only
  // while this struct exists.
  QDialog dialog;
  QFormLayout* form;
  TOpmaakDialoog(QWidget* owner, const char* titel) : dialog(owner) {
    dialog.setWindowTitle(QString::fromUtf8(titel));
    auto* layout = new QVBoxLayout(&dialog);
    form = new QFormLayout;
    // Comes before the buttons, so rows that a caller adds later still appear above them.
    layout->addLayout(form);
    auto* knoppen = new QDialogButtonBox(&dialog);
    knoppen->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOk"));
    knoppen->addButton(QStringLiteral("Afbreken"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnAfbreken"));
    Guarded::connect(knoppen, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    Guarded::connect(knoppen, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(knoppen);
  }
  // The name becomes the Qt object name, by which the field can be looked up; the label is what
  // the user sees.
  QLineEdit* Veld(const char* naam, const char* label, const QString& waarde) {
    auto* edit = new QLineEdit(waarde, &dialog);
    edit->setObjectName(QString::fromLatin1(naam));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
  }
  // Blocks until the dialog closes. The fields still exist afterwards, so callers read them then.
  bool Ok() { return RunModal(dialog) == QDialog::Accepted; }
};

char Scheiding() {
  return FormatSettings().DecimalSeparator;
}

// Screen units per twip. It is always positive, so callers may divide by it.
double SchermSchaal(const QTextDocument& doc) {
  const double scale = ScreenScale(doc);
  return scale > 0 ? scale : 1.0;
}

QString Cm(int twips) {
  return QString::fromStdString(CmTekst(twips, Scheiding()));
}

// The centimetres of the fields, or the message naming the first that is
// no measure.
std::optional<std::vector<int>> LeesVelden(const std::vector<QLineEdit*>& velden) {
  std::vector<int> waarden;
  for (QLineEdit* veld : velden) {
    const std::optional<int> twips = LeesCm(FromQString(veld->text()));
    if (!twips) {
      // One bad field drops the whole set, so a caller never applies half of the measures.
      ShowMessageBeep(
          Format("%s is geen maat in centimeters", SingleQuoted(FromQString(veld->text()))));
      return std::nullopt;
    }
    // Values keep the order of the fields, and callers pick them by index; a field added in the
    // middle shifts the ones after it.
    waarden.push_back(*twips);
  }
  return waarden;
}

}  // namespace

bool ParagraafDialoog(QWidget* owner, QTextEdit* editor) {
  // A copy of the editor's cursor with the same selection; formatting through it still changes the
  // document itself.
  QTextCursor cursor = editor->textCursor();
  const QTextBlockFormat huidig = cursor.blockFormat();
  const double schaal = SchermSchaal(*editor->document());
  // Adding a half before the cut rounds a positive length to the nearest twip: at a scale of 0.1,
  // 56.68 units are 566.8 twips and become 567, not 566.
  auto twipsVan = [schaal](double px) { return static_cast<int>(px / schaal + 0.5); };
  TOpmaakDialoog d(owner, "Alinea");
  QLineEdit* links = d.Veld("edLinks", "Inspringen links (cm)", Cm(twipsVan(huidig.leftMargin())));
  QLineEdit* rechts =
      d.Veld("edRechts", "Inspringen rechts (cm)", Cm(twipsVan(huidig.rightMargin())));
  QLineEdit* eerste = d.Veld("edEerste", "Eerste regel (cm)", Cm(twipsVan(huidig.textIndent())));
  QLineEdit* voor = d.Veld("edVoor", "Ruimte voor (cm)", Cm(twipsVan(huidig.topMargin())));
  QLineEdit* na = d.Veld("edNa", "Ruimte na (cm)", Cm(twipsVan(huidig.bottomMargin())));
  auto* uitlijning = new QComboBox(&d.dialog);
  uitlijning->setObjectName(QStringLiteral("cbUitlijning"));
  uitlijning->addItems({QStringLiteral("Links"), QStringLiteral("Gecentreerd"),
                        QStringLiteral("Rechts"), QStringLiteral("Uitgevuld")});
  // Must keep the order of the items above: the index of the combo box picks the alignment both
  // when showing and when applying.
  const Qt::Alignment soorten[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                   Qt::AlignJustify};
  // Alignment is a set of flags, so each is tested by its bit. When none matches, the box stays on
  // its first item, Links.
  for (int i = 0; i < 4; ++i)
    if (huidig.alignment() & soorten[i]) uitlijning->setCurrentIndex(i);
  d.form->addRow(QStringLiteral("Uitlijning"), uitlijning);
  if (!d.Ok()) return false;
  const std::optional<std::vector<int>> w = LeesVelden({links, rechts, eerste, voor, na});
  if (!w) return false;
  // Starts empty and holds only what is set here, so merging it leaves other paragraph properties,
  // such as the tab stops, as they are.
  QTextBlockFormat f;
  f.setLeftMargin((*w)[0] * schaal);
  f.setRightMargin((*w)[1] * schaal);
  f.setTextIndent((*w)[2] * schaal);
  f.setTopMargin((*w)[3] * schaal);
  f.setBottomMargin((*w)[4] * schaal);
  f.setAlignment(soorten[uitlijning->currentIndex()]);
  cursor.mergeBlockFormat(f);
  return true;
}

bool TabsDialoog(QWidget* owner, QTextEdit* editor) {
  QTextCursor cursor = editor->textCursor();
  std::vector<TTabSpec> huidig;
  for (const QTextOption::Tab& tab : cursor.blockFormat().tabPositions()) {
    // Any type other than right, centre or delimiter counts as a left tab, and the way back below
    // does the same.
    const char soort = tab.type == QTextOption::RightTab       ? 'R'
                       : tab.type == QTextOption::CenterTab    ? 'C'
                       : tab.type == QTextOption::DelimiterTab ? 'D'
                                                               : 'L';
    huidig.push_back({twips::FromFormat(tab.position), soort});
  }
  TOpmaakDialoog d(owner, "Tabs");
  QLineEdit* tabs = d.Veld("edTabs", "Tabs (cm, L R C D)",
                           QString::fromStdString(TabsTekst(huidig, Scheiding())));
  if (!d.Ok()) return false;
  const std::optional<std::vector<TTabSpec>> nieuw = LeesTabs(FromQString(tabs->text()));
  if (!nieuw) {
    ShowMessageBeep(
        "Geef de tabs als posities in centimeters met L, R, C of D, gescheiden door ';'");
    return false;
  }
  QList<QTextOption::Tab> lijst;
  for (const TTabSpec& spec : *nieuw) {
    QTextOption::Tab tab;
    tab.position = twips::ToFormat(spec.twips);
    tab.type = spec.kind == 'R'   ? QTextOption::RightTab
               : spec.kind == 'C' ? QTextOption::CenterTab
               : spec.kind == 'D' ? QTextOption::DelimiterTab
                                  : QTextOption::LeftTab;
    // Only this kind needs a character to align on: with a comma, 12,5 and 3,75 stand with their
    // commas under each other.
    if (spec.kind == 'D') tab.delimiter = QChar::fromLatin1(Scheiding());
    lijst.push_back(tab);
  }
  QTextBlockFormat f;
  // The merge replaces the whole list of stops instead of adding to it, which is why the field
  // starts out with the current ones.
  f.setTabPositions(lijst);
  cursor.mergeBlockFormat(f);
  return true;
}

bool OpsommingDialoog(QWidget* owner, QTextEdit* editor) {
  TOpmaakDialoog d(owner, "Opsommingstekens");
  auto* soort = new QComboBox(&d.dialog);
  soort->setObjectName(QStringLiteral("cbSoort"));
  soort->addItems({QStringLiteral("Geen"), QStringLiteral("Bolletje"), QStringLiteral("Cijfers"),
                   QStringLiteral("Letters")});
  d.form->addRow(QStringLiteral("Soort"), soort);
  if (!d.Ok()) return false;
  QTextCursor cursor = editor->textCursor();
  // Joins removing the old list and making the new one into a single undo step; every path from
  // here must reach endEditBlock.
  cursor.beginEditBlock();
  if (QTextList* lijst = cursor.currentList()) {
    // Takes all items out of the list, not just the paragraph at the cursor. It runs backwards
    // because each removal shifts the items after it.
    for (int i = lijst->count() - 1; i >= 0; --i)
      lijst->remove(lijst->item(i));
    QTextBlockFormat gewoon;
    // Qt adds the list's indent to a paragraph that leaves the list; zero puts the one at the
    // cursor back at the margin.
    gewoon.setIndent(0);
    cursor.mergeBlockFormat(gewoon);
  }
  const QTextListFormat::Style stijlen[] = {QTextListFormat::ListDisc, QTextListFormat::ListDecimal,
                                            QTextListFormat::ListLowerAlpha};
  // Geen has index 0 and no style, hence the minus one: Cijfers has index 2 and takes stijlen[1],
  // ListDecimal.
  if (soort->currentIndex() > 0) cursor.createList(stijlen[soort->currentIndex() - 1]);
  cursor.endEditBlock();
  return true;
}

bool PaginaOpmaakDialoog(QWidget* owner, QTextEdit* editor) {
  QTextDocument& doc = *editor->document();
  TPageLayout layout = PageLayoutOf(doc);
  TOpmaakDialoog d(owner, "Pagina opmaak");
  auto* papier = new QComboBox(&d.dialog);
  papier->setObjectName(QStringLiteral("cbPapier"));
  struct TPapier {
    const char* naam;
    int breedte, hoogte;
  };
  // Upright sizes in twips; 11906 by 16838 is 21 by 29.7 cm. Landscape is a separate flag, so
  // these stay the same when the page is turned.
  const TPapier papieren[] = {{"A4", 11906, 16838}, {"A5", 8391, 11906}, {"Letter", 12240, 15840}};
  for (const TPapier& p : papieren) {
    papier->addItem(QString::fromLatin1(p.naam));
    if (p.breedte == layout.paperWidth && p.hoogte == layout.paperHeight)
      papier->setCurrentIndex(papier->count() - 1);
  }
  d.form->addRow(QStringLiteral("Papier"), papier);
  auto* liggend = new QCheckBox(QStringLiteral("Liggend"), &d.dialog);
  liggend->setObjectName(QStringLiteral("cbLiggend"));
  liggend->setChecked(layout.landscape);
  d.form->addRow(QString(), liggend);
  QLineEdit* links = d.Veld("edMargeLinks", "Marge links (cm)", Cm(layout.marginLeft));
  QLineEdit* rechts = d.Veld("edMargeRechts", "Marge rechts (cm)", Cm(layout.marginRight));
  QLineEdit* boven = d.Veld("edMargeBoven", "Marge boven (cm)", Cm(layout.marginTop));
  QLineEdit* onder = d.Veld("edMargeOnder", "Marge onder (cm)", Cm(layout.marginBottom));
  if (!d.Ok()) return false;
  const std::optional<std::vector<int>> w = LeesVelden({links, rechts, boven, onder});
  if (!w) return false;
  // Starts as a copy, so whatever the layout holds beyond these fields is kept.
  TPageLayout nieuw = layout;
  nieuw.paperWidth = papieren[papier->currentIndex()].breedte;
  nieuw.paperHeight = papieren[papier->currentIndex()].hoogte;
  nieuw.landscape = liggend->isChecked();
  nieuw.marginLeft = (*w)[0];
  nieuw.marginRight = (*w)[1];
  nieuw.marginTop = (*w)[2];
  nieuw.marginBottom = (*w)[3];
  // At least one centimetre of text must remain in both directions; side margins of 10.5 cm on
  // upright A4 would leave nothing.
  if (nieuw.BodyWidth() < kTwipsPerCm || nieuw.BodyHeight() < kTwipsPerCm) {
    ShowMessageBeep("De marges laten geen ruimte voor tekst over");
    return false;
  }
  // Ok without a change counts as nothing done: the document is not marked as modified and no
  // follow-up runs.
  if (nieuw == layout) return false;
  SetPageLayout(doc, nieuw);
  // Lets the lines on screen break at the new text width. Qt reads this number as pixels only
  // while the editor wraps at a fixed pixel width.
  editor->setLineWrapColumnOrWidth(static_cast<int>(nieuw.BodyWidth() * SchermSchaal(doc)));
  doc.setModified(true);
  return true;
}

bool SymboolDialoog(QWidget* owner, QTextEdit* editor) {
  // Each symbol must be a single UTF-16 unit, because the loop makes a button per unit; a
  // character above U+FFFF would be split over two buttons.
  static const char16_t kSymbolen[] = u"©®™€£¥°±×÷½¼¾§¶•…–—«»‘’“”¹²³µ¿¡àáâäçèéêëìíîïñòóôöùúûüÿ";
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Symbool"));
  auto* grid = new QGridLayout(&dialog);
  QString gekozen;
  int i = 0;
  for (const char16_t* p = kSymbolen; *p != 0; ++p, ++i) {
    const QString teken = QString(QChar(*p));
    auto* knop = new QPushButton(teken, &dialog);
    knop->setObjectName(QStringLiteral("symbool") + QString::number(i));
    knop->setFixedSize(28, 28);
    // The dialog and the choice are captured by reference, as both live until RunModal has
    // returned; the character is copied because it differs per button.
    Guarded::connect(knop, &QPushButton::clicked, &dialog, [&dialog, &gekozen, teken] {
      gekozen = teken;
      dialog.accept();
    });
    // Ten buttons to a row, counted from zero: button 23 comes in row 2, column 3.
    grid->addWidget(knop, i / 10, i % 10);
  }
  if (RunModal(dialog) != QDialog::Accepted || gekozen.isEmpty()) return false;
  // Replaces the selected text, if there is any.
  editor->textCursor().insertText(gekozen);
  return true;
}

bool TabelDialoog(QWidget* owner, QTextEdit* editor) {
  TOpmaakDialoog d(owner, "Tabel invoegen");
  auto* rijen = new QSpinBox(&d.dialog);
  rijen->setObjectName(QStringLiteral("seRijen"));
  rijen->setRange(1, 500);
  rijen->setValue(2);
  auto* kolommen = new QSpinBox(&d.dialog);
  kolommen->setObjectName(QStringLiteral("seKolommen"));
  kolommen->setRange(1, 63);  // what RTF tables hold
  kolommen->setValue(2);
  d.form->addRow(QStringLiteral("Rijen"), rijen);
  d.form->addRow(QStringLiteral("Kolommen"), kolommen);
  if (!d.Ok()) return false;
  QTextTableFormat f;
  f.setBorder(1);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  f.setCellPadding(2);
  f.setCellSpacing(0);
  // A share of the available width instead of a fixed size, so the table follows when the page
  // layout changes.
  f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextCursor cursor = editor->textCursor();
  QTextTable* tabel = cursor.insertTable(rijen->value(), kolommen->value(), f);
  // The table was inserted through a copy of the cursor; setting the editor's own cursor lets the
  // user type in the first cell at once.
  editor->setTextCursor(tabel->cellAt(0, 0).firstCursorPosition());
  return true;
}

bool RandenDialoog(QWidget* owner, QTextEdit* editor) {
  QTextTable* tabel = editor->textCursor().currentTable();
  if (tabel == nullptr) {
    ShowMessageBeep("Zet de cursor eerst in een tabel");
    return false;
  }
  // Starts from the table's own format, because setFormat replaces everything: a new one would
  // lose the width and the padding.
  QTextTableFormat f = tabel->format();
  TOpmaakDialoog d(owner, "Randen");
  auto* dikte = new QSpinBox(&d.dialog);
  dikte->setObjectName(QStringLiteral("seDikte"));
  dikte->setRange(0, 6);
  dikte->setValue(static_cast<int>(f.border()));
  d.form->addRow(QStringLiteral("Dikte rand (0 = geen)"), dikte);
  if (!d.Ok()) return false;
  f.setBorder(dikte->value());
  f.setBorderStyle(dikte->value() > 0 ? QTextFrameFormat::BorderStyle_Solid
                                      : QTextFrameFormat::BorderStyle_None);
  tabel->setFormat(f);
  return true;
}

namespace {

// The folder a file dialog opens in: the given one, or without it (or when
// it does not exist yet) the user's documents folder, never the program's
// working folder.
QString StartFolder(const QString& folder) {
  // A path that names a file instead of a folder is passed over as well.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QString::fromStdString(platform::UserDir("DOCUMENTS"));
}

}  // namespace

// Answers the chosen path, or an empty string when the user cancels.
QString ChooseSaveFile(QWidget* owner, const QString& folder, const QString& name,
                       const QString& filter) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  // Used when the typed name has no extension: "brief" becomes "brief.rtf".
  dialog.setDefaultSuffix(QStringLiteral("rtf"));
  // Must come before selectFile, which looks for a bare name in the folder the dialog is in.
  dialog.setDirectory(StartFolder(folder));
  dialog.selectFile(name);
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString ChooseOpenFile(QWidget* owner, const QString& folder, const QString& filter) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that exists can be accepted, unlike when saving.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(filter);
  dialog.setDirectory(StartFolder(folder));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

bool LettertypeDialoog(QWidget* owner, QTextEdit* editor) {
  QFontDialog dialog(editor->currentFont(), owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  QTextCharFormat f;
  // Takes over only the properties that the chosen font sets explicitly, so the merge does not
  // overwrite the rest of the character format with defaults.
  f.setFont(dialog.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
  editor->mergeCurrentCharFormat(f);
  return true;
}

void PlaatjeVanBestand(QWidget* owner, QTextEdit* editor, const QString& folder) {
  const QString file = ChooseOpenFile(
      owner, folder,
      QStringLiteral("Grafisch bestand (*.bmp *.BMP *.jpg *.JPG *.jpeg *.png *.PNG)"));
  if (file.isEmpty()) return;
  // The answer is a message for the user; empty means there is nothing to report.
  const std::string melding = InsertPictureFile(editor, file);
  if (!melding.empty()) ShowMessageBeep(melding);
}

void PrintDocument(QWidget* owner, const QTextDocument& doc) {
  // The dialog writes the user's choices into this printer, so rendering has to wait until it is
  // accepted.
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, owner);
  if (RunModal(dialog) != QDialog::Accepted) return;
  TPdfOptions options;
  options.onPage = PageNumberFooter();
  RenderDocument(doc, printer, options);
}

void PrintDocumentPreview(QWidget* owner, const QTextDocument& doc) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, owner);
  dialog.setWindowTitle(QStringLiteral("Print-Preview"));
  // Qt asks for this again whenever the printer or page settings change, so each call must render
  // the whole document from the start.
  Guarded::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc](QPrinter* p) {
    TPdfOptions options;
    options.onPage = PageNumberFooter();
    RenderDocument(doc, *p, options);
  });
  // Blocks until the preview closes, which keeps the printer and the referenced document alive for
  // every repaint.
  RunModal(dialog);
}

// The editor is asked for at each click, not when the menu is built, so an item works on the
// editor that is current then. The items stop working when the owner is destroyed.
void VoegOpmaakDialogenToe(QMenu* menu, QWidget* owner, std::function<QTextEdit*()> editor,
                           std::function<void()> afterPageLayout) {
  auto item = [&](const char* naam, const char* titel, bool (*dialoog)(QWidget*, QTextEdit*),
                  std::function<void()> daarna = {}) {
    QAction* a = menu->addAction(QString::fromUtf8(titel));
    a->setObjectName(QString::fromLatin1(naam));
    // Everything is captured by copy, since the slot runs long after this function and its helper
    // have returned.
    Guarded::connect(a, &QAction::triggered, owner, [owner, editor, dialoog, daarna] {
      QTextEdit* e = editor();
      // No dialog opens without an editor, or for one that is read-only.
      if (e == nullptr || e->isReadOnly()) return;
      // The follow-up is empty for every item but the page layout, so it is tested before the
      // call.
      if (dialoog(owner, e) && daarna) daarna();
    });
  };
  menu->addSeparator();
  item("Alinea", "Alinea...", &ParagraafDialoog);
  item("Tabs", "Tabs...", &TabsDialoog);
  item("Opsomming", "Opsommingstekens...", &OpsommingDialoog);
  item("Randen", "Randen...", &RandenDialoog);
  item("PaginaOpmaak", "Pagina opmaak...", &PaginaOpmaakDialoog, std::move(afterPageLayout));
  item("Symbool", "Symbool...", &SymboolDialoog);
  item("Tabel", "Tabel...", &TabelDialoog);
}
