/*
 * Answers modal dialogs from scripts so that file, print and save tests run without a user.
 * Setting up installs a runner that passes each dialog to one function, which picks the answer by
 * the dialog's type, consumes the next scripted step and counts or records the run. Tests
 * therefore queue their steps before the click that opens a dialog. The other helpers write test
 * pictures to the temporary folder, open them and read pixels back.
 */
#include "FileWindowTest.h"

#include "appframework/TavilPrintPreview.h"
#include "core/DataPyramid.h"
#include "core/PixelFormat.h"
#include "core/InterleavedAccess.h"
#include "fileformat/TavilFileDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>

namespace AppTest {

void FileWindowTest::SetUp()
{
    WindowTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    previous = Tavil::GUI::setModalDialogRunner([this](QDialog& dialog) { return answer(dialog); });
}

void FileWindowTest::TearDown()
{
    // The base class tears down first, while dialogs are still answered here; only then does the
    // earlier runner return.
    WindowTest::TearDown();
    Tavil::GUI::setModalDialogRunner(previous);
}

int FileWindowTest::answer(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        boxes.append(box->text());
        return QMessageBox::Ok;
    }
    if (auto* files = qobject_cast<Tavil::Document::FileFormat::TavilFileDialog*>(&dialog)) {
        ++fileDialogRuns;
        // With no step left the dialog is cancelled, so an unplanned dialog cannot block the test.
        if (fileSteps.empty() || !fileSteps.front().accept) {
            if (!fileSteps.empty())
                fileSteps.pop_front();
            files->reject();
            return files->result();
        }
        const FileStep step = fileSteps.front();
        fileSteps.pop_front();
        // Clears a selection left in the list, which would win over the name.
        files->selectFile(step.name);
        files->accept();
        return files->result();
    }
    if (auto* preview = qobject_cast<TavilPrintPreview*>(&dialog)) {
        ++printPreviewRuns;
        if (onPrintPreview)
            onPrintPreview(*preview);
        return acceptPrintPreview ? QDialog::Accepted : QDialog::Rejected;
    }
    // The save question: a plain dialog ending with the chosen button's code.
    ++questionRuns;
    if (questionAnswers.empty())
        return QMessageBox::Cancel;
    const int code = questionAnswers.front();
    questionAnswers.pop_front();
    return code;
}

QString FileWindowTest::path(const QString& name) const
{
    return QDir(folder.path()).absoluteFilePath(name);
}

QString FileWindowTest::write(const QImage& image, const QString& name, const char* format)
{
    const QString file = path(name);
    EXPECT_TRUE(image.save(file, format)) << qPrintable(file);
    return file;
}

QImage FileWindowTest::quarters(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    const QColor colours[4] = {QColor(200, 30, 30), QColor(30, 160, 40), QColor(20, 40, 190), QColor(230, 220, 60)};
    // The integer divisions give 0 or 1 per axis. At 60 × 40, pixel (45, 10) gives 0 * 2 + 1 = 1,
    // green, and (10, 30) gives 1 * 2 + 0 = 2, blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, colours[(y * 2 / h) * 2 + x * 2 / w]);
    return image;
}

QRgb FileWindowTest::sourcePixel(int x, int y)
{
    using namespace Tavil::DataStorage;
    const Channel order[] = {Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, kChannelListEnd};
    unsigned char rgba[4] = {};
    getData(data().source.Level(0), Tavil::Detail::RectT<int>(x, y, x + 1, y + 1), rgba, 4,
            PixelFormat(order, Type_8bit));
    return qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void FileWindowTest::open(const QString& file)
{
    window->loadImage(file);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(PluginUIProbe::currentName(*window), QFileInfo(file).fileName()) << qPrintable(file);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
}

} // namespace AppTest
