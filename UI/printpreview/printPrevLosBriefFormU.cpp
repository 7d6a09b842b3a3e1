/*
 * Gives letters without a project their document folder and one fixed order of filling, in which
 * only the loading step differs per caller.
 */
#include "UI/printpreview/printPrevLosBriefFormU.h"

#include "DataAccess/programSessionU.h"
#include "classes/briefU.h"
#include "documents/mailMerge.h"

TPrintPrevLosBriefForm::TPrintPrevLosBriefForm(QWidget* owner) : TPrintPreviewForm(owner) {}

std::string TPrintPrevLosBriefForm::DocumentFolder() {
  if (Brief() == nullptr) return "";
  auto* sessie = gSessionRoles.programSession;
  return Brief()->GetDocumentFolder(sessie != nullptr ? sessie->GetOverzichtenDir() : "");
}

void TPrintPrevLosBriefForm::VulBrief(const std::function<void()>& laad, bool gewijzigd) {
  QTextEdit* editor = Editor();
  editor->setUpdatesEnabled(false);
  // The destructor turns the updates on again on every way out, also when laad throws.
  struct TUpdates {
    QTextEdit* editor;
    ~TUpdates() { editor->setUpdatesEnabled(true); }
  } updates{editor};
  ResultaatRegels()->clear();
  laad();
  MergeFields(*Document(), [this](const QString& code) { return MailMergeGetText(code); });
  PaintAtMarkers();
  AfterFill();
  ShowFilledDocument();
  // Set last, since the edits above mark the document as modified themselves.
  SetModified(gewijzigd);
}
