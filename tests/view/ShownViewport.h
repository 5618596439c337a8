#pragma once
// A 200 x 150 viewport of its own for each test, shown on the first frame
// a test grabs.

#include "ViewTestSupport.h"

#include "view/FastViewport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace ViewTest {

class ShownViewportTest : public testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        m_view = std::make_unique<Tavil::GPU::FastViewport>();
        m_view->resize(200, 150);
    }
    void TearDown() override
    {
        m_view->DisconnectAll();
        m_view.reset();
    }
    QImage frame()
    {
        if (!m_shown) {
            EXPECT_TRUE(showAndWait(*m_view));
            m_shown = true;
        }
        return m_view->GrabFrameGPU();
    }

    std::unique_ptr<Tavil::GPU::FastViewport> m_view;
    bool m_shown = false;
};

} // namespace ViewTest
