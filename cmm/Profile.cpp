// The profile object: construction, tags, derived white and black points,
// names. Reading and writing live in ProfileLoad.cpp and ProfileSave.cpp.

#include "cmm/Profile.h"

#include "cmm/Adaptation.h"
#include "cmm/Matrix3.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Tavil::CMM {

// Keeps a profile's header fields and its tag objects, and derives from the tags what the
// transforms need: white and black points, the adaptation matrix, the RGB matrix and display
// names. The profile owns its tags through m_tags, and readers receive plain pointers into it. The
// media points are cached copies, so changing a tag they depend on has to be followed by
// InitMemberTags, which SetTag and RemoveTag trigger unless told to defer. The other derived
// values are computed afresh on each call.
cProfile::cProfile() = default;

// A new header field must be added both here and in swap, or copies silently lose it.
cProfile::cProfile(const cProfile& other)
    : RefCounted<MultiThreadedLocks>(other),
      m_deviceClass(other.m_deviceClass),
      m_colorSpace(other.m_colorSpace),
      m_pcs(other.m_pcs),
      m_renderingIntent(other.m_renderingIntent),
      m_illuminant(other.m_illuminant),
      m_mediaWhitePoint(other.m_mediaWhitePoint),
      m_mediaBlackPoint(other.m_mediaBlackPoint),
      m_version(other.m_version),
      m_flags(other.m_flags),
      m_attributes(other.m_attributes),
      m_cmm(other.m_cmm),
      m_platform(other.m_platform),
      m_manufacturer(other.m_manufacturer),
      m_model(other.m_model),
      m_creator(other.m_creator),
      m_created(other.m_created),
      m_profileID(other.m_profileID)
{
    // Tags are cloned, not shared, so replacing or removing one in the copy leaves the source's
    // objects alone.
    for (const auto& [sig, object] : other.m_tags)
        m_tags.emplace(sig, object->clone());
}

// The RefCounted base takes no part: references belong to the object's address, not to the
// contents being exchanged.
void cProfile::swap(cProfile& other) noexcept
{
    std::swap(m_deviceClass, other.m_deviceClass);
    std::swap(m_colorSpace, other.m_colorSpace);
    std::swap(m_pcs, other.m_pcs);
    std::swap(m_renderingIntent, other.m_renderingIntent);
    std::swap(m_illuminant, other.m_illuminant);
    std::swap(m_mediaWhitePoint, other.m_mediaWhitePoint);
    std::swap(m_mediaBlackPoint, other.m_mediaBlackPoint);
    std::swap(m_version, other.m_version);
    std::swap(m_flags, other.m_flags);
    std::swap(m_attributes, other.m_attributes);
    std::swap(m_cmm, other.m_cmm);
    std::swap(m_platform, other.m_platform);
    std::swap(m_manufacturer, other.m_manufacturer);
    std::swap(m_model, other.m_model);
    std::swap(m_creator, other.m_creator);
    m_created.swap(other.m_created);
    std::swap(m_profileID, other.m_profileID);
    m_tags.swap(other.m_tags);
}

// Reads exactly m_profileID.size() bytes, so id must not be null or shorter than that.
void cProfile::SetProfileID(const unsigned char* id)
{
    std::memcpy(m_profileID.data(), id, m_profileID.size());
}

std::vector<icTagSignature> cProfile::TagSignatures() const
{
    std::vector<icTagSignature> result;
    result.reserve(m_tags.size());
    for (const auto& entry : m_tags)
        result.push_back(entry.first);
    return result;
}

// The pointer stays owned by the profile and dangles once the tag is replaced or removed.
const cTagData* cProfile::GetTagData(icTagSignature sig) const
{
    const auto found = m_tags.find(sig);
    return found == m_tags.end() ? nullptr : found->second.get();
}

// A null object is ignored and does not delete an existing tag. With deferRefresh the media points
// stay stale until InitMemberTags is called, which lets several interdependent tags be set first.
void cProfile::SetTag(icTagSignature sig, std::unique_ptr<cTagData> object, bool deferRefresh)
{
    if (!object)
        return;
    m_tags[sig] = std::move(object);
    if (!deferRefresh)
        refreshAfterSet(sig);
}

bool cProfile::RemoveTag(icTagSignature sig)
{
    if (m_tags.erase(sig) == 0)
        return false;
    refreshAfterSet(sig);
    return true;
}

void cProfile::refreshAfterSet(icTagSignature sig)
{
    if (sig == icSigMediaWhitePointTag || sig == icSigMediaBlackPointTag || sig == icSigChromaticAdaptationTag)
        InitMemberTags(sig);
}

