#pragma once
// Helpers for the tests of the point-processing kernels: the shared channel
// fixtures and a progress record that cancels at a given step.

#include "core/ProgressData.h"
#include "tests/support/ChannelFixtures.h"

namespace PointProcessingTest {

using namespace TestSupport;

/// A progress record that asks to stop once `stopAt` steps are counted.
class CancelAtStep : public Tavil::DataStorage::BaseProgressData {
public:
    explicit CancelAtStep(int stopAt) : m_stopAt(stopAt) {}
    void incStep() override
    {
        BaseProgressData::incStep();
        if (current >= m_stopAt)
            cancel();
    }

private:
    int m_stopAt;
};

} // namespace PointProcessingTest
