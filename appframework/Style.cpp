/*
 * Leaves widgets as they are, answers icon requests with a null icon and releases blocks through
 * free(), which accepts null.
 */
#include "appframework/Style.h"

#include <cstdlib>

namespace Tavil {

namespace Style {

void setTavilIcon(QAbstractButton*, const char*) {}

void setTavilShape(QWidget*, const char*) {}

QIcon iconByPrefix(const QString&)
{
    return QIcon();
}

} // namespace Style

void tileAwareDeallocate(void* block)
{
    std::free(block);
}

} // namespace Tavil
