// The merge pass. Fields are filled from the end of the document back, so the
// positions of the fields still to fill stay valid.
#include "documents/mailMerge.h"

#include <QTextCursor>
#include <QTextDocumentFragment>
#include <memory>
#include <vector>

#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "platform/scopeGuard.h"

namespace {

struct TMergeField {
  int position;
  int length;
  QTextCharFormat format;
};

std::vector<TMergeField> MergeFieldsOf(const QTextDocument& doc) {
  std::vector<TMergeField> fields;
  for (const TDocRun& run : DocumentRuns(doc)) {
    if (FieldKindOf(run.format) != TDocFieldKind::Merge) continue;
    TMergeField* last = fields.empty() ? nullptr : &fields.back();
    if (last != nullptr && last->position + last->length == run.position &&
        SameField(last->format, run.format))
      last->length += static_cast<int>(run.text.size());
    else
      fields.push_back({run.position, static_cast<int>(run.text.size()), run.format});
  }
  return fields;
}

// The rich text read into a document of its own, its pictures already in the
// target under names that the target did not use yet.
std::unique_ptr<QTextDocument> ReadRichValue(const std::string& rtf, QTextDocument& target) {
  auto source = std::make_unique<QTextDocument>();
  ReadRtf(*source, rtf);
  for (const TDocRun& run : DocumentRuns(*source)) {
    if (!run.format.isImageFormat()) continue;
    QTextImageFormat image = run.format.toImageFormat();
    image.setName(AddPicture(target, PictureBytes(*source, image.name())));
    QTextCursor c(source.get());
    c.setPosition(run.position);
    c.setPosition(run.position + static_cast<int>(run.text.size()), QTextCursor::KeepAnchor);
    c.setCharFormat(image);
  }
  return source;
}

}  // namespace

int MergeFields(QTextDocument& doc, const TMergeResolver& resolve) {
  const std::vector<TMergeField> fields = MergeFieldsOf(doc);
  int filled = 0;
  QTextCursor edit(&doc);
  edit.beginEditBlock();
  auto endEdit = platform::OnExit([&] { edit.endEditBlock(); });
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    const TMergeValue value = resolve(FieldCodeOf(it->format));
    if (value.kind == TMergeValue::TKind::Unchanged) continue;
    // Read before anything is removed: a rich text that fails leaves its field.
    std::unique_ptr<QTextDocument> rich;
    if (value.kind == TMergeValue::TKind::RichText) rich = ReadRichValue(value.text, doc);
    QTextCursor c(&doc);
    c.setPosition(it->position);
    c.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    switch (value.kind) {
      case TMergeValue::TKind::Text: {
        QTextCharFormat format = it->format;
        format.setProperty(fieldprop::Filled, true);
        QString text = QString::fromStdString(value.text);
        text.remove(QChar('\r'));
        // A caption or separator of the field comes only with a value.
        if (!text.isEmpty())
          text = MergeFieldBefore(it->format) + text + MergeFieldAfter(it->format);
        c.insertText(text, format);
        break;
      }
      case TMergeValue::TKind::RichText:
        c.insertFragment(QTextDocumentFragment(rich.get()));
        break;
      case TMergeValue::TKind::Picture:
        InsertPicture(c, value.picture, value.widthTwips, value.heightTwips);
        break;
      case TMergeValue::TKind::Unchanged:
        break;
    }
    ++filled;
  }
  return filled;
}
