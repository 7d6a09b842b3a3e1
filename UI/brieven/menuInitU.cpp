/*
 * Builds letter menus and runs the letter that is picked. A builder's BuildMenu makes a root menu
 * through MaakRoot and adds one entry per suitable letter; choosing an entry calls KiesBrief,
 * which stores the letter and then calls the virtual Run. The derived builders differ in caption,
 * in letter classes and in Run, which either shows a modal preview or lets the user open a
 * document from the letter's folder. Entries call back into their builder and hold plain letter
 * pointers, so both must live as long as an entry can be chosen.
 */
#include "UI/brieven/menuInitU.h"

#include <QApplication>
#include <QFileDialog>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/prjMenuModelU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/briefU.h"
#include "compon/guardedU.h"

// The wait cursor covers only the creation of the form and is restored before anything modal
// starts. The ids are set as properties before the form runs, so it can read them. A TBriefVenster
// gets the letter and object directly; another form is just shown. The form is destroyed on
// return.
int RunBriefPreview(TBrief& brief, TIDObject* object, QWidget* owner) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<TZylBaseForm> preview = CreateFormOfClass(brief.GetViewerForm(), owner);
  QApplication::restoreOverrideCursor();
  // Without a form for the viewer class the result is the same as when the user cancels.
  if (preview == nullptr) return mrCancel;
  preview->setProperty("briefId", brief.GetID());
  preview->setProperty("objectId", object != nullptr ? object->GetID() : -1);
  if (auto* venster = dynamic_cast<TBriefVenster*>(preview.get()))
    return venster->ExecuteBrief(brief, object);
  return preview->ShowModal();
}

int OpenRtfDocument(const std::string& bestand, bool metProject, QWidget* owner) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TOpenRTFForm"), owner);
  // The form is looked up by name, so it must be registered before a document is opened.
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TOpenRTFForm");
  form->setProperty("bestand", QString::fromStdString(bestand));
  form->setProperty("metProject", metProject);
  return form->ShowModal();
}

// ---- TBaseMenuInit ----

TBaseMenuInit::TBaseMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner)
    : brieven_(std::move(brieven)), invoerModus_(invoerModus), owner_(owner) {}

TBaseMenuInit::~TBaseMenuInit() = default;

// The old root is deleted before the parent's actions are read, so a rebuild does not count its
// own earlier entry. With three items in the parent, position 1 inserts before the second;
// position 3 or -1 leaves voor null, and Qt then appends.
QMenu* TBaseMenuInit::MaakRoot(QMenu* parent, int position, const std::string& caption) {
  delete root_;
  root_ = new QMenu(QString::fromStdString(caption), parent);
  const QList<QAction*> bestaande = parent->actions();
  QAction* voor = position >= 0 && position < bestaande.size() ? bestaande[position] : nullptr;
  parent->insertMenu(voor, root_);
  return root_;
}

QMenu* TBaseMenuInit::BuildMenu(QMenu* parent, int position) {
  return MaakRoot(parent, position, "Print");
}

// A null letter clears the choice and runs nothing, so a Run reached from here may dereference
// GekozenBrief().
void TBaseMenuInit::KiesBrief(TBrief* brief) {
  gekozen_ = brief;
  if (gekozen_ != nullptr) Run();
}

QAction* TBaseMenuInit::AddBrief(QMenu* menu, TBrief* brief) {
  QAction* item = menu->addAction(QString::fromStdString(BriefMenuCaption(*brief, invoerModus_)));
  item->setEnabled(true);
  Guarded::connect(item, &QAction::triggered, [this, brief] { KiesBrief(brief); });
  return item;
}

void TBaseMenuInit::AddBrieven(QMenu* menu, const std::vector<TClass>& klassen,
                               const std::vector<TClass>& uitgezonderd) {
  AddBriefList(menu, ToonbareBrieven(brieven_, klassen, uitgezonderd));
}

