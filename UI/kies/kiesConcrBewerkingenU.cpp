/*
 * Fills a grid with the offered operations, one row each, and lets the user untick rows before a
 * changed value is applied to them. The Execute methods set the title and heading labels and then
 * hand both lists to Voer, with a function that supplies the extra cells of a row. Voer shows the
 * dialog modally and leaves the outcome in the caller's chosen list. That list is also the tick
 * state: the grid handlers read and change it directly through gekozen_, so it must outlive the
 * dialog's run. Descendants adapt the layout through onderLabels_ and waardenRechts_, which
 * resizeEvent reads.
 */
#include "UI/kies/kiesConcrBewerkingenU.h"

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/kies/core/kiesKeuzeU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/prijsU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "classes/veldRegels.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

std::string KiesConcrNaam(TCalcElt* element) {
  return element != nullptr ? createPrjDeelWrapper(element)->GetNaam() : std::string();
}

std::string KiesConcrEenheid(TUnit* eenheid) {
  return eenheid != nullptr ? eenheid->GetName() : std::string();
}

// A norm consumption with four decimals.
std::string KiesConcrVerbruik(double verbruik) {
  return NumberText(verbruik, 4, 4);
}

// A missing building part gives an empty text, so titles and labels can be formatted without a
// check in the callers.
std::string KiesConcrBouwdeelNaam(TconcrBewerking* b) {
  return b != nullptr && b->GetBouwdeel() != nullptr ? b->GetBouwdeel()->GetName() : "";
}

// The callers describe the whole list by its first operation, so the list must not be empty and
// must start with a TconcrBewerking. Later entries are not checked here.
TconcrBewerking* KiesConcrEerste(TPrjCompList& aangeboden) {
  ZYL_ASSERT(aangeboden.Count() > 0, "geen bewerkingen om uit te kiezen");
  auto* eerste = dynamic_cast<TconcrBewerking*>(aangeboden.Get(0));
  ZYL_ASSERT(eerste != nullptr, "geen concrete bewerking");
  return eerste;
}

}  // namespace

// ---- TBaseKiesConcrBewerkingenForm ----

TBaseKiesConcrBewerkingenForm::TBaseKiesConcrBewerkingenForm(
    QWidget* owner, const QString& uitleg, int gridTag, const std::vector<std::string>& extraKoppen)
    : TZylBaseForm(owner),
      reUitleg(new QTextEdit(this)),
      lblBewerkingKop(new QLabel(QStringLiteral("Bewerking:"), this)),
      lblBewerking(new QLabel(this)),
      lblBouwdeelKop(new QLabel(QStringLiteral("Bouwdeel"), this)),
      lblBouwdeel(new QLabel(this)),
      lblNieuwKop(new QLabel(this)),
      lblNieuw(new QLabel(this)),
      grBewerkingen(new TSortGrid(this)),
      btnOk(KiesFormKnop(this, BaseActions(), "actOk", "OK", [this] { SetModalResult(mrOk); })),
      btnAfbreken(KiesFormKnop(this, BaseActions(), "actAfbreken", "Afbreken",
                               [this] { SetModalResult(mrCancel); })),
      extraKolommen_(static_cast<int>(extraKoppen.size())) {
  reUitleg->setReadOnly(true);
  reUitleg->setHtml(QStringLiteral("<b>") + uitleg + QStringLiteral("</b>"));
  grBewerkingen->setObjectName(QStringLiteral("grBewerkingen"));
  SetTag(grBewerkingen, gridTag);
  // Columns 0 to 3 are fixed and the extra headings follow: three of them give 7 columns, with the
  // extras in 4, 5 and 6.
  grBewerkingen->SetColCount(4 + extraKolommen_);
  const char* koppen[] = {"gekozen", "hoofdprojectdeel", "projectdeel", "projectdeelregel"};
  for (int c = 0; c < 4; ++c)
    grBewerkingen->SetCells(c, 0, koppen[c]);
  for (int c = 0; c < extraKolommen_; ++c)
    grBewerkingen->SetCells(4 + c, 0, extraKoppen[static_cast<size_t>(c)]);
  grBewerkingen->OnIsEditable = [](QObject*, int col, int row, bool& canEdit) {
    canEdit = col == 0 && row > 0;
  };
  grBewerkingen->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                          TFormatOptions& format, TEditorKind& kind) {
    if (row < 1) return;
    if (col == 0) {
      kind = ekCheckBox;
      // The tick column follows the current row's highlight itself; the other columns keep the
      // read-only colour on the current row too.
      const bool huidig = row == grBewerkingen->Row();
      format.Brush.Color = huidig ? clHighlight : clWhiteColor;
      format.Font.Color = huidig ? clWhiteColor : clBlack;
    } else {
      format.Brush.Color = grBewerkingen->readOnlyColor();
      format.Font.Color = clBlack;
    }
  };
  // The grid stores no ticks: a row is ticked as long as its object is in the chosen list. Before
  // Voer has set gekozen_, each row shows as unticked.
  grBewerkingen->OnGetChecked = [this](QObject*, int, int row, bool& checked) {
    TObject* o = grBewerkingen->GetRowObject(row);
    checked = o != nullptr && gekozen_ != nullptr && gekozen_->IndexOf(o) >= 0;
  };
  grBewerkingen->OnSetChecked = [this](QObject*, int, int row, bool checked) {
    auto* o = dynamic_cast<TPrjComp*>(grBewerkingen->GetRowObject(row));
    if (o == nullptr || gekozen_ == nullptr) return;
    // Looking the object up first keeps a repeated tick from adding it twice and a repeated untick
    // from extracting what is not there.
    const bool erin = gekozen_->IndexOf(o) >= 0;
    if (checked && !erin) gekozen_->Add(o);
    if (!checked && erin) gekozen_->ExtractItem(o);
  };
  resize(760, 480);
}

