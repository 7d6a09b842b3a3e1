// Numbered resources embedded in a program (raw data under a number):
// each program registers the bytes it carries under their numbers at start,
// and readers find them by number. The zip reader unpacks one entry of a zip
// archive held in memory, such as a resource.
// Thread-safety: register before other threads read; lookups may run anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// bytes must stay valid for the life of the program (static data); a second
// registration of a number replaces the first.
void RegisterResource(int number, std::string_view bytes);
std::optional<std::string_view> FindResource(int number);

// Registers at static initialisation: `static platform::ResourceRegistrar r(20001, data);`
struct ResourceRegistrar {
  ResourceRegistrar(int number, std::string_view bytes) { RegisterResource(number, bytes); }
};

enum class ZipEntryResult { Found, NotFound, BadArchive };

// Unpacks the entry of the archive whose name equals entryName without regard
// to case, either separator counting as "/". On BadArchive, error says why.
ZipEntryResult ReadZipEntry(std::string_view archive, const std::string& entryName,
                            std::string& contents, std::string& error);

}  // namespace platform
