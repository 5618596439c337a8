// Presets: the built-in values, the modified state, saving with and without
// the overwrite question, deleting, reset and the settings round trip.

#include "AppTestSupport.h"
#include "DrawingWindowTest.h"
#include "PluginUIProbe.h"

#include "app/ArtsignOption.h"
#include "app/PresetKeys.h"
#include "appframework/ModalDialogRunner.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

using AppTest::WindowTest;

// Drives a plugin window over preset lists written into the settings, and checks what the
// controls, the preset box and the stored list hold after a preset is applied, edited, saved,
// deleted or reset. A typical case writes the settings, makes the window, commits an edit through
// userSets and clicks a button, while ScriptedAnswers stands in for the dialogs. Order matters:
// the settings must be filled before the window is made, and the cases that check the stored list
// read it after destroy(). The fixture's expectApplied and expectModified describe the two states
// the preset buttons move between. The later cases need an open photo because they look at the
// computed preview.
TEST(PresetKeys, FourCharactersReadBigEndian)
{
    // The first character lands in the top byte: "kAWc" is 0x6B 0x41 0x57 0x63, so 0x6B415763,
    // which is 1799444323. The number matters because saved texts hold keys in this decimal form,
    // so a changed byte order would orphan stored presets.
    const struct
    {
        quint32 key;
        quint32 stored;
    } cases[] = {
        {presetKey("kAWc"), 1799444323u},
        {presetKey("kAFf"), 1799439974u},
        {presetKey("kSTC"), 1800623171u},
        {presetKey("kSGS"), 1800619859u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, c.stored);
}

// Builds the text through the preset's own saveTo, so the cases do not depend on the storage
// format. Passing no entries gives a preset with a name alone.
QString presetText(const QString& name, const std::vector<std::pair<quint32, QString>>& entries)
{
    // Values go in as strings even for numbers, and the typed get() with an int fallback reads
    // them back as integers.
    Tavil::BasePreset preset(name);
    for (const auto& [key, value] : entries)
        preset.set(key, value);
    QString text;
    preset.saveTo(text);
    return text;
}

// Answers every dialog with `answer` and keeps the texts it showed.
class ScriptedAnswers
{
public:
    // Replaces the modal runner for the lifetime of this object, so a dialog returns `answer` at
    // once instead of waiting for input. The runner keeps a pointer to this object, so it must not
    // be moved or copied while installed.
    explicit ScriptedAnswers(int answer)
    {
        previous = Tavil::GUI::setModalDialogRunner([this, answer](QDialog& dialog) {
            // The texts of the labels are joined without a separator. A comparison with the bare
            // question therefore also proves that no other label in the dialog shows text.
            QString shown;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                shown += label->text();
            questions.push_back(shown);
            titles.push_back(dialog.windowTitle());
            return answer;
        });
    }
    // Puts back the runner that was active before. Nested instances must end in reverse order of
    // their construction, as scopes do by themselves.
    ~ScriptedAnswers() { Tavil::GUI::setModalDialogRunner(std::move(previous)); }

    // Grows in step with titles: entry i of both belongs to the same dialog, and an empty list
    // means nothing was asked.
    std::vector<QString> questions;
    std::vector<QString> titles;

private:
    Tavil::GUI::ModalDialogRunner previous;
};

// Sets a control and commits it as the user's edit does.
void userSets(TavilParam* param, int value)
{
    // Setting the value alone does not count as an edit. The signal is what makes the window react
    // and enter the modified state, and it has to follow the value so that handlers read the new
    // one.
    param->setIntValue(value);
    emit param->valueChanged(value);
}

// Index 0 in the box is the built-in preset, and user presets follow from 1 in the order of their
// stored numbers. UserPresetCount leaves the built-in out, so two stored presets give three
// entries.
class Presets : public WindowTest
{
protected:
    // Two user presets, "Soft" (Angle 30) and "Hard" (Angle 60), "Soft" current.
    PluginUI& makeWithTwo()
    {
        // The window reads the list while it is being made, so these values have to be in place
        // before make(). The two angles differ from each other and from the built-in 45, which
        // lets a check tell the three presets apart.
        settings().setValue("UserPresetCount", 2);
        settings().setValue("Preset1", presetText("Soft", {{presetKey("kADX"), "30"}}));
        settings().setValue("Preset2", presetText("Hard", {{presetKey("kADX"), "60"}}));
        settings().setValue("UserCurrentPreset", 1);
        return make();
    }

    // The state right after preset k is applied: the box is a plain list and there is nothing to
    // save or reset. Deleting is open to user presets, so k = 0 expects a disabled button.
    static void expectApplied(PluginUI& w, int k)
    {
        // The window's own index and the one in the box are separate values and must agree, or a
        // later save or delete would act on a different preset from the one shown.
        EXPECT_EQ(PluginUIProbe::currentPreset(w), k);
        EXPECT_EQ(w.comboPresets->currentIndex(), k);
        EXPECT_FALSE(w.comboPresets->isEditable());
        EXPECT_FALSE(w.savePreset->isEnabled());
        EXPECT_EQ(w.deletePreset->isEnabled(), k > 0);
        EXPECT_FALSE(w.resetParam->isEnabled());
    }

    // The state after an edit: the box accepts a name, Save and Reset are enabled, Delete is not.
    // The index and text are left to the caller, since they depend on the preset the edit started
    // from.
    static void expectModified(PluginUI& w)
    {
        EXPECT_TRUE(w.comboPresets->isEditable());
        EXPECT_TRUE(w.savePreset->isEnabled());
        EXPECT_FALSE(w.deletePreset->isEnabled());
        EXPECT_TRUE(w.resetParam->isEnabled());
    }
};

TEST_F(Presets, BuiltInPresetGivesTheFallbackOfEveryControl)
{
    PluginUI& w = make();
    // With no stored list the box holds the built-in entry alone, so the values below cannot come
    // from a user preset.
    ASSERT_EQ(w.comboPresets->count(), 1);
    EXPECT_EQ(w.comboPresets->itemText(0), QStringLiteral("TAVIL Default"));
    expectApplied(w, 0);

    // The values are read from the controls after the window has applied the preset, so a row
    // covers both the fallback and its way into the control.
    const struct
    {
        const char* control;
        int value;
        int expected;
    } ints[] = {
        {"Angle", w.DirXC->intValue(), 45},
        {"Midtones Hatching", w.Midtones->intValue(), 100},
        {"Midtones Intensity", w.dInt->intValue(), 5},
        {"Size", w.kL->intValue(), 8},
        {"Min Length", w.PenMinMax->leftUserValue(), 3},
        {"Max Length", w.PenMinMax->rightUserValue(), 10},
        {"Sharpen", w.LevelOfHG->intValue(), 50},
        {"Watercolor", w.WatercolorBox->intValue(), 0},
        {"Charcoal", w.coal->intValue(), 0},
        {"Coloration", w.Colorize->intValue(), 0},
        {"Texture Scale", w.faceTScale_2->intValue(), 100},
        {"base", w.faceBase_2->intValue(), 90},
        {"diff", w.faceDiff_2->intValue(), 120},
        {"degree", w.faceDegree_2->intValue(), 27},
        {"distortion", w.faceDistortian_2->intValue(), 5},
        {"font size", w.signFontSize->intValue(), 32},
        {"stretch", w.signFontStretch->intValue(), 100},
        {"glow size", w.signGlowSize->intValue(), 5},
    };
    for (const auto& c : ints)
        EXPECT_EQ(c.value, c.expected) << c.control;
    EXPECT_FALSE(w.checkColorStrokes->isChecked());
    EXPECT_FALSE(w.faceIsApply->isChecked());
    EXPECT_TRUE(w.faceTMirror->isChecked());
    // The point is held as a fraction here but saved in whole hundredths, so -0.55 becomes the
    // entry -55.
    EXPECT_EQ(w.facePointS_2->currentValue(), QPointF(-0.55, -0.55));
    EXPECT_FALSE(w.signIsApply->isChecked());
    EXPECT_EQ(w.signTextEdit->text(), QStringLiteral("TAVIL Lumbra"));
}

TEST_F(Presets, AnOptionChangeAfterTheBuiltInEmptiesTheBoxAndResetBringsItBack)
{
    PluginUI& w = make();
    userSets(w.DirXC, 30);
    // The built-in name must not stay in the box as if it could be overwritten, so both indexes
    // drop to -1 and the user starts from an empty name.
    EXPECT_EQ(w.comboPresets->currentIndex(), -1);
    EXPECT_EQ(PluginUIProbe::currentPreset(w), -1);
    EXPECT_TRUE(w.comboPresets->currentText().isEmpty());
    expectModified(w);

    // The current index reads -1 by now, so Reset depends on the window having kept the preset the
    // edit began from.
    w.resetParam->click();
    expectApplied(w, 0);
    EXPECT_EQ(w.DirXC->intValue(), 45);
}

TEST_F(Presets, AnOptionChangeAfterAUserPresetKeepsItsName)
{
    PluginUI& w = makeWithTwo();
    expectApplied(w, 1);
    EXPECT_EQ(w.DirXC->intValue(), 30);
    userSets(w.Midtones, 40);
    expectModified(w);
    // The name stays as an offer to save under it again. Saving without retyping thus meets an
    // existing preset and leads to the overwrite question.
    EXPECT_EQ(w.comboPresets->currentText(), QStringLiteral("Soft"));
    w.resetParam->click();
    expectApplied(w, 1);
    // "Soft" stores an angle and nothing else. Reset has to bring Midtones back to its fallback of
    // 100, not leave the edited 40 in place.
    EXPECT_EQ(w.Midtones->intValue(), 100);
}

TEST_F(Presets, ANewNameIsSavedWithoutAQuestionAndSurvivesTheWindow)
{
    {
        // This reference ends with destroy(), so the block keeps it from being used afterwards.
        PluginUI& w = make();
        // The edit has to come first: it makes the box editable, and QComboBox ignores setEditText
        // while there is no line edit.
        userSets(w.DirXC, 20);
        w.signTextEdit->setText(QStringLiteral("Ann"));
        w.comboPresets->setEditText(QStringLiteral("Sketchy"));
        // No is prepared on purpose. Should a question appear for a new name, it would be recorded
        // and the save would be refused, so the checks below would fail.
        ScriptedAnswers answers(QDialogButtonBox::No);
        w.savePreset->click();
        EXPECT_TRUE(answers.questions.empty());
        ASSERT_EQ(w.comboPresets->count(), 2);
        expectApplied(w, 1);
        EXPECT_EQ(w.comboPresets->itemText(1), QStringLiteral("Sketchy"));
        destroy();
    }
    EXPECT_EQ(settings().value("UserPresetCount").toInt(), 1);
    EXPECT_EQ(settings().value("UserCurrentPreset").toInt(), 1);
    // 1799444323 is the key "kAWc" in decimal, which shows that the saved text holds numeric keys.
    EXPECT_TRUE(settings().value("Preset1").toString().contains(QStringLiteral("1799444323")));

    // A second window built from the same settings shows that the preset was really stored and not
    // merely kept in memory.
    PluginUI& again = make();
    ASSERT_EQ(again.comboPresets->count(), 2);
    expectApplied(again, 1);
    EXPECT_EQ(again.DirXC->intValue(), 20);
    EXPECT_EQ(again.signTextEdit->text(), QStringLiteral("Ann"));
    Tavil::BasePreset stored;
    ASSERT_TRUE(stored.loadFrom(settings().value("Preset1").toString()));
    // Read from the stored text, not from a control, so this checks what was written for the
    // default text colour: black, with L at 0.
    const Tavil::CMM::sCIELab text = ArtsignOption::StrToColor(stored.get(presetKey("kSTC"), QString()));
    EXPECT_NEAR(text.L, 0.0f, 0.01f);
    // The fallbacks in these two reads differ from the expected values, so an entry missing from
    // the saved text fails the check.
    EXPECT_EQ(stored.get(presetKey("kAFg"), -1), 1);
    EXPECT_EQ(stored.get(presetKey("kAFx"), 0), -55);

    // setCurrentIndex does not emit activated, the signal for a user's choice, so the slot is
    // called by its name next. invokeMethod returns false when no such slot exists, hence the
    // assertion around it.
    again.comboPresets->setCurrentIndex(0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&again, "my_comboPresets_changed", Q_ARG(int, 0)));
    EXPECT_EQ(again.DirXC->intValue(), 45);
}

