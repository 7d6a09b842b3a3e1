/*
 * Lets the user pick a macro from a sorted grid, and in a second window set how rich text is
 * displayed. Show copies the macro pointers into macros_, sorts them and fills the grid from them,
 * so grid row r and macros_[r] belong together until the next Show. A choice leaves either through
 * Kies, which passes the macro to the callback, or as a drag that carries the macro code. Size and
 * column widths are read from the memento at the first Show and written back when the window
 * hides. The view options window works apart from this, straight on the flags of the session
 * settings.
 */
#include "UI/edit/kiesMacroFormU.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"

namespace {

// The grid starts a drag of the row's macro code.
class TMacroGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Set by the form right after it creates the grid; as long as it is null, no drag starts.
  TKiesMacroForm* form = nullptr;

 protected:
  // Selection goes by whole rows, so the items of a drag are the cells of one row and the first is
  // enough to find the macro. Qt starts no drag when this returns null.
  QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override {
    if (items.isEmpty() || form == nullptr) return nullptr;
    TBaseMacro* macro = form->MacroOfRow(items.front()->row());
    if (macro == nullptr) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMacroMimeType),
                  QByteArray::fromStdString(macro->GetMacroCode()));
    // The caller takes ownership of the data, as Qt requires of this override.
    return data;
  }
};

// Box i of the view options belongs to offset i here. The order must match the names and captions
// in the constructor of TshowViewOptionsForm, or a box would switch another setting.
const size_t kViewSettingOffsets[4] = {settingsoffset::RtfSpaties, settingsoffset::RtfTabs,
                                       settingsoffset::RtfRegeleinden,
                                       settingsoffset::RtfPaginanummers};

}  // namespace

TKiesMacroForm::TKiesMacroForm(QWidget* owner)
    : TZylBaseForm(owner),
      grMacros_(new TMacroGrid(this)),
      btnKies_(new TZylBitButton(this)),
      btnSluit_(new TZylBitButton(this)) {
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Kies een macro"));
  // The cast is valid because the initialiser list made the grid as a TMacroGrid; the member has
  // the base type as the header doesn't know that class.
  static_cast<TMacroGrid*>(grMacros_)->form = this;
  grMacros_->setObjectName(QStringLiteral("grMacros"));
  grMacros_->setColumnCount(2);
  grMacros_->setHorizontalHeaderLabels(
      {QStringLiteral("Beschrijving"), QStringLiteral("Codering")});
  grMacros_->horizontalHeader()->setStretchLastSection(true);
  grMacros_->verticalHeader()->hide();
  grMacros_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grMacros_->setSelectionMode(QAbstractItemView::SingleSelection);
  grMacros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grMacros_->setDragEnabled(true);
  grMacros_->setDragDropMode(QAbstractItemView::DragOnly);
  grMacros_->setStyleSheet(
      QStringLiteral("QTableWidget::item:selected { background: #000080; color: white; }"));
  Guarded::connect(grMacros_, &QTableWidget::cellDoubleClicked, this, [this] { Kies(); });
  btnKies_->setObjectName(QStringLiteral("btnKies"));
  btnKies_->setText(QStringLiteral("Kies"));
  btnSluit_->setObjectName(QStringLiteral("btnSluit"));
  btnSluit_->setText(QStringLiteral("Sluit"));
  btnKies_->resize(90, 26);
  btnSluit_->resize(90, 26);
  Guarded::connect(btnKies_, &QAbstractButton::clicked, this, [this] { Kies(); });
  Guarded::connect(btnSluit_, &QAbstractButton::clicked, this, [this] { close(); });
  resize(420, 480);
}

