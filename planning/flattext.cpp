#include "planning/flattext.h"

#include "planning/lengthtext.h"

namespace vantle::planning {

bool sidedFlats(const Layout& l) { return l.keepout == Keepout::Flat && (l.flatSide != Side::Bottom || l.secondaryFlat); }

std::string flatText(const Layout& l, const Flat& flat)
{
    const std::string length = millimetreText(flat.lengthUm) + " mm";
    return sidedFlats(l) ? length + " at " + std::to_string(angleOf(flat.side)) : length;
}

} // namespace vantle::planning
