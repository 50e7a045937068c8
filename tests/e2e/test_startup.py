"""Start-up and shutdown end to end: the log emptied, the title screen, the farewell page and a
clean exit."""

import os
import signal
import subprocess
import time
import unittest

import harness

BACKDROP, PAGE_1_OVERLAY, PALETTE = 12, 2, 15
OVERLAY_X, OVERLAY_Y = 40, 100


def composed(backdrop, overlay=None):
    """Palette indices of a screen: the backdrop, then the overlay masked at (40, 100)."""
    indices = bytearray(
        backdrop.index(x, y) for y in range(harness.HEIGHT) for x in range(harness.WIDTH)
    )
    if overlay is not None:
        for j in range(min(overlay.height, harness.HEIGHT - OVERLAY_Y)):
            for i in range(min(overlay.width, harness.WIDTH - OVERLAY_X)):
                if overlay.index(i, j) != 0:
                    indices[(OVERLAY_Y + j) * harness.WIDTH + OVERLAY_X + i] = overlay.index(i, j)
    return indices


class Startup(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        colours = [bytes(harness.allegro_rgb(entry)) for entry in harness.asset(PALETTE)]
        backdrop = harness.asset(BACKDROP)
        cls.title = b"".join(colours[i] for i in composed(backdrop))
        cls.farewell = b"".join(
            colours[i] for i in composed(backdrop, harness.asset(PAGE_1_OVERLAY))
        )
        cls.cleared = colours[0] * (harness.WIDTH * harness.HEIGHT)

    def setUp(self):
        self.game = harness.GameRun()
        self.addCleanup(self.game.stop)

    def wait_for_screen(self, expected, what):
        def shown():
            return self.game.screen.capture().rgb == expected

        self.game.wait_for(shown, 10.0, what)

    def leave_title(self, act):
        act()
        self.game.wait_for(
            lambda: self.game.screen.capture().rgb != self.title, 10.0, "the title screen to end"
        )

    def end_run(self, act):
        act()
        self.game.wait_for(lambda: self.game.process.poll() is not None, 10.0, "the end")
        return self.game.finish()

    def leave_menu(self):
        """Waits for the farewell page; ESC leaves the menu if it comes up first."""
        state = {"last": None, "escaped": False}

        def farewell_shown():
            rgb = self.game.screen.capture().rgb
            if rgb == self.farewell:
                return True
            # Two equal captures that are neither the title nor a cleared screen: the menu.
            if not state["escaped"] and rgb == state["last"] and rgb not in (
                self.title,
                self.cleared,
            ):
                self.game.screen.key("Escape")
                state["escaped"] = True
            state["last"] = rgb
            return False

        self.game.wait_for(farewell_shown, 15.0, "the farewell page")

    def test_title_then_farewell_page_then_exit_with_the_log_emptied(self):
        with open(self.game.path("loki.txt"), "w", encoding="latin-1") as log:
            log.write("a line from the run before\n")
        self.game.start()

        self.wait_for_screen(self.title, "the title screen, asset object 12")
        self.assertEqual(self.game.log_lines(), [])
        self.leave_title(lambda: self.game.screen.key("Escape"))
        self.leave_menu()

        self.assertEqual(self.end_run(lambda: self.game.screen.key("space")), 0)
        self.assertEqual(self.game.log_lines(), [])

    def test_mouse_button_ends_title_and_farewell_too(self):
        self.game.start()
        self.game.screen.move(620, 20)
        self.wait_for_screen(self.title, "the title screen")
        self.leave_title(lambda: self.game.screen.click(620, 20))
        self.leave_menu()
        self.assertEqual(self.end_run(lambda: self.game.screen.click(620, 20)), 0)

    def test_a_second_copy_in_the_same_directory_leaves_the_first_alone(self):
        self.game.start()
        self.wait_for_screen(self.title, "the title screen")
        # A line of the first copy's log, which the second must not empty.
        with open(self.game.path("loki.txt"), "a", encoding="latin-1") as log:
            log.write("a line of the first copy\n")

        def files():
            names = os.listdir(self.game.workdir)
            return {n: os.stat(self.game.path(n)) for n in names}

        before = files()
        second = subprocess.Popen([harness.GAME], cwd=self.game.workdir,
                                  env=self.game.screen.env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        self.addCleanup(second.kill)
        # The first copy's window has the keyboard, so the message window is closed by its pid.
        pid, command = self.game.wait_for(lambda: harness.message_process(self.game.screen.display),
                                          10.0, "the message window")
        os.kill(pid, signal.SIGTERM)
        _, stderr = second.communicate(timeout=15)
        self.assertEqual(second.returncode, 1)
        # xmessage may add warnings of its own.
        self.assertIn("Stenvarda is already running", stderr.decode("latin-1").splitlines())
        self.assertEqual(command.partition(" -center ")[2].strip(), "Stenvarda is already running")
        after = files()
        self.assertEqual(sorted(after), sorted(before))
        for name, status in before.items():
            self.assertEqual((after[name].st_size, after[name].st_mtime_ns),
                             (status.st_size, status.st_mtime_ns), name)
        self.assertEqual(self.game.log_lines(), ["a line of the first copy"])
        self.assertIsNone(self.game.process.poll(), "the first copy runs on")
        self.wait_for_screen(self.title, "the title screen still")

    def test_a_signal_at_any_moment_of_the_start_ends_the_run_cleanly(self):
        """SIGTERM every 10 ms through the first 300 ms: the run ends through its shutdown with
        status 0, or, before the game has opened any file, by the signal itself; never by an
        abort."""
        self.game.screen.start()
        env = self.game.screen.env()
        env["XDG_CONFIG_HOME"] = self.game.path("config")
        opened = [self.game.path(name) for name in ("loki.txt", "stenvarda.lock")]
        for delay_ms in range(0, 301, 10):
            with self.subTest(delay_ms=delay_ms):
                for name in opened:
                    if os.path.exists(name):
                        os.remove(name)
                process = subprocess.Popen([harness.GAME], cwd=self.game.workdir, env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                # The signal's moment is what is tested, so here a sleep is the point.
                time.sleep(delay_ms / 1000)
                process.send_signal(signal.SIGTERM)
                try:
                    _, stderr = process.communicate(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.communicate()
                    self.fail("the run did not end")
                self.assertIn(process.returncode, (0, -signal.SIGTERM), stderr)
                if process.returncode != 0:
                    self.assertEqual([name for name in opened if os.path.exists(name)], [])


if __name__ == "__main__":
    harness.main()
