#include "classes/briefU.h"

#include "DataAccess/ZylData.h"
#include "classes/classIdU.h"

int TBrief::ClassID() {
  return IdClassToClassId(ClassType());
}

std::string TBrief::GetMenuNaam() {
  if (GetName().empty() && GetID() >= 0) ZylData().LoadBriefMenuTekst(*this);
  return GetName();
}

void TBrief::Markeer() {
  SetNeedsSaving(true);
}

void TBrief::SetDefaultBestandnaam(const std::string& name) {
  SetIfChangedStr(name, defaultBestandnaam_, this);
}

void TBrief::SetBewerkbaar(bool flag) {
  SetIfChanged(flag, bewerkbaar_, this);
}

void TBrief::SetVoorIeder(bool flag) {
  SetIfChanged(flag, voorIeder_, this);
}

void TBrief::SetNieuwePagina(bool flag) {
  SetIfChanged(flag, nieuwePagina_, this);
}

void TBrief::SetTabFlags(uint8_t flags) {
  SetIfChanged(flags, tabFlags_, this);
}

const std::string& TBrief::GetTekst(int i) {
  ZYL_ASSERT(i >= 0 && i < GetPartCount(), "brief: deel buiten het aantal delen");
  if (!tekstenGeladen_ && GetID() >= 0) ZylData().LoadBriefTekst(*this);
  if (static_cast<int>(teksten_.size()) < GetPartCount()) teksten_.resize(GetPartCount());
  return teksten_[i];
}

void TBrief::SetTekst(int i, const std::string& text) {
  GetTekst(i);
  if (teksten_[i] == text) return;
  teksten_[i] = text;
  Markeer();
}

void TBrief::SetTeksten(std::vector<std::string> teksten) {
  teksten_ = std::move(teksten);
  teksten_.resize(GetPartCount());
  tekstenGeladen_ = true;
}

void TBrief::WisTeksten() {
  teksten_.assign(GetPartCount(), std::string());
  tekstenGeladen_ = false;
}

void TBrief::load() {
  WisTeksten();
  TNamedIdObject::load();
}

void TBrief::update() {
  ZylData().UpdateBrief(*this);
}

TBrief* TBriefHandler::FindBriefById(int id) const {
  return static_cast<TBrief*>(brieven_.FindByID(id));
}
