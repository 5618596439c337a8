/*
 * Checks the pixel helpers for textures, the pool of temporary buffers and the 2D texture class
 * built on them. The helpers are tested on plain memory: format conversion, the search for uniform
 * images and averaging for mip levels. The texture tests need a GL context and follow one path:
 * Init sets size and format, Lock hands out memory, Unlock uploads it, and the texels are read
 * back from GL. Some tests switch off a capability of the card for their scope to reach the
 * software fallbacks.
 */
#include "tests/support/CriticalLog.h"
#include "ViewTestSupport.h"

#include "view/GL.h"
#include "view/GPUCaps.h"
#include "view/GrowHeap.h"
#include "view/Patterns.h"
#include "view/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavil::GPU;
using Tavil::Detail::SizeT;

namespace {

// Fills a whole-texture lock with one 32-bit texel everywhere.
void fill32(sTexLockInfo& lock, quint32 texel)
{
    // The texels in a row come from the pitch and not from the width, so this is meant for 32-bit
    // formats only.
    for (int y = 0; y < lock.rows; ++y)
        for (int x = 0; x < lock.pitch / 4; ++x)
            std::memcpy(lock.bits + y * lock.pitch + x * 4, &texel, 4);
}

// Reads level 0 as words of the form 0xAARRGGBB, the same order as QColor::rgba, whatever format
// the texture has inside. Needs a current context and leaves the texture bound.
std::vector<quint32> readBack(const cTexture2D& texture)
{
    std::vector<quint32> texels(static_cast<std::size_t>(texture.size().width) * texture.size().height);
    texture.Bind();
    OGL::gl()->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    OGL::gl()->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    return texels;
}

// Asks GL for the format it holds, so a fallback shows even though the caller asked for another
// format.
int internalFormatOf(const cTexture2D& texture)
{
    texture.Bind();
    GLint format = 0;
    OGL::gl()->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

// Changes one capability of the process record for the life of a scope.
template <class T>
class CapsOverride {
public:
    // The old value is copied before the new one is written. The destructor puts it back even when
    // an ASSERT leaves the test early, so later tests see the real capabilities.
    CapsOverride(T& field, T value) : m_field(field), m_saved(field) { field = value; }
    ~CapsOverride() { m_field = m_saved; }

private:
    T& m_field;
    T m_saved;
};

} // namespace

// A missing alpha becomes 0xFF, a missing colour becomes white, and a luminance is copied to all
// three colour channels.
TEST(TexturePixels, ConvertTextureWritesThePairsTable)
{
    struct Case {
        eTexFormat from, to;
        std::vector<unsigned char> in;
        std::vector<unsigned char> out;
    } cases[] = {
        {TexFmt_A8, TexFmt_L8A8, {0x40}, {0xFF, 0x40}},
        {TexFmt_L8, TexFmt_L8A8, {0x40}, {0x40, 0xFF}},
        {TexFmt_BGRX8, TexFmt_BGRA8, {1, 2, 3, 0}, {1, 2, 3, 0xFF}},
        {TexFmt_A8, TexFmt_BGRA8, {0x40}, {0xFF, 0xFF, 0xFF, 0x40}},
        {TexFmt_L8, TexFmt_BGRA8, {0x40}, {0x40, 0x40, 0x40, 0xFF}},
        {TexFmt_L8A8, TexFmt_BGRA8, {0x40, 0x80}, {0x40, 0x40, 0x40, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Filled with 0xEE so that a byte the conversion leaves out is noticed.
        std::vector<unsigned char> out(c.out.size(), 0xEE);
        ConvertTexture(out.data(), c.to, static_cast<int>(out.size()), c.in.data(), SizeT<int>(1, 1), c.from);
        EXPECT_EQ(out, c.out);
    }
    TestSupport::CriticalLog log;
    unsigned char out[2] = {7, 7};
    const unsigned char in[4] = {1, 2, 3, 4};
    // A pair that is not supported writes nothing to the destination and only logs a line.
    ConvertTexture(out, TexFmt_RGB565, 2, in, SizeT<int>(1, 1), TexFmt_BGRA8);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(log.joined(), "Unsupported convertion texture format (source: 7, destination: 3)\n");
}

// The result is 1 for texels that are all equal and opaque, -1 for equal and fully transparent
// ones, -2 for transparent ones of different colours, and 0 for the rest. The key is compared only
// when the result is not 0. A single texel with alpha 1 among transparent ones already gives 0.
TEST(TexturePixels, CheckMonotoneTellsUniformAndTransparent)
{
    struct Case {
        const char* name;
        eTexFormat format;
        std::vector<quint32> texels; // 32-bit formats only
        int result;
        quint32 key;
    } cases[] = {
        {"opaque uniform", TexFmt_BGRA8, {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030}, 1, 0xFF102030},
        {"opaque mixed", TexFmt_BGRA8, {0xFF102030, 0xFF102031, 0xFF102030, 0xFF102030}, 0, 0},
        {"transparent uniform", TexFmt_BGRA8, {0x00102030, 0x00102030, 0x00102030, 0x00102030}, -1, 0x00102030},
        {"transparent colours", TexFmt_BGRA8, {0x00102030, 0x00000001, 0x00FFFFFF, 0x00102030}, -2, 0x00FFFFFF},
        {"transparent then opaque", TexFmt_BGRA8, {0x00102030, 0x00000001, 0x01000000, 0x00102030}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint32 key = 0;
        EXPECT_EQ(CheckMonotone(key, c.texels.data(), SizeT<int>(2, 2), c.format), c.result);
        if (c.result != 0) {
            EXPECT_EQ(key, c.key);
        }
    }
    const unsigned char grey[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    quint32 key = 0;
    // The key is always a 32-bit colour: luminance 9 becomes opaque grey, 0xFF090909.
    EXPECT_EQ(CheckMonotone(key, grey, SizeT<int>(4, 2), TexFmt_L8), 1);
    EXPECT_EQ(key, 0xFF090909u);
    const unsigned char clear[8] = {};
    EXPECT_EQ(CheckMonotone(key, clear, SizeT<int>(4, 2), TexFmt_A8), -1);
    const unsigned char rgb565[8] = {};
    // All texels are equal here too, but this format gives 0, so it is treated as not uniform.
    EXPECT_EQ(CheckMonotone(key, rgb565, SizeT<int>(2, 2), TexFmt_RGB565), 0);
}

TEST(TexturePixels, MipLevelsAverageWithRounding)
{
    const unsigned char twoByOne[8] = {10, 20, 30, 40, 11, 21, 32, 41};
    unsigned char out[4] = {};
    GenMipMap(out, 4, twoByOne, SizeT<int>(2, 1), TexFmt_BGRA8);
    // A row of two is averaged with rounding up: (10 + 11 + 1) >> 1 = 11 and (30 + 32 + 1) >> 1 =
    // 31. A 2 x 2 box, tested below, drops the remainder instead.
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{11, 21, 31, 41}));
    const unsigned char box[4] = {1, 2, 3, 5};
    unsigned char one = 0;
    GenMipMap(&one, 1, box, SizeT<int>(2, 2), TexFmt_L8);
    EXPECT_EQ(one, 2) << "(1 + 2 + 3 + 5) >> 2 truncates";
}

TEST(GrowHeap, FourBuffersThenFullAndForeignPointersAreRefused)
{
    TestSupport::CriticalLog log;
    unsigned char* held[4];
    for (int i = 0; i < 4; ++i) {
        held[i] = LockTmpBuffer(100 + i);
        ASSERT_NE(held[i], nullptr);
    }
    // All four slots are locked, so the fifth request returns null and logs a line; callers have
    // to expect null.
    EXPECT_EQ(LockTmpBuffer(10), nullptr);
    EXPECT_EQ(log.lines(), QStringList{"Heap is full\n"});
    unsigned char foreign = 0;
    UnlockTmpBuffer(&foreign);
    EXPECT_TRUE(log.contains("Invalid heap pointer\n"));
    // The pool is reached through free functions and outlives this test, so slots left locked
    // would be missing for later users.
    for (unsigned char* buffer : held)
        UnlockTmpBuffer(buffer);
    // A freed slot big enough is reused as it is.
    unsigned char* again = LockTmpBuffer(50);
    // Each slot was given at least 100 bytes, so any of the four can serve 50. Which one is taken
    // is left open.
    EXPECT_TRUE(again == held[0] || again == held[1] || again == held[2] || again == held[3]);
    UnlockTmpBuffer(again);
}

class TextureTest : public ViewTest::GLContextTest {};

TEST_F(TextureTest, InitClampsToTheCardAndCountsMipLevels)
{
    // Pretends the card takes at most 256 texels a side.
    CapsOverride limit(context()->getGPUCaps().maxTextureSize, 256);
    cTexture2D texture;
    texture.Init(100, 300, TexFmt_BGRA8, TexAddr_Clamp, true, TexFilter_Linear, TexFilter_Nearest);
    // Sizes go down to a power of two: 100 becomes 64 and 300 becomes 256. The longer side sets
    // the number of levels, 256, 128 and so on to 1, which makes 9.
    EXPECT_EQ(texture.size(), SizeT<int>(64, 256));
    EXPECT_EQ(texture.levels(), 9);
    texture.Init(100, 300, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Linear, TexFilter_Nearest);
    EXPECT_EQ(texture.levels(), 1);
}

TEST_F(TextureTest, FormatSixIsUploadedAsSevenWithOpaqueFourthByte)
{
    cTexture2D texture;
    texture.Init(4, 4, TexFmt_BGRX8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    sTexLockInfo lock;
    ASSERT_TRUE(texture.Lock(lock, 0));
    EXPECT_EQ(lock.format, TexFmt_BGRA8);
    for (int i = 0; i < 16; ++i) {
        // The fourth byte is 0x12 and has to be replaced on the way to the card. The largest
        // product, 15 * 0x010203 = 0x0F1E2D, never carries into it.
        const quint32 texel = 0x12000000u | quint32(i) * 0x010203u;
        std::memcpy(lock.bits + i * 4, &texel, 4);
    }
    texture.Unlock(lock);
    const std::vector<quint32> texels = readBack(texture);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(texels[i], 0xFF000000u | quint32(i) * 0x010203u) << i;
}

TEST_F(TextureTest, UniformTexturesShareOneObjectAndRefillingOneLeavesTheOthers)
{
    cTexture2D a, b, c;
    for (cTexture2D* t : {&a, &b, &c})
        t->Init(8, 8, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    const quint32 colours[3] = {0xFF336699, 0xFF336699, 0xFF112233};
    cTexture2D* textures[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        sTexLockInfo lock;
        // The 1 asks for the check for a uniform image, which is what lets textures of one colour
        // share an object.
        ASSERT_TRUE(textures[i]->Lock(lock, 1));
        fill32(lock, colours[i]);
        textures[i]->Unlock(lock);
        EXPECT_EQ(textures[i]->monotone(), 1);
    }
    EXPECT_TRUE(a.object().sameSurface(b.object()));
    EXPECT_FALSE(a.object().sameSurface(c.object()));
    // One entry per colour, not per texture: a and b use the same one.
    EXPECT_EQ(context()->monotoneCache().size(), 2u);

    // Refill a with two colours: it gets an object of its own.
    sTexLockInfo lock;
    // The object of a is still used by b, so writing the new texels into it would change b as
    // well. That is why a has to get its own.
    ASSERT_TRUE(a.Lock(lock, 1));
    fill32(lock, 0xFF000000);
    std::memcpy(lock.bits, &colours[2], 4);
    a.Unlock(lock);
    EXPECT_EQ(a.monotone(), 0);
    EXPECT_FALSE(a.object().sameSurface(b.object()));
    EXPECT_EQ(readBack(a)[0], colours[2]);
    EXPECT_EQ(readBack(a)[1], 0xFF000000u);
    for (quint32 texel : readBack(b))
        ASSERT_EQ(texel, colours[1]);

    cTexture2D clear;
    clear.Init(8, 8, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    ASSERT_TRUE(clear.Lock(lock, 1));
    fill32(lock, 0x00FF0000);
    const quint32 otherClear = 0x00000001;
    // Byte 12 is the fourth texel of the first row. Its alpha is 0 as well, so the colours differ
    // but nothing is visible.
    std::memcpy(lock.bits + 12, &otherClear, 4);
    clear.Unlock(lock);
    EXPECT_EQ(clear.monotone(), -2) << "transparent texels of different colours are not drawn";
}

TEST_F(TextureTest, AlphaTexturesFallBackWhenTheCardLacksThem)
{
    tGPUCaps& caps = context()->getGPUCaps();
    CapsOverride noAlpha(caps.textureFormatSupported[TexFmt_A8], false);
    struct Case {
        bool luminanceAlpha;
        int internal;
    } cases[] = {{true, GL_LUMINANCE8_ALPHA8}, {false, GL_RGBA8}};
    // Without alpha textures the pair of luminance and alpha is tried first; if that is lacking
    // too, the full 32-bit format is used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internal);
        CapsOverride la(caps.textureFormatSupported[TexFmt_L8A8], c.luminanceAlpha);
        cTexture2D texture;
        texture.Init(2, 2, TexFmt_A8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
        sTexLockInfo lock;
        ASSERT_TRUE(texture.Lock(lock, 0));
        const unsigned char alphas[4] = {0, 0x40, 0x80, 0xFF};
        // The caller still writes one byte per texel, whatever format the card gets; widening the
        // data is left to the texture.
        std::memcpy(lock.bits, alphas, 4);
        texture.Unlock(lock);
        EXPECT_EQ(internalFormatOf(texture), c.internal);
        // Read back as RGBA, a luminance texel gives red only.
        EXPECT_EQ(readBack(texture)[1] & 0xFFFF0000u, 0x40FF0000u) << "white with the alpha";
    }
}

TEST_F(TextureTest, BadLocksFailWithTheirLines)
{
    TestSupport::CriticalLog log;
    cTexture2D texture;
    sTexLockInfo lock;
    // Fails because Init has not been called yet.
    EXPECT_FALSE(texture.Lock(lock, 0));
    texture.Init(8, 8, TexFmt_BGRA8, TexAddr_Clamp, false, TexFilter_Nearest, TexFilter_Nearest);
    // A part can only update an object that exists, and none does until a whole lock has been
    // uploaded.
    EXPECT_FALSE(texture.Lock(lock, Tavil::Detail::RectT<int>(0, 0, 4, 4), 0));
    ASSERT_TRUE(texture.Lock(lock, 0));
    fill32(lock, 0xFF000000);
    texture.Unlock(lock);
    // The right edge, 12, lies outside a texture 8 wide.
    EXPECT_FALSE(texture.Lock(lock, Tavil::Detail::RectT<int>(4, 4, 12, 8), 0));
    EXPECT_EQ(log.lines(),
              (QStringList{"Texture not initialized\n", "Updated texture don't created\n", "Invalid locked rectange\n"}));
    // A rectangle inside refills the object in place.
    ASSERT_TRUE(texture.Lock(lock, Tavil::Detail::RectT<int>(2, 2, 4, 3), 1));
    EXPECT_EQ(lock.monotone, 0) << "the check is only for whole textures";
    fill32(lock, 0xFF00FF00);
    texture.Unlock(lock);
    const std::vector<quint32> texels = readBack(texture);
    // Row 2, column 2 is the first texel inside the rectangle and has the new colour; its left
    // neighbour keeps the old one.
    EXPECT_EQ(texels[2 * 8 + 2], 0xFF00FF00u);
    EXPECT_EQ(texels[2 * 8 + 1], 0xFF000000u);
}

TEST_F(TextureTest, MipLevelsAreBuiltInSoftwareWithoutTheCardsGenerator)
{
    tGPUCaps& caps = context()->getGPUCaps();
    // Only this one bit is cleared, so the other extensions stay as the card reports them.
    CapsOverride noGenerator(caps.extensions, caps.extensions & ~OGL::Extensions(OGL::Ext_SGIS_generate_mipmap));
    cTexture2D texture;
    texture.Init(4, 2, TexFmt_BGRA8, TexAddr_Clamp, true, TexFilter_LinearMip, TexFilter_Linear);
    // 4 x 2, 2 x 1 and 1 x 1.
    ASSERT_EQ(texture.levels(), 3);
    sTexLockInfo lock;
    ASSERT_TRUE(texture.Lock(lock, 0));
    const quint32 texels[8] = {0xFF000000, 0xFF040404, 0xFF080808, 0xFF0C0C0C,
                               0xFF101010, 0xFF141414, 0xFF181818, 0xFF1C1C1C};
    std::memcpy(lock.bits, texels, sizeof texels);
    texture.Unlock(lock);
    texture.Bind();
    // GL writes whole levels, so these buffers have to hold 2 x 1 and 1 x 1 texels.
    quint32 level1[2] = {};
    quint32 level2 = 0;
    OGL::gl()->glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, level1);
    OGL::gl()->glGetTexImage(GL_TEXTURE_2D, 2, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &level2);
    // 2 x 2 boxes, truncated: (0 + 4 + 16 + 20) >> 2 = 10, (8 + 12 + 24 + 28) >> 2 = 18.
    EXPECT_EQ(level1[0], 0xFF0A0A0Au);
    EXPECT_EQ(level1[1], 0xFF121212u);
    // A row of two: (10 + 18 + 1) >> 1 = 14.
    EXPECT_EQ(level2, 0xFF0E0E0Eu);
}

TEST_F(TextureTest, PatternsHaveTheirPeriods)
{
    const QColor first(10, 20, 30), second(200, 210, 220);
    cTexture2D chess;
    GenerateChess(chess, 20, first, second);
    ASSERT_EQ(chess.size(), SizeT<int>(64, 64));
    std::vector<quint32> texels = readBack(chess);
    // The lambda refers to the vector itself, so after the vector is filled again below it reads
    // the stripes. It counts on rows of 64 texels.
    auto at = [&texels](int row, int column) { return texels[static_cast<std::size_t>(row) * 64 + column]; };
    EXPECT_EQ(at(0, 0), second.rgba()) << "the square at the origin is the second colour";
    EXPECT_EQ(at(0, 15), second.rgba());
    EXPECT_EQ(at(0, 16), first.rgba()) << "16-texel squares for size 20";
    EXPECT_EQ(at(16, 16), second.rgba());

    cTexture2D stripes;
    GenerateDiagonal(stripes, 100, first, second);
    texels = readBack(stripes);
    // (row - column + 63) & 16 picks the second colour: stripes 16 wide.
    for (int column = 0; column < 64; ++column)
        EXPECT_EQ(at(0, column), (((63 - column) & 16) != 0 ? second : first).rgba()) << column;
    EXPECT_EQ(at(5, 5), at(6, 6)) << "constant along the diagonal";
}
