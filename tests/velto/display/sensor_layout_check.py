#!/usr/bin/env python3
"""Checks the layout of Velto's sensor window on screens the emulator wrote.

  sensor_layout_check.py CASES_JSON
      CASES_JSON holds a list of cases, each {"name": ..., "screen":
      SCREEN_TXT, "title": WINDOW_TITLE} and optionally "scroll": true or
      false. SCREEN_TXT is a screen.txt as the emulator writes it (indented
      lines `KIND X,Y WxH "text" ...` with absolute rectangles, children two
      blanks deeper than their parent); the sensor window is the shown
      'WIN_' titled WINDOW_TITLE. Its OK button is the 'BTTN' reading "**OK"
      (with the ring around it when it has one), its content begins at the
      'STAT' reading "Number Of Sensors: N", and its boxes are the 'GRPB's
      below that label, in the window or in a 'SCR_' of it; a box's rows are
      its children. Reported, one line each and under the case's name: a
      window off the screen; a box or a scroll area outside the window or
      not above the OK button; a box in a scroll area that starts above or
      left of it (its content may run on to the right and down, where the
      area scrolls); two boxes on each other; a row control outside its box;
      a scroll area not at (16, label y + 46) in the window, width - 36
      wide and reaching to 16 above the OK button, or without the flags
      0x60000000; a scroll area where "scroll" says there is none, or none
      where it says there is one. Exits 1 when anything is reported, 0
      otherwise.
  sensor_layout_check.py --self-test
      Checks the checks on screens written here by hand.
"""
import json
import re
import sys

LINE = re.compile(r'^( *)(\S{4}) (-?\d+),(-?\d+) (\d+)x(\d+) "((?:[^"\\]|\\.)*)"(.*)$')
COUNT_LABEL = "Number Of Sensors: "
OK_TEXT = "**OK"
SCROLL_FLAGS = "0x60000000"
# Where the scroll area stands: 16 in, 16 below the line under the count
# label (which stands 30 below it), 36 narrower than the window, and ending
# 16 above the OK button.
SCROLL_X = 16
SCROLL_BELOW_LABEL = 46
SCROLL_WIDTH_LESS = 36
SCROLL_ABOVE_BUTTON = 16


class Control:
    def __init__(self, kind, x, y, width, height, text, rest, depth):
        self.kind, self.text, self.rest, self.depth = kind, text, rest, depth
        self.x, self.y, self.width, self.height = x, y, width, height
        self.children = []
        self.parent = None

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def describe(self):
        return '%s %d,%d %dx%d "%s"' % (self.kind, self.x, self.y, self.width, self.height,
                                         self.text)


def unquote(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1),
                                                                              m.group(1)), text)


def parse(screen_text):
    """The screen's size and its top-level controls, each with its children."""
    lines = screen_text.splitlines()
    size = re.match(r"screen (\d+)x(\d+)", lines[0]) if lines else None
    if not size:
        raise ValueError("screen.txt does not start with the screen line")
    roots, stack = [], []
    for number, line in enumerate(lines[1:], 2):
        if not line.strip():
            continue
        m = LINE.match(line)
        if not m:
            raise ValueError("line %d is not a control: %r" % (number, line))
        depth = len(m.group(1)) // 2
        c = Control(m.group(2), int(m.group(3)), int(m.group(4)), int(m.group(5)),
                    int(m.group(6)), unquote(m.group(7)), m.group(8), depth)
        while stack and stack[-1].depth >= depth:
            stack.pop()
        if stack:
            c.parent = stack[-1]
            stack[-1].children.append(c)
        else:
            roots.append(c)
        stack.append(c)
    return (int(size.group(1)), int(size.group(2))), roots


def walk(control):
    yield control
    for child in control.children:
        yield from walk(child)


def inside(inner, outer):
    return (inner.x >= outer.x and inner.y >= outer.y and inner.right <= outer.right
            and inner.bottom <= outer.bottom)


def overlap(a, b):
    return a.x < b.right and b.x < a.right and a.y < b.bottom and b.y < a.bottom


