/*
 * Keeps a search button in step with a three-way state, while the hits themselves live in the
 * searcher that the base form holds. Typing sets state 2 or 0, a search sets state 1, and each
 * state change redraws the button through ToonKnop. After a search the current hit goes to the
 * callback that Setup stored; until Setup has run, that callback is empty and hits are reported to
 * nobody.
 */
#include "UI/master/zoekNamedObjectFormU.h"

#include <QKeyEvent>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "All/zylText.h"

TzoekNamedObjectForm::TzoekNamedObjectForm(QWidget* owner, QWidget* parentPanel,
                                           TClass searcherClass)
    : TbaseZoekForm(owner, parentPanel, nullptr, searcherClass) {
  edSearch->installEventFilter(this);
  SetState(2);
}

TNamedListSearcher* TzoekNamedObjectForm::NamedSearcher() const {
  return dynamic_cast<TNamedListSearcher*>(Searcher());
}

void TzoekNamedObjectForm::Setup(TNamedListSearcher::TListProvider provider, TFound found) {
  provider_ = std::move(provider);
  gevonden_ = std::move(found);
  // Passes the members, since the parameters are already moved from. The searcher gets ToonKnop as
  // its callback so the hit count on the button can follow its list.
  if (TNamedListSearcher* s = NamedSearcher()) s->Setup(provider_, [this] { ToonKnop(); });
}

void TzoekNamedObjectForm::SetState(int state) {
  TbaseZoekForm::SetState(state);
  ToonKnop();
}

void TzoekNamedObjectForm::ToonKnop() {
  const TNamedListSearcher* s = NamedSearcher();
  switch (State()) {
    case 0:
      Zoek->setText(QStringLiteral("zoek"));
      Zoek->setEnabled(true);
      break;
    case 1:
      Zoek->setText(ToQString(
          Format("Volgende (%d/%d)", s ? s->CurrentIndex() + 1 : 0, s ? s->HitCount() : 0)));
      Zoek->setEnabled(true);
      break;
    default:
      Zoek->setText(QStringLiteral("zoek"));
      Zoek->setEnabled(false);
      break;
  }
}

void TzoekNamedObjectForm::SearchTextChanged() {
  SetState(TrimText(FromQString(edSearch->text())).empty() ? 2 : 0);
}

void TzoekNamedObjectForm::ZoekExecute() {
  TNamedListSearcher* s = NamedSearcher();
  if (s == nullptr) return;
  const std::string tekst = FromQString(edSearch->text());
  if (State() == 2) {
    if (tekst.empty()) return;
    s->SetSearchText(tekst);
    SetState(0);
  } else if (tekst.empty()) {
    SetState(2);
    return;
  } else {
    // Letter case is ignored: after a search for "deur", "Deur" steps to the next hit and "raam"
    // starts a new search.
    if (UpperCaseText(tekst) != UpperCaseText(s->SearchText()))
      s->SetSearchText(tekst);
    else
      s->NextItem();
    SetState(1);
  }
  if (TNamedIdObject* hit = s->CurrentItem(); hit != nullptr && gevonden_) gevonden_(hit);
}

bool TzoekNamedObjectForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edSearch && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ZoekExecute();
      // Consumes the key, so Enter does not also reach a default button of the window.
      return true;
    }
  }
  return TbaseZoekForm::eventFilter(watched, event);
}
