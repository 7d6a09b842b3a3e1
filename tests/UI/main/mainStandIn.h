// A plain form registered under a window's name for a test's time, so that
// the main window's tests see what the window hands the forms it opens.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "UI/formRegistryU.h"

inline TZylBaseForm* MakeMainStandInForm(QWidget* owner) {
  return new TZylBaseForm(owner);
}

class TMainStandIn {
 public:
  explicit TMainStandIn(const char* name) : before_(FindFormClassByName(name)) {
    RegisterFormClass(&Info(name));
  }
  // The form registered before comes back. A name nothing had keeps the
  // stand-in: the registry cannot forget a name, and an entry of its own
  // lives as long as the registry, so the next test never meets a form
  // class that is gone.
  ~TMainStandIn() {
    if (before_ != nullptr) RegisterFormClass(before_);
  }
  TMainStandIn(const TMainStandIn&) = delete;
  TMainStandIn& operator=(const TMainStandIn&) = delete;

 private:
  static TFormClassInfo& Info(const char* name) {
    static std::map<std::string, std::unique_ptr<TFormClassInfo>> infos;
    std::unique_ptr<TFormClassInfo>& info = infos[name];
    if (info == nullptr)
      info = std::make_unique<TFormClassInfo>(
          TFormClassInfo{name, TZylBaseForm::StaticFormClass(), -1, &MakeMainStandInForm});
    return *info;
  }

  TFormClass before_;
};
