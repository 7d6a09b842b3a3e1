// The registry of the letters' macros: every merge field of a letter names a
// macro by its code, and the macro answers its text from a source object (the
// company details, a customer, a project, an invoice, a producer, a staff
// member, the maker's contact data). Table macros answer a fixed marker that
// the document layer replaces by a painted table. Previews point groups of
// macros at their own objects and back; TMacroBronGuard does both for a scope.
// The company logo is kept by Tlogo, filled by the session's logo loader.
// Thread-safety: the GUI thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "All/TypedLi.h"
#include "classes/IDObject.h"

class TKlant;
class TEmptyProject;
class TFactuur;
class Tproducent;
class Tpersoneel;
class TNawObject;
class TDateRange;

// The logo loader's result (dataThreadsU.h); kept out of this header, which
// the document layer includes.
struct TLogoData;
using TLogoCallback = std::function<void(const TLogoData&)>;

// What a macro reads; nullptr when the getter has no object now.
using TMacroBron = std::function<TObject*()>;

// ---- The company logo ----

// How the session delivers the logo: start a load (its result arrives on the
// main thread) and wait on the main thread until a condition holds or the
// time is up.
struct TLogoLevering {
  std::function<void(int logoId, TLogoCallback callback)> laad;
  std::function<bool(const std::function<bool()>& klaar, std::chrono::milliseconds timeout)> wacht;
};

// How long a document waits for the logo before it prints without.
inline constexpr std::chrono::milliseconds kLogoTimeout{10000};

class Tlogo : public TObject {
  ZYL_CLASS(Tlogo, TObject)

 public:
  Tlogo();
  ~Tlogo() override;
  // Starts loading through the delivery; without one the logo is loaded
  // at once, without a picture.
  void Start(const TLogoLevering& levering, int logoId);
  // Waits (up to the time-out) for the loader, then answers the picture's
  // bytes as stored; nullptr without a picture. A loader's error text is
  // shown once; a time-out prints without the logo.
  const std::string* GetGraphic();
  bool IsGeladen() const;
  // The printed width in centimetres (0: the picture's own size).
  double GetBreedteCm() const;
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

 private:
  struct TState;
  // Shared with the loader's callback, which may come after this logo went.
  std::shared_ptr<TState> state_;
  TLogoLevering levering_;
  std::chrono::milliseconds timeout_ = kLogoTimeout;
  bool foutGetoond_ = false;
};

// ---- Macros ----

class TBaseMacro : public TIDObject {
  ZYL_CLASS(TBaseMacro, TIDObject)
 public:
  TBaseMacro() = default;
  // The macro's text for its current source.
  virtual std::string GetValue() { return fixedText_; }
  // Whether the value is rich text (RTF).
  virtual bool IsRtf() const { return false; }
  // Code, caption, description and getter; the other's current value
  // becomes the fixed text.
  void Assign(const TIDObject* other) override;