void TBaseMenuInit::AddBriefList(QMenu* menu, const std::vector<TBrief*>& brieven) {
  for (TBrief* brief : brieven)
    AddBrief(menu, brief);
}

// Empty before the first build, and again once Qt has destroyed the root together with its parent,
// since root_ is a QPointer.
std::vector<QAction*> TBaseMenuInit::Items() const {
  std::vector<QAction*> items;
  if (root_ != nullptr)
    for (QAction* a : root_->actions())
      items.push_back(a);
  return items;
}

// ---- Customers and staff ----

TKlantenMenuInit::TKlantenMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner,
                                   std::function<TIDObject*()> geselecteerd)
    : TBaseMenuInit(std::move(brieven), invoerModus, owner),
      geselecteerd_(std::move(geselecteerd)) {}

QMenu* TKlantenMenuInit::BuildMenu(QMenu* parent, int position) {
  QMenu* root = MaakRoot(parent, position, "Print overzicht");
  AddBrieven(root, {TKlantBrief::StaticClass()});
  return root;
}

// The customer is asked for now, not when the menu was built, so the letter is for the one
// selected at the moment of choosing.
void TKlantenMenuInit::Run() {
  ZYL_ASSERT(static_cast<bool>(geselecteerd_),
             "Een klantenbrief kan alleen vanuit het klantenvenster gestart worden");
  RunBriefPreview(*GekozenBrief(), geselecteerd_(), Owner());
}

QMenu* TPersoneelMenuInit::BuildMenu(QMenu* parent, int position) {
  QMenu* root = MaakRoot(parent, position, "Print");
  AddBrieven(root, {TPersoneelBrief::StaticClass()}, {TWeekStaatBrief::StaticClass()});
  return root;
}

// Staff letters run without an object, so the preview gets objectId -1.
void TPersoneelMenuInit::Run() {
  RunBriefPreview(*GekozenBrief(), nullptr, Owner());
}

// ---- Document menus ----

std::string KiesRtfBestand(const std::string& map, const std::string& filter) {
  QFileDialog dialog(nullptr, QString(), QString::fromStdString(map),
                     QString::fromStdString(filter));
  // A name typed without an extension gets this one: "brief" becomes "brief.rtf".
  dialog.setDefaultSuffix(QStringLiteral("rtf"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().first().toStdString();
}

TBaseDocMenuInit::TBaseDocMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner,
                                   std::string overzichtenDir)
    : TBaseMenuInit(std::move(brieven), invoerModus, owner),
      KiesBestand(
          [](const std::string& map) { return KiesRtfBestand(map, "Overzichten (*.rtf)"); }),
      overzichtenDir_(std::move(overzichtenDir)) {}

QMenu* TBaseDocMenuInit::BuildMenu(QMenu* parent, int position) {
  QMenu* root = MaakRoot(parent, position, "Open document");
  // BriefKlasse is virtual and decides which letters are listed; it is asked here, when the
  // derived object is complete, not in the constructor.
  AddBrieven(root, {BriefKlasse()});
  return root;
}

// Expects a chosen letter, as KiesBrief guarantees. The listener hears of the letter before the
// folder is looked up, and so even when no document is opened in the end.
void TBaseDocMenuInit::Run() {
  TBrief* brief = GekozenBrief();
  if (OnNotify) OnNotify(brief);
  const std::string map = DocumentMapVan(*brief, overzichtenDir_);
  if (map.empty()) {
    ShowMessageFmtBeep("Kan de directory %s niet maken", brief->GetDocumentFolder(overzichtenDir_));
    return;
  }
  // An unset chooser counts as a cancelled dialog: the path is empty and nothing opens.
  const std::string bestand = KiesBestand ? KiesBestand(map) : std::string();
  if (!bestand.empty()) OpenRtfDocument(bestand, false, Owner());
}

TClass TKlantenDocMenuInit::BriefKlasse() const {
  return TKlantBrief::StaticClass();
}

TClass TPersoneelDocMenuInit::BriefKlasse() const {
  return TPersoneelBrief::StaticClass();
}
