#include <allegro.h>
// The library's X port: its window, for what the library does not set itself.
#include <X11/Xatom.h>
#include <xalleg.h>

#include <cstdio>
#include <cstdlib>

#include "display.h"
#include "rules/log.h"

void (*on_screen_switched)(bool full_screen) = nullptr;

static ScreenChoice open_choice{true, 0};

ScreenChoice current_screen_choice() {
    return open_choice;
}

static void close_button_pressed() {
    close_requested.store(1);
}

static char WINDOW_NAME[] = "stenvarda";
static char WINDOW_CLASS[] = "Stenvarda";

void prepare_window() {
    set_window_title(WINDOW_CLASS);
    xwin_set_window_name(WINDOW_NAME, WINDOW_CLASS);
    set_close_button_callback(close_button_pressed);
}

// A full screen is a borderless window as large as the desktop that the window manager keeps
// above its panels; the monitor's mode is never changed. The manager reads the properties when the
// window is mapped, and a message tells it of a change while the window is up.
static void mark_full_screen(bool full_screen) {
    if (_xwin.display == nullptr || _xwin.wm_window == None) {
        return;
    }
    XLOCK();
    Display *display = _xwin.display;
    const Window window = _xwin.wm_window;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The library names only its inner window until a second mode is set.
    XClassHint class_hint{WINDOW_NAME, WINDOW_CLASS};
    XSetClassHint(display, window, &class_hint);
    if (full_screen) {
        // Flags (decorations given), functions, decorations (none), input mode, status.
        long no_decorations[5] = {2, 0, 0, 0, 0};
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(const_cast<Atom *>(&full)), 1);
        XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(no_decorations), 5);
        XMoveWindow(display, window, 0, 0);
    } else {
        XDeleteProperty(display, window, state);
        XDeleteProperty(display, window, motif);
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = state;
    message.xclient.format = 32;
    message.xclient.data.l[0] = full_screen ? 1 : 0; // add or remove
    message.xclient.data.l[1] = static_cast<long>(full);
    message.xclient.data.l[3] = 1; // from a normal program
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
    XUNLOCK();
}

namespace {
struct Mode {
    int width;
    int height;
    int depth;
    int factor;
    bool full_screen;
};
} // namespace

static bool try_mode(const Mode &mode) {
    set_color_depth(mode.depth);
    mark_full_screen(mode.full_screen);
    const bool set = set_gfx_mode(GFX_AUTODETECT_WINDOWED, mode.width, mode.height, 0, 0) == 0;
    // Every bitmap the game makes is 8-bit, whatever the screen.
    set_color_depth(8);
    if (!set) {
        char line[ALLEGRO_ERROR_SIZE + 80];
        std::snprintf(line, sizeof line, "couldn't set a %dx%d %d-bit screen: %s", mode.width,
                      mode.height, mode.depth, allegro_error);
        log_line(line);
        return false;
    }
    mark_full_screen(mode.full_screen);
    set_placement(place_picture(SCREEN_W, SCREEN_H, mode.factor));
    clear_bitmap(screen);
    forget_shown_rows();
    return true;
}

static Mode chosen_mode(const ScreenChoice &choice) {
    int desktop_width = DISPLAY_WIDTH;
    int desktop_height = DISPLAY_HEIGHT;
    if (get_desktop_resolution(&desktop_width, &desktop_height) != 0) {
        desktop_width = DISPLAY_WIDTH;
        desktop_height = DISPLAY_HEIGHT;
    }
    const int room = choice.full_screen ? 0 : DISPLAY_WINDOW_ROOM;
    const int fits = fitting_scale(desktop_width, desktop_height - room);
    const int factor = choice.scale > 0 && choice.scale < fits ? choice.scale : fits;
    if (choice.full_screen) {
        return {desktop_width, desktop_height, DISPLAY_SCREEN_DEPTH, factor, true};
    }
    return {DISPLAY_WIDTH * factor, DISPLAY_HEIGHT * factor, DISPLAY_SCREEN_DEPTH, factor, false};
}

// Setting a mode loses the palette the library converts with.
bool open_screen(const ScreenChoice &choice) {
    PALETTE palette;
    get_palette(palette);
    const Mode steps[] = {
        chosen_mode(choice),
        {DISPLAY_WIDTH, DISPLAY_HEIGHT, DISPLAY_SCREEN_DEPTH, 1, false},
        {DISPLAY_WIDTH, DISPLAY_HEIGHT, 8, 1, false},
    };
    const Mode *before = nullptr;
    for (const Mode &mode : steps) {
        // A step down to the mode that has just failed is no step.
        const bool tried = before != nullptr && mode.width == before->width &&
                           mode.height == before->height && mode.depth == before->depth;
        before = &mode;
        if (!tried && try_mode(mode)) {
            if (&mode != steps) {
                char line[80];
                std::snprintf(line, sizeof line, "showing a %dx%d %d-bit window instead",
                              mode.width, mode.height, mode.depth);
                log_line(line);
            }
            open_choice = {mode.full_screen, choice.scale};
            set_palette(palette);
            return true;
        }
    }
    return false;
}

void open_screen_or_die(const ScreenChoice &choice) {
    if (!open_screen(choice)) {
        allegro_message("Oops, couldn't initialise gfx_mode");
        log_line("failed to set gfx_mode:");
        log_line(allegro_error);
        std::exit(1);
    }
}

void switch_screen() {
    const ScreenChoice wanted{!open_choice.full_screen, open_choice.scale};
    open_screen_or_die(wanted);
    if (open_choice.full_screen == wanted.full_screen && on_screen_switched != nullptr) {
        on_screen_switched(wanted.full_screen);
    }
}

bool is_screen_switch_key(int scancode, int shifts) {
    return scancode == KEY_F11 || (scancode == KEY_ENTER && (shifts & KB_ALT_FLAG) != 0);
}

// Runs on the library's input thread and reads only the library's own shift state.
int drop_screen_switch_key(int code) {
    return is_screen_switch_key(code >> 8, key_shifts) ? 0 : code;
}
