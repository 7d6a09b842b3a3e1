// The form registry.
#include "UI/formRegistryU.h"

#include <algorithm>
#include <map>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/classIdU.h"

namespace {

// Keeps form classes under two keys, id and name, and turns either back into a class from which a
// form can be created and run. Registration fills both maps; lookups by id try the non-visual
// classes and three fixed ones before the registered forms. The registered class pointers are
// stored as given, so they must outlive the registry.
struct TFormRegistry {
  std::map<int, TFormClass> byId;
  std::map<std::string, TFormClass, std::less<>> byName;
  // The non-visual classes answered as form classes without a factory.
  std::map<int, std::unique_ptr<TFormClassInfo>> noUI;

  void Add(TFormClass cls) {
    if (cls->ClassId != -1) byId[cls->ClassId] = cls;
    byName[cls->Name] = cls;
  }
};

TFormRegistry& Registry() {
  // Made on first use and never freed, so it exists however early a registration comes.
  static TFormRegistry* registry = new TFormRegistry;
  return *registry;
}

}  // namespace

void RegisterFormClass(TFormClass cls) {
  ZYL_ASSERT(cls != nullptr, "geen formulierklasse om te registreren");
  Registry().Add(cls);
}

TFormClass FindFormClass(int classId) {
  TFormRegistry& r = Registry();
  if (TClass cls = classIdToClassNoUI(classId, false); cls != nullptr) {
    // Made once per id and kept, so repeated lookups answer the same pointer and it stays valid.
    auto& info = r.noUI[classId];
    if (info == nullptr)
      info = std::make_unique<TFormClassInfo>(TFormClassInfo{cls->name, nullptr, classId, nullptr});
    return info.get();
  }
  // The classes behind these ids are no TObjects here (a grid widget, Qt's
  // images): they are answered by name, without a factory.
  static const TFormClassInfo kSortGrid{"TSortGrid", nullptr, 1001, nullptr},
      kJpeg{"TJPEGImage", nullptr, 1055, nullptr}, kBitmap{"TBitmap", nullptr, 1056, nullptr};
  for (const TFormClassInfo* known : {&kSortGrid, &kJpeg, &kBitmap})
    if (known->ClassId == classId) return known;
  auto it = r.byId.find(classId);
  return it == r.byId.end() ? nullptr : it->second;
}

TFormClass ClassIdToFormClass(int classId) {
  TFormClass cls = FindFormClass(classId);
  if (cls == nullptr) ShowMessageFmtBeep("Kan class niet vinden voor classId: %d", classId);
  return cls;
}

TFormClass FindFormClassByName(std::string_view name) {
  TFormRegistry& r = Registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<TFormClass> RegisteredFormClasses() {
  std::vector<TFormClass> classes;
  for (const auto& [name, cls] : Registry().byName)
    if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
  return classes;
}

std::unique_ptr<TZylBaseForm> CreateFormOfClass(TFormClass cls, QWidget* owner) {
  if (cls == nullptr || cls->Create == nullptr) return nullptr;
  return std::unique_ptr<TZylBaseForm>(cls->Create(owner));
}

int ExecuteFormByName(std::string_view name, QWidget* owner) {
  TFormClass cls = FindFormClassByName(name);
  ZYL_ASSERT(cls != nullptr, "geen formulier geregistreerd als " + std::string(name));
  // The form is destroyed on return, also when it has an owner.
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, owner);
  ZYL_ASSERT(form != nullptr, "formulier " + std::string(name) + " kan niet gemaakt worden");
  return form->ShowModal();
}
