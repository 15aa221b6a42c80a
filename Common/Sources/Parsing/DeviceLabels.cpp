// Device labels. A label rule either hits or misses a property value; a plain
// rule is selected when it hits, a negated one when it misses, and the first
// selection ends the walk. Only the label fields of the record are written:
// the label itself (uiCheckboxName) is composed by whoever shows it, except
// for the fixed forms of ModifyGroupNames.
#include "DeviceLabels.h"

#include "TextFields.h"
#include "ToolHooks.h"
#include "ToolState.h"

namespace {

// The value of a last rule that hits every value.
constexpr const char kElseValue[] = "else-val";
// Label property lists a package carries at most.
constexpr u8 kMaxLabelLists = 2;
// A serial-bus port of this speed is named as the slower kind.
constexpr u16 kFerrolink400Speed = 400;

const HostServiceTable *host() { return gCoreFunction; }
bool same(const char *a, const char *b) { return host()->CompareStrings(a, b) == 0; }

// Where the fixed label of a package kind takes its text from.
enum GroupSource : u8 {
  kGroupFixed,  // the prefix is the whole label
  kGroupSerialBusPort,
  kGroupUsbPort,
  kGroupSensor,
  kGroupFan,
  kGroupHardDrive,
};

struct GroupNameForm {
  const char *package;
  GroupSource source;
  const char *prefix;
  const char *prefixAt400;  // serial-bus ports of kFerrolink400Speed
  const char *suffix;
  u8 emptyTextLabels;  // an empty text still gives a label
};

// clang-format off
constexpr GroupNameForm kGroupNameForms[] = {
    // package        text from            before the text         at 400 speed            after
    {"FerrolinkPort", kGroupSerialBusPort, "Ferrolink 800 Port (", "Ferrolink 400 Port (", ")", 0},
    {"VideoPort",     kGroupFixed,         "Video Port",           nullptr,                "",  0},
    {"USBPort",       kGroupUsbPort,       "USB Port (",           nullptr,                ")", 0},
    {"SDCardReader",  kGroupFixed,         "SD Card Reader",       nullptr,                "",  0},
    {"Sensor",        kGroupSensor,        "",                     nullptr,                "",  0},
    {"Motor",         kGroupFan,           "",                     nullptr,                "",  0},
    {"HardDrive",     kGroupHardDrive,     "",                     nullptr,                "",  1},
};
// clang-format on

// The key a profile record is described by, where its list index goes, and
// a serial-bus port's speed.
struct GroupRecord {
  const char *key;
  i32 *hwListId;
  u16 speed;
};

// The first of the count records in use whose node is node, with its key
// text and where its list index goes; null when none.
template <typename Record, u32 N, u64 K>
const Record *RecordOfNode(Record (&records)[N], u32 count, Device node, char (Record::*key)[K],
                           GroupRecord *out) {
  if (count > N) count = N;
  for (u32 i = 0; i < count; ++i) {
    Record &record = records[i];
    if (record.node != node) continue;
    out->key = record.*key;
    out->hwListId = &record.hwListId;
    return &record;
  }
  return nullptr;
}

bool FindGroupRecord(GroupSource source, Device node, GroupRecord *out) {
  out->speed = 0;
  switch (source) {
    case kGroupSerialBusPort: {
      const SerialBusPortRecord *port = RecordOfNode(g->serialBusPorts, g->serialBusPortCount, node,
                                                     &SerialBusPortRecord::location, out);
      if (port) out->speed = port->maxSpeed;
      return port != nullptr;
    }
    case kGroupUsbPort:
      return RecordOfNode(g->usbPorts, g->usbPortCount, node, &UsbPortRecord::location, out);
    case kGroupSensor:
      return RecordOfNode(g->sensors, g->sensorCount, node, &SensorRecord::key, out);
    case kGroupFan:
      return RecordOfNode(g->fans, g->fanCount, node, &FanRecord::location, out);
    case kGroupHardDrive:
      return RecordOfNode(g->hardDrives, g->hardDriveCount, node, &DriveRecord::location, out);
    case kGroupFixed:
      break;
  }
  return false;
}

// The description of key in the hardware-description list, or null. An empty
// key is not looked up: the list's empty entries would answer it.
const char *HwListDescription(const char *key, i32 *index) {
  if (!key[0]) return nullptr;
  char *description = nullptr;
  GetHWListDescriptionPtr(&description, key, index);
  return description;
}

// A rule's own comparison: its first `number` characters, or the whole text.
bool RuleValueMatches(const StringChangeRule &rule, const char *value) {
  if (rule.number != 0) return host()->CompareStringsN(value, rule.value, rule.number) == 0;
  return same(value, rule.value);
}

// Whether rule r of list hits value; a hit points *replacement at its text.
bool RuleHits(const StringChangeList &list, u16 r, const char *value, const char **replacement) {
  const StringChangeRule &rule = list.rules[r];
  if (r + 1 == list.count && rule.number == 0 && same(rule.value, kElseValue)) {
    *replacement = rule.replacement;
    return true;
  }
  if (rule.tableRef != 0) {
    // tableRef holds the index + 1; anything below names no table.
    i32 table = rule.tableRef > 0 ? rule.tableRef - 1 : -2;
    char *tableText = nullptr;
    if (StringInCompareTable(value, table, &tableText)) {
      *replacement = tableText;
      return true;
    }
    *replacement = HwListDescription(value, nullptr);
    return *replacement != nullptr;
  }
  if (!RuleValueMatches(rule, value)) return false;
  *replacement = rule.replacement;
  return true;
}

void SelectRule(TdfDevice *device, const StringChangeRule &rule, const char *value) {
  CopyToField(device->cStr, value);
  device->modify = 1;
  device->useAsFormatStr = rule.propertyVal;
  if (rule.propertyVal)
    device->appendFormatStr = rule.appendVal;
  else
    device->appendResult = rule.appendVal;
}

// Walks the rules of list over value; true when one was selected.
bool ApplyRuleList(TdfDevice *device, const StringChangeList &list, const char *value) {
  for (u16 r = 0; r < list.count; ++r) {
    const StringChangeRule &rule = list.rules[r];
    const char *replacement = nullptr;
    bool hit = RuleHits(list, r, value, &replacement);
    if (hit) CopyToField(device->formatStrResult, replacement);
    if (rule.wantMatch ? !hit : hit) continue;
    if (!rule.wantMatch) {
      // A negated table rule has no replacement of its own: the label keeps
      // its default.
      if (rule.tableRef != 0) return true;
      CopyToField(device->formatStrResult, rule.replacement);
    }
    SelectRule(device, rule, value);
    return true;
  }
  return false;
}

void LabelDevice(TdfDevice *device, const PackageUIName &ui) {
  const char *const values[kMaxLabelLists] = {device->propertyValueName1,
                                              device->propertyValueName2};
  u8 listCount = ui.listCount < kMaxLabelLists ? ui.listCount : kMaxLabelLists;
  for (u8 i = 0; i < listCount; ++i) {
    const StringChangeList &list = ui.lists[i];
    if (!list.rules) {
      // A property named alone: its value follows the default label.
      device->appendDefault = 1;
      device->modify = 1;
      CopyToField(device->cStr, values[i]);
      continue;
    }
    if (ApplyRuleList(device, list, values[i])) return;
  }
}

}  // namespace

