// The search bar's base.
#include "UI/baseForms/baseZoekFormU.h"

#include <QResizeEvent>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "compon/guardedU.h"

// Builds a search strip of a text field and a button and keeps it fitted to its host panel. Button
// and typing lead to the virtual ZoekExecute and SearchTextChanged, which do nothing here, so a
// derived class supplies the search. A resize of the strip lays out its controls again, and a
// resize of the panel reaches it through an event filter.
TbaseZoekForm::TbaseZoekForm(QWidget* owner, QWidget* parentPanel, TFoundCallback found,
                             TClass searcherClass)
    : TZylBaseForm(owner),
      edSearch(new QLineEdit(this)),
      ZoekBtn(new TZylGraphicButton(this)),
      Zoek(new QAction(ToQString("Zoek"), this)),
      found_(std::move(found)) {
  // Embedded: a borderless strip inside the panel, not a window of its own
  // (so without a window's least size).
  setWindowFlags(Qt::Widget);
  setMinimumSize(0, 0);
  if (parentPanel) {
    // From here on the panel is the Qt parent and deletes the bar along with itself.
    setParent(parentPanel);
    setPalette(parentPanel->palette());
    setAutoFillBackground(true);
    panel_ = parentPanel;
    panel_->installEventFilter(this);
  }
  resize(parentPanel ? std::max(parentPanel->width() - 10, 200) : 300, 51);
  Zoek->setToolTip(ToQString(ZoekHint));
  SetActionImageIndex(Zoek, 73);
  Guarded::connect(Zoek, &QAction::triggered, this, [this] { ZoekExecute(); });
  ZoekBtn->SetAction(Zoek);
  ZoekBtn->setToolTip(ToQString(ZoekHint));
  SetOnChange(edSearch, [this](QObject*) { edSearchChange(); });
  if (searcherClass) searcher_.reset(searcherClass->CreateInstance());
  FormResize();
}

TbaseZoekForm::~TbaseZoekForm() = default;

void TbaseZoekForm::SetSearchEnabled(bool on) {
  edSearch->setEnabled(on);
  Zoek->setEnabled(on);
}

void TbaseZoekForm::FormResize() {
  const int w = width();
  edSearch->resize(w * 60 / 100, edSearch->sizeHint().height());
  // At a width of 300 the field gets 180 and the button 300 - 1 - 182 = 117, which leaves one
  // pixel free at the right.
  ZoekBtn->resize(std::max(w - 1 - (edSearch->width() + 2), 10), 25);
  edSearch->move(0, 0);
  PlaceRightOf(edSearch, ZoekBtn, 2);
  CenterVertically(edSearch);
  CenterVertically(ZoekBtn);
}

void TbaseZoekForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  FormResize();
  KeepInPanel();
}

void TbaseZoekForm::moveEvent(QMoveEvent* event) {
  TZylBaseForm::moveEvent(event);
  KeepInPanel();
}

bool TbaseZoekForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) KeepInPanel();
  return TZylBaseForm::eventFilter(watched, event);
}

// Both move and resize come back here through the event handlers. That ends once y is not negative
// and the height equals the room left: a bar at y 5 in a panel 60 high settles at 55.
void TbaseZoekForm::KeepInPanel() {
  if (panel_ == nullptr || parentWidget() != panel_) return;
  if (y() < 0) move(x(), 0);
  const int room = panel_->height() - y();
  if (room > 0 && room != height()) resize(width(), room);
}
