// The program's painted buttons: a rounded light button with a vertical
// gradient, a blue inner frame, an orange frame under the mouse and an
// optional image from its action's image list. TZylBitButton takes the focus
// and has Default, Cancel and ModalResult (every dialog uses it);
// TZylGraphicButton has the same look without focus; TPropButton is the small
// "..." button; TZylImgButton draws only its action's image.
// Thread-safety: GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <functional>
#include <vector>

// Common state of the four buttons: mouse over, pressed, the bound action.
class TZylButtonBase : public QAbstractButton {
 public:
  explicit TZylButtonBase(QWidget* parent);

  // Binds the action (caption, enabled, visible, hint, click) and takes its
  // image from the action list's images.
  void SetAction(QAction* action);
  QAction* Action() const { return action_; }
  bool HasImage() const;

  // The room the face needs for the caption and the image: the caption is
  // drawn between the 4-pixel frames, or from 36 pixels when an image stands
  // at 6; the image is centred in the height.
  QSize minimumSizeHint() const override;
  // At least the design's 75 x 32.
  QSize sizeHint() const override;

  bool MouseOver() const { return mouseOver_; }
  // Pressed while the mouse is down on the button (and over it).
  bool Pressed() const { return isDown() || otherButtonDown_; }

  // Raised when the mouse enters or leaves (graphic and image buttons) or the
  // focus comes or goes (TZylBitButton).
  std::function<void()> OnEnter, OnExit;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Whether any mouse button (not only the left one) presses the button.
  bool anyMouseButton_ = true;
  bool raiseMouseEnterExit_ = true;

  // The shared look; textRect in the class library's left, top, right, bottom.
  void PaintFace(QPainter& p, bool focusRect);
  void PaintImage(QPainter& p, int x);

 private:
  QPointer<QAction> action_;
  bool mouseOver_ = false;
  bool otherButtonDown_ = false;
};

class TZylBitButton : public TZylButtonBase {
 public:
  explicit TZylBitButton(QWidget* parent = nullptr);

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  bool Focused() const { return focused_; }

  // The keyboard's click: the OnClick handler or the action, without the
  // modal result (which only a mouse click passes to the form).
  void KeyClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int modalResult_ = 0;
  bool default_ = false;
  bool cancel_ = false;
  bool focused_ = false;
  bool spaceDown_ = false;
};

class TZylGraphicButton : public TZylButtonBase {
 public:
  explicit TZylGraphicButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TPropButton : public TZylButtonBase {
 public:
  explicit TPropButton(QWidget* parent = nullptr);
  QSize minimumSizeHint() const override { return {18, 18}; }
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TZylImgButton : public TZylButtonBase {
 public:
  explicit TZylImgButton(QWidget* parent = nullptr);
  // The image's size.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }
  bool AutoSizeToImage() const { return autoSize_; }
  void SetAutoSizeToImage(bool value) { autoSize_ = value; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool autoSize_ = true;
};

// Enter and Escape in a window: Enter clicks the focused TZylBitButton, else
// the window's default button (DefaultButton); Escape its Cancel button.
// Answers whether a button took the key. Every TZylBitButton's window routes
// its unhandled Enter and Escape keys here, whatever control has the focus
// (a multi-line text and a grid being edited keep Enter for themselves).
bool HandleDialogKey(QWidget* window, int key);
// Of the window's enabled, visible buttons: the one marked Default; else the
// one captioned "Ok"; else none.
TZylBitButton* DefaultButton(QWidget* window, const std::vector<TZylBitButton*>& buttons);
