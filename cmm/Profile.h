#pragma once
// An ICC profile (versions 2 and 4) in memory: the header fields and a map
// from tag signature to a typed tag object.
//
// Image storage holds profiles and reads only their data colour-space
// signature, inline below, without linking the colour engine
// (docs/ARCHITECTURE.md, the include rule). Include only core/, Qt, the
// standard library and cmm/ headers here.
//
// Thread safety: not locked. A profile is built or loaded by one thread and
// then shared read-only; only Save of a version-4 profile writes a field (the
// profile ID), and only the saving thread calls it.

#include "cmm/ColorTypes.h"
#include "cmm/IccSignatures.h"
#include "cmm/TagData.h"
#include "core/RefCounted.h"
#include "core/SmartPtr.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class QBuffer;
class QDataStream;

namespace Tavil::CMM {

struct mat33real_t;
class cGammaTable;
class cXForm;

class cProfile : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SmartPtr<cProfile>;
    using ProfileID = std::array<uint8_t, 16>;

    cProfile();
    /// Copies every field and gives the copy its own tag objects.
    cProfile(const cProfile& other);
    cProfile& operator=(const cProfile&) = delete;
    /// Inline, so that the class has no key function: its virtual table and
    /// type information are emitted wherever storage needs them (the
    /// sanitizer's type checks do), without linking the colour engine.
    ~cProfile() override = default;
    void swap(cProfile& other) noexcept;

    // Header fields.
    icProfileClassSignature GetDeviceClass() const { return m_deviceClass; }
    /// The data colour space ('RGB ', 'GRAY', 'CMYK', 'Lab ', ...).
    icColorSpaceSignature GetColorSpace() const { return m_colorSpace; }
    icColorSpaceSignature GetPCS() const { return m_pcs; }
    icRenderingIntent GetRenderingIntent() const { return m_renderingIntent; }
    const sCIEXYZ& GetIlluminant() const { return m_illuminant; }
    /// Derived from the 'wtpt' tag (media-relative for version 4).
    const sCIEXYZ& GetMediaWhitePoint() const { return m_mediaWhitePoint; }
    /// Derived from the 'bkpt' tag (media-relative for version 4).
    const sCIEXYZ& GetMediaBlackPoint() const { return m_mediaBlackPoint; }
    unsigned int GetFormatVersion() const { return m_version; }
    /// Major version 4 or later.
    bool IsVersion4() const { return m_version > 0x03FFFFFFu; }
    unsigned int GetHeaderFlags() const { return m_flags; }
    unsigned int GetDeviceAttributes() const { return m_attributes; }
    int GetCMM() const { return m_cmm; }
    icPlatformSignature GetPlatform() const { return m_platform; }
    int GetManufacturer() const { return m_manufacturer; }
    unsigned int GetModel() const { return m_model; }
    int GetCreator() const { return m_creator; }
    const QDateTime& GetCreated() const { return m_created; }
    const ProfileID& GetProfileID() const { return m_profileID; }

    void SetDeviceClass(icProfileClassSignature v) { m_deviceClass = v; }
    void SetColorSpace(icColorSpaceSignature v) { m_colorSpace = v; }
    void SetPCS(icColorSpaceSignature v) { m_pcs = v; }
    void SetRenderingIntent(icRenderingIntent v) { m_renderingIntent = v; }
    void SetFormatVersion(unsigned int v) { m_version = v; }
    void SetHeaderFlags(unsigned int v) { m_flags = v; }
    void SetDeviceAttributes(unsigned int v) { m_attributes = v; }
    void SetCMM(int v) { m_cmm = v; }
    void SetPlatform(icPlatformSignature v) { m_platform = v; }
    void SetManufacturer(int v) { m_manufacturer = v; }
    void SetModel(unsigned int v) { m_model = v; }
    void SetCreator(int v) { m_creator = v; }
    void SetCreated(const QDateTime& v) { m_created = v; }
    void SetIlluminant(const sCIEXYZ& v) { m_illuminant = v; }
    /// Copies 16 bytes.
    void SetProfileID(const unsigned char* id);

