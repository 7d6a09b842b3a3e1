/*
 * Leads the user through main groups, suppliers and articles to the price grid. SetUp ties each
 * form class to a Run method, which shows the step and turns the chosen positions into a list of
 * objects; Next then looks at the current form, prepares the following step from those lists and
 * goes there. The keuze lists hold positions in the offered lists and the gekozen lists hold the
 * objects themselves. Whenever an offered list is rebuilt, its positions lose their meaning and
 * must be cleared.
 */
#include "UI/master/wijzigPrijzenWizardU.h"

#include <QShowEvent>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "DataAccess/programSessionU.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/producentU.h"

namespace {

// The constructor leaves out the group with this id. Since articles are matched against the chosen
// groups, its articles cannot turn up in a later step either.
constexpr int kGlasHoofdgroepId = 9;

// The chosen objects of the offered list, in its order.
template <class L>
void NeemGekozen(const TNamedIDlist& aangeboden, const TIntList& keuze, L& gekozen) {
  gekozen.Clear();
  for (int i = 0; i < aangeboden.Count(); ++i)
    if (keuze.IndexOf(i) >= 0)
      gekozen.Add(static_cast<typename std::remove_pointer_t<decltype(gekozen.Get(0))>*>(
          aangeboden.Get(i)));
}

template <class F>
F* StapVan(TZylBaseForm* form) {
  // Stops when a Run method is tied to another form class in SetUp than the one it expects here.
  auto* stap = dynamic_cast<F*>(form);
  ZYL_ASSERT(stap != nullptr, "de stap van de prijzenwizard is van een andere klasse");
  return stap;
}

}  // namespace

// ---- TKiesIDobjectenNavForm ----

TKiesIDobjectenNavForm::TKiesIDobjectenNavForm(QWidget* owner) : TbaseKiesIDobjectenForm(owner) {
  // Next and Prev both close the form with mrOk; only the flag in state_ tells them apart when the
  // step result is determined.
  Next = BaseActions()->AddAction("Next", "Volgende >>", -1, [this] {
    state_.NextPressed = true;
    SetModalResult(mrOk);
  });
  Prev = BaseActions()->AddAction("Prev", "<< Vorige", -1, [this] {
    state_.BackPressed = true;
    SetModalResult(mrOk);
  });
  btnPrev = new TZylBitButton(pnlButtons);
  btnNext = new TZylBitButton(pnlButtons);
  btnPrev->SetAction(Prev);
  btnNext->SetAction(Next);
  btnPrev->resize(105, 32);
  btnNext->resize(105, 32);
}

int TKiesIDobjectenNavForm::ExecuteStep(const std::string& caption, const TNamedIDlist* aangeboden,
                                        TIntList* gekozen, const TIntList* vooraf) {
  setWindowTitle(ToQString(caption));
  // The form can be run more than once, and a flag left from an earlier run would count as the
  // answer to this one.
  ClearStepState(state_);
  // The preset may be the list that receives the choice: kept apart.
  TIntList preset;
  if (vooraf != nullptr)
    for (int i = 0; i < vooraf->Count(); ++i)
      preset.Add(vooraf->Get(i));
  const int result = Execute(aangeboden, &preset, gekozen);
  return StepResultOfForm(result, this);
}

void TKiesIDobjectenNavForm::showEvent(QShowEvent* event) {
  // Shown again for another step run: the offered list may have changed.
  if (Initialised()) {
    // The lists must be filled before the buttons are updated, because Next depends on the number
    // of items on the right.
    FillLists();
    UpdateButtons();
  }
  TbaseKiesIDobjectenForm::showEvent(event);
}

void TKiesIDobjectenNavForm::UpdateButtons() {
  TbaseKiesIDobjectenForm::UpdateButtons();
  // A step cannot be left forwards with an empty choice.
  Next->setEnabled(lbRight->count() > 0);
}

