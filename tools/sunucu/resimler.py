#!/usr/bin/env python3
"""The demo mailbox's inline pictures, made anew: prints one JSON object of
file name -> Base64 bytes. Run in the build root (GdkPixbuf encodes PNG,
JPEG and WebP; the GIF and the oversized PNG are written here by hand).

    ./dev exec python3 tools/sunucu/resimler.py
"""
import base64
import json
import math
import struct
import sys
import zlib

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402


def resim(w, h, renk):
    """An RGB picture of w x h filled by renk(x, y) -> (r, g, b)."""
    veri = bytearray()
    for y in range(h):
        for x in range(w):
            veri += bytes(renk(x, y))
    return GdkPixbuf.Pixbuf.new_from_bytes(GLib.Bytes.new(bytes(veri)), GdkPixbuf.Colorspace.RGB, False, 8, w, h, w * 3)


def kaydet(pb, tur, **secenek):
    ok, baytlar = pb.save_to_bufferv(tur, list(secenek), [str(v) for v in secenek.values()])
    assert ok
    return bytes(baytlar)


def gif(w, h, renkler, indis):
    """A GIF89a of one frame, LZW codes written with a clear code often
    enough that the code size never grows past 8 bits."""
    bas = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF2, 0, 0)  # global table of 8 colours
    tablo = b"".join(bytes(c) for c in renkler) + b"\0" * (3 * (8 - len(renkler)))
    kod_boyu = 3
    temiz, son = 1 << kod_boyu, (1 << kod_boyu) + 1
    bitler, n, cikti = 0, 0, bytearray()

    def yaz(kod, boy):
        nonlocal bitler, n
        bitler |= kod << n
        n += boy
        while n >= 8:
            cikti.append(bitler & 0xFF)
            bitler >>= 8
            n -= 8

    pikseller = [indis(x, y) for y in range(h) for x in range(w)]
    for i in range(0, len(pikseller), 5):
        yaz(temiz, kod_boyu + 1)
        for p in pikseller[i : i + 5]:
            yaz(p, kod_boyu + 1)
    yaz(son, kod_boyu + 1)
    if n:
        cikti.append(bitler & 0xFF)
    blok = bytearray()
    for i in range(0, len(cikti), 255):
        parca = cikti[i : i + 255]
        blok += bytes([len(parca)]) + parca
    goruntu = b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([kod_boyu]) + bytes(blok) + b"\0"
    return bas + tablo + goruntu + b";"


def bomba(w, h):
    """A valid 1-bit grey PNG of w x h, all black: a few kilobytes that
    decode to w * h * 4 bytes."""
    def parca(tur, veri):
        return struct.pack(">I", len(veri)) + tur + veri + struct.pack(">I", zlib.crc32(tur + veri) & 0xFFFFFFFF)

    satir = b"\0" * (1 + (w + 7) // 8)
    z = zlib.compressobj(9)
    ham = b"".join(z.compress(satir) for _ in range(h)) + z.flush()
    return (b"\x89PNG\r\n\x1a\n" + parca(b"IHDR", struct.pack(">IIBBBBB", w, h, 1, 0, 0, 0, 0))
            + parca(b"IDAT", ham) + parca(b"IEND", b""))


def main():
    gun = lambda x, y: (255, int(160 + 80 * math.sin(x / 9)), int(60 + 40 * math.cos(y / 7)))
    deniz = lambda x, y: (int(20 + y / 2), int(90 + x / 4) % 256, 200)
    yaprak = lambda x, y: (40, int(120 + 100 * ((x // 12 + y // 12) % 2)), 60)
    dosyalar = {
        "gunes.jpg": kaydet(resim(320, 200, gun), "jpeg", quality=85),
        "deniz.webp": kaydet(resim(240, 160, deniz), "webp", quality=80),
        "yaprak.png": kaydet(resim(96, 96, yaprak), "png"),
        "rozet.gif": gif(48, 48, [(255, 255, 255), (200, 30, 40), (30, 60, 200)],
                         lambda x, y: 1 if (x - 24) ** 2 + (y - 24) ** 2 < 400 else (2 if y > 40 else 0)),
        "odul.png": bomba(10000, 10000),
    }
    json.dump({ad: base64.b64encode(b).decode() for ad, b in dosyalar.items()}, sys.stdout, indent=1)


main()
