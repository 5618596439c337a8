// The option tab style: the outline of a checked tab, the baseline of an
// unchecked one, and every other element left to the application's style.

#include "AppTestSupport.h"

#include "app/TavilStyleOptionTab.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

const QRgb kLine = qRgb(128, 128, 128);

struct TabCase
{
    bool checked;
    std::vector<QPoint> onLines;
    std::vector<QPoint> offLines;
};

TEST(TavilStyleOptionTab, DrawsCheckedAndUncheckedTabs)
{
    AppTest::app();
    const TabCase cases[] = {
        // Top edge (1,0)-(79,0), sides x = 1 and x = 79 down to y = 22, and the
        // two-pixel baseline piece (0,22)-(1,22); the bottom stays open.
        {true,
         {{1, 0}, {40, 0}, {79, 0}, {1, 1}, {1, 22}, {79, 1}, {79, 22}, {0, 22}},
         {{0, 0}, {40, 22}, {78, 22}, {40, 23}, {0, 21}, {2, 10}}},
        // The whole baseline (0,22)-(80,22) and nothing else.
        {false, {{0, 22}, {40, 22}, {79, 22}}, {{1, 0}, {40, 0}, {1, 10}, {79, 10}, {40, 23}}},
    };
    TavilStyleOptionTab style;
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.checked);
        QPushButton button(QStringLiteral("Before"));
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setStyle(&style);
        button.setFixedSize(80, 24);
        const QImage grab = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        grab.save(AppTest::artefactsFolder() + (c.checked ? "/tab-checked.png" : "/tab-unchecked.png"));
        ASSERT_EQ(grab.size(), QSize(80, 24));
        for (const QPoint& p : c.onLines)
            EXPECT_EQ(grab.pixel(p), kLine) << p.x() << "," << p.y();
        for (const QPoint& p : c.offLines)
            EXPECT_NE(grab.pixel(p), kLine) << p.x() << "," << p.y();
        // The label is drawn in black somewhere in the middle.
        bool black = false;
        for (int y = 4; y < 20 && !black; ++y)
            for (int x = 10; x < 70 && !black; ++x)
                black = qGray(grab.pixel(x, y)) < 60;
        EXPECT_TRUE(black);
    }
}

TEST(TavilStyleOptionTab, AsTheApplicationStyleOtherElementsDoNotRecurse)
{
    AppTest::app();
    const QString previous = QApplication::style()->name();
    auto* style = new TavilStyleOptionTab;
    QApplication::setStyle(style);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionButton option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | QStyle::State_On;
        option.text = QStringLiteral("x");
        style->drawControl(QStyle::CE_CheckBox, &option, &painter, nullptr);
        style->drawControl(QStyle::CE_PushButton, &option, &painter, nullptr);
    }
    QApplication::setStyle(QStyleFactory::create(previous));
    EXPECT_EQ(image.pixel(1, 0), kLine);
}

} // namespace
