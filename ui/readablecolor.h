#pragma once
// Text colours that can be read on a given background.
#include <QColor>

namespace vantle {

// The contrast of two colours as the web's accessibility guidelines measure
// it: from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The preferred colour where it reads on the background (4.5:1 or more),
// otherwise black or white, whichever stands out more.
QColor readableOn(const QColor& background, const QColor& preferred);

} // namespace vantle