TEST_F(Presets, OverwritingAsksAndOnlyYesWrites)
{
    // The answer 0 is neither Yes nor No and stands for a dialog closed with Escape. It must count
    // as a refusal.
    const struct
    {
        const char* what;
        int answer;
        bool written;
    } cases[] = {
        {"yes", QDialogButtonBox::Yes, true},
        {"no", QDialogButtonBox::No, false},
        {"escape", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Under the selected preset's name, and under another preset's name.
        for (const char* name : {"Soft", "Hard"}) {
            SCOPED_TRACE(name);
            // The settings are written anew for each name, so an overwrite from the previous pass
            // does not carry over.
            PluginUI& w = makeWithTwo();
            // 75 differs from both stored angles, so the check on the target tells an overwrite
            // from an untouched preset.
            userSets(w.DirXC, 75);
            w.comboPresets->setEditText(QString::fromLatin1(name));
            ScriptedAnswers answers(c.answer);
            w.savePreset->click();
            // Stops here when nothing was asked, since the next lines index into the recorded
            // texts.
            ASSERT_EQ(answers.questions.size(), 1u);
            EXPECT_EQ(answers.questions[0], QStringLiteral("Overwrite this preset?"));
            EXPECT_EQ(answers.titles[0], QStringLiteral("Warning"));
            const int target = QString::fromLatin1(name) == QStringLiteral("Soft") ? 1 : 2;
            // The stored angles are 30 at index 1 and 60 at index 2, so target * 30 is the
            // untouched value. For "Hard" answered with No this expects 60.
            EXPECT_EQ(PluginUIProbe::presets(w)[target].get(presetKey("kADX"), -1), c.written ? 75 : target * 30);
            // Two user presets plus the built-in, whatever the answer: overwriting replaces the
            // entry in place and does not append one.
            EXPECT_EQ(w.comboPresets->count(), 3);
            if (c.written) {
                expectApplied(w, target);
            } else {
                // A refusal keeps the edit and selects the typed name, so the user can type
                // another one straight over it.
                expectModified(w);
                ASSERT_NE(w.comboPresets->lineEdit(), nullptr);
                EXPECT_EQ(w.comboPresets->lineEdit()->selectedText(), QString::fromLatin1(name));
            }
            destroy();
        }
    }
}

TEST_F(Presets, DeletingAsksAndAppliesWhatTheBoxShowsNext)
{
    const struct
    {
        const char* what;
        int answer;
        bool deleted;
    } cases[] = {
        {"yes", QDialogButtonBox::Yes, true},
        {"no", QDialogButtonBox::No, false},
        {"escape", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PluginUI& w = makeWithTwo();
        // Created after the window, so what it records comes from the delete click.
        ScriptedAnswers answers(c.answer);
        w.deletePreset->click();
        ASSERT_EQ(answers.questions.size(), 1u);
        EXPECT_EQ(answers.questions[0], QStringLiteral("Delete this preset?"));
        const auto& list = PluginUIProbe::presets(w);
        ASSERT_EQ(list.size(), c.deleted ? 2 : 3);
        EXPECT_EQ(w.comboPresets->count(), list.size());
        // The entry that follows a deletion is read from the box and not fixed here. What counts
        // is that the preset shown is also the one applied.
        const int shown = w.comboPresets->currentIndex();
        ASSERT_GE(shown, 0);
        expectApplied(w, shown);
        // The fallback 45 covers the built-in preset being shown without a kADX entry of its own;
        // a user preset gives its stored 30 or 60.
        EXPECT_EQ(w.DirXC->intValue(), list[shown].get(presetKey("kADX"), 45));
        if (c.deleted) {
            // "Hard" moves up from index 2 to 1 once "Soft" is gone.
            EXPECT_EQ(w.comboPresets->itemText(1), QStringLiteral("Hard"));
        }
        destroy();
    }
}

TEST_F(Presets, TheBuiltInPresetCannotBeDeleted)
{
    PluginUI& w = make();
    ScriptedAnswers answers(QDialogButtonBox::Yes);
    // The button is disabled for index 0 and click() would do nothing, so the slot is called
    // directly to reach its own check. Yes is prepared, so a question would end in a deletion that
    // the size check notices.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "my_deletePreset_clicked"));
    EXPECT_TRUE(answers.questions.empty());
    EXPECT_EQ(PluginUIProbe::presets(w).size(), 1);
}

TEST_F(Presets, StoredListsThatAreDamagedOrOutOfRange)
{
    // A text that does not parse ends the reading: in the first row "Three" is dropped although it
    // is valid, leaving the built-in and "One". The other rows load four entries, indexes 0 to 3,
    // so 7 and -3 fall back to the built-in while 3 is still in range.
    const struct
    {
        const char* what;
        QString second;
        int current;
        int expectedCount;
        int expectedCurrent;
    } cases[] = {
        {"an unparsable text ends the list", QStringLiteral("garbage"), 1, 2, 1},
        {"current beyond the list", presetText("Two", {{presetKey("kAkL"), "8"}}), 7, 4, 0},
        {"current negative", presetText("Two", {{presetKey("kAkL"), "8"}}), -3, 4, 0},
        {"current on the last", presetText("Two", {{presetKey("kAkL"), "8"}}), 3, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count has to be set again in each pass, because closing the window rewrites it: the
        // first row leaves 1 behind.
        settings().setValue("UserPresetCount", 3);
        settings().setValue("Preset1", presetText("One", {{presetKey("kAkL"), "4"}}));
        settings().setValue("Preset2", c.second);
        settings().setValue("Preset3", presetText("Three", {{presetKey("kAkL"), "8"}}));
        settings().setValue("UserCurrentPreset", c.current);
        PluginUI& w = make();
        EXPECT_EQ(w.comboPresets->count(), c.expectedCount);
        expectApplied(w, c.expectedCurrent);
        // "One" stores 4. The built-in reaches 8 through its fallback and "Three" through its
        // entry, so it is expectApplied that tells those two apart.
        EXPECT_EQ(w.kL->intValue(), c.expectedCurrent == 1 ? 4 : 8);
        destroy();
        // The count is stored without the built-in. After the damaged list it is 1, so the entries
        // that were not read are no longer counted.
        EXPECT_EQ(settings().value("UserPresetCount").toInt(), c.expectedCount - 1);
    }
}

TEST_F(Presets, ApplyingAnIndexOutsideTheListChangesNothing)
{
    PluginUI& w = makeWithTwo();
    // The list has indexes 0 to 2, so 3 is the first one past the end. Unlike a bad index in the
    // settings, these do not fall back to the built-in: "Soft" stays applied.
    for (int index : {-1, 3, 100}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "my_comboPresets_changed", Q_ARG(int, index)));
        expectApplied(w, 1);
        EXPECT_EQ(w.DirXC->intValue(), 30);
    }
}

} // namespace

