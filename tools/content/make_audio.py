#!/usr/bin/python3
"""Writes the game's music loop and sound effects to resources/audio/.

Notes are written as small MIDI files, rendered with fluidsynth and the Fluid R3 GM
soundfont (MIT), then trimmed, levelled and encoded to OGG Vorbis with sox and oggenc.
The music is rendered three times in a row and the middle copy is cut out, so the
reverb tail of the loop's end already sounds under its start: the loop is seamless.
"""
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "audio")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TPB = 480  # MIDI ticks per beat


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def write_midi(path, bpm, programs, notes):
    """notes: (channel, start_beat, length_beats, pitch, velocity)."""
    events = []
    for channel, program in programs.items():
        events.append((0, 0, bytes([0xC0 | channel, program])))
        events.append((0, 0, bytes([0xB0 | channel, 91, 40])))  # reverb send
    for channel, start, length, pitch, velocity in notes:
        on = int(round(start * TPB))
        off = int(round((start + length) * TPB))
        events.append((on, 2, bytes([0x90 | channel, pitch, velocity])))
        events.append((off, 1, bytes([0x80 | channel, pitch, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    tempo = 60000000 // bpm
    track = bytearray(b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big"))
    now = 0
    for tick, _, data in events:
        track += vlq(tick - now) + data
        now = tick
    track += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPB))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def render(mid, wav, gain=0.6):
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(RATE), "-F", wav,
                    SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)


def sox(*args):
    # No dither: it is random, and the output should not change from run to run.
    subprocess.run(["sox", "-D", *args], check=True)


def encode(wav, name, quality=3):
    # A fixed stream serial keeps the output the same from run to run.
    serial = str(sum(name.encode()) * 7919)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", serial, "-o",
                    os.path.join(OUT, name + ".ogg"), wav], check=True)


# Pitches
C3, D3, E3, F3, G3, A3, B3 = 48, 50, 52, 53, 55, 57, 59
C4, D4, E4, F4, G4, A4, B4 = 60, 62, 64, 65, 67, 69, 71
C5, D5, E5, F5, G5, A5, B5 = 72, 74, 76, 77, 79, 81, 83
C6, E6, G6 = 84, 88, 91

MARIMBA, VIBES, CELESTA, GLOCK, PIZZ, FLUTE, BASS, MUTED_TRUMPET, WOODBLOCK = 12, 11, 8, 9, 45, 73, 32, 59, 115
DRUMS = 9


def music(tmp):
    bpm = 112
    beats_per_bar = 4
    # C  Am  F  G | C  Em  F  G | Am  F  C  G | F  G  C  C
    chords = [
        (C3, [C4, E4, G4]), (A3 - 12, [A3, C4, E4]), (F3, [F4 - 12, A3, C4]), (G3, [G3, B3, D4]),
        (C3, [C4, E4, G4]), (E3, [E4 - 12, G3, B3]), (F3, [F4 - 12, A3, C4]), (G3, [G3, B3, D4]),
        (A3 - 12, [A3, C4, E4]), (F3, [F4 - 12, A3, C4]), (C3, [C4, E4, G4]), (G3, [G3, B3, D4]),
        (F3, [F4 - 12, A3, C4]), (G3, [G3, B3, D4]), (C3, [C4, E4, G4]), (C3, [C4, E4, G4]),
    ]
    # Melody: (beat offset in bar, length, pitch) per bar; None rests.
    melody = [
        [(0, 1, E5), (1, 0.5, D5), (1.5, 0.5, C5), (2, 1, G4), (3, 1, C5)],
        [(0, 1.5, C5), (1.5, 0.5, B4), (2, 1, A4), (3, 1, E5)],
        [(0, 1, F5), (1, 0.5, E5), (1.5, 0.5, D5), (2, 1, C5), (3, 1, A4)],
        [(0, 2, B4), (2, 1, D5), (3, 1, G5)],
        [(0, 1, E5), (1, 0.5, G5), (1.5, 0.5, E5), (2, 1, C5), (3, 1, E5)],
        [(0, 1.5, D5), (1.5, 0.5, E5), (2, 2, B4)],
        [(0, 1, A4), (1, 1, C5), (2, 1, F5), (3, 1, E5)],
        [(0, 3, D5), (3, 1, G4)],
        [(0, 1, A4), (1, 0.5, C5), (1.5, 0.5, E5), (2, 1, A5), (3, 1, G5)],
        [(0, 1, F5), (1, 1, C5), (2, 1, A4), (3, 1, C5)],
        [(0, 1.5, E5), (1.5, 0.5, D5), (2, 1, C5), (3, 1, G5)],
        [(0, 2, D5), (2, 1, B4), (3, 1, D5)],
        [(0, 1, C5), (1, 1, A4), (2, 1, F5), (3, 1, A5)],
        [(0, 1, G5), (1, 1, F5), (2, 1, D5), (3, 1, B4)],
        [(0, 2, C5), (2, 1, E5), (3, 1, G5)],
        [(0, 3, C5), (3, 1, G4)],
    ]
    loop_beats = len(chords) * beats_per_bar
    copies = 3
    notes = []
    for copy in range(copies):
        base = copy * loop_beats
        for bar, (root, triad) in enumerate(chords):
            b0 = base + bar * beats_per_bar
            # bass: root on 1, fifth on 3
            notes.append((1, b0, 1.6, root - 12, 92))
            notes.append((1, b0 + 2, 1.6, root - 5, 84))
            # marimba arpeggio in eighths
            pattern = [triad[0], triad[1], triad[2], triad[1] + 12, triad[2], triad[1], triad[0] + 12, triad[1]]
            for i, p in enumerate(pattern):
                notes.append((0, b0 + i * 0.5, 0.45, p, 70 if i % 2 == 0 else 56))
            # melody (flute), quieter first half of each copy: a light first pass
            for off, length, pitch in melody[bar]:
                notes.append((2, b0 + off, length * 0.95, pitch, 78))
            # light percussion: hi-hat on eighths, soft kick on 1 and 3, rim on 2 and 4
            for i in range(8):
                notes.append((DRUMS, b0 + i * 0.5, 0.2, 42, 38 if i % 2 else 50))
            notes.append((DRUMS, b0, 0.3, 36, 70))
            notes.append((DRUMS, b0 + 2, 0.3, 36, 62))
            notes.append((DRUMS, b0 + 1, 0.3, 37, 45))
            notes.append((DRUMS, b0 + 3, 0.3, 37, 45))
    mid = os.path.join(tmp, "music.mid")
    write_midi(mid, bpm, {0: MARIMBA, 1: BASS, 2: FLUTE}, notes)
    wav = os.path.join(tmp, "music_full.wav")
    render(mid, wav, gain=0.5)
    seconds_per_loop = loop_beats * 60.0 / bpm
    start_sample = int(round(seconds_per_loop * RATE))
    length_samples = int(round(seconds_per_loop * RATE))
    cut = os.path.join(tmp, "music_cut.wav")
    sox(wav, cut, "trim", f"{start_sample}s", f"{length_samples}s", "gain", "-n", "-3")
    encode(cut, "music_game", quality=3)


