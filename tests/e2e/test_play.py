"""The play screen end to end: from the menu into a game, selecting, cancelling, an illegal
and legal moves, a capture shown in the tray, a screenshot, and back to the menu; a capture taken
back and put back, and a game continued after the game was killed; a won game's banner and the
next game; clicks that act in the frame after them; the dots on a selected piece's legal squares,
L, and a hint on F1."""

import os
import struct
import time
import unittest

import harness
from harness import square_centre, square_origin

PLAY_BUTTON = (75 + 207 // 2, 200 + 35 // 2)
# The cursor dot is drawn over everything; it waits here, clear of all that is checked.
PARK = (620, 470)
OFF_BOARD_SPOT = (500, 450)
FONT_HEIGHT = 8
TEXT_CENTRE_X = 216
TURN_Y, EVENT_Y, NOTICE_Y = 422, 422 + 2 * FONT_HEIGHT, 422 + 3 * FONT_HEIGHT
TEXT_COLOUR, EVENT_COLOUR, NOTICE_COLOUR = 255, 45, 12
HIGHLIGHT_COLOURS = range(20, 25)
LAST_MOVE_COLOUR = 174
# The legal-move dots and a hint's squares; sparks never take this colour.
LEGAL_MARK_COLOUR = 232
# The start screen's prompt is centred on y 438; a note on an unfinished game stands above it.
PROMPT_Y = 438 - FONT_HEIGHT // 2
UNFINISHED_Y = PROMPT_Y - 2 * FONT_HEIGHT
CURSOR_COLOUR, CURSOR_RADIUS = 250, 4
BROWN_TRAY = (450, 70)
# Single-pixel particles fly over the background; pieces, trays and text are drawn after them.
PARTICLE_TOLERANCE = 24
RESULT_BANNER = 24
# The banner is centred on the board; the result, at twice the font's size, stands in its upper
# part, the words on what comes next are the plate's own.
BANNER_LEFT, BANNER_TOP = 216 - 320 // 2, 216 - 72 // 2
RESULT_TOP = BANNER_TOP + 14
# A game two players left with the king on a9 and the way to a11 open: white to move and win.
KING_BY_THE_CORNER = """[Event "Stenvarda, two players"]
[Date "2026.12.17"]
[Time "10:00:00"]
[White "player"]
[Brown "player"]
[Result "*"]

1. f8-b8 f2-f3
2. f7-f9 f3-f2
3. f9-i9 f2-f3
4. f6-f9 f3-f2
5. f9-a9 f2-f3
*
"""
KING_SQUARE, CORNER = 22, 0
KING_TARGETS = {0, 11, 23, 24, 25, 26, 27, 28, 29}
# A glide moves a piece a pixel per step of a clock of 250 steps a second.
GLIDE_SECONDS_PER_SQUARE = 32 / 250
# What a gliding piece may differ from its sprite by: a particle or two flying over it. A piece a
# pixel off its place differs along all its edges.
GLIDE_TOLERANCE = 8


class PlayScreen(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.load_play_screen_art(cls)

    def setUp(self):
        self.game = harness.GameRun().start()
        self.addCleanup(self.game.stop)

    # --- what the screen shows -------------------------------------------------------------

    def sprite_mismatches(self, picture, sprite, left, top, masked):
        return sum(
            1
            for y in range(sprite.height)
            for x in range(sprite.width)
            if not (masked and sprite.index(x, y) == 0)
            and picture.pixel(left + x, top + y) != self.palette[sprite.index(x, y)]
        )

    def shows_piece(self, picture, sprite, square):
        return self.sprite_mismatches(picture, sprite, *square_origin(square), masked=True) == 0

    def background_mismatches(self, picture, left, top, width, height):
        return sum(
            1
            for y in range(top, top + height)
            for x in range(left, left + width)
            if picture.pixel(x, y) != self.palette[self.background.index(x, y)]
        )

    def shows_bare(self, picture, left, top):
        """A 32 x 32 patch of background, give or take a few particles."""
        return self.background_mismatches(picture, left, top, 32, 32) <= PARTICLE_TOLERANCE

    def shows_empty(self, picture, square):
        return self.shows_bare(picture, *square_origin(square))

    def text(self, picture, top, colour):
        """The pixels of one text line in its colour: compares texts without reading them."""
        rgb = self.palette[colour]
        return frozenset(
            (x, y)
            for y in range(top, top + FONT_HEIGHT)
            for x in range(0, 2 * TEXT_CENTRE_X)
            if picture.pixel(x, y) == rgb
        )

    def assert_text_length(self, pixels, length):
        """A text of `length` 8-pixel characters, centred on the middle of the board."""
        self.assertTrue(pixels, "no text")
        left = min(x for x, _ in pixels)
        right = max(x for x, _ in pixels)
        self.assertGreaterEqual(left, TEXT_CENTRE_X - 4 * length)
        self.assertLess(right, TEXT_CENTRE_X + 4 * length)
        self.assertGreater(right - left, 8 * length - 16)

    def text_of(self, top, words):
        """The pixels of `words` in the font on a line centred on the middle of the board."""
        left = TEXT_CENTRE_X - 8 * len(words) // 2
        return {(left + x, top + y) for x, y in harness.text_pixels(words)}

    def assert_text_reads(self, pixels, top, words):
        """The line shows `words` in the font, centred on the middle of the board."""
        expected = self.text_of(top, words)
        missing, extra = len(expected - pixels), len(pixels - expected)
        self.assertFalse(
            missing or extra,
            f"the line does not read {words!r}: {missing} pixels missing, {extra} too many",
        )

    def highlighted(self, picture, square):
        """The one-pixel outline from the square's corner to 32 pixels on, in a highlight colour."""
        left, top = square_origin(square)
        outline = [(left + i, top) for i in range(33)] + [(left + i, top + 32) for i in range(33)]
        outline += [(left, top + i) for i in range(1, 32)]
        outline += [(left + 32, top + i) for i in range(1, 32)]
        colours = {self.palette[c] for c in HIGHLIGHT_COLOURS}
        lit = sum(
            1
            for x, y in outline
            if picture.pixel(x, y) in colours
            and self.palette[self.background.index(x, y)] not in colours
        )
        return lit >= 40

    def marked(self, picture, square):
        """The last move's mark on the square, in a colour of its own that no outline uses."""
        left, top = square_origin(square)
        mark = self.palette[LAST_MOVE_COLOUR]
        lit = sum(
            1
            for y in range(top, top + 32)
            for x in range(left, left + 32)
            if picture.pixel(x, y) == mark and self.palette[self.background.index(x, y)] != mark
        )
        return lit >= 24

    def mark_pixels(self, picture, square):
        """The pixels of the square in the legal-move dots' colour where the background has
        another."""
        left, top = square_origin(square)
        mark = self.palette[LEGAL_MARK_COLOUR]
        return sum(
            1
            for y in range(top, top + 32)
            for x in range(left, left + 32)
            if picture.pixel(x, y) == mark and self.palette[self.background.index(x, y)] != mark
        )

    def dotted_squares(self, picture):
        """The squares that show a legal-move dot: a filled disc, not a stray pixel."""
        return {square for square in range(121) if 20 <= self.mark_pixels(picture, square) <= 40}

    def outline_runs(self, picture):
        """Where the screen shows a row of 8 or more pixels in the highlight colours that the
        background does not have there: an outline's edge, never a few sparks."""
        colours = {self.palette[c] for c in HIGHLIGHT_COLOURS}
        runs = []
        for y in range(harness.HEIGHT):
            length = 0
            for x in range(harness.WIDTH + 1):
                lit = (
                    x < harness.WIDTH
                    and picture.pixel(x, y) in colours
                    and self.palette[self.background.index(x, y)] != picture.pixel(x, y)
                )
                if lit:
                    length += 1
                    continue
                if length >= 8:
                    runs.append((x - length, y, length))
                length = 0
        return runs

    def cursor_dot(self, picture):
        """The pixels in the cursor's colour where the background has another."""
        colour = self.palette[CURSOR_COLOUR]
        return {
            (x, y)
            for y in range(harness.HEIGHT)
            for x in range(harness.WIDTH)
            if picture.pixel(x, y) == colour and self.palette[self.background.index(x, y)] != colour
        }

    def shows_menu(self, picture):
        return any(
            self.sprite_mismatches(picture, button, 75, 200, masked=True) == 0
            for button in self.play_buttons
        )

    # --- input ----------------------------------------------------------------------------

    def capture(self):
        return self.game.screen.capture()

    def wait_until(self, condition, what, timeout=10.0):
        def shown():
            picture = self.capture()
            return picture if condition(picture) else None

        return self.game.wait_for(shown, timeout, what)

    def click(self, point, hold=0.1):
        self.game.screen.click(*point, hold=hold)
        self.game.screen.move(*PARK)

    def click_until(self, point, condition, what, hold=0.1):
        """One click, and the screen once it shows the click's effect."""
        self.click(point, hold)
        return self.wait_until(condition, what)

    def settled(self):
        """The screen a few polls after the last input, for a click that must change nothing or
        a selection that must stay. A click handled later than this would still be handled
        before the next one, whose effect the test checks."""
        time.sleep(0.35)
        return self.capture()

    def move(self, origin, destination, sprite):
        """A legal move by a quick click on the destination."""
        what = f"move {origin} to {destination}"
        self.click_until(
            square_centre(destination),
            lambda p: not self.shows_piece(p, sprite, origin),
            what,
            hold=0.04,
        )
        return self.wait_until(lambda p: self.shows_piece(p, sprite, destination), what)

    def enter_game(self, point=OFF_BOARD_SPOT, hold=0.1, key=None, unfinished=False):
        """From the menu through the start screen, ended by a click at `point` or by `key`;
        `unfinished` when the start screen is to offer a game left unfinished."""
        self.wait_until(self.shows_menu, "the main menu")
        self.click(PLAY_BUTTON)
        # The start screen shows the bare background: no pieces, no particles, no cursor.
        picture = self.wait_until(
            lambda p: self.background_mismatches(p, 40, 40, 352, 352) == 0
            and self.text(p, PROMPT_Y, TEXT_COLOUR),
            "the start screen",
        )
        note = self.text(picture, UNFINISHED_Y, TEXT_COLOUR)
        if unfinished:
            self.assert_text_reads(note, UNFINISHED_Y, "a game was left unfinished")
            self.assert_text_reads(
                self.text(picture, PROMPT_Y, TEXT_COLOUR), PROMPT_Y,
                "click: continue it   N: new game",
            )
        else:
            self.assertFalse(note, "no game is waiting")
        if key:
            self.game.screen.key(key)
        else:
            self.click(point, hold)
        return self.wait_until(
            lambda p: self.text(p, TURN_Y, TEXT_COLOUR) and not self.text(p, PROMPT_Y, TEXT_COLOUR),
            "the play screen",
        )

    def leave_title(self):
        """Waits for the title screen, looking clear of the pointer's arrow, and ends it."""
        self.wait_until(self.title, "the title screen")
        self.game.screen.key("Escape")

    def start_from_title(self):
        self.leave_title()
        # The start screen ends on a long press over a white piece, which selects nothing.
        self.enter_game(square_centre(70), hold=0.5)
        picture = self.settled()
        self.assertFalse(self.highlighted(picture, 70), "the start screen's press is no click")
        return picture

    # --- the tests -------------------------------------------------------------------------

    def test_a_game_from_the_menu_and_back(self):
        picture = self.start_from_title()
        white_turn = self.text(picture, TURN_Y, TEXT_COLOUR)
        self.assert_text_reads(white_turn, TURN_Y, "white's turn")
        self.assertFalse(self.text(picture, EVENT_Y, EVENT_COLOUR))
        self.assertTrue(self.shows_empty(picture, 45))

        # A brown piece while white is to move.
        picture = self.click_until(
            square_centre(3), lambda p: self.text(p, EVENT_Y, EVENT_COLOUR), "brown piece"
        )
        self.assert_text_length(self.text(picture, EVENT_Y, EVENT_COLOUR), len("Not your piece!"))
        self.assertFalse(self.highlighted(picture, 3))

        # Select, cancel on the same square, select again.
        picture = self.click_until(square_centre(70), lambda p: self.highlighted(p, 70), "select 70")
        selected = self.text(picture, EVENT_Y, EVENT_COLOUR)
        self.assert_text_length(selected, len("selected a white piece"))
        picture = self.click_until(
            square_centre(70), lambda p: not self.highlighted(p, 70), "cancel on 70"
        )
        self.assert_text_length(
            self.text(picture, EVENT_Y, EVENT_COLOUR), len("white cancelled selection")
        )
        self.click_until(
            square_centre(70),
            lambda p: self.highlighted(p, 70) and self.text(p, EVENT_Y, EVENT_COLOUR) == selected,
            "select 70 again",
        )

        # An illegal destination (the throne, where the king stands) keeps the selection and
        # says why; so does a click beside the board.
        picture = self.click_until(
            square_centre(60),
            lambda p: self.text(p, EVENT_Y, EVENT_COLOUR) not in (selected, frozenset()),
            "illegal move to 60",
        )
        illegal = self.text(picture, EVENT_Y, EVENT_COLOUR)
        self.assert_text_length(illegal, len("illegal move by white: only the king may stop there"))
        self.assertTrue(self.highlighted(picture, 70))
        self.click(OFF_BOARD_SPOT)
        picture = self.settled()
        self.assertEqual(self.text(picture, EVENT_Y, EVENT_COLOUR), illegal)
        self.assertTrue(self.highlighted(picture, 70))

        # A legal move: the piece arrives, the event line empties and the turn passes. Its two
        # squares are marked, and not as a selection is.
        picture = self.move(70, 67, self.white)
        self.assertFalse(self.shows_piece(picture, self.white, 70))
        self.assertTrue(self.marked(picture, 70) and self.marked(picture, 67))
        self.assertFalse(self.highlighted(picture, 70) or self.highlighted(picture, 67))
        self.assertFalse(self.text(picture, EVENT_Y, EVENT_COLOUR))
        brown_turn = self.text(picture, TURN_Y, TEXT_COLOUR)
        self.assertNotEqual(brown_turn, white_turn)
        self.assert_text_reads(brown_turn, TURN_Y, "brown's turn")

        self.click_until(square_centre(104), lambda p: self.highlighted(p, 104), "select 104")
        picture = self.move(104, 102, self.brown)
        self.assertEqual(self.text(picture, TURN_Y, TEXT_COLOUR), white_turn)

        # White closes on 56 from above: the brown piece leaves the board for the tray.
        self.assertTrue(self.shows_piece(picture, self.brown, 56))
        self.assertTrue(self.shows_bare(picture, *BROWN_TRAY))
        self.click_until(square_centre(48), lambda p: self.highlighted(p, 48), "select 48")
        picture = self.move(48, 45, self.white)
        self.assertTrue(self.shows_empty(picture, 56))
        # The tray copies the whole sprite, mask colour included.
        self.assertEqual(self.sprite_mismatches(picture, self.brown, *BROWN_TRAY, masked=False), 0)
        self.assertTrue(self.shows_bare(picture, BROWN_TRAY[0] + 32, BROWN_TRAY[1]))
        self.assert_text_length(
            self.text(picture, EVENT_Y, EVENT_COLOUR), len("brown piece taken by white")
        )
        self.assertEqual(self.text(picture, TURN_Y, TEXT_COLOUR), brown_turn)

        notice = self.check_screenshot()

        # ESC with a piece selected leaves the game unfinished; N on the start screen starts a
        # new game afresh, with nothing selected, but the notice line is never emptied.
        self.click_until(square_centre(102), lambda p: self.highlighted(p, 102), "select 102")
        self.game.screen.key("Escape")
        self.enter_game(key="n", unfinished=True)
        picture = self.wait_until(lambda p: self.shows_piece(p, self.king, 60), "a new game")
        self.assertTrue(self.shows_piece(picture, self.brown, 56), "a new game starts afresh")
        self.assertTrue(self.shows_piece(picture, self.white, 70))
        self.assertTrue(self.shows_bare(picture, *BROWN_TRAY))
        self.assertFalse(self.highlighted(picture, 102))
        self.assertFalse(self.marked(picture, 102) or self.marked(picture, 45))
        self.assertEqual(self.outline_runs(picture), [], "an outline is left from the last game")
        self.assertFalse(self.text(picture, EVENT_Y, EVENT_COLOUR))
        self.assertEqual(self.text(picture, TURN_Y, TEXT_COLOUR), white_turn)
        self.assertEqual(self.text(picture, NOTICE_Y, NOTICE_COLOUR), notice)
        self.click_until(
            square_centre(70),
            lambda p: self.highlighted(p, 70) and self.text(p, EVENT_Y, EVENT_COLOUR) == selected,
            "select 70 in the new game",
        )

    def test_taps_and_short_clicks_act_every_time(self):
        """A touchpad's tap and a quick key stroke, each too short for the screen's frame or the
        play screen's poll to find the button or key down."""
        click_ms, tap_ms = 0.005, 0.02
        self.wait_until(lambda p: p.pixel(300, 240) == self.palette[self.backdrop.index(300, 240)],
                        "the title screen")
        self.game.screen.click(*PARK, hold=click_ms)
        screenshot = self.game.path("screenshot.bmp")
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                self.wait_until(self.shows_menu, "the main menu")
                self.click(PLAY_BUTTON, hold=click_ms)
                self.wait_until(
                    lambda p: self.background_mismatches(p, 40, 40, 352, 352) == 0,
                    "the start screen",
                )
                self.click(OFF_BOARD_SPOT, hold=click_ms)
                self.wait_until(lambda p: self.shows_piece(p, self.king, 60), "the play screen")
                if os.path.exists(screenshot):
                    os.remove(screenshot)
                self.game.screen.key("F12", hold=tap_ms)
                self.game.wait_for(lambda: os.path.exists(screenshot), 10.0, "the screenshot")
                self.game.screen.key("Escape", hold=tap_ms)
        self.wait_until(self.shows_menu, "the main menu")

    def test_a_capture_taken_back_and_put_back_and_the_game_continued_after_a_kill(self):
        self.start_from_title()
        self.click_until(square_centre(70), lambda p: self.highlighted(p, 70), "select 70")
        self.move(70, 67, self.white)
        self.click_until(square_centre(104), lambda p: self.highlighted(p, 104), "select 104")
        self.move(104, 102, self.brown)
        self.click_until(square_centre(48), lambda p: self.highlighted(p, 48), "select 48")
        taken = self.move(48, 45, self.white)
        self.assertEqual(self.sprite_mismatches(taken, self.brown, *BROWN_TRAY, masked=False), 0)

        def before_capture(p):
            return (self.shows_piece(p, self.brown, 56) and self.shows_piece(p, self.white, 48)
                    and self.shows_bare(p, *BROWN_TRAY))

        def after_capture(p):
            return (self.shows_piece(p, self.white, 45) and self.shows_empty(p, 56)
                    and self.sprite_mismatches(p, self.brown, *BROWN_TRAY, masked=False) == 0)

        for take_back, put_back in (("BackSpace", "ctrl+y"), ("ctrl+z", "ctrl+shift+z")):
            with self.subTest(take_back=take_back, put_back=put_back):
                # A selection made before the take-back goes with it.
                self.click_until(square_centre(102), lambda p: self.highlighted(p, 102),
                                 "select 102")
                self.game.screen.run("xdotool", "key", take_back)
                picture = self.wait_until(before_capture, f"{take_back} to take back the capture")
                self.assertFalse(self.highlighted(picture, 102))
                self.assertTrue(self.marked(picture, 104) and self.marked(picture, 102))
                self.assertFalse(self.marked(picture, 45))
                self.assert_text_reads(self.text(picture, TURN_Y, TEXT_COLOUR), TURN_Y,
                                       "white's turn")
                self.assert_text_reads(self.text(picture, EVENT_Y, EVENT_COLOUR), EVENT_Y,
                                       "move taken back")
                self.game.screen.run("xdotool", "key", put_back)
                picture = self.wait_until(after_capture, f"{put_back} to put the capture back")
                self.assertTrue(self.marked(picture, 48) and self.marked(picture, 45))
                self.assert_text_reads(self.text(picture, TURN_Y, TEXT_COLOUR), TURN_Y,
                                       "brown's turn")
                self.assert_text_reads(self.text(picture, EVENT_Y, EVENT_COLOUR), EVENT_Y,
                                       "move put back")

        # Killed outright, and started again in the same place: the start screen offers the
        # game, and a click continues it from the capture.
        self.game.process.kill()
        self.game.process.communicate()
        self.game.screen.stop()
        self.game.start()
        self.wait_until(self.title, "the title screen again")
        self.game.screen.key("Escape")
        self.enter_game(unfinished=True)
        picture = self.wait_until(after_capture, "the game continued")
        self.assertTrue(self.shows_piece(picture, self.white, 67))
        self.assertTrue(self.shows_piece(picture, self.brown, 102))
        self.assertTrue(self.marked(picture, 48) and self.marked(picture, 45))
        self.assert_text_reads(self.text(picture, TURN_Y, TEXT_COLOUR), TURN_Y, "brown's turn")
        # Brown plays on.
        self.click_until(square_centre(102), lambda p: self.highlighted(p, 102), "select 102")
        self.move(102, 101, self.brown)

    # --- the end of a game ------------------------------------------------------------------

    def banner_plate_shown(self, picture):
        """The plate's lower part, where the words on what comes next stand, as drawn."""
        plate = self.banner
        return all(
            plate.index(x, y) == 0
            or picture.pixel(BANNER_LEFT + x, BANNER_TOP + y) == self.palette[plate.index(x, y)]
            for y in range(40, plate.height)
            for x in range(0, plate.width, 2)
        )

    def assert_banner_reads(self, picture, words):
        """The result on the banner: the font's letters, each pixel a 2 x 2 block."""
        left = 216 - 8 * len(words)
        expected = {
            (left + 2 * x + i, RESULT_TOP + 2 * y + j)
            for x, y in harness.text_pixels(words)
            for i in (0, 1)
            for j in (0, 1)
        }
        colour = self.palette[TEXT_COLOUR]
        shown = {
            (x, y)
            for y in range(RESULT_TOP, RESULT_TOP + 2 * FONT_HEIGHT)
            for x in range(BANNER_LEFT, BANNER_LEFT + 320)
            if picture.pixel(x, y) == colour
        }
        self.assertEqual(shown, expected, f"the banner does not read {words!r}")

    def records(self):
        return sorted(os.listdir(self.game.path("games")))

    def test_a_won_game_shows_its_banner_and_enter_starts_the_next(self):
        self.banner = harness.asset(RESULT_BANNER)
        os.makedirs(self.game.path("games"))
        with open(self.game.path("games/2026-12-17_10-00-00.txt"), "w", encoding="ascii") as f:
            f.write(KING_BY_THE_CORNER)
        self.leave_title()
        self.enter_game(unfinished=True)
        self.wait_until(lambda p: self.shows_piece(p, self.king, KING_SQUARE), "the game continued")
        self.click_until(square_centre(KING_SQUARE), lambda p: self.highlighted(p, KING_SQUARE),
                         "the king selected")
        self.click(square_centre(CORNER))
        # The screen is updated a band of rows at a time, so what is checked is waited for at once.
        won = self.wait_until(
            lambda p: self.banner_plate_shown(p) and self.shows_piece(p, self.king, CORNER)
            and self.text(p, TURN_Y, TEXT_COLOUR) == self.text_of(TURN_Y, "game over"),
            "the result banner, the king in the corner and the turn line reading 'game over'",
        )
        self.assert_banner_reads(won, "WHITE wins the game")
        with open(self.game.path("games/2026-12-17_10-00-00.txt"), encoding="ascii") as f:
            self.assertIn('[Result "1-0"]', f.read())

        # Taken back, the game goes on from before the winning move; put back, it is won again.
        self.game.screen.key("BackSpace")
        self.wait_until(
            lambda p: self.shows_piece(p, self.king, KING_SQUARE) and not self.banner_plate_shown(p)
            and self.text(p, TURN_Y, TEXT_COLOUR) == self.text_of(TURN_Y, "white's turn"),
            "the winning move taken back, the banner gone and white to move",
        )
        self.game.screen.run("xdotool", "key", "ctrl+y")
        self.wait_until(self.banner_plate_shown, "the win put back")

        # Enter starts the next game between the same players, recorded once it has a move.
        self.game.screen.key("Return")
        self.wait_until(
            lambda p: self.shows_piece(p, self.king, 60) and self.shows_empty(p, CORNER)
            and not self.banner_plate_shown(p)
            and self.text(p, TURN_Y, TEXT_COLOUR) == self.text_of(TURN_Y, "white's turn"),
            "a new game with white to move",
        )
        self.assertEqual(self.records(), ["2026-12-17_10-00-00.txt"])
        self.click_until(square_centre(70), lambda p: self.highlighted(p, 70), "select 70")
        self.move(70, 67, self.white)
        self.game.wait_for(lambda: len(self.records()) == 2, what="the new game's record")
        (new,) = set(self.records()) - {"2026-12-17_10-00-00.txt"}
        with open(self.game.path("games/" + new), encoding="ascii") as f:
            record = f.read()
        self.assertIn('[Event "Stenvarda, two players"]', record)
        self.assertIn("1. e5-b5", record)

    def test_a_game_left_before_its_first_move_leaves_no_record(self):
        self.start_from_title()
        self.click_until(square_centre(70), lambda p: self.highlighted(p, 70), "select 70")
        self.game.screen.key("Escape")
        self.wait_until(self.shows_menu, "the menu")
        self.assertFalse(os.path.exists(self.game.path("games"))
                         and os.listdir(self.game.path("games")))

    def test_a_click_shows_in_the_frame_after_it(self):
        """The pointer moves and the button goes down at once; the dot is drawn from the pointer
        in every frame, so the first picture with the dot at its new place shows the click's
        effect too. A frame may fall between the pointer's move and the press, so one of the
        clicks may show a frame late; a click that waits for a poll shows late in most."""
        self.start_from_title()
        cursor = self.palette[CURSOR_COLOUR]
        left, top = square_origin(70)
        spots = [(left + 10, top + 20), (left + 20, top + 10)]
        late = 0
        for round_ in range(6):
            spot, other = spots[round_ % 2], spots[1 - round_ % 2]
            selected = round_ % 2 == 0
            self.game.screen.run("xdotool", "mousemove", *map(str, spot), "mousedown", "1",
                                 "mouseup", "1")
            first = self.wait_until(
                lambda p: p.pixel(*spot) == cursor and p.pixel(*other) != cursor,
                "the dot at the click",
            )
            late += self.highlighted(first, 70) != selected
            self.wait_until(lambda p: self.highlighted(p, 70) == selected,
                            "the click's effect", timeout=5.0)
        self.assertLessEqual(late, 1, "clicks shown later than the frame after them")

    def test_a_click_of_any_length_selects_once(self):
        self.start_from_title()
        piece = square_centre(70)
        for hold in (0.04, 0.06, 0.15, 0.25, 0.6):
            with self.subTest(hold=hold):
                self.click_until(piece, lambda p: self.highlighted(p, 70), "select 70", hold)
                picture = self.settled()
                self.assertTrue(self.highlighted(picture, 70), "the selection stays")
                self.assert_text_length(
                    self.text(picture, EVENT_Y, EVENT_COLOUR), len("selected a white piece")
                )
                picture = self.click_until(
                    piece, lambda p: not self.highlighted(p, 70), "cancel on 70"
                )
                self.assert_text_length(
                    self.text(picture, EVENT_Y, EVENT_COLOUR), len("white cancelled selection")
                )

    def glide_offset(self, picture, sprite, origin, squares):
        """How far left of `origin` the piece stands, in pixels; None if it is nowhere on the way."""
        left, top = square_origin(origin)
        for offset in range(32 * squares + 1):
            if self.glide_mismatches(picture, sprite, left - offset, top) <= GLIDE_TOLERANCE:
                return offset
        return None

    def glide_mismatches(self, picture, sprite, left, top):
        wrong = 0
        for y in range(0, sprite.height, 2):
            for x in range(sprite.width):
                if sprite.index(x, y) != 0:
                    wrong += picture.pixel(left + x, top + y) != self.palette[sprite.index(x, y)]
                    if wrong > GLIDE_TOLERANCE:
                        return wrong
        return wrong

    def test_a_glide_is_seen_on_its_way_and_takes_its_time(self):
        self.start_from_title()
        self.click_until(square_centre(70), lambda p: self.highlighted(p, 70), "select 70")
        squares = 3
        # The press goes down 0.05 s into the command and is up before it returns; the poll that
        # takes it comes within 0.1 s of the press.
        before = time.monotonic()
        self.click(square_centre(70 - squares), hold=0.04)
        after = time.monotonic()
        # Only the row of squares it crosses is grabbed, so that it is seen many times on its way.
        left, top = square_origin(70 - squares)
        pictures = []
        while time.monotonic() < after + 2.0:
            began = time.monotonic()
            picture = self.game.screen.grab(left, top, 32 * (squares + 1), 32)
            pictures.append((began, time.monotonic(), picture))

        seen = [(began, ended, self.glide_offset(p, self.white, 70, squares))
                for began, ended, p in pictures]
        self.assertNotIn(None, [offset for _, _, offset in seen], "the piece went astray")
        offsets = [offset for _, _, offset in seen]
        self.assertEqual(offsets, sorted(offsets), "the piece went back")
        between = {offset for offset in offsets if offset % 32 != 0}
        self.assertGreaterEqual(len(between), 3, f"seen only at {sorted(set(offsets))}")

        arrival = 32 * squares
        glide = squares * GLIDE_SECONDS_PER_SQUARE
        first_arrived = next(ended for _, ended, offset in seen if offset == arrival)
        last_on_the_way = max(began for began, _, offset in seen if offset != arrival)
        self.assertGreaterEqual(first_arrived - before, 0.05 + glide - 0.03, "arrived too soon")
        self.assertLessEqual(last_on_the_way - after, 0.1 + glide + 0.15, "arrived too late")
        picture = self.wait_until(lambda p: not self.highlighted(p, 70), "the move to end")
        self.assert_text_reads(self.text(picture, TURN_Y, TEXT_COLOUR), TURN_Y, "brown's turn")

    def test_the_cursor_dot_follows_the_pointer_over_the_board(self):
        self.start_from_title()
        # Over empty squares, a centre and a point near a square's corner.
        for point in (square_centre(45), (300, 115), (41, 391)):
            with self.subTest(point=point):
                self.game.screen.move(*point)

                def centred(picture):
                    dot = self.cursor_dot(picture)
                    return dot and all(
                        (x - point[0]) ** 2 + (y - point[1]) ** 2 <= (CURSOR_RADIUS + 1) ** 2
                        for x, y in dot
                    )

                picture = self.wait_until(centred, f"the cursor dot at {point}", timeout=5.0)
                dot = self.cursor_dot(picture)
                self.assertIn(point, dot)
                for neighbour in ((-CURSOR_RADIUS, 0), (CURSOR_RADIUS, 0),
                                  (0, -CURSOR_RADIUS), (0, CURSOR_RADIUS)):
                    self.assertIn((point[0] + neighbour[0], point[1] + neighbour[1]), dot)
                # Moving is no click.
                self.assertFalse(self.text(picture, EVENT_Y, EVENT_COLOUR))

    def check_screenshot(self):
        path = self.game.path("screenshot.bmp")
        self.assertFalse(os.path.exists(path))

        def notice_shown():
            picture = self.capture()
            return picture if self.text(picture, NOTICE_Y, NOTICE_COLOUR) else None

        self.game.screen.key("F12")
        picture = self.game.wait_for(notice_shown, 10.0, "the screenshot notice")
        notice = self.text(picture, NOTICE_Y, NOTICE_COLOUR)
        self.assert_text_length(notice, len("dumped screenshot"))
        with open(path, "rb") as bmp:
            data = bmp.read()
        self.assertEqual(data[:2], b"BM")
        width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        self.assertEqual((width, height, bits), (640, 480, 8))
        pixels = struct.unpack_from("<I", data, 10)[0]

        def index(x, y):
            return data[pixels + (479 - y) * 640 + x]

        def colour(i):
            blue, green, red = data[54 + 4 * i:57 + 4 * i]
            return red, green, blue

        # The white piece on 45 as the game drew it, in the game's palette.
        left, top = square_origin(45)
        for y in range(32):
            for x in range(32):
                if self.white.index(x, y) != 0:
                    self.assertEqual(index(left + x, top + y), self.white.index(x, y))
        for i in range(256):
            self.assertEqual(colour(i), self.palette[i])
        centre = square_centre(45)
        self.assertEqual(colour(index(*centre)), picture.pixel(*centre))
        return notice

    def test_the_legal_squares_are_dotted_and_f1_marks_a_hint(self):
        os.makedirs(self.game.path("games"))
        record = self.game.path("games/2026-12-17_10-00-00.txt")
        with open(record, "w", encoding="ascii") as f:
            f.write(KING_BY_THE_CORNER)
        self.wait_until(
            lambda p: p.pixel(300, 240) == self.palette[self.backdrop.index(300, 240)],
            "the title screen",
        )
        self.game.screen.key("Escape")
        self.enter_game(unfinished=True)
        self.wait_until(lambda p: self.shows_piece(p, self.king, KING_SQUARE), "the game continued")
        self.assertEqual(self.dotted_squares(self.capture()), set(), "nothing selected")

        # The king on a9: up its file to the corner, down not at all (brown on a8), along its
        # row up to the white piece on i9.
        picture = self.click_until(square_centre(KING_SQUARE),
                                   lambda p: self.highlighted(p, KING_SQUARE), "the king selected")
        # Read again once the whole frame is on the screen.
        picture = self.wait_until(lambda p: self.dotted_squares(p) == KING_TARGETS,
                                  "dots on a11, a10 and b9 to h9, and nowhere else")
        self.assertTrue(self.highlighted(picture, KING_SQUARE))

        # L hides them; the selection stays. L again shows them.
        self.game.screen.key("l")
        self.wait_until(lambda p: not self.dotted_squares(p) and self.highlighted(p, KING_SQUARE),
                        "the dots hidden by L")
        self.game.screen.key("l")
        self.wait_until(lambda p: self.dotted_squares(p) == KING_TARGETS,
                        "the dots shown again by L")
        self.click_until(square_centre(KING_SQUARE),
                         lambda p: not self.highlighted(p, KING_SQUARE), "the king let go")

        # F1: the winning move's two squares are marked and the event line names it.
        self.game.screen.key("F1")
        picture = self.wait_until(
            lambda p: self.text(p, EVENT_Y, EVENT_COLOUR) == self.text_of(EVENT_Y, "hint: a9-a11"),
            "the event line naming the hint",
        )
        picture = self.wait_until(
            lambda p: self.mark_pixels(p, KING_SQUARE) > 40 and self.mark_pixels(p, CORNER) > 40,
            "the hint's two squares marked",
        )
        # A hint moves nothing: the king stays, white is still to move.
        self.assertFalse(self.shows_piece(picture, self.king, CORNER))
        self.assertEqual(self.text(picture, TURN_Y, TEXT_COLOUR), self.text_of(TURN_Y, "white's turn"))
        self.wait_until(
            lambda p: self.mark_pixels(p, CORNER) == 0 and self.shows_piece(p, self.king, KING_SQUARE),
            "the hint's marks gone and the king where it was",
        )
        with open(record, encoding="ascii") as f:
            self.assertIn('[Hints "1"]', f.read())
        self.assertIn("request for help, but not yet done. Heheheh", self.game.log_lines())


if __name__ == "__main__":
    harness.main()
