#include "WindowWatch.h"

#include <algorithm>
#include <memory>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

WindowWatch::WindowWatch(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const xcb_query_extension_reply_t* damage =
        xcb_connection_has_error(connection) ? nullptr : xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Top-level windows are the root's children: their creation and mapping are reported here.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_connection);
}

WindowWatch::~WindowWatch() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Asked for as soon as the window exists, before the program can map it and draw.
void WindowWatch::watchDrawing(unsigned window) {
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(m_connection);
}

void WindowWatch::forgetPast() {
    if (!m_connection)
        return;
    // A round trip: once its answer is in, every event from before is in the queue too.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}

std::optional<WindowWatch::Shown> WindowWatch::waitForShown(const QElapsedTimer& clock, qint64 deadlineNs) {
    if (!m_connection)
        return std::nullopt;
    std::optional<unsigned> mapped;
    Shown shown;
    pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (clock.nsecsElapsed() < deadlineNs) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_connection),
                                                                         &std::free);
        if (!event) {
            if (xcb_connection_has_error(m_connection))
                return std::nullopt;
            const qint64 leftMs = (deadlineNs - clock.nsecsElapsed()) / 1000000;
            ::poll(&readable, 1, static_cast<int>(std::max<qint64>(1, leftMs)));
            continue;
        }
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            watchDrawing(reinterpret_cast<xcb_create_notify_event_t*>(event.get())->window);
        } else if (type == XCB_MAP_NOTIFY && !mapped) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect)
                continue;
            mapped = map->window;
            shown.mappedNs = clock.nsecsElapsed();
        } else if (type == m_damageEvent) {
            const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            // Re-armed, so the next drawing is reported too; only drawing after the map counts.
            xcb_damage_subtract(m_connection, damage->damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_connection);
            if (mapped && damage->drawable == *mapped) {
                shown.paintedNs = clock.nsecsElapsed();
                return shown;
            }
        }
    }
    return std::nullopt;
}
