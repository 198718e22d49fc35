/*
 * Builds caption text for a layout's flats and notch from its keepout and notch fields.
 * outlineClauses joins the clauses and flatText words each flat, asking sidedFlats about the whole
 * layout, so two flats both show their angle.
 */
#include "planning/flattext.h"

#include "planning/lengthtext.h"

namespace vantle::planning {

bool sidedFlats(const Layout& l) { return l.keepout == Keepout::Flat && (l.flatSide != Side::Bottom || l.secondaryFlat); }

std::string flatText(const Layout& l, const Flat& flat)
{
    const std::string length = millimetreText(flat.lengthUm) + " mm";
    return sidedFlats(l) ? length + " at " + std::to_string(angleOf(flat.side)) : length;
}

std::string outlineClauses(const Layout& l)
{
    std::string text;
    // The first flat has no Flat of its own in the layout, so one is made here from keepoutUm,
    // which holds a length for a flat but a depth for a notch.
    if (l.keepout == Keepout::Flat) text += ", flat " + flatText(l, {l.keepoutUm, l.flatSide});
    if (l.keepout == Keepout::Flat && l.secondaryFlat) text += ", secondary flat " + flatText(l, *l.secondaryFlat);
    if (l.keepout == Keepout::Notch) text += ", notch keep-out " + millimetreText(l.keepoutUm) + " mm";
    if (l.notch) text += ", notch at " + std::to_string(l.notch->angle);
    if (l.notch && l.notch->zoneUm) text += ", notch zone " + millimetreText(l.notch->zoneUm) + " mm";
    return text;
}

} // namespace vantle::planning
