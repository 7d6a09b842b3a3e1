// A stand-in for a window that a test's part of the program does not link:
// registered under that window's class name and id, a plain "Ok"/"Afbreken"
// dialog that answers the class it stands in for. The program registers
// every window for real; only tests need these.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/formRegistryU.h"

class TStandInForm : public TZylbaseDialogCancelOkForm {
 public:
  TStandInForm(TFormClass standsFor, QWidget* owner)
      : TZylbaseDialogCancelOkForm(owner), standsFor_(standsFor) {
    setWindowTitle(QString::fromUtf8(standsFor->Name));
    SetDesign(400, 160, 46);
  }
  TFormClass FormClass() const override { return standsFor_; }

 private:
  TFormClass standsFor_;
};

namespace stand_in_detail {

// Room for the demo letters' editors and viewers besides the windows.
constexpr std::size_t kPool = 80;

inline std::array<TFormClassInfo, kPool>& Pool() {
  static std::array<TFormClassInfo, kPool> pool{};
  return pool;
}
inline std::array<std::string, kPool>& Names() {
  static std::array<std::string, kPool> names;
  return names;
}

template <std::size_t I>
TZylBaseForm* Create(QWidget* owner) {
  return new TStandInForm(&Pool()[I], owner);
}

template <std::size_t... I>
constexpr std::array<TZylBaseForm* (*)(QWidget*), kPool> Factories(std::index_sequence<I...>) {
  return {&Create<I>...};
}

}  // namespace stand_in_detail

// Registers a stand-in under the name and class id (-1: by name only);
// answers its class. The same name again answers the stand-in made before.
inline TFormClass RegisterStandInForm(const std::string& name, int classId = -1) {
  using namespace stand_in_detail;
  static std::size_t used = 0;
  for (std::size_t i = 0; i < used; ++i)
    if (Names()[i] == name) {
      RegisterFormClass(&Pool()[i]);
      return &Pool()[i];
    }
  static constexpr auto factories = Factories(std::make_index_sequence<kPool>());
  ZYL_ASSERT(used < kPool, "te veel vervangende vensters");
  Names()[used] = name;
  Pool()[used] = {Names()[used].c_str(), TZylbaseDialogCancelOkForm::StaticFormClass(), classId,
                  factories[used]};
  RegisterFormClass(&Pool()[used]);
  return &Pool()[used++];
}
