#!/usr/bin/env python3
"""An independent writer of receipts and validation codes, for the tests.

Usage: validation_code_reference.py SERIAL CODE VALUE STAMP [SERIAL CODE VALUE STAMP ...]
Prints one line per input: the receipt, a tab, the validation code.
"""
import sys

ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"
ALIASES = {"I": "1", "i": "1", "L": "1", "l": "1", "O": "0", "o": "0", "U": "2", "u": "2"}


def digit(c):
    """The value of an alphabet character in either case, 0 for anything else."""
    i = ALPHABET.find(c.upper())
    return max(i, 0)


def receipt_words(serial, code, value, stamp):
    """Words 0 upward (before rotation) and their widths in bits."""
    code_bits = 0
    for k, c in enumerate(code[:3]):
        code_bits |= digit(ALIASES.get(c, c)) << (5 * k)
    words = [stamp, code_bits, value | digit(serial[-1]) << 10]
    widths = [15, 15, 15]
    rest = serial[:-1]
    while rest:
        group, rest = rest[-3:], rest[:-3]
        words.append(sum(digit(c) << (5 * k) for k, c in enumerate(group)))
        widths.append(5 * len(group))
    return words, widths


def receipt(serial, code, value, stamp):
    words, widths = receipt_words(serial, code, value, stamp)
    # The chain as one number, word 0 lowest, rotated left by one bit.
    total = sum(widths)
    chain, shift = 0, 0
    for word, width in zip(words, widths):
        chain |= word << shift
        shift += width
    chain = ((chain << 1) | (chain >> (total - 1))) & ((1 << total) - 1)
    text = ""
    shift = total
    for width in reversed(widths):
        shift -= width
        word = (chain >> shift) & ((1 << width) - 1)
        text += "".join(ALPHABET[(word >> (5 * k)) & 31] for k in range(width // 5))
    return text


def validation_code(serial, code, value, stamp):
    value_digits = ALPHABET[value & 31] + (ALPHABET[(value >> 5) & 31] if value > 31 else "")
    return "%s-%s-%s" % (code, receipt(serial, code, value, stamp), value_digits)


def main(args):
    if not args or len(args) % 4:
        sys.exit(__doc__)
    for i in range(0, len(args), 4):
        serial, code, value, stamp = args[i], args[i + 1], int(args[i + 2]), int(args[i + 3])
        print("%s\t%s" % (receipt(serial, code, value, stamp),
                          validation_code(serial, code, value, stamp)))


if __name__ == "__main__":
    main(sys.argv[1:])
