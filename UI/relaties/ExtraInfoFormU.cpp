// The extra-information editor.
#include "UI/relaties/ExtraInfoFormU.h"

#include <QEvent>
#include <QFileDialog>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylStream.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/contextPopUp.h"
#include "classes/ports/baseSessionUIu.h"
#include "documents/rtfWriter.h"

TExtraInfoForm::TExtraInfoForm(QWidget* owner)
    : TZylBaseForm(owner),
      wpExtraInfo(new QTextEdit(this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)) {
  setWindowTitle(QStringLiteral("Extra info"));
  TActionList* a = BaseActions();
  // Execute takes result 1 as the sign to write the text back; the 2 of the next action leaves the
  // stream as it was.
  Sluit = a->AddAction("Sluit", "Ok", -1, [this] { SetModalResult(1); });
  Sluit->setToolTip(QStringLiteral("Sluiten"));
  Sluit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  afbreken = a->AddAction("afbreken", "Afbreken", -1, [this] { SetModalResult(2); });
  VoegFiguurIn =
      a->AddAction("VoegFiguurIn", "Voeg figuur in", -1, [this] { VoegFiguurInExecute(); });
  clear = a->AddAction("clear", "Wis alles", -1, [this] { wpExtraInfo->clear(); });
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(afbreken);
  bestand->addAction(Sluit);
  QMenu* bewerk = menu->addMenu(QStringLiteral("Bewerk"));
  bewerk->addAction(VoegFiguurIn);
  for (QAction* x : {Sluit, afbreken, VoegFiguurIn, clear})
    toolbar->addAction(x);
  (new TContextPopUp(this))->Attach(wpExtraInfo, nullptr);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menu);
  layout->addWidget(toolbar);
  layout->addWidget(wpExtraInfo);
  // A default only: KiesFiguur is a public member, so a caller can put another way of choosing the
  // file in its place.
  KiesFiguur = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("*.jpg"));
  };
  resize(600, 420);
}

int TExtraInfoForm::Execute(const std::string& caption, TStream& stream) {
  setWindowTitle(ToQString(caption));
  LoadSettings();
  LoadBounds();
  // The whole stream is read, wherever the caller left its position.
  stream.SetPosition(0);
  std::string tekst(static_cast<size_t>(stream.Size()), '\0');
  if (!tekst.empty()) stream.Read(tekst.data(), static_cast<int64_t>(tekst.size()));
  // A text that cannot be shown is reported, and the editor opens all the same.
  try {
    ShowRtfTextQuiet(wpExtraInfo, tekst);
  } catch (const std::exception& e) {
    ShowMessageBeep(ErrorMessageText(e));
  }
  const int result = ShowModal();
  SaveBounds();
  if (result == 1) {
    // The rich text is complete before the stream is emptied, so an exception while writing it
    // leaves the old contents in place.
    const std::string rtf = WriteRtf(*wpExtraInfo->document());
    // Without this a shorter text would keep the tail of the old one: 500 bytes written over 800
    // would leave 300 old bytes behind.
    stream.SetSize(0);
    stream.SetPosition(0);
    stream.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
  }
  return result;
}

void TExtraInfoForm::VoegFiguurInExecute() {
  // Calling an empty std::function throws, so a cleared KiesFiguur counts as nothing chosen.
  const QString bestand = KiesFiguur ? KiesFiguur(this) : QString();
  if (bestand.isEmpty()) return;
  const std::string melding = InsertPictureFile(wpExtraInfo, bestand);
  if (!melding.empty()) ShowMessageBeep(melding);
}

bool TExtraInfoForm::event(QEvent* e) {
  const bool handled = TZylBaseForm::event(e);
  // The base class handles the event first, so the editor gets the focus last and typing can start
  // at once.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) wpExtraInfo->setFocus();
  return handled;
}
