// The merge pass: every merge field of a document is offered to a resolver,
// which answers the field's new content, text, rich text or a picture, or
// leaves the field as it is.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <string>

struct TMergeValue {
  enum class TKind { Unchanged, Text, RichText, Picture };
  TKind kind = TKind::Unchanged;
  std::string text;    // Text: plain text (UTF-8); RichText: RTF, or plain text
  QByteArray picture;  // Picture: PNG or JPEG bytes
  int widthTwips = 0;
  int heightTwips = 0;

  static TMergeValue Unchanged() { return {}; }
  static TMergeValue Text(std::string text) { return {TKind::Text, std::move(text), {}, 0, 0}; }
  static TMergeValue RichText(std::string rtf) {
    return {TKind::RichText, std::move(rtf), {}, 0, 0};
  }
  static TMergeValue Picture(QByteArray bytes, int widthTwips, int heightTwips) {
    return {TKind::Picture, {}, std::move(bytes), widthTwips, heightTwips};
  }
};

using TMergeResolver = std::function<TMergeValue(const QString& code)>;

// Fills the fields. Plain text keeps the field's character format and stays
// a (filled) field until ReleaseMergeMarks; rich text and pictures take the
// field's place and are no field afterwards; an empty text removes the field.
// A text that is not empty comes between the field's before and after texts
// (its switches \b and \f), so a caption prints only with its value.
// A rich text that cannot be read raises its ERtfError and keeps its field
// (the fields after it in the document are filled by then). Answers the
// number of fields filled.
int MergeFields(QTextDocument& doc, const TMergeResolver& resolve);
