// zyl-schema: lays out the program catalogue zyl1 and the user database zyl2
// from the schema, writes dbVersion.dat and, when asked, loads the demo
// catalogue. The installation step calls it once, on first run:
//   zyl-schema <zyl1-folder> <zyl2-folder> [--demo <demo-folder>]
// A folder that already holds tables is refused, so existing data stays.
#include <exception>
#include <iostream>
#include <string>

#include "DataAccess/zylDatabaseMaker.h"
#include "dbengine/dataset/sessions.h"

int main(int argc, char** argv) {
  const bool demo = argc == 5 && std::string(argv[3]) == "--demo";
  if (argc != 3 && !demo) {
    std::cerr << "Gebruik: zyl-schema <map zyl1> <map zyl2> [--demo <map demogegevens>]\n";
    return 2;
  }
  int rc = 0;
  try {
    MakeDatabases(argv[1], argv[2]);
    if (demo) LoadDemoCatalogue(argv[1], argv[2], argv[4]);
  } catch (const std::exception& e) {
    std::cerr << "zyl-schema: " << e.what() << '\n';
    rc = 1;
  }
  Sessions().FreeAll();
  return rc;
}
