// Routines on the rich-text editors of the letter, template and file
// windows: loading a text without the editor telling of a change, what the
// editor shows of the text's layout (spaces, tabs, paragraph marks, page
// numbers between pages) and the tool bar's save icon.
// The routines on the documents themselves are in documents/ZylhufuRich.
// Thread-safety: GUI thread only.
#pragma once

#include <QTextEdit>
#include <string_view>
#include <vector>

// Replaces the editor's text by a text (RTF or plain) as a load: the editor
// raises no change for it, and its document is unmodified, without undo
// steps. A text that cannot be read raises ERtfError and leaves the editor
// as it was.
void SetRtfTextQuiet(QTextEdit* editor, std::string_view text);
// The same load for an editor that shows the text as it is, without a page
// ruler of its own: the document, measured for paper, is laid out at the
// editor's screen size (what is written back is unchanged).
void ShowRtfTextQuiet(QTextEdit* editor, std::string_view text);

// The view options of a rich-text editor, by number.
enum TRichTextViewOption : int {
  wpShowSPC,          // spaces as dots
  wpShowTAB,          // tabs as arrows
  wpShowCR,           // paragraph marks
  wpShowPageNRinGap,  // page numbers between the pages of the page view
};

// Each option is kept on its own; the editor shows spaces and tabs together
// (Qt marks both or neither) while either is on, and paragraph marks while
// that one is on. The page numbers wait for a page view. The marks belong to
// the document shown: a document set later starts without them.
void SetViewOption(QTextEdit* editor, TRichTextViewOption option, bool on);
bool ViewOption(const QTextEdit* editor, TRichTextViewOption option);
// Switches option i by flag i, painting the editor once; the lists must be
// equally long (assertion).
void SetViewOptions(QTextEdit* editor, const std::vector<TRichTextViewOption>& options,
                    const std::vector<bool>& flags);

// The four view settings of the session, as the view-options dialog shows
// them.
struct TRichTextViewSettings {
  bool SpaceAsDot = false;
  bool ShowTabs = false;
  bool ShowCR = false;
  bool ShowPageNrInGap = false;
};
// Spaces, tabs, paragraph marks and page numbers by the four settings.
void SetRichTextViewOptions(QTextEdit* editor, const TRichTextViewSettings& settings);

// The tool-bar icon is the save icon.
bool IsSaveIcon(int group, int number);

// Inserts the picture of a file at the editor's cursor, at its own size on a
// 96-dpi screen; a picture of a kind the documents cannot keep goes in as
// PNG. Answers the message for a file that cannot be read (nothing is
// inserted then), or an empty text.
std::string InsertPictureFile(QTextEdit* editor, const QString& fileName);
