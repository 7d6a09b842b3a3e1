#include "UI/calc/calcFotoU.h"

#include <mutex>
#include <string_view>

#include "All/widgets/pngResource.h"
#include "UI/formRegistryU.h"
#include "classes/calcElt.h"
#include "platform/resources.h"

namespace {

constexpr std::string_view kMetFotos(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x0a\x00\x00\x00"
    "\x0a\x08\x06\x00\x00\x00\x8d\x32\xcf\xbd\x00\x00\x00\x33\x49\x44\x41\x54\x78\xda\x63\x60\x20"
    "\x07\x88\x18\xe5\xfd\x87\x61\xbc\x92\xf8\x30\x58\xa1\x46\xde\x09\xbc\x18\xab\xc2\x67\x1f\xfe"
    "\xc3\x31\x41\x85\x20\x31\xa2\x14\x12\x65\x22\x5e\x37\x12\xe5\x6b\x62\x01\x00\x62\x44\xa1\xaa"
    "\x7a\x37\xe8\x23\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    108);
constexpr std::string_view kZonderFotos(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x0a\x00\x00\x00"
    "\x0a\x08\x06\x00\x00\x00\x8d\x32\xcf\xbd\x00\x00\x00\x27\x49\x44\x41\x54\x78\xda\x63\x60\x20"
    "\x07\x4c\x9b\x36\xed\x3f\x0c\xe3\x95\xc4\x87\xc1\x0a\x81\x80\x01\x1f\xa6\x5c\x21\xba\x18\x0d"
    "\xad\x26\xca\xd7\xc4\x02\x00\x05\x80\xd2\x2e\x23\x6e\x61\x08\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    96);

void RegistreerCalcFotoIconen() {
  static std::once_flag eenmaal;
  std::call_once(eenmaal, [] {
    platform::RegisterResource(20008, kMetFotos);
    platform::RegisterResource(20009, kZonderFotos);
  });
}

}  // namespace

const QImage& CalcFotoIcoon(bool heeftFotos) {
  RegistreerCalcFotoIconen();
  static const QImage met = LoadPngResource(20008), zonder = LoadPngResource(20009);
  return heeftFotos ? met : zonder;
}

bool ToonFotosVan(TCalcElt* element, QWidget* owner) {
  TFormClass cls = FindFormClassByName("TFotoForm");
  if (cls == nullptr) cls = FindFormClass(1146);
  if (cls == nullptr) return false;
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, owner);
  if (form == nullptr) return false;
  // The photo window takes its element from this property when it is run
  // through the registry.
  form->setProperty("component", QVariant::fromValue<void*>(static_cast<TObject*>(element)));
  form->ShowModal();
  return true;
}
