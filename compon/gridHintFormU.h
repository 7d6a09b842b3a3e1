// The small tooltip window a sort grid shows beside the mouse with a text
// about the cell under it; it always fits its text and never takes the focus.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>

class TGridHintform : public QWidget {
 public:
  explicit TGridHintform(QWidget* grid);

  // The text; the window takes the text's size plus 8 by 4 pixels.
  std::string Caption() const;
  void SetCaption(const std::string& text);
  // Shown on top of every window without activating it; hidden (not freed).
  void ShowHint();
  void HideHint();

  QLabel* aLabel;
  QWidget* Grid() const { return grid_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* grid_;
};