namespace {

TEST_F(Presets, QuestionsFollowTheLanguage)
{
    // The language is switched before the window is made and belongs to the application object
    // that the tests share.
    AppTest::app().switchLanguage(QStringLiteral("de"));
    PluginUI& w = makeWithTwo();
    ScriptedAnswers answers(QDialogButtonBox::No);
    w.deletePreset->click();
    // Switched back before the first assertion, because a failing ASSERT leaves the function and
    // later tests would then run in German.
    AppTest::app().switchLanguage(QStringLiteral("en"));
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0], QStringLiteral("Diese Vorgabe löschen?"));
    EXPECT_EQ(answers.titles[0], QStringLiteral("Warnung"));
}

} // namespace

namespace {

// Saves the controls as a new user preset and returns what was written.
Tavil::BasePreset saveAsNew(PluginUI& w, const QString& name)
{
    // The edit makes the box editable and enables Save, and it leaves the angle at 33 in the saved
    // preset. A caller that needs the earlier angle must read it before this call.
    userSets(w.DirXC, 33);
    w.comboPresets->setEditText(name);
    ScriptedAnswers answers(QDialogButtonBox::Yes);
    w.savePreset->click();
    // A new preset goes to the end of the list, so back() is the one just saved. This holds while
    // `name` is not in use yet; an existing name would be overwritten in its old place.
    return PluginUIProbe::presets(w).back();
}

TEST_F(Presets, SignatureEntriesReachTheSignaturePageAndComeBack)
{
    settings().setValue("UserPresetCount", 1);
    // The glow is off here but still has a colour and a size, which shows below that switching it
    // off does not lose the size.
    settings().setValue("Preset1", presetText("Signed", {{presetKey("kSap"), "1"},
                                                          {presetKey("kSAS"), "30"},
                                                          {presetKey("kSAT"), "1"},
                                                          {presetKey("kSTC"), "Lab(50/20/-30)"},
                                                          {presetKey("kSGC"), "Lab(90/0/0)"},
                                                          {presetKey("kSiG"), "0"},
                                                          {presetKey("kSGS"), "8"},
                                                          {presetKey("kSTB"), "Ann B."}}));
    settings().setValue("UserCurrentPreset", 1);
    PluginUI& w = make();
    expectApplied(w, 1);

    EXPECT_TRUE(w.signIsApply->isChecked());
    EXPECT_EQ(w.signTextEdit->text(), QStringLiteral("Ann B."));
    EXPECT_TRUE(w.btnMove_4->isChecked()) << "left side";
    EXPECT_TRUE(w.btnMove_1->isChecked()) << "reading start of the left side";
    EXPECT_EQ(w.signBackground->GetButtonColor().alpha(), 0) << "no glow: an empty swatch";
    EXPECT_FALSE(w.signGlowSize->isEnabled());
    // The disabled control still holds the stored size, so saving from the controls can write the
    // 8 back.
    EXPECT_EQ(w.signGlowSize->intValue(), 8);

    // Saved under another name, so the values checked here have gone from the entries into the
    // controls and back, and are not the first preset's own text.
    const Tavil::BasePreset saved = saveAsNew(w, QStringLiteral("Signed again"));
    EXPECT_EQ(saved.get(presetKey("kSap"), -1), 1);
    EXPECT_EQ(saved.get(presetKey("kSAS"), -1), 30);
    EXPECT_EQ(saved.get(presetKey("kSAT"), -1), 1);
    EXPECT_EQ(saved.get(presetKey("kSiG"), -1), 0);
    EXPECT_EQ(saved.get(presetKey("kSGS"), -1), 8);
    EXPECT_EQ(saved.get(presetKey("kSTB"), QString()), QStringLiteral("Ann B."));
    // The text colour went through an 8-bit swatch: within its rounding.
    const Tavil::CMM::sCIELab text = ArtsignOption::StrToColor(saved.get(presetKey("kSTC"), QString()));
    EXPECT_NEAR(text.L, 50.0f, 1.0f);
    EXPECT_NEAR(text.a, 20.0f, 1.5f);
    EXPECT_NEAR(text.b, -30.0f, 1.5f);
    const QString textEntry = saved.get(presetKey("kSTC"), QString());
    // Colours are written with two decimals each, in the manner of Lab(50.12/19.87/-30.05), while
    // the whole numbers of the first preset are read as well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Lab\\(-?\\d+\\.\\d\\d/-?\\d+\\.\\d\\d/-?\\d+\\.\\d\\d\\)$"))
                    .match(textEntry)
                    .hasMatch())
        << textEntry.toStdString();
}

