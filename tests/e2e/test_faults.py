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
SHORT_READING_FILES = ("/sys/kernel/mm/transparent_hugepage/enabled",
                       "/sys/devices/system/cpu/online", "/sys/kernel/profiling")


def unpacked_objects(datafile):
    """The objects of a datafile, each as its bytes with its properties, in file order."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "copy.dat")
        shutil.copy(datafile, copy)
        subprocess.run(["dat", "-n0", "-s2", "-c0", copy], check=True, capture_output=True)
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


def write_datafile(path, objects, count=None):
    """A plain datafile of the objects, announcing `count` of them, by default as many."""
    count = len(objects) if count is None else count
    with open(path, "wb") as file:
        file.write(b"slh.ALL." + struct.pack(">i", count) + b"".join(objects))


class StartupFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.objects = unpacked_objects(harness.DATAFILE)
        cls.scratch = tempfile.mkdtemp(prefix="stenvarda-faults-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def datafile(self, name, objects, count=None):
        path = os.path.join(self.scratch, name)
        write_datafile(path, objects, count)
        return path

    def reported(self, game):
        """The text of the library's message window, once it is dismissed, and the exit status."""
        command = game.dismiss_message()
        return command.partition(" -center ")[2].strip(), game.finish()

    def test_datafile_faults_are_reported_with_the_object_and_what_it_should_be(self):
        # Object 3 is the 87 x 30 lit button of menu entry 6: type, stored size, expanded size,
        # then depth, width and height in 16 bits each and its 2610 pixels.
        button = self.objects[3]
        cut_in_button = self.objects[:3] + [button[: len(button) // 2]]
        expanded_one_less = list(self.objects)
        expanded_one_less[3] = button[:8] + struct.pack(">i", 2615) + button[12:]
        four_bit = list(self.objects)
        four_bit[3] = button[:12] + struct.pack(">h", 4) + button[14:]
        palette = self.objects[15]
        short_palette = list(self.objects)
        short_palette[15] = palette[:4] + struct.pack(">ii", 768, 768) + palette[12:12 + 768]
        bitmap_for_palette = list(self.objects)
        bitmap_for_palette[15] = self.objects[1]
        # The library's own loader slows to a stall on so many.
        many_properties = list(self.objects)
        many_properties[3] = (b"propNOTE" + struct.pack(">i", 1) + b"x") * 30000 + button
        cases = [
            ("no datafile", "", NOT_LOADED),
            (
                "truncated",
                self.datafile("truncated.dat", cut_in_button, count=len(self.objects)),
                "stenvarda.dat ends inside object 3",
            ),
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
            (
                "expanded size one less",
                self.datafile("expanded.dat", expanded_one_less),
                "stenvarda.dat: object 3 stores 2616 bytes but announces 2615",
            ),
            (
                "4-bit bitmap",
                self.datafile("depth.dat", four_bit),
                "stenvarda.dat: object 3 should be an 8-bit bitmap, not 4-bit",
            ),
            (
                "palette of 768 bytes",
                self.datafile("palette.dat", short_palette),
                "stenvarda.dat: object 15 should be a palette of 1024 bytes, not 768",
            ),
            (
                "30,000 properties on one object",
                self.datafile("properties.dat", many_properties),
                "stenvarda.dat: object 3 has more than 16 properties",
            ),
        ]
        for name, datafile, report in cases:
            with self.subTest(name), harness.GameRun(datafile=datafile) as game:
                message, status = self.reported(game)
                self.assertEqual(message, report)
                self.assertEqual(status, 1)
                self.assertEqual(game.log_lines(), [report])

    def test_a_file_that_reads_short_is_refused(self):
        # A sysfs file says 4096 bytes and gives a few.
        short = None
        for path in SHORT_READING_FILES:
            try:
                with open(path, "rb") as file:
                    given = len(file.read())
                size = os.stat(path).st_size
            except OSError:
                continue
            if given < size:
                short = (path, given, size)
                break
        if short is None:
            self.skipTest("no file here reads shorter than its size")
        path, given, size = short
        game = harness.GameRun(datafile="")
        self.addCleanup(game.stop)
        os.symlink(path, game.path("stenvarda.dat"))
        game.start()
        message, status = self.reported(game)
        report = f"stenvarda.dat ends after {given} of the {size} bytes its size says"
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