// Runs the dialog for all descendants. The two lists must be different objects, since gekozen is
// cleared before aangeboden is copied into it. gekozen_ is set before the grid gets its rows,
// because the tick handlers work through it.
int TBaseKiesConcrBewerkingenForm::Voer(TPrjCompList& aangeboden, TPrjCompList& gekozen,
                                        const TRijCellen& cellen) {
  gekozen_ = &gekozen;
  gekozen.Clear();
  for (int i = 0; i < aangeboden.Count(); ++i)
    gekozen.Add(aangeboden.Get(i));
  // Default widths in percent: an equal share per column, after which the tick column is narrowed
  // to 8. With one extra column there are five, so the shares are 8, 20, 20, 20 and 20.
  std::vector<float> procenten(static_cast<size_t>(4 + extraKolommen_),
                               100.0F / static_cast<float>(4 + extraKolommen_));
  procenten[0] = 8;
  TFloatList lijst;
  for (float p : procenten)
    lijst.Add(p);
  LoadSettings();
  // The memento can be read only after LoadSettings. Bounds are applied if it has the shape
  // written at the end of this method; otherwise the size set in the constructor stands.
  if (MementoFloatShapeIs(*Memento(), {4})) ApplyScaledBounds(Memento()->FloatList(0), this);
  SchikVoorKolommen(*this);
  LoadGridColumnsList(grBewerkingen, &lijst, true);
  grBewerkingen->BeginUpdate();
  // Row 0 holds the headings, so three operations need four rows and operation i lands in row i +
  // 1.
  grBewerkingen->SetRowCount(aangeboden.Count() + 1);
  for (int i = 0; i < aangeboden.Count(); ++i) {
    auto* o = dynamic_cast<TconcrBewerking*>(aangeboden.Get(i));
    const int r = i + 1;
    grBewerkingen->SetRowObject(r, o);
    // An entry of another type keeps a null row object and blank cells, and the tick handler
    // ignores it.
    if (o == nullptr) continue;
    // The tree wrapper knows lines, not operations: the operation's line.
    if (TBaseProjectdeelRegel* regel = o->GetProjectdeelRegel()) {
      auto wrapper = createPrjDeelWrapper(regel);
      grBewerkingen->SetCells(1, r, KiesConcrNaam(wrapper->GetHoofdProjectdeel()));
      grBewerkingen->SetCells(2, r, KiesConcrNaam(wrapper->GetProjectdeel()));
      grBewerkingen->SetCells(3, r, KiesConcrNaam(wrapper->GetRegel()));
    }
    const std::vector<std::string> extra = cellen(*o);
    // The cells must come in the order of the extra headings. A shorter answer leaves the last
    // columns blank and a longer one is cut off.
    for (int c = 0; c < extraKolommen_ && c < static_cast<int>(extra.size()); ++c)
      grBewerkingen->SetCells(4 + c, r, extra[static_cast<size_t>(c)]);
  }
  grBewerkingen->EndUpdate();
  const int result = ShowModal();
  if (result != mrOk) gekozen.Clear();
  // Column widths and bounds are kept after a cancel as well; the result affects just the chosen
  // list.
  SaveGridColumns(grBewerkingen);
  SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
  return result;
}

