"""Start-up failures end to end: each ends the program with status 1, a message that says what
went wrong and its line in the log, and never with a crash."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import harness

NOT_LOADED = "Couldn't load the asset file stenvarda.dat"


def unpacked_objects(datafile):
    """The objects of a datafile, each as its bytes with its properties, in file order."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "copy.dat")
        shutil.copy(datafile, copy)
        subprocess.run(["dat", "-n0", "-c0", copy], check=True, capture_output=True)
        with open(copy, "rb") as file:
            data = file.read()
    if data[:8] != b"slh.ALL.":
        raise ValueError("not an unpacked datafile")
    (count,) = struct.unpack(">i", data[8:12])
    objects, position = [], 12
    for _ in range(count):
        start = position
        while data[position:position + 4] == b"prop":
            (size,) = struct.unpack(">i", data[position + 8:position + 12])
            position += 12 + size
        (size,) = struct.unpack(">i", data[position + 4:position + 8])
        position += 12 + size
        objects.append(data[start:position])
    return objects


def write_datafile(path, objects):
    with open(path, "wb") as file:
        file.write(b"slh.ALL." + struct.pack(">i", len(objects)) + b"".join(objects))


class StartupFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.objects = unpacked_objects(harness.DATAFILE)
        cls.scratch = tempfile.mkdtemp(prefix="stenvarda-faults-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def datafile(self, name, objects):
        path = os.path.join(self.scratch, name)
        write_datafile(path, objects)
        return path

    def reported(self, game):
        """The text of the library's message window, once it is dismissed, and the exit status."""
        command = game.dismiss_message()
        return command.partition(" -center ")[2].strip(), game.finish()

    def test_datafile_faults_are_reported_with_the_object_and_what_it_should_be(self):
        with open(harness.DATAFILE, "rb") as file:
            packed = file.read()
        truncated = os.path.join(self.scratch, "truncated.dat")
        with open(truncated, "wb") as file:
            file.write(packed[: len(packed) // 2])
        bitmap_for_palette = list(self.objects)
        bitmap_for_palette[15] = self.objects[1]
        cases = [
            ("no datafile", "", NOT_LOADED),
            ("truncated", truncated, NOT_LOADED),
            (
                "20 objects",
                self.datafile("twenty.dat", self.objects[:20]),
                "stenvarda.dat has only 20 objects: object 20 should be a bitmap",
            ),
            (
                "object 15 a bitmap",
                self.datafile("bitmap15.dat", bitmap_for_palette),
                "stenvarda.dat: object 15 should be a palette",
            ),
        ]
        for name, datafile, report in cases:
            with self.subTest(name), harness.GameRun(datafile=datafile) as game:
                message, status = self.reported(game)
                self.assertEqual(message, report)
                self.assertEqual(status, 1)
                self.assertEqual(game.log_lines(), [report])

    def test_no_display(self):
        game = harness.GameRun(with_display=False)
        self.addCleanup(game.stop)
        # The log is emptied before anything can fail, so the old run's line must be gone.
        with open(game.path("loki.txt"), "w", encoding="latin-1") as log:
            log.write("a line from the run before\n")
        game.start()
        self.assertEqual(game.finish(), 1)
        report = "Couldn't initialise the Allegro library: no display found"
        self.assertEqual(game.stderr.decode("latin-1").splitlines(), [report])
        self.assertEqual(game.log_lines(), [report])

    def test_graphics_mode_that_cannot_be_set(self):
        # The library reads allegro.cfg from the directory named by ALLEGRO; Xvfb has no DGA.
        game = harness.GameRun()
        self.addCleanup(game.stop)
        with open(game.path("allegro.cfg"), "w", encoding="ascii") as config:
            config.write("[graphics]\ngfx_card = DGA2\n")
        game.extra_env = {"ALLEGRO": game.workdir}
        game.start()
        message, status = self.reported(game)
        self.assertEqual(message, "Oops, couldn't initialise gfx_mode")
        self.assertEqual(status, 1)
        lines = game.log_lines()
        self.assertEqual(len(lines), 2, lines)
        self.assertEqual(lines[0], "failed to set gfx_mode:")
        self.assertIn("DGA", lines[1])


if __name__ == "__main__":
    harness.main()
