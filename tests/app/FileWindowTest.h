#pragma once
// A main window whose every modal dialog is answered by the test: the open
// and save dialogs take scripted names (or are cancelled), the save
// question takes a scripted answer, message boxes are recorded and
// answered Ok, and the print preview runs a scripted hook and is accepted.
// Files go to a temporary folder of the test.

#include "AppTestSupport.h"
#include "PluginUIProbe.h"

#include "appframework/ModalDialogRunner.h"
#include "core/PixelPlane.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

class TavilPrintPreview;

namespace AppTest {

/// One run of the open or save dialog: a name to accept, or a cancel.
struct FileStep
{
    QString name; ///< absolute path or a name in the dialog's folder
    bool accept = true;
};

class FileWindowTest : public WindowTest
{
public:
    /// A w × h picture of four coloured quarters.
    static QImage quarters(int w, int h, QImage::Format format = QImage::Format_RGB32);

protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const;
    /// Writes `image` as `name` in the temporary folder; its absolute path.
    QString write(const QImage& image, const QString& name, const char* format = nullptr);
    /// The pixel at (x, y) of the source pyramid, as 8-bit R, G, B, A.
    QRgb sourcePixel(int x, int y);
    /// Opens `file` by name and checks that it became the photo.
    void open(const QString& file);

    DataUtils& data() { return PluginUIProbe::data(*window); }

    std::deque<FileStep> fileSteps;
    std::deque<int> questionAnswers; ///< QMessageBox::Save, Discard or Cancel
    std::function<void(TavilPrintPreview&)> onPrintPreview;
    bool acceptPrintPreview = true;
    QStringList boxes;      ///< texts of the message boxes shown
    int fileDialogRuns = 0;
    int questionRuns = 0;
    int printPreviewRuns = 0;
    QTemporaryDir folder;

private:
    int answer(QDialog& dialog);
    Tavil::GUI::ModalDialogRunner previous;
};

} // namespace AppTest
