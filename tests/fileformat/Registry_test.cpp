/*
 * Runs FileFormatManager against fake codecs and checks what a caller can observe: the codec
 * order, the error text, the recorded boxes, the metadata and the files left on disk. Loading
 * starts with a lookup by extension that may reorder the codecs, then asks them in turn until one
 * accepts or fails for good. Saving starts from a request that names codec and target, and the
 * same request can be saved again after a failure. Steps inside a test build on each other,
 * because the order, the trial list and the box count carry over from one call to the next.
 */
#include "RegistryTestSupport.h"

#include "fileformat/FileSaveOptionsBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

// Shows the codec order by the main extension of each codec, which is a shorter list than the rows
// of extensions().
QStringList names(const FileFormatManager& registry)
{
    QStringList out;
    for (FileFormatBase* codec : registry.Codecs())
        out << QString::fromLatin1(codec->Extension());
    return out;
}

// Has one entry per file pattern, so JPEG and TIFF appear twice when the registry is fresh.
QStringList extensions(const FileFormatManager& registry)
{
    QStringList out;
    for (const FileFormatManager::CodecInfo& row : registry.Extensions())
        out << row.extension;
    return out;
}

// The QFile closes when the function returns, so the bytes are on disk before the registry opens
// the path. An existing file is truncated.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that is gone apart from one that is there but empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Translates the file layer's texts into a made-up language.
class TestTranslator : public QTranslator {
public:
    // A QTranslator that has loaded no file reports itself empty, while this one makes up its
    // texts on the fly.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "FileFormat")
            return QStringLiteral("<<%1>>").arg(QString::fromLatin1(source));
        // A null string tells Qt that there is no translation here, so texts of other contexts
        // keep their source form.
        return {};
    }
};

} // namespace

TEST(Registry, ExtensionLookupsExchangeWithTheHead)
{
    Codecs codecs;
    auto registry = codecs.registry();
    EXPECT_EQ(names(*registry), QStringList({"png", "bmp", "jpg", "cr2", "nef", "tif"}));
    EXPECT_EQ(extensions(*registry), QStringList({"png", "bmp", "jpg", "jpeg", "cr2", "nef", "tif", "tiff"}));

    // The lookup swaps the found codec with the head and does not shift the rest: TIFF goes from
    // place 5 to 0 and PNG from 0 to 5. Moving it to the front would have put png second.
    EXPECT_EQ(registry->GetCodec(QStringLiteral("tif"), FileFormatManager::ActionLoad, false), codecs.tiff);
    EXPECT_EQ(names(*registry), QStringList({"tif", "bmp", "jpg", "cr2", "nef", "png"}));
    // The extension rows make their own swap. Only the row "tif" trades places with "png", and
    // "tiff" stays last although it belongs to the same codec.
    EXPECT_EQ(extensions(*registry), QStringList({"tif", "bmp", "jpg", "jpeg", "cr2", "nef", "png", "tiff"}));

    // Case does not matter, and the second pattern of a codec finds it as well as the first.
    EXPECT_EQ(registry->GetCodec(QStringLiteral("TIFF"), FileFormatManager::ActionLoad, false), codecs.tiff);
    // CR2 cannot save, so the lookup falls back to a writer, here TIFF at the head.
    EXPECT_EQ(registry->GetCodec(QStringLiteral("cr2"), FileFormatManager::ActionSave, false), codecs.tiff);
    EXPECT_EQ(names(*registry).first(), QStringLiteral("tif")); // saving lookups of readers reorder nothing
    // The last argument decides what an unknown extension gives: null when it is true, a fallback
    // codec when it is false.
    EXPECT_EQ(registry->GetCodec(QStringLiteral("xyz"), FileFormatManager::ActionSave, true), nullptr);
    EXPECT_EQ(registry->GetCodec(QStringLiteral("xyz"), FileFormatManager::ActionLoad, false), codecs.tiff);
    EXPECT_EQ(registry->GetCodec(QString(), FileFormatManager::ActionSave, false), codecs.tiff);

    EXPECT_TRUE(registry->IsSupportedExtension(QStringLiteral("nef"), FileFormatManager::ActionLoad));
    // NEF is known but lacks CapSave, so the answer depends on the action and not on the extension
    // alone.
    EXPECT_FALSE(registry->IsSupportedExtension(QStringLiteral("nef"), FileFormatManager::ActionSave));
    EXPECT_TRUE(registry->IsSupportedExtension(QStringLiteral("JPEG"), FileFormatManager::ActionSave));
    EXPECT_FALSE(registry->IsSupportedExtension(QString(), FileFormatManager::ActionLoad));
    EXPECT_FALSE(registry->IsSupportedExtension(QStringLiteral("gif"), FileFormatManager::ActionLoad));

    // A reader at the head is never the answer for saving: the first
    // writer in the order (nef, bmp, jpg, cr2, tif, png) is.
    registry->GetCodec(QStringLiteral("nef"), FileFormatManager::ActionLoad, false);
    EXPECT_EQ(registry->GetCodec(QStringLiteral("cr2"), FileFormatManager::ActionSave, false), codecs.bmp);

    std::vector<std::unique_ptr<FileFormatBase>> odd;
    // Rows come from the patterns in the filter text, not from Extension(): this codec has the
    // extension "x" and still adds no row.
    odd.push_back(std::make_unique<FakeCodec>(CapSave, "No patterns here", "x"));
    // Only the first bracketed group is read, so "ef" gets no row.
    odd.push_back(std::make_unique<FakeCodec>(CapSave, "Two (*.ab *.cd) and (*.ef)", "ab"));
    FileFormatManager oddRegistry(std::move(odd));
    EXPECT_EQ(extensions(oddRegistry), QStringList({"ab", "cd"}));
}