void FillInDeviceUIInfo(u32 packageCount, TdfPackage *packages) {
  if (!packages) return;
  for (u32 p = 0; p < packageCount; ++p) {
    TdfPackage *package = &packages[p];
    if (!package->devices) continue;
    for (u16 d = 0; d < package->deviceCount; ++d) {
      TdfDevice *device = &package->devices[d];
      if (package->useGroupNames)
        ModifyGroupNames(device, package);
      else
        LabelDevice(device, package->uiName);
    }
  }
}

void ModifyGroupNames(TdfDevice *device, TdfPackage *package) {
  if (!device || !package) return;
  for (const GroupNameForm &form : kGroupNameForms) {
    if (!same(package->name, form.package)) continue;
    if (form.source == kGroupFixed) {
      CopyToField(device->uiCheckboxName, form.prefix);
      return;
    }
    GroupRecord record;
    if (!FindGroupRecord(form.source, device->deviceHandle, &record)) return;
    const char *text = HwListDescription(record.key, record.hwListId);
    if (!text) text = record.key;
    if (!text[0] && !form.emptyTextLabels) return;
    const char *prefix =
        form.prefixAt400 && record.speed == kFerrolink400Speed ? form.prefixAt400 : form.prefix;
    host()->FormatString(device->uiCheckboxName, sizeof device->uiCheckboxName, "%s%s%s", prefix,
                         text, form.suffix);
    return;
  }
}

u8 StringInCompareTable(const char *value, i32 tableIndex, char **replacementOut) {
  const TdfGlobals *t = gTDFGlobal;
  if (!value || !t || !t->comparisonTables) return 0;
  const i32 count = t->comparisonTableCount;
  if (tableIndex < -1 || tableIndex >= count) return 0;
  const i32 first = tableIndex == -1 ? 0 : tableIndex;
  const i32 end = tableIndex == -1 ? count : tableIndex + 1;
  for (i32 i = first; i < end; ++i) {
    const StringChangeList &rules = t->comparisonTables[i].rules;
    if (!rules.rules) continue;
    for (u16 r = 0; r < rules.count; ++r) {
      if (!RuleValueMatches(rules.rules[r], value)) continue;
      if (replacementOut) *replacementOut = rules.rules[r].replacement;
      return 1;
    }
  }
  return 0;
}

u8 getTableMatch(const char *value, i16 tableIndex, char *out) {
  const TdfGlobals *t = gTDFGlobal;
  if (!value || !out || !t || !t->comparisonTables) return 0;
  if (tableIndex < 0 || tableIndex >= t->comparisonTableCount) return 0;
  const StringChangeList &rules = t->comparisonTables[tableIndex].rules;
  if (!rules.rules) return 0;
  for (u16 r = 0; r < rules.count; ++r) {
    if (!same(rules.rules[r].value, value)) continue;
    CopyToField(out, kLabelTextSize, rules.rules[r].replacement);
    return 1;
  }
  return 0;
}