void TKiesIDobjectenNavForm::ArrangeControls() {
  TbaseKiesIDobjectenForm::ArrangeControls();
  // Cancel, back and next centred as a row, 40 pixels apart.
  const int w = btnCancel->width() + btnPrev->width() + btnNext->width() + 80;
  // With three buttons of 105 wide on a panel of 500, w is 395 and the buttons start at 52, 197
  // and 342. On a panel that is too narrow the row starts at 0 instead of left of the edge.
  int x = std::max((pnlButtons->width() - w) / 2, 0);
  for (TZylBitButton* b : {btnCancel, btnPrev, btnNext}) {
    b->move(x, (pnlButtons->height() - b->height()) / 2);
    x += b->width() + 40;
  }
}

TkiesHoofdGroepenArtikelNavForm::TkiesHoofdGroepenArtikelNavForm(QWidget* owner)
    : TKiesIDobjectenNavForm(owner) {
  lblLeft->setText(QStringLiteral("Te kiezen hoofdartikelgroepen"));
  lblRight->setText(QStringLiteral("Gekozen hoofdartikelgroepen"));
  btnPrev->hide();
  Prev->setVisible(false);
}

void TkiesHoofdGroepenArtikelNavForm::ArrangeControls() {
  TKiesIDobjectenNavForm::ArrangeControls();
  // No way back from the first step: Cancel and next centred, 6 apart.
  const int w = btnCancel->width() + btnNext->width() + 6;
  // Only the horizontal positions are replaced; the heights come from the base class. Two buttons
  // of 105 on a panel of 400 give w 216, Cancel at 92 and next at 203.
  const int x = std::max((pnlButtons->width() - w) / 2, 0);
  btnCancel->move(x, btnCancel->y());
  btnNext->move(x + btnCancel->width() + 6, btnNext->y());
}

TKiesProducentenNavForm::TKiesProducentenNavForm(QWidget* owner) : TKiesIDobjectenNavForm(owner) {
  lblLeft->setText(QStringLiteral("Te kiezen fabrikanten"));
  lblRight->setText(QStringLiteral("Gekozen fabrikanten"));
}

// Objects that are not a Tproducent fall back to the text of the base class.
std::string TKiesProducentenNavForm::ItemText(TNamedIdObject* obj) {
  if (auto* p = dynamic_cast<Tproducent*>(obj)) return p->GetVolledigeNaam();
  return TKiesIDobjectenNavForm::ItemText(obj);
}

TKiesArtikelen2ColsForm::TKiesArtikelen2ColsForm(QWidget* owner) : TKiesIDobjectenNavForm(owner) {
  lblLeft->setText(QStringLiteral("Te kiezen artikelen"));
  lblRight->setText(QStringLiteral("Gekozen artikelen"));
}

// ---- TWijzigPrijzenwizard ----

TWijzigPrijzenwizard::TWijzigPrijzenwizard(QObject* owner) : Twizard(owner) {
  if (auto* sessie = gSessionRoles.records)
    for (THoofdArtikelGroep* groep : sessie->HoofdArtikelGroepen())
      if (groep->GetID() != kGlasHoofdgroepId) hoofdgroepen_.Add(groep);
}

void TWijzigPrijzenwizard::SetUp() {
  AddRunFunction(TkiesHoofdGroepenArtikelNavForm::StaticFormClass(),
                 [this] { return RunHoofdgroepen(); });
  AddRunFunction(TKiesProducentenNavForm::StaticFormClass(), [this] { return RunProducenten(); });
  AddRunFunction(TKiesArtikelen2ColsForm::StaticFormClass(), [this] { return RunArtikelen(); });
  AddRunFunction(TArtikelPrijzenForm::StaticFormClass(), [this] { return RunPrijzen(); });
}

void TWijzigPrijzenwizard::Restart() {
  // Old step forms go first, so that the new run starts with one fresh form at index 0. The chosen
  // main groups are not cleared and are preselected again in the next run.
  while (FormCount() > 0)
    DropLastForm();
  Twizard::Restart();
  AddForm(TkiesHoofdGroepenArtikelNavForm::StaticFormClass());
  SetCurrentIndex(0);
}

int TWijzigPrijzenwizard::Execute() {
  Restart();
  return Run();
}