// The signature selects what is re-read: the white or black tag only its own point, any signature
// other than the three handled here both points. The adaptation tag matters only to version 4,
// where both points depend on it.
void cProfile::InitMemberTags(icTagSignature sig)
{
    bool white = true, black = true;
    if (sig == icSigMediaWhitePointTag)
        black = false;
    else if (sig == icSigMediaBlackPointTag)
        white = false;
    else if (sig == icSigChromaticAdaptationTag && !IsVersion4())
        return;

    const sCIEXYZ* stored = nullptr;
    // A missing white tag falls back to D50 and a missing black tag to zero, so removing a tag
    // restores the default.
    if (white)
        m_mediaWhitePoint = GetTag(icSigMediaWhitePointTag, stored) ? *stored : D50XYZ();
    if (black)
        m_mediaBlackPoint = GetTag(icSigMediaBlackPointTag, stored) ? *stored : sCIEXYZ{0.0f, 0.0f, 0.0f};
    if (!IsVersion4())
        return;

    // Version-4 tags hold the points adapted to the illuminant; the
    // transforms want them media-relative. Only the points just re-read are
    // converted, so none is converted twice. A singular adaptation leaves
    // them as stored.
    mat33real_t adaptation, inverse;
    // Must follow the re-read of the white point, because without an adaptation tag the matrix may
    // be computed from m_mediaWhitePoint.
    ChromaticAdaptationMatrix(adaptation);
    if (!adaptation.InverseTo(inverse))
        return;
    // The adaptation leads from the actual white to the illuminant, so its inverse leads back: a
    // stored D50 white with a D65-to-D50 matrix becomes about (0.9505, 1, 1.089).
    if (white)
        m_mediaWhitePoint = toXYZ(inverse * toVec(m_mediaWhitePoint));
    if (black)
        m_mediaBlackPoint = toXYZ(inverse * toVec(m_mediaBlackPoint));
}

// A stored adaptation tag wins; otherwise a matrix is computed for display profiles or when bit 0
// of m_flags is set. Every path returns true, so the result does not tell a real adaptation from
// the identity fallback.
bool cProfile::ChromaticAdaptationMatrix(mat33real_t& matrix) const
{
    const mat33real_t* chad = nullptr;
    if (GetTag(icSigChromaticAdaptationTag, chad)) {
        matrix = *chad;
        return true;
    }
    if (m_deviceClass == icSigDisplayClass || (m_flags & 1u)) {
        if (AdaptationMatrix(matrix, m_mediaWhitePoint, m_illuminant))
            return true;
    }
    // Also overwrites whatever a failed AdaptationMatrix may have left in the matrix.
    matrix.SetIdentity();
    return true;
}

namespace {

// A missing tag and an empty text both come back as an empty string.
QString textTag(const cProfile& profile, icTagSignature sig)
{
    const QString* text = nullptr;
    return profile.GetTag(sig, text) ? *text : QString();
}

} // namespace

QString cProfile::TakeProductName() const
{
    QString name;
    if (ExistTag(icSigProfileDescriptionTag)) {
        name = textTag(*this, icSigProfileDescriptionTag);
        if (name.startsWith(QStringLiteral("Copyrig")))
            name.clear();
    }
    // A text containing a web link is treated as absent, since it is no readable name.
    const auto withoutLink = [this](icTagSignature sig) {
        const QString text = textTag(*this, sig);
        return text.contains(QStringLiteral("http"), Qt::CaseInsensitive) ? QString() : text;
    };
    const QString maker = withoutLink(icSigDeviceMfgDescTag);
    if (!name.isEmpty()) {
        // The maker is put in front only if the description does not mention it already. The
        // two-argument arg() replaces both markers in one pass, so a "%2" inside the maker's text
        // is not expanded.
        if (!maker.isEmpty() && !name.contains(maker, Qt::CaseInsensitive))
            return QStringLiteral("%1 - %2").arg(maker, name);
        return name;
    }
    const QString model = withoutLink(icSigDeviceModelDescTag);
    // The model stands alone when no maker is known, when it exceeds 30 characters, or when it
    // begins with the maker's first eight characters; this last comparison is case-sensitive.
    if (maker.isEmpty() || model.size() > 30 || model.startsWith(maker.left(8)))
        return model;
    return QStringLiteral("%1 - %2").arg(model, maker);
}

QString cProfile::TakeCopyright() const
{
    return textTag(*this, icSigCopyrightTag);
}

// The output is written only once all three tags are found, so on false it keeps its former value.
bool cProfile::TakeColorants(sCIEXYZTriple& colorants) const
{
    const sCIEXYZ *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!GetTag(icSigRedColorantTag, red) || !GetTag(icSigGreenColorantTag, green)
        || !GetTag(icSigBlueColorantTag, blue))
        return false;
    colorants = {*red, *green, *blue};
    return true;
}

bool cProfile::MatrixRGB2XYZ(mat33real_t& matrix) const
{
    sCIEXYZTriple c;
    if (!TakeColorants(c))
        return false;
    // The constructor takes rows, but each colorant has to form a column: multiplying by (1, 0, 0)
    // then yields the red colorant's XYZ.
    matrix = mat33real_t{{c.Red.X, c.Green.X, c.Blue.X}, {c.Red.Y, c.Green.Y, c.Blue.Y}, {c.Red.Z, c.Green.Z, c.Blue.Z}};
    return true;
}

} // namespace Tavil::CMM
