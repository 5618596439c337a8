// The language menu and the switch: each language applies its catalogue to
// the window, the English catalogue turns every hint identifier into a
// help paragraph, and the texts the window owns survive a re-translation.

#include "AppTestSupport.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QXmlStreamReader>

namespace {

using AppTest::WindowTest;

// Looks one text up in the catalogues installed in the application. QCoreApplication::translate()
// hands the source text back when it finds no entry, so a caller can tell a missing entry by
// comparing the result with what it passed in.
QString translated(const char* context, const QString& source, const QString& comment = QString())
{
    // The UTF-8 copies are named locals because translate() takes bare pointers, which must stay
    // valid until it returns.
    const QByteArray s = source.toUtf8();
    const QByteArray c = comment.toUtf8();
    return QCoreApplication::translate(context, s.constData(), comment.isEmpty() ? nullptr : c.constData());
}

class Languages : public WindowTest {};

// One row of the language table: the code given to switchLanguage() and the text the language
// button must then show. The two are not always the same letters: "sp" shows as "ES".
struct LanguageCase
{
    const char* code;
    const char* shown;
};

TEST_F(Languages, EachLanguageAppliesItsCatalogue)
{
    // English comes last on purpose: the check after the loop reads the tooltip of whichever
    // language was applied last.
    const LanguageCase cases[] = {{"de", "DE"}, {"fr", "FR"}, {"sp", "ES"}, {"ru", "RU"},
                                  {"it", "IT"}, {"pt", "PT"}, {"jp", "JP"}, {"en", "EN"}};
    // One window serves all the languages, so each pass also proves that the texts of the language
    // before it were replaced.
    PluginUI& w = make();
    QStringList seenTips;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.code);
        AppTest::app().switchLanguage(QLatin1String(c.code));
        EXPECT_EQ(w.appliedLanguage(), QLatin1String(c.code));
        EXPECT_EQ(w.btnLang->text(), QLatin1String(c.shown));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("TAVIL Lumbra v.8.6"));
        // The catalogue is there and not empty: the identifiers read as text.
        EXPECT_NE(translated("PluginUI", QStringLiteral("startTEXT")), QStringLiteral("startTEXT"));
        EXPECT_TRUE(w.PLtextInfo->toPlainText().startsWith(QStringLiteral("TAVIL Lumbra")));
        // A status tip still equal to its identifier would mean that the lookup found no entry.
        EXPECT_NE(w.WatercolorBox->statusTip(), QStringLiteral("WatercolorTEXT"));
        EXPECT_FALSE(w.btnFileLoad->toolTip().isEmpty());
        seenTips.append(w.btnFileLoad->toolTip());
        // Kept to look at: do the texts fit and are the scripts legible?
        w.grab().save(AppTest::artefactsFolder() + QStringLiteral("/window-%1.png").arg(QLatin1String(c.code)));
        // The newest tooltip is already in the list, so the search leaves out the last element. On
        // the third pass the list holds three tooltips and the French one is compared with the
        // first two; a language falling back to another's text fails here.
        EXPECT_FALSE(seenTips.mid(0, seenTips.size() - 1).contains(w.btnFileLoad->toolTip()));
    }
    EXPECT_EQ(w.btnFileLoad->toolTip(), QStringLiteral("Open image"));
}