def check(screen_text, title, scroll_wanted=None):
    """Every fault of the sensor window on this screen, as readable lines."""
    (screen_width, screen_height), roots = parse(screen_text)
    windows = [c for c in roots if c.kind == "WIN_" and c.text == title]
    if len(windows) != 1:
        return ["%d shown windows titled %r" % (len(windows), title)]
    window = windows[0]
    faults = []
    if window.x < 0 or window.y < 0 or window.right > screen_width or \
            window.bottom > screen_height:
        faults.append("the window %s is off the %dx%d screen"
                      % (window.describe(), screen_width, screen_height))
    buttons = [c for c in walk(window) if c.kind == "BTTN" and c.text == OK_TEXT]
    labels = [c for c in window.children if c.kind == "STAT" and c.text.startswith(COUNT_LABEL)]
    if len(buttons) != 1 or len(labels) != 1:
        return faults + ["%d OK buttons and %d count labels in the window"
                         % (len(buttons), len(labels))]
    button, label = buttons[0], labels[0]
    ok = button.parent if button.parent is not window and button.parent.kind == "BTTN" else button
    content_top = label.y

    scrolls = [c for c in window.children if c.kind == "SCR_"]
    if scroll_wanted is not None and bool(scrolls) != scroll_wanted:
        faults.append("%d scroll areas where %s wanted" % (len(scrolls),
                                                           "one is" if scroll_wanted else "none is"))
    for area in scrolls:
        place = (window.x + SCROLL_X, label.y + SCROLL_BELOW_LABEL,
                 window.width - SCROLL_WIDTH_LESS,
                 button.y - SCROLL_ABOVE_BUTTON - (label.y + SCROLL_BELOW_LABEL))
        if (area.x, area.y, area.width, area.height) != place:
            faults.append("the scroll area %s is not at %d,%d %dx%d" % ((area.describe(),) + place))
        if "flags=" + SCROLL_FLAGS not in area.rest:
            faults.append("the scroll area %s lacks the flags %s" % (area.describe(), SCROLL_FLAGS))
        if area.x < window.x or area.right > window.right or area.bottom > ok.y:
            faults.append("the scroll area %s is not inside the window above the OK button"
                          % area.describe())

    boxes = []
    for c in window.children:
        if c.kind == "GRPB" and c.y > content_top:
            boxes.append((c, None))
        elif c.kind == "SCR_":
            boxes.extend((b, c) for b in c.children if b.kind == "GRPB")
    for box, area in boxes:
        if area is None:
            if box.x < window.x or box.y < window.y or box.right > window.right or \
                    box.bottom > ok.y:
                faults.append("the box %s is not inside the window above the OK button"
                              % box.describe())
        elif box.x < area.x or box.y < area.y:
            faults.append("the box %s starts outside its scroll area %s"
                          % (box.describe(), area.describe()))
        for row in box.children:
            for part in walk(row):
                if not inside(part, box):
                    faults.append("the row control %s is outside its box %s"
                                  % (part.describe(), box.describe()))
    for i, (a, _) in enumerate(boxes):
        for b, _ in boxes[i + 1:]:
            if overlap(a, b):
                faults.append("the boxes %s and %s lie on each other" % (a.describe(), b.describe()))
    return faults


# ---- The self-test: screens written by hand ---------------------------------------------------

def screen(window_lines, width=1024, height=768):
    return "\n".join(["screen %dx%d back=000000" % (width, height)] + window_lines) + "\n"


def window_lines(x=100, y=20, width=600, height=700, content=()):
    """A sensor window with its OK button 60 above its bottom and the count
    label at y 72 in it. Content lines stand one level below the window, each
    deeper line a child of the line above it, and give rectangles relative
    to their parent."""
    lines = ['  WIN_ %d,%d %dx%d "Sensors" font=system' % (x, y, width, height),
             '    GRPB %d,%d %dx4 "" font=system16' % (x + 16, y + 56, width - 129),
             '    STAT %d,%d 250x20 "Number Of Sensors: 3" font=system16' % (x + 16, y + 72),
             '    BTTN %d,%d 89x35 "" font=default12' % (x + width - 101, y + height - 63),
             '      BTTN %d,%d 82x28 "**OK" font=default12' % (x + width - 98, y + height - 60)]
    origins = [(x, y)]  # of the parents, by depth
    for line in content:
        m = LINE.match(line)
        depth = len(m.group(1)) // 2
        del origins[depth + 1:]
        left, top = origins[depth]
        at = (left + int(m.group(3)), top + int(m.group(4)))
        origins.append(at)
        lines.append("  " * (depth + 2) + '%s %d,%d %sx%s "%s"%s'
                     % ((m.group(2),) + at + (m.group(5), m.group(6), m.group(7), m.group(8))))
    return lines


