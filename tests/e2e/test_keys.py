"""A whole game without the mouse: no pointer event at all, from the title through the menu and
the start screen to a short game with a capture, typed as squares and steered by the cursor, then
ESC to the menu and its Quit button by keys; the record holds exactly the moves typed."""

import os
import unittest

import harness
from harness import square_origin

TEXT_COLOUR = 255
CURSOR_EDGE, CURSOR_BAND = 251, 255
TURN_Y, PROMPT_Y = 422, 438 - 4
HIGHLIGHT_COLOURS = range(20, 25)
# Each button's (left, top) and its lit and normal images.
PLAY = ((75, 200), 18, 19)
HOW_TO_PLAY = ((100, 250), 10, 11)
QUIT = ((580, 440), 16, 17)
BROWN_TRAY = (450, 70)
# Quit leaves by the About page, as a farewell.
ABOUT_OVERLAY, OVERLAY_AT = 2, (40, 100)
# Squares, numbered from the top-left corner row by row.
E5, B5, F2, D2, E7, B7, B6 = 70, 67, 104, 102, 48, 45, 56


class KeysOnly(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.load_play_screen_art(cls)
        cls.images = {index: harness.asset(index) for index in (10, 11, 16, 17, 18, 19)}
        cls.about_overlay = harness.asset(ABOUT_OVERLAY)

    def setUp(self):
        self.game = harness.GameRun().start()
        self.addCleanup(self.game.stop)

    def wait_until(self, condition, what):
        def shown():
            picture = self.game.screen.capture()
            return picture if condition(picture) else None

        return self.game.wait_for(shown, 10.0, what)

    def keys(self, *names):
        for name in names:
            self.game.screen.key(name, hold=0.05)

    def shows(self, picture, sprite, left, top, margin=0):
        return all(
            sprite.index(x, y) == 0
            or picture.pixel(left + x, top + y) == self.palette[sprite.index(x, y)]
            for y in range(margin, sprite.height - margin)
            for x in range(margin, sprite.width - margin)
        )

    def lit(self, picture, button):
        (left, top), lit, _ = button
        return self.shows(picture, self.images[lit], left, top)

    def unlit(self, picture, button):
        (left, top), _, normal = button
        return self.shows(picture, self.images[normal], left, top)

    def piece_on(self, picture, sprite, square):
        """The piece, within the cursor's frame, which may stand over its edge."""
        return self.shows(picture, sprite, *square_origin(square), margin=5)

    def empty(self, picture, square):
        left, top = square_origin(square)
        return sum(
            picture.pixel(left + x, top + y) != self.palette[self.background.index(left + x, top + y)]
            for y in range(32)
            for x in range(32)
        ) <= 24  # a few sparks may fly over it

    def outlined(self, picture, square):
        left, top = square_origin(square)
        colours = {self.palette[c] for c in HIGHLIGHT_COLOURS}
        return all(picture.pixel(left + i, top) in colours for i in range(33))

    def cursor_on(self, picture, square):
        """The cursor's frame: white between black, a pixel inside the square, on all four sides."""
        left, top = square_origin(square)
        edge, band = self.palette[CURSOR_EDGE], self.palette[CURSOR_BAND]
        return all(
            picture.pixel(left + 1, top + i) == edge and picture.pixel(left + 2, top + i) == band
            and picture.pixel(left + 30, top + i) == edge
            and picture.pixel(left + i, top + 1) == edge and picture.pixel(left + i, top + 30) == edge
            for i in range(4, 28)
        )

    def shows_farewell(self, picture):
        overlay, (left, top) = self.about_overlay, OVERLAY_AT
        return all(
            overlay.index(x, y) == 0 or harness.under_arrow(left + x, top + y)
            or picture.pixel(left + x, top + y) == self.palette[overlay.index(x, y)]
            for y in range(0, overlay.height, 8)
            for x in range(0, overlay.width, 8)
        )

    def test_a_whole_game_by_keys(self):
        self.wait_until(
            lambda p: all(
                p.pixel(x, y) == self.palette[self.backdrop.index(x, y)]
                for x, y in ((20, 20), (600, 450))
            ),
            "the title screen",
        )
        # The title answers ESC alone.
        self.keys("Escape")
        self.wait_until(lambda p: self.lit(p, PLAY) and self.unlit(p, QUIT), "the menu, Play lit")
        self.keys("Down")
        self.wait_until(lambda p: self.lit(p, HOW_TO_PLAY) and self.unlit(p, PLAY), "Down")
        self.keys("Up")
        self.wait_until(lambda p: self.lit(p, PLAY) and self.unlit(p, HOW_TO_PLAY), "Up")
        self.keys("Return")

        self.wait_until(
            lambda p: not self.piece_on(p, self.king, 60)
            and self.palette[TEXT_COLOUR] in p.region_colours(0, PROMPT_Y, 432, 8),
            "the start screen",
        )
        self.keys("Return")
        picture = self.wait_until(lambda p: self.piece_on(p, self.king, 60), "the play screen")
        self.assertFalse(self.cursor_on(picture, 60), "no cursor before a key moves it")

        # White, typed: e5 to b5.
        self.keys("e", "5", "Return")
        picture = self.wait_until(lambda p: self.outlined(p, E5), "e5 selected")
        self.assertTrue(self.cursor_on(picture, E5))
        self.keys("b", "5", "Return")
        self.wait_until(lambda p: self.piece_on(p, self.white, B5) and not self.piece_on(p, self.white, E5), "e5-b5")

        # Brown, by the cursor from b5: four right and three down is f2, two left then d2.
        self.keys("Right", "Right", "Right", "Right", "Down", "Down", "Down")
        self.wait_until(lambda p: self.cursor_on(p, F2), "the cursor on f2")
        self.keys("Return")
        self.wait_until(lambda p: self.outlined(p, F2), "f2 selected")
        self.keys("Left", "Left", "space")
        self.wait_until(lambda p: self.piece_on(p, self.brown, D2) and not self.piece_on(p, self.brown, F2), "f2-d2")

        # White, typed: e7 to b7 takes the brown piece on b6 between b7 and b5.
        self.keys("e", "7", "Return", "b", "7", "Return")
        self.wait_until(
            lambda p: self.piece_on(p, self.white, B7) and self.empty(p, B6)
            and self.shows(p, self.brown, *BROWN_TRAY),
            "e7-b7 taking b6",
        )
        # Bad squares select nothing, so nothing more is recorded.
        self.keys("l", "3", "Return", "a", "1", "2", "Return")

        self.keys("Escape")
        self.wait_until(lambda p: self.lit(p, PLAY), "the menu, Play lit again")
        # Up from Play past Rules at the top is Quit, bottom right.
        self.keys("Up", "Up")
        self.wait_until(lambda p: self.lit(p, QUIT) and self.unlit(p, PLAY), "Quit lit")
        self.keys("Return")
        self.wait_until(self.shows_farewell, "the farewell page")
        self.keys("space")
        self.assertEqual(self.game.finish(), 0)

        records = os.listdir(self.game.path("games"))
        self.assertEqual(len(records), 1)
        with open(self.game.path("games/" + records[0]), encoding="ascii") as record:
            moves = record.read().split("\n\n", 1)[1]
        self.assertEqual(moves, "1. e5-b5 f2-d2\n2. e7-b7xb6\n*\n")


if __name__ == "__main__":
    unittest.main()