TEST_F(Languages, MenusFollowTheLanguage)
{
    PluginUI& w = make();
    // Reads the menu bar afresh at each call, so the same lambda serves before and after the
    // switch and no action pointer is kept across it.
    auto titles = [&w] {
        QStringList texts;
        for (QAction* menu : w.windowMenuBar()->actions())
            texts.append(menu->text());
        return texts;
    };
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Run"), QStringLiteral("&Help")}));
    AppTest::app().switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Ausführen"), QStringLiteral("&Hilfe")}));
    // Fetched after the switch, so the entries checked below are those of the German menu.
    const QList<QAction*> file = w.windowMenuBar()->actions().first()->menu()->actions();
    // Fatal, because the lines below index up to entry 4.
    ASSERT_EQ(file.size(), 5);
    EXPECT_EQ(file[3]->text(), QStringLiteral("In &PDF-Datei drucken..."));
    EXPECT_EQ(file[4]->text(), QStringLiteral("TAVIL Lumbra beenden"));
    // The role is checked beside the text because macOS places the quit entry by role, and a role
    // left to Qt's text heuristic would depend on the language.
    EXPECT_EQ(file[4]->menuRole(), QAction::QuitRole);
    // Save and both Prints follow their buttons, as when the menu was built first.
    EXPECT_FALSE(file[1]->isEnabled());
    EXPECT_FALSE(file[2]->isEnabled());
    EXPECT_FALSE(file[3]->isEnabled());
    // Switching the language must not leave a second menu bar behind in the window.
    EXPECT_EQ(w.findChildren<QMenuBar*>().size(), 1);
}

