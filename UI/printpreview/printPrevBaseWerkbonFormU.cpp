/*
 * Makes the crew's work order. Execute first has the staff chosen and reduces personeel_ to that
 * choice; the staff table and the e-mail recipients are both taken from this list afterwards.
 * Painting replaces the markers by tables, which are described as a TWerkbonTabel and written into
 * the document by SchrijfTabel. The macros have to be prepared before painting, because a table
 * whose macro is not in the list gives a message instead.
 */
#include "UI/printpreview/printPrevBaseWerkbonFormU.h"

#include <QApplication>
#include <QTextTable>
#include <filesystem>

#include "DataAccess/programSessionU.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/formRegistryU.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/core/werkbonOpbouwU.h"
#include "classes/personeelU.h"
#include "classes/prjComp.h"
#include "documents/macroHandlerU.h"

namespace fs = std::filesystem;

TprintPrevBaseWerkbonForm::TprintPrevBaseWerkbonForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner), personeel_(std::make_unique<TPersoneelList>()) {}

TprintPrevBaseWerkbonForm::~TprintPrevBaseWerkbonForm() = default;

int TprintPrevBaseWerkbonForm::Execute(TPrjComp* project, TBrief* brief) {
  dagKolommen_ = kWerkbonDagKolommen;
  // A fresh list for each run, so that an earlier choice does not limit the staff offered now.
  personeel_ = std::make_unique<TPersoneelList>();
  auto* sessie = gSessionRoles.programSession;
  if (sessie != nullptr)
    for (Tpersoneel* p : WerkbonKandidaten(sessie->Personeel(), Today()))
      personeel_->Add(p);
  if (personeel_->Count() == 0) {
    ShowMessageBeep("U moet minimaal 1 zichtbaar personeelslid aangemaakt hebben");
    return mrCancel;
  }
  TIntList gekozen;
  int antwoord = mrCancel;
  {
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TKiesPersoneelForm"), this);
    auto* kiezer = dynamic_cast<TbaseKiesIDobjectenForm*>(form.get());
    // The picker is found by its class name, so it must be registered and descend from
    // TbaseKiesIDobjectenForm.
    ZYL_ASSERT(kiezer != nullptr, "TKiesPersoneelForm is niet geregistreerd");
    kiezer->setWindowTitle(QStringLiteral("Kies personeel voor de werkbon"));
    antwoord = kiezer->Execute(personeel_.get(), nullptr, &gekozen);
  }
  // The choice holds indexes into personeel_, so deletion runs from the end. With five members and
  // 1 and 3 chosen, 4, 2 and 0 are deleted, and the indexes still to be tested keep their meaning.
  for (int i = personeel_->Count() - 1; i >= 0; --i)
    if (gekozen.IndexOf(i) < 0) personeel_->Delete(i);
  // The block above has destroyed the picker by now; pending events are handled before the preview
  // starts.
  QApplication::processEvents();
  if (antwoord == mrCancel) return antwoord;
  if (personeel_->Count() == 0) {
    ShowMessageBeep("U moet minstens één personeelslid kiezen");
    return mrCancel;
  }
  return TprintPrevBasePrjForm::Execute(project, brief);
}

void TprintPrevBaseWerkbonForm::PrepareMacros() {
  TprintPrevBasePrjForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  TMacroList erbij;
  handler.GetWerkbonMacros(erbij);
  handler.GetProjectMacros(erbij);
  handler.GetKlantMacros(erbij);
  // A macro the project preview already brought is not added again.
  for (int i = 0; i < erbij.Count(); ++i)
    if (Macros().IndexOf(erbij.Get(i)) < 0) Macros().Add(erbij.Get(i));
}

void TprintPrevBaseWerkbonForm::PaintAtMarkers() {
  ReplaceMacroMarker(TWerkbonOfferteRegelsMacro::StaticClass(), [this] { PaintQuoteLines(); });
  // The false gives the staff table the marker's font and size only; the article table below, with
  // true, also takes over its bold and italic.
  TabelBijMarkers(TWerkbonPersoneelRegelsMacro::StaticClass(),
                  "Kan personeelregels-markering niet uit macro's herleiden", false, [this] {
                    std::vector<std::string> namen;
                    for (Tpersoneel* p : *personeel_)
                      namen.push_back(p->GetVolledigeNaam());
                    return WerkbonPersoneelTabel(namen, PageLayoutOf(*Document()).BodyWidth(),
                                                 dagKolommen_);
                  });
  TabelBijMarkers(TWerkbonArtikelRegelsMacro::StaticClass(),
                  "Kan artikelregels-markering niet uit macro's herleiden", true,
                  [] { return WerkbonArtikelTabel(); });
}

