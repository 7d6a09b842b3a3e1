#include "documents/sessieMacrosU.h"

#include <memory>
#include <optional>

#include "DataAccess/zylSessionU.h"
#include "documents/macroHandlerU.h"

namespace {

struct TSessieMacroSlot {
  TZylSession* session = nullptr;
  std::unique_ptr<TMacrohandler> handler;
};

TSessieMacroSlot& SessieMacroSlot() {
  static TSessieMacroSlot current;
  return current;
}

// The macros register before the data layer opens: a logo asked for then
// is loaded when a letter first waits for it.
struct TSessieUitgesteldeLogo {
  int logoId = -1;
  TLogoCallback callback;
};

TLogoLevering SessieLogoLevering(TZylSession& session) {
  auto uitgesteld = std::make_shared<std::optional<TSessieUitgesteldeLogo>>();
  TLogoLevering levering;
  levering.laad = [&session, uitgesteld](int logoId, TLogoCallback callback) {
    uitgesteld->reset();
    if (session.Data() != nullptr)
      session.LoadLogo(logoId, std::move(callback));
    else
      *uitgesteld = TSessieUitgesteldeLogo{logoId, std::move(callback)};
  };
  levering.wacht = [&session, uitgesteld](const std::function<bool()>& klaar,
                                          std::chrono::milliseconds timeout) {
    if (uitgesteld->has_value()) {
      if (session.Data() == nullptr) return klaar();
      TSessieUitgesteldeLogo logo = std::move(**uitgesteld);
      uitgesteld->reset();
      session.LoadLogo(logo.logoId, std::move(logo.callback));
    }
    return session.MainThreadQueue().WaitFor(klaar, timeout);
  };
  return levering;
}

}  // namespace

TMacrohandler* SessionMacroHandler() {
  return SessieMacroSlot().handler.get();
}

void RegisterSessionMacros(TZylSession& session) {
  TMacroSessie sessie;
  sessie.licentieHouder = [&session]() -> TNawObject* { return &session.GetLicentieHouder(); };
  sessie.zylSoftware = [&session]() -> TNawObject* { return &session.GetZylSoftware(); };
  sessie.logoInDocumenten = [&session] {
    return session.Settings().GetFlag(settingsoffset::LogoInDocumenten);
  };
  sessie.logo = SessieLogoLevering(session);
  TSessieMacroSlot& current = SessieMacroSlot();
  current.handler.reset();
  current.session = &session;
  current.handler = std::make_unique<TMacrohandler>(std::move(sessie));
  current.handler->RegisterAll();
}

void FreeSessionMacroHandler(TZylSession& session) {
  TSessieMacroSlot& current = SessieMacroSlot();
  if (current.session != &session) return;
  current.handler.reset();
  current.session = nullptr;
}

namespace {
// The session asks for its macros at its start-up step and frees them when it
// goes; this unit is linked in wherever the handler is asked for.
const bool kSessieMacroHaakGezet = [] {
  SetSessieMacroHaak({RegisterSessionMacros, FreeSessionMacroHandler});
  return true;
}();
}  // namespace
