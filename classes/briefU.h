// Letter templates: the settings of a template, its rich-text parts (read on
// first use), its user copy, the letter kinds with their class ids, and the
// handler that holds all templates of a session. Which preview shows a letter
// and which editor designs it is the user interface's business: the letter
// only keeps the form classes and hands itself to the session's user
// interface when it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/IDObject.h"

struct TFormClassInfo;
class TBriefList;

// Every letter keeps room for this many rich-text parts.
inline constexpr int kBriefDefaultStreamCount = 2;
// The built-in invoice letter that exists without any stored template.
inline constexpr int kIngebouwdeFactuurBriefId = -100;

class TBrief : public TNamedIdObject {
  ZYL_CLASS(TBrief, TNamedIdObject)
 public:
  TBrief() : TBrief(-1, true) {}
  TBrief(int id, bool visible);

  // The id the letter's class is registered under; a kind without an id of
  // its own answers the id object's (a warning and -1).
  int ClassID() override;
  std::string GetTableName() override { return "rtftekst"; }
  virtual int DefaultStreamCount() const { return kBriefDefaultStreamCount; }
  // The number of rich-text parts of the letter kind: 1 for the kinds with
  // one part, 2 for the kinds whose parts are stored as they come.
  virtual int GetPartCount() const { return 1; }

  // The name shown in menus; a stored template without one reads it from
  // its row, leaving the needs-saving flag alone.
  std::string GetMenuNaam();
  // The program template this one is a user copy of (its own id for a
  // program template), -1 for none.
  void SetProgId(int id);

  // ---- Settings ----
  // The forms of the user interface that edit and show the template (kept,
  // never looked into, by this layer); none for a template without.
  const TFormClassInfo* GetEditorForm() const { return editorForm_; }
  void SetEditorForm(const TFormClassInfo* form);
  const TFormClassInfo* GetViewerForm() const { return viewerForm_; }
  // The preview's class id as the template's row names it (-1 for none):
  // what a letter prints is its preview's, so the menus tell the letters of
  // one kind apart by it.
  int GetViewerClassId() const { return viewerClassId_; }
  void SetViewerForm(const TFormClassInfo* form, int classId = -1);
  const std::string& GetDefaultDir() const { return defaultDir_; }
  void SetDefaultDir(const std::string& dir);
  const std::string& GetDefaultBestandnaam() const { return defaultBestandnaam_; }
  void SetDefaultBestandnaam(const std::string& name);
  bool IsBewerkbaar() const { return bewerkbaar_; }
  void SetBewerkbaar(bool flag);
  bool IsVoorIeder() const { return voorIeder_; }
  void SetVoorIeder(bool flag);
  bool IsNieuwePagina() const { return nieuwePagina_; }
  void SetNieuwePagina(bool flag);
  // The main window's tabs that offer the template: bit 0 calculation, 1
  // orders, 2 invoices. The check flags (program templates only): bit 0
  // quotation, 1 order, 2 invoices.
  uint8_t GetTabFlags() const { return tabFlags_; }
  void SetTabFlags(uint8_t flags);
  void SetTabbladen(uint8_t flags) { SetTabFlags(flags); }
  uint8_t GetCheckFlags() const { return checkFlags_; }
  void SetCheckFlags(uint8_t flags) { checkFlags_ = flags; }
  // The folder of saved documents: the overviews folder (a separator added
  // unless it is empty) followed by the template's own folder.
  std::string GetDocumentFolder(const std::string& overzichtenDir) const;

  // ---- Rich-text parts ----
  // Part i, read from the template's row on first use.
  const std::string& GetTekst(int i);
  void SetTekst(int i, const std::string& text);
  // As read: not needing saving.
  void SetTeksten(std::vector<std::string> teksten);
  // Copies of all parts (read first), and all parts replaced (needing saving).
  std::vector<std::string> CopyTeksten();
  void SetStreams(const std::vector<std::string>& teksten);
  // Takes the other letter's parts (read first).
  void AssignStreams(TBrief& other);
  bool TekstenGeladen() const { return tekstenGeladen_; }
  // Empty parts in the kind's number, to be read again.
  void WisTeksten();

  // Settings and parts of another letter, byte for byte.
  void Assign(const TIDObject* other) override;
  // Drops the parts, so that they are read from the template's current row.
  void load() override;
  // Writes the template when it needs saving.
  void update() override;

  // ---- Running ----
  // Runs the letter for the object (a project, project part or invoice):
  // nothing happens for a letter without a preview; otherwise the object is
  // kept while the letter runs (the preview reads it through
  // GetToonObject) and 2 is answered.
  virtual int Show(TIDObject* object);
  // The letter's run; the base kinds are run by their own previews, which
  // other windows open, and answer 1.
  virtual int Execute() { return 1; }
  // The object of the running Show; nullptr outside it.
  TIDObject* GetToonObject() const { return toonObject_; }

