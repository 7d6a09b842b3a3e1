// The copy-target dialog.
#include "UI/chosePrjDeelFormU.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/wizard/core/kopieKeuzeU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/classIdU.h"
#include "classes/memento/memento.h"
#include "classes/projectdeelU.h"
#include "compon/guardedU.h"
#include "compon/zylGraphics.h"

namespace {

// Execute stores each candidate under this role as a void*, and paint casts it back. Both sides
// must name exactly TCalcElt*, because a void* no longer knows its type. An item without this data
// gives nullptr and stays white.
constexpr int kKandidaatRol = Qt::UserRole + 1;

// Each item on its tree colour (project parts white), the selected one white
// on the active caption's colour; the text 6 pixels in.
class TPrjdeelItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    auto* elt = static_cast<TCalcElt*>(index.data(kKandidaatRol).value<void*>());
    QColor achtergrond = Qt::white;
    if (elt != nullptr && !Is<TBaseProjectDeel>(elt)) achtergrond = ToQColor(GetPrjCompKleur(elt));
    // The selection comes last so that it overrides the tree colour. The colour is taken from the
    // Active group, so the chosen row keeps it when the window is inactive.
    if (selected) achtergrond = option.palette.color(QPalette::Active, QPalette::Highlight);
    painter->fillRect(option.rect, achtergrond);
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

// The element's name within double quotes.
std::string GequoteerdeNaam(const TCalcElt* elt) {
  return "\"" + elt->GetName() + "\"";
}

}  // namespace

// Builds the fixed parts only. The texts, colours and rows depend on the element and are filled in
// by Execute, the positions by resizeEvent.
TChosePrjdeelForm::TChosePrjdeelForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lbPrjdelen(nullptr),
      wpTargetHelp(nullptr),
      btnOk(new TZylBitButton(BottomPanel())),
      btnCancel(new TZylBitButton(BottomPanel())),
      pnlVan_(new QWidget(TopPanel())),
      pnlNaar_(new QWidget(TopPanel())) {
  static const char* const koppen[3] = {"Hoofdprojectdeel", "Projectdeel", "Bouwdeelsoort"};
  auto* van = new QLabel(QStringLiteral("Van:"), pnlVan_);
  van->move(8, 4);
  van->adjustSize();
  for (int i = 0; i < 3; ++i) {
    lblKop[i] = new QLabel(QString::fromUtf8(koppen[i]), pnlVan_);
    lblWaarde[i] = new QLabel(pnlVan_);
    // Names are the user's text.
    lblWaarde[i]->setTextFormat(Qt::PlainText);
    // Without this Qt does not paint the Window colour that Execute sets in the label's palette.
    lblWaarde[i]->setAutoFillBackground(true);
  }
  auto* naar = new QLabel(QStringLiteral("Naar:"), pnlNaar_);
  naar->move(8, 4);
  naar->adjustSize();
  wpTargetHelp = new QLabel(pnlNaar_);
  wpTargetHelp->setTextFormat(Qt::PlainText);
  wpTargetHelp->setWordWrap(true);
  lbPrjdelen = new QListWidget(pnlNaar_);
  lbPrjdelen->setFrameShape(QFrame::NoFrame);
  lbPrjdelen->setUniformItemSizes(true);
  // The view does not take ownership of its delegate, so the list is given as the parent that
  // deletes it.
  lbPrjdelen->setItemDelegate(new TPrjdeelItemDelegate(lbPrjdelen));
  // The filter sees the arrow keys before the list does, which lets eventFilter skip the rows that
  // are not valid.
  lbPrjdelen->installEventFilter(this);
  // By the time itemClicked arrives the list has already moved its current row, so KlikOp corrects
  // afterwards instead of preventing the move.
  Guarded::connect(lbPrjdelen, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { KlikOp(lbPrjdelen->row(item)); });
  Guarded::connect(lbPrjdelen, &QListWidget::itemDoubleClicked, this, [this] { actOkExecute(); });
  btnOk->SetAction(BaseActions()->AddAction("actOk", "Ok", 64, [this] { actOkExecute(); }));
  btnCancel->SetAction(
      BaseActions()->AddAction("actCancel", "Afbreken", 10, [this] { actCancelExecute(); }));
  for (TZylBitButton* b : {btnOk, btnCancel})
    b->resize(105, 32);
  SetDesign(460, 380, 49);
}

