// The norm calculator: decides which norm of the norm book applies to a
// concrete operation on the building part of its line, by the article of the
// work profile or the article the user chooses, and assembles the operation's
// norm (formula, time, consumption, unit, kind, article).
#pragma once

#include <functional>
#include <memory>

#include "classes/normU.h"

class TArtikel;
class TconcrBewerking;
class TNamedIDlist;
class TProfielRegel;
class Tprofiel;

class TNormCalculator : public TIDObject {
  ZYL_CLASS(TNormCalculator, TIDObject)
 public:
  using TOnChange = std::function<void(TNormCalculator&)>;

  TNormCalculator() = default;
  TNormCalculator(TconcrBewerking* bewerking, TOnChange onChange);
  ~TNormCalculator() override;

  // Profile line, candidates, then the result to the operation.
  void Bereken();
  // Collects and settles the candidates; false (after the internal-error
  // message) when every candidate is forbidden.
  bool calcBeforeUI();
  void ApplyToBewerking();
  // Settles the article the user chose.
  void SetArtikel(TArtikel* artikel);
  void ApplyChosenNorm();
  void SetProfielRegel(TProfielRegel* regel);
  // The article references of the candidates; nothing once an article is
  // chosen.
  void GetArtikelGroepen(TNamedIDlist& list) const;
  bool NeedsArtikel() const;
  // Every norm of the operation on the building part is a forbidden one.
  bool IsOngeldig() const { return ongeldig_; }

  TBewerking* GetCatalogusBewerking() const;
  TBouwdeel* GetBouwdeel() const;
  TArtikel* GetArtikel() const { return concrNorm_->GetArtikel(); }
  TFormule* GetFormule() const { return concrNorm_->GetFormule(); }
  Tprofiel* GetProfiel() const;
  TConcrNorm* GetConcrNorm() const { return concrNorm_.get(); }
  const TBaseNormList& GetNormen() const { return normen_; }
  bool IsTijdGezet() const { return tijdGezet_; }
  bool IsVerbruikBekend() const { return verbruikBekend_; }
  bool IsArtikelGekozen() const { return artikelGekozen_; }
  bool IsFormuleBekend() const { return formuleBekend_; }
  TBaseNorm* GetGekozenNorm() const { return gekozenNorm_; }

 private:
  void Changed();

  TconcrBewerking* bewerking_ = nullptr;  // not owned
  bool tijdGezet_ = false;
  bool verbruikBekend_ = false;
  bool artikelGekozen_ = false;
  TBaseNormList normen_;
  bool formuleBekend_ = false;
  bool ongeldig_ = false;
  TBaseNorm* gekozenNorm_ = nullptr;
  TProfielRegel* profielRegel_ = nullptr;
  std::unique_ptr<TConcrNorm> concrNorm_;
  TOnChange onChange_;
};

// Neither the article nor the norm names one, or the norm's reference is the
// article's group or that group's main group.
bool NormPastBijArtikel(const TBaseNorm* norm, const TArtikel* artikel);
