// The photos of one component of a project (a project part or a line), one
// at a time with its caption: adding photos from disk, removing the current
// one and paging through them. The photos, their files and rows are the
// project's photo handler's.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"

class TCalcElt;
class TFoto;
class TProjectFotos;

class TFotoForm : public TZylBaseForm {
  ZYL_FORM(TFotoForm, TZylBaseForm, 1146)
 public:
  explicit TFotoForm(QWidget* owner = nullptr);

  // Shows the component's photos; answers the modal result. A caller that
  // runs the form through the form registry sets the property "component"
  // (a TCalcElt as TObject*, held as void*) first.
  int Execute(TCalcElt* component);
  bool FillsWorkArea() override { return false; }

  QAction* Actie(const std::string& naam) const;
  QLabel* Foto() const { return foto_; }
  QLineEdit* Bijschrift() const { return edBijschrift_; }
  QLabel* Positie() const { return lblPositie_; }
  int Index() const { return index_; }
  int FotoCount() const { return int(fotos_.size()); }
  TFoto* HuidigeFoto() const;
  // The folder the add dialog starts in.
  const std::string& Map() const { return map_; }

  void Volgende();
  void Vorige();
  void Nieuw();
  void Verwijder();
  void Sluiten();
  // What "Nieuw" does with the files chosen in its dialog.
  void VoegToe(const QStringList& bestanden);
  void UpdateActies();

 protected:
  void Initialise() override;
  void SaveSettings() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  QAction* Add(const std::string& naam, const std::string& caption, std::function<void()> handler);
  void NeemComponent(TCalcElt* component);
  void Selecteer(int i);
  void BewaarBijschrift();
  // left and right: the arrows' opacity (0..200; 0 none).
  void Teken(int links, int rechts);
  void MuisBeweegt(int x, int y);
  void MuisLos(int x, int y);

  TCalcElt* component_ = nullptr;
  TProjectFotos* handler_ = nullptr;
  std::vector<TFoto*> fotos_;
  int index_ = -1;
  QImage beeld_;  // the current photo, read once per selection
  QPixmap pijlLinks_, pijlRechts_;
  std::string map_;
  QScrollArea* scroll_;
  QLabel* foto_;
  QLabel* lblOpmerkingen_;
  QLineEdit* edBijschrift_;
  QLabel* lblPositie_;
  QPoint laatste_;
  std::map<std::string, QAction*> acties_;
};
