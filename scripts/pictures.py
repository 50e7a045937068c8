#!/usr/bin/env python3
"""Makes the README's pictures from a build with its tests (./scripts/test.sh makes one): plays
the opening of a game up to a capture on a private Xvfb, saves the game's own F12 screenshot as
docs/game.png, then leaves for the menu and saves the screen, where F12 does nothing, as
docs/menu.png.

Usage: scripts/pictures.py [build directory, default build]"""

import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
os.environ["STENVARDA_EXE"] = os.path.join(BUILD, "src", "shell", "stenvarda")
os.environ["STENVARDA_DAT"] = os.path.join(BUILD, "data", "stenvarda.dat")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import harness  # noqa: E402
import test_play  # noqa: E402

DOCS = os.path.join(ROOT, "docs")
# Without dates in the file, a picture made again from the same screen is the same file.
PNG_OPTIONS = ["-define", "png:exclude-chunks=date,time"]


class Pictures(test_play.PlayScreen):
    def runTest(self):
        self.start_from_title()
        # White, brown, then white closes on the brown piece on 56 from above and takes it.
        for origin, destination, piece in ((70, 67, self.white), (104, 102, self.brown),
                                           (48, 45, self.white)):
            self.click_until(test_play.square_centre(origin),
                             lambda p, square=origin: self.highlighted(p, square), "select")
            self.move(origin, destination, piece)
        self.game.screen.key("F12")
        self.wait_until(lambda p: os.path.exists(self.game.path("screenshot.bmp")),
                        "the screenshot")
        subprocess.run(["convert", self.game.path("screenshot.bmp"), *PNG_OPTIONS,
                        os.path.join(DOCS, "game.png")], check=True)

        self.game.screen.key("Escape")
        picture = self.wait_until(self.shows_menu, "the main menu")
        subprocess.run(["convert", "-size", f"{harness.WIDTH}x{harness.HEIGHT}", "-depth", "8",
                        "rgb:-", *PNG_OPTIONS, os.path.join(DOCS, "menu.png")],
                       input=picture.rgb, check=True)


if __name__ == "__main__":
    if not shutil.which("Xvfb"):
        sys.exit("pictures.py: needs Xvfb; run ./scripts/setup.sh first")
    Pictures.setUpClass()
    pictures = Pictures()
    pictures.setUp()
    try:
        pictures.runTest()
    finally:
        pictures.doCleanups()
