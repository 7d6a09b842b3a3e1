// PNG pictures held as numbered resources (see platform/resources.h).
#pragma once

#include <QImage>

// A missing resource raises EResNotFound; data that is no PNG picture
// raises EZylException.
QImage LoadPngResource(int resourceNumber);
