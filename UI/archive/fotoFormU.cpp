// The photo form of a project component.
#include "UI/archive/fotoFormU.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "All/XStringList.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/projectFotosU.h"
#include "UI/archive/core/fotoBladerenU.h"
#include "UI/baseForms/modalRunner.h"
#include "classes/calcElt.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// Both the size the arrows are painted at and the size of the click zones: MuisLos pages on a
// 48-pixel band at each side, halfway up the photo, while Teken scales the arrow itself down to 20
// by 20 inside that band.
constexpr int kPijlMaat = 48;

// A 48-pixel arrow pointing left or right.
QPixmap FotoPijl(bool links) {
  QPixmap pijl(kPijlMaat, kPijlMaat);
  pijl.fill(Qt::transparent);
  QPainter p(&pijl);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(255, 255, 255));
  p.setPen(QPen(QColor(40, 40, 40), 3));
  QPolygon punten;
  if (links)
    punten << QPoint(6, 24) << QPoint(40, 4) << QPoint(40, 44);
  else
    punten << QPoint(42, 24) << QPoint(8, 4) << QPoint(8, 44);
  p.drawPolygon(punten);
  return pijl;
}

// The error_code overload keeps a missing or unreachable folder from throwing; such a folder, like
// an empty name, simply answers false.
bool IsMap(const std::string& map) {
  std::error_code ec;
  return !map.empty() && std::filesystem::is_directory(map, ec);
}

std::string FotoMapVanGebruiker() {
  return FromQString(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

}  // namespace

// The label foto_ starts without a parent because scroll_ takes ownership of it in setWidget.
// Mouse tracking makes it report moves with no button down, which the hover arrows need, and its
// mouse events arrive in eventFilter. The scroll area does not resize the label, so the size Teken
// gives it stands.
TFotoForm::TFotoForm(QWidget* owner)
    : TZylBaseForm(owner),
      pijlLinks_(FotoPijl(true)),
      pijlRechts_(FotoPijl(false)),
      scroll_(new QScrollArea(this)),
      foto_(new QLabel),
      lblOpmerkingen_(new QLabel(QStringLiteral("Opmerkingen:"), this)),
      edBijschrift_(new QLineEdit(this)),
      lblPositie_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Afbeeldingen "));
  foto_->setObjectName(QStringLiteral("foto"));
  foto_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  foto_->setMouseTracking(true);
  foto_->installEventFilter(this);
  scroll_->setWidget(foto_);
  scroll_->setWidgetResizable(false);
  edBijschrift_->setObjectName(QStringLiteral("edBijschrift"));
  GeefKolomLengte(edBijschrift_, {"foto.bijschrift"});
  lblPositie_->setObjectName(QStringLiteral("lblPositie"));
  lblPositie_->setTextFormat(Qt::PlainText);
  lblPositie_->setAutoFillBackground(true);

  auto* toolbar = new QToolBar(this);
  Add("actAddFoto", "Nieuw", [this] { Nieuw(); });
  Add("actRemoveFoto", "Verwijder", [this] { Verwijder(); });
  Add("actPrev", "Vorige", [this] { Vorige(); });
  Add("actNext", "Volgende", [this] { Volgende(); });
  Add("actClose", "Sluiten", [this] { Sluiten(); });
  for (const char* naam : {"actAddFoto", "actRemoveFoto", "actPrev", "actNext", "actClose"})
    toolbar->addAction(Actie(naam));

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(toolbar);
  layout->addWidget(scroll_, 1);
  auto* onder = new QHBoxLayout;
  onder->addWidget(lblOpmerkingen_);
  onder->addSpacing(5);
  onder->addWidget(edBijschrift_, 1);
  onder->addWidget(lblPositie_);
  layout->addLayout(onder);
  resize(640, 520);
  // Has to come after the Add calls: UpdateActies looks the actions up by name and uses the result
  // without a null check.
  UpdateActies();
}

