#include "UI/project/projectEditsU.h"

#include <QApplication>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "compon/AlignEdit.h"
#include "compon/datumEditU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

QLineEdit* MaakProjectEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setTextMargins(2, 0, 0, 0);
  EenRegelInvoer(edit);
  return edit;
}

int GridRijVan(const QGridLayout* grid, QWidget* widget) {
  const int index = grid->indexOf(widget);
  if (index < 0) return -1;
  int rij = -1, kolom = 0, rijen = 0, kolommen = 0;
  grid->getItemPosition(index, &rij, &kolom, &rijen, &kolommen);
  return rij;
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
  auto* sessie = gSessionRoles.records;
  if (sessie == nullptr || !sessie->Settings().GetFlag(offset)) return;
  ChangeCaseKeepingCursor(edit);
}

namespace {

// The check an edit carries, a child of the edit: the rule of its kind of
// value and the value stored for it.
class TEditCheck : public QObject {
 public:
  TEditCheck(QLineEdit* edit, TTekstCheck c, std::function<std::string()> s)
      : QObject(edit), check(std::move(c)), stored(std::move(s)) {}
  TTekstCheck check;
  std::function<std::string()> stored;
  std::string gemeld;  // the refused text last told about
};

TEditCheck* CheckVanEdit(QLineEdit* edit) {
  for (QObject* kind : edit->children())
    if (auto* c = dynamic_cast<TEditCheck*>(kind)) return c;
  return nullptr;
}

const TEditCheck* CheckVan(const QLineEdit* edit) {
  for (QObject* kind : edit->children())
    if (auto* c = dynamic_cast<TEditCheck*>(kind)) return c;
  return nullptr;
}

}  // namespace

void ControleerBijVerlaten(QLineEdit* edit, TTekstCheck check, std::function<std::string()> stored,
                           std::function<void()> store) {
  auto* c = new TEditCheck(edit, check, stored);
  Guarded::connect(edit, &QLineEdit::textEdited, c, [c] { c->gemeld.clear(); });
  Guarded::connect(edit, &QLineEdit::editingFinished, edit, [edit, c, store] {
    if (!edit->isEnabled() || edit->isReadOnly()) return;
    edit->setModified(false);  // typed to its end
    const std::string melding = ControleerEdit(edit);
    if (melding.empty()) {
      store();
      return;
    }
    // The refused text stays in the field to be mended; nothing of it is
    // stored. It is told about once.
    const std::string tekst = FromQString(edit->text());
    if (c->gemeld == tekst) return;
    c->gemeld = tekst;
    ShowMessageBeep(melding);
  });
}

void ControleerCode(QLineEdit* edit, const std::vector<std::string>& kolommen,
                    std::function<std::string()> stored, std::function<void()> store) {
  GeefKolomGrens(edit, kolommen);
  ControleerBijVerlaten(
      edit, [edit](const std::string& t) { return CheckCodeVeld(t, KolomLengte(edit)); },
      std::move(stored),
      [store] {
        if (store) store();
      });
}

std::string ControleerEdit(const QLineEdit* edit) {
  const TEditCheck* c = CheckVan(edit);
  if (c == nullptr || !edit->isEnabled()) return "";
  const std::string tekst = FromQString(edit->text());
  // A stored value the user did not touch is not his to mend here.
  if (tekst == c->stored()) return "";
  return c->check(tekst);
}

std::string GecontroleerdeTekst(const QLineEdit* edit, const std::string& stored) {
  // A text counts once the user ends it (Enter, leaving the field): a part
  // of it typed so far is no value of its own.
  if (CheckVan(edit) != nullptr && edit->hasFocus() && edit->isModified()) return stored;
  return ControleerEdit(edit).empty() ? FromQString(edit->text()) : stored;
}

bool InvoerAfgerond(QWidget* venster) {
  std::vector<std::string> meldingen;
  QWidget* eerste = nullptr;
  for (QLineEdit* edit : venster->findChildren<QLineEdit*>()) {
    const std::string melding = ControleerEdit(edit);
    if (melding.empty()) continue;
    meldingen.push_back(melding);
    if (eerste == nullptr) eerste = edit;
    CheckVanEdit(edit)->gemeld = FromQString(edit->text());
  }
  for (TDatumEdit* datum : FindChildrenOfClass<TDatumEdit>(venster)) {
    const std::string melding = datum->isVisible() ? datum->Melding() : std::string();
    if (melding.empty()) continue;
    meldingen.push_back(melding);
    if (eerste == nullptr) eerste = datum;
  }
  if (eerste != nullptr) {
    ShowMessageBeep(JoinLines(meldingen));
    eerste->setFocus();
    return false;
  }
  // The field being typed in is left, so that its accepted text is stored.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      edit != nullptr && venster->isAncestorOf(edit) && CheckVan(edit) != nullptr)
    edit->clearFocus();
  return true;
}
