// The option controls' ranges and the values their positions map to.

#include "AppTestSupport.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace {

using AppTest::WindowTest;

class Mapping : public WindowTest
{
protected:
    // Finds a control by its object name and type in the fixture's window, so make() must have run
    // first. The result is null if no such control exists.
    TavilParam* param(const char* name) { return window->findChild<TavilParam*>(QLatin1String(name)); }

    // Types `value` into the control's spin box and finishes the editing.
    int typed(TavilParam* control, int value)
    {
        // The control's inner spin box bears this object name, which is the way in for a test that
        // imitates typing.
        auto* box = control->findChild<QSpinBox*>(QStringLiteral("ParamBox"));
        box->setValue(value);
        // Called directly because setValue() does not emit editingFinished, the signal that ends
        // real typing. The position is read afterwards, so the caller gets what the control
        // settled on.
        control->ParamBoxEndEditing();
        return control->intValue();
    }
};

// A position set on a control and the option value that doubleValue() must return for it.
struct MappedPosition
{
    const char* control;
    int position;
    double value;
};

TEST_F(Mapping, PositionsMapToTheirOptionValues)
{
    make();
    // The higher position does not always give the higher value. For kL, position 1 gives 7.0 and
    // 10 gives 0.4, so each of the 9 steps takes off 6.6/9, and position 8, seven steps on, gives
    // about 1.867. LevelOfHG likewise falls from 6000 through 3000 at 50 to 0.
    const MappedPosition cases[] = {
        {"WatercolorBox", 0, 0.12},    {"WatercolorBox", 50, 0.0024}, {"coal", 0, 1.0},
        {"coal", 10, 0.25},            {"Colorize", 0, 0.2},          {"Colorize", 100, 0.7},
        {"kL", 8, 7.0 - 7.0 * 6.6 / 9.0}, {"kL", 1, 7.0},             {"kL", 10, 0.4},
        {"dInt", 5, 5.0},              {"dInt", 1, 1.0},              {"Midtones", 100, 1.0},
        {"Midtones", 1, 1.3},          {"LevelOfHG", 50, 3000.0},     {"LevelOfHG", 100, 0.0},
        {"LevelOfHG", 0, 6000.0},      {"faceTScale_2", 400, 4.0},    {"faceBase_2", 90, 0.4},
        {"faceBase_2", 150, 0.0},      {"faceDiff_2", 120, 1.2},      {"faceDegree_2", 27, 1.95},
        {"faceDegree_2", 40, 0.0},     {"faceDistortian_2", 5, 4.0},  {"faceDistortian_2", 50, 40.0},
    };
    for (const MappedPosition& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(c.position));
        TavilParam* control = param(c.control);
        ASSERT_NE(control, nullptr);
        control->setIntValue(c.position);
        // The position has to come back unchanged: setting it must not pass through the rounded
        // option value.
        EXPECT_EQ(control->intValue(), c.position);
        // The tolerance allows for rounding in the floating-point steps, nothing more.
        EXPECT_NEAR(control->doubleValue(), c.value, 1e-9);
    }
}

TEST_F(Mapping, TextureScaleIsExactAsFloat)
{
    make();
    TavilParam* scale = param("faceTScale_2");
    scale->setIntValue(100);
    // Compared without tolerance, but after the conversion to float: an error in the double too
    // small for a float to hold does no harm, and 100% must be exactly 1.
    EXPECT_EQ(float(scale->doubleValue()), 1.0f);
    scale->setIntValue(10);
    EXPECT_EQ(float(scale->doubleValue()), 0.1f);
    EXPECT_EQ(scale->findChild<QSpinBox*>(QStringLiteral("ParamBox"))->suffix(), QStringLiteral("%"));
}

// Both ends belong to the range: a position beyond one must come to rest on that end.
struct IntRange
{
    const char* control;
    int minimum;
    int maximum;
};