// Registers an action under its name, which is the key Actie finds it by. After each run of the
// handler the enabled states are worked out again, so handlers need not do that themselves.
QAction* TFotoForm::Add(const std::string& naam, const std::string& caption,
                        std::function<void()> handler) {
  auto* action = new QAction(ToQString(caption), this);
  action->setObjectName(ToQString(naam));
  Guarded::connect(action, &QAction::triggered, this, [this, handler] {
    handler();
    UpdateActies();
  });
  addAction(action);
  acties_[naam] = action;
  return action;
}

QAction* TFotoForm::Actie(const std::string& naam) const {
  auto it = acties_.find(naam);
  return it == acties_.end() ? nullptr : it->second;
}

void TFotoForm::UpdateActies() {
  // By this component's photos: the project's would enable them for a
  // component that has none to remove or page through.
  const bool heeftFotos = !fotos_.empty();
  for (const char* naam : {"actRemoveFoto", "actNext", "actPrev"})
    Actie(naam)->setEnabled(heeftFotos);
  Actie("actAddFoto")->setEnabled(handler_ != nullptr && component_ != nullptr);
}

TFoto* TFotoForm::HuidigeFoto() const {
  return index_ >= 0 && index_ < FotoCount() ? fotos_[size_t(index_)] : nullptr;
}

// The component is taken before ShowModal because Initialise reads the photos through handler_.
// The folder is saved whatever the modal result is.
int TFotoForm::Execute(TCalcElt* component) {
  NeemComponent(component);
  const int result = ShowModal();
  SaveSettings();
  return result;
}

// handler_ stays null without a component, without a project, or when the project's handler is not
// a TProjectFotos. The form then has no photos and "Nieuw" is disabled.
void TFotoForm::NeemComponent(TCalcElt* component) {
  component_ = component;
  TProject* project = component_ != nullptr ? component_->GetProjectOf() : nullptr;
  handler_ = project != nullptr ? dynamic_cast<TProjectFotos*>(project->GetFotoHandler()) : nullptr;
}

// Fills the form without Selecteer: index_ is already 0 here, so Selecteer would first store the
// still empty edit as the first photo's caption.
void TFotoForm::Initialise() {
  // Run by name through the form registry, without Execute.
  if (component_ == nullptr && property("component").isValid())
    NeemComponent(
        dynamic_cast<TCalcElt*>(static_cast<TObject*>(property("component").value<void*>())));
  fotos_ = handler_ != nullptr ? handler_->GetFotosVan(component_) : std::vector<TFoto*>();
  index_ = fotos_.empty() ? -1 : 0;
  LoadSettings();
  TMemento* m = Memento();
  std::string onthouden;
  // The first string of the memento's list 0 is the folder used last. One that has since
  // disappeared is replaced by the user's pictures folder.
  if (m->StringListCount() > 0 && m->StringList(0)->Count() > 0)
    onthouden = m->StringList(0)->Strings(0);
  map_ = IsMap(onthouden) ? onthouden : FotoMapVanGebruiker();
  SetMementoStringList(*m, 0, TXStringList{map_});
  lblPositie_->setText(ToQString(FotoBladeren::Positie(index_, FotoCount())));
  Teken(0, 0);
  TFoto* foto = HuidigeFoto();
  edBijschrift_->setText(foto != nullptr ? ToQString(foto->GetBijschrift()) : QString());
  edBijschrift_->end(false);
  UpdateActies();
}

void TFotoForm::SaveSettings() {
  if (Memento() == nullptr) return;
  SetMementoStringList(*Memento(), 0, TXStringList{IsMap(map_) ? map_ : FotoMapVanGebruiker()});
}

// Writes the edit's text to the photo at index_, so it must run before index_ moves. An unchanged
// caption returns early and causes no update of the handler.
void TFotoForm::BewaarBijschrift() {
  TFoto* foto = HuidigeFoto();
  if (foto == nullptr || handler_ == nullptr) return;
  const std::string tekst = FromQString(edBijschrift_->text());
  if (tekst == foto->GetBijschrift()) return;
  foto->SetBijschrift(tekst);
  handler_->update();
}

