#!/usr/bin/env python3
"""Reads a diagnostics profile with plistlib and compares it with what a test expects.

  profile_check.py PROFILE_FILE EXPECTED_JSON_FILE
      PROFILE_FILE holds the profile text as the tool sent it (no final NUL).
      EXPECTED_JSON_FILE holds a JSON object whose key order is the order the
      profile's keys must stand in; its values are strings, arrays and
      objects, compared in order and by type (an integer in the profile is not
      the string of its digits). Prints every difference; exits 1 when there
      is one, 0 otherwise.
  profile_check.py --self-test
      Checks the comparison on documents written here by hand.
"""
import json
import plistlib
import sys


def differences(expected, actual, path):
    """Every difference between the two values, as readable lines."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return ["%s: expected a dictionary, found %r" % (path, actual)]
        if list(expected) != list(actual):
            return ["%s: keys %r, expected %r" % (path, list(actual), list(expected))]
        found = []
        for key in expected:
            found += differences(expected[key], actual[key], "%s/%s" % (path, key))
        return found
    if isinstance(expected, list):
        if not isinstance(actual, list):
            return ["%s: expected an array, found %r" % (path, actual)]
        if len(expected) != len(actual):
            return ["%s: %d elements, expected %d" % (path, len(actual), len(expected))]
        found = []
        for i, (e, a) in enumerate(zip(expected, actual)):
            found += differences(e, a, "%s[%d]" % (path, i))
        return found
    if type(expected) is not type(actual) or expected != actual:
        return ["%s: %r, expected %r" % (path, actual, expected)]
    return []


def check(profile, expected):
    """The differences of the profile text (bytes) from the expected value."""
    if profile.endswith(b"\0"):
        return ["the profile text ends with a NUL"]
    try:
        value = plistlib.loads(profile, fmt=plistlib.FMT_XML)
    except Exception as error:  # plistlib raises several kinds
        return ["plistlib cannot read the profile: %s" % error]
    return differences(expected, value, "")


SELF_TEST_TEXT = b"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Vek Computer//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
\t<key>MLB_SN</key>
\t<string>C02</string>
\t<key>HARD_DRIVE</key>
\t<array>
\t\t<dict>
\t\t\t<key>MODEL</key>
\t\t\t<string>A &amp; B &lt;1&gt;</string>
\t\t</dict>
\t</array>
\t<key>GPU</key>
\t<array/>
\t<key>COUNT</key>
\t<integer>3</integer>
</dict>
</plist>
"""


def self_test():
    good = {"MLB_SN": "C02", "HARD_DRIVE": [{"MODEL": "A & B <1>"}], "GPU": [], "COUNT": 3}
    cases = [
        ("equal", SELF_TEST_TEXT, good, 0),
        ("final NUL", SELF_TEST_TEXT + b"\0", good, 1),
        ("order", SELF_TEST_TEXT, {"HARD_DRIVE": good["HARD_DRIVE"], "MLB_SN": "C02",
                                   "GPU": [], "COUNT": 3}, 1),
        ("value", SELF_TEST_TEXT, dict(good, MLB_SN="C03"), 1),
        ("string for integer", SELF_TEST_TEXT, dict(good, COUNT="3"), 1),
        ("missing element", SELF_TEST_TEXT, dict(good, GPU=[{"MODEL": "x"}]), 1),
        ("unreadable", b"<plist><dict>", good, 1),
    ]
    failed = 0
    for name, text, expected, wanted in cases:
        found = check(text, expected)
        if (len(found) > 0) != (wanted > 0):
            failed += 1
            print("self-test %s: %r" % (name, found))
    return 1 if failed else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        profile = f.read()
    with open(argv[2], encoding="utf-8") as f:
        expected = json.load(f)
    found = check(profile, expected)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
