#include "UI/kies/kiesConcrBewerkingenU.h"

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylText.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/kies/core/kiesKeuzeU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/eenheidU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "compon/SortGrid.h"

namespace {

std::string KiesConcrNaam(TCalcElt* element) {
  return element != nullptr ? createPrjDeelWrapper(element)->GetNaam() : std::string();
}

}  // namespace

TKiesConcrBewerkingenForm::TKiesConcrBewerkingenForm(QWidget* owner)
    : TZylBaseForm(owner),
      reUitleg(new QTextEdit(this)),
      lblBewerking(new QLabel(this)),
      lblBouwdeel(new QLabel(this)),
      lblNieuw(new QLabel(this)),
      grBewerkingen(new TSortGrid(this)),
      btnOk(KiesFormKnop(this, BaseActions(), "actOk", "OK", [this] { SetModalResult(mrOk); })),
      btnAfbreken(KiesFormKnop(this, BaseActions(), "actAfbreken", "Afbreken",
                               [this] { SetModalResult(mrCancel); })) {
  reUitleg->setReadOnly(true);
  reUitleg->setHtml(QStringLiteral(
      "<b>Vink hieronder een regel aan n u wilt dat daar ook de norm gewijzigd moet worden.</b>"));
  int y = 64;
  for (const char* kop : {"Bewerking:", "Bouwdeel", "Nieuwe tijdnorm"}) {
    auto* label = new QLabel(QString::fromUtf8(kop), this);
    label->setGeometry(8, y, 120, 20);
    y += 22;
  }
  grBewerkingen->setObjectName(QStringLiteral("grBewerkingen"));
  grBewerkingen->SetColCount(5);
  const char* koppen[] = {"gekozen", "hoofdprojectdeel", "projectdeel", "projectdeelregel",
                          "oude norm"};
  for (int c = 0; c < 5; ++c)
    grBewerkingen->SetCells(c, 0, koppen[c]);
  grBewerkingen->OnIsEditable = [](QObject*, int col, int row, bool& canEdit) {
    canEdit = col == 0 && row > 0;
  };
  grBewerkingen->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions&,
                                      TEditorKind& kind) {
    if (col == 0 && row > 0) kind = ekCheckBox;
  };
  grBewerkingen->OnGetChecked = [this](QObject*, int, int row, bool& checked) {
    TObject* o = grBewerkingen->GetRowObject(row);
    checked = o != nullptr && gekozen_ != nullptr && gekozen_->IndexOf(o) >= 0;
  };
  grBewerkingen->OnSetChecked = [this](QObject*, int, int row, bool checked) {
    auto* o = dynamic_cast<TPrjComp*>(grBewerkingen->GetRowObject(row));
    if (o == nullptr || gekozen_ == nullptr) return;
    const bool erin = gekozen_->IndexOf(o) >= 0;
    if (checked && !erin) gekozen_->Add(o);
    if (!checked && erin) gekozen_->ExtractItem(o);
  };
  resize(720, 460);
}

int TKiesConcrBewerkingenForm::Execute(TPrjCompList& aangeboden, TPrjCompList& gekozen,
                                       int64_t nieuw, int64_t oud) {
  (void)oud;
  ZYL_ASSERT(aangeboden.Count() > 0, "geen bewerkingen om uit te kiezen");
  aangeboden_ = &aangeboden;
  gekozen_ = &gekozen;
  auto* eerste = dynamic_cast<TconcrBewerking*>(aangeboden.Get(0));
  ZYL_ASSERT(eerste != nullptr, "geen concrete bewerking");
  const std::string bewerking = eerste->GetBewerking()->GetName();
  const std::string bouwdeel =
      eerste->GetBouwdeel() != nullptr ? eerste->GetBouwdeel()->GetName() : "";
  setWindowTitle(ToQString(Format("Gewijzigde norm voor %s op %s", bewerking, bouwdeel)));
  lblBewerking->setText(ToQString(bewerking));
  lblBouwdeel->setText(ToQString(bouwdeel));
  TUnit* eenheid = eerste->GetDefaultEenheid();
  lblNieuw->setText(
      ToQString(KiesTijdnormTekst(nieuw, eenheid != nullptr ? eenheid->GetName() : "")));
  gekozen.Clear();
  for (int i = 0; i < aangeboden.Count(); ++i)
    gekozen.Add(aangeboden.Get(i));
  LoadSettings();
  if (MementoFloatShapeIs(*Memento(), {4})) ApplyScaledBounds(Memento()->FloatList(0), this);
  grBewerkingen->BeginUpdate();
  grBewerkingen->SetRowCount(aangeboden.Count() + 1);
  for (int i = 0; i < aangeboden.Count(); ++i) {
    auto* o = dynamic_cast<TconcrBewerking*>(aangeboden.Get(i));
    const int r = i + 1;
    grBewerkingen->SetRowObject(r, o);
    if (o == nullptr) continue;
    // The tree wrapper knows lines, not operations: the operation's line.
    TBaseProjectdeelRegel* regel = o->GetProjectdeelRegel();
    if (regel == nullptr) continue;
    auto wrapper = createPrjDeelWrapper(regel);
    grBewerkingen->SetCells(1, r, KiesConcrNaam(wrapper->GetHoofdProjectdeel()));
    grBewerkingen->SetCells(2, r, KiesConcrNaam(wrapper->GetProjectdeel()));
    grBewerkingen->SetCells(3, r, KiesConcrNaam(wrapper->GetRegel()));
    grBewerkingen->SetCells(4, r, KiesVastGetal(o->GetNormTijd(), 2));
  }
  grBewerkingen->EndUpdate();
  const int result = ShowModal();
  if (result != mrOk) gekozen.Clear();
  SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
  return result;
}

void TKiesConcrBewerkingenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  reUitleg->setGeometry(8, 8, width() - 16, 50);
  lblBewerking->setGeometry(130, 64, width() - 140, 20);
  lblBouwdeel->setGeometry(130, 86, width() - 140, 20);
  lblNieuw->setGeometry(130, 108, width() - 140, 20);
  grBewerkingen->setGeometry(8, 134, width() - 16, height() - 134 - 50);
  btnOk->move(0, height() - 42);
  btnAfbreken->move(0, height() - 42);
  CenterRowHorizontally({btnOk, btnAfbreken}, 10);
}
