/*
 * Runs the file layer against the real translation catalogues. One test installs German for the
 * whole application and loads a misnamed file through the registry; the other queries each listed
 * catalogue directly, without installing it.
 */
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
    // These checks come first because a missing entry would fall back to the source text, and the
    // retry below would then pass without testing a translation.
    EXPECT_EQ(BadFileFormatText(), QString::fromUtf8("Falsches Dateiformat"));
    EXPECT_EQ(FileFormatText("Can't load file"), QString::fromUtf8("Datei kann nicht geladen werden"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The name says PNG but the content starts with JPEG, so loading succeeds only after the
        // PNG and BMP codecs have been tried and passed over.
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

// The open dialog's first filter and the dialogs' error texts exist in
// every interface language.
TEST(FileLayerTranslations, DialogTextsInEveryCatalogue)
{
    app();
    struct Case {
        const char* language;
        const char* imageTypes;
    };
    const Case cases[] = {
        {"de", "Bildtypen"},       {"en", "Image types"},      {"fr", "Types d'image"},
        {"it", "Tipi di immagine"}, {"jp", "画像の種類"},        {"pt", "Tipos de imagem"},
        {"ru", "Типы изображений"}, {"sp", "Tipos de imagen"},
    };
    for (const Case& c : cases) {
        QTranslator catalogue;
        ASSERT_TRUE(TavilApplication::loadTranslator(catalogue, QString::fromLatin1(c.language),
                                                     QStringLiteral("tavillib")))
            << c.language;
        EXPECT_EQ(catalogue.translate("FileFormat", "Image types"), QString::fromUtf8(c.imageTypes)) << c.language;
        // QTranslator itself returns an empty string for a missing entry; the fallback to the
        // source text happens in QCoreApplication. Even the English catalogue must therefore
        // contain these texts.
        for (const char* text : {"Canceled by user", "Bad File Format"})
            EXPECT_FALSE(catalogue.translate("FileFormat", text).isEmpty()) << c.language << " " << text;
    }
}
