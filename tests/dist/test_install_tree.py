"""`cmake --install` into a scratch prefix: every file in its place, the desktop entry, the
metainfo and the man page clean under their validators, the icons true PNGs of their size, and
one version throughout."""

import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import harness
import installed

ICON_SIZES = (32, 48, 64, 128, 256)
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(path):
    with open(path, encoding="utf-8") as text:
        return text.read()


def rgba_pixels(path):
    """The picture's pixels as (r, g, b, a) rows, decoded by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%m %w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    width = int(size[1])
    return size[0], width, int(size[2]), lambda x, y: tuple(data[(y * width + x) * 4:][:4])


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="stenvarda-install-")
        installed.install(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def only_file(self, directory, suffix):
        names = [n for n in os.listdir(self.path(directory)) if n.endswith(suffix)]
        self.assertEqual(len(names), 1, names)
        return names[0]

    def test_files_in_place(self):
        for name, executable in (
            ("bin/stenvarda", True),
            ("libexec/stenvarda/stenvarda", True),
            ("libexec/stenvarda/stenvarda-engine", True),
            ("share/stenvarda/stenvarda.dat", False),
            ("share/man/man6/stenvarda.6", False),
            ("share/doc/stenvarda/README.md", False),
            ("share/doc/stenvarda/LICENSE", False),
            ("share/doc/stenvarda/copyright", False),
        ):
            with self.subTest(name):
                self.assertTrue(os.path.isfile(self.path(name)))
                self.assertEqual(os.access(self.path(name), os.X_OK), executable)
        with open(self.path("share/stenvarda/stenvarda.dat"), "rb") as installed_data, \
                open(harness.DATAFILE, "rb") as built:
            self.assertEqual(installed_data.read(), built.read())
        licence = read(self.path("share/doc/stenvarda/LICENSE"))
        self.assertEqual(licence, read(os.path.join(SOURCE, "LICENSE")))
        self.assertIn("The Stenvarda authors", licence.splitlines()[0])
        self.assertIn("must not be misrepresented", licence)
        self.assertIn("must not be misrepresented", read(self.path("share/doc/stenvarda/copyright")))

    def test_desktop_entry_validates_and_starts_the_launcher(self):
        name = self.only_file("share/applications", ".desktop")
        entry = self.path("share/applications", name)
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        fields = dict(line.split("=", 1) for line in read(entry).splitlines() if "=" in line)
        self.assertEqual(fields["Exec"], "stenvarda")
        self.assertEqual(fields["Icon"], "stenvarda")
        self.assertEqual(fields["Type"], "Application")
        self.assertLessEqual({"Game", "BoardGame"}, set(fields["Categories"].split(";")))
        # Found by a player looking for a game against the computer.
        self.assertIn("computer", fields["Comment"])
        self.assertIn("computer", fields["Keywords"].split(";"))

    def test_metainfo_validates_and_names_the_desktop_entry(self):
        name = self.only_file("share/metainfo", ".metainfo.xml")
        metainfo = self.path("share/metainfo", name)
        result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(metainfo).getroot()
        app_id = component.findtext("id")
        self.assertEqual(name, app_id + ".metainfo.xml")
        self.assertEqual(component.findtext("launchable"), app_id + ".desktop")
        self.assertTrue(os.path.isfile(self.path("share/applications", app_id + ".desktop")))
        self.assertEqual(component.find("releases/release").get("version"), installed.VERSION)
        self.assertEqual(component.findtext("project_license"), "Zlib")
        self.assertTrue(component.findtext("summary"))
        self.assertIsNotNone(component.find("content_rating"))
        self.assertIn("computer", component.findtext("summary"))
        self.assertIn("computer", " ".join(p.text for p in component.iterfind("description/p")))
        # The README's two pictures, from below the home page, the game's own first.
        homepage = component.findtext("url[@type='homepage']")
        self.assertRegex(homepage, r"^https://[^/]+$")
        shots = component.findall("screenshots/screenshot")
        self.assertEqual([s.findtext("image") for s in shots],
                         [homepage + "/docs/game.png", homepage + "/docs/menu.png"])
        self.assertEqual([s.get("type") for s in shots], ["default", None])
        for shot in shots:
            self.assertTrue(shot.findtext("caption"))
            picture = os.path.basename(shot.findtext("image"))
            self.assertTrue(os.path.isfile(self.path("share/doc/stenvarda/docs", picture)))

    def test_man_page_is_clean_and_tells_what_a_player_needs(self):
        page = self.path("share/man/man6/stenvarda.6")
        result = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True,
                                text=True)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        source = read(page)
        title = source.splitlines()[0]
        self.assertTrue(title.startswith(".TH STENVARDA 6 "), title)
        self.assertIn(f'"Stenvarda {installed.VERSION}"', title)
        sections = [line[4:].strip('"') for line in source.splitlines() if line.startswith(".SH ")]
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "CONTROLS", "ENGINE", "FILES",
                        "EXIT STATUS"):
            self.assertIn(section, sections)
        files = source.split(".SH FILES", 1)[1].split(".SH ", 1)[0]
        for told in ("~/.local/share/stenvarda", "loki.txt", "screenshot.bmp", "stenvarda.dat",
                     "stenvarda.lock", "stenvarda\-engine", "games/"):
            self.assertIn(told, files)
        # ESC goes back to the menu from a page too, and there it stops.
        escape = source.split(".B Esc\n", 1)[1].split(".TP", 1)[0]
        self.assertIn("on a page", escape)
        self.assertIn("no further", escape)
        # A player against the computer learns what a take-back takes.
        take_back = source.split(".BR Backspace", 1)[1].split(".TP", 1)[0]
        self.assertIn("computer", take_back)

    def test_icons_are_pngs_of_their_size_showing_a_round_piece(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = self.path(f"share/icons/hicolor/{size}x{size}/apps/stenvarda.png")
                with open(icon, "rb") as png:
                    self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")
                kind, width, height, pixel = rgba_pixels(icon)
                self.assertEqual((kind, width, height), ("PNG", size, size))
                # A round piece on a transparent ground: clear corners, an opaque middle.
                for corner in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
                    self.assertEqual(pixel(*corner)[3], 0)
                self.assertEqual(pixel(size // 2, size // 2)[3], 255)
                self.assertEqual(pixel(size // 2, size // 8)[3], 255)
                # Its rim is smoothed into the ground.
                alphas = {pixel(x, y)[3] for y in range(size) for x in range(size)}
                self.assertTrue(any(0 < alpha < 255 for alpha in alphas), alphas)

    def test_engine_answers_its_protocol(self):
        self.assertEqual(installed.ask_engine(self.path("libexec/stenvarda/stenvarda-engine")),
                         "bestmove f11-a11")

    def test_launcher_tells_the_same_version(self):
        result = installed.run_launcher(self.path("bin/stenvarda"),
                                        installed.player_env(self.prefix), "--version")
        self.assertEqual(result.stdout, f"stenvarda {installed.VERSION}\n")


if __name__ == "__main__":
    harness.main()
