// Small pieces the project and customer dialogs share: their plain edits and
// the address typed in four of them.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>

#include "classes/nawObjectU.h"

// A plain edit with the dialogs' left text margin of 2 pixels.
QLineEdit* MaakProjectEdit(QWidget* parent, const char* name);
// Street, postcode, place and country as typed.
TAdres AdresUitEdits(const QLineEdit* straat, const QLineEdit* postcode, const QLineEdit* plaats,
                     const QLineEdit* land);
// Upper-cases the edit's text, keeping the cursor, while the session's flag
// at the settings offset is on (postcodes or places in capitals).
void HoofdlettersVolgensInstelling(QLineEdit* edit, size_t offset);
