#!/usr/bin/env python3
"""Lays out the site of the web build: next to the game (picquiz-web.js, .wasm, .data, which the
build links into the site folder) the page, its manifest and icons, the files the game fetches
one by one (question pictures, music), files.json, and the service worker, stamped with the
version: a hash of every file it keeps, so that a new build is a new version.

    make_site.py SITE --resources DIR --page DIR    # lay out the site
    make_site.py SITE --restamp                     # only the version again (tests)
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib
from pathlib import Path

PAGE_FILES = ["index.html", "page.js", "page.css", "manifest.webmanifest"]
GAME_FILES = ["picquiz-web.js", "picquiz-web.wasm", "picquiz-web.data"]
# The UI art by density: the page loads the one set its screen needs, and the service worker
# keeps what the page loaded (not in its core list: a phone would fetch all three).
ART_FILES = [f"art-{scale}x.{kind}" for scale in (1, 2, 3) for kind in ("js", "data")]
ICON_SIZES = [192, 512]


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


# --- PNG: just enough to scale the app icon (8-bit RGBA, not interlaced) ---------------------

def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError("the icon must be 8-bit RGBA, not interlaced")
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scaled(width, height, rows, size):
    """The picture at size x size: each output pixel the area-weighted mean of the input pixels
    it covers, in premultiplied alpha (no dark fringes at transparent edges)."""
    def spans(n):
        step = n / size
        return [[(i, min(i + 1, (k + 1) * step) - max(i, k * step))
                 for i in range(int(k * step), min(n, int((k + 1) * step) + 1))
                 if min(i + 1, (k + 1) * step) > max(i, k * step)] for k in range(size)]
    xs, ys = spans(width), spans(height)
    out = []
    for yspan in ys:
        line = bytearray()
        for xspan in xs:
            r = g = b = a = total = 0.0
            for y, wy in yspan:
                row = rows[y]
                for x, wx in xspan:
                    w = wx * wy
                    alpha = row[x * 4 + 3] * w
                    r += row[x * 4] * alpha
                    g += row[x * 4 + 1] * alpha
                    b += row[x * 4 + 2] * alpha
                    a += alpha
                    total += w
            line += bytes([round(r / a) if a else 0, round(g / a) if a else 0, round(b / a) if a else 0,
                           round(a / total)])
        out.append(line)
    return out


# --- the site ---------------------------------------------------------------------------------

def stamp(site):
    """Writes sw.js from sw.js.in with the version and the list of what it keeps."""
    files = json.loads((site / "files.json").read_text())
    core = PAGE_FILES + GAME_FILES + ["files.json"] + [f"icon-{size}.png" for size in ICON_SIZES]
    hasher = hashlib.sha256()
    for name in core + ART_FILES:
        hasher.update(name.encode() + b"\0" + (site / name).read_bytes())
    for path, version in sorted(files["files"].items()):
        hasher.update(f"{path}\0{version}\n".encode())
    version = hasher.hexdigest()[:16]
    streamed = [f"resources/{path}?v={files['files'][path]}" for path in files["streamed"]]
    template = (site / "sw.js.in").read_text()
    (site / "sw.js").write_text(template.replace("@VERSION@", version)
                                .replace("@CORE@", json.dumps(["./"] + core + streamed)))
    return version


def lay_out(site, resources, page):
    site.mkdir(parents=True, exist_ok=True)
    for name in PAGE_FILES + ["sw.js.in"]:
        shutil.copyfile(page / name, site / name)
    # One by one: every question picture, and the streamed audio (music_*).
    fetched = sorted((resources / "questions/images").iterdir())
    streamed = sorted(f for f in (resources / "audio").iterdir() if f.name.startswith("music_"))
    files = {}
    for file in fetched + streamed:
        relative = file.relative_to(resources).as_posix()
        target = site / "resources" / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        data = file.read_bytes()
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)
        files[relative] = digest(data)
    for extra in ["ui/icon.png", "fonts/OFL.txt"]:
        (site / "resources" / extra).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(resources / extra, site / "resources" / extra)
    (site / "files.json").write_text(json.dumps(
        {"files": files, "streamed": [f.relative_to(resources).as_posix() for f in streamed]},
        indent=1, sort_keys=True) + "\n")
    width, height, rows = read_png((resources / "ui/icon.png").read_bytes())
    for size in ICON_SIZES:
        icon = site / f"icon-{size}.png"
        if not icon.exists() or icon.stat().st_mtime < (resources / "ui/icon.png").stat().st_mtime:
            icon.write_bytes(write_png(size, size, scaled(width, height, rows, size)))
    return stamp(site)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site", type=Path)
    parser.add_argument("--resources", type=Path)
    parser.add_argument("--page", type=Path)
    parser.add_argument("--restamp", action="store_true")
    options = parser.parse_args()
    if options.restamp:
        print(stamp(options.site))
    elif options.resources and options.page:
        print(lay_out(options.site, options.resources, options.page))
    else:
        parser.error("give --resources and --page, or --restamp")
    return 0


if __name__ == "__main__":
    sys.exit(main())