// Positions outside the range, as a preset may hold them, clamp to the nearer end;
// controls without a double range read as 0 and are used by position.
TEST_F(Mapping, RangesClampAndPlainControlsHaveNoDoubleValue)
{
    make();
    const IntRange ranges[] = {
        {"WatercolorBox", 0, 50}, {"coal", 0, 10},           {"Colorize", 0, 100},          {"DirXC", 0, 180},
        {"kL", 1, 10},            {"dInt", 1, 10},           {"Midtones", 1, 100},          {"LevelOfHG", 0, 100},
        {"faceTScale_2", 10, 400}, {"faceBase_2", 0, 150},   {"faceDiff_2", 0, 150},        {"faceDegree_2", 0, 40},
        {"faceDistortian_2", 0, 50}, {"signFontSize", 10, 100}, {"signFontStretch", 50, 200}, {"signGlowSize", 0, 10},
        {"blurMotionAngle", 0, 180}, {"blurMotionDistance", 1, 300}, {"blurRadialAmount", 1, 300},
        {"maskingPenSize", 1, 300},
    };
    for (const IntRange& r : ranges) {
        SCOPED_TRACE(r.control);
        TavilParam* control = param(r.control);
        ASSERT_NE(control, nullptr);
        // A thousand beyond either end is outside each range in the table, the widest of which
        // ends at 400.
        control->setIntValue(r.minimum - 1000);
        EXPECT_EQ(control->intValue(), r.minimum);
        control->setIntValue(r.maximum + 1000);
        EXPECT_EQ(control->intValue(), r.maximum);
    }
    // Position 30 is not kept by each of these: signFontStretch clamps it to 50 and signGlowSize
    // to 10. The double value must be 0 whatever the position.
    for (const char* plain : {"DirXC", "signFontSize", "signFontStretch", "signGlowSize", "blurMotionAngle",
                              "blurMotionDistance", "blurRadialAmount", "maskingPenSize"}) {
        SCOPED_TRACE(plain);
        param(plain)->setIntValue(30);
        EXPECT_EQ(param(plain)->doubleValue(), 0.0);
    }
    // The first loop left this control at its maximum, and the second did not touch it, so setting
    // the others must not have moved it.
    EXPECT_EQ(param("coal")->intValue(), 10);
}

TEST_F(Mapping, GaussianRadiusHasOneDecimalOverFiveHundredSteps)
{
    make();
    // A control type of its own, settable from both sides: by value and by position.
    TavilParamDouble* radius = window->blurGaussRadius;
    radius->setDoubleValue(10.0);
    // Ten positions make one unit: 10.0 is position 100, and the last position, 500, is 50.0.
    EXPECT_EQ(radius->intValue(), 100);
    radius->setIntValue(1);
    EXPECT_NEAR(radius->doubleValue(), 0.1, 1e-12);
    radius->setIntValue(500);
    EXPECT_NEAR(radius->doubleValue(), 50.0, 1e-12);
    // The same object name as in the whole-number controls, but here the box is a QDoubleSpinBox.
    auto* box = radius->findChild<QDoubleSpinBox*>(QStringLiteral("ParamBox"));
    EXPECT_EQ(box->decimals(), 1);
    EXPECT_NEAR(box->singleStep(), 0.1, 1e-12);
}

struct AngleCase
{
    const char* setting; // "" leaves the key absent
    int typedValue;
    int position;
};

// The angle snaps to the setting's step when editing finishes; a step that
// is not a number from 1 to 180 counts as the default 5.
TEST_F(Mapping, AngleSnapsToTheStepOfTheSetting)
{
    // The typed angle goes to the nearest multiple of the step: with 5, 33 becomes 35 and 32
    // becomes 30. Halfway goes up: with 10, 35 becomes 40. Step 1 keeps 33, and 180 stays at the
    // end of the range.
    const AngleCase cases[] = {
        {"", 33, 35}, {"", 32, 30}, {"", 177, 175}, {"", 180, 180}, {"10", 33, 30}, {"10", 35, 40},
        {"0", 33, 35}, {"-4", 32, 30}, {"garbage", 33, 35}, {"1000", 33, 35}, {"1", 33, 33},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " typed " + std::to_string(c.typedValue));
        // Removed first, so that a case with an absent key does not see the value the case before
        // it stored.
        settings().remove(QStringLiteral("AngleStep"));
        if (*c.setting)
            settings().setValue(QStringLiteral("AngleStep"), QString::fromLatin1(c.setting));
        // Each case gets a new window, made after the setting is in place.
        make();
        EXPECT_EQ(typed(param("DirXC"), c.typedValue), c.position);
        destroy();
    }
}

