// A panel for composing a pane's code: "Codering" with the code at the top,
// "Toevoegen" (a plate or a leaf) and "Verwijderen" on the left, "Afbreken"
// and "Ok" at the bottom, each raising its event. It composes nothing yet:
// the glass article form edits a pane's build-up (TruitForm).
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

class TGlasEditor : public QWidget {
 public:
  explicit TGlasEditor(QWidget* owner = nullptr);
  void SetCode(const std::string& code);
  std::string Code() const;

  std::function<void()> OnOk;
  std::function<void()> OnAfbreken;

  QLineEdit* edCodering;
  QPushButton* btnGlasplaat;
  QPushButton* btnGlasblad;
  QPushButton* btnVerwijderen;
  QPushButton* btnOk;
  QPushButton* btnAfbreken;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* links_;
};
