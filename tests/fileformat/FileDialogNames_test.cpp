// The file dialog's names: default suffix, filters, typed and quoted names,
// the accept button, acceptance with its boxes, completion.

#include "FileDialogTestSupport.h"

#include "DialogDriver.h"
#include "fileformat/FSCompletor.h"
#include "fileformat/FileDialogFilters.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

using namespace FileFormatTest;

TEST(FileDialogFilters, CleanFilterListTakesThePatternsOfAFilter)
{
    struct Case {
        const char* filter;
        QStringList patterns;
    };
    // Patterns come from the group in parentheses at the end; text that does not have that form is
    // split at spaces as a whole. So the newline case keeps its newline inside the last part, and
    // an empty filter gives an empty list rather than one empty pattern.
    const Case cases[] = {
        {"Pictures (*.png *.jpg)", {"*.png", "*.jpg"}},
        {"*.bmp", {"*.bmp"}},
        {"*.png *.tif", {"*.png", "*.tif"}},
        {"Canon raw format(*.cr2)", {"*.cr2"}},
        // Parentheses of the description's own: not the filter form, split whole.
        {"Raw (camera) (*.cr2)", {"Raw", "(camera)", "(*.cr2)"}},
        // A newline after the parenthesis is not a filter end.
        {"Pictures (*.png)\n", {"Pictures", "(*.png)\n"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qt_clean_filter_list(QString::fromUtf8(c.filter)), c.patterns);
    }
}

TEST(FileDialogFilters, EnvironmentNamesExpandOnlyAsAWhole)
{
    qputenv("LUMBRA_TEST_FOLDER", "/srv/pictures");
    qunsetenv("LUMBRA_TEST_UNSET");
    struct Case {
        const char* text;
        const char* result;
    };
    // A leading $ makes the whole rest the name to look up, so "$LUMBRA_TEST_FOLDER/x" asks for a
    // variable called LUMBRA_TEST_FOLDER/x and gets nothing. A lone $ and text without one come
    // back unchanged.
    const Case cases[] = {
        {"$LUMBRA_TEST_FOLDER", "/srv/pictures"},
        {"$LUMBRA_TEST_UNSET", ""},
        {"$LUMBRA_TEST_FOLDER/x", ""}, // the whole rest is the name
        {"$", "$"},
        {"plain/path", "plain/path"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TavilFileDialog::getEnvironmentVariable(QLatin1String(c.text)), QLatin1String(c.result)) << c.text;
}

TEST_F(FileDialogFixture, DefaultSuffixGoesOnNamesWithoutADot)
{
    makeFolder(QStringLiteral("album"));
    TavilFileDialog& d = dialog();
    d.setAcceptMode(TavilFileDialog::AcceptSave);
    openFolder();
    struct Case {
        const char* suffix;
        QString typed;
        QString result;
    };
    // The suffix is added when the name has no dot: photo becomes photo.jpg, while photo.old
    // stays. A folder that exists keeps its bare name, so it can still be found. Quoted names are
    // handled one by one.
    const Case cases[] = {
        {"jpg", "photo", path("photo.jpg")},
        {"jpg", "photo.old", path("photo.old")},
        {"jpg", "/srv/out/photo", "/srv/out/photo.jpg"},
        {"jpg", "album", path("album")}, // an existing folder
        {"", "photo", path("photo")},
        {"jpg", "\"one\" \"two.png\"", path("one.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        d.setDefaultSuffix(QLatin1String(c.suffix));
        d.fileNameEdit->setText(c.typed);
        ASSERT_FALSE(d.typedFiles().isEmpty());
        EXPECT_EQ(d.typedFiles().first(), c.result);
    }
    // This reads the text the last case left in the field, so a new case has to go above the
    // quoted pair. The first name gains .jpg and two.png keeps its own ending.
    EXPECT_EQ(d.typedFiles(), (QStringList{path("one.jpg"), path("two.png")}));
}

TEST_F(FileDialogFixture, SwitchingTheFilterChangesATypedExtension)
{
    TavilFileDialog& d = dialog();
    d.setAcceptMode(TavilFileDialog::AcceptSave);
    openFolder();
    const QStringList filters{"Joint Photographic Experts Group (*.jpg *.jpeg)", "Portable Network Graphics (*.png)",
                              "Everything (*)"};
    d.setNameFilters(filters);
    struct Case {
        const char* typed;
        int filter;
        const char* after;
    };
    // The filter is an index into the list above. Only the part after the last dot is exchanged,
    // so my.photo.tif becomes my.photo.png; an ending the filter already covers stays, and a name
    // without an ending gets none from the switch.
    const Case cases[] = {
        {"photo.jpg", 1, "photo.png"},
        {"photo.jpg", 0, "photo.jpg"},
        {"", 1, ""},
        {"photo", 1, "photo"},
        {"photo.jpg", 2, "photo.jpg"}, // a lone * has no extension
        {"my.photo.tif", 1, "my.photo.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        d.fileNameEdit->setText(QLatin1String(c.typed));
        d.selectNameFilter(filters.at(c.filter));
        EXPECT_EQ(d.fileNameEdit->text(), QLatin1String(c.after));
        EXPECT_EQ(d.model()->nameFilters(), qt_clean_filter_list(filters.at(c.filter)));
    }
    // Open mode leaves the name alone.
    d.setAcceptMode(TavilFileDialog::AcceptOpen);
    d.fileNameEdit->setText(QStringLiteral("photo.jpg"));
    d.selectNameFilter(filters.at(1));
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("photo.jpg"));
}

TEST_F(FileDialogFixture, HiddenFilterDetailsShowTheDescriptionAndFilterByAllPatterns)
{
    TavilFileDialog& d = dialog();
    d.setOption(TavilFileDialog::HideNameFilterDetails);
    d.setNameFilters({QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("*.bmp")});
    // With the details hidden, the label loses its parentheses but the patterns behind it must
    // survive, since the model filters by them. A filter that is nothing but a pattern has no
    // description and is shown as it is.
    EXPECT_EQ(d.fileTypeCombo->itemText(0), QStringLiteral("Pictures"));
    EXPECT_EQ(d.fileTypeCombo->itemText(1), QStringLiteral("*.bmp"));
    EXPECT_EQ(d.model()->nameFilters(), (QStringList{"*.png", "*.jpg"}));
    d.selectNameFilter(QStringLiteral("*.bmp"));
    EXPECT_EQ(d.model()->nameFilters(), QStringList{"*.bmp"});
}

TEST_F(FileDialogFixture, FilterForModeKeepsFilesOutOfFolderOnlyMode)
{
    TavilFileDialog& d = dialog();
    d.setFileMode(TavilFileDialog::DirectoryOnly);
    // Files is asked for and must be dropped, Hidden is asked for and must stay, and the three
    // folder flags are added by the mode.
    const QDir::Filters folders = d.filterForMode(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(folders & QDir::Files);
    // Comparing with the full mask demands all four flags; a plain & would be true with only one
    // of them set.
    EXPECT_TRUE((folders & (QDir::Dirs | QDir::Drives | QDir::AllDirs | QDir::Hidden)) ==
                (QDir::Dirs | QDir::Drives | QDir::AllDirs | QDir::Hidden));
    EXPECT_FALSE(d.model()->filter() & QDir::Files);
    d.setFileMode(TavilFileDialog::ExistingFile);
    EXPECT_TRUE(d.filterForMode(QDir::NoFilter) & QDir::Files);
}

TEST_F(FileDialogFixture, QuotedNamesSelectTheirItems)
{
    makeFile(QStringLiteral("a.png"));
    makeFile(QStringLiteral("b.png"));
    TavilFileDialog& d = dialog();
    d.setFileMode(TavilFileDialog::ExistingFiles);
    openFolder();
    // The link between field and view is checked both ways, each with the focus on the side that
    // leads: in the field while names are typed, in the view while items are selected. Focus needs
    // a shown, active window, hence the waits.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    d.fileNameEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.fileNameEdit->hasFocus(); }));

    QItemSelectionModel* selection = d.listView->selectionModel();
    d.fileNameEdit->setText(QStringLiteral("\"a.png\" \"b.png\""));
    EXPECT_TRUE(selection->isSelected(indexOf(QStringLiteral("a.png"))));
    EXPECT_TRUE(selection->isSelected(indexOf(QStringLiteral("b.png"))));
    EXPECT_EQ(d.selectedFiles().size(), 2);
    // New text replaces the selection instead of adding to it: once b.png is no longer named, it
    // is deselected.
    d.fileNameEdit->setText(QStringLiteral("\"a.png\""));
    EXPECT_TRUE(selection->isSelected(indexOf(QStringLiteral("a.png"))));
    EXPECT_FALSE(selection->isSelected(indexOf(QStringLiteral("b.png"))));

    // A selection made in the view shows as quoted names.
    d.thumbView->setFocus();
    selection->clear();
    d.select(indexOf(QStringLiteral("a.png")));
    d.select(indexOf(QStringLiteral("b.png")));
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("\"a.png\" \"b.png\""));
}

TEST_F(FileDialogFixture, AcceptButtonFollowsTheNames)
{
    makeFile(QStringLiteral("a.png"));
    makeFile(QStringLiteral("b.png"));
    makeFolder(QStringLiteral("sub"));
    const QString tooLong(300, QLatin1Char('n'));
    struct Case {
        TavilFileDialog::FileMode mode;
        QString text;
        bool enabled;
    };
    // The table runs once for Open and once for Save with the same answers. AnyFile takes a name
    // that does not exist yet, if it is not too long; the Existing modes need local names to
    // exist, so one missing name in a quoted pair turns the button off. The network paths pass
    // although nothing here creates them.
    const Case cases[] = {
        {TavilFileDialog::AnyFile, "", false}, // the current folder itself
        {TavilFileDialog::AnyFile, folder.path(), false},
        {TavilFileDialog::AnyFile, "new.png", true},
        {TavilFileDialog::AnyFile, "a.png", true},
        {TavilFileDialog::AnyFile, "sub", true},
        {TavilFileDialog::AnyFile, tooLong, false},
        {TavilFileDialog::AnyFile, "..", true},
        {TavilFileDialog::AnyFile, "//server/share", true},
        {TavilFileDialog::ExistingFile, "missing.png", false},
        {TavilFileDialog::ExistingFile, "a.png", true},
        {TavilFileDialog::ExistingFile, "", false},
        {TavilFileDialog::ExistingFile, "\\\\server", true},
        {TavilFileDialog::ExistingFiles, "\"a.png\" \"missing.png\"", false},
        {TavilFileDialog::ExistingFiles, "\"a.png\" \"b.png\"", true},
        {TavilFileDialog::Directory, "sub", true},
        {TavilFileDialog::Directory, "a.png", false},
        {TavilFileDialog::DirectoryOnly, "", true}, // the current folder
    };
    TavilFileDialog& d = dialog();
    openFolder();
    for (const TavilFileDialog::AcceptMode accept : {TavilFileDialog::AcceptOpen, TavilFileDialog::AcceptSave}) {
        d.setAcceptMode(accept);
        QPushButton* button =
            d.buttonBox->button(accept == TavilFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        ASSERT_NE(button, nullptr);
        // The button starts disabled in the second round too, where the last case has left
        // DirectoryOnly and an empty field behind.
        EXPECT_FALSE(button->isEnabled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.left(40).toStdString() + " mode " + std::to_string(c.mode));
            d.setFileMode(c.mode);
            d.listView->selectionModel()->clear();
            // QLineEdit reports a change only if the text differs. Going through * makes sure the
            // next line counts as one, for example when the first case sets an empty text and the
            // field is already empty.
            d.fileNameEdit->setText(QStringLiteral("*"));
            d.fileNameEdit->setText(c.text);
            // Typing a name that exists may select its item. Clearing the selection makes the
            // button answer for the text alone.
            d.listView->selectionModel()->clear();
            EXPECT_EQ(button->isEnabled(), c.enabled);
        }
    }
}

TEST_F(FileDialogFixture, OverlongNewNameDoesNotAccept)
{
    TavilFileDialog& d = dialog();
    d.setAcceptMode(TavilFileDialog::AcceptSave);
    openFolder();
    // The limit is asked of the folder in use, as it depends on the file system. A folder that
    // does not exist gives -1.
    const int limit = TavilFileDialog::maxNameLength(folder.path());
    ASSERT_GT(limit, 0);
    EXPECT_EQ(TavilFileDialog::maxNameLength(path(QStringLiteral("vanished"))), -1);
    QSignalSpy chosen(&d, &TavilFileDialog::filesSelected);
    // One character over the limit must be refused and exactly the limit accepted, on the same
    // dialog, which shows that the refusal left it usable. The names are plain ASCII, so
    // characters and bytes count alike.
    d.fileNameEdit->setText(QString(limit + 1, QLatin1Char('n')));
    d.accept();
    EXPECT_EQ(chosen.count(), 0);
    d.fileNameEdit->setText(QString(limit, QLatin1Char('n')));
    d.accept();
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(FileDialogFixture, SaveOverAnExistingFileAsksFirst)
{
    makeFile(QStringLiteral("a.png"));
    struct Case {
        bool confirm;
        QMessageBox::StandardButton answer;
        int questions;
        bool accepted;
    };
    // A No leaves the dialog unaccepted and sends no signal. With confirmation off, no box opens,
    // so the answer in the last row is not used.
    const Case cases[] = {
        {true, QMessageBox::No, 1, false},
        {true, QMessageBox::Yes, 1, true},
        {false, QMessageBox::No, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions);
        TavilFileDialog& d = dialog();
        d.setAcceptMode(TavilFileDialog::AcceptSave);
        d.setConfirmOverwrite(c.confirm);
        d.setWindowTitle(QStringLiteral("Save the drawing"));
        openFolder();
        d.fileNameEdit->setText(QStringLiteral("a.png"));
        QString text, title;
        // The driver has to exist before accept(), which opens the box and waits for it. Text and
        // title are copied out here because the box may be gone once accept() returns.
        DialogDriver driver([&](QDialog& box) {
            text = static_cast<QMessageBox&>(box).text();
            title = box.windowTitle();
            EXPECT_EQ(static_cast<QMessageBox&>(box).defaultButton(),
                      static_cast<QMessageBox&>(box).button(QMessageBox::No));
            box.done(c.answer);
        });
        QSignalSpy chosen(&d, &TavilFileDialog::fileSelected);
        d.accept();
        EXPECT_EQ(driver.runs, c.questions);
        if (c.questions) {
            EXPECT_EQ(text, QStringLiteral("a.png already exists.\nDo you want to replace it?"));
            EXPECT_EQ(title, QStringLiteral("Save the drawing"));
        }
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(chosen.count(), c.accepted ? 1 : 0);
        EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("a.png"));
        // A dialog that was accepted would carry its result into the next case; dropping it lets
        // each case start afresh.
        dialogObject.reset();
    }
}

TEST_F(FileDialogFixture, OpeningAMissingFileSaysSo)
{
    const QString sub = makeFolder(QStringLiteral("sub"));
    TavilFileDialog& d = dialog();
    d.setFileMode(TavilFileDialog::ExistingFiles);
    openFolder();
    QStringList texts;
    DialogDriver driver([&](QDialog& box) {
        texts.append(static_cast<QMessageBox&>(box).text());
        box.done(QMessageBox::Ok);
    });
    QSignalSpy chosen(&d, &TavilFileDialog::filesSelected);
    d.fileNameEdit->setText(QStringLiteral("missing.png"));
    d.accept();
    EXPECT_EQ(texts, QStringList{"missing.png\nFile not found.\nPlease verify the correct file name was given."});
    EXPECT_EQ(chosen.count(), 0);

    // A folder among the names opens it, and the field empties.
    d.listView->selectionModel()->clear();
    d.fileNameEdit->setText(QStringLiteral("sub"));
    d.listView->selectionModel()->clear();
    d.accept();
    EXPECT_EQ(d.directory().absolutePath(), sub);
    EXPECT_TRUE(d.fileNameEdit->text().isEmpty());
    EXPECT_EQ(chosen.count(), 0);
    // Still the one box from missing.png: opening a folder asks nothing.
    EXPECT_EQ(driver.runs, 1);
}

TEST_F(FileDialogFixture, DotDotGoesUpAndKeepsTheDialogOpen)
{
    const QString sub = makeFolder(QStringLiteral("sub"));
    TavilFileDialog& d = dialog();
    openFolder(sub);
    d.fileNameEdit->setText(QStringLiteral(".."));
    d.accept();
    EXPECT_EQ(d.directory().absolutePath(), folder.path());
    // Unlike a folder name, which empties the field, .. stays there selected, so the next key
    // typed replaces it.
    EXPECT_EQ(d.fileNameEdit->selectedText(), QStringLiteral(".."));
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(FileDialogFixture, SelectFileShowsTheNameAndOpensItsFolder)
{
    const QString sub = makeFolder(QStringLiteral("sub"));
    makeFile(QStringLiteral("sub/there.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    d.selectFile(sub + QStringLiteral("/there.png"));
    EXPECT_EQ(d.directory().absolutePath(), sub);
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("there.png"));
    d.selectFile(sub + QStringLiteral("/new name.png"));
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("new name.png"));
    d.selectFile(QStringLiteral("relative.png"));
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("relative.png"));
    // A relative name belongs to the folder now shown, which the first selectFile() changed to
    // sub, and not to the working directory of the process.
    EXPECT_EQ(d.selectedFiles(), QStringList{sub + QStringLiteral("/relative.png")});
}

TEST_F(FileDialogFixture, LookInBoxGoesOnlyToFoldersThatExist)
{
    qputenv("LUMBRA_TEST_ALBUM", makeFolder(QStringLiteral("album")).toUtf8());
    qunsetenv("LUMBRA_TEST_UNSET");
    const QString start = makeFolder(QStringLiteral("start"));
    TavilFileDialog& d = dialog();
    openFolder(start);
    struct Case {
        QString typed;
        QString after;
    };
    // The two rows that lead nowhere come first, since the folder shown carries over from row to
    // row: after the album row, start would no longer be the expected answer. An unset variable
    // expands to an empty text.
    const Case cases[] = {
        {"$LUMBRA_TEST_UNSET", start},
        {path("vanished"), start},
        {"$LUMBRA_TEST_ALBUM", path("album")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        d.lookInCombo->setCurrentIndex(-1);
        emit d.lookInCombo->textActivated(c.typed);
        EXPECT_EQ(d.model()->rootPath(), c.after);
    }
}

TEST_F(FileDialogFixture, CompletionSplitsPathsRelativeToTheFolder)
{
    makeFile(QStringLiteral("picture.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    auto* completer = d.findChild<FSCompletor*>();
    ASSERT_NE(completer, nullptr);
    // A length of -1 makes mid() return the whole list, so x is still in it until removeLast()
    // takes it off. For a folder /tmp/q the parts are "/", "tmp", "q", "x", and base keeps the
    // first three.
    const QStringList root = completer->splitPath(folder.path() + QStringLiteral("/x")).mid(0, -1);
    QStringList base = root;
    base.removeLast();
    ASSERT_EQ(base.first(), QStringLiteral("/"));

    struct Case {
        QString typed;
        QStringList parts;
    };
    // Relative text is placed under the folder's own parts, and .. removes the last of them: with
    // /tmp/q, ../up gives "/", "tmp", "up". A path from the root ignores the folder.
    const Case cases[] = {
        {"pic", base + QStringList{"pic"}},
        {"a/b", base + QStringList{"a", "b"}},
        {"../up", base.mid(0, base.size() - 1) + QStringList{"up"}},
        {"/usr/lib", {"/", "usr", "lib"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(completer->splitPath(c.typed), c.parts) << qPrintable(c.typed);

    EXPECT_EQ(completer->pathFromIndex(indexOf(QStringLiteral("picture.png"))), QStringLiteral("picture.png"));
    // At the top folder the names are whole.
    d.setDirectory(QStringLiteral("/"));
    // The root path already ends in its separator. Cutting its length plus one more character from
    // /usr would leave sr.
    EXPECT_EQ(completer->pathFromIndex(d.model()->index(QStringLiteral("/usr"))), QStringLiteral("usr"));
    EXPECT_EQ(completer->splitPath(QStringLiteral("us")), (QStringList{"/", "us"}));

    // Typed text completes against the folder's entries.
    openFolder();
    completer->setCompletionPrefix(QStringLiteral("pic"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->completionCount() > 0; }));
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("picture.png"));
}

// The completer's list is a window of its own; whichever way the dialog
// goes, it goes too and does not stay over the window below.
TEST_F(FileDialogFixture, CompletionListClosesWithTheDialog)
{
    // Both names start with ro, so typing that offers two completions; neither is named just ro,
    // so saving under it meets no existing file and raises no overwrite question that would hold
    // up the click.
    makeFile(QStringLiteral("rocket.jpg"));
    makeFile(QStringLiteral("rocket.tif"));
    TavilFileDialog& d = dialog();
    d.setAcceptMode(TavilFileDialog::AcceptSave);
    d.setFileMode(TavilFileDialog::AnyFile);
    openFolder();
    auto* completer = d.findChild<FSCompletor*>();
    ASSERT_NE(completer, nullptr);
    struct Road {
        const char* what;
        std::function<void()> close;
    };
    const Road roads[] = {
        {"Cancel clicked", [&] { QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton); }},
        {"Save clicked", [&] { QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton); }},
        {"hidden by its owner", [&] { d.hide(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Without this, the ro left by the round before would become roro, which matches neither
        // file.
        d.lineEdit()->clear();
        d.lineEdit()->setFocus();
        QTest::keyClicks(d.lineEdit(), QStringLiteral("ro"));
        // The list must be open first; otherwise the check after closing would pass without
        // proving anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); })) << "no list to close";
        road.close();
        EXPECT_TRUE(d.isHidden());
        EXPECT_FALSE(completer->popup()->isVisible());
    }
}