// One flag per candidate, in the order of kandidaten_ and so of the list's rows. The classes must
// be equal, a derived class does not count. For a line owned by a project part, the candidates
// main part, part, part give false, true, true. Without an owner every flag is false.
std::vector<bool> TChosePrjdeelForm::GeldigeDoelen() const {
  std::vector<bool> geldig;
  auto* eigenaar = element_ != nullptr ? dynamic_cast<TObject*>(element_->GetOwner()) : nullptr;
  for (TCalcElt* k : kandidaten_)
    geldig.push_back(eigenaar != nullptr && k->ClassType() == eigenaar->ClassType());
  return geldig;
}

// Keeps the bare pointers in element_ and kandidaten_ without owning them, so the elements must
// live as long as the dialog uses them. The order matters: both members are set first, because
// GeldigeDoelen and GetGekozen work from them.
int TChosePrjdeelForm::Execute(TCalcElt* element, const std::vector<TCalcElt*>& kandidaten) {
  ZYL_ASSERT(element != nullptr, "TChosePrjdeelForm.Execute zonder element");
  element_ = element;
  kandidaten_ = kandidaten;
  auto* eigenaar = dynamic_cast<TCalcElt*>(element->GetOwner());
  const std::string soort = element->GetDescription();
  const std::string eigenaarSoort = eigenaar != nullptr ? eigenaar->GetDescription() : "";
  setWindowTitle(ToQString(Format("Kopiëren van %s", soort)));

  // "Van:" the levels the element lies in, each on its tree colour.
  TCalcElt* niveaus[3] = {element->GetHoofdProjectdeel(), element->GetProjectdeel(),
                          element->GetProjectdeelRegel()};
  for (int i = 0; i < 3; ++i) {
    TCalcElt* n = niveaus[i];
    std::string tekst;
    // The third level shows the name of the line's building part kind, and falls back on the
    // line's own name when it has no kind.
    if (i == 2 && n != nullptr) {
      auto* regel = dynamic_cast<TProjectDeelRegel*>(n);
      tekst = regel != nullptr && regel->GetBouwdeelSoort() != nullptr
                  ? regel->GetBouwdeelSoort()->GetName()
                  : n->GetName();
    } else if (n != nullptr) {
      tekst = n->GetName();
    }
    lblWaarde[i]->setText(ToQString(tekst));
    QPalette pal = lblWaarde[i]->palette();
    pal.setColor(QPalette::Window, ToQColor(n != nullptr ? GetPrjCompKleur(n) : 0xFFFFFF));
    lblWaarde[i]->setPalette(pal);
  }
  // An element that lies in no line, such as a project part, has no third level, so that column is
  // hidden instead of left empty.
  const bool metRegel = niveaus[2] != nullptr;
  lblKop[2]->setVisible(metRegel);
  lblWaarde[2]->setVisible(metRegel);

  lbPrjdelen->clear();
  // Rows are added in the order of kandidaten_, which makes a row number an index into that
  // vector. Sorting the list would break GetGekozen and the flags.
  for (TCalcElt* k : kandidaten_) {
    auto* item = new QListWidgetItem(ToQString(k->GetName()), lbPrjdelen);
    item->setData(kKandidaatRol, QVariant::fromValue(static_cast<void*>(k)));
  }
  wpTargetHelp->setText(ToQString(
      Format("Selecteer hieronder het %s waarin het %s %s gekopiëerd moet worden en klik daarna "
             "op de knop Ok",
             eigenaarSoort, soort, GequoteerdeNaam(element)) +
      "\n" +
      Format("Het gekopieerde %s %s wordt onderaan in het geselecteerde %s toegevoegd.", soort,
             GequoteerdeNaam(element), eigenaarSoort) +
      "\nU kunt het na het kopiëren naar de juiste plaats slepen."));

  // The remembered target when it is still a valid one, else the owner.
  LoadSettings();
  LoadBounds();
  TMemento& memento = *Memento();
  // A memento of any other shape than one list with one number is reset, so that the read below
  // finds its number. The value -1 means that nothing was chosen.
  if (memento.IntListCount() != 1 || memento.IntList(0)->Count() != 1)
    SetMementoIntArray(memento, 0, {-1});
  const int onthouden = memento.IntList(0)->Get(0);
  const std::vector<bool> geldig = GeldigeDoelen();
  int rij = -1;
  // The remembered ID must belong to a candidate that is valid now. If part 12 was remembered and
  // the user now copies a part, whose owner is a main part, the flag of 12 is false and the owner
  // is selected instead. When neither is found rij stays -1 and no row is selected.
  for (size_t i = 0; i < kandidaten_.size(); ++i)
    if (geldig[i] && kandidaten_[i]->GetID() == onthouden && onthouden != -1)
      rij = static_cast<int>(i);
  if (rij == -1)
    for (size_t i = 0; i < kandidaten_.size(); ++i)
      if (kandidaten_[i] == eigenaar) rij = static_cast<int>(i);
  lbPrjdelen->setCurrentRow(rij);
  lbPrjdelen->setFocus();
  const int result = ShowModal();
  // The row is remembered whatever the result, so also after Afbreken. A caller must therefore
  // look at the result before using GetGekozen, which still answers the current row.
  TCalcElt* gekozen = GetGekozen();
  SetMementoIntArray(memento, 0, {gekozen != nullptr ? gekozen->GetID() : -1});
  SaveBounds();
  return result;
}

