#!/usr/bin/env python3
"""Pairs the start reports of Velto data logs with the RESULT lines that close them.

  pairing_check.py CASES_JSON
      CASES_JSON holds a list of cases, each {"name": ..., "log": DATA_LOG,
      "journal": JOURNAL, "dropped": [TEST_SEQ, ...]}: a data log as the tool
      wrote it, the run's journal.jsonl, and the starts the run closed
      without a line. A start report is a DATA line with "Start_Ts_Local"
      and "TEST_SEQ" columns; a RESULT line names the start it closes in its
      "TEST_SEQ" column. Reported, one line each and under the case's name:
      a RESULT line that closes no open start (or one already closed), a
      RESULT whose package, index, location or test key differs from its
      start's (a start without a location takes a RESULT at any; a
      tool-made verdict, key "ATN<id>", may close its module's aggregate
      start "FTN<id>"), a start left open that "dropped" does not name, a start named
      there that is not left open, and a console line of the start stack
      ("no open start report", "dropping the oldest") in the journal. Exits
      1 when anything is reported, 0 otherwise.
  pairing_check.py --self-test
      Checks the pairing on logs and journals written here by hand.
"""
import json
import sys

STACK_COMPLAINTS = ("no open start report", "dropping the oldest")


def column_after(columns, label):
    """The column that follows the first column reading label, or None."""
    for i in range(len(columns) - 1):
        if columns[i] == label:
            return columns[i + 1]
    return None


def head(columns):
    """Package, index, location and test key of a start or RESULT line."""
    return tuple(columns[1:5])


def closes(result_head, start_head):
    """The RESULT line may close the start: the same package, index and test
    key at the start's location (a start made before its location was known
    takes any), or a tool-made verdict closing its module's aggregate start
    of the same test id."""
    if start_head[2] == "":
        result_head = result_head[:2] + ("",) + result_head[3:]
    if result_head == start_head:
        return True
    key, start_key = result_head[3], start_head[3]
    return (result_head[:3] == start_head[:3] and key.startswith("ATN")
            and start_key.startswith("FTN") and key[3:] == start_key[3:])


def check(log_text, journal_text, dropped):
    """Every fault of the log and journal, as readable lines."""
    faults = []
    starts = {}  # sequence -> (line number, head)
    closed = set()
    for number, line in enumerate(log_text.split("\n"), 1):
        columns = line.split("\t")
        sequence = column_after(columns, "TEST_SEQ")
        if columns[0] == "DATA" and "Start_Ts_Local" in columns:
            if not sequence or sequence in starts:
                faults.append("line %d: a start report without a new TEST_SEQ" % number)
                continue
            starts[sequence] = (number, head(columns))
        elif columns[0] == "RESULT":
            if not sequence or sequence not in starts or sequence in closed:
                faults.append("line %d: a RESULT line closes no open start (TEST_SEQ %r)"
                              % (number, sequence))
                continue
            closed.add(sequence)
            start_line, start_head = starts[sequence]
            if not closes(head(columns), start_head):
                faults.append("line %d: the RESULT line %r closes the start of line %d %r"
                              % (number, head(columns), start_line, start_head))
    for sequence, (number, start_head) in starts.items():
        if sequence not in closed and sequence not in dropped:
            faults.append("line %d: start TEST_SEQ %s %r is left open"
                          % (number, sequence, start_head))
    for sequence in dropped:
        if sequence not in starts or sequence in closed:
            faults.append("TEST_SEQ %s is named as dropped but is not an open start" % sequence)
    for line in journal_text.splitlines():
        if not line.strip():
            continue
        event = json.loads(line)
        text = event.get("text", "")
        if event.get("event") == "console" and any(c in text for c in STACK_COMPLAINTS):
            faults.append("console: %s" % text)
    return faults


def start(sequence, package="Sensor", index="0", location="TC0P", key="TTN41"):
    return "\t".join(["DATA", package, index, location, key, "Start_Ts_Local",
                      "20140105_090307", "TEST_SEQ", sequence, "", ""])


