"""The main menu end to end: from the title into the menu, buttons lighting under the pointer,
the information pages and back, a game and back, and the two ways out."""

import time
import unittest

import harness

GAME_LINE = "now we go to the game (almost 100% implemented)"

# Entry: (x, y, w, h, lit image, normal image).
BUTTONS = {
    2: (50, 150, 92, 29, 13, 14),
    3: (75, 200, 207, 35, 18, 19),
    4: (100, 250, 205, 35, 10, 11),
    5: (75, 300, 146, 29, 5, 6),
    6: (50, 350, 87, 30, 3, 4),
    7: (580, 440, 52, 32, 16, 17),
    8: (75, 400, 146, 29, 21, 22),
}
RULES, PLAY, HOW_TO_PLAY, CONTROLS, ABOUT, QUIT = 2, 3, 4, 5, 6, 7
# Page overlays by page number, and the page each page button shows.
OVERLAYS = {1: 2, 2: 7, 3: 9}
PAGE_OF = {RULES: 3, HOW_TO_PLAY: 3, CONTROLS: 2, ABOUT: 1}

# Over no button, and clear of the play screen's board.
PARK = (600, 60)
# What the game draws at the pointer, with a pixel to spare: its arrow below and right of it, or
# the start screen's dot of 9 pixels across around it.
POINTER_BOX = (-5, -5, harness.ARROW_SIZE[0] + 1, harness.ARROW_SIZE[1] + 1)
GRID_STEP = 4


def centre(entry):
    x, y, w, h = BUTTONS[entry][:4]
    return x + w // 2, y + h // 2


def far_corner(entry):
    """Inside the button, with the pointer drawn almost wholly outside it."""
    x, y, w, h = BUTTONS[entry][:4]
    return x + w - 1, y + h - 1


