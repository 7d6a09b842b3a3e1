// The staff list as paragraphs with tab stops: a header and one row per
// staff member (name, street, postcode, place, phones and social-fiscal
// number), the longer texts shortened to their columns.
// Thread-safety: none needed beyond the staff members read.
#pragma once

#include <vector>

#include "UI/printpreview/core/alineaModelU.h"
#include "UI/printpreview/core/meetstaatOpbouwU.h"

class Tpersoneel;

void BouwPersoneelLijst(const std::vector<Tpersoneel*>& personeel, const TPasTekst& pas,
                        TAlineaModel& model);
