"""The Debian package made by CPack: its control fields and dependencies, its contents, lintian's
verdict, and the game run from the package unpacked into a scratch root (never installed)."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import harness
import installed


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, check=True, **kwargs).stdout


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="stenvarda-package-")
        out = os.path.join(cls.scratch, "out")
        run(installed.CPACK, "-G", "DEB", "-B", out, cwd=installed.BUILD)
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(out, debs[0])
        # One run of lintian, slow as it is, for its errors, warnings and information alike.
        cls.lintian = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning",
                                      cls.deb], capture_output=True, text=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name).strip()

    def test_control_fields(self):
        architecture = run("dpkg", "--print-architecture").strip()
        self.assertEqual(os.path.basename(self.deb),
                         f"stenvarda_{installed.VERSION}_{architecture}.deb")
        self.assertEqual(self.field("Package"), "stenvarda")
        self.assertEqual(self.field("Version"), installed.VERSION)
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Architecture"), architecture)
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$")
        summary, *long_lines = self.field("Description").splitlines()
        self.assertIn("king", summary)
        self.assertGreaterEqual(len(long_lines), 2)
        # Worked out from the program by dpkg-shlibdeps: Debian's Allegro 4 runtime, versioned.
        depends = [d.strip() for d in self.field("Depends").split(",")]
        self.assertTrue(any(d.startswith("liballegro4.4 (>= ") for d in depends), depends)
        self.assertTrue(any(d.startswith("libc6 (>= ") for d in depends), depends)
        # xmessage shows the messages of a game started from the desktop.
        recommends = [r.strip() for r in self.field("Recommends").split(",")]
        self.assertIn("x11-utils", recommends)

    def test_contents_under_usr(self):
        listing = run("dpkg-deb", "--contents", self.deb).splitlines()
        paths = {line.split()[-1].lstrip(".") for line in listing}
        self.assertTrue(all(p.startswith("/usr/") for p in paths - {"/"}), sorted(paths))
        for path in ("/usr/games/stenvarda",
                     "/usr/libexec/stenvarda/stenvarda",
                     "/usr/libexec/stenvarda/stenvarda-engine",
                     "/usr/share/stenvarda/stenvarda.dat",
                     "/usr/share/man/man6/stenvarda.6.gz",
                     "/usr/share/doc/stenvarda/copyright",
                     "/usr/share/doc/stenvarda/changelog.gz",
                     "/usr/share/icons/hicolor/32x32/apps/stenvarda.png",
                     "/usr/share/icons/hicolor/256x256/apps/stenvarda.png"):
            self.assertIn(path, paths)
        self.assertEqual(len([p for p in paths if p.startswith("/usr/share/applications/")
                              and p.endswith(".desktop")]), 1)
        self.assertEqual(len([p for p in paths if p.startswith("/usr/share/metainfo/")
                              and p.endswith(".metainfo.xml")]), 1)

    def test_the_readme_links_to_files_the_package_has(self):
        root = os.path.join(self.scratch, "readme-root")
        run("dpkg-deb", "-x", self.deb, root)
        docs = os.path.join(root, "usr", "share", "doc", "stenvarda")
        with open(os.path.join(docs, "README.md"), encoding="utf-8") as readme:
            targets = re.findall(r"\]\(([^)#]+)\)", readme.read())
        local = [t for t in targets if "://" not in t]
        self.assertIn("copyright", local, "the licence is in the copyright file")
        for target in local:
            with self.subTest(target):
                self.assertTrue(os.path.exists(os.path.join(docs, target)))

    def test_lintian_finds_no_errors_or_warnings(self):
        result = self.lintian
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual((result.returncode, tags), (0, []), result.stdout + result.stderr)

    def test_lintian_finds_the_programs_hardened(self):
        # Hardening tags are mostly information, which the check above lets pass.
        result = self.lintian
        tags = [line for line in result.stdout.splitlines() if ": hardening-" in line]
        self.assertEqual(tags, [], result.stdout + result.stderr)

    def test_unpacked_package_runs_the_engine(self):
        root = os.path.join(self.scratch, "engine-root")
        run("dpkg-deb", "-x", self.deb, root)
        engine = os.path.join(root, "usr", "libexec", "stenvarda", "stenvarda-engine")
        self.assertEqual(installed.ask_engine(engine), "bestmove f11-a11")

    def test_unpacked_package_runs_the_game(self):
        root = os.path.join(self.scratch, "root")
        run("dpkg-deb", "-x", self.deb, root)
        home = os.path.join(self.scratch, "home")
        os.makedirs(home)
        launcher = os.path.join(root, "usr", "games", "stenvarda")
        status, left = installed.play_title_to_farewell(self, launcher, home)
        self.assertEqual((status, left), (0, []))
        directory = os.path.join(home, ".local", "share", "stenvarda")
        self.assertEqual(sorted(os.listdir(directory)),
                         ["loki.txt", "stenvarda.dat", "stenvarda.lock"])
        self.assertTrue(os.path.samefile(os.path.join(directory, "stenvarda.dat"),
                                         os.path.join(root, "usr/share/stenvarda/stenvarda.dat")))


if __name__ == "__main__":
    harness.main()
