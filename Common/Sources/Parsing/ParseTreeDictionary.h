// The parsed test definitions as property-list trees, and back: the writer
// turns packages with their tests, devices, UI names and dont-test entries
// into a ParseTreeDictionary, the reader fills package records from one. A
// second, smaller writer turns one coloured test-log line into a
// LogLineDictionary. Every tree is built with the node model's builders, so
// the property-list writer and reader carry it as text.
//
// The two directions are not mirrors: some fields are written and never read
// back (a device's package names, a string-change list's count when it has
// rules), some only one way, as the comments below say.
#pragma once

#include "PropertyList.h"
#include "TdfRecords.h"

// Keys of a ParseTreeDictionary, each group in the order it is written.
namespace ParseTreeDictionary {
// Root dictionary (keyless).
inline constexpr char kNumValidTests[] = "key_ParseTree_NumValidTestsKey";
inline constexpr char kPackages[] = "key_ParseTree_Key";
// Package dictionary.
inline constexpr char kPackageIndex[] = "key_ParsePackage_index_Key";
inline constexpr char kPackageValidTests[] = "key_ParsePackage_numValidTestsInPackage_Key";
inline constexpr char kPackageTests[] = "key_ParsePackage_tests_Key";
inline constexpr char kPackageName[] = "key_ParsePackage_packageName_Key";
inline constexpr char kPackageNameUI[] = "key_ParsePackage_packageName_UI_Key";
inline constexpr char kPackageUIName[] = "key_ParsePackage_UI_name_Key";
inline constexpr char kPackageDontTests[] = "key_ParsePackage_NoTestActions_Key";
inline constexpr char kPackageDevices[] = "key_Device_Array";
// Test dictionary.
inline constexpr char kTestNumber[] = "key_ParsePackage_test_testNumber";
inline constexpr char kTestSequenceNumber[] = "key_ParsePackage_test_testSequenceNumber";
inline constexpr char kTestOff[] = "key_ParsePackage_test_testOff";
inline constexpr char kTestStartupMode[] = "key_ParsePackage_test_testStartupMode";
inline constexpr char kTestPackageIndex[] = "key_ParsePackage_test_packageIndex";
inline constexpr char kTestName[] = "key_Test_Name";
inline constexpr char kTestDescription[] = "key_Test_Description";
inline constexpr char kTestSelector[] = "key_Test_selectorStr";
inline constexpr char kTestDeviceGroups[] = "key_Test_deviceGroupArray";
// UI-name dictionary.
inline constexpr char kUICheckBox[] = "key_ParsePackage_UI_checkBox_Key";
inline constexpr char kUIStringChanges[] = "key_ParsePackage_UI_StringChange_Key";
// String-change dictionary.
inline constexpr char kStringChangeProperty[] = "key_ParsePackage_propertyName_Key";
inline constexpr char kStringChangeCount[] = "key_ParsePackage_NumStrChanges_Key";
// Dont-test dictionary.
inline constexpr char kDontTestProperty[] = "key_ParsePackage_PropChanges_propertyName_Key";
inline constexpr char kDontTestCompareAsString[] =
    "key_ParsePackage_PropChanges_compareAsString_Key";
inline constexpr char kDontTestValue[] = "key_ParsePackage_PropChanges_propVal_Key";
inline constexpr char kDontTestCompareString[] = "key_ParsePackage_PropChanges_compareString_Key";
// Device dictionary.
inline constexpr char kDevicePackageName[] = "key_Device_packageName";
inline constexpr char kDevicePackageCheckBoxName[] = "key_Device_packageCheckBoxName";
inline constexpr char kDeviceUICheckboxName[] = "key_Device_uiCheckboxName";
inline constexpr char kDeviceCStr[] = "key_Device_cStr";
inline constexpr char kDeviceFormatStrResult[] = "key_Device_formatStrResult";
inline constexpr char kDevicePropertyValueName1[] = "key_Device_propertyValueName1";
inline constexpr char kDevicePropertyValueName2[] = "key_Device_propertyValueName2";
inline constexpr char kDeviceModify[] = "key_Device_modify";
inline constexpr char kDeviceAppendDefault[] = "key_Device_appendDefault";
inline constexpr char kDeviceUseAsFormatStr[] = "key_Device_useAsFormatStr";
inline constexpr char kDeviceAppendFormatStr[] = "key_Device_appendFormatStr";
inline constexpr char kDeviceAppendResult[] = "key_Device_appendResult";
inline constexpr char kDeviceValidTests[] = "key_Device_validTests";
}  // namespace ParseTreeDictionary

// Keys of a LogLineDictionary (keyless), in the order they are written.
namespace LogLineDictionary {
inline constexpr char kColor[] = "LogLine_colorKey";
inline constexpr char kFormatType[] = "LogLine_formatTypeKey";
inline constexpr char kShowStamp[] = "LogLine_shouldShowTimeDateStampKey";
inline constexpr char kFormat[] = "LogLine_formatStrKey";
inline constexpr char kParam1Num[] = "LogLine_param1_numKey";
inline constexpr char kParam1Str[] = "LogLine_param1_strKey";
inline constexpr char kParam2Str[] = "LogLine_param2_strKey";
inline constexpr char kParam3Str[] = "LogLine_param3_strKey";
}  // namespace LogLineDictionary