// The lower bound catches the -1 that Qt gives when there is no current row.
TCalcElt* TChosePrjdeelForm::GetGekozen() const {
  const int rij = lbPrjdelen->currentRow();
  return rij >= 0 && rij < static_cast<int>(kandidaten_.size())
             ? kandidaten_[static_cast<size_t>(rij)]
             : nullptr;
}

// KopieDoelNaKlik answers the row that should be selected after the click. The clicked row itself
// means the click stands; another answer gives a beep and moves the selection. Setting the row
// from code does not emit itemClicked, so this does not call itself again.
void TChosePrjdeelForm::KlikOp(int rij) {
  const std::vector<bool> geldig = GeldigeDoelen();
  const int doel = KopieDoelNaKlik(geldig, rij);
  if (doel == rij) return;
  SessionBeep();
  lbPrjdelen->setCurrentRow(doel);
}

bool TChosePrjdeelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbPrjdelen && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const int richting = key->key() == Qt::Key_Down ? 1 : -1;
      lbPrjdelen->setCurrentRow(
          VolgendKopieDoel(GeldigeDoelen(), lbPrjdelen->currentRow(), richting));
      // Answering true swallows the key. Otherwise the list would also handle it and move the
      // selection a second time.
      return true;
    }
  }
  return TZylBaseDialogForm::eventFilter(watched, event);
}

void TChosePrjdeelForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  const int w = TopPanel()->width();
  const int h = TopPanel()->height();
  // Design pixels, in the font's scale.
  const TFontScale& s = DesignScale();
  pnlVan_->setGeometry(0, 0, w, s.Y(90));
  pnlNaar_->setGeometry(0, s.Y(90), w, h - s.Y(90));
  // Three equal columns within margins of 8. At a width of 460 kolom is 148, so the columns start
  // at 8, 156 and 304 and are 144 wide, with 4 pixels between them. Only the vertical measures
  // follow the font's scale.
  const int kolom = (w - 16) / 3;
  for (int i = 0; i < 3; ++i) {
    lblKop[i]->setGeometry(8 + i * kolom, s.Y(28), kolom - 4, s.Y(20));
    lblWaarde[i]->setGeometry(8 + i * kolom, s.Y(52), kolom - 4, s.Y(20));
  }
  wpTargetHelp->setGeometry(8, s.Y(26), w - 16, s.Y(72));
  // The list starts at 102 and ends 8 above the bottom of its panel, hence 110. At scale 1 a panel
  // of 210 gives a list 100 high; a very low panel still gives 40.
  lbPrjdelen->setGeometry(8, s.Y(102), w - 16, std::max(40, pnlNaar_->height() - s.Y(110)));
  CenterControlsInParent({btnOk, btnCancel}, 20);
}
