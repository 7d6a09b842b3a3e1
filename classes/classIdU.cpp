// Class ids of the data classes and the Dutch class names used in messages.
#include "classes/classIdU.h"

#include <string_view>

std::string classToStringNL(TClass cls) {
  // By name, so that this unit needs none of the catalogue classes.
  const std::string_view name = cls ? cls->name : "";
  if (name == "TArtikel") return "Artikel";
  if (name == "TArtikelPrijs") return "Artikelprijs";
  if (name == "Tproducent") return "Fabrikant";
  return "Onbekende class in classToStringNL";
}
