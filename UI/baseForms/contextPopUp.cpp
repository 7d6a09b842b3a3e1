// The rich-text editors' clipboard menu.
#include "UI/baseForms/contextPopUp.h"

#include <QIcon>

#include "All/zylBase.h"
#include "compon/guardedU.h"

namespace {

// Marks an editor that has its popup.
const char* const kHasPopup = "zylContextPopUp";

}  // namespace

// Builds the four actions from a table before there is an editor. Each one looks up richText_ when
// it is triggered, so it does nothing until Attach has run or once the editor is gone.
TContextPopUp::TContextPopUp(QWidget* owner) : QMenu(owner), actions_(new TActionList(this)) {
  struct TEditAction {
    const char* name;
    const char* caption;
    const char* hint;
    int image;
    void (QTextEdit::*run)();
  };
  const TEditAction edits[] = {
      {"EditCopy", "Kopiëren", "Kopiëren van het prikbord", 14, &QTextEdit::copy},
      {"EditCut", "Knippen", "Geselecteerde tekst verwijderen en op het prikbord zetten", 16,
       &QTextEdit::cut},
      {"EditPaste", "Plakken", "Tekst van het prikbord invoegen", 42, &QTextEdit::paste},
      {"EditSelectAll", "Alles selecteren", "Alle tekst selecteren", 27, &QTextEdit::selectAll},
  };
  QAction* made[4];
  int i = 0;
  for (const TEditAction& e : edits) {
    // The method pointer is captured by value, because the table it comes from is gone when the
    // constructor returns.
    QAction* a = actions_->AddAction(e.name, e.caption, e.image, [this, run = e.run] {
      if (richText_) (richText_->*run)();
    });
    a->setToolTip(QString::fromUtf8(e.hint));
    a->setStatusTip(a->toolTip());
    a->setProperty("category", QStringLiteral("WPT_Edit"));
    addAction(a);
    made[i++] = a;
  }
  // These indexes rely on the order of the rows in edits.
  copy_ = made[0];
  cut_ = made[1];
  paste_ = made[2];
  selectAll_ = made[3];
  // Selection and clipboard can change between two showings, so the states are worked out again
  // just before each one.
  Guarded::connect(this, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

// richText_ is a QPointer and is null if the editor went first. Otherwise clearing the mark lets a
// later Attach on that editor pass its assertion.
TContextPopUp::~TContextPopUp() {
  if (!richText_) return;
  richText_->setProperty(kHasPopup, false);
  richText_->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TContextPopUp::Attach(QTextEdit* richText, TImageList* images) {
  ZYL_ASSERT(!richText->property(kHasPopup).toBool(),
             "contextPopUp: de tekst heeft al een popup-menu");
  richText->setProperty(kHasPopup, true);
  richText_ = richText;
  richText->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area such as QTextEdit the position comes in viewport coordinates, so the
  // viewport does the mapping.
  Guarded::connect(richText, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    if (richText_) popup(richText_->viewport()->mapToGlobal(at));
  });
  actions_->SetImages(images);
  for (QAction* a : actions_->Actions())
    a->setIcon(ActionHasImage(a) ? QIcon(QPixmap::fromImage(images->Image(ActionImageIndex(a))))
                                 : QIcon());
  UpdateActions();
}

// A read-only editor with a selection, for example, offers only copy and select all.
void TContextPopUp::UpdateActions() {
  const bool attached = richText_ != nullptr;
  const bool selection = attached && richText_->textCursor().hasSelection();
  const bool changes = attached && !richText_->isReadOnly();
  copy_->setEnabled(selection);
  cut_->setEnabled(selection && changes);
  paste_->setEnabled(changes && richText_->canPaste());
  selectAll_->setEnabled(attached);
}
