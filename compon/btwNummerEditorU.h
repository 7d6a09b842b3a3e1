// The editor of a Dutch VAT number "NL" digits "B" digits: two digit fields
// between the fixed letters; only digits can be typed or pasted.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

class TBtwNummerEditor : public QWidget {
 public:
  explicit TBtwNummerEditor(QWidget* parent = nullptr);

  // "NL" + main digits + "B" + suffix digits.
  QString GetNumber() const;
  void SetMainDigits(const QString& text);
  void SetSuffixDigits(const QString& text);

  QLineEdit* MainField() const { return main_; }
  QLineEdit* SuffixField() const { return suffix_; }
  QLabel* NLLabel() const { return nl_; }
  QLabel* BLabel() const { return b_; }

  // Raised with the editor as sender when a field changes.
  std::function<void(QWidget* sender)> onChange;
  // Raised with the field as sender, before the field's own handling; the
  // key-press handler sees the typed text.
  std::function<void(QWidget* sender, QString& text)> onKeyPress;
  std::function<void(QWidget*sender, int key, Qt::KeyboardModifiers)> onKeyDown, onKeyUp;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ArrangeControls();
  QLineEdit* MakeField();

  QLabel* nl_;
  QLineEdit* main_;
  QLabel* b_;
  QLineEdit* suffix_;
};
