// Lays out the two databases from the schema (every table empty, dbVersion.dat
// beside zyl2) and loads the demo catalogue into them: what the installation
// step runs through the schema tool. Each call works through an engine
// session of its own.
#pragma once

#include <string>

#include "DataAccess/normenLoaderU.h"
#include "DataAccess/zylSchema.h"
#include "dbengine/dataset/fields.h"

// The dataset field type of a schema field kind.
TFieldType SchemaFieldType(TSchemaType type);

// Creates every table of the catalogue in the folder (made when missing).
// A folder that already holds table files is refused (EZylException), so
// existing data is never touched.
void CreateCatalogueTables(const std::string& folder, int catalogue);
// Writes dbVersion.dat in the zyl2 folder: exactly the version, no line break.
void WriteDbVersionFile(const std::string& zyl2Folder);
// Both folders are checked before anything is written.
void MakeDatabases(const std::string& zyl1Folder, const std::string& zyl2Folder);

// Appends the demo rows of demoFolder (zyl1.txt, zyl2.txt and the files they
// name) to the tables of the two databases. A line that does not fit its
// table raises EZylException naming file and line.
void LoadDemoCatalogue(const std::string& zyl1Folder, const std::string& zyl2Folder,
                       const std::string& demoFolder);

// True when the folder holds a table file (.dat, .idx, .blb, any case).
bool FolderHoldsTables(const std::string& folder);
