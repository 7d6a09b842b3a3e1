// The small controls the settings and old-projects dialogs share: a plain-text
// label (texts may come from data) and a push button that never turns into
// the dialog's default.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <string>

QLabel* SettingsLabel(const std::string& text, QWidget* parent);
// The button of the caption with its object name, at the size given (none: its own).
QPushButton* SettingsButton(const std::string& caption, QWidget* parent, const char* name,
                            int width = 0);