class MainMenu(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.palette = [harness.allegro_rgb(entry) for entry in harness.asset(15)]
        cls.backdrop = harness.asset(12)
        cls.images = {}
        for x, y, w, h, lit, normal in BUTTONS.values():
            cls.images[lit] = harness.asset(lit)
            cls.images[normal] = harness.asset(normal)
        cls.overlays = {page: harness.asset(obj) for page, obj in OVERLAYS.items()}
        grid = {(x, y) for y in range(0, 480, GRID_STEP) for x in range(0, 640, GRID_STEP)}
        boxes = {
            (x + i, y + j)
            for x, y, w, h, _, _ in BUTTONS.values()
            for j in range(h)
            for i in range(w)
        }
        cls.points = sorted(grid | boxes)

    def setUp(self):
        self.game = harness.GameRun().start()
        self.addCleanup(self.game.stop)
        self.pointer = harness.STARTING_POINTER

    # --- what the screen should show, as palette indices -----------------------------------

    def menu_index(self, lit_entry=None):
        drawn = {}
        for entry, (x, y, w, h, lit, normal) in BUTTONS.items():
            image = self.images[lit if entry == lit_entry else normal]
            for j in range(h):
                for i in range(w):
                    if image.index(i, j) != 0:
                        drawn[(x + i, y + j)] = image.index(i, j)
        return lambda x, y: drawn.get((x, y), self.backdrop.index(x, y))

    def page_index(self, page):
        overlay = self.overlays[page]

        def index(x, y):
            if 40 <= x < 40 + overlay.width and 100 <= y < 100 + overlay.height:
                over = overlay.index(x - 40, y - 100)
                if over != 0:
                    return over
            return self.backdrop.index(x, y)

        return index

    def mismatches(self, picture, index, where):
        """The sampled points that differ, with what shows and what should."""
        px, py = self.pointer
        return [
            (x, y, picture.pixel(x, y), self.palette[index(x, y)])
            for x, y in self.points
            if where(x, y)
            and not (px + POINTER_BOX[0] <= x < px + POINTER_BOX[2]
                     and py + POINTER_BOX[1] <= y < py + POINTER_BOX[3])
            and picture.pixel(x, y) != self.palette[index(x, y)]
        ]

    def wait_for_screen(self, index, what, where=lambda x, y: True, act=None):
        """Waits for the screen; with `act`, repeats that action until the screen comes."""

        def shown():
            return not self.mismatches(self.game.screen.capture(), index, where)

        try:
            if act is None:
                return self.game.wait_for(shown, 10.0, what)
            return self.game.act_until(act, shown, what)
        except AssertionError as error:
            wrong = self.mismatches(self.game.screen.capture(), index, where)
            raise AssertionError(f"{error}; {len(wrong)} points differ, e.g. {wrong[:8]}") from None

    def wait_for_menu(self, lit_entry=None, act=None):
        self.wait_for_screen(self.menu_index(lit_entry), f"the menu with {lit_entry} lit", act=act)

    def wait_for_page(self, page):
        self.wait_for_screen(self.page_index(page), f"info page {page}")

    def assert_menu_stays(self, lit_entry):
        """The menu still up a second later: no repeat of a held key has reached it."""
        time.sleep(1.0)
        self.assertIsNone(self.game.process.poll(), "the program ended")
        self.wait_for_menu(lit_entry)

    # --- input ---------------------------------------------------------------------------

    def move(self, point):
        self.pointer = point
        self.game.screen.move(*point)

    def park(self):
        self.move(PARK)

    def click(self, point):
        self.game.screen.click(*point)
        self.pointer = point

    def press(self, point):
        """Clicks a point and parks the pointer again."""
        self.click(point)
        self.park()

    def title_showing(self):
        return not self.mismatches(self.game.screen.capture(), self.backdrop.index, lambda x, y: True)

    def enter_menu(self, by_click=False, escape_hold=0.13):
        self.wait_for_screen(lambda x, y: self.backdrop.index(x, y), "the title screen")
        # The library centres the pointer as it starts, so it is parked only now.
        self.park()
        if by_click:
            self.click(PARK)
        else:
            self.game.screen.key("Escape", hold=escape_hold)

        # The pointer is moved again, in case the menu drew it before it saw it parked.
        def repark():
            self.game.screen.move(PARK[0] - 1, PARK[1] - 1)
            self.park()

        # It opens with Play lit for the keys.
        self.wait_for_menu(PLAY, act=repark)

    def game_lines(self):
        return [line for line in self.game.log_lines() if line == GAME_LINE]

    def leave_by_farewell(self, end_farewell):
        self.wait_for_page(1)
        end_farewell()
        self.game.wait_for(lambda: self.game.process.poll() is not None, 10.0, "the end")
        self.assertEqual(self.game.finish(), 0)

    # --- the tests -----------------------------------------------------------------------

    def test_buttons_light_only_under_the_pointer_and_escape_leaves(self):
        for entry, (_, _, _, _, lit, normal) in BUTTONS.items():
            self.assertNotEqual(
                self.images[lit].indices, self.images[normal].indices, f"entry {entry} art"
            )
        self.enter_menu(by_click=True)
        for entry in BUTTONS:
            self.move(far_corner(entry))
            self.wait_for_menu(lit_entry=entry)
        self.park()
        self.wait_for_menu()

        self.game.screen.key("Escape")
        self.leave_by_farewell(lambda: self.click(PARK))

    def test_each_page_button_shows_its_page_until_a_new_key(self):
        self.enter_menu()
        for entry, page in PAGE_OF.items():
            with self.subTest(entry=entry):
                # Held past the pause before the page, the press that opened it does not end it.
                self.game.screen.click(*centre(entry), hold=0.4)
                self.park()
                self.wait_for_page(page)
                time.sleep(0.5)
                self.wait_for_page(page)
                # The menu ignores the space that stays behind in the keyboard buffer, and the
                # clicked button comes back lit, for the keys to go on from.
                self.game.screen.key("space")
                self.wait_for_menu(entry)
        self.assertIsNone(self.game.process.poll())

    def test_escape_on_a_page_goes_back_to_the_menu_and_no_further(self):
        self.enter_menu()
        # Tapped, and held past the keyboard's repeat.
        for hold in (0.13, 1.5):
            with self.subTest(hold=hold):
                self.press(centre(CONTROLS))
                self.wait_for_page(2)
                self.game.screen.key("Escape", hold=hold)
                self.wait_for_menu(CONTROLS)
                self.assert_menu_stays(CONTROLS)

    def test_play_button_runs_a_game_and_held_escape_returns_to_the_menu(self):
        # Held on the title screen, ESC does not close the menu either.
        self.enter_menu(escape_hold=1.5)
        self.assert_menu_stays(PLAY)
        background = harness.asset(0)
        king_centre = self.palette[harness.asset(8).index(16, 16)]

        def king_shown():
            return self.game.screen.capture().pixel(216, 216) == king_centre

        for games in (1, 2):
            self.press(centre(PLAY))
            # The start screen: the bare play background above the prompt line.
            self.wait_for_screen(
                lambda x, y: background.index(x, y), "the start screen", lambda x, y: y < 420
            )
            self.assertEqual(len(self.game_lines()), games)
            self.click(PARK)
            # ESC is only polled once the play loop runs, which draws the king on the throne.
            self.game.wait_for(king_shown, 10.0, "the play screen")
            self.game.screen.key("Escape", hold=1.5)
            self.wait_for_menu(PLAY)
            self.assert_menu_stays(PLAY)
            self.assertEqual(len(self.game_lines()), games)

    def test_quit_button_leaves_through_the_farewell_page(self):
        self.enter_menu()
        self.press(centre(QUIT))
        self.leave_by_farewell(lambda: self.game.screen.key("space"))
        self.assertEqual(self.game_lines(), [])


if __name__ == "__main__":
    harness.main()
