// What a window manager would do with the game's window, without one running:
//   window_probe close <window>  sends WM_DELETE_WINDOW, as a close button does;
//   window_probe icon <window>   writes the WM_HINTS icon as "width height\n" and r, g, b, a bytes,
//                                a being 255 where the icon's mask is set.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Returns 0 once the server has handled the request; whether the window then closes is up to the
// program that owns it.
int close_window(Display *display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the data is passed as longs, even where a long has 64 bits, hence data.l
    // below.
    message.xclient.format = 32;
    // By the window manager conventions the first item names the protocol and the second carries a
    // timestamp.
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(display, window, False, NoEventMask, &message);
    // XSendEvent only queues the request; this flushes it and waits for the server to process it.
    XSync(display, False);
    return 0;
}

// Returns 1 with a message on stderr, and nothing on stdout, when there is no icon pixmap or it
// cannot be read.
int dump_icon(Display *display, Window window) {
    XWMHints *hints = XGetWMHints(display, window);
    if (hints == nullptr || (hints->flags & IconPixmapHint) == 0) {
        std::fprintf(stderr, "no icon pixmap\n");
        XFree(hints);
        return 1;
    }
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // Only width and height are used; the call fills in the other values regardless.
    XGetGeometry(display, hints->icon_pixmap, &root, &x, &y, &width, &height, &border, &depth);
    XImage *image = XGetImage(display, hints->icon_pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
    // The mask is a one-bit pixmap, so a single plane is read. Without a mask the pointer stays
    // null and each pixel counts as shown.
    XImage *mask = (hints->flags & IconMaskHint) != 0
                       ? XGetImage(display, hints->icon_mask, 0, 0, width, height, 1, XYPixmap)
                       : nullptr;
    // Freed only now, as the hints hold the pixmap ids used above.
    XFree(hints);
    if (image == nullptr) {
        std::fprintf(stderr, "cannot read the icon pixmap\n");
        return 1;
    }
    std::printf("%u %u\n", width, height);
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const bool shown = mask == nullptr || XGetPixel(mask, column, row) != 0;
            // The pixel is taken as 0xRRGGBB, each cast keeping the low eight bits: 0x3366CC gives
            // 51, 102, 204.
            const unsigned char rgba[4] = {
                static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                static_cast<unsigned char>(pixel), static_cast<unsigned char>(shown ? 255 : 0)};
            std::fwrite(rgba, 1, 4, stdout);
        }
    }
    XDestroyImage(image);
    if (mask != nullptr) {
        XDestroyImage(mask);
    }
    return 0;
}

} // namespace

// Exits with 2 for wrong arguments, 1 when there is no display or no icon to read, and 0
// otherwise.
int main(int argc, char **argv) {
    if (argc != 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "icon") != 0)) {
        std::fprintf(stderr, "usage: %s close|icon <window>\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // Base 0 accepts hexadecimal and decimal ids alike: 0x1400003 and 20971523 name the same
    // window.
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const int status = std::strcmp(argv[1], "close") == 0 ? close_window(display, window)
                                                          : dump_icon(display, window);
    XCloseDisplay(display);
    return status;
}
