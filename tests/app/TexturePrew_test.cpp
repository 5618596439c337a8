// The texture button: fitting and painting, loading a picture file (suffix
// check before any file access, failures keep the texture), clearing after
// the question, and the double click's two routes.

#include "AppTestSupport.h"

#include "app/TexturePrew.h"
#include "appframework/ModalDialogRunner.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

/// Answers every modal dialog with `answer`, counting the dialogs.
struct DialogAnswerer
{
    explicit DialogAnswerer(int answer)
    {
        // The lambda refers to this object, so it must live as long as the runner is installed.
        // The destructor restores the previous runner on every way out of the test.
        previous = Tavil::GUI::setModalDialogRunner([this, answer](QDialog& dialog) {
            ++shown;
            // Only message boxes have a text to record. Other dialogs, such as a file dialog, are
            // counted in `shown` and leave `texts` alone.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                texts << box->text();
            return answer;
        });
    }
    ~DialogAnswerer() { Tavil::GUI::setModalDialogRunner(previous); }
    Tavil::GUI::ModalDialogRunner previous;
    int shown = 0;
    QStringList texts;
};

QImage filled(int w, int h, QRgb colour)
{
    // A 32-bit format without transparency keeps the colour exactly, so pixels can be compared
    // with qRgb() values.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct FitCase
{
    QSize picture;
    QSize fitted;
    // The top left pixel of the fitted picture, in the button's coordinates.
    QPoint corner;
};

TEST(TexturePrew, FitsAndPaintsCentredInTheButton)
{
    // Widgets need the application object, so it is fetched before the first button is made.
    AppTest::app();
    // The button is 104 wide and keeps 2 pixels free on each side, which leaves 100. A picture of
    // 300 x 150 shrinks to 100 x 50 and starts at x = 2, y = (104 - 50) / 2 = 27. One of 50 x 50
    // is not enlarged and starts at 27 in both directions.
    const FitCase cases[] = {
        {{300, 150}, {100, 50}, {2, 27}},
        {{400, 200}, {100, 50}, {2, 27}},
        {{100, 100}, {100, 100}, {2, 2}},
        {{50, 50}, {50, 50}, {27, 27}},
        {{150, 300}, {50, 100}, {27, 2}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        TexturePrew button;
        button.setFixedSize(104, 104);
        button.setImage(filled(c.picture.width(), c.picture.height(), qRgb(200, 10, 10)));
        EXPECT_EQ(button.fittedImage().size(), c.fitted);

        QImage canvas(104, 104, QImage::Format_RGB32);
        // Blue differs from the picture's red, so each pixel tells whether the button painted
        // there.
        canvas.fill(qRgb(0, 0, 255));
        button.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
        // The last painted pixel lies one less than the size from the corner. For 300 x 150 that
        // is (2 + 99, 27 + 49) = (101, 76).
        const QPoint last = c.corner + QPoint(c.fitted.width() - 1, c.fitted.height() - 1);
        EXPECT_EQ(canvas.pixel(c.corner), qRgb(200, 10, 10));
        EXPECT_EQ(canvas.pixel(last), qRgb(200, 10, 10));
        // One step outwards along the diagonal must still be background. Together with the two
        // checks inside, this pins both position and size.
        EXPECT_EQ(canvas.pixel(c.corner - QPoint(1, 1)), qRgb(0, 0, 255));
        EXPECT_EQ(canvas.pixel(last + QPoint(1, 1)), qRgb(0, 0, 255));
    }
}

TEST(TexturePrew, EmptyButtonPaintsNothing)
{
    AppTest::app();
    TexturePrew button;
    button.setFixedSize(104, 104);
    QImage canvas(104, 104, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    button.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
    // Two corners and the centre are enough to notice a frame, a fill or a centred placeholder.
    for (const QPoint p : {QPoint(0, 0), QPoint(52, 52), QPoint(103, 103)})
        EXPECT_EQ(canvas.pixel(p), qRgb(1, 2, 3));
}

TEST(TexturePrew, LoadsPictureFilesAndRefusesOthers)
{
    AppTest::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The suffix is in capitals, so this file loads only if the suffix check ignores case. The
    // format is named in save() and does not depend on the file name.
    const QString png = dir.filePath(QStringLiteral("paper.PNG"));
    ASSERT_TRUE(filled(64, 32, qRgb(10, 200, 30)).save(png, "PNG"));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The suffix is accepted and the first bytes look like a JPEG, so the refusal has to come
        // from the decoder. The 30 bytes are the 29 characters and the closing zero.
        file.write("\xFF\xD8\xFF\xE0 not really a JPEG at all", 30);
    }
    // A picture cut off half way: the codec fails part way through its rows.
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    {
        // A busy pattern compresses badly, so the data spreads over the file and half of the bytes
        // hold only part of the rows. A plain fill could be nearly complete at that point.
        QImage noise(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
        // The picture is encoded into memory first, so that its length is known and exactly half
        // can be written.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(noise.save(&buffer, "PNG"));
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(bytes.size() / 2));
    }

    struct Case
    {
        QString path;
        bool loads;
        // Null for the case that loads, where no box may appear.
        const char* message; // the button's own box, last one shown
    };
    const Case cases[] = {
        {png, true, nullptr},
        // Refused by suffix before any file access: the files do not exist.
        {dir.filePath(QStringLiteral("texture.gif")), false, "The pattern must be only:  JPEG, BMP, TIFF or PNG"},
        {dir.filePath(QStringLiteral("texture")), false, "The pattern must be only:  JPEG, BMP, TIFF or PNG"},
        {broken, false, "Error loading texture image"},
        {cut, false, "Error loading texture image"},
        {dir.filePath(QStringLiteral("missing.png")), false, "Error loading texture image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TexturePrew button;
        button.setFixedSize(104, 104);
        // A small picture that differs from all the files, to prove that a failed load leaves the
        // old one in place.
        const QImage before = filled(8, 8, qRgb(1, 1, 1));
        button.setImage(before);
        button.texturePath = QStringLiteral("/earlier.png");
        // The spy starts after setImage(), so it counts only what the load itself announces.
        QSignalSpy changed(&button, &TexturePrew::imageChanged);
        DialogAnswerer answerer(QMessageBox::Ok);

        EXPECT_EQ(button.LoadTextureFromFile(c.path), c.loads);
        if (c.loads) {
            EXPECT_EQ(answerer.shown, 0);
            EXPECT_EQ(changed.count(), 1);
            EXPECT_FALSE(button.fromLibrary);
            EXPECT_EQ(button.texturePath, c.path);
            EXPECT_EQ(button.textureImage.size(), QSize(64, 32));
            EXPECT_EQ(button.textureImage.pixel(5, 5), qRgb(10, 200, 30));
        } else {
            // This must be fatal, because last() may not be called on an empty list.
            ASSERT_FALSE(answerer.texts.isEmpty());
            EXPECT_EQ(answerer.texts.last(), QString::fromUtf8(c.message));
            // A wrong suffix ends the load at once, with one box. For decoding failures the number
            // of boxes is left open and only the last text is checked.
            if (QString::fromUtf8(c.message).startsWith(QLatin1String("The pattern"))) {
                EXPECT_EQ(answerer.shown, 1);
            }
            EXPECT_EQ(changed.count(), 0);
            // setImage() had marked the earlier picture as coming from the library. A failed load
            // must not turn that into a file.
            EXPECT_TRUE(button.fromLibrary);
            EXPECT_EQ(button.texturePath, QStringLiteral("/earlier.png"));
            EXPECT_EQ(button.textureImage, before);
        }
    }
}

TEST(TexturePrew, EmptyPathLoadsNothingSilently)
{
    AppTest::app();
    TexturePrew button;
    // An empty path is what a cancelled choice looks like, so it returns false without bothering
    // the user with a box.
    DialogAnswerer answerer(QMessageBox::Ok);
    EXPECT_FALSE(button.LoadTextureFromFile(QString()));
    EXPECT_EQ(answerer.shown, 0);
}

struct ClickCase
{
    const char* name;
    Qt::MouseButton button;
    // All buttons down at the time of the press, including the one that caused it.
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    bool hasTexture;
    // What the dialog returns. 0 stands for a dialog closed without a button, as by the escape
    // key, and must count as a refusal.
    int answer;
    // `asks` tells whether the question is shown at all and `clears` whether the picture is gone
    // afterwards. They differ when the answer is not Yes.
    bool asks;
    bool clears;
};

TEST(TexturePrew, ClearsOnlyAfterAYes)
{
    AppTest::app();
    const ClickCase cases[] = {
        {"right, yes", Qt::RightButton, Qt::RightButton, Qt::NoModifier, true, QDialogButtonBox::Yes, true, true},
        {"control-left, yes", Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, true, QDialogButtonBox::Yes, true,
         true},
        {"right, no", Qt::RightButton, Qt::RightButton, Qt::NoModifier, true, QDialogButtonBox::No, true, false},
        {"right, escape", Qt::RightButton, Qt::RightButton, Qt::NoModifier, true, 0, true, false},
        {"right on empty", Qt::RightButton, Qt::RightButton, Qt::NoModifier, false, QDialogButtonBox::Yes, false,
         false},
        {"plain left", Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, true, QDialogButtonBox::Yes, false, false},
        // The held buttons count, not only the one that caused the press.
        {"left while right held", Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, true,
         QDialogButtonBox::Yes, true, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePrew button;
        button.setFixedSize(104, 104);
        if (c.hasTexture)
            button.setImage(filled(20, 20, qRgb(9, 9, 9)));
        button.texturePath = QStringLiteral("/a.png");
        button.libraryName = QStringLiteral("grain.png");
        QSignalSpy changed(&button, &TexturePrew::imageChanged);
        DialogAnswerer answerer(c.answer);
        // The event is built by hand to set `button` and `buttons` apart. sendEvent() delivers it
        // at once, so the question is asked and answered before the checks run.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), c.button, c.held,
                          c.modifiers);
        QCoreApplication::sendEvent(&button, &press);
        EXPECT_EQ(answerer.shown, c.asks ? 1 : 0);
        // The image is empty either because it was cleared or because there was none to begin
        // with. The fitted copy has to follow, or the old picture would still be painted.
        EXPECT_EQ(button.textureImage.isNull(), c.clears || !c.hasTexture);
        EXPECT_EQ(button.fittedImage().isNull(), c.clears || !c.hasTexture);
        // Clearing does not emit imageChanged, so code that listens only to that signal does not
        // hear of it.
        EXPECT_EQ(changed.count(), 0);
        // Path and library name outlive the clearing, so the last choice is still known
        // afterwards.
        EXPECT_EQ(button.texturePath, QStringLiteral("/a.png"));
        EXPECT_EQ(button.libraryName, QStringLiteral("grain.png"));
        // The flag is true once setImage() has given the button a picture, and clearing leaves it
        // so. A button that never had one reports false.
        EXPECT_EQ(button.fromLibrary, c.hasTexture);
    }
}

TEST(TexturePrew, DoubleClickAsksForTheLibraryOrAFile)
{
    AppTest::app();
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library);
        TexturePrew button;
        button.useLibrary = library;
        // Despite its name this is a signal, by which the button asks its owner to open the
        // library.
        QSignalSpy wanted(&button, &TexturePrew::mouseDblClickEvent);
        QSignalSpy changed(&button, &TexturePrew::imageChanged);
        int fileDialogs = 0;
        // The lambda refers to locals of this loop pass, so the previous runner has to be put back
        // before the pass ends.
        const auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
            if (qobject_cast<QFileDialog*>(&dialog))
                ++fileDialogs;
            return int(QDialog::Rejected); // a cancelled dialog changes nothing
        });
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &click);
        Tavil::GUI::setModalDialogRunner(previous);
        // Exactly one of the two routes is taken: with the library the signal and no dialog,
        // without it one file dialog and no signal.
        EXPECT_EQ(wanted.count(), library ? 1 : 0);
        EXPECT_EQ(fileDialogs, library ? 0 : 1);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(button.textureImage.isNull());
    }
}

TEST(TexturePrew, FileDialogChoiceLoadsTheTexture)
{
    AppTest::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("weave.png"));
    ASSERT_TRUE(filled(40, 40, qRgb(120, 110, 100)).save(png, "PNG"));
    TexturePrew button;
    button.texturePath = png; // the dialog starts in its folder
    QString startFolder;
    const auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // Any dialog other than the file dialog is turned away, so a surprise message box cannot
        // stall the test.
        if (!files)
            return int(QDialog::Rejected);
        // The folder is read before selectFile(), which could change it. It then shows where the
        // button itself had opened the dialog.
        startFolder = files->directory().path();
        files->selectFile(png);
        return int(QDialog::Accepted);
    });
    QSignalSpy changed(&button, &TexturePrew::imageChanged);
    button.myClicked();
    Tavil::GUI::setModalDialogRunner(previous);
    // Both sides pass through QDir, so they are compared in the same notation.
    EXPECT_EQ(startFolder, QDir(dir.path()).path());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button.texturePath, png);
    EXPECT_EQ(button.textureImage.size(), QSize(40, 40));
}

} // namespace