TEST(Registry, LoadTriesCodecsInOrderAndRetriesAfterBadFileFormat)
{
    // The second pass wraps the error texts in "<<" and ">>". The search must still go on after a
    // declined file, so the retry cannot hang on the English wording.
    for (bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "under a translator" : "untranslated");
        TestTranslator translator;
        if (translated)
            QCoreApplication::installTranslator(&translator);
        BoxRecorder boxes;
        QTemporaryDir dir;
        Codecs codecs;
        auto registry = codecs.registry();
        // The name says PNG and the content says JPEG, so the lookup leaves PNG at the head and
        // two codecs must decline before the third accepts.
        const QString path = writeFile(dir, "photo.png", "JPEG\x05\x06");
        PixelPlane plane;
        shared_ptr<MetaData> store(new MetaData);
        ASSERT_TRUE(registry->LoadPlane(path, plane, store, nullptr, nullptr)) << qPrintable(registry->LastErrorText());
        EXPECT_EQ(codecs.trials, (std::vector<std::string>{"PNG", "BMP", "JPEG"}));
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, Channel_Gray, 1, 0), 6); // rewound before each codec
        // PNG and BMP both left a bad-format text on the way, and the final success has to clear
        // it.
        EXPECT_TRUE(registry->LastErrorText().isEmpty());
        EXPECT_EQ(registry->LastLoadedFileName(), path);
        EXPECT_EQ(store->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);
        EXPECT_EQ(store->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("JPEG"));
        // The fake codec writes nothing but the FileFormat hint, so these dates have to be filled
        // in around it.
        EXPECT_TRUE(store->GetSection("/STD")->GetValue("DateTime").toDateTime().isValid());
        EXPECT_TRUE(store->GetSection("/STD")->GetValue("CreationDate").toDateTime().isValid());
        EXPECT_TRUE(boxes.boxes.isEmpty());
        // The translator is local to this pass and is taken out before it goes out of scope.
        if (translated)
            QCoreApplication::removeTranslator(&translator);
    }
}

