// The writers of the catalogue items both catalogues hold.
#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionDataU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/producentKolommen.h"
#include "classes/bewerkingU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/systeemU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

const char* const kProducentTabel = "producent";
const char* const kSysteemTabel = "systeem";
const char* const kSysteemBewerkingTabel = "bewerkingenVoorSystemen";

int CatalogueOfOrigin(uint8_t origin) {
  return origin == OriginGebruiker ? kZyl2 : kZyl1;
}

// The object id the operation rows of the system carry.
int SysteemRijId(const TSysteem& s) {
  return TKluisData::ToObjectId(s.DbId(), CatalogueOfOrigin(s.GetOrigin()));
}

void SysteemWaarden(const TSysteem& s, std::vector<std::string>& names,
                    std::vector<TDbValue>& values) {
  bool nieuwbouw = false;
  const std::string code = TKluisData::SplitSysteemCode(s.GetCode(), nieuwbouw);
  names = {"code", "Nieuwbouw", "progID", "kortTekst", "langTekst", "ondergrondID", "toon"};
  values = {code,         nieuwbouw,        s.GetProgId(),
            s.GetName(),  s.GetLangtekst(), TKluisData::GetIdOrNone(s.GetOndergrond()),
            s.IsVisible()};
}

void WriteSysteem(TKluisData& data, const TSysteem& s, int catalogue) {
  ZYL_ASSERT(s.GetID() >= 0, "WriteSysteem van een niet opgeslagen systeem");
  if (catalogue == kZyl2)
    ZYL_ASSERT(s.GetOrigin() == OriginGebruiker && s.GetUserId() >= 0,
               "WriteSysteem: zyl2 zonder gebruikers-id");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  SysteemWaarden(s, names, values);
  data.UpdateRecord(catalogue, kSysteemTabel, catalogue == kZyl1 ? s.GetID() : s.GetUserId(), names,
                    values);
}

TSysteem& OwnerSysteem(const TSysteemBewerking& op) {
  auto* s = dynamic_cast<TSysteem*>(op.GetOwner());
  ZYL_ASSERT(s != nullptr && s->GetID() >= 0, "systeembewerking zonder opgeslagen systeem");
  return *s;
}

// Every column the loader reads, with progID and toon.
void ProducentWaarden(const Tproducent& p, std::vector<std::string>& names,
                      std::vector<TDbValue>& values) {
  names = {"progID", "toon"};
  values = {p.GetProgId(), p.IsVisible()};
  for (const TProducentKolom& k : kProducentKolommen) {
    names.push_back(k.name);
    values.push_back(k.get(KolomObject(p, k)));
  }
}

void WriteProducent(TKluisData& data, const Tproducent& p, int catalogue) {
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ProducentWaarden(p, names, values);
  data.UpdateRecord(catalogue, kProducentTabel, p.DbId(), names, values);
}

}  // namespace

void TKluisData::SaveNewProducent(Tproducent& p) {
  ZYL_ASSERT(p.GetID() == -1, "SaveNewProducent van een opgeslagen fabrikant");
  const int catalogue = IsInvoerModus() ? kZyl1 : kZyl2;
  ZYL_ASSERT(p.GetOrigin() == catalogue, "SaveNewProducent: herkomst en catalogus verschillen");
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  ProducentWaarden(p, names, values);
  int id = -1;
  InsertRecord(catalogue, kProducentTabel, names, values, id);
  p.SetID(ToObjectId(id, catalogue));
  ZYL_ASSERT(catalogue == kZyl1 ? p.GetID() < kUserIdOffset : p.GetID() >= kUserIdOffset,
             "SaveNewProducent: id buiten de catalogus");
}

void TKluisData::UpdateProducent(Tproducent& p) {
  ZYL_ASSERT(p.GetID() >= 0, "UpdateProducent van een niet opgeslagen fabrikant");
  if (IsInvoerModus()) {
    ZYL_ASSERT(p.GetOrigin() == OriginProgramma, "UpdateProducent: gebruikersitem in invoermodus");
    WriteProducent(*this, p, kZyl1);
    return;
  }
  if (p.GetOrigin() == OriginProgramma) {
    // The first change of a program supplier: it becomes the user copy of
    // itself, a new zyl2 row whose progID names the program supplier, so
    // that the next load merges it again. It keeps its program id.
    const int userId = NewRecordId(kProducentTabel, kZyl2);
    p.SetUserId(userId);
    p.SetOrigin(OriginGebruiker);
    p.SetOrigId(p.GetID());
  }
  WriteProducent(*this, p, kZyl2);
  p.SetNeedsSaving(false);
}

void TKluisData::DeleteProducent(Tproducent& p) {
  ZYL_ASSERT(!IsInvoerModus(), "DeleteProducent in de invoermodus");
  ZYL_ASSERT(p.GetID() >= 0, "DeleteProducent van een niet opgeslagen fabrikant");
  DeleteRecord(kProducentTabel, p.GetOrigin() == OriginGebruiker ? kZyl2 : kZyl1, p.DbId());
}

std::string TKluisData::JoinSysteemCode(const std::string& code, bool nieuwbouw) {
  return (nieuwbouw ? "N" : "O") + TrimUpper(code);
}

std::string TKluisData::SplitSysteemCode(const std::string& code, bool& nieuwbouw) {
  const std::string t = TrimUpper(code);
  nieuwbouw = !t.empty() && t[0] == 'N';
  return t.empty() ? t : t.substr(1);
}