// The one way to change photo after Initialise, and its order matters: the caption goes to the old
// photo while index_ still points there, then index_ moves, then picture and edit are filled from
// the new one. Emptying beeld_ makes Teken read the new file. An i of -1 means no photo and leaves
// an empty picture and edit.
void TFotoForm::Selecteer(int i) {
  beeld_ = QImage();
  BewaarBijschrift();
  index_ = i;
  lblPositie_->setText(ToQString(FotoBladeren::Positie(index_, FotoCount())));
  Teken(0, 0);
  TFoto* foto = HuidigeFoto();
  edBijschrift_->setText(foto != nullptr ? ToQString(foto->GetBijschrift()) : QString());
  if (foto != nullptr) {
    edBijschrift_->setFocus();
    edBijschrift_->end(false);
  }
}

void TFotoForm::Volgende() {
  if (fotos_.empty()) return;
  Selecteer(FotoBladeren::Volgende(index_, FotoCount()));
}

void TFotoForm::Vorige() {
  if (fotos_.empty()) return;
  Selecteer(FotoBladeren::Vorige(index_, FotoCount()));
}

void TFotoForm::Verwijder() {
  TFoto* foto = HuidigeFoto();
  if (foto == nullptr || handler_ == nullptr) return;
  // Leaves the list before the handler deletes the photo, so fotos_ never holds a pointer to a
  // deleted one.
  fotos_.erase(fotos_.begin() + index_);
  handler_->DeleteFoto(foto, true, true);
  // Computed between the erase and the reset of index_: it needs the position of the removed photo
  // together with the count that is already one lower.
  const int volgende = FotoBladeren::NaVerwijderen(index_, FotoCount());
  // The removed photo's caption is still in the edit: it must not go to
  // the photo that takes its place.
  index_ = -1;
  Selecteer(volgende);
}