void TWijzigPrijzenwizard::BerekenArtikelen() {
  artikelen_.Clear();
  // Old positions would point at different articles in the rebuilt list, for instance position 3
  // at whatever now comes fourth.
  keuzeArtikelen_.Clear();
  auto* sessie = gSessionRoles.records;
  if (sessie == nullptr) return;
  // An article is offered when it is visible and both its supplier and its main group were chosen,
  // so both of those lists must be up to date before this call.
  for (TArtikel* artikel : sessie->Artikelen())
    if (artikel->IsVisible() && gekozenProducenten_.IndexOf(artikel->GetProducent()) >= 0 &&
        gekozenHoofdgroepen_.IndexOf(artikel->GetHoofdArtikelGroep()) >= 0)
      artikelen_.Add(artikel);
}

void TWijzigPrijzenwizard::Next() {
  TZylBaseForm* form = CurrentForm();
  if (dynamic_cast<TkiesHoofdGroepenArtikelNavForm*>(form) != nullptr) {
    producenten_.Clear();
    // Relies on RunHoofdgroepen having filled gekozenHoofdgroepen_ just before.
    gekozenHoofdgroepen_.GetProducenten(true, producenten_);
    // With one supplier or none there is nothing to filter, so the supplier step is skipped and
    // the whole list counts as chosen. With none, the article step has nothing to offer.
    if (producenten_.Count() < 2) {
      gekozenProducenten_.Clear();
      for (TNamedIdObject* p : producenten_)
        gekozenProducenten_.Add(p);
      BerekenArtikelen();
      GotoForm(TKiesArtikelen2ColsForm::StaticFormClass());
    } else {
      // The supplier list has just been rebuilt, so earlier positions no longer fit.
      keuzeProducenten_.Clear();
      GotoForm(TKiesProducentenNavForm::StaticFormClass());
    }
  } else if (dynamic_cast<TKiesProducentenNavForm*>(form) != nullptr) {
    BerekenArtikelen();
    GotoForm(TKiesArtikelen2ColsForm::StaticFormClass());
  } else if (dynamic_cast<TKiesArtikelen2ColsForm*>(form) != nullptr) {
    GotoForm(TArtikelPrijzenForm::StaticFormClass());
  } else {
    // The price grid is the last step; going on from there ends the wizard.
    Finish();
  }
}

int TWijzigPrijzenwizard::RunHoofdgroepen() {
  auto* stap = StapVan<TkiesHoofdGroepenArtikelNavForm>(CurrentForm());
  // The same list is both preset and result, so the earlier choice is still selected when the user
  // comes back to this step. The supplier and article steps work the same way.
  const int r = stap->ExecuteStep(
      StepCaption() + " Kies de hoofdartikelgroep waarvoor u de prijs wilt wijzigen",
      &hoofdgroepen_, &keuzeHoofdgroepen_, &keuzeHoofdgroepen_);
  NeemGekozen(hoofdgroepen_, keuzeHoofdgroepen_, gekozenHoofdgroepen_);
  return r;
}

int TWijzigPrijzenwizard::RunProducenten() {
  auto* stap = StapVan<TKiesProducentenNavForm>(CurrentForm());
  const int r =
      stap->ExecuteStep(StepCaption() + ". Kies de producenten waarop u nog verder wilt filteren",
                        &producenten_, &keuzeProducenten_, &keuzeProducenten_);
  // BerekenArtikelen filters on this list, so it must be filled before Next runs.
  NeemGekozen(producenten_, keuzeProducenten_, gekozenProducenten_);
  return r;
}

int TWijzigPrijzenwizard::RunArtikelen() {
  auto* stap = StapVan<TKiesArtikelen2ColsForm>(CurrentForm());
  const int r =
      stap->ExecuteStep(StepCaption() + ". Kies de artikelen waarvan u de prijs wilt wijzigen",
                        &artikelen_, &keuzeArtikelen_, &keuzeArtikelen_);
  NeemGekozen(artikelen_, keuzeArtikelen_, gekozenArtikelen_);
  return r;
}

int TWijzigPrijzenwizard::RunPrijzen() {
  auto* stap = StapVan<TArtikelPrijzenForm>(CurrentForm());
  const int result = stap->Execute(StepCaption() + ". Wijzig de prijzen van de gekozen artikelen.",
                                   gekozenArtikelen_);
  // The price grid has no ExecuteStep, so its modal result is translated into a step result here.
  return StepResultOfForm(result, stap);
}