// Lays out the explanation, the three label rows, the grid and the buttons from top to bottom. The
// rows start at 64 and step by 22 design pixels, so they end at 130, the default of onderLabels_.
void TBaseKiesConcrBewerkingenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // Design pixels, in the font's scale.
  const TFontScale& s = DesignScale();
  reUitleg->setGeometry(8, 8, width() - 16, s.Y(50));
  int y = s.Y(64);
  // The values end before anything placed at their right (the help button).
  const int rechts = waardenRechts_ > 0 ? s.X(waardenRechts_) : width() - 10;
  const std::pair<QLabel*, QLabel*> rijen[] = {
      {lblBewerkingKop, lblBewerking}, {lblBouwdeelKop, lblBouwdeel}, {lblNieuwKop, lblNieuw}};
  // The three captions share one width, at least 170 design pixels and more if a caption needs it,
  // so that no caption is cut and the values line up.
  int kopBreedte = s.X(170);
  for (auto [kop, waarde] : rijen)
    kopBreedte = std::max(kopBreedte, kop->minimumSizeHint().width());
  for (auto [kop, waarde] : rijen) {
    kop->setGeometry(8, y, kopBreedte, s.Y(20));
    waarde->setGeometry(kopBreedte + 10, y, rechts - kopBreedte - 10, s.Y(20));
    y += s.Y(22);
  }
  const int onder = s.Y(onderLabels_);
  // The 50 pixels kept free below the grid hold the buttons. At a height of 480 with the grid
  // starting at 130, the grid is 300 high and ends at 430, and the buttons start at 438.
  grBewerkingen->setGeometry(8, onder, width() - 16, height() - onder - 50);
  btnOk->move(0, height() - 42);
  btnAfbreken->move(0, height() - 42);
  CenterRowHorizontally({btnOk, btnAfbreken}, 10);
}

// ---- TKiesConcrBewerkingenForm ----

TKiesConcrBewerkingenForm::TKiesConcrBewerkingenForm(QWidget* owner)
    : TBaseKiesConcrBewerkingenForm(
          owner,
          QStringLiteral(
              "Vink hieronder een regel aan n u wilt dat daar ook de norm gewijzigd moet worden."),
          46, {"oude norm"}) {
  lblNieuwKop->setText(QStringLiteral("Nieuwe tijdnorm"));
}

// Each offered operation must have a GetBewerking(), while its building part and unit may be
// missing. The new norm is shown with the first operation's unit. oud is not used, because the
// "oude norm" column reads the current norm of each operation itself.
int TKiesConcrBewerkingenForm::Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen,
                                       int64_t nieuw, int64_t oud) {
  (void)oud;
  TconcrBewerking* eerste = KiesConcrEerste(aangeboden);
  const std::string bewerking = eerste->GetBewerking()->GetName();
  const std::string bouwdeel = KiesConcrBouwdeelNaam(eerste);
  setWindowTitle(ToQString(Format("Gewijzigde norm voor %s op %s", bewerking, bouwdeel)));
  lblBewerking->setText(ToQString(bewerking));
  lblBouwdeel->setText(ToQString(bouwdeel));
  lblNieuw->setText(
      ToQString(KiesTijdnormTekst(nieuw, KiesConcrEenheid(eerste->GetDefaultEenheid()))));
  return Voer(aangeboden, gekozen, [](TconcrBewerking& o) {
    return std::vector<std::string>{NumberText(o.GetNormTijd(), 2, 2)};
  });
}

// ---- TKiesConcrBewerkingArtikelForm ----

TKiesConcrBewerkingArtikelForm::TKiesConcrBewerkingArtikelForm(QWidget* owner)
    : TBaseKiesConcrBewerkingenForm(
          owner,
          QStringLiteral(
              "Vink hieronder een bewerking aan als u wilt dat daar ook de verbruiksnorm van het "
              "artikel gewijzigd moet worden.<br>1. Als u een nieuw bouwdeel met dezelfde "
              "bewerking toevoegt, wordt weer de oude verbruiksnorm gebruikt.<br>2. Alleen de "
              "normen binnen dit project worden getoond; andere projecten worden niet "
              "gewijzigd."),
          49, {"bewerking", "artikel", "oude norm"}) {
  lblNieuwKop->setText(QStringLiteral("Nieuwe artikelverbruiknorm"));
  onderLabels_ = 150;
}

