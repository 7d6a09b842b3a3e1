// Image lists and action lists.
#include "compon/imageListU.h"

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "compon/guardedU.h"

namespace {
// Keeps images under the index they were added at and ties actions to them. An action holds its
// image index as a dynamic property and finds its image list through its parent, the action list,
// so it needs both to have an image. A handler given with an action runs under the guard.
const char* const kImageIndex = "imageIndex";
}

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

int TImageList::Add(const QImage& image) {
  // Draw casts scan lines to QRgb, which needs this 32-bit format.
  images_.push_back(image.convertToFormat(QImage::Format_ARGB32));
  return Count() - 1;
}

// The reference points into the vector, so a later Add or Clear may invalidate it.
const QImage& TImageList::Image(int index) const {
  ZYL_ASSERT(index >= 0 && index < Count(), "afbeelding buiten de lijst");
  return images_[static_cast<size_t>(index)];
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  if (enabled) {
    painter.drawImage(x, y, Image(index));
    return;
  }
  // Greyed: grey values, lighter and half transparent.
  QImage grey = Image(index);
  for (int row = 0; row < grey.height(); ++row) {
    // scanLine detaches the copy from the shared pixels, so the image in the list keeps its
    // colours.
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(row));
    for (int col = 0; col < grey.width(); ++col) {
      // Black becomes 128 and white 128 + 127 = 255; an alpha of 255 becomes 127.
      const int g = 128 + qGray(line[col]) / 2;
      line[col] = qRgba(g, g, g, qAlpha(line[col]) / 2);
    }
  }
  painter.drawImage(x, y, grey);
}

QAction* TActionList::AddAction(const std::string& name, const std::string& caption, int imageIndex,
                                std::function<void()> handler) {
  auto* action = new QAction(ToQString(caption), this);
  action->setObjectName(ToQString(name));
  SetActionImageIndex(action, imageIndex);
  if (handler) Guarded::connect(action, &QAction::triggered, this, [handler] { handler(); });
  return action;
}

std::vector<QAction*> TActionList::Actions() const {
  std::vector<QAction*> list;
  for (QObject* child : children())
    if (auto* a = qobject_cast<QAction*>(child)) list.push_back(a);
  return list;
}

void SetActionImageIndex(QAction* action, int index) {
  action->setProperty(kImageIndex, index);
}

int ActionImageIndex(const QAction* action) {
  const QVariant v = action ? action->property(kImageIndex) : QVariant();
  // An unset property must not reach toInt, whose 0 would name the first image.
  return v.isValid() ? v.toInt() : -1;
}

TImageList* ActionImages(const QAction* action) {
  // TActionList has no Q_OBJECT macro, so qobject_cast cannot serve here.
  auto* list = action ? dynamic_cast<TActionList*>(action->parent()) : nullptr;
  return list ? list->Images() : nullptr;
}

bool ActionHasImage(const QAction* action) {
  const TImageList* images = ActionImages(action);
  const int index = ActionImageIndex(action);
  return images && index >= 0 && index < images->Count();
}
