// Work-profile lines: adding and finding the line of an operation on a
// building part.
#include "classes/profielU.h"

void TProfielRegel::SetArtikel(TArtikel* artikel) {
  if (artikel == artikel_) return;
  artikel_ = artikel;
  SetNeedsSaving(true);
}

TProfielRegel* Tprofiel::AddRegel(std::unique_ptr<TProfielRegel> regel) {
  if (regel->GetBewerking() == nullptr || regel->GetBouwdeel() == nullptr ||
      regel->GetArtikel() == nullptr)
    return nullptr;
  regel->SetProfiel(this);
  return regels_.Add(regel.release());
}

TProfielRegel* Tprofiel::FindRegel(const TBewerking* bewerking, const TBouwdeel* bouwdeel) const {
  if (bewerking == nullptr || bouwdeel == nullptr) return nullptr;
  for (TProfielRegel* regel : regels_)
    if (regel->GetBewerking() == bewerking && regel->GetBouwdeel() == bouwdeel) return regel;
  return nullptr;
}