// The rows can belong to different operations and articles, so each shows its own names and
// present consumption, and oud is not needed. The title and labels still come from the first row.
int TKiesConcrBewerkingArtikelForm::Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen,
                                            double nieuw, double oud) {
  (void)oud;
  TconcrBewerking* eerste = KiesConcrEerste(aangeboden);
  const std::string bewerking = eerste->GetBewerking()->GetName();
  const std::string bouwdeel = KiesConcrBouwdeelNaam(eerste);
  setWindowTitle(
      ToQString(Format("Gewijzigde verbruiknorm voor %s op %s met artikel", bewerking, bouwdeel)));
  lblBewerking->setText(ToQString(bewerking));
  lblBouwdeel->setText(ToQString(bouwdeel));
  lblNieuw->setText(ToQString(KiesConcrVerbruik(nieuw)));
  return Voer(aangeboden, gekozen, [](TconcrBewerking& o) {
    // An operation without an article still returns three strings, with the last two empty, so the
    // cells stay under their headings.
    TConcrArtikel* a = o.GetConcrArtikel();
    return std::vector<std::string>{o.GetBewerking()->GetName(), a != nullptr ? a->GetName() : "",
                                    a != nullptr ? KiesConcrVerbruik(a->GetNormVerbruik()) : ""};
  });
}

// ---- TKiesConcrBewerkingArtikelPrijsForm ----

TKiesConcrBewerkingArtikelPrijsForm::TKiesConcrBewerkingArtikelPrijsForm(QWidget* owner)
    : TBaseKiesConcrBewerkingenForm(
          owner,
          QStringLiteral("Vink hieronder een bewerking aan als u wilt dat daar ook de prijs van "
                         "het artikel gewijzigd moet worden."),
          50, {"bewerking", "artikel", "oude prijs"}) {
  lblBewerkingKop->setText(QStringLiteral("Artikel"));
  lblNieuwKop->setText(QStringLiteral("Nieuwe artikelprijs"));
  // The price dialog is about an article, not a building part. resizeEvent still reserves the
  // hidden row, so the new price stays on the third row, at 108 design pixels.
  lblBouwdeelKop->hide();
  lblBouwdeel->hide();
}

// lblBewerking carries the article's name here, matching the caption changed in the constructor.
// If the first operation has no article, the name is left empty in both title and label.
int TKiesConcrBewerkingArtikelPrijsForm::Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen,
                                                 TMoney nieuw, TMoney oud) {
  (void)oud;
  TconcrBewerking* eerste = KiesConcrEerste(aangeboden);
  TConcrArtikel* artikel = eerste->GetConcrArtikel();
  const std::string naam = artikel != nullptr ? artikel->GetName() : "";
  setWindowTitle(ToQString(Format("Gewijzigde artikelprijs voor alle %s", naam)));
  lblBewerking->setText(ToQString(naam));
  lblNieuw->setText(ToQString(BedragTekst(nieuw)));
  return Voer(aangeboden, gekozen, [](TconcrBewerking& o) {
    TConcrArtikel* a = o.GetConcrArtikel();
    return std::vector<std::string>{o.GetBewerking()->GetName(), a != nullptr ? a->GetName() : "",
                                    a != nullptr ? a->PrijsTekst(PrijsVerkoop) : ""};
  });
}

// ---- TKiesConcrBewerkingenNewArtForm ----

