// The supplier's article lists.
#include "UI/relaties/prodArtikelenFormU.h"

#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylDialogs.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/artikelU.h"
#include "classes/artikelenCheckerU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/producentU.h"
#include "compon/zylGraphics.h"

namespace {

// Shows which articles would go with a supplier, in two modal dialogs that share one article list.
// Both take their articles from the session records through VulArtikelen, which fills the list and
// returns the count. The first dialog asks for consent and skips itself when that count is zero;
// the second builds on it, adds the article groups that would become empty and only explains a
// refusal. Neither deletes anything: the caller acts on the result. Without a session the lists
// simply stay empty.
TSessionRecords* Catalogus() {
  return gSessionRoles.records;
}

QColor RijKleur(TArtikel& a) {
  return ToQColor(a.GetRowColour());
}

}  // namespace

TprodArtikelenForm::TprodArtikelenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblHeader(new QLabel(TopPanel())),
      lbArtikelen(new QListWidget(TopPanel())) {
  lblHeader->setWordWrap(true);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblHeader);
  layout->addWidget(lbArtikelen);
  SetDesign(520, 360, 46);
}

std::string TprodArtikelenForm::BasisCaption(const Tproducent& producent) const {
  return "Verwijderen van " + SingleQuoted(producent.GetName());
}

int TprodArtikelenForm::VulArtikelen(Tproducent& producent) {
  TArtikelList artikelen;
  if (TSessionRecords* s = Catalogus()) s->GetArtikelenVanProducent(&producent, true, artikelen);
  artikelen.SortByName();
  lbArtikelen->clear();
  for (TArtikel* a : artikelen) {
    // An article without a group keeps the brackets with nothing after the colon, as in "Lak
    // (artikelgroep: )".
    const std::string groep =
        a->GetArtikelGroep() != nullptr ? a->GetArtikelGroep()->GetName() : "";
    auto* item = new QListWidgetItem(ToQString(a->GetName() + " (artikelgroep: " + groep + ")"),
                                     lbArtikelen);
    item->setBackground(RijKleur(*a));
  }
  return artikelen.Count();
}

int TprodArtikelenForm::Execute(Tproducent* gegeven) {
  ZYL_ASSERT(gegeven != nullptr, "TprodArtikelenForm zonder fabrikant");
  TSessionRecords* s = Catalogus();
  // The caller may pass a working copy, so the session's own supplier is looked up by id. The
  // given object serves only when there is no session or the id is unknown to it.
  Tproducent* producent = s != nullptr ? s->GetProducentById(gegeven->GetID()) : nullptr;
  if (producent == nullptr) producent = gegeven;
  setWindowTitle(ToQString(BasisCaption(*producent)));
  const int n = VulArtikelen(*producent);
  // With nothing to lose there is nothing to ask: 1 is returned without showing the window, and a
  // caller testing for OK goes straight on.
  if (n == 0) return 1;
  LoadSettings();
  LoadBounds();
  lblHeader->setText(ToQString(
      n == 1 ? Format("Als u fabrikant %s verwijderd, wordt onderstaand artikel gewist.",
                      SingleQuoted(producent->GetName()))
             : Format("Als u fabrikant %s verwijderd, worden onderstaande %d artikelen gewist.",
                      SingleQuoted(producent->GetName()), n)));
  const int result = ShowModal();
  SaveBounds();
  return result;
}

TWisArtikelenVoorProducentForm::TWisArtikelenVoorProducentForm(QWidget* owner)
    : TprodArtikelenForm(owner),
      lblHeaderArtGroepen(new QLabel(TopPanel())),
      lbArtGroepen(new QListWidget(TopPanel())),
      oudePauzes_(SwapHintPauses({10, GetHintPauses().second})) {
  setWindowTitle(QStringLiteral("Artikelen die met de fabrikant verwijderd moeten worden"));
  CancelButton()->hide();
  lblHeaderArtGroepen->setWordWrap(true);
  TopPanel()->layout()->addWidget(lblHeaderArtGroepen);
  TopPanel()->layout()->addWidget(lbArtGroepen);
  SetDesign(520, 480, 46);
}

TWisArtikelenVoorProducentForm::~TWisArtikelenVoorProducentForm() {
  SwapHintPauses(oudePauzes_);
}

int TWisArtikelenVoorProducentForm::Execute(Tproducent* producent, const TArtikelList& ookWeg) {
  ZYL_ASSERT(producent != nullptr, "TWisArtikelenVoorProducentForm zonder fabrikant");
  setWindowTitle(
      ToQString(BasisCaption(*producent) + " is mislukt (te veel artikelen worden gewist)"));
  VulArtikelen(*producent);
  const std::string naam = SingleQuoted(producent->GetName());
  lblHeader->setText(
      ToQString(Format("De fabrikant %s kan niet gewist worden. Hieronder staan de artikelen die "
                       "gewist zouden worden.",
                       naam)));
  lblHeaderArtGroepen->setText(
      ToQString(Format("Als u producent %s wist zijn onderstaande artikelgroepen leeg", naam)));
  TArtikelList weg;
  // Fetched with the same arguments as in VulArtikelen, so the groups are worked out from the same
  // articles the upper list shows.
  if (TSessionRecords* s = Catalogus()) s->GetArtikelenVanProducent(producent, true, weg);
  TArtikelGroepList leeg;
  TArtikelenChecker checker;
  // The articles already marked for deletion count as well, since a group can lose its last ones
  // through several deletions together.
  checker.GetLeegWordendeGroepen(weg, &ookWeg, leeg);
  lbArtGroepen->clear();
  for (TArtikelGroep* g : leeg)
    lbArtGroepen->addItem(ToQString(g->GetName()));
  LoadSettings();
  LoadBounds();
  if (leeg.Count() > 0)
    ShowMessageBeep(
        Format("U kunt fabrikant %s niet wissen omdat er dan geen artikelen overblijven in sommige "
               "artikelgroepen",
               SingleQuoted(producent->GetVolledigeNaam())));
  const int result = ShowModal();
  SaveBounds();
  return result;
}