def result(sequence, package="Sensor", index="0", location="TC0P", key="TTN41"):
    return "\t".join(["RESULT", package, index, location, key, "Unit_String", "Passed",
                      "Unit_Int", "0", "Unit_String", "Tesk", "Unit_String", "Sensor Test",
                      "End_Ts_Local", "20140105_090310", "TEST_SEQ", sequence,
                      "Elapsed_seconds", "3"])


def console(text):
    return json.dumps({"t": 1.0, "boot": 1, "event": "console", "text": text})


def self_test():
    header = "GENERAL\tVelto\t1.0.39v15"
    other_data = "DATA\tSensor\t0\tTC0P\tReading\tUnit_String\t41"
    nested = [start("0", "MLB", "", "", "FTN0"), start("1"), result("1"),
              result("0", "MLB", "", "", "FTN0")]
    cases = [
        ("paired", [header, start("0"), other_data, result("0")], [], [], 0),
        ("nested, newest first", nested, [], [], 0),
        ("a RESULT without TEST_SEQ", [start("0"), result("0"), result("")], [], [], 1),
        ("a RESULT of an unknown start", [start("0"), result("1")], [], [], 1),
        ("a start closed twice", [start("0"), result("0"), result("0")], [], [], 1),
        ("a RESULT of another test", [start("0"), result("0", key="TTN42")], [], [], 1),
        ("a RESULT of another package", [start("0"), result("0", package="Motor")], [], [], 1),
        ("a RESULT at another location", [start("0"), result("0", location="TC1P")], [], [], 1),
        ("a start without a location, its RESULT at one",
         [start("0", location=""), result("0")], [], [], 0),
        ("a start without a location, a RESULT of another test",
         [start("0", location=""), result("0", key="TTN42")], [], [], 1),
        ("a tool-made verdict closes its module's start",
         [start("0", key="FTN1"), result("0", key="ATN1")], [], [], 0),
        ("an aggregate verdict closes a tool-made start",
         [start("0", key="ATN1"), result("0", key="FTN1")], [], [], 1),
        ("a tool-made verdict of another test id",
         [start("0", key="FTN1"), result("0", key="ATN2")], [], [], 1),
        ("a tool-made verdict of a host test's start",
         [start("0", key="TTN1"), result("0", key="ATN1")], [], [], 1),
        ("a start left open", [start("0"), start("1"), result("1")], [], [], 1),
        ("a start named as dropped", [start("0"), start("1"), result("1")], [], ["0"], 0),
        ("a closed start named as dropped", [start("0"), result("0")], [], ["0"], 1),
        ("an unknown start named as dropped", [start("0"), result("0")], [], ["5"], 1),
        ("a start without TEST_SEQ", [start("")], [], [], 1),
        ("the stack found no start", [start("0"), result("0")],
         [console("Result for TTN41 with no open start report")], [], 1),
        ("the stack dropped a start", [start("0"), result("0")],
         [console("Start report with 3 open; dropping the oldest (TEST_SEQ 0)")], [], 1),
        ("other console lines", [start("0"), result("0")],
         [console("Didn't find [Camera] devices for package"),
          json.dumps({"t": 2.0, "boot": 1, "event": "test.start", "package": "Sensor"})], [], 0),
    ]
    failed = 0
    for name, lines, journal, dropped, wanted in cases:
        found = check("\n".join(lines) + "\n", "\n".join(journal) + "\n", dropped)
        if (len(found) > 0) != (wanted > 0):
            failed += 1
            print("self-test %s: %r" % (name, found))
    return 1 if failed else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        cases = json.load(f)
    reported = 0
    for case in cases:
        with open(case["log"], encoding="latin-1") as f:
            log_text = f.read()
        with open(case["journal"], encoding="utf-8") as f:
            journal_text = f.read()
        for line in check(log_text, journal_text, [str(s) for s in case.get("dropped", [])]):
            print("%s: %s" % (case["name"], line))
            reported += 1
    return 1 if reported else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
