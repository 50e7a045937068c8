"""A game against the computer end to end: the Computer button, its start screen, a move as
white answered by a legal brown move that glides, and ESC while the computer thinks."""

import time
import unittest

import harness
import test_play
from harness import square_centre
from test_play import EVENT_COLOUR, EVENT_Y, FONT_HEIGHT, TEXT_COLOUR, TURN_Y

COMPUTER_BUTTON = (75 + 146 // 2, 400 + 29 // 2)
COMPUTER_IMAGES = (21, 22)
PROMPT = "click the board or press Enter"
PROMPT_Y = 438 - FONT_HEIGHT // 2
# The choice boxes as the player sees them: where to click, and a point inside the filling.
BOXES = {
    "white": (450, 110, 78), "brown": (532, 110, 78),
    "easy": (450, 180, 50), "normal": (504, 180, 56), "hard": (564, 180, 46),
}
CHOSEN_COLOUR = 165
BROWN_START = {3, 4, 5, 6, 7, 16, 33, 43, 44, 54, 55, 56, 64, 65, 66, 76, 77, 87, 104, 113, 114,
               115, 116, 117}
RESERVED = {0, 10, 60, 110, 120}


def box_centre(name):
    left, top, width = BOXES[name]
    return left + width // 2, top + 10


class ComputerGame(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.load_play_screen_art(cls)
        cls.computer_buttons = [harness.asset(i) for i in COMPUTER_IMAGES]

    def setUp(self):
        self.game = harness.GameRun().start()
        self.addCleanup(self.game.stop)
        self.expected_texts = {}

    # The play screen's own ways of looking and acting.
    sprite_mismatches = test_play.PlayScreen.sprite_mismatches
    shows_piece = test_play.PlayScreen.shows_piece
    background_mismatches = test_play.PlayScreen.background_mismatches
    shows_bare = test_play.PlayScreen.shows_bare
    shows_empty = test_play.PlayScreen.shows_empty
    text = test_play.PlayScreen.text
    text_of = test_play.PlayScreen.text_of
    assert_text_reads = test_play.PlayScreen.assert_text_reads
    highlighted = test_play.PlayScreen.highlighted
    shows_menu = test_play.PlayScreen.shows_menu
    capture = test_play.PlayScreen.capture
    wait_until = test_play.PlayScreen.wait_until
    click = test_play.PlayScreen.click
    click_until = test_play.PlayScreen.click_until
    settled = test_play.PlayScreen.settled
    move = test_play.PlayScreen.move

    def reads(self, picture, top, colour, words):
        if (top, words) not in self.expected_texts:
            left = test_play.TEXT_CENTRE_X - 8 * len(words) // 2
            self.expected_texts[(top, words)] = {
                (left + x, top + y) for x, y in harness.text_pixels(words)
            }
        return self.text(picture, top, colour) == self.expected_texts[(top, words)]

    def chosen(self, picture, name):
        left, top, _ = BOXES[name]
        return picture.pixel(left + 2, top + 2) == self.palette[CHOSEN_COLOUR]

    def shows_choice(self, *names):
        others = [name for name in BOXES if name not in names]
        return lambda p: all(self.chosen(p, n) for n in names) and not any(
            self.chosen(p, n) for n in others
        )

    def open_start_screen(self):
        """From the title through the menu, with its Computer button, to the start screen."""
        self.wait_until(self.title, "the title screen")
        self.game.screen.key("Escape")
        picture = self.wait_until(self.shows_menu, "the main menu")
        self.assertTrue(
            any(self.sprite_mismatches(picture, image, 75, 400, masked=True) == 0
                for image in self.computer_buttons),
            "no Computer button below About",
        )
        self.click(COMPUTER_BUTTON)
        return self.wait_until(lambda p: self.reads(p, PROMPT_Y, TEXT_COLOUR, PROMPT)
                               and self.background_mismatches(p, 40, 40, 352, 352) <= 30,
                               "the computer's start screen")

    def test_a_move_as_white_is_answered_by_a_legal_brown_glide(self):
        picture = self.open_start_screen()
        self.assertTrue(self.shows_choice("white", "normal")(picture), "not the first choice")
        for key, names in (("b", ("brown", "normal")), ("3", ("brown", "hard")),
                           ("w", ("white", "hard")), ("1", ("white", "easy"))):
            self.game.screen.key(key)
            self.wait_until(self.shows_choice(*names), f"{names} after {key}")
        self.click(square_centre(45))
        picture = self.wait_until(lambda p: self.shows_piece(p, self.king, 60), "the play screen")
        self.assert_text_reads(self.text(picture, TURN_Y, TEXT_COLOUR), TURN_Y, "white's turn")
        with open(self.game.path("config/stenvarda/settings"), encoding="ascii") as settings:
            remembered = settings.read().split()
        self.assertIn("player_side=white", remembered)
        self.assertIn("computer_strength=easy", remembered)

        self.click_until(square_centre(38), lambda p: self.highlighted(p, 38), "select 38")
        # Every picture from white's move until the turn comes back to white, looked at later so
        # that the captures come fast enough to see brown's outline and glide.
        self.click(square_centre(35), hold=0.04)
        pictures = []

        def white_again():
            picture = self.capture()
            pictures.append(picture)
            whites = [self.reads(p, TURN_Y, TEXT_COLOUR, "white's turn") for p in pictures]
            return False in whites and whites[-1]

        self.game.wait_for(white_again, 10.0, "brown's reply")
        final = pictures[-1]
        self.assertTrue(self.shows_piece(final, self.white, 35))
        gone = [s for s in BROWN_START if not self.shows_piece(final, self.brown, s)]
        arrived = [s for s in set(range(121)) - BROWN_START - RESERVED
                   if self.shows_piece(final, self.brown, s)]
        self.assertEqual((len(gone), len(arrived)), (1, 1), "not one brown move")
        origin, destination = gone[0], arrived[0]
        # Along a row or a column, over empty squares only.
        row, column = divmod(origin, 11)
        to_row, to_column = divmod(destination, 11)
        self.assertTrue(row == to_row or column == to_column, f"{origin} to {destination}")
        step = (1 if destination > origin else -1) * (1 if row == to_row else 11)
        occupied = BROWN_START | {35, 48, 49, 50, 58, 59, 61, 62, 70, 71, 72, 82, 60}
        self.assertFalse(set(range(origin + step, destination + step, step)) & occupied)
        # As a player's move: the piece outlined where it stands, then on its way.
        self.assertTrue(any(self.highlighted(p, origin) and self.shows_piece(p, self.brown, origin)
                            for p in pictures), "brown's piece was never outlined")
        self.assertTrue(any(not self.shows_piece(p, self.brown, origin)
                            and not self.shows_piece(p, self.brown, destination)
                            for p in pictures), "brown's piece jumped instead of gliding")
        self.assertFalse(self.highlighted(final, origin))

    def test_escape_while_the_computer_thinks_returns_at_once_and_the_choice_stays(self):
        self.open_start_screen()
        self.click(box_centre("brown"))
        self.click(box_centre("hard"))
        self.wait_until(self.shows_choice("brown", "hard"), "brown at hard")
        self.game.screen.key("Return")
        picture = self.wait_until(
            lambda p: self.reads(p, TURN_Y, TEXT_COLOUR, "white is thinking"), "white thinking"
        )
        self.assertTrue(self.shows_piece(picture, self.king, 60))

        # The board takes no clicks while the computer thinks.
        self.click(square_centre(3))
        picture = self.settled()
        self.assertFalse(self.highlighted(picture, 3))
        self.assertFalse(self.text(picture, EVENT_Y, EVENT_COLOUR))

        self.game.screen.key("Escape")
        pressed = time.monotonic()
        self.wait_until(self.shows_menu, "the menu", timeout=10.0)
        self.assertLess(time.monotonic() - pressed, 1.5, "the search was not stopped")

        self.click(COMPUTER_BUTTON)
        self.wait_until(self.shows_choice("brown", "hard"), "the remembered choice")
        self.game.screen.key("Escape")
        self.wait_until(self.shows_menu, "the menu again")
        self.assertTrue(self.shows_menu(self.settled()), "the ESC reached the menu too")


if __name__ == "__main__":
    harness.main()
