/*
 * Builds a FileFormatManager over six scripted codecs whose load and save lambdas a test can steer
 * while the manager runs them. Codecs::registry() hands the codecs over and keeps raw pointers to
 * them, so behaviour can change between two calls. The codecs log their names into one shared
 * list, which shows the order in which the manager asked them. That list lives in the Codecs
 * object, so the object has to outlive its registry. BoxRecorder and LimitedDevice stand at the
 * two outer ends, catching dialogs and failing writes.
 */
#pragma once
// Fake codecs that recognise a signature, a recorder of warning boxes and
// a device that takes only N bytes, for the registry tests.

#include "FileFormatTestSupport.h"

#include "appframework/ModalDialogRunner.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ProgressHelper.h"
#include "metadata/BaseReadWrite.h"
#include "tests/support/CriticalLog.h"

#include <QBuffer>
#include <QDialog>
#include <QIODevice>
#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

namespace FileFormatTest {

/// A codec of a format whose files start with `signature`. A file with the
/// signature and then '!' is damaged ("Read error!"). A good one loads as a
/// 2 × 1 gray plane holding the next two bytes. Saving writes the signature
/// and "DATA" through the byte-order writer, one progress step per byte.
class SignatureCodec : public FakeCodec {
public:
    // Members initialise in declaration order, so name is filled before signature copies it. The
    // copy has to read this->name, because the parameter of the same name has already been moved
    // from.
    SignatureCodec(std::string name, CapsFlags caps, const char* filter, const char* ext,
                   std::vector<std::string>* trials)
        : FakeCodec(caps, filter, ext), name(std::move(name)), signature(this->name), trials(trials)
    {
        // Both lambdas capture this, so the codec must stay at one address; registry() keeps it
        // behind a unique_ptr.
        load = [this](QIODevice* device, PixelPlane& plane, SmartPtr<CMM::cProfile>&, shared_ptr<MetaData>& store,
                      QImage*, ProgressData*) {
            return GuardedCodecCall(errorText, "SignatureCodec::LoadPlane", GuardLog::Critical, [&] {
                if (this->trials)
                    this->trials->push_back(this->name);
                // A short read is fine here: for "JPEG" seven bytes are asked for, and a file of
                // six still leaves the two that the pixels need.
                const QByteArray head = device->read(qint64(signature.size()) + 3);
                // A foreign signature is declined with the bad-format text and no exception, which
                // lets the manager go on to the next codec.
                if (!head.startsWith(QByteArray::fromStdString(signature))) {
                    errorText = BadFileFormatText();
                    return false;
                }
                const QByteArray rest = head.mid(qsizetype(signature.size()));
                // The signature has matched by now, so "PNG!xx" or a file with fewer than two
                // bytes left is damaged, not foreign.
                if (rest.startsWith('!') || rest.size() < 2)
                    throw FileFormatError(FileFormatText("Read error!"));
                plane = PixelPlane(ChannelSet::standardChannels(ColorSpace_Gray, false), Type_8bit, {2, 1}, nullptr);
                // x runs over 0 and 1, which the size check above covers. "JPEG\x05\x06" gives the
                // samples 5 and 6.
                TestSupport::paint<std::uint8_t>(plane.channelWriteOnly(Channel_Gray),
                                                 [&](int x, int) { return std::uint8_t(rest[x]); });
                if (store)
                    store.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat", QString::fromStdString(this->name));
                return true;
            });
        };
        save = [this](const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) {
            return GuardedCodecCall(errorText, "SignatureCodec::Save", GuardLog::Critical, [&] {
                Tavil::Document::FileFormat::BaseReadWrite writer(request->device, 0x4949);
                ProgressHelper helper(progress);
                const std::string bytes = signature + "DATA";
                for (char c : bytes) {
                    // The step comes before its byte, so a cancel raised by afterByte on the first
                    // byte is already set when the second step begins.
                    helper.NextStep();
                    writer.PutChar(quint8(c));
                    if (afterByte)
                        afterByte(request);
                }
                // By this point the whole output is written, so failAtEnd gives a failed save with
                // complete data behind it.
                return !failAtEnd;
            });
        };
    }

    std::string name;
    std::string signature;
    // Not owned, and may be null, in which case loads are not logged.
    std::vector<std::string>* trials;
    bool failAtEnd = false;
    std::function<void(const SmartPtr<FileSaveOptionsBase>&)> afterByte;
};

// The pointers are null until registry() runs and dangle once that registry is destroyed, since it
// owns the codecs.
struct Codecs {
    std::vector<std::string> trials;
    SignatureCodec* png = nullptr;
    SignatureCodec* bmp = nullptr;
    SignatureCodec* jpeg = nullptr;
    SignatureCodec* cr2 = nullptr;
    SignatureCodec* nef = nullptr;
    SignatureCodec* tiff = nullptr;

    /// A registry over the six formats of the program, in its order.
    std::unique_ptr<FileFormatManager> registry()
    {
        std::vector<std::unique_ptr<FileFormatBase>> list;
        auto add = [&](SignatureCodec*& slot, const char* name, CapsFlags caps, const char* filter, const char* ext) {
            auto codec = std::make_unique<SignatureCodec>(name, caps, filter, ext, &trials);
            // The raw pointer must be taken before the move, which leaves the unique_ptr empty.
            slot = codec.get();
            list.push_back(std::move(codec));
        };
        add(png, "PNG", CapSave | CapAlpha | CapProfile, "Portable Network Graphics (*.png)", "png");
        add(bmp, "BMP", CapSave | CapAlpha, "Windows Bitmap (*.bmp)", "bmp");
        add(jpeg, "JPEG", CapSave | CapProfile | CapExif, "Joint Photographic Experts Group (*.jpg *.jpeg)", "jpg");
        // CR2 and NEF lack CapSave, which makes them the two formats that can only be read.
        add(cr2, "CR2", {}, "Canon raw format(*.cr2)", "cr2");
        add(nef, "NEF", CapExif, "Nikon raw format(*.nef)", "nef");
        add(tiff, "TIFF", CapSave | CapAlpha | CapProfile | CapExif, "Tagged Image File Format (*.tif *.tiff)", "tif");
        return std::make_unique<FileFormatManager>(std::move(list));
    }
};

/// Records every modal dialog instead of running it.
class BoxRecorder {
public:
    BoxRecorder()
    {
        app();
        // The runner captures this and returns Ok at once, so no test waits for a click. A dialog
        // that is not a message box is recorded as "?".
        m_previous = Tavil::GUI::setModalDialogRunner([this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            boxes.push_back(box ? (box->windowTitle() + QLatin1Char('|') + box->text()) : QStringLiteral("?"));
            return int(QMessageBox::Ok);
        });
    }
    // Putting the previous runner back keeps later tests from calling into a destroyed recorder.
    ~BoxRecorder() { Tavil::GUI::setModalDialogRunner(m_previous); }
    QStringList boxes;

private:
    Tavil::GUI::ModalDialogRunner m_previous;
};

/// A write-only device that takes its first `capacity` bytes and no more.
class LimitedDevice : public QIODevice {
public:
    explicit LimitedDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes what still fits and reports that count: with capacity 5, a write of 8 bytes returns 5
    // and the next one returns -1.
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 room = m_capacity - written.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min(room, length);
        written.append(data, qsizetype(n));
        return n;
    }

private:
    qint64 m_capacity;
};

} // namespace FileFormatTest
