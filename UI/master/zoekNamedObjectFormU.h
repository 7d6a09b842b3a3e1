// The search bar over a list of named objects (the article window's): the
// list comes from a provider, every search hands the current hit to the
// found callback. States: 0 text entered (button "zoek"), 1 walking the hits
// (button "Volgende (i/n)"), 2 nothing to search (button disabled).
// Thread-safety: GUI thread only.
#pragma once

#include <functional>

#include "UI/baseForms/baseZoekFormU.h"
#include "classes/namedLiSearcher.h"

class TzoekNamedObjectForm : public TbaseZoekForm {
  ZYL_FORM(TzoekNamedObjectForm, TbaseZoekForm, -1)
 public:
  using TFound = std::function<void(TNamedIdObject* object)>;

  // The searcher is an instance of the class (a TNamedListSearcher).
  TzoekNamedObjectForm(QWidget* owner, QWidget* parentPanel, TClass searcherClass);
  // Gives the searcher its provider (the list is built at once).
  void Setup(TNamedListSearcher::TListProvider provider, TFound found);
  TNamedListSearcher* NamedSearcher() const;

  void SetState(int state) override;
  void SearchTextChanged() override;
  void ZoekExecute() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToonKnop();
  TNamedListSearcher::TListProvider provider_;
  TFound gevonden_;
};
