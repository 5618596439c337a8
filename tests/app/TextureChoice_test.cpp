// The texture choice on the surface page: the last library choice restored
// by name (with the first picture standing in for a vanished one), the
// library page opened from the button, a thumbnail or a picture file taken
// from it, the choice kept in the settings and handed to the run.

#include "AppTestSupport.h"
#include "PluginUIProbe.h"

#include "appframework/ModalDialogRunner.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString kFibres = QStringLiteral("3-Surface/Fibres.png");

/// Answers file dialogs by choosing `file` (cancel when empty) and every
/// other dialog with Ok, counting them.
struct FileChooser
{
    explicit FileChooser(const QString& file)
    {
        // The lambda holds `this`, so the chooser must stay at one address while it is installed.
        // The runner it replaces is kept, and the destructor puts it back, which also happens when
        // an ASSERT leaves the test early.
        previous = Tavil::GUI::setModalDialogRunner([this, file](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                ++fileDialogs;
                if (file.isEmpty())
                    return int(QDialog::Rejected);
                // The dialog is never run: selecting the file and returning Accepted is enough for
                // the caller to read the choice.
                files->selectFile(file);
                return int(QDialog::Accepted);
            }
            ++otherDialogs;
            return int(QMessageBox::Ok);
        });
    }
    ~FileChooser() { Tavil::GUI::setModalDialogRunner(previous); }
    Tavil::GUI::ModalDialogRunner previous;
    int fileDialogs = 0;
    int otherDialogs = 0;
};

class TextureChoice : public AppTest::WindowTest
{
protected:
    PluginUI& open()
    {
        PluginUI& w = make();
        // ADD_FAILURE is used because a fatal ASSERT returns without a value, which a function
        // that returns a reference cannot do. The test goes on with the window after the failure
        // is recorded.
        if (!PluginUIProbe::libraryAvailable(w))
            ADD_FAILURE() << "the generated library does not open";
        return w;
    }
};

TEST_F(TextureChoice, RestoresTheLastChoiceByName)
{
    struct Case
    {
        QString stored;
        QString shown; // the entry whose picture the button gets
    };
    PluginUI& w = open();
    QAbstractItemModel* list = w.libList->model();
    ASSERT_NE(list, nullptr);
    // Each stored name is paired with the entry it should show. An empty `shown` means that no
    // entry is expected by name, so the search below ends on the first row.
    const Case cases[] = {
        {kFibres, kFibres},
        // Gone from the library, or never chosen: the first picture of the folder.
        {QStringLiteral("3-Surface/Gone.png"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        TexturePrew* button = w.faceTexture_2;
        // Start-up may already have filled the button, so picture and flag are wiped first. What
        // is checked afterwards can then only come from useLibraryTexture().
        button->textureImage = QImage();
        button->fromLibrary = false;
        PluginUIProbe::useLibraryTexture(w, c.stored);
        ASSERT_GT(list->rowCount(), 0);
        // Row 0 is the expectation unless a name matches. For "3-Surface/Gone.png" the searched
        // name is empty, so the row stays 0 and the first picture is expected.
        int row = 0;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 0).data(Qt::UserRole).toString() == c.shown)
                row = r;
        const QImage expected = list->index(row, 0).data(Qt::DecorationRole).value<QImage>();
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(button->fromLibrary);
        EXPECT_EQ(button->textureImage, expected);
        EXPECT_EQ(button->libraryName, c.stored);
    }
}