  const std::string& GetMacroCode() const { return code_; }
  const std::string& GetCaption() const { return caption_; }
  const std::string& GetDescription() const { return description_; }
  const std::string& GetFixedText() const { return fixedText_; }
  void SetMacroCode(const std::string& code) { code_ = code; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  void SetDescription(const std::string& text) { description_ = text; }
  void SetFixedText(const std::string& text) { fixedText_ = text; }
  void SetBron(TMacroBron getter) { bron_ = std::move(getter); }
  bool HeeftBron() const { return static_cast<bool>(bron_); }
  // The getter's current object; nullptr without getter.
  TObject* GetBron() const { return bron_ ? bron_() : nullptr; }

 protected:
  template <class T>
  T* BronAls() const {
    return dynamic_cast<T*>(GetBron());
  }

 private:
  std::string fixedText_;
  std::string code_;
  std::string caption_;
  std::string description_;
  TMacroBron bron_;
};

ZYL_DECLARE_LISTS(TBaseMacro)
using TMacroList = TBaseMacroList;
using TMacroListO = TBaseMacroListO;

// Sorts by caption without regard to case.
void SortMacrosOpCaption(TMacroList& list);
// A list of clones (owned) of every macro.
std::unique_ptr<TMacroListO> KopieerMacros(const TMacroList& list);

// A macro class with its own value rule, and one that keeps its parent's.
#define ZYL_MACRO(Name, Parent)      \
  class Name : public Parent {       \
    ZYL_CLASS(Name, Parent)          \
   public:                           \
    std::string GetValue() override; \
  };
#define ZYL_MACRO_ERFT(Name, Parent) \
  class Name : public Parent {       \
    ZYL_CLASS(Name, Parent)          \
  };

ZYL_MACRO_ERFT(TNAWMacro, TBaseMacro)
ZYL_MACRO_ERFT(TprojectMacro, TBaseMacro)
ZYL_MACRO(TManagementMacro, TBaseMacro)
ZYL_MACRO(TOfferteMacro, TBaseMacro)
ZYL_MACRO(TMeetStaatmacro, TBaseMacro)
ZYL_MACRO(TweekstaatMacro, TBaseMacro)
ZYL_MACRO(TWeekNummersWeekstaatMacro, TBaseMacro)
ZYL_MACRO(TWeeknummerMacro, TBaseMacro)
ZYL_MACRO(TDatumMacro, TBaseMacro)
ZYL_MACRO(TProjectenResultatenMacro, TBaseMacro)
ZYL_MACRO(TFacturenOverzichtMacro, TBaseMacro)

class TTellerMacro : public TBaseMacro {
  ZYL_CLASS(TTellerMacro, TBaseMacro)
 public:
  std::string GetValue() override;
  // Unassigned: no counter.
  void SetTeller(std::function<int()> teller) { teller_ = std::move(teller); }

 private:
  std::function<int()> teller_;
};

// The logo's value is empty: the document layer puts the picture there.
class TLogoMacro : public TBaseMacro {
  ZYL_CLASS(TLogoMacro, TBaseMacro)
 public:
  std::string GetValue() override { return ""; }
  // A fresh logo for the id, loading through the delivery.
  void LoadLogo(const TLogoLevering& levering, int logoId);
  int GetLogoId() const { return logoId_; }
  Tlogo* GetLogo() const { return logo_.get(); }