TEST(Registry, OtherErrorsStopTheSearchAndShowTheBox)
{
    BoxRecorder boxes;
    QTemporaryDir dir;
    Codecs codecs;
    auto registry = codecs.registry();
    PixelPlane plane;
    shared_ptr<MetaData> store(new MetaData);
    // The extension swaps JPEG with PNG, so the order becomes JPEG, BMP, PNG, CR2, NEF, TIFF. The
    // first two decline, PNG knows its signature and throws on the '!', and the other three are
    // not asked.
    EXPECT_FALSE(registry->LoadPlane(writeFile(dir, "broken.jpg", "PNG!xx"), plane, store, nullptr, nullptr));
    EXPECT_EQ(codecs.trials, (std::vector<std::string>{"JPEG", "BMP", "PNG"}));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Read error!"));
    // The box shows a general message, while the precise reason is left in LastErrorText().
    EXPECT_EQ(boxes.boxes, QStringList{QStringLiteral("Error|Can't load file")});

    // Without a dot the codecs run in their current order.
    codecs.trials.clear();
    EXPECT_FALSE(registry->LoadPlane(writeFile(dir, "nodot", "GIF89a"), plane, store, nullptr, nullptr));
    // The swap made by the failed load before still holds, which is why JPEG leads here. No codec
    // knows the content, so all six are tried.
    EXPECT_EQ(codecs.trials, (std::vector<std::string>{"JPEG", "BMP", "PNG", "CR2", "NEF", "TIFF"}));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Bad File Format"));

    EXPECT_FALSE(registry->LoadPlane(dir.filePath("missing.png"), plane, store, nullptr, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Can't open file"));
    // One box each for the damaged file, the unknown content and the missing file.
    EXPECT_EQ(boxes.boxes.size(), 3);

    registry->SetSilentMode(true);
    // Silent mode drops the box but not the error text, so the count stays at 3.
    EXPECT_FALSE(registry->LoadPlane(dir.filePath("missing.png"), plane, store, nullptr, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Can't open file"));
    EXPECT_EQ(boxes.boxes.size(), 3);
    // None of the loads above succeeded, and a failed load does not record its path.
    EXPECT_TRUE(registry->LastLoadedFileName().isEmpty());
}

TEST(Registry, ExceptionsOfACarelessCodecNeverEscape)
{
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* text;
    };
    // Only the text of a FileFormatError reaches the user. Other exceptions get one general text,
    // so "tiles exhausted" does not show up in LastErrorText().
    const Case cases[] = {
        {"file layer", [] { throw FileFormatError(QStringLiteral("Seek error!")); }, "Seek error!"},
        {"memory", [] { throw std::bad_alloc(); }, "Unknown exception"},
        {"tile storage", [] { throw std::logic_error("tiles exhausted"); }, "Unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CriticalLog log;
        std::vector<std::unique_ptr<FileFormatBase>> list;
        auto careless = std::make_unique<FakeCodec>();
        // This codec throws straight out of load with no GuardedCodecCall around it, so the
        // manager itself has to catch. The reference to c stays valid because the registry is used
        // within the same pass.
        careless->load = [&](QIODevice*, PixelPlane&, SmartPtr<CMM::cProfile>&, shared_ptr<MetaData>&, QImage*,
                             ProgressData*) -> bool {
            c.thrower();
            return true;
        };
        list.push_back(std::move(careless));
        FileFormatManager registry(std::move(list));
        registry.SetSilentMode(true);
        QByteArray bytes("data");
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PixelPlane plane;
        // The store is left null on purpose, as a caller that wants no metadata would do.
        shared_ptr<MetaData> store;
        EXPECT_FALSE(registry.LoadPlane(&device, QStringLiteral("fake"), plane, store, nullptr, nullptr));
        EXPECT_EQ(registry.LastErrorText(), QString::fromLatin1(c.text));
        EXPECT_TRUE(log.containsPrefix(QStringLiteral("FileFormatManager::TryCodecs() : exception caught"))) << qPrintable(log.joined());
    }
}

TEST(Registry, DeviceFormsAndThumbnails)
{
    BoxRecorder boxes;
    Codecs codecs;
    auto registry = codecs.registry();
    QByteArray bytes("BMP\x01\x02");
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PixelPlane plane;
    shared_ptr<MetaData> store(new MetaData);
    // An extension that no codec claims fails before any codec sees the device, as the empty trial
    // list shows, yet the box still appears.
    EXPECT_FALSE(registry->LoadPlane(&device, QStringLiteral("gif"), plane, store, nullptr, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Bad File Format"));
    EXPECT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(codecs.trials.empty());

    // "jpeg" is the second pattern of the JPEG codec, which trades places with PNG. BMP is then
    // next in line and accepts, which needs the device rewound after the bytes JPEG has read.
    ASSERT_TRUE(registry->LoadPlane(&device, QStringLiteral("jpeg"), plane, store, nullptr, nullptr));
    EXPECT_EQ(codecs.trials, (std::vector<std::string>{"JPEG", "BMP"}));
    EXPECT_TRUE(registry->LastLoadedFileName().isEmpty());
    // A device has no file name, so the hint must be absent and not merely empty.
    EXPECT_FALSE(store->GetSection("/TMP/FileHints")->IsExistValue("OriginalFilename"));
    EXPECT_TRUE(store->GetSection("/STD")->GetValue("DateTime").toDateTime().isValid());

    // Thumbnails: the base codec declines everywhere, and no box is shown.
    QTemporaryDir dir;
    QImage image;
    // The file is a good BMP and is still refused, because a thumbnail takes another path through
    // the codec than LoadPlane.
    EXPECT_FALSE(registry->LoadThumbnail(writeFile(dir, "a.bmp", "BMP\x01\x02"), image, 64, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Bad File Format"));
    EXPECT_FALSE(registry->LoadThumbnail(dir.filePath("none.bmp"), image, 64, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Can't open file"));
    // The recorder is still active and silent mode is off, so the unchanged count shows that
    // failed thumbnails raise no box.
    EXPECT_EQ(boxes.boxes.size(), 1);

    snapshots_t snapshots;
    ASSERT_TRUE(registry->LoadData(writeFile(dir, "doc.tif", "TIFF\x03\x04"), snapshots, nullptr));
    // The check has to stop the test here, since the next line indexes the first snapshot.
    ASSERT_EQ(snapshots.list.size(), 1u);
    EXPECT_EQ(snapshots.list[0].document->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(),
              dir.filePath("doc.tif"));
}

namespace {

// The image is opaque 8-bit RGB, which the PNG and BMP codecs can keep in full. With another codec
// or image the result may be null, so callers assert it first.
SmartPtr<FileSaveOptionsBase> requestTo(FileFormatManager& registry, const QString& path)
{
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 3, 3, [](Channel, int, int) { return 1; });
    SmartPtr<FileSaveOptionsBase> request = registry.GetNativeSaveOptions(path, plane, {});
    return request;
}

} // namespace

TEST(RegistrySave, WritesTheTargetOnlyWhenTheWholeSaveSucceeded)
{
    BoxRecorder boxes;
    QTemporaryDir dir;
    Codecs codecs;
    auto registry = codecs.registry();
    const QString path = writeFile(dir, "out.png", "OLD CONTENTS");

    // The codec writes all of "PNGDATA" and then reports failure, so the old contents survive only
    // if the bytes went somewhere other than the target.
    codecs.png->failAtEnd = true;
    auto request = requestTo(*registry, path);
    ASSERT_TRUE(request);
    EXPECT_FALSE(registry->Save(request, nullptr));
    EXPECT_EQ(readFile(path), QByteArray("OLD CONTENTS"));
    // The device belonged to that one save. With the pointer cleared, the same request can be
    // saved again below.
    EXPECT_EQ(request->device, nullptr);

    codecs.png->failAtEnd = false;
    ProgressData progress;
    // The cancel comes after the first byte, in the middle of the output. It counts as a failure
    // with its own text and, as the second box shows, is reported like any other.
    codecs.png->afterByte = [&](const SmartPtr<FileSaveOptionsBase>&) { progress.cancel(); };
    EXPECT_FALSE(registry->Save(request, &progress));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Canceled by user"));
    EXPECT_EQ(readFile(path), QByteArray("OLD CONTENTS"));
    // Hidden files are listed too, so a leftover temporary file would show up beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.png")});
    EXPECT_EQ(boxes.boxes, QStringList({QStringLiteral("Error|Can't save file"), QStringLiteral("Error|Can't save file")}));
    EXPECT_TRUE(registry->LastSavedFileName().isEmpty());

    // An empty function is skipped by the codec, so the last save runs through undisturbed.
    codecs.png->afterByte = nullptr;
    EXPECT_TRUE(registry->Save(request, nullptr)) << qPrintable(registry->LastErrorText());
    // The new file is shorter than the old one, and the exact match shows that no old bytes remain
    // behind it.
    EXPECT_EQ(readFile(path), QByteArray("PNGDATA"));
    EXPECT_EQ(registry->LastSavedFileName(), path);
    EXPECT_TRUE(registry->LastErrorText().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.png")});
}

TEST(RegistrySave, CreateAndCommitFailures)
{
    BoxRecorder boxes;
    QTemporaryDir dir;
    Codecs codecs;
    auto registry = codecs.registry();
    // Making the request does not need the folder to exist; the failure appears only when Save
    // tries to create the file.
    auto request = requestTo(*registry, dir.filePath("no/such/folder/out.bmp"));
    ASSERT_TRUE(request);
    EXPECT_FALSE(registry->Save(request, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Can't create file"));
    EXPECT_EQ(boxes.boxes, QStringList{QStringLiteral("Error|Can't save file")});
    // A null request is an ordinary failure and must not be dereferenced.
    EXPECT_FALSE(registry->Save(SmartPtr<FileSaveOptionsBase>(), nullptr));

    // Something takes the target's place while the codec writes: the
    // final rename fails, and that is no success.
    const QString path = dir.filePath("blocked.bmp");
    request = requestTo(*registry, path);
    codecs.bmp->afterByte = [&](const SmartPtr<FileSaveOptionsBase>&) {
        // A folder with something in it cannot be replaced by renaming a file over it. The hook
        // runs after every byte, which does no harm because mkpath succeeds on an existing path.
        QDir().mkpath(path + QStringLiteral("/inside"));
    };
    EXPECT_FALSE(registry->Save(request, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Write error!"));
    // The blocking folder is not counted, since only files are listed. What has to be gone is the
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(RegistrySave, DeviceTargetsAndShortWrites)
{
    BoxRecorder boxes;
    Codecs codecs;
    auto registry = codecs.registry();
    registry->SetSilentMode(true);
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 3, 3, [](Channel, int, int) { return 1; });

    LimitedDevice roomy(100);
    auto request = registry->GetSaveOptions(&roomy, QStringLiteral("jpg"), plane, {});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->codec, codecs.jpeg);
    EXPECT_TRUE(registry->Save(request, nullptr));
    EXPECT_EQ(roomy.written, QByteArray("JPEGDATA"));
    // A device supplied by the caller stays in the request, unlike the one of a save to a file,
    // which is cleared afterwards.
    EXPECT_EQ(request->device, &roomy);

    // "JPEGDATA" has 8 bytes and only 5 fit, so the save must fail although the codec itself has
    // no complaint.
    LimitedDevice tight(5);
    request = registry->GetSaveOptions(&tight, QStringLiteral("jpg"), plane, {});
    EXPECT_FALSE(registry->Save(request, nullptr));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Write error!"));
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // An unknown extension gives an empty request, with the reason left in LastErrorText().
    EXPECT_FALSE(registry->GetSaveOptions(&roomy, QStringLiteral("gif"), plane, {}));
    EXPECT_EQ(registry->LastErrorText(), QStringLiteral("Bad File Format"));
}

TEST(RegistrySave, NativeOptionsOnlyForSavesWithoutLoss)
{
    Codecs codecs;
    auto registry = codecs.registry();
    const PixelPlane translucent = paintedPlane<std::uint8_t>(ColorSpace_RGB, true, 3, 3, [](Channel id, int, int) {
        return id == Channel_Alpha ? 10 : 1;
    });
    // JPEG has no CapAlpha, so saving this image would lose its alpha and no request is given.
    EXPECT_FALSE(registry->GetNativeSaveOptions(QStringLiteral("/tmp/a.jpg"), translucent, {}));
    auto request = registry->GetNativeSaveOptions(QStringLiteral("/tmp/a.png"), translucent, {});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->codec, codecs.png);
    EXPECT_EQ(request->fileName, QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(request->lost, LostFlags());
    // The image brings neither a profile nor Exif data, so alpha is the only thing present, and
    // PNG can keep it.
    EXPECT_EQ(request->present, CapsFlags(CapAlpha));
    EXPECT_TRUE(request->plane.fastIsClone(translucent));
    EXPECT_FALSE(registry->GetNativeSaveOptions(QStringLiteral("/tmp/a.gif"), translucent, {}));
}

TEST(Registry, DemosaicModeReachesEveryCodec)
{
    Codecs codecs;
    auto registry = codecs.registry();
    registry->SetDemosaicMode(DemosaicSimple);
    // Walks the registry itself and not the named pointers, so a codec added to the list later is
    // covered too.
    for (FileFormatBase* codec : registry->Codecs())
        EXPECT_EQ(codec->demosaicMode, DemosaicSimple);
}
