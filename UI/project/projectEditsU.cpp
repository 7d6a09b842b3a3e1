#include "UI/project/projectEditsU.h"

#include "All/widgets/zylControls.h"
#include "DataAccess/zylSessionCatalogusU.h"

QLineEdit* MaakProjectEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setTextMargins(2, 0, 0, 0);
  return edit;
}

TAdres AdresUitEdits(const QLineEdit* straat, const QLineEdit* postcode, const QLineEdit* plaats,
                     const QLineEdit* land) {
  TAdres adres;
  adres.straat = FromQString(straat->text());
  adres.postcode = FromQString(postcode->text());
  adres.plaats = FromQString(plaats->text());
  adres.land = FromQString(land->text());
  return adres;
}

void HoofdlettersVolgensInstelling(QLineEdit* edit, size_t offset) {
  auto* sessie = dynamic_cast<TZylSessionCatalogus*>(gSessionData);
  if (sessie == nullptr || !sessie->Settings().GetFlag(offset)) return;
  const QString hoog = edit->text().toUpper();
  if (hoog == edit->text()) return;
  const int pos = edit->cursorPosition();
  edit->setText(hoog);
  edit->setCursorPosition(pos);
}
