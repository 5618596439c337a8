/*
 * Checks how a preset is written as text, read back, queried and copied. The text is a chain of
 * items, name and version first and then numeric keys, in a current form with {=} and {;} and a
 * legacy form with plain = and ;. The load table starts each case from a preset that already holds
 * data, so it also pins down what a failed load leaves behind. Presets are local to their test, so
 * the tests share no state and need no order.
 */
#include "appframework/BasePreset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::BasePreset;
using Entries = std::vector<std::pair<quint32, QString>>;

// Copies the entries into pairs that compare with ==. Order and repeated keys are kept, since the
// tests rely on both.
Entries entriesOf(const BasePreset& preset)
{
    Entries out;
    for (const BasePreset::KeyAndValue& e : preset.entries)
        out.emplace_back(e.key, e.value);
    return out;
}

TEST(BasePreset, ConstructorsSetNameAndCurrentVersion)
{
    EXPECT_EQ(BasePreset().name, QStringLiteral("Default"));
    EXPECT_EQ(BasePreset().version, QStringLiteral("1.1"));
    const BasePreset named(QStringLiteral("Mine"));
    EXPECT_EQ(named.name, QStringLiteral("Mine"));
    EXPECT_EQ(named.version, QStringLiteral("1.1"));
    EXPECT_TRUE(named.entries.isEmpty());
}

TEST(BasePreset, SavesAndReadsBackWithEmptyValue)
{
    BasePreset preset(QStringLiteral("A"));
    preset.set(10, QStringLiteral("x"));
    preset.set(20, QString());
    QString text;
    preset.saveTo(text);
    // An empty value still gets its separator pair, so key 20 ends up as 20{=}{;} and survives the
    // way back.
    EXPECT_EQ(text, QStringLiteral("name{=}A{;}version{=}1.1{;}10{=}x{;}20{=}{;}"));

    // Starts with another name and version, so the matches below can only come from the loaded
    // text.
    BasePreset back(QStringLiteral("other"));
    back.version = QStringLiteral("0");
    ASSERT_TRUE(back.loadFrom(text));
    EXPECT_EQ(back.name, QStringLiteral("A"));
    EXPECT_EQ(back.version, QStringLiteral("1.1"));
    EXPECT_EQ(entriesOf(back), (Entries{{10, QStringLiteral("x")}, {20, QString()}}));
}

TEST(BasePreset, WritesTheCurrentVersionAndTheNameLiterally)
{
    // The name holds %1 and %s because text built through placeholders would replace or swallow
    // them.
    BasePreset preset(QStringLiteral("50%1 off %s"));
    // An old version in the field must not reach the text: saving writes 1.1 whatever the preset
    // holds.
    preset.version = QStringLiteral("1.0");
    // 4294967295 is the largest 32-bit key; a signed conversion would turn it into -1.
    preset.set(4294967295u, -7);
    QString text;
    preset.saveTo(text);
    EXPECT_EQ(text, QStringLiteral("name{=}50%1 off %s{;}version{=}1.1{;}4294967295{=}-7{;}"));
}

// One text with the result of loadFrom and the full state expected afterwards, for failed loads as
// well.
struct LoadCase
{
    const char* label;
    QString text;
    bool ok;
    QString name;
    QString version;
    Entries entries;
};

