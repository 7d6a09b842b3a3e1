/*
 * Loads an RTF file into the preview editor and routes saving, Word and mail through the
 * document's file. There are two ways in, Execute and a first show with the property "bestand",
 * and both go through Prepare to LoadFile. Opening another file and mailing first call
 * AskSaveChanges, which may save. The flag cancelled_ silences that question and must be set
 * before the window is told to close. startFolder_ follows the last loaded file and is where the
 * file dialogs begin.
 */
#include "UI/edit/OpenRtfFormU.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "All/dirKindU.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/edit/kiesMacroFormU.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/core/previewBestandU.h"
#include "UI/printpreview/opmaakDialogenU.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "documents/rtfReader.h"

namespace fs = std::filesystem;

namespace {

const char* const kRtfFilter = "meestaten, overzichten .... (*.rtf)";

// The action's own handler is replaced by the window's.
void HerbindActie(QAction* action, QObject* context, std::function<void()> handler) {
  // Null for the receiver and the slot removes every connection of this signal, so the handler of
  // the base form does not run beside the new one.
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  Guarded::connect(action, &QAction::triggered, context, std::move(handler));
}

}  // namespace

TOpenRTFForm::TOpenRTFForm(QWidget* owner) : TPrintPreviewBaseForm(owner) {
  OntwerpButton()->hide();
  Actie("actSave")->setText(QStringLiteral("Sla op"));
  Actie("actStartWord")->setText(QStringLiteral("Open in Word"));
  HerbindActie(Actie("actSaveAs"), this, [this] { SaveAsFile(); });
  HerbindActie(Actie("showViewOptions"), this, [this] { Beeldopties(); });
  HerbindActie(Actie("Afbreken"), this, [this] {
    cancelled_ = true;
    SetModalResult(mrCancel);
  });
  AddActie("OpenBestand", "Open bestand", [this] { OpenBestand(); });
  AddActie("actMail", "Mail", [this] { Mail(); });
  AddActie("actPrint", "Print", [this] {
    // Passes the command on to the menu's own action named "Print", and does nothing when the menu
    // has none.
    if (auto* print = Menu()->findChild<QAction*>(QStringLiteral("Print"))) print->trigger();
  });
  // Puts the action before the first one. For an empty menu value(0) is nullptr, and then Qt
  // appends it.
  BestandMenu()->insertAction(BestandMenu()->actions().value(0), Actie("OpenBestand"));
  for (const char* naam : {"Afbreken", "actSaveAs", "actSave", "actMail"}) {
    auto* knop = new TZylBitButton(BottomPanel());
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam));
    knop->SetAction(Actie(naam));
    knop->resize(100, 26);
  }
  SetAskOnClose(true);
  LayoutBottomPanel();
}

int TOpenRTFForm::Execute(const std::string& fileName, TPrjComp* project, bool readOnly) {
  // Must be set before ShowModal, because showing calls showEvent, which could otherwise prepare
  // the window again from its properties.
  viaExecute_ = true;
  Prepare(fileName, project, readOnly);
  const int result = ShowModal();
  SaveSettings();
  return result;
}

void TOpenRTFForm::Prepare(const std::string& fileName, TPrjComp* project, bool readOnly) {
  project_ = project;
  setWindowTitle(ToQString(readOnly ? fileName + " (Alleen lezen)" : fileName));
  LoadFile(fileName);
  Editor()->moveCursor(QTextCursor::Start);
  Editor()->setReadOnly(readOnly);
  SetModified(false);
  LoadSettings();
}

void TOpenRTFForm::showEvent(QShowEvent* event) {
  // Runs once, at the first show. A later show must not load the file again over the text being
  // edited.
  if (!viaExecute_ && !preparedByName_ && property("bestand").isValid()) {
    preparedByName_ = true;
    TPrjComp* project = property("metProject").toBool() ? ZylSession().GetHuidigProject() : nullptr;
    Prepare(FromQString(property("bestand").toString()), project, GetReadOnly());
  }
  TPrintPreviewBaseForm::showEvent(event);
}

void TOpenRTFForm::hideEvent(QHideEvent* event) {
  // Execute saves the settings itself after ShowModal, so only a window run by name does it here.
  if (preparedByName_) SaveSettings();
  TPrintPreviewBaseForm::hideEvent(event);
}

