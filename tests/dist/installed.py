"""Shared by the tests of the installed game: a scratch installation, the launcher run without a
display, and a whole run of the game through the launcher on its own screen."""

import os
import subprocess

import harness
from test_startup import composed

BUILD = os.environ["STENVARDA_BUILD"]
VERSION = os.environ["STENVARDA_VERSION"]
CMAKE = os.environ["STENVARDA_CMAKE"]
CPACK = os.environ["STENVARDA_CPACK"]
BACKDROP, PAGE_1_OVERLAY, PALETTE = 12, 2, 15


def install(prefix):
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   capture_output=True)


# The king on f11 with an open way to a11, white to move: one answer only.
KING_BESIDE_CORNER = "....." + "kb" + "." * 114


def ask_engine(engine):
    """The engine's last line for a position with one winning move, after a malformed line and
    a search; the info lines before it are left out."""
    result = subprocess.run([engine], input=f"position {KING_BESIDE_CORNER} w\nposition x w\n"
                            "go depth 3\nquit\ngo depth 1\n", capture_output=True, text=True,
                            timeout=30, check=True)
    lines = [line for line in result.stdout.splitlines() if not line.startswith("info ")]
    assert lines[0].startswith("error "), lines
    assert len(lines) == 2, lines
    return lines[-1]


def player_env(home, **variables):
    """The environment of a player whose home is `home`, without a display; `variables` set
    more, and a value of None removes one."""
    env = dict(os.environ, HOME=home)
    for name in ("DISPLAY", "XDG_DATA_HOME"):
        env.pop(name, None)
    for name, value in variables.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_launcher(launcher, env, *args, cwd=None, user=()):
    """Runs the launcher in `cwd`; `user` is a command that runs it as another user."""
    return subprocess.run([*user, launcher, *args], env=env, cwd=cwd, capture_output=True,
                          text=True, timeout=30)


_screens = {}


def screens():
    """The title screen and the farewell page as the X server shows them."""
    if not _screens:
        colours = [bytes(harness.allegro_rgb(entry)) for entry in harness.asset(PALETTE)]
        backdrop = harness.asset(BACKDROP)
        overlay = harness.asset(PAGE_1_OVERLAY)
        # The pointer's arrow is left out: it is drawn wherever the pointer happens to be.
        _screens["title"] = harness.without_arrow(
            b"".join(colours[i] for i in composed(backdrop)))
        _screens["farewell"] = harness.without_arrow(
            b"".join(colours[i] for i in composed(backdrop, overlay)))
        _screens["cleared"] = harness.without_arrow(colours[0] * (harness.WIDTH * harness.HEIGHT))
    return _screens


def play_title_to_farewell(test, launcher, home, data_home=""):
    """Starts the game through `launcher` from a scratch directory of its own, with `home` and
    `data_home` (empty, as good as unset) as HOME and XDG_DATA_HOME; waits for the title screen,
    then ESC, ESC in the menu and a key on the farewell page. Returns the exit status and the
    names left in that working directory."""
    shown = screens()
    env = {"HOME": home, "XDG_DATA_HOME": data_home}
    game = harness.GameRun(datafile="", env=env, program=launcher)
    test.addCleanup(game.stop)
    game.start()

    def capture():
        return harness.without_arrow(game.screen.capture().rgb)

    game.wait_for(lambda: capture() == shown["title"], 15.0, "the title screen")
    game.act_until(lambda: game.screen.key("Escape"), lambda: capture() != shown["title"],
                   "the title screen to end")
    # The menu is the first screen that stands still and is neither of the others.
    last = [None]

    def menu_shown():
        rgb = capture()
        still = rgb == last[0] and rgb not in (shown["title"], shown["cleared"])
        last[0] = rgb
        return still

    game.wait_for(menu_shown, 15.0, "the menu")
    game.screen.key("Escape")
    game.wait_for(lambda: capture() == shown["farewell"], 15.0, "the farewell page")
    game.act_until(lambda: game.screen.key("space"), lambda: game.process.poll() is not None,
                   "the end")
    return game.finish(), sorted(os.listdir(game.workdir))
