#include "RegistryTestSupport.h"

#include "appframework/TavilApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace FileFormatTest;

// The registry recognises a declined file by the translated text, so the
// retry must work in every interface language, with the real catalogue.
TEST(FileLayerTranslations, RetryWorksWithTheGermanCatalogue)
{
    app();
    QTranslator german;
    ASSERT_TRUE(TavilApplication::loadTranslator(german, QStringLiteral("de"), QStringLiteral("tavillib")));
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(BadFileFormatText(), QString::fromUtf8("Falsches Dateiformat"));
    EXPECT_EQ(FileFormatText("Can't load file"), QString::fromUtf8("Datei kann nicht geladen werden"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("JPEG\x01\x02");
    }
    Codecs codecs;
    auto registry = codecs.registry();
    registry->SetSilentMode(true);
    PixelPlane plane;
    shared_ptr<MetaData> store(new MetaData);
    EXPECT_TRUE(registry->LoadPlane(path, plane, store, nullptr, nullptr)) << qPrintable(registry->LastErrorText());
    EXPECT_EQ(codecs.trials, (std::vector<std::string>{"PNG", "BMP", "JPEG"}));
    QCoreApplication::removeTranslator(&german);
}
