// Buffer growth, names and paths of the engine's small shared routines.
#include "dbengine/kluisUtils.h"

#include <unicode/unistr.h>

namespace kluis {

void GrowMem(int64_t size, int64_t granularity, std::vector<uint8_t>& buffer) {
  if (size < 1) {
    std::vector<uint8_t>().swap(buffer);
    return;
  }
  if (granularity < 1) granularity = 1;
  int64_t rounded = (size + granularity - 1) / granularity * granularity;
  if (static_cast<int64_t>(buffer.size()) < rounded) buffer.resize(static_cast<size_t>(rounded), 0);
}

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDelimiter(char c) {
  return c == '/' || c == '\\';
}
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b]))
    ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1]))
    --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  return TrimLeft(TrimRight(s));
}

std::string FoldName(std::string_view name) {
  return FoldCase(Trim(name));
}

std::string FoldCase(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.foldCase();
  std::string out;
  u.toUTF8String(out);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return FoldName(a) == FoldName(b);
}

std::string NormalizePathDelimiters(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string AddTrailingDelimiter(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string RemoveTrailingBackslash(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::string RemoveLeadingBackslash(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  if (!out.empty() && out.front() == '/') out.erase(0, 1);
  return out;
}

std::string StripBackslashes(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  size_t b = 0, e = out.size();
  while (b < e && out[b] == '/')
    ++b;
  while (e > b && out[e - 1] == '/')
    --e;
  return out.substr(b, e - b);
}

std::string RemoveTrailingDelimiters(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  while (!out.empty() && out.back() == '/')
    out.pop_back();
  return out;
}

bool HasPath(std::string_view name) {
  if (name.empty()) return true;
  for (char c : name)
    if (c == ':' || IsDelimiter(c)) return true;
  return false;
}

std::string ExtractFileName(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileDir(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

namespace {
// Position of the extension's '.' in the name, or npos when it has none.
size_t ExtensionStart(std::string_view name) {
  size_t dot = name.rfind('.');
  size_t delim = name.find_last_of("/\\");
  if (dot == std::string_view::npos) return dot;
  if (delim != std::string_view::npos && dot < delim) return std::string_view::npos;
  return dot;
}
}  // namespace

std::string RemoveExtension(std::string_view name, std::string_view extension) {
  size_t dot = ExtensionStart(name);
  if (dot == std::string_view::npos) return std::string(name);
  if (extension.empty() || SameName(name.substr(dot), extension))
    return std::string(name.substr(0, dot));
  return std::string(name);
}

std::string ForceExtension(std::string_view name, std::string_view oldExtension,
                           std::string_view newExtension) {
  std::string trimmed = Trim(name);
  size_t dot = ExtensionStart(trimmed);
  if (dot != std::string::npos && SameName(std::string_view(trimmed).substr(dot), oldExtension))
    trimmed.erase(dot);
  return trimmed + std::string(newExtension);
}

std::string ExtractTableName(std::string_view fileName, std::string_view extension) {
  return RemoveExtension(ExtractFileName(fileName), extension);
}

}  // namespace kluis
