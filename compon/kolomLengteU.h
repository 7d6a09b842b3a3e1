// The most a stored text edit takes: what its column holds, the one place
// that gives an edit its length. A column's size in the schema counts bytes
// and a text is stored as UTF-8, so a letter such as ß or é takes two; where
// a text is stored in several columns (a customer's field is also in each
// project's copy of the customer) the smallest counts. A key, a paste or a
// drop that would make the text longer is refused and a hint says how much
// fits; nothing is cut when stored. A longer text the program puts in (a
// value stored before) is shown whole and may be shortened. A text whose
// part is another value (a phone number, an address, a code) is judged
// whole by its field's rule instead (GeefKolomGrens).
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <string>
#include <vector>

// The edit takes no more than each of the columns holds: "table.field" of
// the user database (zyl2); voor: the bytes stored before the edit's text
// (a prefix the window puts in front). A column the schema lacks or that
// holds no text is a programming error (an assertion).
void GeefKolomLengte(QLineEdit* edit, const std::vector<std::string>& kolommen, int voor = 0);
// For a text whose part is another value (a phone number, an e-mail address,
// a code): the edit takes any length while it is typed, and KolomLengte
// answers what its columns hold, so that the field's rule refuses a longer
// text whole, with its message, and it stays in the edit to be mended.
void GeefKolomGrens(QLineEdit* edit, const std::vector<std::string>& kolommen, int voor = 0);
// The bytes the edit takes (its columns' less a prefix); 0 when it was
// given no column.
int KolomLengte(const QLineEdit* edit);
// The columns the edit was given, as "table.field".
std::vector<std::string> KolommenVan(const QLineEdit* edit);
