/*
 * Prints parsed test definitions as text that tests can compare. DumpTdf writes both package
 * groups and then the file-wide records; DumpAttachment and AttachedTriples give narrower views of
 * which tests are tied to which devices. Small writers add one field each to a shared stream and
 * mostly leave out empty or zero values, so a missing key means an unset field. Nothing in the
 * records is changed, and devices are named through profile_dump.
 */
#include "TdfDump.h"

#include <algorithm>
#include <sstream>

#include "Emulator.h"
#include "ProfileDump.h"

namespace testing_support {

namespace {

// Takes the four bytes from the highest down, so 0x41424344 gives "ABCD". Zero bytes are kept, and
// the result always has four characters.
std::string Code(u32 code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text;
}

// Reads value[0] at once, so the value must not be null. The text is quoted but not escaped.
void Text(std::ostream &out, const char *key, const char *value) {
  if (value[0]) out << ' ' << key << "=\"" << value << '"';
}

// Zero is treated as unset, so a field that is really 0 cannot be told from one that was never
// filled.
void Number(std::ostream &out, const char *key, long long value) {
  if (value) out << ' ' << key << '=' << value;
}

// The ids 3 and 7 under the key "ids" print as ids=[3,7]. Unlike the other values, an id of 0
// inside the list is printed.
void Ids(std::ostream &out, const char *key, u8 count, const i16 *ids) {
  if (!count) return;
  out << ' ' << key << "=[";
  for (u8 i = 0; i < count; ++i) out << (i ? "," : "") << ids[i];
  out << ']';
}

// Action parameters: number, text and name when set.
void Params(std::ostream &out, const char *key, u8 count, const ActionParameters *params) {
  // The position is part of the key, so skipping an empty entry does not renumber the rest: with
  // only the third entry set to 5, the output is param2={5}.
  for (u8 i = 0; i < count; ++i) {
    const ActionParameters &p = params[i];
    if (!p.number && !p.text[0] && !p.name[0]) continue;
    out << ' ' << key << int(i) << "={" << p.number;
    if (p.text[0]) out << " text=\"" << p.text << '"';
    if (p.name[0]) out << " name=\"" << p.name << '"';
    out << '}';
  }
}

// A dialog is left out only when it is neither defined nor given a variation. One with a variation
// but no definition still prints, showing "defined 0".
void Dialog(std::ostream &out, const char *key, const DialogSpec &d) {
  if (!d.defined && !d.variation) return;
  out << ' ' << key << "={variation " << d.variation << " defined " << int(d.defined) << " message "
      << d.descriptionIndex << " title " << d.titleIndex;
  if (d.messageNumber) out << " number " << d.messageNumber;
  if (d.hasActions) out << " hasActions";
  if (d.hasMessage) out << " titleIsMessage";
  if (d.mergeType) out << " merge " << d.mergeType;
  if (d.loopType) out << " loop " << d.loopType;
  // The button names the variation's shape expects.
  static const int kButtons[11] = {0, 0, 0, 0, 0, 1, 2, 3, 0, 3, 3};
  // Variations from 12 up repeat the shapes from 0: 17 becomes shape 5 and has one button, 18
  // becomes shape 6 and has two. Variation 11 is not shifted and lies outside the table, so the
  // range check gives it no buttons, as it does for 23 and above.
  int shape = d.variation > 11 ? d.variation - 12 : d.variation;
  int buttons = shape >= 0 && shape < 11 ? kButtons[shape] : 0;
  if (buttons) {
    out << " buttons [";
    for (int i = 0; i < buttons; ++i) out << (i ? "," : "") << d.buttonNameIndex[i];
    out << ']';
  }
  // Actions are numbered from 1 and keep their number when an earlier one is 0, so a lone second
  // action prints as action2.
  for (int i = 0; i < 3; ++i)
    if (d.actionIds[i]) out << " action" << i + 1 << ' ' << d.actionIds[i];
  out << '}';
}

// Action parameters with their dialogs.
void FullParams(std::ostream &out, const char *key, u8 count, const ActionParameters *params) {
  // The plain values of all entries come first, then the dialogs. An entry that Params skips as
  // empty can still show a dialog, under a key such as param0.dialog.
  Params(out, key, count, params);
  for (u8 i = 0; i < count; ++i) {
    std::string name = std::string(key) + std::to_string(i);
    Dialog(out, (name + ".dialog").c_str(), params[i].dialog);
    Dialog(out, (name + ".postDialog").c_str(), params[i].postDialog);
  }
}

// A null rule array prints "alone", while an array with a count of 0 prints nothing, so the two
// cases stay distinct.
void Rules(std::ostream &out, const StringChangeList &list) {
  if (!list.rules) {
    out << " alone";
    return;
  }
  for (u16 i = 0; i < list.count; ++i) {
    const StringChangeRule &r = list.rules[i];
    out << " {";
    // A rule with a table reference prints only that reference, not its value and replacement.
    // Otherwise a negated rule for A with number 2 and replacement B prints as {!"A"<2 -> "B"};
    // the flags below are added in either case.
    if (r.tableRef) {
      out << "table " << r.tableRef;
    } else {
      out << (r.wantMatch ? "" : "!") << '"' << r.value << '"';
      if (r.number) out << '<' << r.number;
      out << " -> \"" << r.replacement << '"';
    }
    if (r.appendVal) out << " append-val";
    if (r.propertyVal) out << " property-val";
    if (r.replaceResult) out << " replace-result";
    out << '}';
  }
}

// The last test 0xFFFF stands for a range without an end: 2 and 0xFFFF give "2..open", 2 and 5
// give "2..5".
std::string Range(u16 first, u16 last) {
  return last == 0xFFFF ? std::to_string(first) + "..open"
                        : std::to_string(first) + ".." + std::to_string(last);
}

// Package-level records, a line each, under the package's line.
void PackageDetails(std::ostream &out, const TdfPackage &p) {
  for (u8 i = 0; i < p.uiName.listCount; ++i) {
    out << "  uiName " << p.uiName.lists[i].property << ':';
    Rules(out, p.uiName.lists[i]);
    out << '\n';
  }
  // The owner is stored one higher than the number printed, so that 0 can mean no owner. A stored
  // 3 prints as boundBy=2.
  if (p.ownerPackage) {
    out << "  boundBy=" << p.ownerPackage - 1 << " word=\"" << p.bindWord << "\" group=\""
        << p.groupName << '"';
    if (p.rangeCount) {
      out << " ranges=[";
      for (u8 i = 0; i < p.rangeCount; ++i) {
        // A single value and a range differ by the flag, not by comparing the ends, so 1 to 4
        // followed by 7 prints as ranges=[1:4,7].
        const BindRange &r = p.ranges[i];
        out << (i ? "," : "") << r.first;
        if (r.isRange) out << ':' << r.last;
      }
      out << ']';
    }
    out << '\n';
  }
  if (p.bindCount) {
    out << "  binds=[";
    for (u16 i = 0; i < p.bindCount; ++i) out << (i ? "," : "") << p.binds[i];
    out << "]\n";
  }
  // The two dialog lists share a record type and one loop; the key in front tells them apart in
  // the output.
  const struct {
    const char *key;
    u16 count;
    const GroupDialog *dialogs;
  } dialogs[] = {{"preDialog", p.preDialogCount, p.preDialogs},
                 {"postDialog", p.postDialogCount, p.postDialogs}};
  for (const auto &list : dialogs) {
    for (u16 i = 0; i < list.count; ++i) {
      const GroupDialog &gd = list.dialogs[i];
      out << "  " << list.key << " tests " << Range(gd.firstTest, gd.lastTest);
      Dialog(out, "dialog", gd.dialog);
      out << '\n';
    }
  }
  // The three action lists are handled the same way. Each entry has one count for both its ids and
  // its parameters, so the two arrays run in parallel.
  const struct {
    const char *key;
    u16 count;
    const GroupActions *actions;
  } actions[] = {{"preActions", p.preActionCount, p.preActions},
                 {"preTestActions", p.preTestActionCount, p.preTestActions},
                 {"postActions", p.postActionCount, p.postActions}};
  for (const auto &list : actions) {
    for (u16 i = 0; i < list.count; ++i) {
      const GroupActions &ga = list.actions[i];
      out << "  " << list.key << " tests " << Range(ga.firstTest, ga.lastTest);
      Ids(out, "ids", ga.count, ga.ids);
      FullParams(out, "param", ga.count, ga.params);
      out << '\n';
    }
  }
  for (u16 i = 0; i < p.dontTestCount; ++i) {
    const DontTestEntry &e = p.dontTests[i];
    out << "  dontTest " << (e.wantMatch ? "" : "!") << e.property << '=';
    // Only the member chosen by the flag is printed; the quotes show that a comparison is made as
    // text.
    if (e.compareAsString)
      out << '"' << e.compareString << '"';
    else
      out << e.value;
    out << '\n';
  }
  for (u8 i = 0; i < p.testQueryCount; ++i) {
    out << "  query" << int(i) << " type " << p.testQueries[i].type;
    // A query holds a single parameter record, passed as an array of one, so its key is always
    // param0.
    FullParams(out, "param", 1, &p.testQueries[i].params);
    out << '\n';
  }
}

// Names are optional in an entry: a named one prints as name="text", an unnamed one as the text
// alone. An empty list leaves no line.
void StringList(std::ostream &out, const char *key, const DialogStringList &list) {
  if (!list.count) return;
  out << key << (list.enumerated ? " enumerated:" : ":");
  for (u16 i = 0; i < list.count; ++i) {
    out << ' ';
    if (list.entries[i].name[0]) out << list.entries[i].name << '=';
    out << '"' << list.entries[i].text << '"';
  }
  out << '\n';
}

// The records of the whole file that no package holds.
void FileRecords(std::ostream &out, const TdfGlobals &t) {
  if (t.saValidTestTotal) out << "saValidTestTotal=" << t.saValidTestTotal << '\n';
  if (t.seValidTestTotal) out << "seValidTestTotal=" << t.seValidTestTotal << '\n';
  if (t.customActionCount) {
    out << "customActions:";
    for (u16 i = 0; i < t.customActionCount; ++i) out << ' ' << t.customActionNames[i];
    out << '\n';
  }
  StringList(out, "buttonNames", t.buttonNames);
  StringList(out, "dialogDescriptions", t.dialogDescriptions);
  StringList(out, "dialogTitles", t.dialogTitles);
  for (u16 i = 0; i < t.comparisonTableCount; ++i) {
    const ComparisonTable &table = t.comparisonTables[i];
    out << "comparison-table " << (table.name ? table.name : "") << ':';
    Rules(out, table.rules);
    out << '\n';
  }
  for (u16 i = 0; i < t.machineListCount; ++i) {
    const MachineList &list = t.machineLists[i];
    out << "machine " << (list.name ? list.name : "") << ':';
    for (u16 m = 0; m < list.models.count; ++m) out << ' ' << list.models.items[m];
    out << '\n';
  }
}

// Does for u16 indexes what Ids does for signed ids.
void Indexes(std::ostream &out, const char *key, u16 count, const u16 *indexes) {
  if (!count) return;
  out << ' ' << key << "=[";
  for (u16 i = 0; i < count; ++i) out << (i ? "," : "") << indexes[i];
  out << ']';
}

// One device record: its device by fixture id, the test module by package
// key, its tests, and the label fields that are set.
void DeviceRecord(std::ostream &out, u16 index, const TdfDevice &d) {
  // No module gives "none", and a handle the emulator has no key for gives "handle" and its
  // number, as DeviceName does for devices.
  std::string module = d.testModule ? emu::TestModuleKeyOf(d.testModule) : "none";
  out << "  device " << index << ' ' << profile_dump::DeviceName(d.deviceHandle)
      << " module=" << (module.empty() ? "handle" + std::to_string(d.testModule) : module);
  Indexes(out, "tests", d.validTestCount, d.validTests);
  Text(out, "label", d.uiCheckboxName);
  Text(out, "value1", d.propertyValueName1);
  Text(out, "value2", d.propertyValueName2);
  Number(out, "composed", d.labelComposed);
  Number(out, "keepsDefault", d.labelKeepsDefault);
  Number(out, "modify", d.modify);
  Number(out, "appendDefault", d.appendDefault);
  Number(out, "useAsFormat", d.useAsFormatStr);
  Number(out, "appendFormat", d.appendFormatStr);
  Number(out, "appendResult", d.appendResult);
  Text(out, "cStr", d.cStr);
  Text(out, "formatStr", d.formatStrResult);
  out << '\n';
}

void Packages(std::ostream &out, const char *group, const TdfPackage *array, u16 count) {
  for (u16 i = 0; i < count; ++i) {
    const TdfPackage &p = array[i];
    // Shows the index stored in the package, not the loop position, so a mismatch between the two
    // would be visible.
    out << group << '[' << p.index << "] " << p.name;
    Text(out, "label", p.uiName.label);
    out << " tests=" << p.testCount;
    Number(out, "devices", p.deviceCount);
    Number(out, "validTests", p.validTestCount);
    out << '\n';
    PackageDetails(out, p);
    // DumpTest returns its line without indent or newline; both are added here.
    for (u16 t = 0; t < p.testCount; ++t) out << "  " << DumpTest(p.tests[t]) << '\n';
    for (u16 d = 0; d < p.deviceCount; ++d) DeviceRecord(out, d, p.devices[d]);
  }
}

}  // namespace

// Builds a single line. The identifying fields are always written, even when empty or zero, and
// the rest only when set.
std::string DumpTest(const TdfTest &t) {
  std::ostringstream out;
  out << "test " << t.sequenceNumber << " \"" << t.name << "\" number=" << t.testNumber
      << " code=" << Code(t.code3) << " kind=" << Code(t.kindCode) << " group=" << t.group;
  out << " mode=\"" << t.modeText << '"';
  Text(out, "selector", t.selector);
  // The checkbox text is shown only where it differs from the test's name. Comparing through
  // std::string compares the characters, not the array addresses.
  if (std::string(t.checkboxName) != t.name) Text(out, "checkbox", t.checkboxName);
  Text(out, "description", t.description);
  Number(out, "off", t.testOff);
  Number(out, "startup", t.startupMode);
  Number(out, "loop", t.loopCount);
  // Both numbers are printed when either is set, so a 0 can appear in the pair.
  if (t.resultAction || t.resultNumber)
    out << " result={" << t.resultNumber << ',' << t.resultAction << '}';
  Text(out, "extra", t.extraText);
  Dialog(out, "preDialog", t.preDialog);
  Dialog(out, "postDialog", t.postDialog);
  Dialog(out, "queryDialog", t.testQueryDialog);
  Ids(out, "preActions", t.preActionCount, t.preActions);
  Ids(out, "preTestActions", t.preTestActionCount, t.preTestActions);
  FullParams(out, "preTestParam", t.preTestActionCount, t.preTestParams);
  Ids(out, "postActions", t.postActionCount, t.postActions);
  FullParams(out, "postParam", t.postActionCount, t.postParams);
  for (u8 i = 0; i < t.testQueryCount; ++i) {
    out << " query" << int(i) << "={" << t.testQueries[i].type;
    if (t.testQueries[i].params.number) out << ' ' << t.testQueries[i].params.number;
    out << '}';
  }
  // The holding package, set when the test is attached.
  if (t.deviceGroupCount) out << " package=" << t.packageIndex;
  Indexes(out, "devices", t.deviceGroupCount, t.deviceGroups);
  return out.str();
}

// Covers the SA packages only and skips those with neither tests nor devices. The test lines show
// the position in the package, which is what a device's "tests" list refers to, next to the test
// number.
std::string DumpAttachment(const TdfGlobals &globals) {
  std::ostringstream out;
  for (u16 i = 0; i < globals.saPackageCount; ++i) {
    const TdfPackage &p = globals.saPackages[i];
    if (!p.testCount && !p.deviceCount) continue;
    out << "SA[" << p.index << "] " << p.name << " tests=" << p.testCount;
    Number(out, "devices", p.deviceCount);
    Number(out, "validTests", p.validTestCount);
    out << '\n';
    for (u16 t = 0; t < p.testCount; ++t) {
      const TdfTest &test = p.tests[t];
      out << "  test " << t << " number=" << test.testNumber;
      if (test.deviceGroupCount) out << " package=" << test.packageIndex;
      Indexes(out, "devices", test.deviceGroupCount, test.deviceGroups);
      out << '\n';
    }
    for (u16 d = 0; d < p.deviceCount; ++d) DeviceRecord(out, d, p.devices[d]);
  }
  if (globals.saValidTestTotal) out << "saValidTestTotal=" << globals.saValidTestTotal << '\n';
  return out.str();
}

std::vector<std::string> AttachedTriples(const TdfGlobals &globals) {
  std::vector<std::string> triples;
  for (u16 i = 0; i < globals.saPackageCount; ++i) {
    const TdfPackage &p = globals.saPackages[i];
    for (u16 d = 0; d < p.deviceCount; ++d)
      for (u16 e = 0; e < p.devices[d].validTestCount; ++e) {
        // The device stores positions in the package's test array, not test numbers. A position
        // past the end is reported as, for example, "index9" instead of being used to read the
        // array.
        u16 test = p.devices[d].validTests[e];
        std::string number = test < p.testCount ? std::to_string(p.tests[test].testNumber)
                                                : "index" + std::to_string(test);
        triples.push_back(std::string(p.name) + ' ' + number + ' ' +
                          profile_dump::DeviceName(p.devices[d].deviceHandle));
      }
  }
  // Sorting makes the result independent of the order in which packages and devices were filled.
  // It is a text sort, so within one package test 10 comes before test 2, and duplicates are kept.
  std::sort(triples.begin(), triples.end());
  return triples;
}

std::string DumpTdf(const TdfGlobals &globals) {
  std::ostringstream out;
  Packages(out, "SA", globals.saPackages, globals.saPackageCount);
  Packages(out, "SE", globals.sePackages, globals.sePackageCount);
  FileRecords(out, globals);
  return out.str();
}

}  // namespace testing_support
