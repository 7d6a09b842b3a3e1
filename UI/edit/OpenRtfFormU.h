// The window that opens a stored RTF document, edits, saves, prints and
// mails it; read-only on request. It is the document editor of the previews
// without their letter.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPreViewBaseFormU.h"

class TPrjComp;

class TOpenRTFForm : public TPrintPreviewBaseForm {
  ZYL_FORM(TOpenRTFForm, TPrintPreviewBaseForm, 1063)
 public:
  explicit TOpenRTFForm(QWidget* owner = nullptr);

  int Execute(const std::string& fileName, TPrjComp* project, bool readOnly);
  // Run by name (other folders do that), the window takes the file from
  // its property "bestand", the session's current project when
  // "metProject" is true, and its read-only state as set before showing.
  // Loads the file as the document; a file that cannot be read shows the
  // reason and changes nothing.
  bool LoadFile(const std::string& fileName);
  // Saves to the document's file, or through the save dialog when it has
  // none. The document stays modified unless the save succeeded.
  bool Save() override;
  void AskSaveChanges(bool& canClose) override;
  void OpenInWord() override;
  std::string DocumentFolder() override { return startFolder_; }
  // "Open bestand": the changes first, then another file.
  void OpenBestand();
  void SaveAsFile();
  void Mail();
  void Beeldopties();
  bool Cancelled() const { return cancelled_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Prepare(const std::string& fileName, TPrjComp* project, bool readOnly);

  TPrjComp* project_ = nullptr;
  bool viaExecute_ = false;
  bool preparedByName_ = false;
  std::string startFolder_;
  bool cancelled_ = false;
};
