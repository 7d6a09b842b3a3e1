// The grid's search bar.
#include "UI/baseForms/ZoekFormU.h"

#include <QApplication>
#include <QKeyEvent>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"

// Ties three parts together: the search field and button of the base class, walk_, which decides
// the state, caption and next hit, and the grid searcher, which holds the hits and moves the grid
// to one. StartSearch has to supply a searcher before a search does anything; Enter in the field
// then leads to ZoekExecute. A change of text puts the walk back to state 0 and drops the hits.
TzoekForm::TzoekForm(QWidget* owner, QWidget* parentPanel, TFoundCallback found,
                     TClass searcherClass)
    : TbaseZoekForm(owner, parentPanel, std::move(found), searcherClass) {
  edSearch->installEventFilter(this);
  SetEditTextSilently(edSearch, "");
  ZoekBtn->setText(ToQString(walk_.Caption()));
  LayoutBar();
}

TzoekForm::~TzoekForm() {
  delete gridSearcher_;
}

// The searcher is reused only when both grid and text are the same. The two colours reach only a
// new searcher, while selectOnGo is applied in either case.
void TzoekForm::StartSearch(TSortGrid* grid, const std::string& text, TZylColor background,
                            TZylColor textColour, bool selectOnGo) {
  if (!gridSearcher_ || gridSearcher_->Grid() != grid || gridSearcher_->SearchText() != text) {
    delete gridSearcher_;
    gridSearcher_ = new TGridSearcher(this, grid, text, background, textColour);
  }
  gridSearcher_->SetSelectOnGo(selectOnGo);
}

void TzoekForm::SearchOrReset(bool reset) {
  if (reset) {
    edSearch->clear();
    return;
  }
  if (edSearch->text().isEmpty() || !gridSearcher_) return;
  // State 0 makes ZoekExecute start a new search instead of stepping to the next hit of the old
  // rows.
  SetState(0);
  ZoekExecute();
}

void TzoekForm::SetState(int state) {
  const int before = walk_.State();
  walk_.SetState(state, gridSearcher_ ? gridSearcher_->Hits() : TCellSearch());
  TbaseZoekForm::SetState(state);
  if (state == before) return;
  ZoekBtn->setText(ToQString(walk_.Caption()));
  SetSearchEnabled(walk_.Enabled());
  // Back at state 0 there is no hit to point out, so the grid is repainted if one was current.
  if (state == 0 && gridSearcher_ && gridSearcher_->CurrentHit())
    gridSearcher_->Grid()->InvalidateGrid();
}

void TzoekForm::SearchTextChanged() {
  const std::string text = FromQString(edSearch->text());
  SetState(0);
  TCellSearch none;
  const bool enabled = walk_.TextChanged(text, gridSearcher_ ? gridSearcher_->Hits() : none);
  Zoek->setEnabled(enabled);
  ZoekBtn->setText(ToQString(walk_.Caption()));
  if (gridSearcher_) {
    gridSearcher_->ClearHits();
    if (text.empty()) gridSearcher_->Stop();
  }
}

// Starts a search at state 0 and steps through the hits after that. The override cursor is a
// stack, so every path between setting and restoring it must reach the restore.
void TzoekForm::ZoekExecute() {
  if (!gridSearcher_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string text = FromQString(edSearch->text());
  if (walk_.State() == 0) gridSearcher_->SetSearching(true);
  bool beep = false;
  const TCell* hit =
      walk_.Execute(text, gridSearcher_->Hits(), gridSearcher_->Grid()->Data(), beep);
  // Calls the base version on purpose: this class's SetState would set the state on walk_ again,
  // which Execute has just moved on.
  TbaseZoekForm::SetState(walk_.State());
  ZoekBtn->setText(ToQString(walk_.Caption()));
  if (hit) gridSearcher_->GoTo(*hit);
  QApplication::restoreOverrideCursor();
  if (beep) SessionBeep();
  if (found_ && !TrimText(text).empty()) found_(edSearch);
  // The focus returns to the field, so the next Enter steps on.
  edSearch->setFocus(Qt::OtherFocusReason);
}

bool TzoekForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edSearch) {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The press is only noted and swallowed; the search runs at the release. Auto-repeat
        // releases are passed over, so holding Enter down searches once.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          enterDown_ = true;
          return true;
        }
        break;
      }
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
          // The release of an Enter pressed elsewhere (one that closed a
          // dialog and gave the focus back here) searches nothing.
          const bool here = enterDown_;
          enterDown_ = false;
          if (here) ZoekExecute();
          return true;
        }
        break;
      }
      case QEvent::FocusIn:
        hasFocus_ = true;
        if (gridSearcher_) gridSearcher_->SetMarking(true);
        break;
      case QEvent::FocusOut:
        hasFocus_ = false;
        // Once the focus has left, the release of an Enter pressed here no longer counts.
        enterDown_ = false;
        break;
      default:
        break;
    }
  }
  return TbaseZoekForm::eventFilter(watched, event);
}

// The field takes 40% of the width and the button 55% with a maximum of 140 pixels: a width of 400
// gives 160 and 140, a width of 200 gives 80 and 110.
void TzoekForm::LayoutBar() {
  const int w = width();
  edSearch->resize(w * 40 / 100, edSearch->height());
  ZoekBtn->resize(std::min(140, w * 55 / 100), ZoekBtn->height());
  PlaceRightOf(edSearch, ZoekBtn, 2);
  CenterVertically(edSearch);
  CenterVertically(ZoekBtn);
}

void TzoekForm::resizeEvent(QResizeEvent* event) {
  TbaseZoekForm::resizeEvent(event);
  LayoutBar();
}
