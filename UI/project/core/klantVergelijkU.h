// Whether the customer dialog changed anything: every field the dialog
// edits, compared exactly (the customer's own comparison leaves out the code
// and the VAT number and reads names without case, so an edit of those alone
// would be lost).
// Thread-safety: none needed (pure functions).
#pragma once

#include "classes/klantU.h"

bool KlantVeldenGelijk(const TKlant& a, const TKlant& b);
