#!/usr/bin/python3
"""Makes the stand-in backend's sample creatives: pictures and short videos drawn here, frame by frame,
and encoded with Debian's ffmpeg. Not part of the build; the outputs are committed beside this script.

Every video frame carries its own number as eight black or white cells along the top-left edge
(most significant bit first), so tests can tell which frame a texture shows.

    backend/creatives/make_creatives.py        # rewrites the files in this folder
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FPS = 24
SECONDS = 4
CELL = 20  # side of one frame-number cell, in pixels


def clamp(v):
    return max(0, min(255, int(v)))


def frame(width, height, index, total, hue):
    """One RGB frame as bytes: a gradient that drifts with time, a square that crosses the frame,
    and the frame number in the top-left cells."""
    t = index / max(total - 1, 1)
    rows = []
    side = min(width, height) // 3
    sx = int((width - side) * t)
    sy = (height - side) // 2
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r = clamp(hue[0] * (0.4 + 0.6 * x / width) + 60 * t)
            g = clamp(hue[1] * (0.4 + 0.6 * y / height))
            b = clamp(hue[2] * (1.0 - 0.5 * t))
            if sx <= x < sx + side and sy <= y < sy + side:
                r, g, b = 250, 220, 40
            if y < CELL and x < 8 * CELL:
                bit = (index >> (7 - x // CELL)) & 1
                r = g = b = 255 if bit else 0
            row += bytes((r, g, b))
        rows.append(bytes(row))
    return b"".join(rows)


def picture(width, height, hue):
    """A still: a gradient with a rounded badge in the middle (drawn as a disc)."""
    out = bytearray()
    cx, cy, radius = width / 2, height / 2, min(width, height) / 3
    for y in range(height):
        for x in range(width):
            r = clamp(hue[0] * (0.5 + 0.5 * y / height))
            g = clamp(hue[1] * (0.5 + 0.5 * x / width))
            b = clamp(hue[2])
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2:
                r, g, b = 255, 255, 255
            out += bytes((r, g, b))
    return bytes(out)


def ffmpeg(args, data):
    cmd = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y"] + args
    subprocess.run(cmd, input=data, check=True)


def still(name, width, height, hue):
    raw = picture(width, height, hue)
    ffmpeg(["-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-i", "-",
            "-frames:v", "1", os.path.join(HERE, name)], raw)


def video(name, width, height, hue):
    total = FPS * SECONDS
    raw = b"".join(frame(width, height, i, total, hue) for i in range(total))
    ffmpeg(["-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-r", str(FPS), "-i", "-",
            "-c:v", "libx264", "-profile:v", "baseline", "-preset", "medium", "-crf", "30", "-g", str(FPS),
            "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-an", "-map_metadata", "-1",
            "-fflags", "+bitexact", "-flags:v", "+bitexact", os.path.join(HERE, name)], raw)


def main():
    still("icon.png", 128, 128, (40, 120, 220))
    still("full_portrait.jpg", 270, 480, (200, 60, 90))
    still("full_landscape.png", 480, 270, (60, 180, 90))
    video("video_landscape.mp4", 320, 180, (30, 90, 200))
    video("video_portrait.mp4", 180, 320, (180, 70, 40))
    return 0


if __name__ == "__main__":
    sys.exit(main())
