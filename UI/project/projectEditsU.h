// Small pieces the project and customer dialogs share: their plain edits and
// the address typed in four of them; the check of a typed value.
// Thread-safety: GUI thread only.
#pragma once

#include <QGridLayout>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "classes/nawObjectU.h"

// A plain edit with the dialogs' left text margin of 2 pixels.
QLineEdit* MaakProjectEdit(QWidget* parent, const char* name);
// The row of the grid that holds the widget (-1 when it holds none).
int GridRijVan(const QGridLayout* grid, QWidget* widget);
// Street, postcode, place and country as typed.
TAdres AdresUitEdits(const QLineEdit* straat, const QLineEdit* postcode, const QLineEdit* plaats,
                     const QLineEdit* land);
// Upper-cases the edit's text, keeping the cursor, while the session's flag
// at the settings offset is on (postcodes or places in capitals).
void HoofdlettersVolgensInstelling(QLineEdit* edit, size_t offset);

// The check of a typed value where it is typed, with the rule of its kind
// (classes/veldRegels.h): when the user leaves the edit (Tab, Enter, a click
// elsewhere) a text that differs from the stored value (stored) is checked;
// an accepted one is handed to store, a refused one is shown with the rule's
// message and stays in the edit to be mended, and nothing of it is stored.
using TTekstCheck = std::function<std::string(const std::string& tekst)>;
void ControleerBijVerlaten(QLineEdit* edit, TTekstCheck check, std::function<std::string()> stored,
                           std::function<void()> store);
// A code (a customer's code, a VAT number) checked so: any length may be
// typed, and one longer than its columns hold is refused whole.
void ControleerCode(QLineEdit* edit, const std::vector<std::string>& kolommen,
                    std::function<std::string()> stored, std::function<void()> store = {});
// The rule's message for the edit's text now; empty when it passes, when it
// is the stored value (a value the user did not change is not checked again)
// or when the edit has no check.
std::string ControleerEdit(const QLineEdit* edit);
// What a form may store for the edit now: its text once the user has left
// the edit with an accepted text, else stored (also while he types in it).
std::string GecontroleerdeTekst(const QLineEdit* edit, const std::string& stored);
// Before a window stores and closes: false, with the messages shown and the
// first such edit focused, while an edit holds a changed text its rule
// refuses or a day picker a day the calendar lacks; else the edit being typed
// in is left (its text is taken) and true.
bool InvoerAfgerond(QWidget* venster);
