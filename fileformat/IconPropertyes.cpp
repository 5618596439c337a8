/*
 * Ranks thumbnail requests by visibility, index validity and finished thumbnails; equal requests
 * return false both ways, as a strict sort order needs.
 */
#include "fileformat/IconPropertyes.h"

namespace Tavil::Document::FileFormat {

namespace {

int progressRank(const IconPropertyes& r)
{
    return (r.hasSmall ? 1 : 0) + (r.hasLarge ? 2 : 0);
}

} // namespace

bool Greater(const PIconPropertyes& a, const PIconPropertyes& b)
{
    if (a->visible != b->visible)
        return a->visible;
    if (a->isValid() != b->isValid())
        return a->isValid();
    return progressRank(*a) < progressRank(*b);
}

} // namespace Tavil::Document::FileFormat