// Format types of a LogLineDictionary: the sum of what its parameters are.
enum : i32 {
  kLogLineFirstIsText = 8,
  kLogLineFirstIsNumber = 16,
  kLogLineSecondText = 64,
  kLogLineThirdText = 512,
};

// ---- Writer -------------------------------------------------------------------
// Each returns a new keyless tree that the caller owns and releases with
// deletePlist, or null when the host allocator runs out: the part already
// built is released, nothing is half-made. Integers are the "%d" text of the
// field, booleans true or false nodes. A record array that is absent counts
// as empty whatever its count says.

// The root dictionary: validTestTotal, then one package dictionary for each
// of the count packages.
PlistNode *ConvertParseToDict_EFI(TdfPackage *packages, u16 count, u32 validTestTotal);
// The array of package dictionaries, and one package dictionary. A package
// writes its UI-name dictionary only with lists, its dont-test array only
// with entries and its device array only with devices.
PlistNode *convertParsePackagesArray(TdfPackage *packages, u16 count);
PlistNode *convertParsePackage_ToDict(TdfPackage *package);
// The array of test dictionaries, and one test dictionary; its device-group
// array only when it has entries.
PlistNode *createTestsArray(TdfTest *tests, u16 count);
PlistNode *createTestDict(TdfTest *test);
// The array of device dictionaries, and one device dictionary. The owning
// package's name and label come through the device's package (empty without
// one); the valid-test array is always written, empty when there are none.
PlistNode *createDeviceGroupArray(TdfDevice *devices, u16 count);
PlistNode *createSimpleTreeData_Device_Dictionary(TdfDevice *device);
// The UI-name dictionary: the label and the string-change lists (at most the
// two a PackageUIName holds). A list's rules are not written; its count is
// written as 0 when it is 1 without rules, as itself with rules, and not at
// all otherwise.
PlistNode *createUINameDict(PackageUIName *name);
PlistNode *createStringChangesArray(StringChangeList *lists, u16 count);
PlistNode *createStringChangesDict(StringChangeList *list);
// The dont-test array and one dont-test dictionary (wantMatch is not written).
PlistNode *createDontTestActionsArray(DontTestEntry *entries, u16 count);
PlistNode *createPropChangesDict(DontTestEntry *entry);

// ---- Log-line writers ---------------------------------------------------------
// One test-log line as a LogLineDictionary: its colour (0x00RRGGBB), format
// type, stamp request (non-zero asks for a date-and-time stamp), the text or
// format, then the parameters the type names. An absent text is written
// empty. Null when the host allocator runs out.
PlistNode *createStringDict_string(const char *text, u8 showStamp, u32 colour);
PlistNode *createStringDict_fmtstring_num(const char *format, i32 number, u8 showStamp, u32 colour);
PlistNode *createStringDict_fmtstring_str1(const char *format, const char *first, u8 showStamp,
                                           u32 colour);
PlistNode *createStringDict_fmtstring_str1_str2(const char *format, const char *first,
                                                const char *second, u8 showStamp, u32 colour);
PlistNode *createStringDict_fmtstring_str1_str2_str3(const char *format, const char *first,
                                                     const char *second, const char *third,
                                                     u8 showStamp, u32 colour);

// ---- Reader -------------------------------------------------------------------
// Fills package records from the ParseTreeDictionary of a document node (as
// the property-list reader gives it for a text with a prologue).
//   document        anything but a document node, or a root without the
//                   package array, leaves every output unchanged.
//   packages        *packages absent: n cleared records are allocated for the
//                   n package dictionaries and stored with n in *count (none
//                   and 0 when the allocation fails). Present: the caller's
//                   records; *count on entry bounds how many are filled and is
//                   not changed.
//   validTestTotal  receives the root's total when it is there; may be null.
// A missing key, or an array or dictionary key holding another kind, leaves
// its field as it was (0 in a new record); texts are cut
// to their fields and reading a text decodes nothing further, so a text comes
// back as it was written. A package's devices are filled again, their array
// grown (records kept) when it is too small; each device's valid tests and
// each test's device groups are replaced by new arrays, the old ones freed.
// Tests and dont-test entries that exist keep their count and their fields:
// only tests are read into, for their device groups, and only up to the count
// they have. At most two string-change lists are read; a list's count read as
// 0 becomes 1, and its rules stay as they were (absent in a new record; a
// list that holds rules takes no count above its capacity).
// A part whose block the host cannot allocate is left with count 0, the rest
// is read on.
void Create_Parse_Output_FromDict_EFI(PlistNode *document, TdfPackage **packages, u16 *count,
                                      u32 *validTestTotal);

// Turns every "&amp;" of text into "&", in place; an absent text is left alone.
void FixAmpersand(char *text);
