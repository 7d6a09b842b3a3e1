/*
 * Asks which bookings a consumption print includes and paints its tables into the letter. Execute
 * keeps the project, CanShow turns the answer into keuze_, and PaintAtMarkers has the tables built
 * for that choice and painted at the marker. SchilderVerbruikTabellen, which other prints use as
 * well, works in two passes: it first measures the tables that ask for text widths, then paints
 * them all with one painter. The option dialog keeps its last answer in its memento when the
 * caller gives no default.
 */
#include "UI/printpreview/printPrevVerbruikFormU.h"

#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "All/zylFormat.h"
#include "classes/memento/memento.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"
#include "documents/macroHandlerU.h"
#include "documents/textFinder.h"

// ---- TchoseOptionForm ----

TchoseOptionForm::TchoseOptionForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lblMsg_(new QLabel(TopPanel())) {
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  lblMsg_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblMsg_);
}

// Adds one button per option and never clears buttons_, so a dialog object serves a single
// Execute; a second one would shift the indexes.
int TchoseOptionForm::Execute(const std::string& caption, const std::string& message,
                              int defaultIndex, const std::vector<std::string>& options) {
  setWindowTitle(QString::fromStdString(caption));
  lblMsg_->setText(QString::fromStdString(message));
  lblMsg_->setVisible(!message.empty());
  auto* layout = static_cast<QVBoxLayout*>(TopPanel()->layout());
  for (size_t i = 0; i < options.size(); ++i) {
    auto* knop = new QRadioButton(QString::fromStdString(options[i]), TopPanel());
    knop->setObjectName(QStringLiteral("rb%1").arg(100 + i));
    buttons_.push_back(knop);
    layout->addWidget(knop);
  }
  layout->addStretch();
  // The height follows the number of options: three give 40 * 3 + 40 = 160. The width is the
  // larger of three OK buttons plus 20 and the message plus 10.
  const int n = static_cast<int>(options.size());
  SetDesign(std::max(3 * OkButton()->width() + 20, lblMsg_->sizeHint().width() + 10), 40 * n + 40,
            41);
  // Loaded before the memento is read below, which is where the last choice comes from.
  LoadSettings();
  int gekozen = defaultIndex;
  if (defaultIndex < 0) {
    // The last choice, when it still names an option; else the first.
    gekozen = 0;
    if (Memento()->IntListCount() == 1 && Memento()->IntList(0)->Count() == 1) {
      // The number of options can differ from last time: a remembered 5 among three options falls
      // back to the first.
      const int vorige = Memento()->IntList(0)->Get(0);
      if (vorige >= 0 && vorige < n) gekozen = vorige;
    }
  }
  // A default beyond the options checks nothing, and OK is then refused until the user picks one.
  if (gekozen >= 0 && gekozen < n) buttons_[gekozen]->setChecked(true);
  const int result = ShowModal();
  // Written before SaveSettings, so that the new choice is part of what it handles. With a default
  // from the caller the remembered choice is left alone.
  if (defaultIndex < 0 && GetChosenIndex() >= 0)
    SetMementoIntArray(*Memento(), 0, {GetChosenIndex()});
  SaveSettings();
  return result;
}