TEST_F(Presets, TextureEntriesLoadTheNamedTextureOnce)
{
    // Removes its files when it goes out of scope, so it is declared before anything that loads
    // from it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString paperFile = dir.filePath(QStringLiteral("paper.png"));
    // The uncommon size of 40 by 30 serves as the mark by which the loaded texture is recognised
    // later.
    QImage paper(40, 30, QImage::Format_RGB32);
    paper.fill(QColor(200, 190, 180));
    ASSERT_TRUE(paper.save(paperFile));
    const QString libraryName = QStringLiteral("3-Surface/Fibres.png");

    // kAFz tells how kAFf is read: 1 takes it as a name inside the texture library, 0 as the path
    // of a file.
    settings().setValue("UserPresetCount", 3);
    settings().setValue("Preset1", presetText("Library", {{presetKey("kAFz"), "1"}, {presetKey("kAFf"), libraryName}}));
    settings().setValue("Preset2", presetText("File", {{presetKey("kAFz"), "0"}, {presetKey("kAFf"), paperFile}}));
    settings().setValue("Preset3", presetText("Broken", {{presetKey("kAFz"), "0"},
                                                          {presetKey("kAFf"), "../shared/corpus/pngsuite/png/xcrn0g04.png"}}));
    settings().setValue("UserCurrentPreset", 1);
    PluginUI& w = make();
    // The first preset needs the library, so without it the remaining checks would say nothing
    // about presets.
    ASSERT_TRUE(PluginUIProbe::libraryAvailable(w));
    TexturePrew* button = w.faceTexture_2;
    EXPECT_TRUE(button->fromLibrary);
    EXPECT_EQ(button->libraryName, libraryName);
    ASSERT_FALSE(button->textureImage.isNull());

    // Connected after the first load, so the count starts at zero and covers the second
    // application alone.
    QSignalSpy changes(button, &TexturePrew::imageChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "my_comboPresets_changed", Q_ARG(int, 1)));
    EXPECT_EQ(changes.count(), 0) << "the texture shown already is not loaded again";
    EXPECT_EQ(saveAsNew(w, QStringLiteral("Library again")).get(presetKey("kAFf"), QString()), libraryName);

    // The preset saved in between was appended, so index 2 still means "File".
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "my_comboPresets_changed", Q_ARG(int, 2)));
    EXPECT_FALSE(button->fromLibrary);
    EXPECT_EQ(button->texturePath, paperFile);
    EXPECT_EQ(button->textureImage.size(), paper.size());
    const Tavil::BasePreset fromFile = saveAsNew(w, QStringLiteral("File again"));
    EXPECT_EQ(fromFile.get(presetKey("kAFz"), -1), 0);
    EXPECT_EQ(fromFile.get(presetKey("kAFf"), QString()), paperFile);

    // A texture file that fails to decode leaves the texture as it was.
    ScriptedAnswers answers(QDialogButtonBox::Ok);
    // The broken file has to produce a message, and the path and size must still be those of the
    // 40 by 30 image. This keeps a failed load from leaving a half-changed texture.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "my_comboPresets_changed", Q_ARG(int, 3)));
    EXPECT_EQ(button->texturePath, paperFile);
    EXPECT_EQ(button->textureImage.size(), paper.size());
    EXPECT_FALSE(answers.questions.empty()) << "the failure is reported";
}

