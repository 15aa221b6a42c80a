#!/usr/bin/env python3
"""Writes volume-record.hex: the 1,047-byte host volume record GetVolumes is
to give for the test volume of FileServicesTest (a decomposed "Cafe" with an
acute accent on a camera card, not mounted), packed field by field at the
record's offsets, 32 bytes a line in hex.

Run it from this folder: python3 volume_record.py
"""
import struct

RECORD_SIZE = 1047
FREE_BYTES = 8      # u64
TOTAL_BYTES = 16    # u64
MOUNTED = 24        # u8
MEDIA_TYPE = 26     # u8
NAME = 282          # 255 bytes, 8-bit
NAME_UTF16 = 537    # 255 UTF-16 units, little-endian

record = bytearray(RECORD_SIZE)
struct.pack_into("<Q", record, FREE_BYTES, 1500000000000)
struct.pack_into("<Q", record, TOTAL_BYTES, 2000398934016)
struct.pack_into("<B", record, MOUNTED, 0)
struct.pack_into("<B", record, MEDIA_TYPE, 4)
struct.pack_into("<255s", record, NAME, "Caf\u00e9".encode("latin-1"))
units = [0x43, 0x61, 0x66, 0x65, 0x0301]  # "Cafe" and a combining acute accent
struct.pack_into("<%dH" % len(units), record, NAME_UTF16, *units)

with open("volume-record.hex", "w") as out:
    for start in range(0, RECORD_SIZE, 32):
        out.write(record[start:start + 32].hex() + "\n")
