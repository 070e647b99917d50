/*
 * Finds and adds a unit's conversion links; a found pointer leads into the list, so a later
 * AddLink may invalidate it.
 */
#include "tapecalc/unit.h"

const TUnit::Link *TUnit::FindLink(const TUnit *target) const
{
    for (const Link &link : m_links) {
        if (link.Target == target)
            return &link;
    }
    return nullptr;
}

bool TUnit::AddLink(TUnit *target, const QString &factor)
{
    if (target == this || FindLink(target))
        return false;
    m_links.append(Link{factor, target});
    return true;
}

