// Registers the master-data forms of this folder: the article window, its
// packaging dialog and the price grid with its percentage questions. The
// article editors are embedded, not opened through the registry.
#pragma once

void RegisterMasterForms();