 private:
  int logoId_ = -1;
  std::unique_ptr<Tlogo> logo_ = std::make_unique<Tlogo>();
};

ZYL_MACRO(TNAWNaamMacro, TNAWMacro)
ZYL_MACRO(TNAWVoorvoegselMacro, TNAWMacro)
ZYL_MACRO(TNAWStraatMacro, TNAWMacro)
ZYL_MACRO(TNAWPostbusMacro, TNAWMacro)
ZYL_MACRO(TNAWPostcodeMacro, TNAWMacro)
ZYL_MACRO(TNAWPlaatsMacro, TNAWMacro)
ZYL_MACRO(TNAWPostcodePlaatsMacro, TNAWMacro)
ZYL_MACRO(TNAWTelefoonMacro, TNAWMacro)
ZYL_MACRO(TNAWMobielMacro, TNAWMacro)
ZYL_MACRO(TNAWFaxMacro, TNAWMacro)
ZYL_MACRO(TNAWEmailMacro, TNAWMacro)
ZYL_MACRO(TNAWBTWNummerMacro, TNAWMacro)
ZYL_MACRO(TNAWRekeningNummerMacro, TNAWMacro)
ZYL_MACRO(TNAWG_RekeningNummerMacro, TNAWMacro)
ZYL_MACRO(TNAWKvkNummerMacro, TNAWMacro)
ZYL_MACRO(TNAWKlantcodeMacro, TNAWMacro)
ZYL_MACRO(TNAWKlantFullnameMacro, TNAWMacro)
ZYL_MACRO(TKlantBTWNummerMacro, TNAWMacro)
ZYL_MACRO(TKlantPostbus, TNAWMacro)
ZYL_MACRO(TKlantRegelsMacro, TNAWMacro)
ZYL_MACRO_ERFT(TBaseFctNAWmacro, TNAWMacro)
ZYL_MACRO(TFctVoorvoegselMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctNaamMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctVnAnMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctStraatMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctPostbusMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctPostcodeMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctPlaatsMacro, TBaseFctNAWmacro)
ZYL_MACRO(TFctPostcodePlaatsMacro, TBaseFctNAWmacro)
ZYL_MACRO_ERFT(TProdMacro, TNAWMacro)
ZYL_MACRO(TProdNaamMacro, TProdMacro)
ZYL_MACRO(TProdAdresMacro, TProdMacro)
ZYL_MACRO(TProdPostcodeMacro, TProdMacro)
ZYL_MACRO(TProdPlaatsMacro, TProdMacro)
ZYL_MACRO(TProdTelefoonMacro, TProdMacro)
ZYL_MACRO(TProdTelefoon2Macro, TProdMacro)
ZYL_MACRO(TProdFaxMacro, TProdMacro)
ZYL_MACRO(TProdMobielMacro, TProdMacro)
ZYL_MACRO(TProdEmailMacro, TProdMacro)
ZYL_MACRO(TProdRegelsMacro, TProdMacro)
ZYL_MACRO_ERFT(TPersMacro, TNAWMacro)
ZYL_MACRO(TPersRegelsMacro, TPersMacro)
ZYL_MACRO(TPersInDienstMacro, TPersMacro)
ZYL_MACRO(TPersUitDienstMacro, TPersMacro)
ZYL_MACRO(TPersSofiMacro, TPersMacro)

ZYL_MACRO(TPrjStartDatumMacro, TprojectMacro)
ZYL_MACRO(TPrjOmschrijvingMacro, TprojectMacro)
ZYL_MACRO(TPrjCodeMacro, TprojectMacro)
class TPrjExtraInfo : public TprojectMacro {
  ZYL_CLASS(TPrjExtraInfo, TprojectMacro)
 public:
  std::string GetValue() override;
  bool IsRtf() const override { return true; }
};
ZYL_MACRO(TPrjWerkTelefoon, TprojectMacro)
ZYL_MACRO(TPrjWerkAdres, TprojectMacro)
ZYL_MACRO(TPrjWerkPostcode, TprojectMacro)
ZYL_MACRO(TPrjWerkPlaats, TprojectMacro)
ZYL_MACRO(TPrjWerkContactPers, TprojectMacro)
ZYL_MACRO(TPrjWerkContactPersTel, TprojectMacro)
ZYL_MACRO(TPrjVerbruikRegels, TprojectMacro)
ZYL_MACRO(TPrjUrenRegels, TprojectMacro)
ZYL_MACRO(TPrjOpmerkingenMacro, TprojectMacro)
ZYL_MACRO(TFactuurNummerMacro, TprojectMacro)
ZYL_MACRO(TOfferteNummerMacro, TprojectMacro)
ZYL_MACRO(TMeerwerkOverzichtMacro, TprojectMacro)
ZYL_MACRO_ERFT(TwerkbonMacro, TprojectMacro)
ZYL_MACRO(TWerkbonPersoneelRegelsMacro, TwerkbonMacro)
ZYL_MACRO(TWerkbonArtikelRegelsMacro, TwerkbonMacro)
ZYL_MACRO(TWerkbonOfferteRegelsMacro, TwerkbonMacro)

// The project's invoice amount, with VAT when the preview says so.
class TPrjFactuurBedrag : public TprojectMacro {
  ZYL_CLASS(TPrjFactuurBedrag, TprojectMacro)
 public:
  std::string GetValue() override;
  void SetMetBtw(std::function<bool()> metBtw, TObject* form) {
    metBtw_ = std::move(metBtw);
    form_ = form;
  }
  TObject* GetForm() const { return form_; }
  bool HeeftMetBtw() const { return static_cast<bool>(metBtw_); }