TEST_F(Presets, LightPointKeepsItsHundredthsThroughApplyAndSave)
{
    // In doubles 0.29 * 100 is 28.999999999999996, so plain truncation would lose a hundredth on
    // every such round trip. A dragged 0.2999 gives 29.99 and must still become 29, so rounding to
    // the nearest number would be wrong as well.
    const struct
    {
        const char* what;
        double x; // set on the control; NaN: applied from the stored value
        int stored;
        int expected;
    } cases[] = {
        {"0.29 reads back as 29", NAN, 29, 29},
        {"-0.58 reads back as -58", NAN, -58, -58},
        {"0.57", NAN, 57, 57},
        {"-0.55", NAN, -55, -55},
        {"zero", NAN, 0, 0},
        {"a dragged point truncates toward zero", 0.2999, 0, 29},
        {"a dragged negative point truncates toward zero", -0.4371, 0, -43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setValue("UserPresetCount", 1);
        settings().setValue("Preset1", presetText("Lit", {{presetKey("kAFx"), QString::number(c.stored)}}));
        settings().setValue("UserCurrentPreset", 1);
        PluginUI& w = make();
        // NaN compares unequal to everything, itself included, so isnan is the way to detect the
        // marker. The y part is passed back unchanged, as the control takes both parts at once.
        if (!std::isnan(c.x))
            w.facePointS_2->setValue(QPointF(c.x, w.facePointS_2->currentValue().y()));
        // Puts the window into the modified state, without which Save is disabled and the click
        // would do nothing.
        userSets(w.DirXC, 40);
        // The name in the box is still "Lit", so saving asks to overwrite and needs the Yes.
        ScriptedAnswers answers(QDialogButtonBox::Yes);
        w.savePreset->click();
        // 1000 lies far outside the range of the stored hundredths, so a missing entry cannot pass
        // for a result.
        EXPECT_EQ(PluginUIProbe::presets(w)[1].get(presetKey("kAFx"), 1000), c.expected);
        // The preset has no y entry, so the control took its fallback of -0.55 and the save writes
        // that out as -55.
        EXPECT_EQ(PluginUIProbe::presets(w)[1].get(presetKey("kAFy"), 1000), -55);
        destroy();
    }
}

} // namespace