bool TOpenRTFForm::LoadFile(const std::string& fileName) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) {
    ShowMessageBeep(Format("Kan bestand %s niet vinden", fileName));
    return false;
  }
  // When the size cannot be read, file_size answers the largest possible value, so such a file is
  // refused here as well.
  if (fs::file_size(fileName, ec) > kMaxRtfBytes) {
    ShowMessageBeep(Format("Het bestand %s is te groot", SingleQuoted(fileName)));
    return false;
  }
  std::ifstream in(fileName, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // Read aside first, so a damaged file leaves the document alone.
    QTextDocument proef;
    ReadRtf(proef, data);
    SetRtfTextQuiet(Editor(), data);
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  // Reached only after a successful read, so the file name and the folder always belong to the
  // text shown. The modified flag is cleared last, since filling the editor may set it.
  ShowFilledDocument();
  SetDocumentFile(fileName);
  startFolder_ = fs::path(fileName).parent_path().string();
  if (!fs::is_directory(startFolder_, ec)) startFolder_.clear();
  SetModified(false);
  return true;
}

bool TOpenRTFForm::Save() {
  // A document without a file goes to the save dialog, which starts in startFolder_ or, if that is
  // empty and there is a session, in the project documents folder.
  if (DocumentFile().empty()) {
    const std::string folder = !startFolder_.empty() || gZylSession == nullptr
                                   ? startFolder_
                                   : gZylSession->GetDir(dkProjectDocs);
    return SaveAs(folder, "");
  }
  return SaveTo(DocumentFile());
}

void TOpenRTFForm::SaveAsFile() {
  // Proposes the name without its folder and extension: "brief.rtf" gives "brief".
  SaveAs(startFolder_, fs::path(DocumentFile()).stem().string());
}

void TOpenRTFForm::AskSaveChanges(bool& canClose) {
  canClose = true;
  if (cancelled_ || OpenInWordFlag() || !GetModified()) return;
  if (IsOkOrYes(AskYesNoLines("Gewijzigde tekst", {"De tekst is gewijzigd. Wilt u opslaan Ja/Nee?"},
                              mrYes)))
    Save();
}

void TOpenRTFForm::OpenInWord() {
  // Word opens the stored file, so the text is saved first. If that fails the window closes as
  // cancelled, and the flag keeps AskSaveChanges quiet.
  if (!Save()) {
    cancelled_ = true;
    SetModalResult(mrCancel);
    return;
  }
  TPrintPreviewBaseForm::OpenInWord();
}

void TOpenRTFForm::OpenBestand() {
  bool canClose = true;
  AskSaveChanges(canClose);
  std::string folder = startFolder_;
  if (folder.empty() && gZylSession != nullptr) folder = gZylSession->GetDir(dkProjectDocs);
  const QString file = ChooseOpenFile(this, ToQString(folder), QString::fromUtf8(kRtfFilter));
  if (file.isEmpty()) return;
  if (LoadFile(FromQString(file))) setWindowTitle(file);
}

void TOpenRTFForm::Mail() {
  bool canClose = true;
  AskSaveChanges(canClose);
  // The PDF is placed beside the document, so a document that has no file yet must get one first;
  // without it the mailing stops.
  if (DocumentFile().empty() && !Save()) return;
  const std::string pdf = ExportPdfBeside(DocumentFile());
  if (pdf.empty()) return;
  const std::string naam = fs::path(pdf).filename().string();
  // Without a project there is nobody to offer: the mail program gets the
  // file without recipients.
  std::unique_ptr<TBaseEmailSender> sender =
      project_ != nullptr ? std::make_unique<TProjectEmailSenderOneFile>(project_, naam)
                          : std::make_unique<TBaseEmailSender>(nullptr, naam);
  sender->SetChosenFile(pdf);
  sender->Send();
}

void TOpenRTFForm::Beeldopties() {
  TshowViewOptionsForm form(this);
  if (form.Execute() == mrCancel) return;
  TRichTextViewSettings settings;
  // The box numbers follow the order of the boxes in the options form and must change along with
  // it.
  settings.SpaceAsDot = form.Box(0)->isChecked();
  settings.ShowTabs = form.Box(1)->isChecked();
  settings.ShowCR = form.Box(2)->isChecked();
  settings.ShowPageNrInGap = form.Box(3)->isChecked();
  SetRichTextViewOptions(Editor(), settings);
}
