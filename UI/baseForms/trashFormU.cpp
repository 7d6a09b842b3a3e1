// Waste bin window.
#include "UI/baseForms/trashFormU.h"

#include <QDragMoveEvent>
#include <QPainter>
#include <QPainterPath>

QPixmap WasteBinPicture(bool open, QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  // The bin is drawn in fractions of the size, so it follows any shape: at 132 by 73 the body runs
  // from x 39.6 to 92.4 at its top edge.
  const double bodyLeft = w * 0.3, bodyRight = w * 0.7, top = h * 0.3, bottom = h * 0.92;
  QPainterPath body;
  body.moveTo(bodyLeft, top);
  body.lineTo(bodyRight, top);
  body.lineTo(bodyRight - w * 0.04, bottom);
  body.lineTo(bodyLeft + w * 0.04, bottom);
  body.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(150, 160, 170));
  p.drawPath(body);
  // Three ribs at the quarters of the body; at width 132 they stand at x 52.8, 66 and 79.2.
  for (int i = 1; i < 4; ++i) {
    const double x = bodyLeft + (bodyRight - bodyLeft) * i / 4;
    p.drawLine(QPointF(x, top + h * 0.08), QPointF(x, bottom - h * 0.08));
  }
  p.save();
  // The lid turns about its lower left corner: the origin moves there, the painter rotates
  // counterclockwise, and the origin moves back. The rectangles below therefore serve both the
  // open and the closed bin.
  if (open) {
    p.translate(bodyLeft, top - h * 0.04);
    p.rotate(-35);
    p.translate(-bodyLeft, -(top - h * 0.04));
  }
  p.drawRect(QRectF(bodyLeft - w * 0.03, top - h * 0.1, bodyRight - bodyLeft + w * 0.06, h * 0.06));
  p.drawRect(QRectF(w * 0.45, top - h * 0.16, w * 0.1, h * 0.06));
  p.restore();
  return pm;
}

TTrashForm::TTrashForm(QWidget* owner)
    : TZylBaseForm(owner), imgClosed(new QLabel(this)), imgOpen(new QLabel(this)) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setWindowState(Qt::WindowNoState);
  for (QLabel* img : {imgClosed, imgOpen}) {
    img->setScaledContents(true);
    // The labels cover the whole form; mouse events have to pass through them to reach it.
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  resize(132, 73);
  imgOpen->hide();
  setAcceptDrops(true);
}

void TTrashForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  imgClosed->setGeometry(rect());
  imgOpen->setGeometry(rect());
  // A pixmap of empty size is null and cannot be painted on.
  if (size().isEmpty()) return;
  imgClosed->setPixmap(WasteBinPicture(false, size()));
  imgOpen->setPixmap(WasteBinPicture(true, size()));
}

// With an empty dragOver every drag is refused; with an empty dragDrop a drop only closes the bin.
void TTrashForm::SetDropHandlers(TDragOver dragOver, TDragDrop dragDrop) {
  dragOver_ = std::move(dragOver);
  dragDrop_ = std::move(dragDrop);
  ShowClosed();
}

void TTrashForm::ShowOpen() {
  imgClosed->hide();
  imgOpen->show();
}

void TTrashForm::ShowClosed() {
  imgOpen->hide();
  imgClosed->show();
}

// Qt sends moves only after the enter event was accepted, so entering is put to the same test as
// moving.
void TTrashForm::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TTrashForm::dragMoveEvent(QDragMoveEvent* event) {
  if (dragOver_ && dragOver_(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TTrashForm::dragLeaveEvent(QDragLeaveEvent* event) {
  ShowClosed();
  TZylBaseForm::dragLeaveEvent(event);
}

// The handler runs first, so the bin changes back only after the drop has been dealt with.
void TTrashForm::dropEvent(QDropEvent* event) {
  if (dragDrop_) dragDrop_(event);
  ShowClosed();
}

void TTrashForm::leaveEvent(QEvent* event) {
  ShowClosed();
  TZylBaseForm::leaveEvent(event);
}