namespace {

// The preview is computed for an open image, so cases that look at its result need a window with a
// photo.
class PresetsOnPhoto : public AppTest::DrawingWindowTest {};

TEST_F(PresetsOnPhoto, ChoosingAPresetRecomputesThePreviewWithItsValues)
{
    settings().setValue("UserPresetCount", 1);
    settings().setValue("Preset1", presetText("Steep", {{presetKey("kADX"), "30"}}));
    PluginUI& w = makeWithPhoto();
    // -1 means that no preview has run since the window was made, so any other value later proves
    // that choosing the preset started one.
    ASSERT_EQ(PluginUIProbe::previewFlags(w), -1);
    w.comboPresets->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test sends the signal that a choice by the
    // user would cause.
    emit w.comboPresets->activated(1);
    EXPECT_NE(PluginUIProbe::previewFlags(w), -1);
    // The filter receives the control's angle turned round: 30 in the control becomes 330.
    EXPECT_EQ(PluginUIProbe::lastFilter(w).angle, 360 - 30);
    EXPECT_FALSE(w.comboPresets->isEditable()) << "applying is not a change of the user's";
}

// Enter in a field commits that field and nothing else: the window has no
// default button, so the preset's Save never asks to overwrite "Soft".
TEST_F(PresetsOnPhoto, EnterInAFieldCommitsTheFieldOnly)
{
    // The field is looked up by a function because the widgets exist only once the window of that
    // pass has been made.
    struct Case
    {
        const char* what;
        std::function<QWidget*(PluginUI&)> field;
        const char* typed;
        std::function<bool(PluginUI&)> committed;
    };
    // The angle row checks both ends, the control at 75 and the filter at 360 - 75 = 285. The
    // signature row compares the end of the text, since the typed letters join the text already
    // there.
    const Case cases[] = {
        {"a parameter row's spin box", [](PluginUI& w) { return w.DirXC->findChild<QSpinBox*>("ParamBox"); }, "75",
         [](PluginUI& w) { return w.DirXC->intValue() == 75 && PluginUIProbe::lastFilter(w).angle == 360 - 75; }},
        {"the stroke length box", [](PluginUI& w) { return w.MaxLenOfStroke; }, "9",
         [](PluginUI& w) { return w.MaxLenOfStroke->value() == 9; }},
        {"the signature text", [](PluginUI& w) { return w.signTextEdit; }, "Ann",
         [](PluginUI& w) { return w.signTextEdit->text().endsWith(QStringLiteral("Ann")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setValue("UserPresetCount", 1);
        settings().setValue("Preset1", presetText("Soft", {{presetKey("kADX"), "30"}}));
        settings().setValue("UserCurrentPreset", 1);
        PluginUI& w = makeWithPhoto();
        w.show();
        // Focus and key events need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The preset already modified, as after any earlier change: Save is enabled.
        userSets(w.Midtones, 40);
        ASSERT_TRUE(w.savePreset->isEnabled());
        // Inside a dialog Qt passes Enter on to a default or auto-default button, so one such
        // button would be enough to trigger an unwanted click.
        for (QPushButton* button : w.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->isDefault()) << qPrintable(button->objectName());
            EXPECT_FALSE(button->autoDefault()) << qPrintable(button->objectName());
        }

        QWidget* field = c.field(w);
        ASSERT_NE(field, nullptr);
        // A widget on a hidden page cannot take the focus, so the page that contains the field is
        // brought to the front first.
        for (int page = 0; page < w.tabWidget->count(); ++page)
            if (w.tabWidget->widget(page)->isAncestorOf(field))
                w.tabWidget->setCurrentIndex(page);
        // Taken after the page change, because opening a page can itself switch between the before
        // and after views.
        const bool wasBefore = w.btnBefore->isChecked();
        // Yes is prepared, so a save set off by Enter would both be recorded and change the stored
        // angle checked below.
        ScriptedAnswers answers(QDialogButtonBox::Yes);
        field->setFocus();
        // The typed digits then replace the old number instead of being inserted into it.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            spin->selectAll();
        QTest::keyClicks(field, QLatin1String(c.typed));
        // Return and the keypad's Enter are separate key codes in Qt, and both must stay within
        // the field.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);

        EXPECT_TRUE(answers.questions.empty()) << qPrintable(answers.questions.empty() ? QString() : answers.questions[0]);
        EXPECT_TRUE(c.committed(w));
        // The control may show 75 by now, but the stored preset must still hold its 30.
        EXPECT_EQ(PluginUIProbe::presets(w)[1].get(presetKey("kADX"), -1), 30);
        EXPECT_TRUE(w.comboPresets->isEditable()) << "still the user's unsaved change";
        // The signature's page shows the after view.
        if (w.tabWidget->currentIndex() == 0) {
            EXPECT_EQ(w.btnBefore->isChecked(), wasBefore);
        }
        EXPECT_TRUE(w.isVisible());
        destroy();
    }
}

// The built-in preset names a signature font this system may lack; the box
// then shows the font the system draws in its place, never nothing.
TEST_F(PresetsOnPhoto, SignatureFontBoxShowsAFontForEveryPreset)
{
    settings().setValue("UserPresetCount", 1);
    // No system should have this family, so index 1 always takes the path of a missing font.
    settings().setValue("Preset1", presetText("Elsewhere", {{presetKey("kSFa"), "No Such Family Anywhere"}}));
    settings().setValue("UserCurrentPreset", 1);
    PluginUI& w = makeWithPhoto();
    ASSERT_GT(w.signFontFamily->count(), 0);
    // Going back to 0 at the end checks that a missing family does not leave the box in a state
    // the next preset cannot repair.
    for (int index : {0, 1, 0}) {
        SCOPED_TRACE(index);
        w.comboPresets->setCurrentIndex(index);
        emit w.comboPresets->activated(index);
        // An index of -1 would be a blank box, although the signature is still drawn in some font.
        EXPECT_GE(w.signFontFamily->currentIndex(), 0);
        EXPECT_FALSE(w.signFontFamily->currentText().isEmpty());
        ArtsignOption option;
        w.signGetOption(option);
        // What the page hands out has to be the family it shows, so a preset saved from here names
        // a font the user has seen.
        EXPECT_EQ(option.font.family, w.signFontFamily->currentText());
        EXPECT_FALSE(w.comboPresets->isEditable());
    }
    // A family the box lists is shown as it is.
    const QString listed = w.signFontFamily->itemText(w.signFontFamily->count() - 1);
    ArtsignOption option;
    // Filled from the page first, so that the family is the one field that changes when the option
    // is set again.
    w.signGetOption(option);
    option.font.family = listed;
    w.signSetOption(option);
    EXPECT_EQ(w.signFontFamily->currentText(), listed);
}

} // namespace
