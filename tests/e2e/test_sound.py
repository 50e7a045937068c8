"""What the game plays, heard through ALSA's file plugin: a tap when a piece lands, a louder knock
for a capture, a low tone for a refused move, a click for a menu button; M silences and the
speaker mark in the panel shows it; --mute starts silent. Without any sound device the game logs
one line and plays a whole game."""

import array
import os
import unittest

import harness
from harness import square_centre, square_origin

PLAY_BUTTON = (75 + 207 // 2, 200 + 35 // 2)
OFF_BOARD_SPOT = (500, 450)
PARK = (620, 470)
# The speaker mark right of the game's name: struck through in the event colour when off, with
# waves in the notice colour when on.
STRIKE, STRIKE_COLOUR = (609, 387), 45
WAVE, WAVE_COLOUR = (613, 390), 12
# Single-pixel particles may fly over a piece.
PARTICLE_TOLERANCE = 24
# The library's ALSA driver writes unsigned 16-bit frames; silence is 0x8000 exactly.
SILENCE = 0x8000
LOUD = 64
# Silent values between two sounds, far fewer than the time a player takes to act makes.
GAP = 4000


def sounds_in(raw):
    """The separate sounds in raw frames: for each, its peak and its zero crossings per value."""
    values = array.array("H", raw[: len(raw) // 2 * 2])
    found = []
    last_loud = None
    for i, value in enumerate(values):
        level = value - SILENCE
        if abs(level) < LOUD:
            continue
        if last_loud is None or i - last_loud > GAP:
            found.append({"start": i, "end": i, "peak": 0})
        found[-1]["end"] = i
        found[-1]["peak"] = max(found[-1]["peak"], abs(level))
        last_loud = i
    for sound in found:
        part = [v - SILENCE for v in values[sound["start"]:sound["end"] + 1]]
        crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
        sound["pitch"] = crossings / len(part)
    return found


class Heard(harness.ScreenChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.load_play_screen_art(cls)
        cls.about = harness.asset(2)

    def start(self, args=(), hearing=True):
        self.game = harness.GameRun(args=args)
        self.addCleanup(self.game.stop)
        home = self.game.path("home")
        os.makedirs(home)
        self.heard_path = self.game.path("heard.raw")
        if hearing:
            with open(os.path.join(home, ".asoundrc"), "w", encoding="ascii") as rc:
                rc.write('pcm.!default { type file; slave.pcm "null"; '
                         f'file "{self.heard_path}"; format "raw" }}\n')
        self.game.extra_env = {"HOME": home}
        self.game.start()

    # --- hearing ------------------------------------------------------------------------------

    def mark(self):
        return os.path.getsize(self.heard_path)

    def heard_since(self, mark):
        with open(self.heard_path, "rb") as heard:
            heard.seek(mark)
            return sounds_in(heard.read())

    def wait_to_hear(self, mark, count, what):
        """The sounds since `mark` once `count` of them have ended: silence has followed them."""
        def ended():
            with open(self.heard_path, "rb") as heard:
                heard.seek(mark)
                raw = heard.read()
            found = sounds_in(raw)
            return found if len(found) >= count and len(raw) // 2 - found[-1]["end"] > GAP else None

        return self.game.wait_for(ended, 10.0, what)

    # --- seeing -------------------------------------------------------------------------------

    def capture(self):
        return self.game.screen.capture()

    def wait_until(self, condition, what):
        def shown():
            picture = self.capture()
            return picture if condition(picture) else None

        return self.game.wait_for(shown, 10.0, what)

    def shows(self, picture, point, colour):
        return picture.pixel(*point) == self.palette[colour]

    def shows_piece(self, picture, sprite, square):
        left, top = square_origin(square)
        return sum(
            1
            for y in range(sprite.height)
            for x in range(sprite.width)
            if sprite.index(x, y) != 0
            and picture.pixel(left + x, top + y) != self.palette[sprite.index(x, y)]
        ) <= PARTICLE_TOLERANCE

    def shows_background(self, picture):
        return all(picture.pixel(x, y) == self.palette[self.background.index(x, y)]
                   for x, y in ((60, 60), (200, 200), (300, 100)))

    def shows_farewell(self, picture):
        """The About page, its overlay over the backdrop at (40, 100)."""
        overlay = self.about
        return all(
            picture.pixel(40 + x, 100 + y) == self.palette[overlay.index(x, y)]
            for y in range(0, overlay.height, 7) for x in range(0, overlay.width, 7)
            if overlay.index(x, y) != 0
        )

    def click(self, point):
        self.game.screen.click(*point, hold=0.05)
        self.game.screen.move(*PARK)

    def enter_game(self):
        """From the title through the menu's Play button and the start screen; the sounds the
        menu made on the way."""
        self.wait_until(self.title, "the title screen")
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the main menu")
        mark = self.mark() if os.path.exists(self.heard_path) else None
        self.click(PLAY_BUTTON)
        self.wait_until(self.shows_background, "the start screen")
        self.click(OFF_BOARD_SPOT)
        self.wait_until(lambda p: self.shows_piece(p, self.white, 70), "the play screen")
        return mark

    def move(self, origin, destination, sprite):
        self.click(square_centre(origin))
        self.click(square_centre(destination))
        self.wait_until(lambda p: self.shows_piece(p, sprite, destination)
                        and not self.shows_piece(p, sprite, origin),
                        f"the move {origin} to {destination}")

    def heard_move(self, origin, destination, sprite):
        mark = self.mark()
        self.move(origin, destination, sprite)
        found = self.wait_to_hear(mark, 1, f"the move {origin} to {destination}")
        self.assertEqual(len(found), 1, f"one sound for the move {origin} to {destination}")
        return found[0]

    def refused_move(self, origin, diagonal):
        """A diagonal move, which the rules refuse."""
        mark = self.mark()
        self.click(square_centre(origin))
        self.click(square_centre(diagonal))
        return self.wait_to_hear(mark, 1, "the refused move")

    def toggle_sound(self, now_on):
        self.game.screen.key("m")
        point, colour = (WAVE, WAVE_COLOUR) if now_on else (STRIKE, STRIKE_COLOUR)
        self.wait_until(lambda p: self.shows(p, point, colour),
                        "the speaker mark " + ("on" if now_on else "off"))

    # --- the tests ----------------------------------------------------------------------------

    def test_a_move_taps_a_capture_knocks_and_m_silences_the_next_move(self):
        self.start()
        clicked = self.wait_to_hear(self.enter_game(), 1, "the Play button's click")
        self.assertTrue(self.shows(self.capture(), WAVE, WAVE_COLOUR), "sound on at the start")
        tap = self.heard_move(70, 67, self.white)
        self.assertLess(clicked[0]["peak"], tap["peak"], "a menu's click is quieter than a tap")
        self.heard_move(104, 102, self.brown)
        knock = self.heard_move(48, 45, self.white)  # takes the brown piece on 56
        self.assertGreater(knock["peak"], 1.5 * tap["peak"], "a capture is louder than a landing")

        # Silenced, a move plays nothing: the first sound after it is the refusal after M again.
        self.toggle_sound(now_on=False)
        mark = self.mark()
        self.move(102, 101, self.brown)
        self.toggle_sound(now_on=True)
        found = self.refused_move(67, 55)
        self.assertEqual(len(found), 1, "the silenced move was heard")
        self.assertLess(found[0]["pitch"], tap["pitch"] / 3, "the refusal is a low tone")
        self.assertEqual(len(self.heard_since(mark)), 1)

        # M is kept in the settings file.
        with open(self.game.path("config/stenvarda/settings"), encoding="ascii") as settings:
            self.assertIn("sound=on", settings.read().splitlines())

    def settings_lines(self):
        path = self.game.path("config/stenvarda/settings")
        if not os.path.exists(path):
            return []
        with open(path, encoding="ascii") as settings:
            return settings.read().splitlines()

    def test_mute_starts_silent_until_m(self):
        self.start(args=["--mute"])
        menu_mark = self.enter_game()
        self.assertTrue(self.shows(self.capture(), STRIKE, STRIKE_COLOUR), "sound off at start")
        self.move(70, 67, self.white)
        self.move(104, 102, self.brown)
        self.move(48, 45, self.white)
        self.assertNotIn("sound=off", self.settings_lines(), "--mute is no lasting choice")
        # Everything so far was silent: the one sound since the menu is the refusal after M.
        self.toggle_sound(now_on=True)
        self.refused_move(102, 90)
        self.assertEqual(len(self.heard_since(menu_mark)), 1, "something was heard before M")

        # M in the menu switches the same sound: the next game starts silent.
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the menu again")
        self.game.screen.key("m")
        self.click(PLAY_BUTTON)
        self.wait_until(self.shows_background, "the start screen")
        self.game.screen.key("n")
        self.wait_until(lambda p: self.shows_piece(p, self.white, 70)
                        and self.shows(p, STRIKE, STRIKE_COLOUR), "a silent new game")
        self.assertIn("sound=off", self.settings_lines())

    def test_without_a_device_a_whole_game_is_played_silently(self):
        self.start(hearing=False)
        self.enter_game()
        lines = self.game.log_lines(sound_line=True)
        said = [line for line in lines if line.startswith(harness.NO_SOUND_DEVICE)]
        self.assertEqual(len(said), 1, lines)
        # The king walks out to a9 while brown moves to and fro, then takes the corner a11.
        white, brown, king = self.white, self.brown, self.king
        moves = [(38, 34, white), (104, 93, brown), (49, 27, white), (93, 104, brown),
                 (27, 30, white), (104, 93, brown), (60, 27, king), (93, 104, brown),
                 (27, 22, king), (104, 93, brown), (22, 0, king)]
        for origin, destination, sprite in moves:
            self.move(origin, destination, sprite)
        self.game.screen.key("Escape")
        self.wait_until(self.menu, "the menu after the game")
        self.game.screen.key("Escape")
        self.wait_until(self.shows_farewell, "the farewell page")
        self.game.screen.key("space")
        self.game.wait_for(lambda: self.game.process.poll() is not None, 10.0, "the end")
        self.assertEqual(self.game.finish(), 0)


if __name__ == "__main__":
    unittest.main()
