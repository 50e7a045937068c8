"""The game on a 1920 x 1080 desktop: the picture at 2x on black, clicks on scaled squares and on
the border, F12's picture, F11's window and back, the close button, and the window's name, class
and icon; every short tap of F11."""

import os
import subprocess
import time
import unittest

import harness
from harness import square_centre, square_origin

BACKDROP, BACKGROUND, KING, PALETTE = 12, 0, 8, 15
PLAY_NORMAL, PLAY_LIT = 19, 18
PAGE_1_OVERLAY = 2
DESKTOP = (1920, 1080)
FACTOR = 2
# The 1280 x 960 picture centred on the desktop.
LEFT, TOP = (1920 - 1280) // 2, (1080 - 960) // 2
PLAY_BUTTON = (75 + 207 // 2, 200 + 35 // 2)
OFF_BOARD_SPOT = (500, 450)
HIGHLIGHT_COLOURS = range(20, 25)
BLACK = (0, 0, 0)
WINDOW_PROBE = os.environ.get("STENVARDA_WINDOW_PROBE", "")
MAKE_ICON = os.environ.get("STENVARDA_MAKE_ICON", "")
ICON_SIZE = 48


class Scaled:
    """A capture of the screen read in the picture's pixels at a factor and an origin; each pixel
    reads as its colour only when the whole square of screen pixels it covers has that colour."""

    def __init__(self, capture, factor=FACTOR, left=LEFT, top=TOP):
        self.capture, self.factor, self.left, self.top = capture, factor, left, top

    def pixel(self, x, y):
        colours = {
            self.capture.pixel(self.left + self.factor * x + i, self.top + self.factor * y + j)
            for i in range(self.factor)
            for j in range(self.factor)
        }
        return colours.pop() if len(colours) == 1 else None


class ScaledScreen(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.palette = [harness.allegro_rgb(entry) for entry in harness.asset(PALETTE)]
        cls.backdrop = harness.asset(BACKDROP)
        cls.background = harness.asset(BACKGROUND)
        cls.king = harness.asset(KING)
        cls.play_buttons = [harness.asset(PLAY_NORMAL), harness.asset(PLAY_LIT)]

    def setUp(self):
        self.game = harness.GameRun(screen_size=DESKTOP)
        self.addCleanup(self.game.stop)

    # --- what the screen shows ------------------------------------------------------------

    def scaled(self, factor=FACTOR, left=LEFT, top=TOP):
        return Scaled(self.game.screen.capture(), factor, left, top)

    def wait_until(self, condition, what, **placement):
        def shown():
            picture = self.scaled(**placement)
            return picture if condition(picture) else None

        return self.game.wait_for(shown, 10.0, what)

    def title(self, p, step=16):
        """The title screen, but where the arrow may stand as the game starts."""
        return all(
            p.pixel(x, y) == self.palette[self.backdrop.index(x, y)]
            for y in range(0, harness.HEIGHT, step)
            for x in range(0, harness.WIDTH, step)
            if not harness.under_arrow(x, y)
        )

    def play_screen(self, p):
        left, top = square_origin(60)
        return all(
            p.pixel(left + x, top + y) == self.palette[self.king.index(x, y)]
            for y in range(0, 32, 3)
            for x in range(0, 32, 3)
            if self.king.index(x, y) != 0
        )

    def highlighted(self, p, square):
        left, top = square_origin(square)
        outline = [(left + i, top) for i in range(33)] + [(left + i, top + 32) for i in range(33)]
        colours = {self.palette[c] for c in HIGHLIGHT_COLOURS}
        return sum(1 for x, y in outline if p.pixel(x, y) in colours) >= 40

    def border_black(self, capture):
        width, height = DESKTOP
        return all(
            capture.pixel(x, y) == BLACK
            for x, y in ((0, 0), (LEFT - 1, 540), (LEFT + 1280, 540), (960, TOP - 1),
                         (960, TOP + 960), (width - 1, height - 1))
        )

    # --- input ----------------------------------------------------------------------------

    def click(self, point, hold=0.1):
        """A click on the picture's pixel `point`, then the pointer parked on the border."""
        x, y = point
        self.game.screen.click(LEFT + FACTOR * x + 1, TOP + FACTOR * y + 1, hold=hold)
        self.game.screen.move(10, 10)

    def to_menu(self):
        self.wait_until(self.title, "the title screen at 2x")
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the menu")

    def to_play_screen(self):
        self.to_menu()
        self.click(PLAY_BUTTON)
        self.wait_until(self.start_screen, "the start screen")
        self.click(OFF_BOARD_SPOT)
        self.wait_until(self.play_screen, "the play screen")

    def window(self):
        found = self.game.screen.run("xdotool", "search", "--name", "^Stenvarda$", check=False)
        windows = found.stdout.split()
        return windows[0].decode() if windows else None

    def geometry(self, window):
        info = self.game.screen.run("xwininfo", "-id", window).stdout.decode()
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        return int(fields["Width"]), int(fields["Height"])

    def settings(self):
        try:
            with open(self.game.path("config/stenvarda/settings"), encoding="ascii") as file:
                return file.read()
        except FileNotFoundError:
            return None

    # --- the tests ------------------------------------------------------------------------

    def test_title_at_twice_the_size_centred_on_black(self):
        self.game.start()
        self.wait_until(lambda p: self.title(p, step=5), "the whole title screen at 2x")
        self.assertTrue(self.border_black(self.game.screen.capture()))
        # A press on the border is no press on the title, held or not.
        self.game.screen.click(10, 10, hold=0.3)
        time.sleep(0.5)
        self.assertTrue(self.title(self.scaled(), step=5), "a border press ended the title")

    def test_clicks_on_scaled_squares_select_and_the_border_does_nothing(self):
        self.game.start()
        self.to_play_screen()
        # Beside the picture, level with the white piece on square 70: no click at all.
        _, y = square_centre(70)
        self.game.screen.click(LEFT - 40, TOP + FACTOR * y)
        self.game.screen.click(LEFT + 1280 + 40, TOP + FACTOR * y)
        self.game.screen.move(10, 10)
        picture = self.scaled()
        self.assertFalse(any(self.highlighted(picture, s) for s in (70, 60, 0, 10)))
        self.click(square_centre(70))
        self.wait_until(lambda p: self.highlighted(p, 70), "square 70 selected")

    def test_f12_saves_the_640_by_480_picture(self):
        self.game.start()
        self.to_play_screen()
        self.game.act_until(lambda: self.game.screen.key("F12"),
                            lambda: os.path.exists(self.game.path("screenshot.bmp")),
                            "screenshot.bmp")
        shot = subprocess.run(["identify", "-format", "%w %h %[bit-depth] %[type]",
                               self.game.path("screenshot.bmp")],
                              capture_output=True, check=True, text=True).stdout
        self.assertEqual(shot.split()[:2], ["640", "480"])
        self.assertEqual(shot.split()[3], "Palette")

    def test_f11_gives_a_1280_by_960_window_and_back_keeping_the_menu(self):
        self.game.start()
        self.to_menu()
        window = self.window()
        self.assertEqual(self.geometry(window), DESKTOP)
        self.game.screen.key("F11")
        self.game.wait_for(lambda: self.geometry(window) == (1280, 960), 10.0, "the window")
        self.wait_until(self.menu, "the menu in the window", left=0, top=0)
        self.assertEqual(self.settings(), "screen=window\n")

        self.game.screen.key("F11")
        self.game.wait_for(lambda: self.geometry(window) == DESKTOP, 10.0, "full screen")
        self.wait_until(self.menu, "the menu in full screen again")
        self.assertEqual(self.settings(), "screen=full\n")

    def test_every_short_f11_tap_switches(self):
        self.game.start()
        self.to_menu()
        window = self.window()
        # Full screen, then the window with the picture at its top-left corner.
        screens = [(DESKTOP, {}), ((1280, 960), {"left": 0, "top": 0})]
        for tap in range(1, 11):
            # Down and up at once: a key looked at once a frame is never seen down.
            self.game.screen.run("xdotool", "keydown", "F11", "keyup", "F11")
            size, placement = screens[tap % 2]
            self.game.wait_for(lambda: self.geometry(window) == size, 10.0,
                               f"the switch of tap {tap}")
            self.wait_until(self.menu, f"the menu after tap {tap}", **placement)

    def test_window_choice_is_remembered_and_arguments_override_it(self):
        os.makedirs(self.game.path("config/stenvarda"))
        with open(self.game.path("config/stenvarda/settings"), "w", encoding="ascii") as file:
            file.write("screen=window\n")
        self.game.args = ["--scale", "1"]
        self.game.start()
        self.game.wait_for(self.window, 10.0, "the window")
        self.game.wait_for(lambda: self.geometry(self.window()) == (640, 480), 10.0,
                           "a 640 x 480 window")

    def test_window_manager_close_ends_a_game_and_the_program_with_status_0(self):
        self.game.start()
        self.to_play_screen()
        subprocess.run([WINDOW_PROBE, "close", self.window()], env=self.game.screen.env(),
                       check=True)
        self.assertEqual(self.game.finish(), 0)

    def test_window_name_class_and_the_kings_icon(self):
        self.game.start()
        window = self.game.wait_for(self.window, 10.0, "the window")
        expected = ('WM_NAME(STRING) = "Stenvarda"', 'WM_CLASS(STRING) = "stenvarda", "Stenvarda"')

        def named():
            props = self.game.screen.run("xprop", "-id", window, "WM_NAME", "WM_CLASS")
            return all(line in props.stdout.decode() for line in expected)

        # The library's window bears the program's name for a moment before the game names it.
        self.game.wait_for(named, 10.0, f"the window's {expected}")
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "dist",
                               "stenvarda.desktop"), encoding="utf-8") as entry:
            self.assertIn("StartupWMClass=Stenvarda\n", entry.read())

        icon = subprocess.run([WINDOW_PROBE, "icon", window], env=self.game.screen.env(),
                              capture_output=True, check=True).stdout
        size, pixels = icon.split(b"\n", 1)
        self.assertEqual(size, f"{ICON_SIZE} {ICON_SIZE}".encode())
        # The desktop icon of the same size, drawn by the same art: where it is at least half
        # opaque the window's icon shows its colour, elsewhere nothing.
        png = os.path.join(self.game.workdir, "icon.png")
        subprocess.run([MAKE_ICON, str(ICON_SIZE), png], check=True)
        drawn = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True,
                               check=True).stdout
        self.assertEqual(len(pixels), len(drawn))
        shown = 0
        for i in range(0, len(drawn), 4):
            expected = drawn[i:i + 3] + b"\xff" if drawn[i + 3] >= 128 else None
            if expected is None:
                self.assertEqual(pixels[i + 3], 0, f"pixel {i // 4} should be clear")
            else:
                self.assertEqual(pixels[i:i + 4], expected, f"pixel {i // 4}")
                shown += 1
        self.assertGreater(shown, ICON_SIZE * ICON_SIZE // 4, "the king covers much of the icon")


if __name__ == "__main__":
    harness.main()
