// The engine's verify of every table of a database folder, kept apart from
// the Qt headers (the engine's headers use the word Qt reserves, "slots").
#pragma once

#include <string>
#include <vector>

// The tables of the folder that the engine's verify does not call sound.
std::vector<std::string> UnsoundTables(const std::string& folder);
