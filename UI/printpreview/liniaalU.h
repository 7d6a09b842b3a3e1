// The ruler above a template editor: centimetres of the text width, the
// indents of the paragraph at the cursor (left, first line, right) and its
// tab stops, following the cursor.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <vector>

class TLiniaal : public QWidget {
 public:
  TLiniaal(QTextEdit* editor, QWidget* parent);

  // Where the marks are drawn, in pixels from the ruler's left edge.
  struct TMarks {
    int left = 0;
    int first = 0;
    int right = 0;
    std::vector<int> tabs;
  };
  TMarks Marks() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QTextEdit> editor_;
};