void TFotoForm::Nieuw() {
  if (handler_ == nullptr || component_ == nullptr) return;
  QFileDialog dialog(this, QStringLiteral("Kies foto om toe te voegen"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(QStringLiteral("Foto's (*.jpg *.jpeg)"));
  if (IsMap(map_)) dialog.setDirectory(ToQString(map_));
  if (RunModal(dialog) != QDialog::Accepted) return;
  VoegToe(dialog.selectedFiles());
}

// Adds the files one by one; a refused file gives a message and the rest still go on. Afterwards
// the last photo of the list is shown. New photos are appended, so index_ still points at the
// photo on screen when Selecteer stores its caption.
void TFotoForm::VoegToe(const QStringList& bestanden) {
  if (handler_ == nullptr || component_ == nullptr) return;
  for (const QString& b : bestanden) {
    const std::string bestand = FromQString(b);
    // The folder is remembered even when the file is refused; the next add dialog starts there and
    // SaveSettings keeps it.
    map_ = std::filesystem::path(bestand).parent_path().string();
    std::string fout;
    TFoto* foto = handler_->AddFoto(bestand, "", fout, component_);
    if (foto == nullptr || !fout.empty()) {
      ShowMessageBeep(JoinLines(std::vector<std::string>{"Problemen met toevoegen", fout}));
      continue;
    }
    fotos_.push_back(foto);
  }
  if (!fotos_.empty()) Selecteer(FotoCount() - 1);
}

void TFotoForm::Sluiten() {
  SetModalResult(1);
}

// Every closing that passes through here, whatever its result, stores the caption still in the
// edit; there is no cancelling of a typed caption.
void TFotoForm::done(int result) {
  BewaarBijschrift();
  TZylBaseForm::done(result);
}

// Draws the current photo into a new pixmap, scaled down to fit the viewport but never enlarged,
// with the arrows on top. An opacity of 100 is drawn as 100 / 200 = 0.5. Every hover step and
// resize comes through here, so the decoded file is kept in beeld_ and always scaled from its full
// size.
void TFotoForm::Teken(int links, int rechts) {
  TFoto* foto = HuidigeFoto();
  if (foto == nullptr || handler_ == nullptr) {
    beeld_ = QImage();
    foto_->setPixmap(QPixmap());
    foto_->resize(0, 0);
    return;
  }
  if (beeld_.isNull()) beeld_ = QImage(ToQString(handler_->FileNameOf(*foto)));
  // A file that cannot be read leaves beeld_ null, so the next redraw tries it again.
  if (beeld_.isNull()) {
    foto_->setPixmap(QPixmap());
    return;
  }
  const QSize ruimte = scroll_->viewport()->size();
  double factor = 1.0;
  // The smaller ratio wins, so both sides fit. A photo of 1600 by 1200 in a viewport of 800 by 450
  // gives min(0.5, 0.375) = 0.375, so w is 600 and h is 450 - 10 = 440. The 10 pixels also come
  // off a photo that is not scaled, and the lower limit of 1 keeps the pixmap from being empty.
  if (beeld_.width() > ruimte.width() || beeld_.height() > ruimte.height())
    factor = std::min(double(ruimte.width()) / beeld_.width(),
                      double(ruimte.height()) / beeld_.height());
  const int w = std::max(int(beeld_.width() * factor), 1);
  const int h = std::max(int(beeld_.height() * factor) - 10, 1);
  QPixmap plaatje(w, h);
  QPainter p(&plaatje);
  p.drawImage(QRect(0, 0, w, h), beeld_);
  const int y = (h - kPijlMaat) / 2;
  if (links > 0) {
    p.setOpacity(links / 200.0);
    p.drawPixmap(QRect(4, y, 20, 20), pijlLinks_);
  }
  if (rechts > 0) {
    p.setOpacity(rechts / 200.0);
    p.drawPixmap(QRect(w - kPijlMaat - 6, y, 20, 20), pijlRechts_);
  }
  // Painting has to end before the pixmap is handed to the label.
  p.end();
  foto_->setPixmap(plaatje);
  foto_->resize(w, h);
}

// The outer fifths of the photo show an arrow. At a width of 500, x below 100 shows the left one
// and x from 400 the right one, whose distance is mirrored: x = 499 passes 0.
void TFotoForm::MuisBeweegt(int x, int y) {
  const int w = foto_->width();
  if (x < w / 5) {
    Teken(FotoBladeren::PijlDekking(x, w), 0);
  } else if (x >= w - w / 5) {
    // In the middle the photo is redrawn without arrows only after a move of 5 pixels or more. A
    // smaller move returns without updating laatste_, so slow moves add up until they count.
    Teken(0, FotoBladeren::PijlDekking(w - 1 - x, w));
  } else if (std::abs(x - laatste_.x()) >= 5 || std::abs(y - laatste_.y()) >= 5) {
    Teken(0, 0);
  } else {
    return;
  }
  laatste_ = QPoint(x, y);
}

// Pages on a release within the 48-pixel band. At a height of 448 that is y from 200 to 248. On a
// photo narrow enough for both zones to overlap, the left one wins.
void TFotoForm::MuisLos(int x, int y) {
  const int w = foto_->width();
  const int boven = (foto_->height() - kPijlMaat) / 2;
  if (y < boven || y > boven + kPijlMaat) return;
  if (x <= kPijlMaat)
    Vorige();
  else if (x >= w - kPijlMaat)
    Volgende();
  // Paging by mouse does not pass through an action, so the refresh that Add attaches is done
  // here.
  UpdateActies();
}

// Only looks at the label's events; they go on to the base class afterwards. The positions are
// relative to the label, which Teken gives the size of the drawn photo.
bool TFotoForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == foto_) {
    if (event->type() == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(event);
      MuisBeweegt(int(e->position().x()), int(e->position().y()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      MuisLos(int(e->position().x()), int(e->position().y()));
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}

void TFotoForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  if (HuidigeFoto() != nullptr) Teken(0, 0);
}
