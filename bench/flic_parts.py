#!/usr/bin/python3
# Helpers of bench/compare.sh over one FLIC file.
#   flic_parts.py depth FILE             prints the header's bits per pixel and frame count
#   flic_parts.py first FILE OUT         writes OUT: the same FLIC cut to its first frame record
#   flic_parts.py packets FILE           prints the packets of records 1..frames (one pass after
#                                        the first) and the kinds of chunk that hold them
#   flic_parts.py pillow FILE SECONDS    Pillow's frames/s over frames 1.. (every frame by seek
#                                        and load(), frame 0 decoded but not timed), passes
#                                        repeated until SECONDS have been timed
import struct
import sys
import time


def header(data):
    magic, frames, _width, _height, depth = struct.unpack_from("<HHHHH", data, 4)
    first = 128
    if magic != 0xAF11:
        (oframe1,) = struct.unpack_from("<I", data, 80)
        first = oframe1 or 128
    return depth, frames, first


def cut_to_first_frame(path, out):
    data = bytearray(open(path, "rb").read())
    _, _, first = header(data)
    (size,) = struct.unpack_from("<I", data, first)
    cut = data[: first + size]
    struct.pack_into("<I", cut, 0, len(cut))
    struct.pack_into("<H", cut, 6, 1)
    # An FLC's offset of the second frame would point past the cut.
    if struct.unpack_from("<H", cut, 4)[0] != 0xAF11:
        struct.pack_into("<I", cut, 84, 0)
    open(out, "wb").write(cut)


def chunk_packets(body, kind, width, height, pixel):
    """Packets of one chunk body as the viewer's decoders walk them."""
    at = 0
    count = 0

    def u8():
        nonlocal at
        at += 1
        return body[at - 1]

    def s8():
        v = u8()
        return v - 256 if v > 127 else v

    def u16():
        nonlocal at
        at += 2
        return body[at - 2] | body[at - 1] << 8

    if kind in (15, 25):  # BYTE_RUN, DEEP_BRUN: height rows of counted packets
        value = 1 if kind == 15 else pixel
        for _ in range(height):
            for _ in range(u8()):
                n = s8()
                at += value if n > 0 else -n * value
                count += 1
    elif kind in (7, 27):  # DELTA_FLC, DEEP_LC: opcode words, then counted packets
        unit = 2 if kind == 7 else pixel
        lines = u16()
        lines = lines - 65536 if lines > 32767 else lines
        counted = 0
        while counted < lines and at < len(body):
            word = u16()
            if word >= 0x8000:
                continue
            for _ in range(word):
                u8()
                n = s8()
                at += n * unit if n > 0 else (unit if n < 0 else 0)
                count += 1
            counted += 1
    elif kind == 12:  # DELTA_FLI
        u16()
        for _ in range(u16()):
            for _ in range(u8()):
                u8()
                n = s8()
                at += n if n > 0 else (1 if n < 0 else 0)
                count += 1
    return count


def packets_after_first(path):
    data = open(path, "rb").read()
    depth, frames, position = header(data)
    width, height = struct.unpack_from("<HH", data, 8)
    pixel = {8: 1, 15: 2, 16: 2, 24: 3, 32: 3}.get(depth, 1)
    total = 0
    kinds = set()
    for record in range(frames + 1):
        if position + 16 > len(data):
            break
        size, _magic, chunks = struct.unpack_from("<IHH", data, position)
        at = position + 16
        for _ in range(chunks):
            csize, kind = struct.unpack_from("<IH", data, at)
            if record > 0:
                n = chunk_packets(data[at + 6 : at + csize], kind, width, height, pixel)
                if n:
                    kinds.add(kind)
                total += n
            at += csize
        position += size
    names = {7: "DELTA_FLC", 12: "DELTA_FLI", 15: "BYTE_RUN", 25: "DEEP_BRUN", 27: "DEEP_LC"}
    print(total, ",".join(names.get(k, str(k)) for k in sorted(kinds)))


def pillow_fps(path, seconds):
    from PIL import Image

    image = Image.open(path)
    frames = image.n_frames
    if frames < 2:
        raise SystemExit("pillow: fewer than 2 frames")
    timed = 0.0
    decoded = 0
    while timed < seconds:
        image.seek(0)
        image.load()
        start = time.perf_counter()
        for i in range(1, frames):
            image.seek(i)
            image.load()
        timed += time.perf_counter() - start
        decoded += frames - 1
    print(f"{decoded / timed:.1f}")


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "depth":
        depth, frames, _ = header(open(path, "rb").read(128))
        print(depth, frames)
    elif what == "first":
        cut_to_first_frame(path, sys.argv[3])
    elif what == "packets":
        packets_after_first(path)
    elif what == "pillow":
        pillow_fps(path, float(sys.argv[3]))
    else:
        raise SystemExit(f"flic_parts.py: unknown request {what}")


main()
