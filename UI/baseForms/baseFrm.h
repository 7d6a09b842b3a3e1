// The base of every window of the program: its class id (by which stored
// settings, help requests and the form registry name it), the one-time
// initialisation after the first activation, remembered settings and bounds
// in a memento, the read-only mode with its caption suffix, web help, window
// fitting, a small progress window of its own, and the shared icon lists.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "All/zylMoney.h"
#include "UI/baseForms/formScaleU.h"
#include "classes/memento/memento.h"
#include "compon/gridSettingsU.h"
#include "compon/imageListU.h"
#include "compon/pendingEditU.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"

class QLineEdit;
class QCheckBox;
class TXAlignEdit;
class TProgressForm;
class TZylBaseForm;

// A form class, known without an instance: its name, its parent class, its
// class id and a factory (nullptr for an abstract class).
struct TFormClassInfo {
  const char* Name;
  const TFormClassInfo* Parent;
  int ClassId;
  TZylBaseForm* (*Create)(QWidget* owner);
};
using TFormClass = const TFormClassInfo*;
bool FormClassInheritsFrom(TFormClass cls, TFormClass base);
// The class id asked of a class; a class without one of its own shows
// "Er is nog geen classID voor %s gedefinieerd" and answers -1.
int FormClassID(TFormClass cls);

namespace zyl_detail {
template <class T>
TZylBaseForm* CreateForm(QWidget* owner) {
  if constexpr (std::is_constructible_v<T, QWidget*> && !std::is_abstract_v<T>)
    return new T(owner);
  else
    return nullptr;
}
}  // namespace zyl_detail

// In every form class: ZYL_FORM(TName, TParent, class id); -1 for a class
// without a class id of its own.
#define ZYL_FORM(Name, Parent, Id)                                         \
 public:                                                                   \
  static TFormClass StaticFormClass() {                                    \
    static const TFormClassInfo info{#Name, Parent::StaticFormClass(), Id, \
                                     &zyl_detail::CreateForm<Name>};       \
    return &info;                                                          \
  }                                                                        \
  TFormClass FormClass() const override {                                  \
    return StaticFormClass();                                              \
  }                                                                        \
                                                                           \
 private:

class TZylBaseForm : public QDialog {
 public:
  static TFormClass StaticFormClass();
  virtual TFormClass FormClass() const { return StaticFormClass(); }

  explicit TZylBaseForm(QWidget* owner = nullptr);
  ~TZylBaseForm() override;

  // ---- Virtual operations ----
  virtual void GetRightControl(QWidget*& control, int& margin) {
    control = nullptr;
    margin = 0;
  }
  virtual void GetBottomControl(QWidget*& control, int& margin) {
    control = nullptr;
    margin = 0;
  }
  virtual std::string GetExtraHelpParams() { return ""; }
  // "helpNr=<class id>&extraParams=<extra>".
  virtual std::string GetHelpQuery();
  // Opens the web help in the desktop's browser; a failure is shown.
  virtual void ShowWebHelp();
  virtual void UpdateReadOnlyCaption();
  // True: the form always takes the whole work area; false: it remembers its
  // position and size.
  virtual bool FillsWorkArea() { return true; }
  virtual bool RestoreLayout() { return false; }
  // Fetches the form's memento (class id, -1).
  virtual void LoadSettings();
  virtual void SaveSettings() {}
  virtual bool GetModified() { return modified_; }
  virtual void SetModified(bool value) { modified_ = value; }
  virtual void ArrangeControls() {}
  virtual bool SaveData() { return true; }
  // Edits read-only, check boxes and combo boxes disabled (or the opposite).
  virtual void SetControlsReadOnly(bool value);
  // The one-time set-up, run after the first activation.
  virtual void Initialise() {}
  virtual bool IsMainForm() { return false; }
  virtual bool GetReadOnly() { return readOnly_; }
  virtual void SetReadOnly(bool value);
  // The form's class id; see FormClassID.
  int GetClassID() const { return FormClassID(FormClass()); }

  // Per kind of control, for descendants that treat one kind differently.
  virtual void SetEditReadOnly(QLineEdit* edit, bool value);
  virtual void SetAlignEditReadOnly(TXAlignEdit* edit, bool value);
  virtual void SetCheckBoxReadOnly(QCheckBox* box, bool value);