 private:
  std::function<bool()> metBtw_;
  TObject* form_ = nullptr;
};

// Invoice macros: their source is an invoice; every one without a value
// of its own answers the remarks marker.
ZYL_MACRO(TFactuurMacro, TprojectMacro)
ZYL_MACRO(TFactuurDatumVerstuurd, TFactuurMacro)
ZYL_MACRO(TRegiewerkFactuurMacro, TFactuurMacro)
ZYL_MACRO(TMainFactuurBedragMacro, TFactuurMacro)
ZYL_MACRO(TDeelFactuurBedragMacro, TFactuurMacro)
ZYL_MACRO(TFactuurNummerMacroNew, TFactuurMacro)
ZYL_MACRO(TFactuurTotaalBedragMacro, TFactuurMacro)
ZYL_MACRO(TFactuurResterendBedragMacro, TFactuurMacro)
ZYL_MACRO(TFactuurIndexMacro, TFactuurMacro)
ZYL_MACRO(TFactuurAlGefactureerdMacro, TFactuurMacro)
ZYL_MACRO(TFactuurAantalFacturenMacro, TFactuurMacro)
ZYL_MACRO(TFactuurOverzichtMacro, TFactuurMacro)
ZYL_MACRO(TFactuurOmschrijvingMacro, TFactuurMacro)
ZYL_MACRO(TDeelFactuurBTWMacro, TFactuurMacro)
ZYL_MACRO(TDeelFactuurInclBTWMacro, TFactuurMacro)
ZYL_MACRO(TDeelFactuurBTWAanhefMacro, TFactuurMacro)
ZYL_MACRO_ERFT(TOverzichtUrenTedoenMacro, TManagementMacro)
ZYL_MACRO(TOfferteArtikelenMacro, TOfferteMacro)
ZYL_MACRO(TOfferteEindBedrag, TOfferteMacro)

#undef ZYL_MACRO
#undef ZYL_MACRO_ERFT

// ---- The handler ----

// What the handler reads from the session: the company details and the
// maker's contact data (both owned by the session), the setting for a logo
// in documents and the logo delivery.
struct TMacroSessie {
  std::function<TNawObject*()> licentieHouder;
  std::function<TNawObject*()> zylSoftware;
  std::function<bool()> logoInDocumenten;
  TLogoLevering logo;
};

class TMacrohandler : public TObject {
  ZYL_CLASS(TMacrohandler, TObject)
 public:
  // The general macros only; RegisterAll adds the rest.
  explicit TMacrohandler(TMacroSessie sessie = {});
  ~TMacrohandler() override;
  TMacrohandler(const TMacrohandler&) = delete;
  TMacrohandler& operator=(const TMacrohandler&) = delete;

  // Once: every group in its order, numbered 1, 2, 3 ...
  void RegisterAll();
  bool IsRegistered() const { return registered_; }
  int NextNumber() { return ++lastNumber_; }

  // ---- Look-ups: codes compare trimmed and without regard to case ----
  TBaseMacro* FindMacro(std::string_view code) const;
  static TBaseMacro* FindMacroIn(const TMacroList& list, std::string_view code);
  std::string GetMacroText(std::string_view code) const;
  static std::string GetMacroTextIn(const TMacroList& list, std::string_view code);
  TBaseMacro* FindMacroByClass(TClass cls) const;
  TTellerMacro* FindTellerMacro() const;
  TRegiewerkFactuurMacro* FindRegiewerkFactuurMacro() const;
  TFactuurNummerMacro* FindFactuurNummerMacro() const;
  TBaseMacro* GetMacro(int i) const { return macros_.Get(i); }
  int MacroCount() const { return macros_.Count(); }
  // Appends a ready macro (owned from now on).
  TBaseMacro* AddMacroObject(TBaseMacro* macro) { return macros_.Add(macro); }

