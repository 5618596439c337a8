#pragma once
// Type-erased holder of one tag object of a profile. Lean on purpose:
// storage includes it through cmm/Profile.h.

#include <memory>

namespace Tavil::CMM {

/// Base of every stored tag object; copies go through clone().
class cTagData {
public:
    virtual ~cTagData() = default;
    virtual std::unique_ptr<cTagData> clone() const = 0;

protected:
    cTagData() = default;
    cTagData(const cTagData&) = default;
    cTagData& operator=(const cTagData&) = default;
};

/// A tag object of type T (QString, sCIEXYZ, mat33real_t, cGammaTable,
/// cLUT, sCIExyYTriple, QDateTime or a raw block).
template <class T>
class tTagData final : public cTagData {
public:
    tTagData() = default;
    explicit tTagData(const T& v) : value(v) {}
    std::unique_ptr<cTagData> clone() const override { return std::make_unique<tTagData>(*this); }

    T value{};
};

} // namespace Tavil::CMM
