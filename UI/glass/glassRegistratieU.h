// Registers the glass forms under the class ids and names the rest of the
// program asks the registry for (the glass information, the glass wizard).
#pragma once

void RegisterGlassForms();
