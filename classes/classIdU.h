// Class ids of the data classes and the Dutch class names used in messages.
#pragma once

#include <string>

#include "All/zylBase.h"

// "Artikel", "Artikelprijs", "Fabrikant"; any other class the text
// "Onbekende class in classToStringNL".
std::string classToStringNL(TClass cls);
