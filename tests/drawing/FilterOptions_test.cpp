/*
 * Pins down the comparison rules of three option structs by building default objects, changing
 * fields one at a time and looking at == and !=. For FilterOption each listed field counts and a
 * NaN makes even a copy differ. SurfaceOption splits its fields: the lighting ones count as a
 * change, the texture ones do not, and the light point is compared with a tolerance. The cases
 * share no state, so their order is free.
 */
#include "drawing/FilterOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

TEST(FilterOptionTest, DefaultsAreTheWorkersStartingValues)
{
    const FilterOption o;
    EXPECT_EQ(o.directionCount, 48);
    EXPECT_FLOAT_EQ(o.maxLength, 10.0f);
    EXPECT_FLOAT_EQ(o.minLength, 2.6f);
    EXPECT_EQ(o.angle, 45);
    EXPECT_FALSE(o.colorStrokes);
    const PreFilterOption p;
    EXPECT_FLOAT_EQ(p.toneRange, 230.0f);
    EXPECT_FLOAT_EQ(p.edgeLowFactor, 3.5f);
}

TEST(FilterOptionTest, EveryFieldTakesPartInEquality)
{
    // Each entry has to set a value other than the default, or the loop below fails: 11 against 10
    // for maxLength, 47 against 48 for directionCount. A field added to the struct needs an entry
    // of its own to be covered.
    const std::function<void(FilterOption&)> changes[] = {
        [](FilterOption& o) { o.midtonesFactor = 0.5f; },  [](FilterOption& o) { o.midtonesOffset = 1.0f; },
        [](FilterOption& o) { o.maxLength = 11.0f; },      [](FilterOption& o) { o.minLength = 1.0f; },
        [](FilterOption& o) { o.traceStep = 0.4f; },       [](FilterOption& o) { o.stampStep = 0.25f; },
        [](FilterOption& o) { o.directionCount = 47; },    [](FilterOption& o) { o.probeDistance = 3.0f; },
        [](FilterOption& o) { o.probeRadius = 3; },        [](FilterOption& o) { o.strokeFalloff = 1.0f; },
        [](FilterOption& o) { o.strokeIntensity = 4.0f; }, [](FilterOption& o) { o.spare1 = 0.5f; },
        [](FilterOption& o) { o.spare2 = 0.5f; },          [](FilterOption& o) { o.sharpenThreshold = 1.0f; },
        [](FilterOption& o) { o.angle = 10; },             [](FilterOption& o) { o.colorStrokes = true; },
    };
    const FilterOption base;
    EXPECT_TRUE(base == FilterOption());
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // A fresh object for each entry keeps changes from piling up, so a failure points at one
        // field, and the trace gives its index.
        FilterOption changed;
        changes[i](changed);
        EXPECT_FALSE(changed == base);
        EXPECT_TRUE(changed != base);
    }
}

TEST(FilterOptionTest, NaNFieldNeverComparesEqual)
{
    FilterOption a;
    // The copy carries the same NaN, yet IEEE comparison calls NaN unequal to itself. A bytewise
    // comparison of the structs would therefore break this expectation.
    a.traceStep = std::nanf("");
    const FilterOption b = a;
    EXPECT_FALSE(a == b);
}

TEST(SurfaceOptionTest, TextureFieldsDoNotCountAsLightingChange)
{
    SurfaceOption a, b;
    std::strcpy(b.textureName, "paper");
    b.tiling = 2;
    b.textureScale = 3.0f;
    b.apply = true;
    EXPECT_FALSE(a != b);
}

TEST(SurfaceOptionTest, LightingFieldsCountAsChange)
{
    const std::function<void(SurfaceOption&)> changes[] = {
        [](SurfaceOption& s) { s.brightness = 0.5f; },     [](SurfaceOption& s) { s.contrast = 1.0f; },
        [](SurfaceOption& s) { s.contrastDegree = 1.0f; }, [](SurfaceOption& s) { s.distortion = 1.0f; },
        [](SurfaceOption& s) { s.light = QPointF(-0.5, -0.55); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        SurfaceOption a, b;
        changes[i](b);
        EXPECT_TRUE(a != b);
    }
}

TEST(SurfaceOptionTest, LightPointsCompareWithinRelativeTolerance)
{
    // The two true and false cases near -0.55 bracket the tolerance: a relative difference of
    // 1e-13 still counts as equal, 1e-11 does not.
    struct Case {
        double a, b;
        bool equal;
    } cases[] = {
        {-0.55, -0.55 * (1 + 1e-13), true},
        {-0.55, -0.55 * (1 + 1e-11), false},
        {0.0, 0.0, true},
        // Relative to the smaller magnitude: nothing is close to an exact zero.
        {0.0, 1e-20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        SurfaceOption s1, s2;
        // Both points share y = 0.25, so x alone decides the outcome.
        s1.light = QPointF(c.a, 0.25);
        s2.light = QPointF(c.b, 0.25);
        EXPECT_EQ(!(s1 != s2), c.equal);
    }
}
