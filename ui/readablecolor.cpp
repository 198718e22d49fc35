/*
 * Chooses a text colour by contrast: channels are made linear, weighted into a luminance, and two
 * luminances compared as a ratio.
 */
#include "ui/readablecolor.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

constexpr double kReadable = 4.5;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred)
{
    // Black on pure blue reaches only about 2.4, so it is refused; white reaches about 8.6 and is
    // returned instead.
    if (contrastRatio(background, preferred) >= kReadable) return preferred;
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

} // namespace vantle
