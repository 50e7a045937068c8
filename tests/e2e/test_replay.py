"""Saved games looked through end to end: G on the two-player start screen lists the saved games,
one with a damaged record greyed; one opened shows its last position, Backspace, Home and End step
through it, R shows its moves on a page that ESC leaves for the board as it was, and the file's
bytes are unchanged at the end. --open opens a record as G does, and refuses one it cannot read."""

import os
import unittest

import harness
import test_play
from harness import square_centre
from test_play import KING_BY_THE_CORNER, PARK, TEXT_COLOUR, TURN_Y

# The lines of a page begin below its title, one every 12 pixels; the sheet is light parchment
# from (50, 50) to (590, 430), and the marked line has a gold band to the sheet's right margin.
FIRST_LINE_TOP, LINE_HEIGHT, LINE_ROWS = 98, 12, 8
LINE_LEFT, LINE_RIGHT, BAND_X = 70, 570, 565
# The brown piece of the last move, 5. ... f2-f3; the king on a9, on the throne at the start.
F3, F2, A9, THRONE = 93, 104, 22, 60

NEWEST = "games/2026-12-17_10-00-00.txt"
OLDER = "games/2026-12-16_10-00-00.txt"
DAMAGED = "games/2026-12-15_10-00-00.txt"
OLDER_RECORD = KING_BY_THE_CORNER.split("\n\n")[0].replace("10:00:00", "09:00:00") + (
    "\n\n1. e7-e9\n*\n"
)


def ink(picture, row):
    """The darkest sum of r, g and b in the line's text, or None where the line is empty."""
    top = FIRST_LINE_TOP + row * LINE_HEIGHT
    darkest = min(
        sum(picture.pixel(x, y)) for y in range(top, top + 8) for x in range(LINE_LEFT, LINE_RIGHT)
    )
    return darkest if darkest < 400 else None


def marked_row(picture):
    rows = [
        row
        for row in range(LINE_ROWS)
        if picture.pixel(BAND_X, FIRST_LINE_TOP + 3 + row * LINE_HEIGHT)[2] < 150
    ]
    return rows[0] if len(rows) == 1 else None


def shows_page(picture):
    """Nearly all of the sheet is light; the board and its background never are."""
    grid = [(x, y) for y in range(60, 420, 10) for x in range(60, 580, 10)]
    return sum(1 for x, y in grid if sum(picture.pixel(x, y)) > 550) > 0.9 * len(grid)


class Replay(harness.ScreenChecks, unittest.TestCase):
    shows_menu = test_play.PlayScreen.shows_menu
    shows_piece = test_play.PlayScreen.shows_piece
    sprite_mismatches = test_play.PlayScreen.sprite_mismatches
    background_mismatches = test_play.PlayScreen.background_mismatches
    text = test_play.PlayScreen.text
    capture = test_play.PlayScreen.capture
    wait_until = test_play.PlayScreen.wait_until
    click = test_play.PlayScreen.click

    @classmethod
    def setUpClass(cls):
        harness.load_play_screen_art(cls)

    def start(self, *args, with_display=True):
        self.game = harness.GameRun(args=args, with_display=with_display)
        self.addCleanup(self.game.stop)
        os.makedirs(self.game.path("games"))
        self.records = {
            NEWEST: KING_BY_THE_CORNER,
            OLDER: OLDER_RECORD,
            DAMAGED: KING_BY_THE_CORNER.replace("f9-i9", "f9-i10"),
        }
        for name, text in self.records.items():
            with open(self.game.path(name), "w", encoding="ascii") as record:
                record.write(text)
        self.game.start()

    def assert_records_unchanged(self):
        for name, text in self.records.items():
            with open(self.game.path(name), encoding="ascii") as record:
                self.assertEqual(record.read(), text, name)
        self.assertEqual(len(os.listdir(self.game.path("games"))), 3, "no record was written")

    def key(self, name):
        self.game.screen.key(name)

    def on_board(self, picture):
        return not shows_page(picture) and self.text(picture, TURN_Y, TEXT_COLOUR)

    def test_a_saved_game_listed_opened_stepped_through_and_left_unchanged(self):
        self.start()
        self.wait_until(self.title, "the title screen")
        self.key("Escape")
        self.wait_until(self.shows_menu, "the menu")
        # A quick click: a button still held as the start screen comes would start a game.
        self.click(test_play.PLAY_BUTTON, hold=0)
        self.wait_until(
            lambda p: self.background_mismatches(p, 40, 40, 352, 352) == 0, "the start screen"
        )
        self.key("g")
        listed = self.wait_until(lambda p: shows_page(p) and ink(p, 0), "the list of games")
        self.assertEqual([ink(listed, row) is not None for row in range(4)], [1, 1, 1, 0])
        self.assertLess(ink(listed, 1), ink(listed, 2) - 50, "the damaged record is greyed")
        self.assertEqual(marked_row(listed), 0, "the newest game is marked first")

        # The damaged record opens nothing; the newest does.
        self.key("Down")
        self.key("Down")
        self.wait_until(lambda p: marked_row(p) == 2, "the damaged record marked")
        self.key("Return")
        self.key("Up")
        self.key("Up")
        self.wait_until(lambda p: marked_row(p) == 0, "the newest game marked again")
        self.key("Return")
        opened = self.wait_until(self.on_board, "the opened game on the board")
        self.assertTrue(self.shows_piece(opened, self.brown, F3), "the last move played")
        self.assertTrue(self.shows_piece(opened, self.king, A9))

        self.key("BackSpace")
        self.wait_until(lambda p: self.shows_piece(p, self.brown, F2), "f2-f3 taken back")

        self.key("r")
        moves = self.wait_until(shows_page, "the moves page")
        header_and_moves = [ink(moves, row) is not None for row in range(LINE_ROWS)]
        self.assertEqual(header_and_moves, [1] * 6 + [0] + [1], "six tags, a gap, the moves")
        self.key("Escape")
        back = self.wait_until(self.on_board, "the board again")
        self.assertTrue(self.shows_piece(back, self.brown, F2), "the board as it was")
        self.assertTrue(self.shows_piece(back, self.king, A9))

        self.key("Home")
        self.wait_until(lambda p: self.shows_piece(p, self.king, THRONE), "the start")
        self.key("End")
        self.wait_until(
            lambda p: self.shows_piece(p, self.king, A9) and self.shows_piece(p, self.brown, F3),
            "the end",
        )

        self.game.screen.move(*PARK)
        self.key("Escape")
        self.wait_until(self.shows_menu, "the menu after the game")
        self.assert_records_unchanged()

    def test_open_shows_a_record_at_once_and_refuses_one_it_cannot_read(self):
        self.start("--open", NEWEST)
        opened = self.wait_until(self.on_board, "the record on the board, with no title first")
        self.assertTrue(self.shows_piece(opened, self.brown, F3))
        self.key("BackSpace")
        self.wait_until(lambda p: self.shows_piece(p, self.brown, F2), "f2-f3 taken back")
        self.game.screen.move(*PARK)
        self.key("Escape")
        self.wait_until(self.shows_menu, "the menu after the record")
        self.assert_records_unchanged()

        self.start("--open", DAMAGED, with_display=False)
        self.assertEqual(self.game.finish(), 2)
        self.assertIn(b"cannot be read", self.game.stderr)


if __name__ == "__main__":
    unittest.main()
