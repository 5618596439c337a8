#pragma once
// The application object and a fresh main window for the window's tests.
// Every test program run gets temporary HOME and XDG folders (set before
// main), the staged data folder of the build, and one TavilApplication on
// the X display of the test run.

#include "app/PluginUI.h"
#include "appframework/TavilApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace AppTest {

/// The one application object, created on first use.
TavilApplication& app();
/// Where the screenshots and grabs of the tests are kept.
QString artefactsFolder();

/// A window built on a settings store that holds only `LangNo` = "en"
/// (and what the test writes before calling make()).
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PluginUI& make();
    void destroy() { window.reset(); }
    QSettings& settings() { return app().settings; }

    std::unique_ptr<PluginUI> window;
};

} // namespace AppTest