def box(x, y, width, height, title="Temperature (C)", rows=((8, 32),)):
    """A box and its rows at (row x, row y) in it: a name label 100 wide and a
    value 110 wide 124 further right."""
    lines = ['GRPB %d,%d %dx%d "%s" font=system16' % (x, y, width, height, title)]
    for row_x, row_y in rows:
        lines.append('  STAT %d,%d 100x20 "Place:" font=system16' % (row_x, row_y))
        lines.append('  STAT %d,%d 110x20 "41.5" font=system16' % (row_x + 124, row_y))
    return lines


def scroll(x=16, y=118, width=564, height=506, flags=SCROLL_FLAGS, boxes=()):
    lines = ['SCR_ %d,%d %dx%d "" flags=%s' % (x, y, width, height, flags)]
    for b in boxes:
        lines.extend("  " + line for line in b)
    return lines


def self_test():
    left = box(24, 102, 242, 90)
    right = box(338, 102, 242, 90, "Current (A)")
    # A 600 x 700 window at (100, 20): OK button at y 640 in it, count label at
    # 72, so a scroll area stands at (16, 118), 564 wide and 506 high.
    good_scroll = scroll(boxes=[box(24, 2, 242, 600), box(290, 2, 242, 90, "Power (A)"),
                                box(556, 2, 242, 90, "Current (A)")])
    cases = [
        ("two boxes side by side", window_lines(content=left + right), None, 0),
        ("a box reaching to the OK button's ring", window_lines(content=box(24, 102, 242, 535)),
         None, 0),
        ("a box past the OK button", window_lines(content=left + box(338, 102, 242, 540)), None, 1),
        ("a box past the window's right edge", window_lines(content=box(380, 102, 242, 90)),
         None, 1),
        ("two boxes on each other", window_lines(content=left + box(200, 150, 242, 90)), None, 1),
        ("a row outside its box", window_lines(content=box(24, 102, 242, 90, rows=((8, 80),))),
         None, 1),
        ("a row past its box's right edge",
         window_lines(content=box(24, 102, 200, 90, rows=((8, 32),)) + right), None, 1),
        ("a window off the screen", window_lines(x=500, content=left), None, 1),
        ("boxes flowing in a scroll area", window_lines(content=good_scroll), True, 0),
        ("a scroll area 4 pixels right", window_lines(content=scroll(x=20)), None, 1),
        ("a scroll area too low", window_lines(content=scroll(y=130, height=494)), None, 1),
        ("a scroll area too wide", window_lines(content=scroll(width=580)), None, 1),
        ("a scroll area past the OK button", window_lines(content=scroll(height=530)), None, 1),
        ("a scroll area without its flags", window_lines(content=scroll(flags="0x00000000")),
         None, 1),
        ("a box above its scroll area", window_lines(content=scroll(boxes=[box(24, -4, 242, 90)])),
         None, 1),
        ("a scroll area that should not be there", window_lines(content=scroll()), False, 1),
        ("no scroll area where one should be", window_lines(content=left), True, 1),
        ("no sensor window", ['  WIN_ 0,0 600x400 "Status" font=system'], None, 1),
    ]
    failed = 0
    for name, lines, scroll_wanted, wanted in cases:
        found = check(screen(lines), "Sensors", scroll_wanted)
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
        with open(case["screen"], encoding="utf-8") as f:
            text = f.read()
        try:
            faults = check(text, case["title"], case.get("scroll"))
        except ValueError as error:
            faults = [str(error)]
        for line in faults:
            print("%s: %s" % (case["name"], line))
            reported += 1
    return 1 if reported else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
