// Small pieces the project and customer dialogs share: their plain edits and
// the address typed in four of them; the check of a typed value.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "classes/nawObjectU.h"

// A plain edit with the dialogs' left text margin of 2 pixels.
QLineEdit* MaakProjectEdit(QWidget* parent, const char* name);
// Street, postcode, place and country as typed.
TAdres AdresUitEdits(const QLineEdit* straat, const QLineEdit* postcode, const QLineEdit* plaats,
                     const QLineEdit* land);
// Upper-cases the edit's text, keeping the cursor, while the session's flag
// at the settings offset is on (postcodes or places in capitals).
void HoofdlettersVolgensInstelling(QLineEdit* edit, size_t offset);

// The check of a typed value where it is typed: when the user leaves the edit
// (Tab, Enter, a click elsewhere) a changed text is checked; a refused text is
// shown with the check's message and the edit shows the stored value again
// (stored), an accepted one is handed to store. A blank text passes unless
// the check itself refuses it. Answers the check's message for the edit's
// text now (empty when it passes), for the close checks.
using TTekstCheck = std::function<std::string(const std::string& tekst)>;
void ControleerBijVerlaten(QLineEdit* edit, TTekstCheck check, std::function<std::string()> stored,
                           std::function<void()> store);
std::string ControleerEdit(const QLineEdit* edit);
// The edit's text when its check passes (or it has none), else stored: what
// a form stores while the user types.
std::string GecontroleerdeTekst(const QLineEdit* edit, const std::string& stored);
// The checks of a phone (or fax) number and of an e-mail address where they
// are typed, the same in every window; a blank field passes.
std::string CheckTelefoonVeld(const std::string& tekst);
std::string CheckEmailVeld(const std::string& tekst);
