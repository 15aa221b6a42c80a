// Parse-tree and log-line dictionaries. The property-list reader already
// decodes every entity of a text, so the reader here takes texts as they
// come: running FixAmpersand over them again would turn a literal "&amp;"
// that was written into "&".
#include "ParseTreeDictionary.h"

#include "GrowableBuffers.h"
#include "TextFields.h"

namespace {

namespace K = ParseTreeDictionary;
namespace L = LogLineDictionary;

// Counts of the records are u16.
constexpr u32 kMaxCount = 0xFFFF;
// Taken from the record itself, so the writer's and the reader's limits follow if PackageUIName
// gets more lists; with the present declaration it is 2.
constexpr u16 kMaxUINameLists = sizeof(PackageUIName::lists) / sizeof(PackageUIName::lists[0]);

// ---- Writer helpers -------------------------------------------------------------
// Each adds one built child and answers 0 when it could not; a child that is
// not added is released, so the caller only releases its own tree.

u8 AddArray(PlistNode *dict, PlistNode *array, const char *key) {
  // A null child means its builder failed. Testing it here lets callers pass a builder's result
  // straight in and carry on one && chain.
  if (!array) return 0;
  // From here the dictionary owns the array, and the caller must not release it separately.
  if (addArrayToDict(dict, array, key)) return 1;
  deletePlist(&array);
  return 0;
}

// Same ownership rule as AddArray, for a dictionary child: whatever the outcome, the caller has
// given the child away.
u8 AddDict(PlistNode *dict, PlistNode *child, const char *key) {
  if (!child) return 0;
  if (addDictToDict(dict, child, key)) return 1;
  deletePlist(&child);
  return 0;
}

// Same rule for a dictionary that becomes an array element. Elements carry no key, so their order
// in the array is all the reader has to match them by.
u8 AddElement(PlistNode *array, PlistNode *child) {
  if (!child) return 0;
  if (addDictToArray(array, child)) return 1;
  deletePlist(&child);
  return 0;
}

// The tree when it is whole, else nothing (its part is released).
PlistNode *Finish(PlistNode *tree, u8 whole) {
  // tree is returned right after this, so callers get null only because deletePlist clears the
  // pointer it is handed. It is also reached with tree already null, when creating the root was
  // what failed.
  if (!whole) deletePlist(&tree);
  return tree;
}

// Lets an absent log text be stored as an empty string, so the key is still present in the
// dictionary.
const char *OrEmpty(const char *text) { return text ? text : ""; }

// A count of 0 gives an empty array, not null; null means failure only. createTestDict and the
// device writer depend on that difference.
PlistNode *IndexArray(const u16 *indexes, u16 count) {
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  // The loop stops at the first element that cannot be added, and Finish then releases the whole
  // array, so a shortened index list is never returned.
  for (u16 i = 0; whole && i < count; ++i) whole = addIntToArray(array, indexes[i]) != nullptr;
  return Finish(array, whole);
}

// A log-line dictionary up to its format text.
PlistNode *LogLineHead(const char *format, i32 formatType, u8 showStamp, u32 colour) {
  PlistNode *dict = create_root_dict_plist();
  // The colour is passed as a signed number with its bits unchanged: 0xFF000000 goes in as
  // -16777216. Code that reads it back has to convert it to u32 again.
  u8 whole = dict && addIntToDict(dict, i32(colour), L::kColor) &&
             addIntToDict(dict, formatType, L::kFormatType) &&
             addIntToDict(dict, showStamp, L::kShowStamp) &&
             addStringToDict(dict, OrEmpty(format), L::kFormat);
  return Finish(dict, whole);
}

// The first texts parameters after the head, in order; an absent one is empty.
PlistNode *LogLineTexts(PlistNode *dict, const char *first, const char *second, const char *third,
                        u8 texts) {
  // values and keys are parallel and hold three entries, so texts must not exceed 3. The
  // dictionary from LogLineHead may be null; the loop is then skipped and null is returned.
  const char *values[] = {first, second, third};
  const char *keys[] = {L::kParam1Str, L::kParam2Str, L::kParam3Str};
  u8 whole = dict != nullptr;
  for (u8 i = 0; whole && i < texts; ++i)
    whole = addStringToDict(dict, OrEmpty(values[i]), keys[i]) != nullptr;
  return Finish(dict, whole);
}

// ---- Reader helpers -------------------------------------------------------------

u16 Bounded(u32 count) { return u16(count < kMaxCount ? count : kMaxCount); }

// count cleared records of size bytes, or null (also for count 0).
void *NewRecords(u32 count, u64 size) {
  // Callers see null both for no records and for no memory. Those that must tell the two apart
  // test the count as well, as ReadIndexes does.
  if (count == 0) return nullptr;
  // The clearing is relied on: null array pointers in a new package make ReadTests and
  // ReadDontTests treat its lists as new, and ReadIndexes frees any pointer that is not null.
  u64 bytes = u64(count) * size;
  void *block = gCoreFunction->AllocateMemory(bytes);
  if (block) memset(block, 0, bytes);
  return block;
}

// The element count of the array under key, or 0 with *array null when the
// key is missing or holds no array.
u16 ArrayUnder(PlistNode *dict, const char *key, PlistNode **array) {
  if (!GetKeyValue_Array(dict, key, array)) {
    *array = nullptr;
    return 0;
  }
  // An array that is present but empty also gives 0, so callers look at *array, not at the count,
  // to learn whether the key was there.
  return Bounded(GetArrayCount(*array));
}

// Replaces an index array with the one under key, read as 16 bits; the old
// array is freed. Without room for the new one the count becomes 0 and the
// old array stays.
void ReadIndexes(PlistNode *dict, const char *key, u16 **indexes, u16 *count, u16 *capacity) {
  PlistNode *array = nullptr;
  // A missing key leaves the old array, count and capacity as they were. An empty array under the
  // key is different: it frees the old one and sets all three to null and 0.
  if (!GetKeyValue_Array(dict, key, &array)) return;
  // The count is capped at 65535 to fit u16, so of 70000 elements the first 65535 are read. The
  // loop below tests i < n for the same reason.
  u16 n = Bounded(GetArrayCount(array));
  u16 *fresh = static_cast<u16 *>(NewRecords(n, sizeof(u16)));
  // n is tested too, because NewRecords also returns null for an empty array, which is a valid
  // result here.
  if (n && !fresh) {
    *count = 0;
    return;
  }
  u16 i = 0;
  // Walks the sibling links once instead of fetching each element by its index.
  for (PlistNode *element = array->firstChild; element && i < n; element = element->nextSibling) {
    // As GetArrayValue_UInt16 reads one element: a node without a text stays 0.
    if (element->value) fresh[i] = u16(gCoreFunction->StringToInteger(element->value));
    // Advances for a node without text too, so later values keep their positions: "4", no text,
    // "9" is stored as 4, 0, 9.
    ++i;
  }
  // The old array is freed only once the new one is filled.
  if (*indexes) gCoreFunction->FreeMemory(*indexes);
  *indexes = fresh;
  *count = n;
  *capacity = n;
}

// Fills one device record from the keys that createSimpleTreeData_Device_Dictionary writes, except
// the two that hold the package's name and label. Those are copies of package data, and the
// package pointer gives access to them again.
void ReadDevice(PlistNode *dict, TdfDevice *device, TdfPackage *package) {
  // This points into the caller's package array, so moving that array afterwards would leave the
  // pointer stale. Create_Parse_Output_FromDict_EFI allocates the array at full size before any
  // device is read.
  device->package = package;
  GetKeyValue_Boolean(dict, K::kDeviceModify, &device->modify);
  GetKeyValue_Boolean(dict, K::kDeviceAppendDefault, &device->appendDefault);
  GetKeyValue_Boolean(dict, K::kDeviceUseAsFormatStr, &device->useAsFormatStr);
  GetKeyValue_Boolean(dict, K::kDeviceAppendFormatStr, &device->appendFormatStr);
  GetKeyValue_Boolean(dict, K::kDeviceAppendResult, &device->appendResult);
  GetKeyValue_String(dict, K::kDeviceUICheckboxName, device->uiCheckboxName,
                     sizeof device->uiCheckboxName);
  GetKeyValue_String(dict, K::kDeviceCStr, device->cStr, sizeof device->cStr);
  GetKeyValue_String(dict, K::kDeviceFormatStrResult, device->formatStrResult,
                     sizeof device->formatStrResult);
  GetKeyValue_String(dict, K::kDevicePropertyValueName1, device->propertyValueName1,
                     sizeof device->propertyValueName1);
  GetKeyValue_String(dict, K::kDevicePropertyValueName2, device->propertyValueName2,
                     sizeof device->propertyValueName2);
  ReadIndexes(dict, K::kDeviceValidTests, &device->validTests, &device->validTestCount,
              &device->validTestCapacity);
}

// Room for n device records: a new array, or the old one grown with its
// records kept. 0 when the host has no room.
u8 ReserveDevices(TdfPackage *package, u16 n) {
  // Nothing is needed for an empty list; an existing array and its capacity stay for later use.
  if (n == 0) return 1;
  if (!package->devices) {
    package->devices = static_cast<TdfDevice *>(NewRecords(n, sizeof(TdfDevice)));
    if (!package->devices) return 0;
    package->deviceCapacity = n;
    return 1;
  }
  // Takes the larger of capacity and count, so a capacity that was not kept up to date cannot make
  // the old block look smaller than its records. With capacity 0, count 4 and n 6, four records
  // are carried into a block for six.
  u16 room = package->deviceCapacity > package->deviceCount ? package->deviceCapacity
                                                            : package->deviceCount;
  if (room >= n) return 1;
  // This realloc takes the old size as well as the new one, both in bytes.
  void *grown =
      realloc(package->devices, u64(room) * sizeof(TdfDevice), u64(n) * sizeof(TdfDevice));
  if (!grown) return 0;
  package->devices = static_cast<TdfDevice *>(grown);
  package->deviceCapacity = n;
  return 1;
}

// Unlike tests and dontTest entries, devices take their count from the dictionary even when the
// package already has some. Holding 2 and reading 5 grows the array to 5; holding 5 and reading 2
// leaves a count of 2 with the capacity unchanged.
void ReadDevices(PlistNode *dict, TdfPackage *package) {
  PlistNode *array = nullptr;
  if (!GetKeyValue_Array(dict, K::kPackageDevices, &array)) return;
  u16 n = Bounded(GetArrayCount(array));
  if (!ReserveDevices(package, n)) {
    package->deviceCount = 0;
    return;
  }
  package->deviceCount = n;
  u16 i = 0;
  for (PlistNode *element = array->firstChild; element && i < n; element = element->nextSibling)
    ReadDevice(element, &package->devices[i++], package);
}

// Entries the package already holds keep their count and their fields.
void ReadDontTests(PlistNode *dict, TdfPackage *package) {
  PlistNode *array = nullptr;
  u16 n = ArrayUnder(dict, K::kPackageDontTests, &array);
  // An empty array passes this test; NewRecords then returns null and the count stays 0.
  if (!array || package->dontTests) return;
  package->dontTests = static_cast<DontTestEntry *>(NewRecords(n, sizeof(DontTestEntry)));
  package->dontTestCount = package->dontTests ? n : 0;
  package->dontTestCapacity = package->dontTestCount;
  u16 i = 0;
  // The bound is the stored count, not n: it is 0 when the allocation failed, so the null array is
  // not indexed.
  for (PlistNode *element = array->firstChild; element && i < package->dontTestCount;
       element = element->nextSibling) {
    DontTestEntry *entry = &package->dontTests[i++];
    // Must be read before the operands, since it decides which of them is taken.
    GetKeyValue_Boolean(element, K::kDontTestCompareAsString, &entry->compareAsString);
    GetKeyValue_String(element, K::kDontTestProperty, entry->property, sizeof entry->property);
    // The writer stores both the text and the number, but only the one the comparison uses is read
    // back; the other stays zero in the new record.
    if (entry->compareAsString == 1) {
      GetKeyValue_String(element, K::kDontTestCompareString, entry->compareString,
                         sizeof entry->compareString);
    } else {
      // The field is signed and the reader call unsigned. The casts keep the bits, so -1 passes
      // through as 4294967295 and comes back as -1.
      u32 value = u32(entry->value);
      if (GetKeyValue_UInt32(element, K::kDontTestValue, &value)) entry->value = i32(value);
    }
  }
}

// Reads the eight plain fields that createTestDict writes. Device groups are left to ReadTests,
// which also refreshes them for tests the package already holds.
void ReadTestFields(PlistNode *dict, TdfTest *test) {
  GetKeyValue_UInt32(dict, K::kTestNumber, &test->testNumber);
  GetKeyValue_UInt32(dict, K::kTestSequenceNumber, &test->sequenceNumber);
  GetKeyValue_UInt8(dict, K::kTestOff, &test->testOff);
  GetKeyValue_UInt8(dict, K::kTestStartupMode, &test->startupMode);
  GetKeyValue_UInt32(dict, K::kTestPackageIndex, &test->packageIndex);
  GetKeyValue_String(dict, K::kTestName, test->name, sizeof test->name);
  GetKeyValue_String(dict, K::kTestDescription, test->description, sizeof test->description);
  GetKeyValue_String(dict, K::kTestSelector, test->selector, sizeof test->selector);
}

// New records are read whole; tests the package already holds keep their
// count and fields and take only their device groups.
void ReadTests(PlistNode *dict, TdfPackage *package) {
  PlistNode *array = nullptr;
  u16 n = ArrayUnder(dict, K::kPackageTests, &array);
  if (!array) return;
  // Must be noted before the allocation below, which makes tests non-null and would hide that the
  // records are new.
  u8 fresh = package->tests == nullptr;
  if (fresh) {
    package->tests = static_cast<TdfTest *>(NewRecords(n, sizeof(TdfTest)));
    package->testCount = package->tests ? n : 0;
    package->testCapacity = package->testCount;
  }
  // Elements and tests are paired by position, not by test number. With 5 tests held and 8 in the
  // dictionary, the first 5 get their groups and the other 3 elements are ignored. After a failed
  // allocation testCount is 0 and nothing is read.
  u16 limit = n < package->testCount ? n : package->testCount;
  u16 i = 0;
  for (PlistNode *element = array->firstChild; element && i < limit;
       element = element->nextSibling) {
    TdfTest *test = &package->tests[i++];
    if (fresh) ReadTestFields(element, test);
    ReadIndexes(element, K::kTestDeviceGroups, &test->deviceGroups, &test->deviceGroupCount,
                &test->deviceGroupCapacity);
  }
}

void ReadUIName(PlistNode *dict, TdfPackage *package) {
  PlistNode *ui = nullptr;
  // Without this key the label and lists stay as they are; convertParsePackage_ToDict writes it
  // only when listCount is not 0.
  if (!GetKeyValue_Dict(dict, K::kPackageUIName, &ui)) return;
  PackageUIName *name = &package->uiName;
  GetKeyValue_String(ui, K::kUICheckBox, name->label, sizeof name->label);
  PlistNode *array = nullptr;
  u16 n = ArrayUnder(ui, K::kUIStringChanges, &array);
  // Limits the count to the fixed lists array, whatever the dictionary holds. When the
  // string-change key is missing, n is 0 and the package ends with no lists.
  name->listCount = u8(n < kMaxUINameLists ? n : kMaxUINameLists);
  u8 i = 0;
  for (PlistNode *element = array ? array->firstChild : nullptr; element && i < name->listCount;
       element = element->nextSibling) {
    StringChangeList *list = &name->lists[i++];
    GetKeyValue_String(element, K::kStringChangeProperty, list->property, sizeof list->property);
    u16 count = list->count;
    GetKeyValue_UInt16(element, K::kStringChangeCount, &count);
    // The rules are not in the dictionary: a count must not reach past the
    // rule array the list already has.
    if (!list->rules || count <= list->capacity) list->count = count;
    // Undoes the writer's encoding of a property named alone. Such a list has count 1 and no
    // rules, is written as 0 by createStringChangesDict, and becomes 1 again here.
    if (list->count == 0) list->count = 1;
  }
}

// Fills one package. Lists the package already holds are treated differently by each helper:
// devices are overwritten, dontTest entries are kept, and tests take only new device groups.
void ReadPackage(PlistNode *dict, TdfPackage *package) {
  GetKeyValue_UInt32(dict, K::kPackageIndex, &package->index);
  GetKeyValue_String(dict, K::kPackageName, package->name, sizeof package->name);
  // ReadUIName writes the same label field from its own dictionary and runs later, so its text
  // wins when both are present.
  GetKeyValue_String(dict, K::kPackageNameUI, package->uiName.label, sizeof package->uiName.label);
  ReadDevices(dict, package);
  ReadDontTests(dict, package);
  GetKeyValue_UInt16(dict, K::kPackageValidTests, &package->validTestCount);
  ReadTests(dict, package);
  ReadUIName(dict, package);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------

PlistNode *ConvertParseToDict_EFI(TdfPackage *packages, u16 count, u32 validTestTotal) {
  // Builds the tree from the top down: each level creates its own node and hands it finished
  // children. Any failure below comes back as null through AddArray, and Finish releases what was
  // built, so the caller gets the complete tree or null.
  PlistNode *root = create_root_dict_plist();
  u8 whole = root && addIntToDict(root, i32(validTestTotal), K::kNumValidTests) &&
             AddArray(root, convertParsePackagesArray(packages, count), K::kPackages);
  return Finish(root, whole);
}

// A null packages pointer gives an empty array, which counts as success.
PlistNode *convertParsePackagesArray(TdfPackage *packages, u16 count) {
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  for (u16 i = 0; whole && packages && i < count; ++i)
    whole = AddElement(array, convertParsePackage_ToDict(&packages[i]));
  return Finish(array, whole);
}

PlistNode *convertParsePackage_ToDict(TdfPackage *package) {
  if (!package) return nullptr;
  PlistNode *dict = create_root_dict_plist();
  // The && chain also guards the builders: a child array is not created once an earlier key has
  // failed, so no child is left without an owner.
  u8 whole =
      dict && addIntToDict(dict, i32(package->index), K::kPackageIndex) &&
      addIntToDict(dict, package->validTestCount, K::kPackageValidTests) &&
      AddArray(dict, createTestsArray(package->tests, package->testCount), K::kPackageTests) &&
      addStringToDict(dict, package->name, K::kPackageName) &&
      addStringToDict(dict, package->uiName.label, K::kPackageNameUI);
  // This dictionary and the two lists after it are written only when they have content. The tests
  // array above is written even when empty.
  if (whole && package->uiName.listCount)
    whole = AddDict(dict, createUINameDict(&package->uiName), K::kPackageUIName);
  if (whole && package->dontTestCount && package->dontTests)
    whole = AddArray(dict, createDontTestActionsArray(package->dontTests, package->dontTestCount),
                     K::kPackageDontTests);
  if (whole && package->deviceCount && package->devices)
    whole = AddArray(dict, createDeviceGroupArray(package->devices, package->deviceCount),
                     K::kPackageDevices);
  return Finish(dict, whole);
}

// Null tests give an empty array rather than null, so a package without tests is still written.
PlistNode *createTestsArray(TdfTest *tests, u16 count) {
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  for (u16 i = 0; whole && tests && i < count; ++i)
    whole = AddElement(array, createTestDict(&tests[i]));
  return Finish(array, whole);
}

PlistNode *createTestDict(TdfTest *test) {
  if (!test) return nullptr;
  // The device groups are built first and added last.
  PlistNode *groups = nullptr;
  // A test without groups gets no key at all, and ReadIndexes then leaves that test's groups
  // untouched when reading.
  if (test->deviceGroupCount && test->deviceGroups) {
    groups = IndexArray(test->deviceGroups, test->deviceGroupCount);
    if (!groups) return nullptr;
  }
  PlistNode *dict = create_root_dict_plist();
  u8 whole = dict && addIntToDict(dict, i32(test->testNumber), K::kTestNumber) &&
             addIntToDict(dict, i32(test->sequenceNumber), K::kTestSequenceNumber) &&
             addIntToDict(dict, test->testOff, K::kTestOff) &&
             addIntToDict(dict, test->startupMode, K::kTestStartupMode) &&
             addIntToDict(dict, i32(test->packageIndex), K::kTestPackageIndex) &&
             addStringToDict(dict, test->name, K::kTestName) &&
             addStringToDict(dict, test->description, K::kTestDescription) &&
             addStringToDict(dict, test->selector, K::kTestSelector);
  // Until AddArray takes it, groups belongs to this function. If the dictionary has already
  // failed, it must be released here, because Finish knows only dict.
  if (groups) {
    if (whole)
      whole = AddArray(dict, groups, K::kTestDeviceGroups);
    else
      deletePlist(&groups);
  }
  return Finish(dict, whole);
}

PlistNode *createDeviceGroupArray(TdfDevice *devices, u16 count) {
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  for (u16 i = 0; whole && devices && i < count; ++i)
    whole = AddElement(array, createSimpleTreeData_Device_Dictionary(&devices[i]));
  return Finish(array, whole);
}

// Writes one device with a copy of its package's name and label, so an entry can be understood on
// its own. A device without a package gets empty strings for both.
PlistNode *createSimpleTreeData_Device_Dictionary(TdfDevice *device) {
  if (!device) return nullptr;
  const TdfPackage *package = device->package;
  PlistNode *dict = create_root_dict_plist();
  u8 whole =
      dict && addStringToDict(dict, package ? package->name : "", K::kDevicePackageName) &&
      addStringToDict(dict, package ? package->uiName.label : "", K::kDevicePackageCheckBoxName) &&
      addStringToDict(dict, device->uiCheckboxName, K::kDeviceUICheckboxName) &&
      addStringToDict(dict, device->cStr, K::kDeviceCStr) &&
      addStringToDict(dict, device->formatStrResult, K::kDeviceFormatStrResult) &&
      addStringToDict(dict, device->propertyValueName1, K::kDevicePropertyValueName1) &&
      addStringToDict(dict, device->propertyValueName2, K::kDevicePropertyValueName2) &&
      addBoolToDict(dict, device->modify, K::kDeviceModify) &&
      addBoolToDict(dict, device->appendDefault, K::kDeviceAppendDefault) &&
      addBoolToDict(dict, device->useAsFormatStr, K::kDeviceUseAsFormatStr) &&
      addBoolToDict(dict, device->appendFormatStr, K::kDeviceAppendFormatStr) &&
      addBoolToDict(dict, device->appendResult, K::kDeviceAppendResult) &&
      AddArray(dict,
               IndexArray(device->validTests, device->validTests ? device->validTestCount : 0),
               K::kDeviceValidTests);
  return Finish(dict, whole);
}

// Returns the label together with the lists of string changes. The lists carry only property names
// and counts, because createStringChangesDict does not write the rules.
PlistNode *createUINameDict(PackageUIName *name) {
  if (!name) return nullptr;
  PlistNode *dict = create_root_dict_plist();
  u8 whole =
      dict && addStringToDict(dict, name->label, K::kUICheckBox) &&
      AddArray(dict, createStringChangesArray(name->lists, name->listCount), K::kUIStringChanges);
  return Finish(dict, whole);
}

PlistNode *createStringChangesArray(StringChangeList *lists, u16 count) {
  // The lists come from a PackageUIName, which holds two.
  if (count > kMaxUINameLists) count = kMaxUINameLists;
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  for (u16 i = 0; whole && lists && i < count; ++i)
    whole = AddElement(array, createStringChangesDict(&lists[i]));
  return Finish(array, whole);
}

PlistNode *createStringChangesDict(StringChangeList *list) {
  if (!list) return nullptr;
  PlistNode *dict = create_root_dict_plist();
  u8 whole = dict && addStringToDict(dict, list->property, K::kStringChangeProperty);
  // Three cases: with rules the real count is written; without rules a count of 1 is written as 0,
  // meaning the property stands alone; without rules any other count leaves the key out.
  if (whole && list->rules)
    whole = addIntToDict(dict, list->count, K::kStringChangeCount) != nullptr;
  else if (whole && list->count == 1)
    whole = addIntToDict(dict, 0, K::kStringChangeCount) != nullptr;
  return Finish(dict, whole);
}

PlistNode *createDontTestActionsArray(DontTestEntry *entries, u16 count) {
  PlistNode *array = create_array_plist(nullptr);
  u8 whole = array != nullptr;
  for (u16 i = 0; whole && entries && i < count; ++i)
    whole = AddElement(array, createPropChangesDict(&entries[i]));
  return Finish(array, whole);
}

// Both operands are written whichever one the entry compares with; the compareAsString flag tells
// ReadDontTests which to take.
PlistNode *createPropChangesDict(DontTestEntry *entry) {
  if (!entry) return nullptr;
  PlistNode *dict = create_root_dict_plist();
  u8 whole = dict && addStringToDict(dict, entry->property, K::kDontTestProperty) &&
             addBoolToDict(dict, entry->compareAsString, K::kDontTestCompareAsString) &&
             addIntToDict(dict, entry->value, K::kDontTestValue) &&
             addStringToDict(dict, entry->compareString, K::kDontTestCompareString);
  return Finish(dict, whole);
}

// ---- Log-line writers -------------------------------------------------------------

PlistNode *createStringDict_string(const char *text, u8 showStamp, u32 colour) {
  // Format type 0 goes with a text that has no parameters, so no parameter key is added.
  return LogLineHead(text, 0, showStamp, colour);
}

PlistNode *createStringDict_fmtstring_num(const char *format, i32 number, u8 showStamp,
                                          u32 colour) {
  PlistNode *dict = LogLineHead(format, kLogLineFirstIsNumber, showStamp, colour);
  // The dict test covers a failed LogLineHead; Finish then returns null without a parameter having
  // been added.
  return Finish(dict, dict && addIntToDict(dict, number, L::kParam1Num));
}

PlistNode *createStringDict_fmtstring_str1(const char *format, const char *first, u8 showStamp,
                                           u32 colour) {
  // The format type and the number of texts are given separately and must agree: one text flag
  // goes with a texts value of 1.
  return LogLineTexts(LogLineHead(format, kLogLineFirstIsText, showStamp, colour), first, nullptr,
                      nullptr, 1);
}

PlistNode *createStringDict_fmtstring_str1_str2(const char *format, const char *first,
                                                const char *second, u8 showStamp, u32 colour) {
  // The format type is the sum of one constant for each text. A null text does not change it: the
  // parameter is then stored as an empty string.
  return LogLineTexts(
      LogLineHead(format, kLogLineFirstIsText + kLogLineSecondText, showStamp, colour), first,
      second, nullptr, 2);
}

PlistNode *createStringDict_fmtstring_str1_str2_str3(const char *format, const char *first,
                                                     const char *second, const char *third,
                                                     u8 showStamp, u32 colour) {
  return LogLineTexts(
      LogLineHead(format, kLogLineFirstIsText + kLogLineSecondText + kLogLineThirdText, showStamp,
                  colour),
      first, second, third, 3);
}

// ---- Reader -----------------------------------------------------------------------

void Create_Parse_Output_FromDict_EFI(PlistNode *document, TdfPackage **packages, u16 *count,
                                      u32 *validTestTotal) {
  // Each of these early returns, and the one after the array lookup, leaves the caller's array,
  // count and total untouched. validTestTotal may be null; the other pointers may not.
  if (!document || document->type != kPlistDocument || !packages || !count) return;
  PlistNode *root = document->firstChild;
  PlistNode *array = nullptr;
  if (!root || root->type != kPlistDict || !GetKeyValue_Array(root, K::kPackages, &array)) return;
  if (validTestTotal) GetKeyValue_UInt32(root, K::kNumValidTests, validTestTotal);

  u16 n = Bounded(GetArrayCount(array));
  // With no array yet, one is allocated cleared and handed to the caller through packages. If that
  // fails, the count and n become 0 and the loop below reads nothing.
  if (!*packages) {
    *packages = static_cast<TdfPackage *>(NewRecords(n, sizeof(TdfPackage)));
    *count = *packages ? n : 0;
    n = *count;
  } else if (n > *count) {
    // An array passed in is never enlarged and its count does not change. With 3 packages held and
    // 5 in the document, the first 3 are read; with 5 held and 2 in the document, the last 3 stay
    // as they were.
    n = *count;
  }
  u16 i = 0;
  for (PlistNode *element = array->firstChild; element && i < n; element = element->nextSibling)
    ReadPackage(element, &(*packages)[i++]);
}

// Works in place, which is possible because the text can only get shorter: out never passes in.
// "a&amp;b" becomes "a&b".
void FixAmpersand(char *text) {
  static constexpr char kEntity[] = "&amp;";
  constexpr u32 kLength = sizeof kEntity - 1;
  if (!text) return;
  char *out = text;
  // One pass, and the output is not scanned again, so "&amp;amp;" becomes "&amp;" and not "&".
  for (const char *in = text; *in;) {
    // n counts how much of the entity matches at this place. A terminating zero never matches, so
    // the comparison stops at the end of the text: for "&am" n ends at 3 and the '&' is copied as
    // an ordinary character.
    u32 n = 0;
    while (n < kLength && in[n] == kEntity[n]) ++n;
    *out++ = *in;
    in += n == kLength ? kLength : 1;  // only the '&' of an "&amp;" stays
  }
  *out = 0;
}
