"""The installed launcher: its options, its refusals, and whole runs of the game from a moved
installation, with the per-user directory made, linked and kept as a player expects."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import harness
import installed
from test_scaled import Scaled

BACKDROP = 12
DESKTOP = (1920, 1080)


class Launcher(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Installed in one place and run from another: the tree must find itself.
        cls.scratch = tempfile.mkdtemp(prefix="stenvarda-install-")
        installed.install(os.path.join(cls.scratch, "first"))
        cls.prefix = os.path.join(cls.scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(cls.prefix))
        os.rename(os.path.join(cls.scratch, "first"), cls.prefix)
        cls.launcher = os.path.join(cls.prefix, "bin", "stenvarda")
        cls.datafile = os.path.join(cls.prefix, "share", "stenvarda", "stenvarda.dat")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def scratch_dir(self):
        path = tempfile.mkdtemp(prefix="stenvarda-home-")
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        return path

    def assert_one_line_error(self, result, status, *words):
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertTrue(result.stderr.startswith("stenvarda: "), result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)

    def test_help_and_version_answer_without_a_window_or_a_file(self):
        home = self.scratch_dir()
        env = installed.player_env(home)
        result = installed.run_launcher(self.launcher, env, "--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"stenvarda {installed.VERSION}\n", ""))

        result = installed.run_launcher(self.launcher, env, "--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for told in ("king", "~/.local/share/stenvarda", "XDG_DATA_HOME", "loki.txt",
                     "screenshot.bmp", "stenvarda.dat", "games/", "Esc", "F12", "Tab",
                     "W A S D", "Backspace", "Ctrl+Y", "--window", "--fullscreen", "--scale N",
                     "--open FILE", "Home, End",
                     "F11", "~/.config/stenvarda", "computer", "W, B", "1, 2, 3", "Enter",
                     "Alt+Enter", "game over", "click or Enter: new game · ESC: menu",
                     "--mute", "sound=on", "volume=0 to 100"):
            self.assertIn(told, result.stdout)
        # The keys that end a page and take back against the computer say what they do.
        self.assertRegex(result.stdout, r"a page,?\s+go back to the menu and no further")
        self.assertRegex(result.stdout, r"against the computer, its reply and your\s+move")
        self.assertEqual(os.listdir(home), [], "nothing is made for --help or --version")

    def test_any_other_argument_is_refused_with_status_2(self):
        home = self.scratch_dir()
        env = installed.player_env(home)
        for args in (["--full-screen"], ["-h"], ["-v"], ["stenvarda.dat"], [""],
                     ["--help", "--version"], ["--version", "extra"], ["--window", "--help"],
                     ["--scale"], ["--scale", "0"], ["--scale", "17"], ["--scale", "2x"],
                     ["--window", "--scale"], ["--open"], ["--window", "--open"]):
            with self.subTest(args=args):
                result = installed.run_launcher(self.launcher, env, *args)
                self.assert_one_line_error(result, 2, "--help")
        self.assertEqual(os.listdir(home), [])

    def test_the_largest_scale_help_tells_is_the_largest_the_game_takes(self):
        told = installed.run_launcher(self.launcher, installed.player_env(self.scratch_dir()),
                                      "--help").stdout
        largest = int(re.search(r"--scale N.*?\b1 to (\d+)\b", told, re.DOTALL).group(1))
        game = os.path.join(self.prefix, "libexec", "stenvarda", "stenvarda")
        # Without a display a scale that is taken ends the game at the library's start, status
        # 1; one that is refused ends it at once, status 2, and the launcher makes nothing.
        for scale, status in ((largest, 1), (largest + 1, 2)):
            with self.subTest(scale=scale):
                home = self.scratch_dir()
                result = installed.run_launcher(self.launcher, installed.player_env(home),
                                                "--scale", str(scale))
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(os.listdir(home) != [], status == 1)
                result = installed.run_launcher(game, installed.player_env(home), "--scale",
                                                str(scale), cwd=self.scratch_dir())
                self.assertEqual(result.returncode, status, result.stderr)

    def test_the_screen_options_reach_the_game_over_a_remembered_window(self):
        backdrop = harness.asset(BACKDROP)
        palette = [harness.allegro_rgb(entry) for entry in harness.asset(installed.PALETTE)]
        full = (2, (1920 - 1280) // 2, (1080 - 960) // 2)
        # Each as the title screen shows it on a 1920 x 1080 desktop: the window's size, and the
        # picture's factor and top-left corner on the screen. A window stands at the corner.
        cases = [
            (["--window"], (1280, 960), (2, 0, 0)),
            (["--window", "--scale", "1"], (640, 480), (1, 0, 0)),
            (["--scale", "1"], (640, 480), (1, 0, 0)),
            (["--fullscreen"], DESKTOP, full),
        ]
        for args, size, (factor, left, top) in cases:
            with self.subTest(args=args):
                game = harness.GameRun(datafile="", program=self.launcher, args=args,
                                       screen_size=DESKTOP,
                                       env={"HOME": self.scratch_dir(), "XDG_DATA_HOME": ""})
                self.addCleanup(game.stop)
                os.makedirs(game.path("config/stenvarda"))
                with open(game.path("config/stenvarda/settings"), "w", encoding="ascii") as file:
                    file.write("screen=window\n")
                game.start()

                def title_shown():
                    picture = Scaled(game.screen.capture(), factor, left, top)
                    return all(picture.pixel(x, y) == palette[backdrop.index(x, y)]
                               for y in range(0, harness.HEIGHT, 16)
                               for x in range(0, harness.WIDTH, 16)
                               if not harness.under_arrow(x, y))

                game.wait_for(title_shown, 15.0, f"the title at {factor}x at ({left}, {top})")
                window = game.screen.run("xdotool", "search", "--name", "^Stenvarda$").stdout
                info = game.screen.run("xwininfo", "-id", window.split()[0]).stdout.decode()
                self.assertIn(f"Width: {size[0]}\n", info)
                self.assertIn(f"Height: {size[1]}\n", info)
                game.stop()

    def unprivileged(self):
        """A command that runs a program as an ordinary user, and why there is none: root may
        write anywhere, so refusals of unwritable places are tried as nobody."""
        if os.geteuid() != 0:
            return (), ""
        user = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
        try:
            tried = subprocess.run([*user, "true"], capture_output=True, text=True, timeout=30)
        except OSError as error:
            return None, f"setpriv cannot be run: {error}"
        if tried.returncode != 0:
            return None, f"cannot run as an ordinary user: {tried.stderr.strip()}"
        # The ordinary user must reach the installed tree.
        os.chmod(self.scratch, 0o755)
        return user, ""

    def test_no_place_for_the_players_files_is_status_1(self):
        home = self.scratch_dir()
        a_file = os.path.join(home, "a-file")
        with open(a_file, "w", encoding="ascii") as blocker:
            blocker.write("not a directory\n")
        # A data directory that exists but cannot be written: the game would lose its log. It
        # holds the player's own datafile, so no link needs writing there either.
        read_only_home = self.scratch_dir()
        read_only = os.path.join(read_only_home, ".local", "share", "stenvarda")
        os.makedirs(read_only)
        shutil.copy(harness.DATAFILE, read_only)
        os.chmod(read_only, 0o555)
        os.chmod(read_only_home, 0o755)
        user, why_not = self.unprivileged()
        cases = [
            ("neither is set", dict(HOME=None), ["HOME", "XDG_DATA_HOME"], False),
            ("both empty", dict(HOME="", XDG_DATA_HOME=""), ["HOME", "XDG_DATA_HOME"], False),
            # A relative XDG_DATA_HOME is invalid and does not count.
            ("relative data home only", dict(HOME=None, XDG_DATA_HOME="games"), ["HOME"], False),
            # Nor does a relative HOME: the files would land wherever the game was started.
            ("relative home", dict(HOME="games"), ["HOME", "games", "absolute"], False),
            ("relative home and data home", dict(HOME="games", XDG_DATA_HOME="games"),
             ["HOME", "absolute"], False),
            ("home below a file", dict(HOME=a_file), [a_file + "/.local/share/stenvarda"], False),
            ("data home is a file", dict(XDG_DATA_HOME=a_file), [a_file + "/stenvarda"], False),
            ("data directory read-only", dict(HOME=read_only_home), [read_only], True),
        ]
        for what, variables, words, as_ordinary_user in cases:
            with self.subTest(what):
                if as_ordinary_user and user is None:
                    self.skipTest(why_not)
                result = installed.run_launcher(self.launcher,
                                                installed.player_env(home, **variables),
                                                cwd=home, user=user if as_ordinary_user else ())
                self.assert_one_line_error(result, 1, *words)
        self.assertEqual(os.listdir(home), ["a-file"])
        self.assertEqual(os.listdir(read_only), ["stenvarda.dat"])

    def test_only_the_launchers_own_datafile_links_are_renewed(self):
        own = os.path.join(self.scratch_dir(), "stenvarda.dat")
        shutil.copy(harness.DATAFILE, own)
        cases = [
            # Left by an installation that has gone since, or by this one before it was moved.
            ("another installation's", "/nonexistent/share/stenvarda/stenvarda.dat", True),
            ("relative, into an installation", "../../../share/stenvarda/stenvarda.dat", True),
            ("the player's own datafile", own, False),
            ("the player's own, leading nowhere", "/nonexistent/stenvarda.dat", False),
        ]
        for what, target, renewed in cases:
            with self.subTest(what):
                home = self.scratch_dir()
                directory = os.path.join(home, ".local", "share", "stenvarda")
                os.makedirs(directory)
                link = os.path.join(directory, "stenvarda.dat")
                os.symlink(target, link)
                # No display: the game itself fails, after the launcher has done its part.
                result = installed.run_launcher(self.launcher, installed.player_env(home))
                self.assertEqual(result.returncode, 1)
                self.assertIn("Allegro", result.stderr)
                self.assertTrue(os.path.islink(link))
                if renewed:
                    self.assertTrue(os.path.samefile(link, self.datafile))
                else:
                    self.assertEqual(os.readlink(link), target)

    def test_a_refusal_is_shown_in_a_window_when_stderr_is_no_terminal(self):
        screen = harness.Screen()
        screen.start()
        self.addCleanup(screen.stop)
        home = self.scratch_dir()
        env = installed.player_env(home, HOME="games", DISPLAY=screen.display)
        launcher = subprocess.Popen([self.launcher], env=env, cwd=home, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
        self.addCleanup(launcher.kill)
        deadline = time.time() + 15
        while (shown := harness.message_process(screen.display)) is None:
            self.assertIsNone(launcher.poll(), "the launcher ended without a window")
            self.assertLess(time.time(), deadline, "no message window")
            time.sleep(0.05)
        pid, command = shown
        # The window waits for the player, and so does the launcher.
        self.assertIsNone(launcher.poll())
        os.kill(pid, signal.SIGTERM)
        stdout, stderr = launcher.communicate(timeout=15)
        self.assertEqual((launcher.returncode, stdout), (1, ""))
        self.assertEqual(len(stderr.splitlines()), 1, stderr)
        self.assertIn("HOME", stderr)
        self.assertTrue(command.endswith(stderr.strip()), command)

    def test_the_game_runs_in_the_default_directory_it_makes(self):
        home = self.scratch_dir()
        status, left = installed.play_title_to_farewell(self, self.launcher, home)
        self.assertEqual(status, 0)
        self.assertEqual(left, [], "nothing is written where the player started the game")
        directory = os.path.join(home, ".local", "share", "stenvarda")
        self.assertEqual(sorted(os.listdir(directory)),
                         ["loki.txt", "stenvarda.dat", "stenvarda.lock"])
        link = os.path.join(directory, "stenvarda.dat")
        self.assertTrue(os.path.islink(link))
        self.assertTrue(os.path.samefile(link, self.datafile))

    def test_a_record_to_open_reaches_the_game_by_its_full_path(self):
        """The game runs in its own directory; it reads the record, finds none, and says where
        it looked."""
        home, here = self.scratch_dir(), self.scratch_dir()
        with open(os.path.join(here, "notes.txt"), "w", encoding="ascii") as notes:
            notes.write("not a record\n")
        result = installed.run_launcher(self.launcher, installed.player_env(home), "--open",
                                        "notes.txt", cwd=here)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(os.path.join(here, "notes.txt") + ": cannot be read", result.stderr)

    def test_xdg_data_home_is_used_and_the_players_own_datafile_kept(self):
        home, data_home = self.scratch_dir(), self.scratch_dir()
        directory = os.path.join(data_home, "stenvarda")
        os.makedirs(directory)
        own = os.path.join(directory, "stenvarda.dat")
        shutil.copy(harness.DATAFILE, own)
        before = os.stat(own)
        status, left = installed.play_title_to_farewell(self, self.launcher, home, data_home)
        self.assertEqual((status, left), (0, []))
        self.assertEqual(os.listdir(home), [], "the default directory is not made")
        self.assertEqual(sorted(os.listdir(directory)),
                         ["loki.txt", "stenvarda.dat", "stenvarda.lock"])
        self.assertFalse(os.path.islink(own))
        after = os.stat(own)
        self.assertEqual((after.st_ino, after.st_mtime_ns, after.st_size),
                         (before.st_ino, before.st_mtime_ns, before.st_size))


if __name__ == "__main__":
    harness.main()
