/*
 * Builds labels and buttons for dialogs to place themselves; the parent passed in owns them under
 * Qt's rules.
 */
#include "UI/settings/settingsControlsU.h"

#include <algorithm>

#include "All/widgets/zylControls.h"

QLabel* SettingsLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QPushButton* SettingsButton(const std::string& caption, QWidget* parent, const char* name,
                            int width) {
  auto* button = new QPushButton(ToQString(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  // The width is a minimum: 80 asked with a hint of 110 gives 110, so the caption still fits.
  if (width > 0) button->resize(std::max(width, button->sizeHint().width()), 32);
  return button;
}
