#!/usr/bin/env python3
"""The battery verdict worked out apart from the tool, for its tests to agree with.

  battery_verdict_reference.py --grid
      Prints one tab-separated row per input combination: the inputs (f,
      full, self, cycles, ra, qmax), then the code, the status word, the
      description, the "Battery Test" RESULT status (0 Passed, 2 Failed) and
      1 when the code counts as a consumed battery, else 0.
  battery_verdict_reference.py --self-test
      Checks the reference on cases typed here by hand.

Inputs: f is the full-charge capacity in hundredths of a percent (-1
missing, -2 a ratio failure); full and self are 1 or 0; cycles is the cycle
count against a design cycle count of 300 ("below", "equal", "above", or
"cycles-missing" and "design-missing"); ra is the Ra-table test's outcome
("none": the test does not run on this board) and qmax the QMAX test's
("not-eligible": the machine has none). Each row starts from a fresh run: no
earlier code, nothing sent yet.
"""
import itertools
import sys

DESIGN = 300
CYCLES = {
    "below": (299, DESIGN),
    "equal": (300, DESIGN),
    "above": (301, DESIGN),
    "cycles-missing": (-1, DESIGN),
    "design-missing": (299, -1),
}
GRID_F = (-2, -1, 0, 7999, 8000, 9000)
GRID_RA = ("none", "pass", "negative", "positive", "communication")
GRID_QMAX = ("not-eligible", "pass", "fail")

SHUTDOWN_AND_LESS = ("[%d] Possible sudden shutdown condition found and %sbattery may hold less "
                     "charge than desired.")
SHUTDOWN = "[%d] Possible sudden shutdown condition found%s."
FAILED = "[%d] %sattery failed."
FAILED_AND_LESS = "[%d] %sattery failed and may hold less charge than desired."
SOME_VALUES = "[%d] Unable to get some %sbattery values."
WONT_CHARGE = "[%d] %sattery won't charge."
WONT_CHARGE_AND_LESS = "[%d] %sattery won't charge and may hold less charge than desired."

# code: (description, fill); the fill's two texts are (cycle-consumed, not).
WORD = ("consumed ", "")
CAPITAL = ("Consumed b", "B")
SUFFIX = ("; consumed", "")
DESCRIPTIONS = {
    0: ("No problems found.", None),
    1: ("[1] No Battery Found", None),
    2: (SOME_VALUES, WORD),
    3: (FAILED, CAPITAL),
    4: (FAILED, CAPITAL),
    5: ("[%d] %sattery OK, but may hold less charge than desired.", CAPITAL),
    6: (SOME_VALUES, WORD),
    7: (SHUTDOWN_AND_LESS, WORD),
    8: (SHUTDOWN_AND_LESS, WORD),
    9: (FAILED_AND_LESS, CAPITAL),
    10: (FAILED, CAPITAL),
    11: (FAILED, CAPITAL),
    12: (SHUTDOWN_AND_LESS, WORD),
    13: (SHUTDOWN_AND_LESS, WORD),
    14: (WONT_CHARGE, CAPITAL),
    15: (FAILED_AND_LESS, CAPITAL),
    16: (FAILED, CAPITAL),
    17: (FAILED, CAPITAL),
    18: (FAILED, CAPITAL),
    19: (SHUTDOWN, SUFFIX),
    20: (SHUTDOWN, SUFFIX),
    21: (WONT_CHARGE, CAPITAL),
    22: (SHUTDOWN, SUFFIX),
    23: (SHUTDOWN, SUFFIX),
    24: (WONT_CHARGE_AND_LESS, CAPITAL),
    25: (WONT_CHARGE_AND_LESS, CAPITAL),
    26: (SHUTDOWN_AND_LESS, WORD),
    27: (SHUTDOWN_AND_LESS, WORD),
    28: (SHUTDOWN, SUFFIX),
    29: (SHUTDOWN, SUFFIX),
    30: ("[30] Locked Battery Found", None),
}
CONSUMED_CODES = {4, 5, 6, 9, 10, 11, 12, 13, 14, 22, 23, 24, 26, 28}


def description(code, cycle_consumed):
    text, fill = DESCRIPTIONS[code]
    if fill is None:
        return text
    return text % (code, fill[0] if cycle_consumed else fill[1])


