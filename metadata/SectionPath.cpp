#include "metadata/SectionPath.h"

#include <cstring>

namespace Tavil::Document {

namespace {

bool isTrimmed(char c)
{
    // The C locale's white space, spelled out so no locale can change it.
    return c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

QByteArray GetNativeSecName(const char* path)
{
    if (!path)
        return {};
    const char* begin = path;
    const char* end = path + std::strlen(path);
    while (begin < end && isTrimmed(*begin))
        ++begin;
    while (end > begin && isTrimmed(end[-1]))
        --end;
    return QByteArray(begin, end - begin);
}

} // namespace Tavil::Document