def effect(tmp, name, bpm, programs, notes, length, gain_db=-1.0, pitch_cents=0):
    mid = os.path.join(tmp, name + ".mid")
    write_midi(mid, bpm, programs, notes)
    raw = os.path.join(tmp, name + "_raw.wav")
    render(mid, raw, gain=0.8)
    wav = os.path.join(tmp, name + ".wav")
    args = [raw, wav, "trim", "0", str(length)]
    if pitch_cents:
        args += ["pitch", str(pitch_cents)]
    args += ["fade", "t", "0.003", str(length), str(min(0.15, length / 3)), "gain", "-n", str(gain_db)]
    sox(*args)
    encode(wav, name, quality=4)


def effects(tmp):
    # A short wooden tick for buttons.
    effect(tmp, "sound_click", 120, {0: WOODBLOCK}, [(0, 0, 0.1, 84, 100)], 0.09, gain_db=-3)
    # A soft two-note chime when a dialog opens or closes.
    effect(tmp, "sound_dialog", 240, {0: CELESTA}, [(0, 0, 0.5, G5, 90), (0, 0.5, 0.8, C6, 90)], 0.6,
           gain_db=-4)
    # A light marimba pop as a letter lands in its slot; lower when it goes back.
    effect(tmp, "sound_put", 120, {0: MARIMBA}, [(0, 0, 0.3, G5, 100)], 0.18, gain_db=-3)
    effect(tmp, "sound_clean", 120, {0: MARIMBA}, [(0, 0, 0.3, C5, 100)], 0.18, gain_db=-3)
    # Right: a bright rising arpeggio with a chord at the top.
    effect(tmp, "sound_correctly", 200, {0: VIBES, 1: GLOCK},
           [(0, 0, 0.5, C5, 100), (0, 0.5, 0.5, E5, 100), (0, 1, 0.5, G5, 100),
            (0, 1.5, 2, C6, 110), (0, 1.5, 2, G5, 90), (0, 1.5, 2, E5, 90),
            (1, 1.5, 1.5, C6, 80)], 1.4, gain_db=-1)
    # Near: a friendly rise that settles back, neither a win nor a loss.
    effect(tmp, "sound_draw", 200, {0: VIBES},
           [(0, 0, 0.5, E5, 100), (0, 0.5, 0.5, G5, 100), (0, 1, 1.5, F5, 100), (0, 1, 1.5, D5, 80)],
           1.0, gain_db=-2)
    # Wrong: a muted trumpet sliding down three notes.
    effect(tmp, "sound_game_over", 150, {0: MUTED_TRUMPET},
           [(0, 0, 0.5, G4, 100), (0, 0.5, 0.5, F4 + 1, 100), (0, 1, 1.4, F4, 100)], 1.3, gain_db=-2)


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        music(tmp)
        effects(tmp)
    for name in sorted(os.listdir(OUT)):
        print(name, os.path.getsize(os.path.join(OUT, name)))


if __name__ == "__main__":
    sys.exit(main())