TKiesConcrBewerkingenNewArtForm::TKiesConcrBewerkingenNewArtForm(QWidget* owner)
    : TBaseKiesConcrBewerkingenForm(
          owner,
          QStringLiteral("Vink hieronder de regels aan, waarvoor u wilt dat het nieuwe artikel "
                         "wordt gebruikt."),
          51, {"tijdnorm", "verbruiknorm", "artikel", "prijs"}),
      lblPrijs(new QLabel(this)),
      lblTijdnorm(new QLabel(this)),
      lblVerbruik(new QLabel(this)),
      btnHelp(new TZylBitButton(this)) {
  lblNieuwKop->setText(QStringLiteral("Nieuw artikel"));
  // Continues where the base's three label rows end, with the same step: 130, 152 and 174.
  int y = 130;
  for (auto [kop, waarde] :
       {std::pair{"Nieuwe prijs", lblPrijs}, std::pair{"Nieuwe tijdnorm", lblTijdnorm},
        std::pair{"Nieuw verbruik", lblVerbruik}}) {
    auto* label = new QLabel(QString::fromUtf8(kop), this);
    label->setGeometry(8, y, 170, 20);
    waarde->setGeometry(180, y, 400, 20);
    y += 22;
  }
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setText(QStringLiteral("?"));
  btnHelp->setGeometry(600, 64, 24, 24);
  // Stops the value labels 4 pixels before the help button at 600. Unscaled, with captions 170
  // wide, a value starts at 180 and is 416 wide.
  waardenRechts_ = 596;
  Guarded::connect(btnHelp, &QAbstractButton::clicked, this, [] {
    if (auto* session = gSessionRoles.programSession) session->ShowHelp(5);
  });
  // The last added row ends at 194, so the grid has to start lower than the default 130.
  onderLabels_ = 200;
}

// Takes its labels from the given operation instead of the first row. Time norm and consumption
// are read from bewerking, not from nieuwArtikel, so bewerking must already hold the values to
// show. nieuwArtikel may be null, which gives an empty name and a zero price. bewerking_ keeps a
// plain pointer for Bewerking() and is valid only while the operation exists.
int TKiesConcrBewerkingenNewArtForm::Execute(TconcrBewerking& bewerking, TPrjCompList& aangeboden,
                                             TPrjCompList& gekozen, TArtikel* nieuwArtikel,
                                             TArtikel* oudArtikel) {
  (void)oudArtikel;
  ZYL_ASSERT(aangeboden.Count() > 0, "geen bewerkingen om uit te kiezen");
  bewerking_ = &bewerking;
  const std::string naam = bewerking.GetBewerking()->GetName();
  const std::string bouwdeel = KiesConcrBouwdeelNaam(&bewerking);
  const std::string eenheid = KiesConcrEenheid(bewerking.GetDefaultEenheid());
  setWindowTitle(ToQString(Format("Gewijzigd artikel voor %s op %s", naam, bouwdeel)));
  lblBewerking->setText(ToQString(naam));
  lblBouwdeel->setText(ToQString(bouwdeel));
  lblNieuw->setText(nieuwArtikel != nullptr ? ToQString(nieuwArtikel->GetName()) : QString());
  const TMoney prijs = nieuwArtikel != nullptr && nieuwArtikel->GetPrijs() != nullptr
                           ? nieuwArtikel->GetPrijs()->GetPrijs(PrijsVerkoop)
                           : TMoney(0);
  lblPrijs->setText(
      ToQString(BedragTekst(prijs) + "/" +
                KiesConcrEenheid(nieuwArtikel != nullptr ? nieuwArtikel->GetEenheid() : nullptr)));
  // A negative norm time is shown as zero in this label; the grid rows show the norm as it is.
  lblTijdnorm->setText(ToQString(NumberText(std::max<int64_t>(0, bewerking.GetNormTijd()), 2, 2) +
                                 " min/" + eenheid));
  TConcrArtikel* artikel = bewerking.GetConcrArtikel();
  // Reads as consumption, its unit, a slash and the operation's unit. Without an article the part
  // before the slash is just a space.
  lblVerbruik->setText(ToQString(
      (artikel != nullptr ? KiesConcrVerbruik(artikel->GetNormVerbruik()) : std::string()) + " " +
      KiesConcrEenheid(artikel != nullptr ? artikel->GetVerbruikEenheid() : nullptr) + "/" +
      eenheid));
  // The order follows this dialog's own headings: here the article comes after the two norms, not
  // before them.
  return Voer(aangeboden, gekozen, [](TconcrBewerking& o) {
    TConcrArtikel* a = o.GetConcrArtikel();
    return std::vector<std::string>{NumberText(o.GetNormTijd(), 2, 2),
                                    a != nullptr ? KiesConcrVerbruik(a->GetNormVerbruik()) : "",
                                    a != nullptr ? a->GetName() : "",
                                    a != nullptr ? a->PrijsTekst(PrijsVerkoop) : ""};
  });
}
