#!/usr/bin/env python3
"""Independent property-list reader and writer for the interoperation tests.

Values travel in a canonical JSON form: ["dict", [[key, value], ...]],
["array", [value, ...]], ["string" | "integer" | "real" | "date", text],
["true"], ["false"].

  plist_interop.py load FILE
      Reads FILE (XML or binary) with plistlib and prints its canonical form.
  plist_interop.py etree LAYOUT VALUE_JSON_FILE OUT_FILE
      Writes the value as XML with xml.etree.ElementTree, in LAYOUT
      ("spaces", "flat" or "crlf"), after the prologue of form A.
"""
import datetime
import json
import plistlib
import sys
import xml.etree.ElementTree as ET

DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>'
DOCTYPE = '<!DOCTYPE plist PUBLIC "-//Vek Computer//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd">'


def canonical(value):
    if isinstance(value, dict):
        return ["dict", [[k, canonical(v)] for k, v in value.items()]]
    if isinstance(value, list):
        return ["array", [canonical(v) for v in value]]
    if isinstance(value, bool):
        return ["true"] if value else ["false"]
    if isinstance(value, int):
        return ["integer", str(value)]
    if isinstance(value, float):
        return ["real", repr(value)]
    if isinstance(value, str):
        return ["string", value]
    if isinstance(value, datetime.datetime):
        return ["date", value.strftime("%Y-%m-%dT%H:%M:%SZ")]
    raise TypeError("no canonical form for %r" % (value,))


def element(value):
    kind = value[0]
    node = ET.Element(kind)
    if kind == "dict":
        for key, item in value[1]:
            ET.SubElement(node, "key").text = key
            node.append(element(item))
    elif kind == "array":
        for item in value[1]:
            node.append(element(item))
    elif kind not in ("true", "false"):
        node.text = value[1]
    return node


def crlf_layout(root):
    """Ends the indentation's lines with CR LF; the texts of values keep theirs."""
    for node in root.iter():
        if len(node) and node.text:
            node.text = node.text.replace("\n", "\r\n")
        if node.tail:
            node.tail = node.tail.replace("\n", "\r\n")


def etree_text(value, layout):
    root = ET.Element("plist", version="1.0")
    root.append(element(value))
    if layout == "spaces":
        ET.indent(root, space="  ")
    elif layout == "crlf":
        ET.indent(root, space="\t")
        crlf_layout(root)
    body = ET.tostring(root, encoding="unicode", short_empty_elements=False)
    # The property-list format knows booleans only as empty-element tags.
    body = body.replace("<true></true>", "<true/>").replace("<false></false>", "<false/>")
    if layout == "flat":
        return DECLARATION + DOCTYPE + body
    end = "\r\n" if layout == "crlf" else "\n"
    return DECLARATION + end + DOCTYPE + end + body + end


def main(argv):
    if len(argv) == 3 and argv[1] == "load":
        with open(argv[2], "rb") as f:
            value = plistlib.load(f)
        sys.stdout.write(json.dumps(canonical(value)))
        return 0
    if len(argv) == 5 and argv[1] == "etree":
        with open(argv[3], encoding="utf-8") as f:
            value = json.load(f)
        with open(argv[4], "wb") as f:
            f.write(etree_text(value, argv[2]).encode("utf-8"))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