void TKluisData::LoadSysteemBewerkingen(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "LoadSysteemBewerkingen van een niet opgeslagen systeem");
  if (s.GetOndergrond() == nullptr) return;
  const int catalogue = CatalogueOfOrigin(s.GetOrigin());
  TKluisQuery& q = GetPooledQuery(23, {SysteemRijId(s)}, catalogue);
  try {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const int bewerkingId = q.FieldByName("bewerkingID").AsInteger();
      ZYL_ASSERT(bewerkingId < kUserIdOffset, "systeembewerking met een gebruikersbewerking");
      TBewerking* bewerking = SessionData().GetBewerkingById(bewerkingId);
      if (bewerking == nullptr) continue;
      const int id = ToObjectId(q.FieldByName("id").AsInteger(), catalogue);
      ZYL_ASSERT(id >= 0, "systeembewerking met een negatief id");
      auto* op = new TSysteemBewerking(id, true);
      op->SetOrigin(catalogue);
      op->SetBewerking(bewerking);
      op->SetOrder(q.FieldByName("volgNr").AsInteger());
      s.AddSysteemBewerking(op, false);
      op->SetNeedsSaving(false);
    }
  } catch (...) {
    q.Close();
    ReleasePooledQuery(q);
    throw;
  }
  q.Close();
  ReleasePooledQuery(q);
}

void TKluisData::SaveNewSysteemBewerking(TSysteemBewerking& op) {
  ZYL_ASSERT(op.GetID() == -1 && op.GetBewerking() != nullptr,
             "SaveNewSysteemBewerking van een opgeslagen systeembewerking");
  const TSysteem& s = OwnerSysteem(op);
  const int catalogue = IsInvoerModus() ? kZyl1 : CatalogueOfOrigin(s.GetOrigin());
  int id = -1;
  InsertRecord(catalogue, kSysteemBewerkingTabel, {"systeemID", "bewerkingID", "volgNr"},
               {SysteemRijId(s), op.GetBewerking()->GetID(), op.GetOrderNr()}, id);
  op.SetID(ToObjectId(id, catalogue));
  op.SetOrigin(catalogue);
  op.SetNeedsSaving(false);
}

void TKluisData::UpdateSysteemBewerking(TSysteemBewerking& op) {
  ZYL_ASSERT(op.GetID() >= 0 && op.GetBewerking() != nullptr,
             "UpdateSysteemBewerking zonder id of bewerking");
  const TSysteem& s = OwnerSysteem(op);
  UpdateRecord(CatalogueOfOrigin(op.TIDObject::GetOrigin()), kSysteemBewerkingTabel, op.DbId(),
               {"systeemID", "bewerkingID", "volgNr"},
               {SysteemRijId(s), op.GetBewerking()->GetID(), op.GetOrderNr()});
}

void TKluisData::DeleteSysteemBewerking(TSysteemBewerking& op) {
  DeleteById(op.DbId(), kSysteemBewerkingTabel, IsInvoerModus() ? kZyl1 : kZyl2,
             "Kan systeembewerking met ID:%d niet wissen");
}

void TKluisData::SaveNewSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() == -1, "SaveNewSysteem van een opgeslagen systeem");
  const int catalogue = IsInvoerModus() ? kZyl1 : CatalogueOfOrigin(s.GetOrigin());
  std::vector<std::string> names;
  std::vector<TDbValue> values;
  SysteemWaarden(s, names, values);
  int id = -1;
  InsertRecord(catalogue, kSysteemTabel, names, values, id);
  s.SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
  s.SetID(ToObjectId(id, catalogue));
  s.SetUserId(catalogue == kZyl2 ? id : -1);
  s.SetOrigId(catalogue == kZyl2 ? -1 : id);
  s.SetNeedsSaving(false);
}

void TKluisData::UpdateSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "UpdateSysteem van een niet opgeslagen systeem");
  if (IsInvoerModus()) {
    ZYL_ASSERT(s.GetOrigin() == OriginProgramma, "UpdateSysteem: gebruikerssysteem in invoermodus");
    WriteSysteem(*this, s, kZyl1);
    return;
  }
  if (s.GetOrigin() == OriginGebruiker) {
    WriteSysteem(*this, s, kZyl2);
    return;
  }
  // The first change of a program system: a user copy in a zyl2 row of its
  // own with its operations; the object then stands for that row and keeps
  // its program id, its operations being those of the copy.
  std::unique_ptr<TIDObject> made = s.CopyAsUserItem();
  auto* copy = static_cast<TSysteem*>(made.get());
  ZYL_ASSERT(copy->GetID() == -1, "de kopie van een systeem heeft al een id");
  const int userId = NewRecordId(kSysteemTabel, kZyl2);
  copy->SetUserId(userId);
  copy->SetID(ToObjectId(userId, kZyl2));
  copy->SetOrigId(s.GetID());
  WriteSysteem(*this, *copy, kZyl2);
  copy->SaveBewerkingen();
  s.ClearChildGroup(0);
  for (int i = 0; i < copy->SysteemBewerkingCount(); ++i) {
    TSysteemBewerking* from = copy->GetSysteemBewerking(i);
    auto* op = new TSysteemBewerking(from->GetID(), true);
    op->SetOrigin(OriginGebruiker);
    op->SetBewerking(from->GetBewerking());
    op->SetOrder(from->GetOrderNr());
    s.AddSysteemBewerking(op, false);
    op->SetNeedsSaving(false);
  }
  s.SetOrigin(OriginGebruiker);
  s.SetUserId(userId);
  s.SetOrigId(s.GetID());
  s.SetNeedsSaving(false);
}

void TKluisData::DeleteSysteem(TSysteem& s) {
  ZYL_ASSERT(s.GetID() >= 0, "DeleteSysteem van een niet opgeslagen systeem");
  DeleteById(s.DbId(), kSysteemTabel, CatalogueOfOrigin(s.GetOrigin()),
             "Kan systeem met ID: %d niet vinden");
}
