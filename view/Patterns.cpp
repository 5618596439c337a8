/*
 * Fills 64 x 64 textures with two colours by testing one bit of the texel coordinates, the period
 * being a power of two.
 */
#include "view/Patterns.h"

#include "view/Texture.h"

#include <cstring>

namespace Tavil::GPU {

namespace {

template <class Pick>
void generate(cTexture2D& texture, Pick pick)
{
    texture.Init(64, 64, TexFmt_BGRA8, TexAddr_Repeat, false, TexFilter_Nearest, TexFilter_Nearest);
    sTexLockInfo lock;
    if (!texture.Lock(lock, 0))
        return;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column) {
            const quint32 texel = pick(row, column);
            std::memcpy(lock.bits + row * lock.pitch + column * 4, &texel, 4);
        }
    texture.Unlock(lock);
}

} // namespace

// Doubles while twice the period still fits: size 5 gives 1, 2, 4 and stops there because 4 > 5 /
// 2.
int patternPeriod(int size, int cap)
{
    int period = 1;
    while (period <= size / 2 && period < cap)
        period *= 2;
    return period;
}

void GenerateChess(cTexture2D& texture, int size, const QColor& first, const QColor& second)
{
    const int p = patternPeriod(size, 32);
    const quint32 a = first.rgba();
    const quint32 b = second.rgba();
    generate(texture, [&](int r, int c) { return ((r & p) == 0) != ((c & p) == 0) ? a : b; });
}

void GenerateDiagonal(cTexture2D& texture, int size, const QColor& first, const QColor& second)
{
    const int p = patternPeriod(size, 16);
    const quint32 a = first.rgba();
    const quint32 b = second.rgba();
    // Adding 63 keeps i - j from going negative; 2 * p is at most 32 and divides 64, so the
    // stripes join where the texture repeats.
    generate(texture, [&](int i, int j) { return ((i - j + 63) & p) != 0 ? b : a; });
}

} // namespace Tavil::GPU
