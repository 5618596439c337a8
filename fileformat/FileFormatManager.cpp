/*
 * Chooses codecs by extension and runs loads and saves through them. A load puts the codec
 * suggested by the extension at the head of the list, then TryCodecs offers the data to one codec
 * after another until one succeeds or fails for a reason other than the format. A save takes two
 * calls: GetSaveOptions or GetNativeSaveOptions describes the losses in a request, which Save then
 * converts and writes. The order of m_codecs and m_extensions is shared state that even const
 * lookups change, and m_lastError keeps the cause of a failure behind the generic warning boxes.
 */
#include "fileformat/FileFormatManager.h"

#include "appframework/ModalDialogRunner.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileFormatTexts.h"
#include "metadata/TimeTags.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>

namespace Tavil::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

QString ExtensionOf(const QString& fileName)
{
    // Only the last dot counts: "a.tar.gz" gives "gz" and "name." gives an empty text. Without a
    // dot the whole text is returned, so a bare "png" works too.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

namespace {

/// The extensions of a filter text: each "*." pattern inside the first
/// parentheses, up to the next blank.
QStringList extensionsOfFilter(const QString& filter)
{
    QStringList result;
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : filter.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return result;
    const QString inside = filter.mid(open + 1, close - open - 1);
    qsizetype from = 0;
    // For "*.jpg *.jpeg" the first pass takes positions 2 to 5, "jpg"; the second finds the
    // pattern at 6 and, with no blank left, runs to the end, "jpeg". Only a blank ends an
    // extension, so patterns must not be joined by other separators.
    while ((from = inside.indexOf(QLatin1String("*."), from)) >= 0) {
        const qsizetype start = from + 2;
        qsizetype end = inside.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = inside.size();
        result.append(inside.mid(start, end - start));
        from = start;
    }
    return result;
}

QDateTime creationTime(const QFileInfo& info)
{
    // Not every file system records a birth time; the result is then invalid and the modification
    // time stands in.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

void setOriginalFilename(shared_ptr<MetaData>& metadata, const QString& fileName)
{
    // Null metadata stays null; no store is created just to hold the name.
    if (metadata)
        metadata.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("OriginalFilename", fileName);
}

/// The codec's request for the plane's colour space, type and size.
SmartPtr<FileSaveOptionsBase> newRequest(const FileFormatBase& codec, const PixelPlane& plane, CapsFlags caps,
                                         LostFlags lost)
{
    const DataStorage::ChannelSet set = plane.channelSet(DataStorage::Filter_Color | DataStorage::Filter_Extra);
    return codec.CreateSaveOptions(set.colorSpace(), static_cast<DataStorage::ChannelType>(plane.colorChannelType()),
                                   plane.size(), caps, lost);
}

/// What a save request can describe: a plane with its metadata, or the
/// picked snapshot of a document with the plane to write.
struct PlaneSource
{
    // References only: a source must not outlive the caller's arguments. It is built as a
    // temporary for a single describeSave call.
    const PixelPlane& plane;
    const shared_ptr<MetaData>& metadata;

    void collect(FileFormatBase& codec, CapsFlags& caps, LostFlags& lost) const
    {
        codec.CollectFeatures(plane, plane.profile(), metadata, caps, lost);
    }
    void finalize(FileFormatBase& codec, SmartPtr<FileSaveOptionsBase>& request) const
    {
        codec.FinalizeSaveOptions(request, plane, plane.profile(), metadata);
    }
};

// Offers the same `plane`, collect and finalize as PlaneSource, which is all the describeSave
// template relies on. Here profile and metadata come from the picked snapshot's document rather
// than from the plane.
struct SnapshotSource
{
    snapshots_t& snapshots;
    const PixelPlane& plane;

    void collect(FileFormatBase& codec, CapsFlags& caps, LostFlags& lost) const
    {
        codec.CollectFeatures(snapshots, plane, caps, lost);
    }
    void finalize(FileFormatBase& codec, SmartPtr<FileSaveOptionsBase>& request) const
    {
        codec.FinalizeSaveOptions(request, snapshots, plane);
    }
};

/// Any: every request, with what the format would lose. Native: only a
/// request that loses nothing, silently null otherwise.
enum class SaveKind { Any, Native };

/// The codec's save request for `source`, addressed to `device` or, without
/// one, to `fileName`; null (and `error` set for Any) when it cannot be made.
template <class Source>
SmartPtr<FileSaveOptionsBase> describeSave(FileFormatBase* codec, const Source& source, SaveKind kind,
                                           QIODevice* device, const QString& fileName, QString& error)
{
    const bool native = kind == SaveKind::Native;
    if (!codec) {
        if (!native)
            error = BadFileFormatText();
        return nullptr;
    }
    const char* where = native ? "FileFormatManager::GetNativeSaveOptions" : "FileFormatManager::GetSaveOptions";
    SmartPtr<FileSaveOptionsBase> request;
    const bool ok = GuardedCodecCall(error, where, GuardLog::Critical, [&] {
        CapsFlags caps;
        LostFlags lost;
        source.collect(*codec, caps, lost);
        // Any single lost flag rules out a native save. Returning before the request is created
        // leaves it null, and no error text is set.
        if (native && lost)
            return false;
        request = newRequest(*codec, source.plane, caps, native ? LostFlags{} : lost);
        if (!request)
            return false;
        if (native)
            request->fileName = fileName;
        // Save decides by this field: with a null device it opens the request's fileName itself.
        // Native requests always arrive here with null.
        request->device = device;
        source.finalize(*codec, request);
        return true;
    });
    return ok || native ? request : nullptr;
}

shared_ptr<MetaData>* pickedStore(snapshots_t& snapshots)
{
    SnapshotInfo* picked = snapshots.Picked();
    if (!picked || !picked->document)
        return nullptr;
    // Points into the document, so it is valid only while the snapshot keeps that document.
    return &picked->document.rw()->rwMetaData();
}

} // namespace

FileFormatManager::FileFormatManager(std::vector<std::unique_ptr<FileFormatBase>> codecs)
{
    Adopt(std::move(codecs));
}

FileFormatManager::~FileFormatManager()
{
    // m_codecs owns the codecs; the rows of m_extensions merely refer to them, several possibly to
    // the same one.
    for (FileFormatBase* codec : m_codecs)
        delete codec;
}

void FileFormatManager::Adopt(std::vector<std::unique_ptr<FileFormatBase>> codecs)
{
    // Ownership moves from the unique pointers to m_codecs. Null entries are dropped, so the loops
    // over m_codecs need no null check.
    m_codecs.reserve(codecs.size());
    for (std::unique_ptr<FileFormatBase>& codec : codecs)
        if (codec)
            m_codecs.push_back(codec.release());
    // One row per extension: a codec with the patterns "*.jpg *.jpeg" gets two. If two codecs name
    // the same extension, lookups take whichever row stands first.
    for (FileFormatBase* codec : m_codecs)
        for (const QString& extension : extensionsOfFilter(QString::fromLatin1(codec->SupportedExtensions())))
            m_extensions.push_back({extension, codec});
}

void FileFormatManager::SetDemosaicMode(eDemosaicMode mode)
{
    if (mode == m_demosaic)
        return;
    m_demosaic = mode;
    // Each codec reads its own copy of the mode, so a change has to be pushed to all of them.
    for (FileFormatBase* codec : m_codecs)
        codec->demosaicMode = mode;
}

// Finds the codec for an extension, ignoring case, and makes it the head of the list. Without a
// match, exactOnly gives null; otherwise a load gets the current head and a save the first codec
// that can save. Although const, a successful match changes the order in which later loads try the
// codecs.
FileFormatBase* FileFormatManager::GetCodec(const QString& extension, eAction action, bool exactOnly) const
{
    auto firstSaver = [this]() -> FileFormatBase* {
        for (FileFormatBase* codec : m_codecs)
            if (codec->BaseCaps().testFlag(CapSave))
                return codec;
        return nullptr;
    };
    if (!extension.isEmpty()) {
        for (std::size_t i = 0; i < m_extensions.size(); ++i) {
            if (m_extensions[i].extension.compare(extension, Qt::CaseInsensitive) != 0)
                continue;
            // Read before the exchange below, after which row i holds another entry.
            FileFormatBase* codec = m_extensions[i].codec;
            if (action == ActionSave && !codec->BaseCaps().testFlag(CapSave)) {
                // The head of the list, unless it cannot save either.
                FileFormatBase* head = m_codecs.front();
                return head->BaseCaps().testFlag(CapSave) ? head : firstSaver();
            }
            // Exchanged with the head, not moved to the front: the trial
            // order of later loads follows from these exchanges.
            std::swap(m_extensions[i], m_extensions[0]);
            // With codecs A B C D and a match on C the order becomes C B A D, where a move to the
            // front would give C A B D.
            std::iter_swap(std::find(m_codecs.begin(), m_codecs.end(), codec), m_codecs.begin());
            return m_codecs.front();
        }
    }
    // The check for an empty list also protects the front() call below.
    if (exactOnly || m_codecs.empty())
        return nullptr;
    return action == ActionLoad ? m_codecs.front() : firstSaver();
}

bool FileFormatManager::IsSupportedExtension(const QString& extension, eAction action) const
{
    if (extension.isEmpty())
        return false;
    // The first row with this extension decides. Unlike GetCodec this leaves the order alone, so
    // asking has no effect on later loads.
    for (const CodecInfo& row : m_extensions)
        if (row.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return action == ActionLoad || row.codec->BaseCaps().testFlag(CapSave);
    return false;
}

template <class Attempt>
bool FileFormatManager::TryCodecs(QIODevice& device, Attempt attempt) const
{
    // Stands as the error if there are no codecs to try.
    m_lastError = BadFileFormatText();
    // A copy: the order must not change under the loop.
    const std::vector<FileFormatBase*> order = m_codecs;
    for (FileFormatBase* codec : order) {
        // The codecs keep the catch rule themselves; this is the last line
        // of defence against one that does not.
        const bool ok = GuardedCodecCall(codec->errorText, "FileFormatManager::TryCodecs", GuardLog::Critical,
                                         [&] { return attempt(*codec); });
        if (ok)
            return true;
        // Read right after the failed attempt, so a codec that returns false must have set its
        // errorText: the next decision rests on it.
        m_lastError = codec->errorText;
        // The bad-format text means the codec does not recognise the data, so the next one gets a
        // chance. Any other text means it did recognise the data and failed on it; trying further
        // would only replace a useful message.
        if (!m_lastError.contains(BadFileFormatText()))
            return false;
        // The failed codec may have moved the position. Later attempts start at 0, so the data
        // must begin there, and a device that cannot seek gets one attempt only.
        if (!device.seek(0))
            return false;
    }
    return false;
}

// Opens the file and puts the suggested codec first. An unknown extension is no failure here,
// since the trial can still recognise the contents.
bool FileFormatManager::OpenForLoading(QFile& file) const
{
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = FileFormatText("Can't open file");
        return false;
    }
    // The codec the name suggests is tried first.
    GetCodec(ExtensionOf(file.fileName()), ActionLoad, false);
    return true;
}

bool FileFormatManager::LoadPlane(const QString& fileName, PixelPlane& plane, shared_ptr<MetaData>& metadata,
                                  QImage* thumbnail, ProgressData* progress) const
{
    QFile file(fileName);
    if (!OpenForLoading(file)) {
        ShowLoadError();
        return false;
    }
    const QFileInfo info(fileName);
    const QDateTime created = creationTime(info);
    const QDateTime modified = info.lastModified();

    SmartPtr<CMM::cProfile> profile;
    const bool ok = TryCodecs(file, [&](const FileFormatBase& codec) {
        // Drops a profile that an earlier codec may have set before it failed, so it cannot end up
        // on another codec's pixels.
        profile = nullptr;
        return codec.LoadPlane(&file, plane, profile, metadata, thumbnail, progress);
    });
    if (!ok) {
        ShowLoadError();
        return false;
    }
    // Even a successful load can leave the text of a codec that declined earlier, so it is cleared
    // here.
    m_lastError.clear();
    m_lastLoaded = fileName;
    plane.setProfile(profile);
    SetTimeTags(metadata, created, modified);
    setOriginalFilename(metadata, fileName);
    return true;
}

bool FileFormatManager::LoadPlane(QIODevice* device, const QString& extension, PixelPlane& plane,
                                  shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    // Stricter than loading by file name: the extension must belong to a codec. It still only sets
    // the starting point, as TryCodecs goes on to the other codecs if that one declines.
    if (!device || !GetCodec(extension, ActionLoad, true)) {
        m_lastError = BadFileFormatText();
        ShowLoadError();
        return false;
    }
    SmartPtr<CMM::cProfile> profile;
    const bool ok = TryCodecs(*device, [&](const FileFormatBase& codec) {
        profile = nullptr;
        return codec.LoadPlane(device, plane, profile, metadata, thumbnail, progress);
    });
    if (!ok) {
        ShowLoadError();
        return false;
    }
    m_lastError.clear();
    // A device has no file name to remember, so the name of an earlier load must not linger.
    m_lastLoaded.clear();
    plane.setProfile(profile);
    // There are no file times to read either; the moment of loading serves as both creation and
    // modification time.
    const QDateTime now = QDateTime::currentDateTime();
    SetTimeTags(metadata, now, now);
    return true;
}

bool FileFormatManager::LoadThumbnail(const QString& fileName, QImage& image, unsigned maxSize,
                                      ProgressData* progress) const
{
    QFile file(fileName);
    // Thumbnail failures show no warning box; the cause is left in m_lastError.
    if (!OpenForLoading(file))
        return false;
    const bool ok = TryCodecs(file, [&](const FileFormatBase& codec) {
        return codec.LoadThumbnail(&file, image, maxSize, progress);
    });
    if (!ok)
        return false;
    m_lastError.clear();
    // A thumbnail does not count as a loaded file, so the remembered name is cleared although one
    // was given.
    m_lastLoaded.clear();
    return true;
}

bool FileFormatManager::LoadData(const QString& fileName, snapshots_t& snapshots, ProgressData* progress) const
{
    QFile file(fileName);
    if (!OpenForLoading(file)) {
        ShowLoadError();
        return false;
    }
    const QFileInfo info(fileName);
    const QDateTime created = creationTime(info);
    const QDateTime modified = info.lastModified();
    const bool ok = TryCodecs(file, [&](const FileFormatBase& codec) { return codec.LoadData(&file, snapshots, progress); });
    if (!ok) {
        ShowLoadError();
        return false;
    }
    m_lastError.clear();
    m_lastLoaded = fileName;
    // Only the picked snapshot's document is tagged. With none picked the load still succeeds,
    // without time tags or file name.
    if (shared_ptr<MetaData>* store = pickedStore(snapshots)) {
        SetTimeTags(*store, created, modified);
        setOriginalFilename(*store, fileName);
    }
    return true;
}

bool FileFormatManager::LoadData(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                                 ProgressData* progress) const
{
    // Checked before the trial because TryCodecs takes the device by reference; an extension
    // without a codec is refused as a bad format.
    if (!device || !GetCodec(extension, ActionLoad, true)) {
        m_lastError = BadFileFormatText();
        ShowLoadError();
        return false;
    }
    const bool ok = TryCodecs(*device, [&](const FileFormatBase& codec) { return codec.LoadData(device, snapshots, progress); });
    if (!ok) {
        ShowLoadError();
        return false;
    }
    m_lastError.clear();
    m_lastLoaded.clear();
    if (shared_ptr<MetaData>* store = pickedStore(snapshots)) {
        const QDateTime now = QDateTime::currentDateTime();
        SetTimeTags(*store, now, now);
    }
    return true;
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension,
                                                                const PixelPlane& plane,
                                                                const shared_ptr<MetaData>& metadata) const
{
    // An exact match is demanded, so an unknown extension gives a null codec, which describeSave
    // turns into the bad-format error.
    return describeSave(GetCodec(extension, ActionSave, true), PlaneSource{plane, metadata}, SaveKind::Any, device,
                        {}, m_lastError);
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension,
                                                                snapshots_t& snapshots, const PixelPlane& plane) const
{
    return describeSave(GetCodec(extension, ActionSave, true), SnapshotSource{snapshots, plane}, SaveKind::Any,
                        device, {}, m_lastError);
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetNativeSaveOptions(const QString& fileName, const PixelPlane& plane,
                                                                      const shared_ptr<MetaData>& metadata) const
{
    // Being unable to save natively is an ordinary answer, so its text is kept out of m_lastError.
    QString ignored;
    return describeSave(GetCodec(ExtensionOf(fileName), ActionSave, true), PlaneSource{plane, metadata},
                        SaveKind::Native, nullptr, fileName, ignored);
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetNativeSaveOptions(const QString& fileName, snapshots_t& snapshots,
                                                                      const PixelPlane& plane) const
{
    QString ignored;
    return describeSave(GetCodec(ExtensionOf(fileName), ActionSave, true), SnapshotSource{snapshots, plane},
                        SaveKind::Native, nullptr, fileName, ignored);
}

bool FileFormatManager::Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    // A null request or one without a codec is refused without a warning box, and m_lastError
    // stays as it was.
    if (!request || !request->codec)
        return false;
    const FileFormatBase* codec = request->codec;
    // The target is written beside the old file and replaces it only on
    // commit, so a failed or cancelled save leaves the old file untouched.
    std::unique_ptr<QSaveFile> target;
    // A device supplied by the caller is written directly and gets no such protection; committing
    // or undoing is then up to the caller.
    if (!request->device) {
        target = std::make_unique<QSaveFile>(request->fileName);
        if (request->fileName.isEmpty() || !target->open(QIODevice::WriteOnly)) {
            m_lastError = FileFormatText("Can't create file");
            ShowSaveError();
            return false;
        }
        request->device = target.get();
    }
    bool ok = GuardedCodecCall(codec->errorText, "FileFormatManager::Save", GuardLog::Critical, [&] {
        // Inside the guarded call because the conversion can throw FileFormatError. It changes the
        // request's plane in place, so afterwards the request holds the converted pixels.
        codec->ConvertDataToCaps(request);
        return codec->Save(request, progress);
    });
    QString error = codec->errorText;
    if (target) {
        // The device belongs to this call and dies with `target`; left in the request it would
        // dangle, and a second Save would take it for a caller's device.
        request->device = nullptr;
        if (!ok) {
            target->cancelWriting();
        } else if (!target->commit()) {
            // A short write anywhere (full disk) or a failed rename.
            ok = false;
            error = FileFormatText("Write error!");
        }
    }
    if (!ok) {
        m_lastError = error;
        ShowSaveError();
        return false;
    }
    m_lastError.clear();
    m_lastSaved = request->fileName;
    return true;
}

namespace {

void showWarning(const char* text)
{
    // Both texts are keys that FileFormatText translates, so callers pass the untranslated
    // wording.
    QMessageBox box(QMessageBox::Warning, FileFormatText("Error"), FileFormatText(text), QMessageBox::Ok);
    Tavil::GUI::runModal(box);
}

} // namespace

void FileFormatManager::ShowLoadError() const
{
    // The box names no cause. Callers set m_lastError first, so the reason is available even in
    // silent mode.
    if (!m_silent)
        showWarning("Can't load file");
}

void FileFormatManager::ShowSaveError() const
{
    if (!m_silent)
        showWarning("Can't save file");
}

} // namespace Tavil::Document::FileFormat
