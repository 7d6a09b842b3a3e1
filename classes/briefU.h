// Letter templates as far as their stored rows go: the settings of a
// template, its rich-text parts (read on first use), its user copy, and the
// handler that holds all templates of a session. The documents layer derives
// the letter kinds (their part counts, their editors and previews).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/IDObject.h"

struct TFormClassInfo;

class TBrief : public TNamedIdObject {
  ZYL_CLASS(TBrief, TNamedIdObject)
 public:
  TBrief() : TBrief(-1, true) {}
  TBrief(int id, bool visible) : TNamedIdObject(id, visible) {}

  // The id the letter's class is registered under.
  int ClassID() override;
  // The number of rich-text parts of the letter kind.
  virtual int GetPartCount() const { return 1; }

  // The name shown in menus; a stored template without one reads it from
  // its row.
  std::string GetMenuNaam();

  // ---- Settings ----
  // The forms of the user interface that edit and show the template (kept,
  // never looked into, by this layer); none for a template without.
  const TFormClassInfo* GetEditorForm() const { return editorForm_; }
  void SetEditorForm(const TFormClassInfo* form) { editorForm_ = form; }
  const TFormClassInfo* GetViewerForm() const { return viewerForm_; }
  void SetViewerForm(const TFormClassInfo* form) { viewerForm_ = form; }
  const std::string& GetDefaultDir() const { return defaultDir_; }
  void SetDefaultDir(const std::string& dir) { defaultDir_ = dir; }
  const std::string& GetDefaultBestandnaam() const { return defaultBestandnaam_; }
  void SetDefaultBestandnaam(const std::string& name);
  bool IsBewerkbaar() const { return bewerkbaar_; }
  void SetBewerkbaar(bool flag);
  bool IsVoorIeder() const { return voorIeder_; }
  void SetVoorIeder(bool flag);
  bool IsNieuwePagina() const { return nieuwePagina_; }
  void SetNieuwePagina(bool flag);
  // The main window's tabs that offer the template: bit 0 calculation, 1
  // orders, 2 invoices; the check flags in the same bits.
  uint8_t GetTabFlags() const { return tabFlags_; }
  void SetTabFlags(uint8_t flags);
  uint8_t GetCheckFlags() const { return checkFlags_; }
  void SetCheckFlags(uint8_t flags) { checkFlags_ = flags; }

  // ---- Rich-text parts ----
  // Part i, read from the template's row on first use.
  const std::string& GetTekst(int i);
  void SetTekst(int i, const std::string& text);
  // As read: not needing saving.
  void SetTeksten(std::vector<std::string> teksten);
  bool TekstenGeladen() const { return tekstenGeladen_; }
  // Empty parts in the kind's number, to be read again.
  void WisTeksten();

  // Drops the parts, so that they are read from the template's current row.
  void load() override;
  void update() override;

 private:
  void Markeer();

  const TFormClassInfo* editorForm_ = nullptr;
  const TFormClassInfo* viewerForm_ = nullptr;
  std::string defaultDir_;
  std::string defaultBestandnaam_;
  bool bewerkbaar_ = true;
  bool voorIeder_ = false;
  bool nieuwePagina_ = false;
  uint8_t tabFlags_ = 0;
  uint8_t checkFlags_ = 0;
  std::vector<std::string> teksten_;
  bool tekstenGeladen_ = false;
};

ZYL_DECLARE_LISTS_FROM(TBrief, TNamedIDlist)

// The session's letter templates, owned.
class TBriefHandler : public TObject {
  ZYL_CLASS(TBriefHandler, TObject)
 public:
  TBrief* AddBrief(TBrief* brief) { return brieven_.Add(brief); }
  TBrief* FindBriefById(int id) const;
  int Count() const { return brieven_.Count(); }
  TBrief* Get(int i) const { return brieven_.Get(i); }

 private:
  TBriefListO brieven_;
};