    // Tags.
    bool ExistTag(icTagSignature sig) const { return m_tags.count(sig) != 0; }
    size_t TagCount() const { return m_tags.size(); }
    /// Signatures in ascending order (the order in which they are written).
    std::vector<icTagSignature> TagSignatures() const;
    /// The stored object, whatever its type; null when absent.
    const cTagData* GetTagData(icTagSignature sig) const;

    /// True and the stored object when the tag exists and holds a T;
    /// otherwise false and null.
    template <class T>
    bool GetTag(icTagSignature sig, const T*& value) const
    {
        const auto* typed = dynamic_cast<const tTagData<T>*>(GetTagData(sig));
        value = typed ? &typed->value : nullptr;
        return value != nullptr;
    }

    /// Adopts an object made by the tag I/O, replacing an existing one. With
    /// `deferRefresh` false, 'wtpt', 'bkpt' and 'chad' refresh the derived
    /// points.
    void SetTag(icTagSignature sig, std::unique_ptr<cTagData> object, bool deferRefresh);

    /// Stores a copy of `value` (assigned in place when the tag already holds
    /// a T), then refreshes the derived points for 'wtpt', 'bkpt', 'chad'.
    /// Pointers are never stored as tag values.
    template <class T>
        requires(!std::is_pointer_v<T>)
    void SetTag(icTagSignature sig, const T& value)
    {
        auto found = m_tags.find(sig);
        if (found != m_tags.end()) {
            if (auto* typed = dynamic_cast<tTagData<T>*>(found->second.get())) {
                typed->value = value;
                refreshAfterSet(sig);
                return;
            }
        }
        SetTag(sig, std::make_unique<tTagData<T>>(value), false);
    }

    /// The chromaticity tag from a pointer to the primaries: stores a copy
    /// of the primaries, never the pointer.
    void SetTag(icTagSignature sig, const sCIExyYTriple* primaries)
    {
        if (primaries)
            SetTag<sCIExyYTriple>(sig, *primaries);
    }

    bool RemoveTag(icTagSignature sig);

    /// Refreshes the media white and black points from their tags; icSigAnyTag
    /// refreshes both.
    void InitMemberTags(icTagSignature sig);
    /// The 'chad' matrix; else, for displays or with header flag bit 0, the
    /// Bradford adaptation from the media white to the illuminant; else the
    /// identity. Always true.
    bool ChromaticAdaptationMatrix(mat33real_t& matrix) const;

    /// A display name made from the description, manufacturer and model.
    QString TakeProductName() const;
    /// The 'cprt' text, or an empty string.
    QString TakeCopyright() const;
    /// 'rXYZ', 'gXYZ', 'bXYZ'; false when one is missing.
    bool TakeColorants(sCIEXYZTriple& colorants) const;
    /// Columns are the red, green and blue colorants.
    bool MatrixRGB2XYZ(mat33real_t& matrix) const;

    // What a transform may do with the profile (see ProfileQueries.cpp).
    /// The side of a transform a profile is used on.
    enum eUsedDirection : int { UsedAsInput = 0, UsedAsOutput = 1, UsedAsProof = 2 };
    /// 'GRAY' with 'kTRC', or 'RGB ' with three colorants and three TRCs.
    bool IsMatrixShaper() const;
    /// True when the code's colour-space field is 0 (any), else when it is
    /// the engine's number of the colour space (of the PCS with `usePCS`).
    bool IsProperColorSpace(uint32_t pixelFormat, bool usePCS) const;
    /// A device link supports the intent in its header; other profiles the
    /// intents whose table for the direction exists, or all when they are
    /// matrix-shapers.
    bool IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const;

    // Built-in and virtual profiles (ProfileBuiltIn.cpp, ProfileEffects.cpp,
    // ProfileDeviceLink.cpp).
    // Each returns a new profile named by its 'desc' and 'dmdd' texts, or
    // null when a required step fails. Reentrant.

