// The display profile published on the X server's root window.

#include "cmm/MonitorProfile.h"

#include "tests/support/ScopedEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#ifdef LUMBRA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

using Tavil::DataStorage::GetProfileDataForDevice;

namespace {

using TestSupport::ScopedEnvironment;

#ifdef LUMBRA_HAVE_XCB

/// A connection to the display the test runs under, and its root window.
class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, &m_screen)) {}
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isOpen() const { return !xcb_connection_has_error(m_connection); }

    /// Publishes (or with empty bytes removes) a root window property and
    /// waits until the server has done it.
    void setProperty(const QByteArray& name, const QByteArray& bytes)
    {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        ASSERT_TRUE(atom);
        if (bytes.isEmpty())
            xcb_delete_property(m_connection, root(), atom->atom);
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root(), atom->atom, XCB_ATOM_CARDINAL, 8,
                                uint32_t(bytes.size()), bytes.constData());
        std::free(atom);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_window_t root() const
    {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen; ++i)
            xcb_screen_next(&screens);
        return screens.data->root;
    }

    int m_screen = 0;
    xcb_connection_t* m_connection;
};

#endif

} // namespace

TEST(MonitorProfile, NoDisplayMeansNoProfile)
{
    const ScopedEnvironment noDisplay("DISPLAY", QByteArray());
    EXPECT_TRUE(GetProfileDataForDevice(0).isEmpty());
    EXPECT_TRUE(GetProfileDataForDevice(-1).isEmpty());
}

TEST(MonitorProfile, UnreachableDisplayMeansNoProfile)
{
    const ScopedEnvironment deadDisplay("DISPLAY", QByteArrayLiteral(":4711"));
    EXPECT_TRUE(GetProfileDataForDevice(0).isEmpty());
}

#ifdef LUMBRA_HAVE_XCB

TEST(MonitorProfile, ReadsTheProfilePublishedForAScreen)
{
    Display display;
    if (!display.isOpen())
        GTEST_SKIP() << "no X display";
    // Screen 7 of the property convention, so that the monitor profile of
    // screen 0 that other tests may read stays untouched.
    const QByteArray name = QByteArrayLiteral("_ICC_PROFILE_7");
    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 256);
    display.setProperty(name, bytes);
    EXPECT_EQ(GetProfileDataForDevice(7), bytes);
    display.setProperty(name, QByteArray());
    EXPECT_TRUE(GetProfileDataForDevice(7).isEmpty());
}

#endif
