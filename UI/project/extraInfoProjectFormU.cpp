// The project's free-text editor.
#include "UI/project/extraInfoProjectFormU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylStream.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "classes/IDObject.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"
#include "documents/rtfWriter.h"

// Shows an object's RTF memo in a rich-text editor and, after a confirmed change, writes the
// document back as RTF. The constructor builds the editor and the clear button once; EditMemo then
// sets caption, text and read-only state for each call and runs the dialog modally.
TextraInfoProjectForm::TextraInfoProjectForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      editor_(new QTextEdit(TopPanel())),
      btnWisAlles_(new QPushButton(QStringLiteral("Wis alles"), BottomPanel())) {
  setWindowTitle(QStringLiteral("Extra info"));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(editor_);
  btnWisAlles_->move(8, 8);
  Guarded::connect(btnWisAlles_, &QPushButton::clicked, editor_, &QTextEdit::clear);
  SetDesign(560, 380, 46);
}

int TextraInfoProjectForm::EditMemo(TNamedIdObject& object, const std::string& caption,
                                    bool readOnly) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(ToQString(caption));
  try {
    ShowRtfTextQuiet(editor_, object.MemoAsString());
  } catch (const std::exception& e) {
    // Qt stacks override cursors, so the wait cursor is taken off for the message and put back
    // after it; the single restore further down then fits both paths. The dialog still opens after
    // a failed load.
    QApplication::restoreOverrideCursor();
    ShowMessageBeep(ErrorMessageText(e));
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  editor_->setReadOnly(readOnly);
  btnWisAlles_->setEnabled(!readOnly);
  QApplication::restoreOverrideCursor();
  const int result = ShowModal();
  if ((result == 1 || result == 6) && !readOnly && editor_->document()->isModified()) {
    TMemoryStream stream(WriteRtf(*editor_->document()));
    // Back to the start, so that the object reads the text from its first byte.
    stream.SetPosition(0);
    object.LoadMemoFromStream(stream);
    object.SetMemoChanged(true);
  }
  return result;
}
