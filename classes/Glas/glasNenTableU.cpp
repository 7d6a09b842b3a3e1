// The wind-pressure table and its look-ups.
#include "classes/Glas/glasNenTableU.h"

#include <algorithm>

#include "All/zylText.h"
#include "classes/ports/glassStore.h"

TGlasKeuze MaakGlasKeuze(const TGlasLocatie& locatie, bool dubbelglas, bool figuratief,
                         uint8_t glassoort, float oppervlakte) {
  TGlasKeuze keuze;
  // Assigns only the base part, so the fields that TGlasKeuze adds keep their defaults until they
  // are set below.
  static_cast<TGlasLocatie&>(keuze) = locatie;
  keuze.dubbelglas = dubbelglas;
  keuze.figuratief = figuratief;
  keuze.glassoort = glassoort;
  keuze.oppervlakte = oppervlakte;
  return keuze;
}

void TGlasNenTable::Laad() {
  GlassStore().LoadGlasNenTabel(*this);
}

void TGlasNenTable::AddRij(std::unique_ptr<TGlasNenRow> rij) {
  rijen_.Add(rij.release());
}

void TGlasNenTable::AddNENRuit(std::unique_ptr<TNENRuit> ruit) {
  kolommen_.Add(ruit.release());
}

// The row must already be in the table, so rows are added before the keys that refer to them.
bool TGlasNenTable::AddRegioBebouwd(std::unique_ptr<TregioBebouwd> sleutel, int rijId) {
  TGlasNenRow* rij = GetRij(rijId);
  if (rij == nullptr) return false;
  sleutel->SetRij(rij);
  sleutels_.Add(sleutel.release());
  return true;
}

// Call this after the last key is added and before FindRij: adding a key only appends it. The
// comparison gives -1, 0 or 1, so heights 10 and 20 give 0 - 1 = -1.
void TGlasNenTable::SorteerSleutels() {
  sleutels_.Sort([](TregioBebouwd* a, TregioBebouwd* b) {
    return (a->GetHoogte() > b->GetHoogte()) - (a->GetHoogte() < b->GetHoogte());
  });
}

std::vector<int> TGlasNenTable::SleutelHoogtes() const {
  std::vector<int> hoogtes;
  for (TregioBebouwd* sleutel : sleutels_)
    hoogtes.push_back(sleutel->GetHoogte());
  // std::unique drops only neighbouring duplicates, so the heights must be sorted first.
  std::sort(hoogtes.begin(), hoogtes.end());
  hoogtes.erase(std::unique(hoogtes.begin(), hoogtes.end()), hoogtes.end());
  return hoogtes;
}

TGlasNenRow* TGlasNenTable::GetRij(int id) const {
  return static_cast<TGlasNenRow*>(rijen_.FindByID(id));
}

// Returns the first match, which is the lowest sufficient height only if the keys are sorted. With
// keys 10 and 20 and a request for 12, 10 > 11.99 fails and 20 matches; a request for exactly 10
// still takes key 10.
TGlasNenRow* TGlasNenTable::FindRij(int regio, bool bebouwd, int hoogte) const {
  for (TregioBebouwd* sleutel : sleutels_)
    if (sleutel->GetRegio() == regio && sleutel->IsBebouwd() == bebouwd &&
        sleutel->GetHoogte() > hoogte - 0.01)
      return sleutel->GetRij();
  return nullptr;
}

TGlasNenRow* TGlasNenTable::FindRijVoor(const TGlasLocatie& locatie) const {
  return FindRij(locatie.regio, locatie.bebouwd, locatie.hoogte);
}

// Compares the code text, whereas ZoekKolom compares only the plates.
bool TGlasNenTable::IsNENRuit(const TRuit* ruit) const {
  const std::string code = TrimUpper(ruit->GetCode());
  for (TRuit* kolom : kolommen_)
    if (TrimUpper(kolom->GetCode()) == code) return true;
  return false;
}

// Plate order counts: 3/4 does not equal 4/3.
bool TGlasNenTable::BladenGelijk(const TGlasBlad* a, const TGlasBlad* b) {
  if (a->GetAantalPlaten() != b->GetAantalPlaten()) return false;
  for (int i = 0; i < a->GetAantalPlaten(); ++i)
    if (a->GetPlaat(i)->GetDikte() != b->GetPlaat(i)->GetDikte()) return false;
  return true;
}

bool TGlasNenTable::PastOp(const TRuit* ruit, const TRuit* standaard) {
  // Equal counts keep the index valid for both panes in the loop.
  if (ruit->AantalBladen() != standaard->AantalBladen()) return false;
  for (int i = 0; i < ruit->AantalBladen(); ++i)
    if (!BladenGelijk(ruit->GetBlad(i), standaard->GetBlad(i))) return false;
  return true;
}

// The index also selects the area in a TGlasNenRow, so columns must be added in the order of those
// areas.
int TGlasNenTable::ZoekKolom(const TRuit* ruit) const {
  for (int i = 0; i < kolommen_.Count(); ++i)
    if (PastOp(ruit, kolommen_.Get(i))) return i;
  return -1;
}

TNENRuit* TGlasNenTable::ZoekNENRuit(const TRuit* ruit) const {
  const int kolom = ZoekKolom(ruit);
  return kolom < 0 ? nullptr : GetNENRuit(kolom);
}

void TGlasNenTable::GetKolommen(bool dubbelglas, bool gelaagd, TIntList& list) const {
  // Indexes are added in ascending order, after whatever the list already holds.
  for (int i = 0; i < kolommen_.Count(); ++i)
    if (kolommen_.Get(i)->IsDubbelGlas() == dubbelglas && kolommen_.Get(i)->IsGelaagd() == gelaagd)
      list.Add(i);
}