void TprintPrevBaseWerkbonForm::TabelBijMarkers(TClass macroClass, const char* zonderMacro,
                                                bool markerStijl,
                                                const std::function<TWerkbonTabel()>& tabel) {
  // A macro of a descendant class counts as well. When none is found the message is given and this
  // marker is left alone, while the other tables are still painted.
  bool heeftMacro = false;
  for (int i = 0; i < Macros().Count() && !heeftMacro; ++i)
    heeftMacro = Macros().Get(i)->InheritsFrom(macroClass);
  if (!heeftMacro) {
    ShowMessageBeep(zonderMacro);
    return;
  }
  ReplaceMacroMarker(macroClass, [&] { SchrijfTabel(tabel(), markerStijl); });
}

void TprintPrevBaseWerkbonForm::SchrijfTabel(const TWerkbonTabel& tabel, bool markerStijl) {
  QTextCursor at = Editor()->textCursor();
  QTextTableFormat formaat;
  QList<QTextLength> breedtes;
  // The widths are in twips and are converted to the document's unit.
  for (int breedte : tabel.breedtes)
    breedtes.append(QTextLength(QTextLength::FixedLength, twips::ToFormat(breedte)));
  formaat.setColumnWidthConstraints(breedtes);
  // A sheet filled in by hand: every cell is ruled.
  formaat.setBorder(1);
  formaat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  formaat.setBorderBrush(Qt::black);
  formaat.setBorderCollapse(true);
  formaat.setCellSpacing(0);
  // 60 twips are 3 points.
  formaat.setCellPadding(twips::ToFormat(60));
  // The header row heads the table again on every page it runs on to.
  formaat.setHeaderRowCount(1);
  // The edit block makes the whole table one step for undo.
  at.beginEditBlock();
  QTextTable* table = at.insertTable(tabel.Rijen(), tabel.Kolommen(), formaat);
  table->setObjectName(QString::fromStdString(tabel.naam));
  const TCharAttr& marker = MarkerAttr();
  for (int r = 0; r < tabel.Rijen(); ++r)
    for (int c = 0; c < tabel.Kolommen(); ++c) {
      const std::string& tekst = tabel.cellen[r][c];
      QTextCursor cel = table->cellAt(r, c).firstCursorPosition();
      // A marker without a font name or with size 0 leaves that property as in the plain format.
      QTextCharFormat f = PlainCharFormat();
      if (!marker.fontName.isEmpty()) f.setFontFamilies({marker.fontName});
      if (marker.fontSize > 0) f.setFontPointSize(marker.fontSize);
      if (markerStijl) SetParFontStyles(marker.bold, false, marker.italic, f);
      if (r == 0) {
        // The header is bold whatever the marker says; it is italic only when the marker's style
        // is asked for and is italic.
        SetParFontStyles(true, false, markerStijl && marker.italic, f);
        QTextBlockFormat midden = cel.blockFormat();
        midden.setAlignment(Qt::AlignHCenter);
        // The header row is printed with the first rows it heads.
        SetKeepWithNext(midden, true);
        cel.setBlockFormat(midden);
      }
      // An empty cell has no text to carry the format, so the block itself gets it. This gives the
      // blank lines the height of the marker's font.
      cel.setBlockCharFormat(f);
      if (!tekst.empty()) cel.insertText(QString::fromStdString(tekst), f);
    }
  // The day names in a narrow column: smaller rather than broken.
  FitHeaderRow(*table);
  at.endEditBlock();
  // The last cursor position is still inside the last cell. One block further is the paragraph
  // behind the table, where the editor goes on.
  QTextCursor na = table->lastCursorPosition();
  na.movePosition(QTextCursor::NextBlock);
  Editor()->setTextCursor(na);
}

void TprintPrevBaseWerkbonForm::PrepareEmail(const std::string& file) {
  // The sender gets the bare file name: "map/bon.pdf" becomes "bon.pdf".
  auto sender =
      std::make_unique<TPersoneelEmailSender>(Project(), fs::path(file).filename().string());
  sender->AddStaff(*personeel_, true);
  SetEmailSender(std::move(sender));
}

TprintPrevMeerMinderWerkForm::TprintPrevMeerMinderWerkForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {
  setWindowTitle(QStringLiteral("Meer- minderwerkbon"));
}
