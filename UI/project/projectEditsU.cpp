#include "UI/project/projectEditsU.h"

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "compon/AlignEdit.h"
#include "compon/guardedU.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionCatalogusU.h"

QLineEdit* MaakProjectEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setTextMargins(2, 0, 0, 0);
  EenRegelInvoer(edit);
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
  auto* sessie = dynamic_cast<TZylSessionCatalogus*>(gSessionRoles.session);
  if (sessie == nullptr || !sessie->Settings().GetFlag(offset)) return;
  const QString hoog = edit->text().toUpper();
  if (hoog == edit->text()) return;
  const int pos = edit->cursorPosition();
  edit->setText(hoog);
  edit->setCursorPosition(pos);
}

namespace {

// The check an edit carries, a child of the edit, for ControleerEdit.
class TEditCheck : public QObject {
 public:
  TEditCheck(QLineEdit* edit, TTekstCheck c) : QObject(edit), check(std::move(c)) {}
  TTekstCheck check;
};

const TEditCheck* CheckVan(const QLineEdit* edit) {
  for (QObject* kind : edit->children())
    if (auto* c = dynamic_cast<TEditCheck*>(kind)) return c;
  return nullptr;
}

}  // namespace

void ControleerBijVerlaten(QLineEdit* edit, TTekstCheck check, std::function<std::string()> stored,
                           std::function<void()> store) {
  new TEditCheck(edit, check);
  Guarded::connect(edit, &QLineEdit::editingFinished, edit, [edit, check, stored, store] {
    if (!edit->isEnabled() || edit->isReadOnly()) return;
    const std::string melding = check(FromQString(edit->text()));
    if (melding.empty()) {
      store();
      return;
    }
    SetEditTextSilently(edit, stored());
    ShowMessageBeep(melding);
  });
}

std::string ControleerEdit(const QLineEdit* edit) {
  const TEditCheck* c = CheckVan(edit);
  if (c == nullptr || !edit->isEnabled()) return "";
  return c->check(FromQString(edit->text()));
}

std::string GecontroleerdeTekst(const QLineEdit* edit, const std::string& stored) {
  return ControleerEdit(edit).empty() ? FromQString(edit->text()) : stored;
}

std::string CheckTelefoonVeld(const std::string& tekst) {
  return IsBlank(tekst) ? std::string() : CheckTelefoonNummer(tekst);
}

std::string CheckEmailVeld(const std::string& tekst) {
  return IsBlank(tekst) ? std::string() : CheckEmailAdres(tekst);
}