  // ---- For descendants ----
  void LoadBounds();
  void SaveBounds();
  void FitToContents();
  // The window at least as large as its content needs (its layout's minimum
  // size hint; a window that keeps its own size, at the design's size: its
  // size hint), within the work area; the user cannot make it smaller than
  // the least; controls placed by hand inside their panels with the room
  // their texts need. Runs when the form is first shown, and after
  // remembered bounds are applied.
  void KeepContentWhole();
  // Remembered bounds were applied: the size is the user's, not the design's.
  void SetBoundsRemembered() { boundsRemembered_ = true; }
  // The scale the design's pixels were shown at (see formScaleU.h), for
  // forms that place controls by hand when they are resized.
  const TFontScale& DesignScale() const { return designScale_; }
  // Stores the pending cell edit of the grid that holds the focus.
  void CommitGridEdit();
  static std::string ReadOnlySuffix();
  void AddReadOnlySuffix();
  // The form's own progress window, the given per cent of its width.
  void ShowProgress(const std::string& caption, int widthPercent);
  void StepProgress(const std::string& message, float percent);
  void CloseProgress();
  TProgressForm* ProgressForm() const;
  int FrameHeight() const;
  // Centres the painted buttons and push buttons of the container vertically.
  static void CenterButtonsVertically(QWidget* container);
  // The disabled images of a tool bar's actions (nullptr: every tool bar
  // directly on the form) from the shared disabled icons.
  void SetToolbarDisabledImages(QToolBar* toolbar);
  static void SetMenuImages(QMenuBar* menu);
  static void ShowPercentDiff(QWidget* label, TMoney newAmount, TMoney oldAmount);
  static void ShowPercentDiffColored(QWidget* label, TZylColor riseColor, TMoney newAmount,
                                     TMoney oldAmount, TZylColor fallColor);

  // The minimum size the user may drag the window to; -1: none.
  int MinTrackWidth() const { return minTrackWidth_; }
  int MinTrackHeight() const { return minTrackHeight_; }
  void SetMinTrackSize(int width, int height);

  bool Initialised() const { return initialised_; }
  TMemento* Memento() const { return memento_; }
  // Runs the form modally through the modal runner; answers the modal result.
  int ShowModal();
  void setVisible(bool visible) override;
  // Ends a modal run with the result (the class library's ModalResult).
  void SetModalResult(int result) { done(result); }

  TActionList* BaseActions() const { return baseActions_; }
  TActionList* ActionList2() const { return actionList2_; }
  QWidget* HelpNetPanel() const { return pnlHelpNet_; }
  TZylImgButton* HelpNetButton() const { return btnHelpNet_; }

 protected:
  // The design's pixels were scaled to the font (once, before the form is
  // first shown); descendants scale the pixel values they keep themselves.
  virtual void DesignScaled(const TFontScale& scale) { (void)scale; }

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Activated();
  void GrowToHandPlacedContent();
  // Resizes the window; one on the screen (or placed) stays on the work area.
  void GrowTo(QSize wanted);
  void FirstActivate();
  // The design scaled to the form's font, then the content kept whole.
  void FitToFont();

  int minTrackWidth_ = -1;
  int minTrackHeight_ = -1;
  QPointer<TProgressForm> progress_;
  bool modified_ = false;
  bool initialised_ = false;
  TMemento* memento_ = nullptr;
  bool readOnly_ = false;
  bool shownBefore_ = false;
  bool boundsRemembered_ = false;
  TFontScale designScale_;
  TActionList* baseActions_;
  TActionList* actionList2_;
  QWidget* pnlHelpNet_;
  TZylImgButton* btnHelpNet_;
};

// A new action of the form's base list with its name and hint, kept in
// acties (the form's own list, for finding it by name).
QAction* NamedAction(TZylBaseForm& form, std::vector<QAction*>& acties, const char* naam,
                     const char* caption, const char* hint, std::function<void()> handler);
// The action of the name in the list; nullptr when none.
QAction* FindNamedAction(const std::vector<QAction*>& acties, const std::string& naam);

// The first pending-edit holder among the control and its parents.
TPendingEditHolder* EnclosingSortGrid(QWidget* control);

// A window's bottom row of buttons is made before the controls above it and
// so stands first in the tab order: a window that opens on "Afbreken" loses
// what is typed to a space or Enter there. This puts the focus on the area's
// own first control (of a row of choices, the one chosen), unless it already
// stands on a visible control of the area that is not an unchosen choice.
void FocusAreaFirst(QWidget* window, QWidget* area);

// Cell comparisons for a grid's custom sort; -1, 0 or 1.
int CompareNumericCells(const std::string& a, const std::string& b);
int CompareDateCells(const std::string& a, const std::string& b);
int CompareAmountCells(const std::string& a, const std::string& b);
