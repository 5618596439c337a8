// The display profile from the X server's root window property.

#include "cmm/MonitorProfile.h"

#include <QGuiApplication>

#ifdef LUMBRA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace Tavil::DataStorage {

#ifdef LUMBRA_HAVE_XCB

namespace {

/// Larger properties are no profile a display would publish.
constexpr uint32_t MaxProfileBytes = 64u << 20;

struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, ReplyFree>;

/// Qt applications on another platform (offscreen, Wayland) have no X11
/// display of their own, even when a DISPLAY is set.
bool runsUnderX11()
{
    if (!QGuiApplication::instance())
        return true;
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

QByteArray GetProfileDataForDevice(int device)
{
    if (device < 0 || !runsUnderX11())
        return {};
    int screenNumber = 0;
    // Without DISPLAY xcb_connect fails at once and returns a connection in
    // its error state, which must still be closed.
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()))
        return {};

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return {};
    const xcb_window_t root = screens.data->root;

    const QByteArray name = device == 0 ? QByteArrayLiteral("_ICC_PROFILE")
                                        : QByteArrayLiteral("_ICC_PROFILE_") + QByteArray::number(device);
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};

    // The length is counted in 32-bit units.
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxProfileBytes / 4),
        nullptr));
    if (!property || property->format != 8 || property->bytes_after != 0)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}

#else

QByteArray GetProfileDataForDevice(int)
{
    return {};
}

#endif

} // namespace Tavil::DataStorage
