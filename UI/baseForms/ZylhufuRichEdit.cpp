// View options of rich-text editors.
#include "UI/baseForms/ZylhufuRichEdit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>

#include "All/zylBase.h"
#include "documents/ZylhufuRich.h"
#include "documents/rtfDocument.h"

namespace {

// The options switched on, one bit per option, kept on the editor.
const char* const kViewOptions = "zylViewOptions";

// An editor on which no option was ever set has no such property; that reads as 0, all options
// off.
unsigned OptionBits(const QTextEdit* editor) {
  return editor->property(kViewOptions).toUInt();
}

// Starts from the document's present text option so that its other settings survive, and sets it
// back only when a flag changes, because that lays the document out again. The page-number bit is
// not read here.
void ShowOptions(QTextEdit* editor, unsigned bits) {
  auto on = [bits](TRichTextViewOption option) { return (bits & (1u << option)) != 0; };
  QTextOption text = editor->document()->defaultTextOption();
  QTextOption::Flags flags = text.flags();
  flags.setFlag(QTextOption::ShowTabsAndSpaces, on(wpShowSPC) || on(wpShowTAB));
  flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, on(wpShowCR));
  if (flags != text.flags()) {
    text.setFlags(flags);
    editor->document()->setDefaultTextOption(text);
  }
}

}  // namespace

void SetRtfTextQuiet(QTextEdit* editor, std::string_view text) {
  // Blocks the editor's own signals only, and lifts the block also when the load raises an error.
  const QSignalBlocker quiet(editor);
  SetRtfTextQuiet(*editor->document(), text);
}

void ShowRtfTextQuiet(QTextEdit* editor, std::string_view text) {
  const QSignalBlocker quiet(editor);
  QTextDocument& doc = *editor->document();
  SetRtfTextQuiet(doc, text);
  LayOutForScreen(doc, editor);
  // Comes last, so that the layout for the screen cannot leave the document marked as modified.
  doc.setModified(false);
}

// The option's number is its bit: with spaces on (1), switching paragraph marks on (1 << 2 = 4)
// gives 5, and switching spaces off again leaves 4.
void SetViewOption(QTextEdit* editor, TRichTextViewOption option, bool on) {
  unsigned bits = OptionBits(editor);
  if (on)
    bits |= 1u << option;
  else
    bits &= ~(1u << option);
  editor->setProperty(kViewOptions, bits);
  ShowOptions(editor, bits);
}

// Answers the stored choice, not what is seen: tabs can read false while they are marked because
// spaces are on.
bool ViewOption(const QTextEdit* editor, TRichTextViewOption option) {
  return (OptionBits(editor) & (1u << option)) != 0;
}

void SetViewOptions(QTextEdit* editor, const std::vector<TRichTextViewOption>& options,
                    const std::vector<bool>& flags) {
  ZYL_ASSERT(options.size() == flags.size(), "SetViewOptions: ongelijke lijsten");
  // The earlier value is put back rather than true, so an editor whose caller had already stopped
  // its painting stays that way.
  const bool updates = editor->updatesEnabled();
  editor->setUpdatesEnabled(false);
  for (size_t i = 0; i < options.size(); ++i)
    SetViewOption(editor, options[i], flags[i]);
  editor->setUpdatesEnabled(updates);
}

void SetRichTextViewOptions(QTextEdit* editor, const TRichTextViewSettings& settings) {
  // Options and settings are paired by position, so both lists must keep the same order.
  SetViewOptions(
      editor, {wpShowSPC, wpShowTAB, wpShowCR, wpShowPageNRinGap},
      {settings.SpaceAsDot, settings.ShowTabs, settings.ShowCR, settings.ShowPageNrInGap});
}

bool IsSaveIcon(int group, int number) {
  return group == 1024 && number == 4;
}

std::string InsertPictureFile(QTextEdit* editor, const QString& fileName) {
  QImageReader reader(fileName);
  const QImage image = reader.read();
  if (image.isNull())
    return "Kan het plaatje '" + fileName.toStdString() +
           "' niet lezen: " + reader.errorString().toStdString();
  // The file's own bytes are read besides the decoded image, so a picture of a known kind goes in
  // unchanged; only another kind is encoded again.
  QFile in(fileName);
  QByteArray bytes;
  if (in.open(QIODevice::ReadOnly)) bytes = in.readAll();
  if (PictureTypeOf(bytes) == TPictureType::None) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  // An inch is 1440 twips, so a pixel at 96 dpi is 15: a picture of 200 by 100 pixels becomes 3000
  // by 1500 twips. A resolution stored in the file plays no part.
  constexpr int kTwipsPerPixel = 1440 / 96;
  QTextCursor c = editor->textCursor();
  InsertPicture(c, bytes, image.width() * kTwipsPerPixel, image.height() * kTwipsPerPixel);
  // textCursor() gives a copy, so the editor's own cursor has to be set to the position after the
  // insertion.
  editor->setTextCursor(c);
  return {};
}