TEST_F(TextureChoice, LibraryPageOpensOnTheButtonsEntryAndTakesAThumbnail)
{
    PluginUI& w = open();
    TexturePrew* button = w.faceTexture_2;
    QStackedWidget* stack = w.stackedRight;
    QListView* view = w.libList;
    PluginUIProbe::useLibraryTexture(w, kFibres);

    button->useLibrary = false;
    // The signal is emitted directly, which skips the button's own event handling. The window must
    // therefore check `useLibrary` itself before it turns the page.
    emit w.faceTexture_2->mouseDblClickEvent();
    EXPECT_EQ(stack->currentIndex(), 0) << "no library, no library page";
    EXPECT_EQ(PluginUIProbe::libraryTarget(w), nullptr);

    button->useLibrary = true;
    emit w.faceTexture_2->mouseDblClickEvent();
    ASSERT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(PluginUIProbe::libraryTarget(w), button);
    // The page opens with the button's present entry current, found by the name in the user role
    // and not by its row.
    EXPECT_EQ(view->currentIndex().data(Qt::UserRole).toString(), kFibres);

    // Another thumbnail: taken, named, back to the options.
    const QModelIndex other = view->model()->index(view->currentIndex().row() == 0 ? 1 : 0, 0);
    // The spy is attached only now, so the restore of the first texture is not counted. The count
    // must be 1 after the thumbnail is taken.
    QSignalSpy changed(button, &TexturePrew::imageChanged);
    emit w.libList->activated(other);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button->libraryName, other.data(Qt::UserRole).toString());
    EXPECT_EQ(button->textureImage, other.data(Qt::DecorationRole).value<QImage>());

    // An invalid index changes nothing; the exit button goes back unchanged.
    emit w.faceTexture_2->mouseDblClickEvent();
    ASSERT_EQ(stack->currentIndex(), 1);
    // Page 1 must stay open here, since going back is the mark of a choice that was accepted.
    emit w.libList->activated(QModelIndex());
    EXPECT_EQ(stack->currentIndex(), 1);
    w.btnLibExit->click();
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(button->libraryName, other.data(Qt::UserRole).toString());
    // The count is still 1: neither the invalid index nor the exit button announced a new picture.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TextureChoice, FileRouteFromTheLibraryPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("own.png"));
    // The odd size of 30 x 20 lets the check below tell this picture from the library's one.
    QImage own(30, 20, QImage::Format_RGB32);
    own.fill(qRgb(90, 80, 70));
    ASSERT_TRUE(own.save(good, "PNG"));
    const QString broken = dir.filePath(QStringLiteral("own.jpg"));
    {
        // The inner block closes the file, so its content is on disk before the button tries to
        // read it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    struct Case
    {
        const char* name;
        QString choice; // empty: the dialog is cancelled
        bool loads;
    };
    const Case cases[] = {
        {"cancelled", QString(), false},
        {"undecodable", broken, false},
        {"a picture", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window, because a picture loaded in one case would change the
        // starting state of the next. destroy() at the end of the loop makes room for the next
        // make().
        PluginUI& w = open();
        TexturePrew* button = w.faceTexture_2;
        PluginUIProbe::useLibraryTexture(w, kFibres);
        const QImage before = button->textureImage;
        emit w.faceTexture_2->mouseDblClickEvent();
        ASSERT_EQ(w.stackedRight->currentIndex(), 1);

        // The chooser is set up after the window and outlives destroy(), so a dialog raised by the
        // load or by the closing of the window is answered too. A message box about the broken
        // file gets Ok.
        FileChooser chooser(c.choice);
        w.btnLibLoad->click();
        EXPECT_EQ(chooser.fileDialogs, 1);
        // Only a loaded picture leads back to the options on page 0. After a cancel or a failure
        // the library page stays open, so the user can choose again.
        EXPECT_EQ(w.stackedRight->currentIndex(), c.loads ? 0 : 1);
        // The source flag changes together with the picture. A failed load leaves both as they
        // were.
        EXPECT_EQ(button->fromLibrary, !c.loads);
        if (c.loads) {
            EXPECT_EQ(button->texturePath, good);
            EXPECT_EQ(button->textureImage.size(), QSize(30, 20));
        } else {
            EXPECT_EQ(button->textureImage, before);
        }
        destroy();
    }
}

TEST_F(TextureChoice, SettingsKeepTheChoice)
{
    // The settings have to be written before make(), because the window takes its last choice from
    // them when it is created.
    settings().setValue(QStringLiteral("textureDlgFile"), QStringLiteral("/home/me/paper.png"));
    settings().setValue(QStringLiteral("textureZipFile"), kFibres);
    PluginUI& w = make();
    TexturePrew* button = w.faceTexture_2;
    // File path and library name are restored side by side, although only the library supplies the
    // picture at start-up.
    EXPECT_EQ(button->texturePath, QStringLiteral("/home/me/paper.png"));
    EXPECT_TRUE(button->useLibrary);
    EXPECT_TRUE(button->fromLibrary);
    EXPECT_EQ(button->libraryName, kFibres);
    EXPECT_FALSE(button->textureImage.isNull());
    EXPECT_FALSE(w.faceIsApply->isChecked()) << "restoring the last paper is no user change";
    // The fields are set without any signal, so the values found later must have been read from
    // the button when the window was closed.
    button->texturePath = QStringLiteral("/home/me/other.tif");
    button->libraryName = kFibres;
    destroy();
    EXPECT_EQ(settings().value(QStringLiteral("textureDlgFile")).toString(), QStringLiteral("/home/me/other.tif"));
    EXPECT_EQ(settings().value(QStringLiteral("textureZipFile")).toString(), kFibres);
}

TEST_F(TextureChoice, RunGetsTheButtonsTexture)
{
    PluginUI& w = make();
    // The option points at the button's own image and not at a copy, so it must not be used after
    // the button is gone. An empty image is passed on as a null pointer, as the next check shows.
    TexturePrew* button = w.faceTexture_2;
    // Start-up put the library's first paper into the button.
    EXPECT_EQ(PluginUIProbe::surfaceFromControls(w).texture, &button->textureImage);
    button->textureImage = QImage();
    EXPECT_EQ(PluginUIProbe::surfaceFromControls(w).texture, nullptr);

    QImage paper(16, 16, QImage::Format_RGB32);
    paper.fill(qRgb(200, 200, 190));
    button->setImage(paper);
    button->libraryName = kFibres;
    button->texturePath = QStringLiteral("/somewhere/own.png");
    SurfaceOption library = PluginUIProbe::surfaceFromControls(w);
    // Both names are set on the button, and the source flag decides which one is handed over: true
    // gives the library name, false the file path.
    EXPECT_TRUE(library.textureSource);
    EXPECT_STREQ(library.textureName, "3-Surface/Fibres.png");
    EXPECT_EQ(library.texture, &button->textureImage);

    // A file path longer than the field is cut to fit with its zero.
    button->fromLibrary = false;
    button->texturePath = QString(2000, QLatin1Char('a'));
    SurfaceOption file = PluginUIProbe::surfaceFromControls(w);
    EXPECT_FALSE(file.textureSource);
    // With 2000 characters the path fills the whole array. The text length is then the array size
    // less one, the last byte being the zero.
    EXPECT_EQ(std::strlen(file.textureName), sizeof file.textureName - 1);
}

} // namespace
