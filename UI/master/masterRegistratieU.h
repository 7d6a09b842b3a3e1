// Registers the master-data forms. The article window itself comes with the
// master-data forms; so far this folder holds only its editor base, which
// is embedded and has no class id of its own.
#pragma once

void RegisterMasterForms();
