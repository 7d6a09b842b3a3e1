// Image lists and action lists: an action shows the image at its image index
// in the image list of the action list it belongs to, as on every form's
// buttons, menus and tool bars.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

class TImageList : public QObject {
 public:
  TImageList(int width, int height, QObject* parent = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  // Answers the index of the new image.
  int Add(const QImage& image);
  void Clear() { images_.clear(); }
  const QImage& Image(int index) const;
  // Enabled, or greyed for a disabled control.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled) const;

 private:
  int width_, height_;
  std::vector<QImage> images_;
};

class TActionList : public QObject {
 public:
  explicit TActionList(QObject* parent = nullptr, TImageList* images = nullptr)
      : QObject(parent), images_(images) {}

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images) { images_ = images; }
  // A new action of this list; the handler runs when it is triggered.
  QAction* AddAction(const std::string& name, const std::string& caption, int imageIndex,
                     std::function<void()> handler = {});
  std::vector<QAction*> Actions() const;

 private:
  TImageList* images_;
};

void SetActionImageIndex(QAction* action, int index);
int ActionImageIndex(const QAction* action);  // -1 when none
// The image list of the action's action list; nullptr when there is none.
TImageList* ActionImages(const QAction* action);
// An action has an image when its action list has an image list and its image
// index lies within it.
bool ActionHasImage(const QAction* action);
