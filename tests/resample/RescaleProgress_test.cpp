/*
 * Runs rescaleProgress on a flat 12 x 20 image and checks how the row counter and the progress bar
 * move with it. One application object serves the whole suite, while each test gets a fresh bar
 * whose value changes are recorded in `shown`. The flat source makes the expected pixels simply
 * 90, whatever the height.
 */
#include "resample/RescaleProgress.h"

#include <QApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Tavil::rescaleProgress;

class RescaleProgressTest : public testing::Test {
protected:
    // Widgets need an application object; the offscreen platform needs no display.
    static void SetUpTestSuite()
    {
        // Qt picks its platform while the application object is constructed, so the variable must
        // be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }

    void SetUp() override
    {
        bar = std::make_unique<QProgressBar>();
        bar->setRange(0, 100);
        // valueChanged fires when the value really changes, so `shown` lists distinct updates and
        // not each call to setValue. Connecting after setRange keeps the setup out of the list.
        QObject::connect(bar.get(), &QProgressBar::valueChanged,
                         [this](int value) { shown.push_back(value); });
    }

    void run(int dstHeight, int* counter, int step, QProgressBar* target)
    {
        dst.assign(std::size_t(6 * dstHeight * 4), 0);
        rescaleProgress(dst.data(), 6, dstHeight, 4, src.data(), 12, 20, 4, target, counter, step);
    }

    std::vector<unsigned char> src = std::vector<unsigned char>(12 * 20 * 4, 90);
    std::vector<unsigned char> dst;
    std::unique_ptr<QProgressBar> bar;
    std::vector<int> shown;

    // QApplication takes argc by reference and keeps using argv, so both must live as long as the
    // application does; locals of SetUpTestSuite would not.
    static inline int argc = 1;
    static inline char name[] = "test_resample";
    static inline char* argv[] = {name, nullptr};
    static inline QApplication* app = nullptr;
};

TEST_F(RescaleProgressTest, AdvancesTheCounterPerRowAndShowsMultiplesOfTheStep)
{
    int counter = 0;
    run(10, &counter, 3, bar.get());
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(shown, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(dst, std::vector<unsigned char>(6 * 10 * 4, 90));
}

TEST_F(RescaleProgressTest, OneCounterRunsAcrossSeveralCalls)
{
    int counter = 40;
    run(5, &counter, 4, bar.get());
    run(5, &counter, 4, bar.get());
    EXPECT_EQ(counter, 50);
    // The counter goes from 41 to 45 and then from 46 to 50. Multiples are taken of the running
    // counter, not of the row within a call, which gives 44 and 48.
    EXPECT_EQ(shown, (std::vector<int>{44, 48}));
}

TEST_F(RescaleProgressTest, WithoutBarOrCounterOnlyResamples)
{
    int counter = 0;
    run(4, &counter, 1, nullptr);
    EXPECT_EQ(counter, 0);
    run(4, nullptr, 1, bar.get());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(dst, std::vector<unsigned char>(6 * 4 * 4, 90));
}

TEST_F(RescaleProgressTest, StepBelowOneNeverUpdatesTheBar)
{
    int counter = 0;
    run(3, &counter, 0, bar.get());
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(shown.empty());
}

}   // namespace
