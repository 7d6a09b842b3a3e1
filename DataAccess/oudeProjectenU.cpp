// The old-projects check: the settings block and the offer at close-down.
#include "DataAccess/oudeProjectenU.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionU.h"
#include "classes/projectU.h"
#include "platform/scopeGuard.h"

namespace {

constexpr size_t kInitialised = 0, kMinimumLeeftijd = 4, kAan = 8, kLaatsteControle = 16,
                 kInterval = 24;

uint64_t ReadLittleEndian(const TOldPrjsBlock& block, size_t offset, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | block[offset + size_t(i)];
  return value;
}

void WriteLittleEndian(TOldPrjsBlock& block, size_t offset, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    block[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

TOudeProjectenSettings TOudeProjectenSettings::Read(const TOldPrjsBlock& block) {
  TOudeProjectenSettings s;
  s.initialised = block[kInitialised] != 0;
  s.minimumLeeftijd = int(int32_t(uint32_t(ReadLittleEndian(block, kMinimumLeeftijd, 4))));
  s.aan = block[kAan] != 0;
  s.laatsteControle = std::bit_cast<double>(ReadLittleEndian(block, kLaatsteControle, 8));
  s.interval = int(int32_t(uint32_t(ReadLittleEndian(block, kInterval, 4))));
  return s;
}

void TOudeProjectenSettings::Write(TOldPrjsBlock& block) const {
  block[kInitialised] = initialised ? 1 : 0;
  WriteLittleEndian(block, kMinimumLeeftijd, uint32_t(int32_t(minimumLeeftijd)), 4);
  block[kAan] = aan ? 1 : 0;
  WriteLittleEndian(block, kLaatsteControle, std::bit_cast<uint64_t>(laatsteControle), 8);
  WriteLittleEndian(block, kInterval, uint32_t(int32_t(interval)), 4);
}

bool TOldPrjsInFacturenHandler::IsValid(const TOudeProjectenSettings& s, TDateTime now) {
  // A NaN date compares false everywhere: it is neither empty nor positive.
  bool dateOk =
      s.laatsteControle <= now && (s.laatsteControle == EmptyDate || s.laatsteControle > 0);
  return dateOk && s.minimumLeeftijd > 0 && s.interval > 0;
}

void TOldPrjsInFacturenHandler::LoadSettings() {
  block_ = session_.GetOldPrjsSettings();
  settings_ = TOudeProjectenSettings::Read(block_);
  if (!settings_.initialised) settings_ = GetDefaults();
}

void TOldPrjsInFacturenHandler::StoreSettings() {
  settings_.Write(block_);
  session_.SetOldPrjsSettings(block_);
}

int TOldPrjsInFacturenHandler::EditSettings(uint8_t (&block)[32]) {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface voor de instellingen");
  return gSessionUI->EditOudeProjectenSettings(block);
}

int TOldPrjsInFacturenHandler::Run() {
  TDateTime now = clock_();
  LoadSettings();
  if (!IsValid(settings_, now)) settings_ = GetDefaults();
  if (settings_.laatsteControle > now || settings_.laatsteControle < 0)
    settings_.laatsteControle = EmptyDate;
  if (!settings_.aan || now - settings_.laatsteControle <= settings_.interval) return 0;

  TProjectList alle, kandidaten;
  session_.GetOpgeleverdeProjecten(alle);
  TDateTime today = std::trunc(now);
  for (int i = 0; i < alle.Count(); ++i) {
    TProject* p = alle.Get(i);
    TDateTime start = std::trunc(p->GetStartDatum());
    // A start date after today is no age at all.
    if (start <= today && DaysBetween(today, start) >= settings_.minimumLeeftijd) kandidaten.Add(p);
  }
  if (kandidaten.Count() == 0) return 0;

  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om oude projecten aan te bieden");
  int gekozen = 0;
  auto sluit = platform::OnExit([] { gSessionUI->FreeOudeProjectenForm(); });
  if (IsOkOrYes(gSessionUI->KiesOudeProjecten(kandidaten, settings_.minimumLeeftijd))) {
    TProjectList* keuze = gSessionUI->GetGekozenOudeProjecten();
    if (keuze != nullptr && keuze->Count() > 0) {
      session_.MoveToArchief(*keuze);
      gekozen = keuze->Count();
    }
    settings_.laatsteControle = now;
    StoreSettings();
  }
  return gekozen;
}

int RunOldProjectsCheck(TOudeProjectenSession& session) {
  TOldPrjsInFacturenHandler handler(session);
  return handler.Run() > 0 ? 1 : 2;
}

namespace {

class TSessionOudeProjecten : public TSessionOudeProjectenCheck, public TOudeProjectenSession {
 public:
  TSessionOudeProjecten(TZylSession& session, std::function<void(TProjectList&)> opgeleverd,
                        std::function<void(TProjectList&)> naarArchief)
      : session_(session),
        opgeleverd_(std::move(opgeleverd)),
        naarArchief_(std::move(naarArchief)) {}

  void Run() override { RunOldProjectsCheck(*this); }
  TOldPrjsBlock GetOldPrjsSettings() override { return session_.Settings().GetOldPrjsSettings(); }
  void SetOldPrjsSettings(const TOldPrjsBlock& block) override {
    session_.Settings().SetOldPrjsSettings(block);
  }

  void GetOpgeleverdeProjecten(TProjectList& list) override {
    if (opgeleverd_) return opgeleverd_(list);
    if (session_.Data() == nullptr) return;
    for (int i = 0; i < session_.ProjectCount(); ++i) {
      TProject* p = session_.GetProject(i);
      if (p->GetProjectState() == 2 || p->IsRegiewerk()) list.Add(p);
    }
  }

  void MoveToArchief(TProjectList& projecten) override {
    if (naarArchief_) return naarArchief_(projecten);
    ZYL_ASSERT(session_.Data() != nullptr, "geen gegevens om projecten te archiveren");
    session_.Data()->ArchiveerProjecten(projecten);
    // The objects say what their rows say, so that a later save of one of
    // them cannot take it out of the archive again.
    for (int i = 0; i < projecten.Count(); ++i)
      if (projecten.Get(i)->GetID() != -1) projecten.Get(i)->SetInArchief(true);
  }

 private:
  TZylSession& session_;
  std::function<void(TProjectList&)> opgeleverd_, naarArchief_;
};

}  // namespace

std::unique_ptr<TSessionOudeProjectenCheck> NewSessionOudeProjectenCheck(
    TZylSession& session, std::function<void(TProjectList&)> opgeleverd,
    std::function<void(TProjectList&)> naarArchief) {
  return std::make_unique<TSessionOudeProjecten>(session, std::move(opgeleverd),
                                                 std::move(naarArchief));
}
