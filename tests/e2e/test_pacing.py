"""The paced screens end to end: every screen that waits for the player leaves the processor
mostly idle, and SIGTERM, SIGINT or SIGHUP ends the program through its normal shutdown."""

import os
import signal
import time
import unittest

import harness

BACKDROP, BACKGROUND, KING, PALETTE = 12, 0, 8, 15
PAGE_3_OVERLAY = 9
PLAY_BUTTON = (75 + 207 // 2, 200 + 35 // 2)
RULES_BUTTON = (50 + 92 // 2, 150 + 29 // 2)
PLAY_NORMAL, PLAY_LIT = 19, 18
# Over no button and beside the board.
PARK = (600, 60)
OFF_BOARD_SPOT = (500, 450)
KING_SQUARE_ORIGIN = harness.square_origin(60)
# A loaded machine may take a good share; a loop that never sleeps takes all of it.
CPU_SHARE_BOUND = 0.25
MEASURED_SECONDS = 3.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time the process has used, from /proc/<pid>/stat."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; the split starts at field 3.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class PacedScreens(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.palette = [harness.allegro_rgb(entry) for entry in harness.asset(PALETTE)]
        cls.backdrop = harness.asset(BACKDROP)
        cls.background = harness.asset(BACKGROUND)
        cls.king = harness.asset(KING)
        cls.page_overlay = harness.asset(PAGE_3_OVERLAY)
        cls.play_buttons = [harness.asset(PLAY_NORMAL), harness.asset(PLAY_LIT)]

    def setUp(self):
        self.game = harness.GameRun().start()
        self.addCleanup(self.game.stop)

    # --- which screen is up ---------------------------------------------------------------

    def page(self, p):
        return self.shows_bitmap(p, self.page_overlay, 40, 100)

    def play_screen(self, p):
        return self.shows_bitmap(p, self.king, *KING_SQUARE_ORIGIN)

    def wait_for(self, screen, what):
        self.game.wait_for(lambda: screen(self.game.screen.capture()), 10.0, what)

    def click(self, point):
        self.game.screen.click(*point)
        self.game.screen.move(*PARK)

    # --- the walk through the screens -----------------------------------------------------

    def to_title(self):
        self.wait_for(self.title, "the title screen")

    def to_menu(self):
        self.to_title()
        self.game.screen.move(*PARK)
        self.game.screen.key("Escape")
        self.wait_for(self.menu, "the menu")

    def to_play_screen(self):
        self.to_menu()
        self.click(PLAY_BUTTON)
        self.wait_for(self.start_screen, "the start screen")
        self.click(OFF_BOARD_SPOT)
        self.wait_for(self.play_screen, "the play screen")

    def cpu_share(self):
        """The game's processor time over MEASURED_SECONDS of wall time, as a share of it."""
        pid = self.game.process.pid
        used, began = cpu_seconds(pid), time.monotonic()
        time.sleep(MEASURED_SECONDS)
        return (cpu_seconds(pid) - used) / (time.monotonic() - began)

    def assert_idle(self, what):
        share = self.cpu_share()
        self.assertLess(share, CPU_SHARE_BOUND, f"{what} keeps the processor busy: {share:.0%}")

    def test_every_waiting_screen_leaves_the_processor_idle(self):
        self.to_title()
        self.assert_idle("the title screen")
        self.game.screen.move(*PARK)
        self.game.screen.key("Escape")
        self.wait_for(self.menu, "the menu")
        self.assert_idle("the menu")
        self.click(RULES_BUTTON)
        self.wait_for(self.page, "the rules page")
        self.assert_idle("the rules page")
        self.click(PARK)
        self.wait_for(self.menu, "the menu again")
        self.click(PLAY_BUTTON)
        self.wait_for(self.start_screen, "the start screen")
        self.assert_idle("the start screen")
        self.click(OFF_BOARD_SPOT)
        self.wait_for(self.play_screen, "the play screen")
        self.assert_idle("the idle play screen")

    # --- signals --------------------------------------------------------------------------

    def end_by(self, signal_number):
        """Sends the signal; the program must end by itself, without the farewell page, which
        would wait for a key."""
        self.game.process.send_signal(signal_number)
        return self.game.finish(timeout=10.0)

    def assert_clean_files(self, expected_log):
        self.assertEqual(self.game.log_lines(), expected_log)
        with open(self.game.path("loki.txt"), "rb") as log:
            contents = log.read()
        self.assertTrue(contents == b"" or contents.endswith(b"\n"), "a log line is cut short")
        self.assertFalse(os.path.exists(self.game.path("screenshot.part.bmp")))

    def test_sigterm_on_the_title_screen_ends_cleanly(self):
        self.to_title()
        self.assertEqual(self.end_by(signal.SIGTERM), 0, self.game.stderr)
        self.assert_clean_files([])

    def test_sigint_in_the_menu_ends_cleanly(self):
        self.to_menu()
        self.assertEqual(self.end_by(signal.SIGINT), 0, self.game.stderr)
        self.assert_clean_files([])

    def test_sighup_of_a_closed_terminal_in_the_menu_ends_cleanly(self):
        self.to_menu()
        self.assertEqual(self.end_by(signal.SIGHUP), 0, self.game.stderr)
        self.assert_clean_files([])

    def test_sigterm_on_the_play_screen_ends_cleanly_even_while_saving(self):
        self.to_play_screen()
        # A screenshot under way when the signal comes is finished, or never begun.
        self.game.screen.key("F12")
        self.assertEqual(self.end_by(signal.SIGTERM), 0, self.game.stderr)
        self.assert_clean_files(["now we go to the game (almost 100% implemented)"])
        shot = self.game.path("screenshot.bmp")
        if os.path.exists(shot):
            with open(shot, "rb") as bmp:
                data = bmp.read()
            self.assertEqual(len(data), int.from_bytes(data[2:6], "little"), "a cut screenshot")


if __name__ == "__main__":
    harness.main()
