/*
 * Finds, inserts, removes and redraws merge fields in a QTextDocument, where a field exists only
 * as a property of the character format. MergeVeldOp is the base: it turns a position into the
 * range and code of the field there, and the cursor lookup and ToonMergeVelden build on it. The
 * ranges are plain positions, so an edit earlier in the document makes them stale. HoudVeldenDicht
 * guards the other side, by keeping the field property out of the typing format.
 */
#include "UI/edit/mergeVeldenU.h"

#include <QTextBlock>
#include <vector>

#include "compon/guardedU.h"
#include "documents/rtfDocument.h"

TVeldBereik MergeVeldOp(const QTextDocument& doc, int position) {
  const QTextBlock block = doc.findBlock(position);
  if (!block.isValid()) return {};
  // A field may lie in several runs (one per format change inside it).
  std::vector<QTextFragment> runs;
  for (auto it = block.begin(); !it.atEnd(); ++it)
    runs.push_back(it.fragment());
  for (size_t i = 0; i < runs.size(); ++i) {
    const QTextFragment& f = runs[i];
    // A run holds the positions from its start up to but not including its end, so the position
    // just after a field doesn't belong to it.
    if (position < f.position() || position >= f.position() + f.length()) continue;
    const QTextCharFormat format = f.charFormat();
    if (FieldKindOf(format) != TDocFieldKind::Merge) return {};
    size_t first = i, last = i;
    // Grows the range both ways over runs of the same field, so that a field with one bold letter
    // in the middle is still found whole from any of its characters. The search stays within the
    // block.
    while (first > 0 && SameField(runs[first - 1].charFormat(), format))
      --first;
    while (last + 1 < runs.size() && SameField(runs[last + 1].charFormat(), format))
      ++last;
    return {runs[first].position(), runs[last].position() + runs[last].length(),
            FieldCodeOf(format)};
  }
  return {};
}

TVeldBereik MergeVeldBijCursor(const QTextDocument& doc, int position) {
  TVeldBereik veld = MergeVeldOp(doc, position);
  // For a field at positions 5 to 8, a cursor at 9 stands right behind it: position 9 finds
  // nothing, position 8 finds the field. At position 0 there is no character before the cursor to
  // try.
  if (!veld.Geldig() && position > 0) veld = MergeVeldOp(doc, position - 1);
  return veld;
}

QString MergeVeldTekst(const QString& code, bool metProcent) {
  return metProcent ? QLatin1Char('%') + code + QLatin1Char('%') : code;
}

void VoegMergeVeldIn(QTextCursor& cursor, const QString& code, bool metProcent) {
  QTextCharFormat format = cursor.charFormat();
  SetField(format, TDocFieldKind::Merge, code);
  // A field of its own, also beside one of the same macro.
  SetFieldInstance(format, NewFieldInstance());
  cursor.insertText(MergeVeldTekst(code, metProcent), format);
  // What is typed after the field is no part of it.
  ClearField(format);
  cursor.setCharFormat(format);
}

void VerwijderMergeVeld(QTextDocument& doc, const TVeldBereik& veld) {
  // An invalid range has begin -1, which is no position to put a cursor on.
  if (!veld.Geldig()) return;
  QTextCursor cursor(&doc);
  cursor.setPosition(veld.begin);
  cursor.setPosition(veld.end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void ToonMergeVelden(QTextDocument& doc, bool metProcent) {
  // Switching the marks edits the text but isn't a change by the user, so the flag is put back at
  // the end.
  const bool modified = doc.isModified();
  // Back to front, so the positions still to come stay valid.
  std::vector<TVeldBereik> velden;
  for (int pos = 0; pos < doc.characterCount();) {
    const TVeldBereik veld = MergeVeldOp(doc, pos);
    if (veld.Geldig()) {
      velden.push_back(veld);
      // Jumps past the whole field, so each field is collected once and not once per character.
      pos = veld.end;
    } else {
      ++pos;
    }
  }
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (auto it = velden.rbegin(); it != velden.rend(); ++it) {
    const QString tekst = MergeVeldTekst(it->code, metProcent);
    cursor.setPosition(it->begin);
    cursor.setPosition(it->end, QTextCursor::KeepAnchor);
    // A field that already shows the right text is left alone, so its formats stay untouched.
    if (cursor.selectedText() == tekst) continue;
    // A cursor reports the format of the character before it, so the format of the field's first
    // character is read one position further on. At begin itself it could be that of the text in
    // front, without the field's code.
    cursor.setPosition(it->begin + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(it->begin);
    cursor.setPosition(it->end, QTextCursor::KeepAnchor);
    cursor.insertText(tekst, format);
  }
  cursor.endEditBlock();
  doc.setModified(modified);
}

void HoudVeldenDicht(QTextEdit* editor) {
  Guarded::connect(editor, &QTextEdit::currentCharFormatChanged, editor,
                   [editor](const QTextCharFormat& format) {
                     // A format without a field needs no work. This also stops a second round
                     // should setting the cleaned format raise the signal again.
                     if (FieldKindOf(format) == TDocFieldKind::None) return;
                     QTextCharFormat gewoon = format;
                     ClearField(gewoon);
                     editor->setCurrentCharFormat(gewoon);
                   });
}
