"""Drives the real game on a private Xvfb screen: start, look at pixels, click, type, stop."""

import ctypes
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

GAME = os.environ.get("STENVARDA_EXE", "")
DATAFILE = os.environ.get("STENVARDA_DAT", "")
WIDTH, HEIGHT = 640, 480
NO_SOUND_DEVICE = "no sound device, the game is silent: "


# The title, the pages and the menu draw the pointer into the picture as an arrow this big, its tip
# at the pointer and the rest below and right of it.
ARROW_SIZE = (11, 18)
# The library puts the pointer in the middle of the picture when it starts.
STARTING_POINTER = (WIDTH // 2, HEIGHT // 2)


def under_arrow(x, y, tip=STARTING_POINTER):
    """Whether picture pixel (x, y) lies in the arrow's box when its tip is at `tip`."""
    return 0 <= x - tip[0] < ARROW_SIZE[0] and 0 <= y - tip[1] < ARROW_SIZE[1]


def without_arrow(rgb, tip=STARTING_POINTER):
    """A 640 x 480 picture's r, g, b bytes with the arrow's box at `tip` blacked out, to compare
    screens whatever the pointer shows."""
    masked = bytearray(rgb)
    left, top = max(tip[0], 0), max(tip[1], 0)
    right, bottom = min(tip[0] + ARROW_SIZE[0], WIDTH), min(tip[1] + ARROW_SIZE[1], HEIGHT)
    for y in range(top, bottom):
        masked[3 * (y * WIDTH + left):3 * (y * WIDTH + right)] = bytes(3 * max(right - left, 0))
    return bytes(masked)


def allegro_rgb(palette_entry):
    """An Allegro 6-bit palette entry (r, g, b) as the 8-bit colour the X driver shows.

    The library scales with its own table, v * 4 + v / 16, not with v * 255 / 63."""
    return tuple(v * 4 + v // 16 for v in palette_entry)


# Built next to the game: <build>/src/shell/stenvarda and <build>/tests/shell/asset_dump.
ASSET_DUMP = os.environ.get("STENVARDA_ASSET_DUMP") or os.path.join(
    os.path.dirname(GAME), "..", "..", "tests", "shell", "asset_dump"
)

TEXT_DUMP = os.environ.get("STENVARDA_TEXT_DUMP") or os.path.join(
    os.path.dirname(GAME), "..", "..", "tests", "e2e", "text_dump"
)


class Bitmap:
    """A datafile bitmap as palette indices."""

    def __init__(self, width, height, indices):
        self.width, self.height, self.indices = width, height, indices

    def index(self, x, y):
        return self.indices[y * self.width + x]


def asset(position, datafile=DATAFILE):
    """Datafile object `position`: a Bitmap, or a palette as 256 (r, g, b) entries of 0..63."""
    data = subprocess.run(
        [ASSET_DUMP, datafile, str(position)], capture_output=True, check=True
    ).stdout
    if not data.startswith(b"P5\n"):
        return [tuple(data[i:i + 3]) for i in range(0, 768, 3)]
    _, size, _, pixels = data.split(b"\n", 3)
    width, height = (int(v) for v in size.split())
    return Bitmap(width, height, pixels)


def square_origin(square):
    """The top-left pixel of a board square in the 640 x 480 picture."""
    return 40 + 32 * (square % 11), 40 + 32 * (square // 11)


def square_centre(square):
    x, y = square_origin(square)
    return x + 16, y + 16


def load_play_screen_art(holder):
    """The palette and the pictures the play screen's tests look for, as attributes of `holder`."""
    holder.palette = [allegro_rgb(entry) for entry in asset(15)]
    holder.background = asset(0)
    holder.backdrop = asset(12)
    holder.brown = asset(1)
    holder.king = asset(8)
    holder.white = asset(20)
    holder.play_buttons = [asset(18), asset(19)]


class ScreenChecks:
    """Which screen is up, for a test class that holds the palette, backdrop, background and
    play_buttons of the game's art (load_play_screen_art or its own)."""

    def shows_bitmap(self, picture, bitmap, left, top, step=3):
        """The bitmap's opaque pixels, sampled every `step`, at (left, top) of the picture."""
        return all(
            picture.pixel(left + x, top + y) == self.palette[bitmap.index(x, y)]
            for y in range(0, bitmap.height, step)
            for x in range(0, bitmap.width, step)
            if bitmap.index(x, y) != 0 and left + x < WIDTH and top + y < HEIGHT
        )

    def title(self, picture):
        return all(
            picture.pixel(x, y) == self.palette[self.backdrop.index(x, y)]
            for x, y in ((20, 20), (300, 240), (600, 450))
        )

    def menu(self, picture):
        return any(self.shows_bitmap(picture, button, 75, 200) for button in self.play_buttons)

    def start_screen(self, picture):
        """The bare board, with no piece on the throne."""
        left, top = square_origin(60)
        return all(
            picture.pixel(x, y) == self.palette[self.background.index(x, y)]
            for y in range(top, top + 32, 4)
            for x in range(left, left + 32, 4)
        )


def text_pixels(text):
    """The pixels the library's font sets for `text`, from the text's top-left corner."""
    data = subprocess.run([TEXT_DUMP, text], capture_output=True, check=True).stdout
    _, size, _, pixels = data.split(b"\n", 3)
    width, _ = (int(v) for v in size.split())
    return frozenset((i % width, i // width) for i, bit in enumerate(pixels) if bit)


def xwd_truecolour(xwd, size=(WIDTH, HEIGHT)):
    """The pixels of a 32-bit true-colour screen dump as r, g, b bytes, read directly because a
    glide is over before a converter has read a few pictures; None for any other kind of dump."""
    screen_width, screen_height = size
    fields = struct.unpack_from(">25I", xwd)
    header_size, pixmap_format, width, height = fields[0], fields[2], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if (pixmap_format, bits_per_pixel, width, height, masks) != (
        2, 32, screen_width, screen_height, (0xFF0000, 0xFF00, 0xFF)
    ) or bytes_per_line != 4 * screen_width:
        return None
    start = header_size + 12 * colours
    pixels = xwd[start:start + 4 * screen_width * screen_height]
    if len(pixels) != 4 * screen_width * screen_height:
        return None
    return truecolour_rgb(pixels, byte_order)


def truecolour_rgb(pixels, byte_order):
    """32-bit pixels with 8 bits of red, green and blue as r, g, b bytes."""
    # In LSB-first order a pixel is b, g, r, pad; in MSB-first pad, r, g, b.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rgb = bytearray(3 * (len(pixels) // 4))
    rgb[0::3] = pixels[red::4]
    rgb[1::3] = pixels[green::4]
    rgb[2::3] = pixels[blue::4]
    return bytes(rgb)


class _XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage."""

    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_xlib = None


def xlib():
    global _xlib
    if _xlib is None:
        _xlib = ctypes.CDLL("libX11.so.6")
        _xlib.XOpenDisplay.restype = ctypes.c_void_p
        _xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        _xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        _xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        _xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        _xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    return _xlib


class Screen:
    """A private X server, by default of the game's own size."""

    def __init__(self, size=(WIDTH, HEIGHT)):
        self.size = size
        self.display = None
        self.process = None
        self.connection = None

    def start(self):
        # Xvfb picks a free display itself and names it once it takes connections, so runs in
        # parallel never race for one. Without -noreset the server resets whenever its last
        # client leaves, and the game, starting just as a screen capture ends, finds no display.
        read_end, write_end = os.pipe()
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            process.kill()
            process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display, self.process = f":{number}", process

    def stop(self):
        if self.connection is not None:
            xlib().XCloseDisplay(self.connection)
            self.connection = None
        if self.process is not None:
            self.process.terminate()
            self.process.wait()
            self.process = None

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def run(self, *args, check=True):
        return subprocess.run(
            list(args), env=self.env(), check=check, capture_output=True, timeout=30
        )

    def capture(self):
        """The whole screen as rows of (r, g, b), via the X tools."""
        xwd = self.run("xwd", "-root", "-silent").stdout
        rgb = xwd_truecolour(xwd, self.size)
        if rgb is None:
            rgb = subprocess.run(
                ["convert", "xwd:-", "-depth", "8", "rgb:-"],
                input=xwd,
                capture_output=True,
                check=True,
            ).stdout
        return Picture(rgb, self.size)

    def grab(self, left, top, width, height):
        """A part of the screen, read straight from the server: a capture by the X tools takes a
        tenth of a second and more under load, longer than a short glide lasts."""
        if self.connection is None:
            self.connection = xlib().XOpenDisplay(self.display.encode())
            if not self.connection:
                raise RuntimeError(f"cannot open display {self.display}")
        all_planes, z_pixmap = ctypes.c_ulong(-1).value, 2
        image = xlib().XGetImage(self.connection, xlib().XDefaultRootWindow(self.connection),
                                 left, top, width, height, all_planes, z_pixmap)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            got = image.contents
            if (got.bits_per_pixel, got.red_mask, got.green_mask, got.blue_mask) != (
                    32, 0xFF0000, 0xFF00, 0xFF):
                raise RuntimeError("the screen is not 32-bit true colour")
            data = ctypes.string_at(got.data, got.bytes_per_line * height)
            pixels = b"".join(data[y * got.bytes_per_line:y * got.bytes_per_line + 4 * width]
                              for y in range(height))
            rgb = truecolour_rgb(pixels, got.byte_order)
        finally:
            xlib().XDestroyImage(image)
        return Region(Picture(rgb, (width, height)), left, top)

    def click(self, x, y, hold=0.1):
        self.run("xdotool", "mousemove", str(x), str(y), "sleep", "0.05",
                 "mousedown", "1", "sleep", str(hold), "mouseup", "1")

    def move(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def key(self, name, hold=0.13):
        self.run("xdotool", "keydown", name, "sleep", str(hold), "keyup", name)

    def message_windows(self):
        found = self.run("xdotool", "search", "--class", "Xmessage", check=False)
        return found.stdout.split()


class Picture:
    def __init__(self, rgb, size=(WIDTH, HEIGHT)):
        self.width, self.height = size
        if len(rgb) != self.width * self.height * 3:
            raise ValueError(f"screen capture has {len(rgb)} bytes")
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region_colours(self, left, top, width, height):
        return {self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)}


class Region:
    """A grabbed part of the screen, read in the screen's coordinates."""

    def __init__(self, picture, left, top):
        self.picture, self.left, self.top = picture, left, top

    def pixel(self, x, y):
        return self.picture.pixel(x - self.left, y - self.top)


class GameRun:
    """The game, or a `program` that starts it, run in a scratch working directory on its own
    screen."""

    def __init__(self, datafile=DATAFILE, env=None, with_display=True, program=None,
                 screen_size=(WIDTH, HEIGHT), args=()):
        self.program = program or GAME
        self.args = list(args)
        self.workdir = tempfile.mkdtemp(prefix="stenvarda-")
        if datafile:
            shutil.copy(datafile, os.path.join(self.workdir, "stenvarda.dat"))
        self.screen = Screen(screen_size) if with_display else None
        self.extra_env = env or {}
        self.process = None
        self.stdout = b""
        self.stderr = b""

    def path(self, name):
        return os.path.join(self.workdir, name)

    def log_lines(self, sound_line=False):
        """The log's lines; without `sound_line`, not the one a machine with no sound device,
        as test machines are, adds at every start."""
        with open(self.path("loki.txt"), encoding="latin-1") as log:
            lines = log.read().splitlines()
        return [line for line in lines if sound_line or not line.startswith(NO_SOUND_DEVICE)]

    def start(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if self.screen is not None:
            self.screen.start()
            env = self.screen.env()
        # The settings are the run's own, never the user's.
        env["XDG_CONFIG_HOME"] = self.path("config")
        env.update(self.extra_env)
        self.process = subprocess.Popen(
            [self.program, *self.args], cwd=self.workdir, env=env, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE
        )
        return self

    def wait_for(self, condition, timeout=10.0, what="condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            result = condition()
            if result:
                return result
            if self.process.poll() is not None:
                stderr = self.process.stderr.read().decode("latin-1")
                raise AssertionError(
                    f"game ended (status {self.process.returncode}) waiting for {what}: {stderr!r}"
                )
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def act_until(self, act, condition, what, patience=3.0, attempts=4):
        """Acts, and acts again each time `condition` has not come within `patience` seconds.

        Only for actions that do no harm when repeated, such as moving the pointer or F12; a
        click or any other key is given once, as a player would."""
        for attempt in range(1, attempts + 1):
            act()
            try:
                return self.wait_for(condition, patience, what)
            except AssertionError:
                if self.process.poll() is not None or attempt == attempts:
                    raise

    def wait_for_pixel(self, x, y, colour, timeout=10.0):
        return self.wait_for(lambda: self.screen.capture().pixel(x, y) == tuple(colour),
                             timeout, f"pixel ({x}, {y}) to be {colour}")

    def dismiss_message(self, timeout=10.0):
        """Presses Return on the library's message window; returns the command line that showed it."""
        windows = self.wait_for(self.screen.message_windows, timeout, "message window")
        command = message_command_line(self.screen.display)
        for window in windows:
            self.screen.run("xdotool", "windowactivate", "--sync", window, check=False)
            self.screen.run("xdotool", "windowfocus", "--sync", window, check=False)
        self.screen.key("Return")
        return command

    def finish(self, timeout=15.0):
        try:
            self.stdout, self.stderr = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.stdout, self.stderr = self.process.communicate()
            raise AssertionError("game did not end")
        return self.process.returncode

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        if self.screen is not None:
            self.screen.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def message_process(display):
    """The pid and the arguments of the xmessage running on `display`, whose arguments carry the
    text the game reported; None while there is none.

    Other runs may show messages of their own on other displays at the same time."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                args = cmdline.read().split(b"\0")
            with open(f"/proc/{pid}/environ", "rb") as environ:
                variables = environ.read().split(b"\0")
        except OSError:
            continue
        on_display = f"DISPLAY={display}".encode() in variables
        if on_display and args and os.path.basename(args[0]) == b"xmessage":
            return int(pid), " ".join(a.decode("latin-1") for a in args if a)
    return None


def message_command_line(display):
    found = message_process(display)
    return found[1] if found else ""


def main():
    unittest.main(verbosity=2)
