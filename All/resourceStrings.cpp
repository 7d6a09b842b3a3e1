// Numbered text blocks: the line rules and the block parser.
#include "All/resourceStrings.h"

#include <memory>

#include "All/zylMoney.h"
#include "All/zylText.h"

namespace {
// Cuts a plain text into numbered blocks and appends one item per block to a list.
// LoadResourceStrings drives this: ResourceLineId finds the headers, StripLineComment cleans the
// lines between them, and InitFromLines of the new item takes the finished block.
constexpr int kNoId = -10;
}

void TResourceString::InitFromLines(int id, const TXStringList& lines) {
  Id = id;
  Text = lines.Text();
}

TResourceString* TResourceStringList::FindById(int id) const {
  for (TResourceString* item : *this)
    if (item->Id == id) return item;
  return nullptr;
}

int ResourceLineId(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return kNoId;
  int id;
  return TryStrToInt(TrimText(line.substr(0, colon)), id) ? id : kNoId;
}

bool IsResourceHeader(std::string_view line) {
  // Other negative numbers do count as headers, so "-3:" reaches the loader's assertion instead of
  // passing as block text.
  return ResourceLineId(line) != kNoId;
}

std::string StripLineComment(std::string_view line) {
  return StripAfterDoubleSlash(line);
}

void TrimTrailingBlankLines(TXStringList& lines) {
  TrimTrailingEmptyLines(lines);
}

void LoadResourceStrings(const TXStringList& lines, TClass itemClass, TTypedList& list) {
  ZYL_ASSERT(itemClass != nullptr && itemClass->InheritsFrom(TResourceString::StaticClass()),
             "LoadResourceStrings needs a TResourceString class");
  int i = 0;
  const int n = lines.Count();
  while (i < n && IsBlank(StripLineComment(lines[i])))
    ++i;
  while (i < n) {
    const int id = ResourceLineId(lines[i]);
    ZYL_ASSERT(id != kNoId, "Numbered text: '" + lines[i] + "' is no block header");
    ZYL_ASSERT(id >= 0, "Numbered text: negative block number in '" + lines[i] + "'");
    TXStringList block;
    // The step past the header comes first; otherwise the header would end its own block and the
    // outer loop would never advance.
    for (++i; i < n && !IsResourceHeader(lines[i]); ++i) {
      std::string line = StripLineComment(lines[i]);
      if (IsNotBlank(line)) block.Add(line);
    }
    TrimTrailingBlankLines(block);
    std::unique_ptr<TObject> obj(itemClass->CreateInstance());
    ZYL_ASSERT(obj != nullptr, std::string("Cannot create an instance of ") + itemClass->name);
    static_cast<TResourceString*>(obj.get())->InitFromLines(id, block);
    // The item is released only after Add has returned, so an exception before that still frees
    // it.
    list.Add(obj.get());
    obj.release();
  }
}
