// The translation sources: every text of the framework and of the product
// is translated into all eight interface languages.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// These are the suffixes of the catalogue file names, not all of them language codes. English has
// to stay first: the completeness test fills its reference from that file before it compares the
// other languages with it.
const char* const kCodes[] = {"en", "de", "fr", "sp", "ru", "it", "pt", "jp"};

// The language each file declares (lrelease picks plural rules from it).
QString declaredLanguage(const QString& code)
{
    // Only codes that differ from the declared language are listed; any other code, such as "de",
    // is returned as it is.
    static const QMap<QString, QString> languages{{QStringLiteral("sp"), QStringLiteral("es")},
                                                  {QStringLiteral("pt"), QStringLiteral("pt_BR")},
                                                  {QStringLiteral("jp"), QStringLiteral("ja")}};
    return languages.value(code, code);
}

struct Catalogue
{
    QString language;
    // The map is sorted by key, so two catalogues can be compared by their keys whatever the order
    // of messages in the files. A repeated key keeps its last translation.
    QMap<QString, QString> translations; // "context|source" -> translation
    QStringList unfinished;
};

// Reads the file in one pass and remembers the latest context and source until the translation
// that follows them. A file that can't be opened or parsed is recorded as a test failure, but the
// function still returns what it has read, so callers go on with a partial or empty catalogue.
Catalogue readTs(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be fetched first, because readElementText moves the reader on
            // to the end tag.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText();
            const QString key = context + QLatin1Char('|') + source;
            // Any type attribute counts as not finished, whatever its value, and so does an empty
            // text. The key still goes into the map, so the comparison of keys is not affected.
            if (!type.isEmpty() || text.isEmpty())
                catalogue.unfinished.append(key);
            catalogue.translations.insert(key, text);
        }
    }
    // A parse error also makes atEnd() true, so the loop ends there and only this check tells a
    // broken file from a complete one.
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return catalogue;
}

// Texts of the designer forms, by form class (their translation context).
QSet<QString> formTexts(const QString& folder)
{
    QSet<QString> texts;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ui")})) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // The first class element names the form. Later ones, such as those of custom widgets,
            // must not replace it, hence the test for an empty context.
            if (xml.name() == QLatin1String("class") && context.isEmpty())
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("string") && xml.attributes().value(QLatin1String("notr")) != QLatin1String("true"))
                texts.insert(context + QLatin1Char('|') + xml.readElementText());
        }
    }
    return texts;
}

TEST(Translations, EveryCatalogueIsCompleteInEveryLanguage)
{
    for (const char* stem : {"tavillib", "lumbra"}) {
        QMap<QString, QString> english;
        for (const char* code : kCodes) {
            // The path is relative, so the tests must run in the directory that holds resources
            // and appframework.
            const QString path = QStringLiteral("resources/translations/%1_%2.ts").arg(QLatin1String(stem), QLatin1String(code));
            SCOPED_TRACE(path.toStdString());
            const Catalogue catalogue = readTs(path);
            EXPECT_EQ(catalogue.language, declaredLanguage(QLatin1String(code)));
            EXPECT_TRUE(catalogue.unfinished.isEmpty()) << qPrintable(catalogue.unfinished.join(QStringLiteral(", ")));
            EXPECT_FALSE(catalogue.translations.isEmpty());
            if (QLatin1String(code) == QLatin1String("en")) {
                english = catalogue.translations;
                // Identifiers such as "NAVIGATOR_HINT", and the file dialog's
                // keys, get their readable English text from the catalogue;
                // every other text of the framework is itself. The product's
                // English catalogue also rewords its window's texts.
                static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_]*_[A-Z0-9_]+$"));
                static const QStringList dialogKeys{
                    QStringLiteral("FileFormat|LookIn"),     QStringLiteral("FileFormat|FileName"),
                    QStringLiteral("FileFormat|FileType"),   QStringLiteral("FileFormat|AcceptOpen"),
                    QStringLiteral("FileFormat|AcceptSave"), QStringLiteral("FileFormat|Reject")};
                const bool rewords = QLatin1String(stem) == QLatin1String("lumbra");
                // The loop is skipped as a whole for the product, whose English texts may differ
                // from their sources.
                for (auto it = english.cbegin(); it != english.cend() && !rewords; ++it) {
                    // Takes everything after the first bar, so a source that contains a bar itself
                    // stays whole.
                    const QString source = it.key().section(QLatin1Char('|'), 1);
                    if (identifier.match(source).hasMatch() || dialogKeys.contains(it.key()))
                        EXPECT_NE(source, it.value());
                    else
                        EXPECT_EQ(source, it.value());
                }
            } else {
                // Fails on a missing key as well as on an extra one.
                EXPECT_EQ(catalogue.translations.keys(), english.keys());
            }
        }
    }
}

TEST(Translations, FormTextsAreInTheFrameworkCatalogue)
{
    // One language is enough here, since the completeness test holds every catalogue to the same
    // keys.
    const Catalogue catalogue = readTs(QStringLiteral("resources/translations/tavillib_de.ts"));
    for (const char* folder : {"appframework", "fileformat"}) {
        SCOPED_TRACE(folder);
        const QSet<QString> texts = formTexts(QLatin1String(folder));
        // Without this a wrong folder would give no texts and the loop below would pass without
        // checking anything.
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_TRUE(catalogue.translations.contains(text)) << qPrintable(text);
    }
}

TEST(Translations, SaveQuestionTextsAreInTheFrameworkCatalogue)
{
    QFile file(QStringLiteral("appframework/SaveChangesQuestion.cpp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(file.readAll());
    const Catalogue catalogue = readTs(QStringLiteral("resources/translations/tavillib_de.ts"));
    // Matches only a call with a single literal that has no quote inside and no further argument.
    const QRegularExpression call(QStringLiteral(R"re(\btr\("([^"]*)"\))re"));
    int found = 0;
    for (auto it = call.globalMatch(code); it.hasNext(); ++found) {
        const QString text = QStringLiteral("QuitDialog|") + it.next().captured(1);
        EXPECT_TRUE(catalogue.translations.contains(text)) << qPrintable(text);
    }
    // A minimum count keeps the test from passing when the pattern no longer finds the calls.
    EXPECT_GE(found, 6);
}

} // namespace