TEST(BasePreset, LoadFromTable)
{
    const QString keep = QStringLiteral("Keep");
    const Entries kept{{1, QStringLiteral("old")}};
    // Failures fall into two groups. A text without a usable start, such as the empty one or a
    // bare header, leaves name, version and the old entry alone. A text that fails later has
    // already dropped the old entry and may have set the name: "item without pair separator" ends
    // with the name N and no entries. An empty value is accepted in the current form but fails in
    // the legacy one. 4294967296 is one above the largest key, so it reads as 0.
    const LoadCase cases[] = {
        {"empty text", QString(), false, keep, QStringLiteral("1.1"), kept},
        {"header only", QStringLiteral("name{=}N{;}version{=}1.1{;}"), false, keep, QStringLiteral("1.1"), kept},
        {"legacy", QStringLiteral("name=Old;version=1.0;7=3;"), true, QStringLiteral("Old"), QStringLiteral("1.0"),
         {{7, QStringLiteral("3")}}},
        {"legacy empty value drops its part", QStringLiteral("name=Old;version=1.0;7=;"), false, QStringLiteral("Old"),
         QStringLiteral("1.0"), {}},
        {"version item first", QStringLiteral("version{=}1.1{;}name{=}N{;}1{=}a{;}"), false, keep,
         QStringLiteral("1.1"), {}},
        {"name and version again overwrite",
         QStringLiteral("name{=}N{;}version{=}1.1{;}name{=}M{;}version{=}2{;}5{=}v{;}"), true, QStringLiteral("M"),
         QStringLiteral("2"), {{5, QStringLiteral("v")}}},
        {"key trimmed, value kept", QStringLiteral("name{=}N{;}version{=}1.1{;}  12 {=} v {;}"), true,
         QStringLiteral("N"), QStringLiteral("1.1"), {{12, QStringLiteral(" v ")}}},
        {"keys of letters and above 32 bits read as 0",
         QStringLiteral("name{=}N{;}version{=}1.1{;}abc{=}1{;}4294967296{=}2{;}-3{=}3{;}4294967295{=}4{;}"), true,
         QStringLiteral("N"), QStringLiteral("1.1"),
         {{0, QStringLiteral("1")}, {0, QStringLiteral("2")}, {0, QStringLiteral("3")}, {4294967295u, QStringLiteral("4")}}},
        {"separator inside a value", QStringLiteral("name{=}N{;}version{=}1.1{;}3{=}a{=}b{;}"), false,
         QStringLiteral("N"), QStringLiteral("1.1"), {}},
        {"item without pair separator", QStringLiteral("name{=}N{;}version{=}1.1{;}3{;}"), false, QStringLiteral("N"),
         QStringLiteral("1.1"), {}},
        {"legacy marker needs both semicolons", QStringLiteral("name=Old;version=1.0"), false, keep,
         QStringLiteral("1.1"), kept},
        {"repeated key kept twice", QStringLiteral("name{=}N{;}version{=}1.1{;}9{=}a{;}9{=}b{;}"), true,
         QStringLiteral("N"), QStringLiteral("1.1"), {{9, QStringLiteral("a")}, {9, QStringLiteral("b")}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh preset for each case; the entry under key 1 shows whether the load kept or
        // cleared what was there.
        BasePreset preset(keep);
        preset.set(1, QStringLiteral("old"));
        EXPECT_EQ(preset.loadFrom(c.text), c.ok);
        EXPECT_EQ(preset.name, c.name);
        EXPECT_EQ(preset.version, c.version);
        EXPECT_EQ(entriesOf(preset), c.entries);
    }
}

TEST(BasePreset, GetAndSetUseTheFirstEntryOfAKey)
{
    BasePreset preset;
    // Loading keeps both entries of key 9, which gives get and set a repeated key to choose from.
    ASSERT_TRUE(preset.loadFrom(QStringLiteral("name{=}N{;}version{=}1.1{;}9{=}a{;}9{=}b{;}4{=}3.5{;}5{=}-12{;}6{=}99999999999{;}")));
    EXPECT_EQ(preset.get(9, QStringLiteral("d")), QStringLiteral("a"));
    EXPECT_EQ(preset.get(8, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(preset.get(4, 77), 0);   // not an integer: 0, not the default
    EXPECT_EQ(preset.get(5, 77), -12);
    EXPECT_EQ(preset.get(6, 77), 0);   // out of 32-bit range
    EXPECT_EQ(preset.get(8, 77), 77);

    // Replaces the first 9, so "a" becomes "c" and "b" stays; key 8 is new and goes to the end.
    preset.set(9, QStringLiteral("c"));
    preset.set(8, 42);
    EXPECT_EQ(entriesOf(preset)[0].second, QStringLiteral("c"));
    EXPECT_EQ(entriesOf(preset)[1].second, QStringLiteral("b"));
    EXPECT_EQ(entriesOf(preset).back(), (std::pair<quint32, QString>{8, QStringLiteral("42")}));
}

TEST(BasePreset, CopiesAreIndependent)
{
    BasePreset a(QStringLiteral("A"));
    a.set(1, 1);
    BasePreset b = a;
    // Changes to the copy must not show in a; only the assignment further down brings the value 2
    // over.
    b.set(1, 2);
    b.name = QStringLiteral("B");
    EXPECT_EQ(a.get(1, 0), 1);
    EXPECT_EQ(a.name, QStringLiteral("A"));
    a = b;
    EXPECT_EQ(a.get(1, 0), 2);
}

} // namespace
