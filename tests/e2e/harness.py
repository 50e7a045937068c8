"""Drives the real game on a private Xvfb screen: start, look at pixels, click, type, stop."""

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
    # In LSB-first order a pixel is b, g, r, pad; in MSB-first pad, r, g, b.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rgb = bytearray(3 * screen_width * screen_height)
    rgb[0::3] = pixels[red::4]
    rgb[1::3] = pixels[green::4]
    rgb[2::3] = pixels[blue::4]
    return bytes(rgb)


class Screen:
    """A private X server, by default of the game's own size."""

    def __init__(self, size=(WIDTH, HEIGHT)):
        self.size = size
        self.display = None
        self.process = None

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
