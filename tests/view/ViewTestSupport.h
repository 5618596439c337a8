#pragma once
// A toolkit application for the view's tests, and a bare GPU widget that
// records its life-cycle calls.

#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/ViewCaps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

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