  // ---- Collectors: append to the caller's list in the handler's order ----
  void GetLicentiehouderMacros(TMacroList& list) const;
  void GetAlgemeneMacros(TMacroList& list) const;
  void GetKlantMacros(TMacroList& list) const;
  void GetProjectMacros(TMacroList& list) const;
  void GetPersMacros(TMacroList& list) const;
  void GetMeetstaatMacros(TMacroList& list) const;
  void GetWerkbonMacros(TMacroList& list) const;
  void GetResultatenMacros(TMacroList& list) const;
  void GetFactuurMacros(TMacroList& list) const;
  void AddTellerMacroTo(TMacroList& list) const;
  // Every macro of the class or a descendant.
  void GetMacrosOfClass(TClass cls, TMacroList& list) const;

  // ---- Sources ----
  void SetKlantSource(TMacroBron getter);
  void ResetKlantSource();
  void SetProjectSource(TMacroBron getter);
  void ResetProjectSource();
  void SetPersSource(TMacroBron getter);
  void ResetPersSource();
  void SetFactuurSource(TMacroBron getter);
  void ResetFactuurSource();
  void SetFactuurBedragSource(std::function<bool()> metBtw, TObject* form);
  void ResetFactuurBedragSource();
  void SetTeller(std::function<int()> teller);

  // The company logo loads again (after it was stored).
  void ReloadLogo();
  TLogoMacro* GetLogoMacro() const;

  // ---- The handler's own sources ----
  TKlant* GetKlant() const { return klant_.get(); }
  TEmptyProject* GetProject() const { return project_.get(); }
  TFactuur* GetFactuur() const { return factuur_.get(); }
  Tproducent* GetProducent() const { return producent_.get(); }
  TDateRange* GetDatum() const { return datum_.get(); }
  Tpersoneel* GetPersoneel() const;

 private:
  void AddAlgemeen();
  TBaseMacro* Add(TBaseMacro* macro, const std::string& code, const std::string& caption,
                  const std::string& description, TMacroBron bron);
  template <class F>
  void ForEach(TClass cls, F f) const {
    for (TBaseMacro* m : macros_)
      if (m->InheritsFrom(cls)) f(m);
  }

  TMacroSessie sessie_;
  TBaseMacroListO macros_;
  std::unique_ptr<TKlant> klant_;
  std::unique_ptr<TEmptyProject> project_;
  std::unique_ptr<TFactuur> factuur_;
  std::unique_ptr<Tproducent> producent_;
  std::unique_ptr<Tpersoneel> personeel_;
  std::unique_ptr<TDateRange> datum_;
  // The customer macros as registered: the set the customer source moves.
  std::vector<TBaseMacro*> klantMacros_;
  bool registered_ = false;
  int lastNumber_ = 0;
};

// Points macro groups of a handler at a preview's objects for the scope and
// back at the handler's own when it ends, also through an exception.
class TMacroBronGuard {
 public:
  explicit TMacroBronGuard(TMacrohandler& handler) : handler_(handler) {}
  ~TMacroBronGuard();
  TMacroBronGuard(const TMacroBronGuard&) = delete;
  TMacroBronGuard& operator=(const TMacroBronGuard&) = delete;

  void SetKlantSource(TMacroBron getter);
  void SetProjectSource(TMacroBron getter);
  void SetPersSource(TMacroBron getter);
  void SetFactuurSource(TMacroBron getter);
  void SetFactuurBedragSource(std::function<bool()> metBtw, TObject* form);

 private:
  TMacrohandler& handler_;
  bool klant_ = false;
  bool project_ = false;
  bool pers_ = false;
  bool factuur_ = false;
  bool bedrag_ = false;
};
