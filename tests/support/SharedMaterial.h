#pragma once
// The photos and conformance files the tests read live in ../shared beside
// the checkout (seen from the folder ctest runs the tests in). ./test.sh
// sets LUMBRA_REQUIRE_SHARED: there a missing file fails the test, so a run
// without the material cannot pass by skipping; a test started by hand
// without it skips.

#include <QtGlobal>

#include <gtest/gtest.h>

namespace TestSupport {

inline bool sharedMaterialRequired()
{
    return qEnvironmentVariableIntValue("LUMBRA_REQUIRE_SHARED") != 0;
}

} // namespace TestSupport

/// Ends the test because `what` (a text) is missing from ../shared: failed
/// under ./test.sh, skipped otherwise.
#define SKIP_WITHOUT_SHARED(what)                                                                  \
    do {                                                                                           \
        if (TestSupport::sharedMaterialRequired())                                                 \
            GTEST_FAIL() << (what) << " is missing: ./test.sh needs ../shared beside the checkout"; \
        GTEST_SKIP() << (what) << " is missing";                                                   \
    } while (false)