// Radio buttons under one parent exclude each other in Qt, so the first checked one is the only
// one.
int TchoseOptionForm::GetChosenIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TchoseOptionForm::actOkExecute() {
  // Returning without the base's handler keeps the dialog open until there is a choice.
  if (GetChosenIndex() < 0) {
    ShowMessageBeep("U moet iets kiezen of u kunt afbreken");
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

int TKiesVerbruikMeerwerkForm::GetKeuze() const {
  const int keuze = GetChosenIndex();
  if (keuze < 0 || keuze > 2) throw EZylException(Format("Onbekende keuze. Foutcode: %d", keuze));
  return keuze;
}

// ---- TPrintPrevBaseVerbruikForm ----

TPrintPrevBaseVerbruikForm::TPrintPrevBaseVerbruikForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {}

int TPrintPrevBaseVerbruikForm::Execute(TPrjComp* project, TBrief* brief) {
  // Kept before the base runs, because CanShow and the painting both read it.
  verbruikProject_ = project;
  return TprintPrevBasePrjForm::Execute(project, brief);
}

// Without extra work there is nothing to ask and choice 0 stands. A cancelled question also leaves
// 0, but its answer is returned so that the caller can tell.
int TPrintPrevBaseVerbruikForm::CanShow() {
  keuze_ = 0;
  TProject* project = verbruikProject_ != nullptr ? verbruikProject_->GetProject() : nullptr;
  if (project == nullptr || !project->HasMeerwerk()) return mrOk;
  // The order of the texts gives keuze_ its meaning, so it may not change on its own. The -1 makes
  // the dialog start at the last choice, and the empty message hides its label.
  TKiesVerbruikMeerwerkForm vraag(this);
  const int antwoord = vraag.Execute("Verbruik en meerwerk", "", -1,
                                     {"Verbruik zonder meerwerk", "Alleen verbruik voor meerwerk",
                                      "Al het verbruik inclusief meerkwerk"});
  if (IsOkOrYes(antwoord)) keuze_ = vraag.GetKeuze();
  return antwoord;
}

void TPrintPrevBaseVerbruikForm::PaintAtMarkers() {
  ReplaceMacroMarker(TPrjVerbruikRegels::StaticClass(), [this] {
    QTextCursor at = Editor()->textCursor();
    PaintConsumptionAtMarker(at, MarkerAttr());
    Editor()->setTextCursor(at);
  });
}

void TPrintPrevBaseVerbruikForm::PaintConsumptionAtMarker(QTextCursor& at,
                                                          const TCharAttr& marker) {
  TProject* project = verbruikProject_ != nullptr ? verbruikProject_->GetProject() : nullptr;
  if (project != nullptr) SchilderProjectVerbruik(at, marker, *project, Print(), keuze_);
}

namespace {

uint8_t PainterUitlijning(TCelUitlijning u) {
  switch (u) {
    case TCelUitlijning::Rechts:
      return taRightJustify;
    case TCelUitlijning::Midden:
      return taCenter;
    default:
      return taLeftJustify;
  }
}

// Sets only what differs from the row or column, so a plain cell keeps their look. The extra size
// is relative: 2 in a table of size 10 gives 12.
void VormCel(TCell* cel, const TVerbruikCel& bron, int grootte) {
  if (bron.vet) cel->IncludeFontStyle(fsBold);
  if (bron.onderstreept) cel->IncludeFontStyle(fsUnderline);
  if (bron.cursief) cel->IncludeFontStyle(fsItalic);
  if (bron.uitlijning != TCelUitlijning::Kolom)
    cel->SetAlignment(PainterUitlijning(bron.uitlijning));
  if (bron.grootteExtra != 0) cel->SetFontSize(grootte + bron.grootteExtra);
}

}  // namespace

void SchilderVerbruikTabellen(QTextCursor& at, const TCharAttr& marker,
                              const TVerbruikTabellen& tabellen) {
  QTextDocument& doc = *at.document();
  // One painter for every table: making one prepares the whole document
  // again, which a long print cannot afford per table.
  TRtfTablePainter painter(&doc);
  TRtfTablePainter* p = &painter;
  // Loads one table into the shared painter. Clear comes first because the painter still holds the
  // previous table. The marker's font is applied before the table's own font and size, so the
  // latter win.
  const auto zet = [&](const TVerbruikTabel& t) {
    p->Clear();
    p->FitToPage();
    if (marker.fontSize > 0) ApplyCharAttrToPainter(*p, marker, doc);
    if (!t.lettertype.empty()) p->SetFontName(t.lettertype);
    if (t.grootte > 0) p->SetFontSize(t.grootte);
    if (t.vet) p->IncludeFontStyle(fsBold);
    // Divides the page width set by FitToPage: 2 gives half a page. This precedes the header
    // offsets, which are percentages of the resulting width: 5 at a width of 600 becomes 30.
    if (t.breedteDeler > 1) p->SetTotalWidth(p->TotalWidth() / t.breedteDeler);
    p->SetColCount(static_cast<int>(t.procenten.size()));
    if (!t.koppen.empty()) {
      p->SetHeaders(t.koppen);
      p->SetHasHeader(true);
      p->FormatHeader();
    } else {
      p->SetHasHeader(false);
    }
    p->SetColPercentages(t.procenten);
    for (size_t c = 0; c < t.kopVerschuiving.size() && !t.koppen.empty(); ++c)
      p->SetHeaderOffset(static_cast<int>(c), static_cast<int>(std::lround(t.kopVerschuiving[c] *
                                                                           p->TotalWidth() / 100)));
    for (int c : t.gecentreerd)
      p->GetCol(c)->SetAlignment(taCenter);
    // Set after the centred columns, so a column named in both lists ends up right-aligned.
    for (int c : t.rechts)
      p->GetCol(c)->SetAlignment(taRightJustify);
    p->SetMoneyCols(t.geldKolommen);
    // Read once the marker and the table have set their sizes, as the base for the cells' extra
    // size.
    const int grootte = p->GetFontSize();
    for (const TVerbruikRij& rij : t.rijen) {
      std::vector<std::string> teksten;
      for (const TVerbruikCel& cel : rij)
        teksten.push_back(cel.tekst);
      const int r = teksten.empty() ? p->AddEmptyRow() : p->AddRow(teksten);
      for (size_t c = 0; c < rij.size(); ++c)
        VormCel(p->GetCell(static_cast<int>(c), r), rij[c], grootte);
    }
  };
  // What the texts of the tables with the same headers need, per column.
  std::map<std::vector<std::string>, std::vector<int>> nodig;
  // First pass: nothing is painted, only measured. Tables with equal headers share the largest
  // need per column, so their columns line up: needs of 40, 80 and 60, 50 become 60, 80.
  for (const TVerbruikTabel& t : tabellen) {
    if (!t.breedteNaarTekst || t.rijen.empty()) continue;
    zet(t);
    std::vector<int>& n = nodig[t.koppen];
    const std::vector<int> hier = p->TextNeeds();
    n.resize(hier.size(), 0);
    for (size_t c = 0; c < hier.size(); ++c)
      n[c] = std::max(n[c], hier[c]);
  }
  // One edit for all tables: the document is laid out once, at its end.
  at.beginEditBlock();
  // Second pass: the painter holds only the table loaded last, so each one is loaded again. A
  // table without rows is skipped, headers included.
  for (const TVerbruikTabel& t : tabellen) {
    if (t.rijen.empty()) continue;
    zet(t);
    if (t.breedteNaarTekst) p->ShareWidth(nodig[t.koppen]);
    if (t.koppenBijKolom && !t.koppen.empty()) p->AlignHeadersWithColumns();
    p->SetCursor(at);
    p->Paint();
    // Moves past the painted table, so the next one follows it and the caller gets the end
    // position back.
    at.setPosition(p->Cursor().position());
  }
  at.endEditBlock();
}

void SchilderProjectVerbruik(QTextCursor& at, const TCharAttr& marker, TProject& project,
                             TVerbruikPrint print, int keuze) {
  SchilderVerbruikTabellen(at, marker, BouwProjectVerbruik(project, print, keuze));
}