 private:
  void Markeer();

  const TFormClassInfo* editorForm_ = nullptr;
  const TFormClassInfo* viewerForm_ = nullptr;
  int viewerClassId_ = -1;
  std::string defaultDir_;
  std::string defaultBestandnaam_;
  bool bewerkbaar_ = true;
  bool voorIeder_ = false;
  bool nieuwePagina_ = false;
  uint8_t tabFlags_ = 0;
  uint8_t checkFlags_ = 0;
  std::vector<std::string> teksten_;
  bool tekstenGeladen_ = false;
  TIDObject* toonObject_ = nullptr;
};

// ---- The letter kinds ----
// ZYL_BRIEF_KIND(name, parent, class id, parts): the class id is 0 for a kind
// without one of its own; parts 0 keeps the parent's count.
#define ZYL_BRIEF_KIND(Name, Parent, Id, Parts)                                               \
  class Name : public Parent {                                                                \
    ZYL_CLASS(Name, Parent)                                                                   \
   public:                                                                                    \
    static constexpr int kClassId = Id;                                                       \
    Name() = default;                                                                         \
    Name(int id, bool visible) : Parent(id, visible) {}                                       \
    int ClassID() override { return Id != 0 ? Id : Parent::ClassID(); }                       \
    int GetPartCount() const override { return Parts != 0 ? Parts : Parent::GetPartCount(); } \
  };

ZYL_BRIEF_KIND(TKlantBrief, TBrief, 3007, 1)
ZYL_BRIEF_KIND(TPersoneelBrief, TBrief, 3030, 1)
ZYL_BRIEF_KIND(TWeekStaatBrief, TPersoneelBrief, 0, 0)
ZYL_BRIEF_KIND(TWeekStaatBriefNone, TWeekStaatBrief, 3037, 0)
ZYL_BRIEF_KIND(TWeekStaatBriefWeek, TWeekStaatBrief, 3038, 0)
ZYL_BRIEF_KIND(TWeekStaatBriefMonth, TWeekStaatBrief, 3039, 0)
ZYL_BRIEF_KIND(TProducentBrief, TBrief, 3031, kBriefDefaultStreamCount)
ZYL_BRIEF_KIND(TManagementBrief, TBrief, 0, 2)
ZYL_BRIEF_KIND(TOverzichtUrenTeGaanBrief, TManagementBrief, 3050, 0)
ZYL_BRIEF_KIND(TProjectenResultaatBrief, TBrief, 3052, 1)
ZYL_BRIEF_KIND(TProjectenResultaatGroupByKlantBrief, TBrief, 3053, 1)
ZYL_BRIEF_KIND(TFacturenOverzichtBrief, TBrief, 3057, 2)

// Project letters run through the session's user interface, which fills
// the letter's preview for the object.
class TProjectBrief : public TBrief {
  ZYL_CLASS(TProjectBrief, TBrief)
 public:
  TProjectBrief() = default;
  TProjectBrief(int id, bool visible) : TBrief(id, visible) {}
  int GetPartCount() const override { return DefaultStreamCount(); }
  int Execute() override;
};

ZYL_BRIEF_KIND(TbonBrief, TProjectBrief, 0, 0)
ZYL_BRIEF_KIND(TWerkbonBrief, TbonBrief, 3040, 0)
ZYL_BRIEF_KIND(TMeerMinderWerkBon, TbonBrief, 3041, 0)
ZYL_BRIEF_KIND(TOpleveringBon, TbonBrief, 3042, 0)
ZYL_BRIEF_KIND(TOpleveringBonRegiewerk, TbonBrief, 3048, 0)
ZYL_BRIEF_KIND(TCalcBrief, TProjectBrief, 3033, 0)
ZYL_BRIEF_KIND(TOfferteBrief, TCalcBrief, 3051, 0)
ZYL_BRIEF_KIND(TOpmerkingenProjectBrief, TCalcBrief, 3060, 0)
ZYL_BRIEF_KIND(TMeetstaatBrief, TProjectBrief, 3032, 0)
ZYL_BRIEF_KIND(TverbruikBrief, TProjectBrief, 0, 0)
ZYL_BRIEF_KIND(TVerbruikProjectBrief, TverbruikBrief, 3043, 0)
ZYL_BRIEF_KIND(TverbruikProjectExternBrief, TVerbruikProjectBrief, 3059, 0)