void TKiesMacroForm::Show(const TMacroList& list, TKiesCallback callback) {
  // The callback and the macro pointers stay in use after this method returns, since the window
  // isn't waited for. The macros themselves aren't copied, so they must outlive their use here. A
  // second Show replaces both.
  callback_ = std::move(callback);
  macros_.clear();
  for (int i = 0; i < list.Count(); ++i)
    macros_.push_back(list.Get(i));
  // A stable sort, so macros whose captions compare as equal keep the order of the list. It must
  // come before the grid is filled, because rows are later translated to macros by index.
  std::stable_sort(macros_.begin(), macros_.end(), [](TBaseMacro* a, TBaseMacro* b) {
    return CompareTextCallback(a->GetCaption(), b->GetCaption()) < 0;
  });
  grMacros_->clearContents();
  grMacros_->setRowCount(static_cast<int>(macros_.size()));
  for (int r = 0; r < static_cast<int>(macros_.size()); ++r) {
    auto* caption = new QTableWidgetItem(ToQString(macros_[r]->GetCaption()));
    caption->setToolTip(ToQString(macros_[r]->GetDescription()));
    grMacros_->setItem(r, 0, caption);
    grMacros_->setItem(r, 1, new QTableWidgetItem(ToQString(macros_[r]->GetMacroCode())));
  }
  grMacros_->resizeColumnToContents(0);
  // The size and column widths the user left it with.
  if (!gemeten_) {
    // Bounds and widths are loaded at the first Show only. The flag also tells hideEvent that
    // there is something to save, so a hide before that can't overwrite the stored values.
    gemeten_ = true;
    LoadSettings();
    LoadBounds();
    TMemento* m = Memento();
    // Stored widths count only when there is one for each column, so a list of another length is
    // ignored as a whole. A width of zero or less is skipped and leaves that column as it is.
    if (m != nullptr && m->IntListCount() > 0 && m->IntList(0)->Count() == grMacros_->columnCount())
      for (int c = 0; c < grMacros_->columnCount(); ++c)
        if (m->IntList(0)->Get(c) > 0) grMacros_->setColumnWidth(c, m->IntList(0)->Get(c));
  }
  // With a current row, Enter works at once. An empty list has none, and Kies then does nothing.
  if (!macros_.empty()) grMacros_->setCurrentCell(0, 0);
  show();
  raise();
  // The keys go to the list at once (Enter chooses).
  activateWindow();
  grMacros_->setFocus();
}

// Accepts any row number: the -1 that currentRow gives without a current cell, and rows past the
// end, answer null.
TBaseMacro* TKiesMacroForm::MacroOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(macros_.size()) ? macros_[row] : nullptr;
}

// Compares the code exactly, case included, and answers the first match in sorted order, or -1
// when no macro has it.
int TKiesMacroForm::RowOf(const std::string& code) const {
  for (size_t r = 0; r < macros_.size(); ++r)
    if (macros_[r]->GetMacroCode() == code) return static_cast<int>(r);
  return -1;
}

// Saving here rather than at a button covers the ways the window can disappear: Sluit, Escape, a
// choice that closes it, or a hide from outside.
void TKiesMacroForm::hideEvent(QHideEvent* event) {
  if (gemeten_) {
    SaveBounds();
    if (TMemento* m = Memento()) {
      TIntList breedtes;
      for (int c = 0; c < grMacros_->columnCount(); ++c)
        breedtes.Add(grMacros_->columnWidth(c));
      // List 0 of the memento is the one Show reads; its position c holds the width of column c.
      SetMementoIntList(*m, 0, breedtes);
    }
  }
  TZylBaseForm::hideEvent(event);
}

void TKiesMacroForm::Kies() {
  TBaseMacro* macro = MacroOfRow(grMacros_->currentRow());
  if (macro == nullptr || !callback_) return;
  // The callback decides: true closes the chooser, false keeps it open for another choice.
  if (callback_(macro)) {
    close();
    return;
  }
  // Open for the next one: the keys go to the list again, not to "Kies".
  grMacros_->setFocus();
}

