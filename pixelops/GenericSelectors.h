#pragma once
// Generic selectors: sample-type codes known at run time to a new member of
// an operation family. Instantiated by each family's own source.

#include "pixelops/BaseDataProcessing.h"

#include <QtGlobal>

#include <type_traits>

namespace Tavil::DataStorage {

namespace SelectorDetail {

inline bool isOperationCode(int code) noexcept
{
    return code == -1 || code == -2 || code == -3;
}

/// Calls body with std::integral_constant<int, code> for -1, -2 and -3.
template <class Body>
inline void withCode(int code, Body&& body)
{
    switch (code) {
    case -1: body(std::integral_constant<int, -1>{}); break;
    case -2: body(std::integral_constant<int, -2>{}); break;
    case -3: body(std::integral_constant<int, -3>{}); break;
    default: break;
    }
}

} // namespace SelectorDetail

/// A new Family<r, a> (reference count 1), or null with the critical line
/// "( r, a ) unsupported parameters type" unless both codes are -1, -2, -3.
template <template <int, int> class Family>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a)
{
    using namespace SelectorDetail;
    SmartPtr<BaseDataProcessing> made;
    if (!isOperationCode(r) || !isOperationCode(a)) {
        qCritical("( %d, %d ) unsupported parameters type\n", r, a);
        return made;
    }
    withCode(r, [&](auto R) {
        withCode(a, [&](auto A) { made = SmartPtr<BaseDataProcessing>(new Family<R.value, A.value>()); });
    });
    return made;
}

/// A new Family<r, a, b>, or null with "( r, a, b ) unsupported parameters
/// type".
template <template <int, int, int> class Family>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a, int b)
{
    using namespace SelectorDetail;
    SmartPtr<BaseDataProcessing> made;
    if (!isOperationCode(r) || !isOperationCode(a) || !isOperationCode(b)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
        return made;
    }
    withCode(r, [&](auto R) {
        withCode(a, [&](auto A) {
            withCode(b, [&](auto B) {
                made = SmartPtr<BaseDataProcessing>(new Family<R.value, A.value, B.value>());
            });
        });
    });
    return made;
}

/// Four codes for a five-code family whose first two arguments share t1:
/// Family<r, t1, t1, t3, t4'> with t4' = -1 when t4 is -1 and t3 otherwise;
/// null with "( r, t1, t3 ) unsupported parameters type" unless r, t1 and t3
/// are -1, -2, -3.
template <template <int, int, int, int, int> class Family>
SmartPtr<BaseDataProcessing> tGetDataProcessing5(int r, int t1, int t3, int t4)
{
    using namespace SelectorDetail;
    SmartPtr<BaseDataProcessing> made;
    if (!isOperationCode(r) || !isOperationCode(t1) || !isOperationCode(t3)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, t1, t3);
        return made;
    }
    withCode(r, [&](auto R) {
        withCode(t1, [&](auto T1) {
            withCode(t3, [&](auto T3) {
                if (t4 == -1)
                    made = SmartPtr<BaseDataProcessing>(new Family<R.value, T1.value, T1.value, T3.value, -1>());
                else
                    made = SmartPtr<BaseDataProcessing>(
                        new Family<R.value, T1.value, T1.value, T3.value, T3.value>());
            });
        });
    });
    return made;
}

} // namespace Tavil::DataStorage