TEST_F(Languages, MenuOffersEightLanguagesWithTheirFlags)
{
    PluginUI& w = make();
    // The order matters: entries are compared by position, and the triggers below rely on 3 being
    // Spanish and 0 English.
    const QStringList names{QStringLiteral("English"), QStringLiteral("Deutsch"), QString::fromUtf8("Français"),
                            QString::fromUtf8("Español"), QString::fromUtf8("Русский"), QStringLiteral("Italiano"),
                            QString::fromUtf8("Português"), QString::fromUtf8("日本語")};
    const QList<QAction*> actions = w.languageActions()->actions();
    // Fatal, so that the loop cannot index past the end of a shorter menu.
    ASSERT_EQ(actions.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(actions[i]->text(), names[i]);
    EXPECT_EQ(w.btnLang->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(w.btnLang->menu(), w.languageActions());

    // trigger() takes the path of a user's choice, from the action to the application's language
    // and on to the button's text, without opening the menu.
    actions[3]->trigger();
    EXPECT_EQ(AppTest::app().language(), QStringLiteral("sp"));
    EXPECT_EQ(w.btnLang->text(), QStringLiteral("ES"));
    actions[0]->trigger();
    EXPECT_EQ(w.appliedLanguage(), QStringLiteral("en"));
}

TEST_F(Languages, UnknownOrEmptyCodesLeaveAWorkingWindow)
{
    PluginUI& w = make();
    // The empty code goes straight to the window and must read back as English; the unknown one
    // below goes through the application and is kept as given, with its upper-case form on the
    // button.
    w.setLang(QString());
    EXPECT_EQ(w.appliedLanguage(), QStringLiteral("en"));
    AppTest::app().switchLanguage(QStringLiteral("xx"));
    EXPECT_EQ(w.appliedLanguage(), QStringLiteral("xx"));
    EXPECT_EQ(w.btnLang->text(), QStringLiteral("XX"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TAVIL Lumbra v.8.6"));
    // Without a catalogue the form's own texts show.
    EXPECT_EQ(w.btnFileLoad->toolTip(), QStringLiteral("Load image from file"));
}

TEST_F(Languages, WindowOwnedTextsSurviveRetranslation)
{
    PluginUI& w = make();
    // Goes away and back, so each text below has been through two re-translations. A text that
    // code sets after the form is built is lost if the form's own text is written over it.
    AppTest::app().switchLanguage(QStringLiteral("de"));
    AppTest::app().switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(w.tabWidget->tabText(0), QStringLiteral("Lumbra"));
    EXPECT_EQ(w.tabWidget->tabText(3), QStringLiteral("Canvas"));
    EXPECT_EQ(w.btnCancel->toolTip(), QStringLiteral("Quit"));
    EXPECT_EQ(w.kL->getText(), QStringLiteral("Size"));
    EXPECT_EQ(w.comboBlurKind->itemText(1), QStringLiteral("Lumbra & Photo"));
    EXPECT_TRUE(w.tabWidget->statusTip().contains(QStringLiteral("#18115A")));
    EXPECT_EQ(w.signFontUnderline->statusTip(), QStringLiteral("HINT_signFontUnderline"));
    EXPECT_TRUE(w.btnMove_1->text().isEmpty());

    // Blur kind 2 keeps the green pencil on the red pen's button.
    w.comboBlurKind->setCurrentIndex(2);
    // The kind and the pen are set before the switch, so the re-translation itself has to pick the
    // texts that belong to that state.
    w.btnBluePen->setChecked(true);
    AppTest::app().switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(w.btnRedPen->toolTip(), QString::fromUtf8("Grüner Stift"));
    EXPECT_EQ(w.maskingPenSize->getText(), QStringLiteral("Effektbereich"));
    // With kind 1 the same button carries another tooltip, so its text depends on the blur kind as
    // well as on the language.
    w.comboBlurKind->setCurrentIndex(1);
    AppTest::app().switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(w.btnRedPen->toolTip(), QStringLiteral("No Effect Area Tool"));
}

// Every status tip of the form, with its disambiguation.
QList<QPair<QString, QString>> formStatusTips()
{
    // Reads the form's XML directly, so a status tip added to the form is tested without being
    // listed here. The path is relative: the tests must run from the folder that holds app/.
    QList<QPair<QString, QString>> tips;
    QFile file(QStringLiteral("app/PluginUI.ui"));
    // EXPECT, since gtest's fatal checks cannot be used in a function that returns a value. The
    // caller's minimum count stops the test if nothing was read.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    bool inStatusTip = false;
    // atEnd() is also true after a parse error, so a malformed form ends the loop.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("property"))
            inStatusTip = xml.attributes().value(QLatin1String("name")) == QLatin1String("statusTip");
        else if (xml.isStartElement() && xml.name() == QLatin1String("string") && inStatusTip) {
            // The attribute is taken first: readElementText() moves the reader on to the end tag,
            // where the attributes of the start tag are gone.
            const QString comment = xml.attributes().value(QLatin1String("comment")).toString();
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                tips.append({text, comment});
        }
    }
    return tips;
}

TEST_F(Languages, EnglishTurnsEveryHintIdentifierIntoAParagraph)
{
    make();
    const QString paragraph = QStringLiteral("<font color=\"#18115A\"><b>");
    const auto tips = formStatusTips();
    // Without a lower bound an empty list would pass the loop unnoticed.
    ASSERT_GT(tips.size(), 60);
    for (const auto& [id, comment] : tips) {
        SCOPED_TRACE(id.toStdString());
        const QString text = translated("PluginUIClass", id, comment);
        if (id == QLatin1String("HINT_signFontUnderline")) {
            EXPECT_EQ(text, id); // has no English entry: shown as it is
            continue;
        }
        EXPECT_TRUE(text.startsWith(paragraph)) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("</font><br><br>"))) << qPrintable(text);
    }
    // Identifiers looked up by context and without a disambiguation, in addition to those gathered
    // from the form's status tips.
    for (const auto& [context, id] : {std::pair{"PluginUI", "startTEXT"}, std::pair{"PluginUI", "Hint_Lumbra"},
                                      std::pair{"PluginUIClass", "BTN_MASK_GREENPEN_HINT"},
                                      std::pair{"Tavil::DataView::Navigator", "NAVIGATOR_HINT"}}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(translated(context, QLatin1String(id)).startsWith(paragraph));
    }
    // Checks the end of the text, where the other checks look at its start, so a paragraph cut
    // short would show.
    EXPECT_TRUE(translated("PluginUIClass", QStringLiteral("LengthTEXT"))
                    .endsWith(QStringLiteral("You can manipulate the parameter to create interesting effects.")));
}

} // namespace