    /// Matrix/TRC RGB display profile. Each argument may be null; `curves`
    /// points to three curves (red, green, blue). Null when the primaries
    /// give no matrix.
    static ptr_t CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves);
    /// The same with the D50 white point.
    static ptr_t CreateRGB(const sCIExyYTriple* primaries, const cGammaTable* curves);
    /// sRGB primaries, the 6504 K daylight white and the parametric
    /// IEC 61966-2.1 curve.
    static ptr_t Create_sRGB();
    /// Gray display profile; either argument may be null.
    static ptr_t CreateGray(const sCIExyY* white, const cGammaTable* curve);
    static ptr_t CreateGray(const cGammaTable* curve);
    /// Abstract Lab identity (version 2); `white` may be null.
    static ptr_t CreateLab(const sCIExyY* white);
    /// The Lab identity with the D50 white point.
    static ptr_t CreateLab();
    static ptr_t CreateLab_V4(const sCIExyY* white);
    /// Abstract XYZ identity with the D50 white point.
    static ptr_t CreateXYZ();
    /// The CMYK press profile compiled into the resources; null when it
    /// cannot be read.
    static ptr_t Create_CMYK();
    /// Output profile whose only table maps Lab to one empty channel.
    static ptr_t CreateNULL();
    /// Abstract Lab profile that adds `bright` to L*, scales L* by
    /// `contrast`, adds `hue` degrees and `saturation` to C*, and adapts from
    /// one daylight temperature to another (kelvin, 4000..25000).
    static ptr_t CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation, int sourceTemp,
                                     int destinationTemp);
    /// CMYK device link that scales C, M and Y down so that the total ink
    /// stays within `limit` percent (clamped to 0..400). Only 'CMYK' is
    /// supported; another space is a caller error and stops the program.
    static ptr_t CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit);
    /// Device link of `space` that applies one curve per channel; `curves`
    /// points to as many curves as the space has channels.
    static ptr_t CreateLinearizationDeviceLink(icColorSpaceSignature space, const cGammaTable* curves);
    /// A device-link profile sampled from a transform (its own device link
    /// when it has one). Flag 0x800 guesses the device class from the two
    /// colour spaces; the other bits are the transform flags used for
    /// sampling. Null when no table can be sampled.
    static ptr_t CreateDeviceLink(const cXForm& transform, int flags);

    // Reading and writing (see ProfileLoad.cpp and ProfileSave.cpp).
    /// Reads from a big-endian stream whose device is positioned at the
    /// profile's start; `source` names it in diagnostics. A failed load
    /// leaves the header and any tags read so far; discard the object.
    bool Load(QDataStream& stream, const QString& source);
    /// Reads from a memory block ("MemoryBlock" in diagnostics).
    bool Load(const unsigned char* data, unsigned long size);
    bool Load(const QString& path);
    /// Writes at the start of the stream's device, which must also be
    /// readable (the version-4 profile ID is computed from what was written).
    bool Save(QDataStream& stream) const;
    /// Opens the buffer read-write with truncation and writes the profile;
    /// on failure the buffer is closed.
    bool Save(QBuffer& buffer) const;
    /// Writes the file only after the whole profile was built in memory.
    bool Save(const QString& path) const;

private:
    void refreshAfterSet(icTagSignature sig);
    bool loadBigEndian(QDataStream& stream, const QString& source);
    bool saveBigEndian(QDataStream& stream) const;

    icProfileClassSignature m_deviceClass = icSigUnsetClass;
    icColorSpaceSignature m_colorSpace = icSigRgbData;
    icColorSpaceSignature m_pcs = icSigXYZData;
    icRenderingIntent m_renderingIntent = icPerceptual;
    sCIEXYZ m_illuminant{D50X, D50Y, D50Z};
    sCIEXYZ m_mediaWhitePoint{D50X, D50Y, D50Z};
    sCIEXYZ m_mediaBlackPoint{0.0f, 0.0f, 0.0f};
    unsigned int m_version = 0x02300000u;
    unsigned int m_flags = 0;
    unsigned int m_attributes = 0;
    int m_cmm = int(icSig("TAVL"));
    icPlatformSignature m_platform = icSigMacintosh;
    int m_manufacturer = int(icSig("TAVL"));
    unsigned int m_model = 0;
    int m_creator = int(icSig("TAVL"));
    QDateTime m_created;
    mutable ProfileID m_profileID{};
    std::map<icTagSignature, std::unique_ptr<cTagData>> m_tags;
};

} // namespace Tavil::CMM
