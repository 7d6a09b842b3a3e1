// Loading PNG resources.
#include "All/widgets/pngResource.h"

#include "All/zylFormat.h"
#include "All/zylShell.h"
#include "platform/resources.h"

// Looks up the bytes stored under a number and has Qt decode them, so a caller gets either a
// decoded picture or an exception that names the number.
QImage LoadPngResource(int resourceNumber) {
  std::optional<std::string_view> bytes = platform::FindResource(resourceNumber);
  if (!bytes) throw EResNotFound(Format("Resource %d not found", resourceNumber));
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()), "PNG"))
    throw EZylException(Format("Resource %d bevat geen geldige PNG-afbeelding", resourceNumber));
  return image;
}