// Start lengths, one edit to either box, and the pair both boxes must end with.
struct LengthCase
{
    int minimum, maximum;  // both set first, maximum before minimum
    bool editMinimum;      // then this spin box gets `value`
    int value;
    int expectedMinimum, expectedMaximum;
};

TEST_F(Mapping, StrokeLengthsStayThreeApart)
{
    // The box just edited is the one that gives way. Minimum 9 against maximum 10 falls to 10 - 3
    // = 7; maximum 4 against minimum 3 rises to 3 + 3 = 6. The other box keeps its value.
    const LengthCase cases[] = {
        {3, 10, true, 9, 7, 10},  // the minimum moves back below the maximum
        {3, 10, false, 4, 3, 6},  // the maximum rises above the minimum
        {3, 10, true, 5, 5, 10},  // far enough apart: kept
        {3, 10, false, 20, 3, 20},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.value);
        PluginUI& w = make();
        // Raising the maximum first leaves room for the minimum, which would otherwise be
        // corrected against the old maximum.
        w.MaxLenOfStroke->setValue(c.maximum);
        w.MinLenOfStroke->setValue(c.minimum);
        (c.editMinimum ? w.MinLenOfStroke : w.MaxLenOfStroke)->setValue(c.value);
        EXPECT_EQ(w.MinLenOfStroke->value(), c.expectedMinimum);
        EXPECT_EQ(w.MaxLenOfStroke->value(), c.expectedMaximum);
        // The range control has to follow the corrected lengths, not the typed ones, and its real
        // values equal its user values here.
        EXPECT_EQ(w.PenMinMax->leftUserValue(), c.expectedMinimum);
        EXPECT_EQ(w.PenMinMax->rightUserValue(), c.expectedMaximum);
        EXPECT_DOUBLE_EQ(w.PenMinMax->leftRealValue(), c.expectedMinimum);
        EXPECT_DOUBLE_EQ(w.PenMinMax->rightRealValue(), c.expectedMaximum);
        destroy();
    }
}

} // namespace

namespace {

// A control and the position it must have in a new window before anything is set.
struct StartValue
{
    const char* control;
    int position;
};

TEST_F(Mapping, ControlsStartAtTheirDefaults)
{
    PluginUI& w = make();
    // These are positions, not option values: LevelOfHG at 50 stands for 3000 and faceTScale_2 at
    // 100 for a scale of 1.
    const StartValue starts[] = {
        {"WatercolorBox", 0}, {"coal", 0},          {"Colorize", 0},       {"DirXC", 45},
        {"kL", 8},            {"dInt", 5},          {"Midtones", 100},     {"LevelOfHG", 50},
        {"blurMotionAngle", 45}, {"blurMotionDistance", 30}, {"blurRadialAmount", 30},
        {"faceTScale_2", 100}, {"faceBase_2", 90},  {"faceDiff_2", 120},   {"faceDegree_2", 27},
        {"faceDistortian_2", 5}, {"signFontSize", 32}, {"signFontStretch", 100}, {"signGlowSize", 5},
        {"maskingPenSize", 10},
    };
    for (const StartValue& s : starts)
        EXPECT_EQ(param(s.control)->intValue(), s.position) << s.control;
    // Position 100 of this control is a radius of 10.0.
    EXPECT_EQ(w.blurGaussRadius->intValue(), 100);
    EXPECT_EQ(w.MinLenOfStroke->value(), 3);
    EXPECT_EQ(w.MaxLenOfStroke->value(), 10);
    // QPointF's own comparison is approximate, so the conversion from slider or pixel positions
    // need not be exact to the last bit.
    EXPECT_EQ(w.facePointS_2->currentValue(), QPointF(-0.55, -0.55));
    EXPECT_TRUE(w.faceTMirror->isChecked());
    EXPECT_TRUE(w.blurMethodGauss->isChecked());
    EXPECT_TRUE(w.blurRadialSpin->isChecked());
    EXPECT_TRUE(w.btnMove_8->isChecked() && w.btnMove_9->isChecked());
    EXPECT_EQ(w.comboBlurKind->currentData().toInt(), 0);
    EXPECT_EQ(w.comboBlurOrder->currentData().toInt(), 0);
}

} // namespace
