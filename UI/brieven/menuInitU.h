// The letter menus of the windows that show customers and staff: a print
// menu with the letters that suit the window's object, and a document menu
// that opens a document saved for a letter. A builder belongs to its window
// (which owns it); choosing an entry keeps its letter and runs it.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "All/zylBase.h"

class TBrief;
class TIDObject;
class TProject;
class QWidget;

// The letter's preview, by the letter's viewer class in the form registry,
// owned by the window; it is told the letter's id (property "briefId") and
// the object's (property "objectId", -1 for none). Its modal result.
int RunBriefPreview(TBrief& brief, TIDObject* object, QWidget* owner);

// The document window on a file, editable, for the session's current
// project when metProject (properties "bestand" and "metProject").
int OpenRtfDocument(const std::string& bestand, bool metProject, QWidget* owner);

// The open dialog on an .rtf file in the folder; the chosen file, "" when
// none.
std::string KiesRtfBestand(const std::string& map, const std::string& filter);

class TBaseMenuInit {
 public:
  // brieven: the session's letters, in their order; owner: the window.
  TBaseMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner);
  virtual ~TBaseMenuInit();

  // Builds the menu into the parent before the item at position (at the end
  // when there is none); answers the root.
  virtual QMenu* BuildMenu(QMenu* parent, int position);
  virtual void Run() {}
  // Keeps the letter and, when there is one, runs it.
  virtual void KiesBrief(TBrief* brief);

  // One entry for the letter: enabled, its caption the letter's menu name
  // (with its id in the data-entry mode).
  QAction* AddBrief(QMenu* menu, TBrief* brief);
  // The shown letters of the classes (not of an excluded class).
  void AddBrieven(QMenu* menu, const std::vector<TClass>& klassen,
                  const std::vector<TClass>& uitgezonderd = {});
  void AddBriefList(QMenu* menu, const std::vector<TBrief*>& brieven);

  QMenu* RootMenu() const { return root_; }
  TBrief* GekozenBrief() const { return gekozen_; }
  // The entries of the root menu, in order.
  std::vector<QAction*> Items() const;

 protected:
  QMenu* MaakRoot(QMenu* parent, int position, const std::string& caption);
  QWidget* Owner() const { return owner_; }

 private:
  std::vector<TBrief*> brieven_;
  bool invoerModus_;
  QPointer<QWidget> owner_;
  QPointer<QMenu> root_;
  TBrief* gekozen_ = nullptr;
};

// "Print overzicht" with the customer letters, run for the window's
// selected customer.
class TKlantenMenuInit : public TBaseMenuInit {
 public:
  // geselecteerd: the customers window's selected customer.
  TKlantenMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner,
                   std::function<TIDObject*()> geselecteerd);
  QMenu* BuildMenu(QMenu* parent, int position) override;
  void Run() override;

 private:
  std::function<TIDObject*()> geselecteerd_;
};

// "Print" with the staff letters except the week statements.
class TPersoneelMenuInit : public TBaseMenuInit {
 public:
  using TBaseMenuInit::TBaseMenuInit;
  QMenu* BuildMenu(QMenu* parent, int position) override;
  void Run() override;
};

// "Open document": a document saved for the chosen letter opens editable.
class TBaseDocMenuInit : public TBaseMenuInit {
 public:
  // The chosen file in the folder ("" when none was chosen).
  using TBestandKiezer = std::function<std::string(const std::string& map)>;
  // Told the chosen letter first.
  using TNotify = std::function<void(TBrief* brief)>;

  TBaseDocMenuInit(std::vector<TBrief*> brieven, bool invoerModus, QWidget* owner,
                   std::string overzichtenDir);
  QMenu* BuildMenu(QMenu* parent, int position) override;
  void Run() override;

  TNotify OnNotify;
  // By default the open dialog on "Overzichten (*.rtf)".
  TBestandKiezer KiesBestand;

 protected:
  virtual TClass BriefKlasse() const = 0;

 private:
  std::string overzichtenDir_;
};

class TKlantenDocMenuInit : public TBaseDocMenuInit {
 public:
  using TBaseDocMenuInit::TBaseDocMenuInit;

 protected:
  TClass BriefKlasse() const override;
};

class TPersoneelDocMenuInit : public TBaseDocMenuInit {
 public:
  using TBaseDocMenuInit::TBaseDocMenuInit;

 protected:
  TClass BriefKlasse() const override;
};
