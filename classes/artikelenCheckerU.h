// The article checker: whether operations on building parts still find an
// article when articles go away (suppliers use it before they are deleted).
#pragma once

#include <string>

#include "classes/IDObject.h"

class TArtikelGroepList;
class TArtikelList;
class TBewerking;
class TBewerkingList;
class TBouwdeel;

// A pair of a catalogue operation and a catalogue building part.
class TBewBouwdeel : public TIDObject {
  ZYL_CLASS(TBewBouwdeel, TIDObject)
 public:
  TBewBouwdeel() = default;
  TBewBouwdeel(TBewerking* bewerking, TBouwdeel* bouwdeel)
      : bewerking_(bewerking), bouwdeel_(bouwdeel) {}
  TBewerking* GetBewerking() const { return bewerking_; }
  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }

 private:
  TBewerking* bewerking_ = nullptr;
  TBouwdeel* bouwdeel_ = nullptr;
};

ZYL_DECLARE_LISTS_FROM(TBewBouwdeel, TIdList)

class TArtikelenChecker {
 public:
  TArtikelenChecker() = default;
  // The articles already set aside besides those a check names.
  explicit TArtikelenChecker(const TArtikelList* ookWeg) : ookWeg_(ookWeg) {}

  // Allowed when the operation's norms on the building part ask for no
  // article group, or one of those groups has a visible article; otherwise
  // the message names the groups to add an article to.
  bool ControleerBewerking(TBewerking* bewerking, TBouwdeel* bouwdeel, std::string& msg) const;
  // The first failure ends the check with its message.
  bool ControleerBewerkingen(const TBewerkingList& bewerkingen, TBouwdeel* bouwdeel,
                             std::string& msg) const;
  // Some article group of the session would be left without a visible article
  // if the articles of both lists went away.
  bool WordenGroepenLeeg(const TArtikelList& weg, const TArtikelList* ookWeg) const;
  // Appends those groups; true when there are none.
  bool GetLeegWordendeGroepen(const TArtikelList& weg, const TArtikelList* ookWeg,
                              TArtikelGroepList& groepen) const;
  // The pairs of the session's operations and building parts that would have
  // no article left once the given groups are empty.
  void ZoekBewerkingenZonderArtikel(const TArtikelGroepList& groepen,
                                    TBewBouwdeelList& paren) const;

 private:
  const TArtikelList* ookWeg_ = nullptr;
};
