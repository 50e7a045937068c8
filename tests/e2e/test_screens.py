"""The screens around a game at 2x on a 1920 x 1080 desktop: the pointer drawn into the picture
where the pointer is, on every screen that waits for the player, and the keys that leave the start
screens or start a game from them."""

import os
import time
import unittest

import harness
from harness import square_origin
from test_scaled import DESKTOP, FACTOR, LEFT, TOP, Scaled

BACKDROP, BACKGROUND, KING, WHITE, PALETTE, POINTER = 12, 0, 8, 20, 15, 23
CONTROLS_OVERLAY = 7
PLAY_IMAGES = (18, 19)
PLAY_BUTTON = (75 + 207 // 2, 200 + 35 // 2)
CONTROLS_BUTTON = (75 + 146 // 2, 300 + 29 // 2)
COMPUTER_BUTTON = (75 + 146 // 2, 400 + 29 // 2)
# Two places for the pointer, on no button, no text and no choice of any screen; the first is on
# the board, the second between the board and the trays.
FIRST, SECOND = (330, 130), (420, 260)
# What the game draws at the pointer: the arrow below and right of its tip, or on the start
# screens the play screen's dot, 9 pixels across, around it; as (left, top, right, bottom) offsets.
ARROW_REACH = (0, 0, harness.ARROW_SIZE[0], harness.ARROW_SIZE[1])
DOT_REACH = (-4, -4, 5, 5)
# A game left unfinished after white's first move, e7-e9: the white piece on square 48 is on 26.
UNFINISHED = """[Event "Stenvarda, {event}"]
[Date "2026.12.17"]
[Time "07:14:21"]
[White "player"]
[Brown "{brown}"]
[Result "*"]

1. e7-e9
*
"""
RECORD_NAME = "2026-12-17_07-14-21.txt"


class Screens(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.palette = [harness.allegro_rgb(entry) for entry in harness.asset(PALETTE)]
        cls.backdrop = harness.asset(BACKDROP)
        cls.background = harness.asset(BACKGROUND)
        cls.king = harness.asset(KING)
        cls.white = harness.asset(WHITE)
        cls.arrow = harness.asset(POINTER)
        cls.controls = harness.asset(CONTROLS_OVERLAY)
        cls.play_buttons = [harness.asset(image) for image in PLAY_IMAGES]

    def setUp(self):
        self.game = harness.GameRun(screen_size=DESKTOP)
        self.addCleanup(self.game.stop)

    # --- what the screen shows ------------------------------------------------------------

    def capture(self):
        return Scaled(self.game.screen.capture())

    def showing(self, condition):
        """A check for the harness to wait on: the capture when it meets `condition`, else None."""

        def shown():
            picture = self.capture()
            return picture if condition(picture) else None

        return shown

    def wait_until(self, condition, what):
        return self.game.wait_for(self.showing(condition), 10.0, what)

    def arrow_at(self, p, point):
        """The arrow's every opaque pixel, in its palette colour, with its tip at `point`."""
        return self.shows_bitmap(p, self.arrow, *point, step=1)

    def page(self, p):
        return self.shows_bitmap(p, self.controls, 40, 100, step=5)

    def dot_at(self, p, point):
        x, y = point
        return p.pixel(x, y) not in (None, self.palette[self.background.index(x, y)])

    def play_screen(self, p):
        return self.shows_bitmap(p, self.king, *square_origin(60))

    def changed_pixels(self, before, after):
        """The picture's pixels that differ between two captures."""
        changed = set()
        row_bytes = 3 * DESKTOP[0]
        for y in range(harness.HEIGHT):
            for copy in range(FACTOR):
                start = (TOP + FACTOR * y + copy) * row_bytes + 3 * LEFT
                old = before.capture.rgb[start:start + 3 * FACTOR * harness.WIDTH]
                new = after.capture.rgb[start:start + 3 * FACTOR * harness.WIDTH]
                if old != new:
                    changed |= {
                        (i // (3 * FACTOR), y) for i in range(0, len(old), 3)
                        if old[i:i + 3] != new[i:i + 3]
                    }
        return changed

    # --- input ----------------------------------------------------------------------------

    def point_at(self, point):
        x, y = point
        self.game.screen.move(LEFT + FACTOR * x + 1, TOP + FACTOR * y + 1)

    def point_until(self, point, condition):
        """Points at `point` until the screen shows `condition`, moving again from the border when
        it does not within a few seconds: on a loaded machine the arrow was once in a few runs
        never seen at its second place, and a player's hand never makes a lone motion."""

        def act():
            self.game.screen.move(10, 10)
            self.point_at(point)

        return self.game.act_until(act, self.showing(condition), f"the pointer at {point}")

    def click(self, point):
        """A quick click on the picture's pixel `point`, then the pointer parked on the border.
        A button still held as the two-player start screen comes would start the game at once,
        and on a loaded machine a longer hold can last that long."""
        x, y = point
        self.game.screen.click(LEFT + FACTOR * x + 1, TOP + FACTOR * y + 1, hold=0)
        self.game.screen.move(10, 10)

    def records(self):
        try:
            return sorted(os.listdir(self.game.path("games")))
        except FileNotFoundError:
            return []

    def plant_unfinished(self, event, brown):
        os.makedirs(self.game.path("games"))
        with open(self.game.path(f"games/{RECORD_NAME}"), "w", encoding="ascii") as record:
            record.write(UNFINISHED.format(event=event, brown=brown))

    def planted_record(self):
        with open(self.game.path(f"games/{RECORD_NAME}"), encoding="ascii") as record:
            return record.read()

    def to_menu(self):
        self.wait_until(self.title, "the title screen")
        self.game.screen.key("Escape")
        self.game.screen.move(10, 10)
        self.wait_until(self.menu, "the menu")

    def assert_menu_stays(self):
        """The menu still up a second later: no key has gone on from the screen left."""
        time.sleep(1.0)
        self.assertIsNone(self.game.process.poll(), "the program ended")
        self.wait_until(self.menu, "the menu still")

    # --- checks ---------------------------------------------------------------------------

    def assert_pointer_drawn_where_it_is(self, shown_at, reach):
        """Moving the pointer from FIRST to SECOND changes the picture around those two places
        and nowhere else; returns the two captures."""
        before = self.point_until(FIRST, lambda p: shown_at(p, FIRST))
        after = self.point_until(SECOND, lambda p: shown_at(p, SECOND) and not shown_at(p, FIRST))
        left, top, right, bottom = reach
        allowed = {
            (x + i, y + j)
            for x, y in (FIRST, SECOND)
            for j in range(top, bottom)
            for i in range(left, right)
        }
        changed = self.changed_pixels(before, after)
        self.assertTrue(changed, "nothing moved")
        self.assertEqual(sorted(changed - allowed), [], "changed away from the pointer")
        return before, after

    def assert_arrow_drawn_where_it_is(self):
        before, after = self.assert_pointer_drawn_where_it_is(self.arrow_at, ARROW_REACH)
        # Where the arrow is clear, the screen shows through it.
        x, y = SECOND
        for j in range(self.arrow.height):
            for i in range(self.arrow.width):
                if self.arrow.index(i, j) == 0:
                    self.assertEqual(after.pixel(x + i, y + j), before.pixel(x + i, y + j))

    def assert_dot_drawn_where_it_is(self):
        before, after = self.assert_pointer_drawn_where_it_is(self.dot_at, DOT_REACH)
        # The same dot in both places, each of its pixels a whole 2 x 2 block.
        self.assertEqual(after.pixel(*SECOND), before.pixel(*FIRST))
        left, top, right, bottom = DOT_REACH
        x, y = SECOND
        for j in range(top, bottom):
            for i in range(left, right):
                self.assertIsNotNone(after.pixel(x + i, y + j), (x + i, y + j))

    # --- the tests ------------------------------------------------------------------------

    def test_pointer_is_drawn_at_its_place_in_the_picture_on_every_waiting_screen(self):
        self.game.start()
        self.wait_until(self.title, "the title screen")
        with self.subTest(screen="title"):
            self.assert_arrow_drawn_where_it_is()
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the menu")
        with self.subTest(screen="menu"):
            self.assert_arrow_drawn_where_it_is()
        self.click(CONTROLS_BUTTON)
        self.wait_until(self.page, "the controls page")
        with self.subTest(screen="page"):
            self.assert_arrow_drawn_where_it_is()
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the menu again")
        for button, what in ((PLAY_BUTTON, "two players"), (COMPUTER_BUTTON, "the computer")):
            self.click(button)
            self.wait_until(self.start_screen, f"the start screen for {what}")
            with self.subTest(screen=f"start screen for {what}"):
                self.assert_dot_drawn_where_it_is()
            self.game.screen.key("Escape")
            self.wait_until(self.menu, f"the menu after the start screen for {what}")

    def test_escape_on_each_start_screen_goes_back_to_the_menu_and_leaves_no_record(self):
        self.game.start()
        self.to_menu()
        for button, what in ((PLAY_BUTTON, "two players"), (COMPUTER_BUTTON, "the computer")):
            with self.subTest(start_screen=what):
                self.click(button)
                self.wait_until(self.start_screen, f"the start screen for {what}")
                self.game.screen.key("Escape")
                self.wait_until(self.menu, "the menu")
                self.assert_menu_stays()
                self.assertEqual(self.records(), [])

    def test_escape_on_the_offer_of_an_unfinished_game_keeps_it_as_it_was(self):
        self.plant_unfinished("against the computer", "computer (normal)")
        self.game.start()
        self.to_menu()
        self.click(COMPUTER_BUTTON)
        self.wait_until(self.start_screen, "the offer of the unfinished game")
        # Held past the keyboard's repeat, which must not reach the menu either.
        self.game.screen.key("Escape", hold=1.5)
        self.wait_until(self.menu, "the menu")
        self.assert_menu_stays()
        self.assertEqual(self.records(), [RECORD_NAME])
        self.assertEqual(self.planted_record(), UNFINISHED.format(
            event="against the computer", brown="computer (normal)"))

    def test_enter_on_the_two_player_start_screen_starts_or_continues_the_game(self):
        self.game.start()
        self.to_menu()
        self.click(PLAY_BUTTON)
        self.wait_until(self.start_screen, "the start screen")
        # Alt+Enter only switches the screen: to a window at the desktop's corner and back.
        for placement, what in (((0, 0), "a window"), ((LEFT, TOP), "full screen")):
            self.game.screen.run("xdotool", "keydown", "alt", "keydown", "Return", "sleep", "0.15",
                                 "keyup", "Return", "keyup", "alt")
            self.game.wait_for(lambda: self.start_screen(Scaled(self.game.screen.capture(),
                                                                FACTOR, *placement)),
                               10.0, f"the start screen in {what}")
        self.game.screen.key("Return")
        picture = self.wait_until(self.play_screen, "a new game")
        self.assertTrue(self.shows_bitmap(picture, self.white, *square_origin(48)), "the opening")
        self.game.process.kill()
        self.game.process.communicate()
        self.game.screen.stop()

        # Offered a game left unfinished, keypad Enter continues it as a click does.
        # A game left before its first move leaves no record, nor the folder for one.
        self.assertFalse(os.path.exists(self.game.path("games")))
        self.plant_unfinished("two players", "player")
        self.game.start()
        self.to_menu()
        self.click(PLAY_BUTTON)
        self.wait_until(self.start_screen, "the offer of the unfinished game")
        self.game.screen.key("KP_Enter")
        picture = self.wait_until(
            lambda p: self.play_screen(p) and self.shows_bitmap(p, self.white, *square_origin(26)),
            "the game continued after e7-e9")
        self.assertFalse(self.shows_bitmap(picture, self.white, *square_origin(48)))
        self.assertEqual(self.records(), [RECORD_NAME], "no new game was begun")


if __name__ == "__main__":
    harness.main()