// Invoice letters run for one invoice; the time-and-material ones run as
// project letters from the menu.
class TFactuurBrief : public TProjectBrief {
  ZYL_CLASS(TFactuurBrief, TProjectBrief)
 public:
  TFactuurBrief() = default;
  TFactuurBrief(int id, bool visible) : TProjectBrief(id, visible) {}
  // Whether the letter menu opens the project's invoices window for it.
  virtual bool IsPerFactuur() const { return true; }
  // The object must be an invoice (assertion).
  int Show(TIDObject* factuur) override;
  int Execute() override;
};

ZYL_BRIEF_KIND(TMeerwerkFactuurBrief, TFactuurBrief, 3058, 0)
class TRegieFactuurBrief : public TFactuurBrief {
  ZYL_CLASS(TRegieFactuurBrief, TFactuurBrief)
 public:
  static constexpr int kClassId = 3045;
  TRegieFactuurBrief() = default;
  TRegieFactuurBrief(int id, bool visible) : TFactuurBrief(id, visible) {}
  int ClassID() override { return kClassId; }
  bool IsPerFactuur() const override { return false; }
};
class TRegieFactuurUitgebreidBrief : public TFactuurBrief {
  ZYL_CLASS(TRegieFactuurUitgebreidBrief, TFactuurBrief)
 public:
  static constexpr int kClassId = 3049;
  TRegieFactuurUitgebreidBrief() = default;
  TRegieFactuurUitgebreidBrief(int id, bool visible) : TFactuurBrief(id, visible) {}
  int ClassID() override { return kClassId; }
  bool IsPerFactuur() const override { return false; }
};
ZYL_BRIEF_KIND(TOfferteFactuurBriefOld, TFactuurBrief, 3035, 0)
ZYL_BRIEF_KIND(TDeelFactuurBriefOLD, TFactuurBrief, 3044, 0)
ZYL_BRIEF_KIND(THoofdFactuurBriefNew, TFactuurBrief, 3054, 0)
ZYL_BRIEF_KIND(TDeelFactuurBriefNew, TFactuurBrief, 3055, 0)
ZYL_BRIEF_KIND(TOngedeeldeFactuurBriefNew, TFactuurBrief, 3056, 0)
ZYL_BRIEF_KIND(TAanmaningBrief, TFactuurBrief, 3036, 0)

#undef ZYL_BRIEF_KIND

// Registers every letter kind under its stored class id (an older id, 3034,
// names the time-and-material invoice letter too). Safe to call more than
// once and from the start-up of any layer.
void RegisterBriefKlassen();

ZYL_DECLARE_LIST(TBrief, TNamedIDlist)
ZYL_DECLARE_LISTO(TBrief)

// Sorts letters by menu name without regard to case.
void SortBrievenOpMenuNaam(TBriefList& list);

// The session's letter templates, owned.
class TBriefHandler : public TIDObject {
  ZYL_CLASS(TBriefHandler, TIDObject)
 public:
  TBriefHandler() = default;

  // The built-in invoice letter first, then the program's and the user's
  // templates from the data layer.
  void load() override;
  // Writes the customer and project letters that need saving.
  void update() override;

  // Appends the letter (owned from now on) and marks the handler changed.
  TBrief* AddBrief(TBrief* brief);
  // Appends every letter of a list that does not own them.
  void AddBrieven(TBriefList& brieven);
  int Count() const { return brieven_.Count(); }
  TBrief* Get(int i) const { return brieven_.Get(i); }

  // ---- Finders: the first letter that matches, nullptr when none ----
  TBrief* FindBriefById(int id) const;
  // Of the class or a descendant.
  TBrief* FindBriefByClass(TClass cls) const;
  TBrief* FindBriefByViewer(const TFormClassInfo* viewer) const;
  TBrief* FindBriefByClassId(int classId) const;
  TBrief* FindDeelFactuurBriefOLD() const {
    return FindBriefByClass(TDeelFactuurBriefOLD::StaticClass());
  }
  TBrief* FindOfferteFactuurBriefOld() const {
    return FindBriefByClass(TOfferteFactuurBriefOld::StaticClass());
  }
  TBrief* FindWerkbonBrief() const { return FindBriefByClass(TWerkbonBrief::StaticClass()); }

  // ---- Collectors: append to the caller's list in the handler's order ----
  void GetAlleBrieven(TBriefList& list) const;
  void GetBrievenOfClass(TClass cls, TBriefList& list) const;
  // Once per given class that a letter belongs to, so a letter can come twice.
  void GetBrievenOfClasses(const std::vector<TClass>& classes, TBriefList& list) const;
  // The time-and-material invoice letters (ids 302 and 331).
  void GetRegieFactuurBrieven(TBriefList& list) const;

 private:
  TBriefListO brieven_;
};
