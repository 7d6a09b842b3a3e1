// Conditional warnings: short explanations that forms show when a user first
// meets a feature, each of which the user can switch off for good (a byte
// per warning in the settings record).
// Thread-safety: the main thread only.
#pragma once

#include <string>
#include <vector>

#include "All/resourceStrings.h"

class QWidget;
class TBaseSessionUI;
class TZylSettingsRecord;

// The program's warnings (resource 10001): numbered text blocks, the first
// line the caption.
inline constexpr int kCondWarningsResource = 10001;
std::string CondWarningsText();

class TCondWarning : public TResourceString {
  ZYL_CLASS(TCondWarning, TResourceString)
};

class TCondWarnListO : public TTypedListOf<TCondWarning, TResourceStringList> {
  ZYL_CLASS(TCondWarnListO, TResourceStringList)
};

// The session's warnings with the switches of the settings record, shown
// through the session's user interface.
class TCondWarnings {
 public:
  TCondWarnings(TZylSettingsRecord& settings, TBaseSessionUI& ui);

  // Fills the list from the resource (once, at start-up).
  void InitCondWarnings();
  // nullptr for a number without a warning.
  TCondWarning* GetCondWarning(int n) const;
  // The caption (first line, trailing blanks removed) and the remaining
  // lines (trailing blanks removed); both empty for an unknown number.
  void GetCondWarningText(int n, TXStringList& lines, std::string& caption) const;
  // Shown only while warning n is switched on.
  void ShowCondWarning(int n, QWidget* owner);
  void ShowCondWarningText(const std::string& caption, const TXStringList& lines, QWidget* owner,
                           int n);
  void ShowCondWarningItems(const std::string& caption, const std::vector<std::string>& texts,
                            QWidget* owner, int n);
  bool IsCondWarningEnabled(int n) const;
  void SetCondWarningEnabled(int n, bool on);

 private:
  TZylSettingsRecord& settings_;
  TBaseSessionUI& ui_;
  TCondWarnListO list_;
};
