// "Werkadres": the work address, contact person and description of the new
// project; "Vul met klant" takes them from the customer. What was typed is
// kept when the user comes back to the step.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <array>
#include <string>

#include "UI/wizard/core/nieuwProjectModelU.h"
#include "UI/wizard/stapFormU.h"

class TwerkAdresForm : public TNieuwProjectStapForm {
  ZYL_FORM(TwerkAdresForm, TNieuwProjectStapForm, 1054)
 public:
  explicit TwerkAdresForm(QWidget* owner = nullptr);
  // The answers are filled unless the result is 2 (cancelled). The customer
  // (may be none) is what "Vul met klant" copies.
  int Execute(const std::string& caption, const TKlant* klant, TWerkAdresGegevens& gegevens);
  void VulMetKlant();

  enum TVeld {
    Straat,
    Postcode,
    Plaats,
    Land,
    Telefoon,
    Contact,
    ContactTel,
    ContactEmail,
    Omschrijving,
    VeldCount
  };
  QLineEdit* Edit(TVeld veld) const { return edits_[veld]; }
  TZylBitButton* btnVulMetKlant;
  void ArrangeControls() override;

 protected:
  bool MagSluiten(bool volgende) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLineEdit*, VeldCount> edits_{};
  std::array<QLabel*, VeldCount> labels_{};
  // The last text each checked edit took (a refused one gives it back).
  std::array<std::string, VeldCount> aanvaard_{};
  const TKlant* klant_ = nullptr;
  bool eersteKeer_ = true;
};
