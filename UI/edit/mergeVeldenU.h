// Merge fields as the template editors show and edit them: a field is one
// run with its code in the character format and, on screen, the code between
// "%" marks (or without them when the marks are hidden). A field is inserted,
// found and removed as a whole.
// Thread-safety: GUI thread only (the documents are an editor's).
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

struct TVeldBereik {
  int begin = -1;
  int end = -1;  // one past the field's last character
  QString code;
  bool Geldig() const { return begin >= 0; }
};

// The merge field that holds the character at the position; none when that
// character belongs to no merge field.
TVeldBereik MergeVeldOp(const QTextDocument& doc, int position);
// The field on either side of a cursor position (after it first).
TVeldBereik MergeVeldBijCursor(const QTextDocument& doc, int position);
// What a field of the code shows.
QString MergeVeldTekst(const QString& code, bool metProcent);
// A field of the code at the cursor, in the cursor's character format.
void VoegMergeVeldIn(QTextCursor& cursor, const QString& code, bool metProcent);
// Removes the field as one edit step.
void VerwijderMergeVeld(QTextDocument& doc, const TVeldBereik& veld);
// Every merge field shows its code with or without the marks; the document's
// modified flag stays as it was.
void ToonMergeVelden(QTextDocument& doc, bool metProcent);
// What is typed in the editor never becomes part of a field next to the
// cursor: the typing format loses the field's identity.
void HoudVeldenDicht(QTextEdit* editor);