void TKiesMacroForm::SetStayOnTop(bool on) {
  // Qt hides a window when its flags change, so the visibility has to be read first and a visible
  // window shown again afterwards. A hidden one stays hidden.
  const bool zichtbaar = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (zichtbaar) show();
}

void TKiesMacroForm::keyPressEvent(QKeyEvent* event) {
  // Key_Return is the main key and Key_Enter the one on the keypad; both choose.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Kies();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TZylBaseForm::keyPressEvent(event);
}

void TKiesMacroForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // The buttons get a strip of 36 pixels at the bottom. At 420 by 480 the strip starts at 444, the
  // grid runs from 4 to 440, and the pair of 90 wide buttons with 20 between them starts at (420 -
  // 90 - 20 - 90) / 2 = 110, which puts the second at 220.
  const int knoppen = height() - 36;
  grMacros_->setGeometry(4, 4, width() - 8, knoppen - 8);
  const int links = (width() - btnKies_->width() - 20 - btnSluit_->width()) / 2;
  btnKies_->move(links, knoppen);
  btnSluit_->move(links + btnKies_->width() + 20, knoppen);
}

// ---- View options ----

TshowViewOptionsForm::TshowViewOptionsForm(QWidget* owner) : TZylBaseForm(owner) {
  setWindowTitle(QStringLiteral("Opties voor het tonen van een overzicht"));
  auto* layout = new QVBoxLayout(this);
  auto* uitleg = new QLabel(QStringLiteral(
      "Onderstaande eigenschappen beschrijven alleen maar hoe de tekst getoond wordt. De "
      "tekst verandert zelf niet!"));
  uitleg->setWordWrap(true);
  layout->addWidget(uitleg);
  const char* namen[4] = {"cbSpaceAsDot", "cbShowTabs", "cbShowCR", "cbShowPageNr"};
  const char* teksten[4] = {"Een spatie als punt tonen", "Tabs tonen", "Toon 'nieuwe regel'",
                            "Toon pagenanummers"};
  for (int i = 0; i < 4; ++i) {
    // The index ties the box to its setting in kViewSettingOffsets.
    boxes_[i] = new QCheckBox(QString::fromUtf8(teksten[i]), this);
    boxes_[i]->setObjectName(QString::fromLatin1(namen[i]));
    layout->addWidget(boxes_[i]);
  }
  auto* knoppen = new QHBoxLayout;
  auto* ok = new TZylBitButton(this);
  ok->setText(QStringLiteral("Ok"));
  ok->setObjectName(QStringLiteral("btnOk"));
  auto* afbreken = new TZylBitButton(this);
  afbreken->setText(QStringLiteral("Afbreken"));
  afbreken->setObjectName(QStringLiteral("btnAfbreken"));
  Guarded::connect(ok, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
  Guarded::connect(afbreken, &QAbstractButton::clicked, this, [this] { SetModalResult(mrCancel); });
  knoppen->addStretch();
  knoppen->addWidget(ok);
  knoppen->addWidget(afbreken);
  knoppen->addStretch();
  layout->addLayout(knoppen);
}

int TshowViewOptionsForm::Execute() {
  // Without a program session the window still opens, with its boxes unchecked, and nothing is
  // stored afterwards.
  TZylSettingsRecord* settings =
      gSessionRoles.programSession != nullptr ? &gSessionRoles.programSession->Settings() : nullptr;
  for (int i = 0; i < 4; ++i) {
    // Filling in the boxes is no user action, so their signals stay silent during it.
    const QSignalBlocker stil(boxes_[i]);
    boxes_[i]->setChecked(settings != nullptr && settings->GetFlag(kViewSettingOffsets[i]));
  }
  const int result = ShowModal();
  // Each result except mrCancel stores the boxes, not just mrOk.
  if (result != mrCancel && settings != nullptr)
    for (int i = 0; i < 4; ++i)
      settings->SetFlag(kViewSettingOffsets[i], boxes_[i]->isChecked());
  return result;
}