def decide(f, full, self_good, cycles, design, ra, qmax):
    """The code the tree gives a fresh run."""
    p = int(f / 100)  # truncated toward zero
    cycle_data = cycles != -1 and design != -1
    consumed = cycle_data and cycles >= design

    # Each deep check either gives its code (and the tree ends) or None.
    def ra_check(negative, positive):
        if ra in ("negative", "communication"):
            return negative
        if ra == "positive":
            return positive
        return None

    def qmax_check(code):
        return code if qmax == "fail" else None

    def deep(negative, positive, qmax_code, otherwise):
        code = ra_check(negative, positive)
        if code is None:
            code = qmax_check(qmax_code)
        return otherwise if code is None else code

    if f < 0 or not cycle_data:
        if not self_good or f == -2:
            if f == -2:
                return 10 if consumed else 18
            return 6 if consumed else 2
        if consumed:
            return deep(22, 23, 28, 0)
        return deep(19, 20, 29, 0)
    if consumed and p <= 79:
        if self_good and p > 0:
            return deep(12, 13, 26, 5)
        return 9 if not self_good else 11
    if consumed:
        if not self_good:
            return 4
        if not full:
            return 10
        return deep(22, 23, 28, 0)
    if p <= 79:
        if self_good and p > 0:
            return deep(7, 8, 27, 3)
        return 15 if not self_good else 16
    if not self_good:
        return 17
    if not full:
        return 18
    return deep(19, 20, 29, 0)


def outcome(code, cycles, design):
    """(code, status word, description, RESULT status, consumed) of a code."""
    cycle_consumed = cycles != -1 and design != -1 and cycles >= design
    if code == 0:
        status, text = "Good", "No problems found."
    else:
        status = "Consumed" if cycle_consumed else "Bad"
        text = description(code, cycle_consumed)
    result_status = 0 if code in (0, 5) else 2
    return (code, status, text, result_status, 1 if code in CONSUMED_CODES else 0)


def grid():
    for f, full, self_good, cycles_name, ra, qmax in itertools.product(
            GRID_F, (1, 0), (1, 0), CYCLES, GRID_RA, GRID_QMAX):
        cycles, design = CYCLES[cycles_name]
        code = decide(f, full, self_good, cycles, design, ra, qmax)
        yield (f, full, self_good, cycles_name, ra, qmax) + outcome(code, cycles, design)


def self_test():
    failures = []

    def expect(name, got, wanted):
        if got != wanted:
            failures.append("%s: got %r, wanted %r" % (name, got, wanted))

    # Ratio failures decide by the cycles alone, whatever the self status.
    for self_good in (1, 0):
        expect("ratio failure, consumed", decide(-2, 0, self_good, 300, 300, "pass", "pass"), 10)
        expect("ratio failure, not consumed", decide(-2, 0, self_good, 50, 300, "pass", "pass"), 18)
    expect("ratio failure, cycles missing", decide(-2, 0, 1, -1, 300, "pass", "pass"), 18)
    # Self good, design capacity missing, on a QMAX machine.
    expect("f missing, QMAX fails", decide(-1, 1, 1, 50, 300, "pass", "fail"), 29)
    expect("f missing, negative Ra", decide(-1, 1, 1, 50, 300, "negative", "fail"), 19)
    expect("f missing, self bad", decide(-1, 1, 0, 50, 300, "pass", "pass"), 2)
    expect("f missing, self bad, consumed", decide(-1, 1, 0, 400, 300, "pass", "pass"), 6)
    # The two sides of the capacity rule.
    expect("79 percent", decide(7999, 1, 1, 50, 300, "pass", "pass"), 3)
    expect("80 percent", decide(8000, 1, 1, 50, 300, "pass", "pass"), 0)
    expect("consumed at 50 percent", outcome(decide(5000, 1, 1, 300, 300, "pass", "pass"), 300, 300),
           (5, "Consumed", "[5] Consumed battery OK, but may hold less charge than desired.", 0, 1))
    expect("no charge", decide(0, 1, 1, 50, 300, "pass", "pass"), 16)
    expect("positive Ra, consumed, low", decide(5000, 1, 1, 300, 300, "positive", "fail"), 13)
    expect("QMAX, not consumed, low", decide(5000, 1, 1, 50, 300, "none", "fail"), 27)
    expect("not full, consumed", decide(9000, 0, 1, 301, 300, "pass", "pass"), 10)
    # Missing cycle data is never consumed, and a clean verdict then reads Good.
    expect("cycles missing, nothing found", outcome(decide(9000, 1, 1, -1, 300, "pass", "pass"), -1, 300),
           (0, "Good", "No problems found.", 0, 0))
    expect("design missing, Ra", outcome(decide(9000, 1, 1, 400, -1, "negative", "pass"), 400, -1),
           (19, "Bad", "[19] Possible sudden shutdown condition found.", 2, 0))
    expect("fills, not consumed", [description(c, False) for c in (2, 3, 19)],
           ["[2] Unable to get some battery values.", "[3] Battery failed.",
            "[19] Possible sudden shutdown condition found."])
    expect("fills, consumed", [description(c, True) for c in (7, 24, 28)],
           ["[7] Possible sudden shutdown condition found and consumed battery may hold less "
            "charge than desired.",
            "[24] Consumed battery won't charge and may hold less charge than desired.",
            "[28] Possible sudden shutdown condition found; consumed."])
    rows = list(grid())
    expect("codes the tree gives", sorted({row[6] for row in rows}),
           [0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 22, 23, 26, 27, 28,
            29])
    for line in failures:
        print(line)
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if argv[1:] == ["--grid"]:
        for row in grid():
            print("\t".join(str(value) for value in row))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
