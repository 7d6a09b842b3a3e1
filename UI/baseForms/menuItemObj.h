// A menu item that carries an object (not owned), so that one click handler
// can serve many items and learn from the item which object it stands for.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <functional>
#include <string>

#include "All/zylBase.h"

class TMenuItemObj : public QAction {
 public:
  explicit TMenuItemObj(QObject* parent = nullptr) : QAction(parent) {}
  // Enables the item and sets caption, object and click handler; a missing
  // handler is an assertion failure.
  void Setup(const std::string& caption, TObject* obj, std::function<void(TMenuItemObj&)> onClick);
  TObject* fObj = nullptr;

 private:
  std::function<void(TMenuItemObj&)> onClick_;
  bool connected_ = false;
};
