// The relation windows' shared pieces.
#include "UI/relaties/relatieVormU.h"

#include <QApplication>
#include <algorithm>

#include "All/zylStream.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "classes/IDObject.h"
#include "classes/adresOpKaartU.h"
#include "classes/ports/baseSessionUIu.h"

// The larger of two widths wins: with nodig 300, a window of 1200 gives 384 (32 percent), while
// one of 900 would give 288 and so stays at 300.
int RelatieKolomBreedte(const QWidget& venster, int nodig) {
  return std::max(nodig, venster.width() * 32 / 100);
}

QPoint LegRelatieVensterNeer(QWidget* venster, QMenuBar* menu, QToolBar* toolbar, QWidget* grid,
                             QWidget* zoekPaneel, QWidget* zoek, int kolomBreedte) {
  const int menuHoogte = menu->sizeHint().height();
  const int top = menuHoogte + toolbar->sizeHint().height();
  menu->setGeometry(0, 0, venster->width(), menuHoogte);
  toolbar->setGeometry(0, menuHoogte, venster->width(), toolbar->sizeHint().height());
  constexpr int kZoekHoogte = 36;
  // With a window of 1000 and a column of 320 the grid gets 664 and the column starts at 674,
  // leaving 6 pixels at the right; the grid never gets narrower than 200.
  const int gridBreedte = std::max(200, venster->width() - kolomBreedte - 16);
  grid->setGeometry(4, top + 4, gridBreedte, venster->height() - top - kZoekHoogte - 12);
  zoekPaneel->setGeometry(4, venster->height() - kZoekHoogte - 4, gridBreedte, kZoekHoogte);
  zoek->setGeometry(0, 0, zoekPaneel->width(), zoekPaneel->height());
  return {gridBreedte + 10, top + 4};
}

bool BewerkExtraInfo(TExtraInfoForm& dialog, TNamedIdObject& object, const std::string& caption) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TMemoryStream stream;
  object.SaveMemoToStream(stream);
  // Back to the normal cursor before the dialog opens, as the user has to work in it.
  QApplication::restoreOverrideCursor();
  // Result 2 is the cancel: leaving here keeps the object's memo and its saving mark untouched.
  if (dialog.Execute(caption, stream) == 2) return false;
  // Loading has to begin at the start of the stream, wherever the dialog left the position.
  stream.SetPosition(0);
  object.LoadMemoFromStream(stream);
  object.SetNeedsSaving(true);
  return true;
}

void ToonAdresOpKaart(const std::string& voorvoegsel, const std::string& naam,
                      const TAdres& adres) {
  const std::string melding = ShowAddressOnMap(voorvoegsel, naam, adres);
  if (!melding.empty()) ShowMessageBeep(melding);
}
