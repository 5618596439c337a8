#pragma once
// A toolkit application for the view's tests, and a bare GPU widget that
// records its life-cycle calls.

#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/ViewCaps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViewTest {

inline QApplication* app()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

class RecordingWidget : public Tavil::GPU::GPUWidget {
public:
    explicit RecordingWidget(QWidget* parent = nullptr) : GPUWidget(parent) { resize(64, 48); }
    ~RecordingWidget() override
    {
        if (MakeCurrentGPU()) {
            OnCleanupGPU(false);
            DoneCurrentGPU();
        }
    }

    bool DoTestDrawCaps() override { return Tavil::GPU::TestViewCaps(getGPUCaps()); }
    void OnInitializeGPU(bool keep) override
    {
        GPUWidget::OnInitializeGPU(keep);
        calls.push_back("init");
    }
    void OnCleanupGPU(bool keep) override
    {
        calls.push_back("cleanup");
        GPUWidget::OnCleanupGPU(keep);
    }
    void OnResizeGPU(int width, int height) override
    {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnPaintGPU() override { calls.push_back("paint"); }

    std::vector<std::string> calls;
};

/// Shows the widget and waits until its window is on screen.
inline bool showAndWait(QWidget& widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

} // namespace ViewTest

namespace ViewTest {

/// A shown GL widget whose context is current for each test; what a test
/// leaves in the context's single-colour cache is released afterwards.
class GLContextTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        app();
        s_widget = new RecordingWidget;
        showAndWait(*s_widget);
        s_widget->GrabFrameGPU();
    }
    static void TearDownTestSuite()
    {
        delete s_widget;
        s_widget = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_widget->MakeCurrentGPU()); }
    void TearDown() override
    {
        s_widget->OnCleanupGPU(false);
        s_widget->DoneCurrentGPU();
    }
    static Tavil::GPU::OGL::cContext* context() { return s_widget->context(); }

    inline static RecordingWidget* s_widget = nullptr;
};

} // namespace ViewTest
