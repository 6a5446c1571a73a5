/*
 * Asks the X server itself for the pointer's buttons and takes an extra hold on fontconfig's
 * current configuration; built without the library concerned, the one answers false and the other
 * does nothing.
 */
#include "display.h"

#include <cstdint>
#include <cstdlib>

#if PELMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#if PELMO_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace pelmo {

void KeepFontConfigurationUntilExit() {
#if PELMO_HAVE_FONTCONFIG
    FcConfigReference(nullptr); // the current configuration, the one Qt frees
#endif
}

bool PointerButtonHeld() {
#if PELMO_HAVE_XCB
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt runs on another platform plugin, such as Wayland.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (reply == nullptr) {
        return false;
    }
    // The mask carries modifier keys too, so only buttons 1 to 3 are picked out.
    constexpr uint16_t anyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    const bool held = (reply->mask & anyButton) != 0;
    std::free(reply);
    return held;
#else
    return false;
#endif
}

} // namespace pelmo
