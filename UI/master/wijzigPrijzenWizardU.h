// The price-change wizard of the article window: choose main groups (never
// the glass group), then suppliers (skipped when there are fewer than two),
// then articles, then change their prices in the price grid.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>

#include "All/Intlist.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/baseForms/wizardU.h"
#include "classes/artikelU.h"

// A two-list chooser as a wizard step, with "<< Vorige" and "Volgende >>".
class TKiesIDobjectenNavForm : public TbaseKiesIDobjectenForm, public TWizardStepForm {
  ZYL_FORM(TKiesIDobjectenNavForm, TbaseKiesIDobjectenForm, -1)
 public:
  explicit TKiesIDobjectenNavForm(QWidget* owner = nullptr);
  TStepState* GetStepState() override { return &state_; }
  // The step result (back 0, next 1, cancel 2, neither 3); the chosen
  // indexes into the offered list go to chosen.
  int ExecuteStep(const std::string& caption, const TNamedIDlist* aangeboden, TIntList* gekozen,
                  const TIntList* vooraf);
  void UpdateButtons() override;
  void ArrangeControls() override;

  QAction* Next;
  QAction* Prev;
  TZylBitButton* btnPrev;
  TZylBitButton* btnNext;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TStepState state_;
};

class TkiesHoofdGroepenArtikelNavForm : public TKiesIDobjectenNavForm {
  ZYL_FORM(TkiesHoofdGroepenArtikelNavForm, TKiesIDobjectenNavForm, -1)
 public:
  explicit TkiesHoofdGroepenArtikelNavForm(QWidget* owner = nullptr);
  void ArrangeControls() override;
};

class TKiesProducentenNavForm : public TKiesIDobjectenNavForm {
  ZYL_FORM(TKiesProducentenNavForm, TKiesIDobjectenNavForm, -1)
 public:
  explicit TKiesProducentenNavForm(QWidget* owner = nullptr);
  // The supplier's full name (prefix and name).
  std::string ItemText(TNamedIdObject* obj) override;
};

class TKiesArtikelen2ColsForm : public TKiesIDobjectenNavForm {
  ZYL_FORM(TKiesArtikelen2ColsForm, TKiesIDobjectenNavForm, -1)
 public:
  explicit TKiesArtikelen2ColsForm(QWidget* owner = nullptr);
};

class TWijzigPrijzenwizard : public Twizard {
 public:
  explicit TWijzigPrijzenwizard(QObject* owner = nullptr);

  // From the first step; 1 finished, 2 cancelled.
  int Execute();
  void SetUp() override;
  void Restart() override;
  void Next() override;

  const THoofdArtikelGroepList& AangebodenHoofdgroepen() const { return hoofdgroepen_; }
  const TNamedIDlist& AangebodenProducenten() const { return producenten_; }
  const TArtikelList& Artikelen() const { return artikelen_; }
  TArtikelList& GekozenArtikelen() { return gekozenArtikelen_; }

 private:
  int RunHoofdgroepen();
  int RunProducenten();
  int RunArtikelen();
  int RunPrijzen();
  void BerekenArtikelen();

  THoofdArtikelGroepList hoofdgroepen_;
  THoofdArtikelGroepList gekozenHoofdgroepen_;
  TNamedIDlist producenten_;
  TNamedIDlist gekozenProducenten_;
  TArtikelList artikelen_;
  TArtikelList gekozenArtikelen_;
  TIntList keuzeHoofdgroepen_, keuzeProducenten_, keuzeArtikelen_;
};
