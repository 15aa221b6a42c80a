// Every DATA line form against its expected text (tabs written out) and the
// tab count of the finished line; the padding rule; the empty-field rule; and
// lines that do not fit their buffers.
#include <functional>

#include "DataLogFakes.h"

namespace datalog_test {
namespace {

// Shared output of the builder cases. Being at namespace scope, it can be used by lambdas that
// capture nothing. The next build overwrites it, so a result has to be copied out before another
// builder runs.
char gOut[kLogLineSize];

// A builder's result: its text, checked against the length it returned.
std::string Built(i32 length) {
  // The builder runs while the argument is evaluated, so gOut is already filled here. The check
  // ties the returned length to the text really stored, line feed included and terminator
  // excluded, even when the text was cut.
  EXPECT_EQ(size_t(length), std::strlen(gOut));
  return gOut;
}

// The writers take no output buffer; they leave the finished line in g->logLineBuffer. This
// returns a copy, which must be taken before the next writer call replaces the line.
std::string Written() { return g->logLineBuffer; }

// One row of the table: a deferred call and what it must yield. The body is kept apart from the
// tab count because padding depends on how many tabs the body already has.
struct LineCase {
  const char *name;
  // Run by the loop at the end of the test, not while the table is being built, so the rows can
  // share gOut and g->logLineBuffer without disturbing each other.
  std::function<std::string()> build;
  std::string body;  // the line before its padding and line feed
  // 34 for a padded line whose body has an even number of tabs, 33 where that number is odd, and
  // the body's own count where padding is switched off.
  int tabs;          // tabs of the finished line
};

class DataLinesTest : public DataLogTest {};

// A full line has 35 columns, so 34 tabs: category, module, index, sub-module and key, then
// fifteen pairs of unit and value. A one-pair body has 6 tabs, and padding adds 28 more, which is
// fourteen empty pairs.
TEST_F(DataLinesTest, EveryLineFormGivesItsTextAndColumns) {
  // One ordinary text and two that count as empty: one starting with a question mark and the
  // literal *EmptyField*. Both must leave an empty column, not a missing one.
  static const char kTexts[3][kLogElementTextSize] = {"a", "?b", "*EmptyField*"};
  // Expected in upper-case hexadecimal without prefix or leading zeros: 10 is A, 255 is FF and
  // 3054 is BEE.
  static const u32 kValues[] = {10, 255, 3054};
  const LineCase cases[] = {
      // One pair, and the index column.
      {"standard, no index",
       [] {
         // Index -1 means no index: the column stays, but empty, which gives the two tabs in a row
         // after the module.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", -1, "Battery",
                                         "Cycle Count", "Unit_String", "42", 1));
       },
       "DATA\tBattery\t\tBattery\tCycle Count\tUnit_String\t42", 34},
      {"standard, index 0",
       [] {
         // Zero is a real index and must be printed, so a test for a non-zero index would be wrong
         // here.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", 0, "Battery",
                                         "Cycle Count", "Unit_String", "42", 1));
       },
       "DATA\tBattery\t0\tBattery\tCycle Count\tUnit_String\t42", 34},
      {"standard, index -2",
       [] {
         // -2 leaves the index column empty just as -1 does.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", -2, "Battery",
                                         "Cycle Count", "Unit_String", "42", 1));
       },
       "DATA\tBattery\t\tBattery\tCycle Count\tUnit_String\t42", 34},
      {"standard, index -3",
       [] {
         // -3 is printed as it is. Together with the two cases above, this shows that the blank
         // column belongs to the values -1 and -2, not to negative numbers in general.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", -3, "Battery",
                                         "Cycle Count", "Unit_String", "42", 1));
       },
       "DATA\tBattery\t-3\tBattery\tCycle Count\tUnit_String\t42", 34},
      {"standard, pad 0",
       [] {
         // With pad 0 the line keeps the 6 tabs of its seven columns.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", -1, "Battery",
                                         "Cycle Count", "Unit_String", "42", 0));
       },
       "DATA\tBattery\t\tBattery\tCycle Count\tUnit_String\t42", 6},
      {"standard, pad -2",
       [] {
         // A negative pad also means no padding, so the argument can't be treated as true whenever
         // it is non-zero.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Battery", -1, "Battery",
                                         "Cycle Count", "Unit_String", "42", -2));
       },
       "DATA\tBattery\t\tBattery\tCycle Count\tUnit_String\t42", 6},
      {"standard, empty key, unit and value",
       [] {
         // A question mark, a null pointer and *EmptyField* all end as empty columns. The three
         // trailing tabs remain, so the later columns keep their positions.
         return Built(AddStandardLogData(gOut, sizeof gOut, "DATA", "Fan", 1, "MLB", "?", nullptr,
                                         "*EmptyField*", 1));
       },
       "DATA\tFan\t1\tMLB\t\t\t", 34},
      {"standard, null category and module",
       [] {
         return Built(
             AddStandardLogData(gOut, sizeof gOut, nullptr, nullptr, -1, "S", "K", "U", "V", 1));
       },
       "\t\t\tS\tK\tU\tV", 34},
      {"standard, value holding a tab",
       [] {
         // A tab inside a value isn't escaped and so counts as a separator. The body has 7 tabs;
         // thirteen pairs bring it to 33, and a fourteenth would make 35, so the line ends one
         // short.
         return Built(
             AddStandardLogData(gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U", "a\tb", 1));
       },
       "DATA\tM\t\tS\tK\tU\ta\tb", 33},
      {"standard int, unit as given",
       [] {
         // The integer form cleans the sub-module and the key but copies the unit unchanged, so
         // "?unit" survives where the text form would blank it.
         return Built(AddStandardLogDataInt(gOut, sizeof gOut, "DATA", "Battery", 2, "?",
                                            "*EmptyField*", "?unit", -7, 1));
       },
       "DATA\tBattery\t2\t\t\t?unit\t-7", 34},
      {"create standard, always padded",
       [] {
         // This form has no pad argument; the line is still filled to 34 tabs.
         return Built(CreateStandardLogData(gOut, sizeof gOut, "PROFILE", "Memory", -1, "DIMM0",
                                            "Size", "Unit_GB", "8"));
       },
       "PROFILE\tMemory\t\tDIMM0\tSize\tUnit_GB\t8", 34},
      // Pair lines.
      {"two pairs",
       [] {
         // The last value is blank, so the body ends in a tab. That tab belongs to the eighth one
         // counted, and padding continues after it.
         return Built(AddLogData2(gOut, sizeof gOut, "DATA", "GPU", 1, "MLB", "VRAM", "Unit_MB",
                                  "512", "Unit_String", "?", 1));
       },
       "DATA\tGPU\t1\tMLB\tVRAM\tUnit_MB\t512\tUnit_String\t", 34},
      {"three pairs",
       [] {
         return Built(AddLogData3(gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2",
                                  "V2", "U3", "V3", 1));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3", 34},
      {"four pairs",
       [] {
         return Built(AddLogData4(gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2",
                                  "V2", "U3", "V3", "U4", "V4", 1));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4", 34},
      {"five pairs",
       [] {
         return Built(AddLogData5(gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2",
                                  "V2", "U3", "V3", "U4", "V4", "U5", "V5", 1));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4\tU5\tV5", 34},
      {"six pairs",
       [] {
         return Built(AddLogData6(gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2",
                                  "V2", "U3", "V3", "U4", "V4", "U5", "V5", "U6", "V6", 1));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4\tU5\tV5\tU6\tV6", 34},
      {"twelve pairs, nine of them null, unpadded",
       [] {
         // Null pairs are still written as empty columns: 4 tabs before the key's end plus 24 for
         // twelve pairs give 28. The nine null pairs account for the 18 tabs at the end of the
         // body.
         return Built(AddExtendedLogData(
             gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "U3", "V3",
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3" + std::string(18, '\t'), 28},
      {"twelve pairs, nine of them null, padded",
       [] {
         // Once padded, the tabs of the null pairs can't be told from padding: 28 tabs plus three
         // more pairs make 34, the same line that three pairs alone would give.
         return Built(AddExtendedLogData(
             gOut, sizeof gOut, "DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "U3", "V3",
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1));
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3", 34},
      // Array lines.
      {"text array",
       [] {
         // Each element brings its own Unit_String column. The two elements that count as empty
         // keep their unit and lose only their value.
         return Built(AddLogDataArray(gOut, sizeof gOut, "DATA", "Memory", -1, "MLB", "Slots", 3,
                                      kTexts, 1));
       },
       "DATA\tMemory\t\tMLB\tSlots\tUnit_String\ta\tUnit_String\t\tUnit_String\t", 34},
      {"32-bit array, one element",
       [] {
         // The two numbers are the first and last element, both included, so 2 and 2 select just
         // kValues[2], which is BEE. They are not a start and a count.
         return Built(AddLog32BitArray(gOut, sizeof gOut, "DATA", "HCU", 0, "MLB", "Keys", kValues,
                                       2, 2, 1));
       },
       "DATA\tHCU\t0\tMLB\tKeys\tUnit_String\tBEE", 34},
      {"32-bit array, all elements",
       [] {
         return Built(AddLog32BitArray(gOut, sizeof gOut, "DATA", "HCU", 0, "MLB", "Keys", kValues,
                                       0, 2, 1));
       },
       "DATA\tHCU\t0\tMLB\tKeys\tUnit_String\tA\tUnit_String\tFF\tUnit_String\tBEE", 34},
      {"32-bit array, first after last",
       [] {
         // A first element beyond the last gives no pairs and no error. The line stops after the
         // key with 4 tabs, and padding adds the other 30.
         return Built(AddLog32BitArray(gOut, sizeof gOut, "DATA", "HCU", 0, "MLB", "Keys", kValues,
                                       2, 1, 1));
       },
       "DATA\tHCU\t0\tMLB\tKeys", 34},
      // Writers.
      {"writer, one pair",
       [] {
         OutputStandardLogData("DATA", "Logic Board", -1, "*EmptyField*", "Serial",
                               "Unit_SerialNumber", "C02X");
         return Written();
       },
       "DATA\tLogic Board\t\t\tSerial\tUnit_SerialNumber\tC02X", 34},
      {"writer, one int pair",
       [] {
         OutputStandardLogDataInt("DATA", "Battery", -1, "Battery", "Cycle Count", "Unit_Int", 42);
         return Written();
       },
       "DATA\tBattery\t\tBattery\tCycle Count\tUnit_Int\t42", 34},
      {"writer, two pairs",
       [] {
         OutputLogData_2Fields("DATA", "M", 3, "S", "K", "U1", "V1", "U2", "V2");
         return Written();
       },
       "DATA\tM\t3\tS\tK\tU1\tV1\tU2\tV2", 34},
      {"writer, three pairs",
       [] {
         OutputLogData_3Fields("DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "*EmptyField*",
                               "*EmptyField*");
         return Written();
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\t\t", 34},
      {"writer, short extended",
       [] {
         // The null middle pair holds its place, so U3 and V3 stay in the columns of the third
         // pair instead of moving up.
         OutputShortExtendedLogData("DATA", "M", -1, "S", "K", "U1", "V1", nullptr, nullptr, "U3",
                                    "V3");
         return Written();
       },
       "DATA\tM\t\tS\tK\tU1\tV1\t\t\tU3\tV3", 34},
      {"writer, four pairs",
       [] {
         OutputLogData_4Fields("DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "U3", "V3", "U4",
                               "V4");
         return Written();
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4", 34},
      {"writer, five pairs",
       [] {
         OutputLogData_5Fields("DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "U3", "V3", "U4",
                               "V4", "U5", "V5");
         return Written();
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4\tU5\tV5", 34},
      {"writer, six pairs",
       [] {
         OutputLogData_6Fields("DATA", "M", -1, "S", "K", "U1", "V1", "U2", "V2", "U3", "V3", "U4",
                               "V4", "U5", "V5", "U6", "V6");
         return Written();
       },
       "DATA\tM\t\tS\tK\tU1\tV1\tU2\tV2\tU3\tV3\tU4\tV4\tU5\tV5\tU6\tV6", 34},
      {"writer, twelve pairs",
       [] {
         OutputExtendedLogData("DATA", "M", -1, "S", "K", "a", "1", "b", "2", "c", "3", "d", "4",
                               "e", "5", "f", "6", "g", "7", "h", "8", "i", "9", "j", "10", "k",
                               "11", "l", "12");
         return Written();
       },
       "DATA\tM\t\tS\tK\ta\t1\tb\t2\tc\t3\td\t4\te\t5\tf\t6\tg\t7\th\t8\ti\t9\tj\t10\tk\t11"
       "\tl\t12",
       34},
      {"writer, three pairs and a tail",
       [] {
         // The tail is appended as it stands, so it must bring its own leading tab. Three pairs
         // give 10 tabs and this tail adds 2, leaving an even number that can reach 34.
         OutputLogData_4FieldsExtra("DATA", "Battery", -1, "Battery", "Cells", "U1", "V1", "U2",
                                    "V2", "U3", "V3", "\tUnit_mV\t4100");
         return Written();
       },
       "DATA\tBattery\t\tBattery\tCells\tU1\tV1\tU2\tV2\tU3\tV3\tUnit_mV\t4100", 34},
      {"writer, three pairs and an odd tail",
       [] {
         // A tail with a single column makes 11 tabs. Eleven pairs of padding take that to 33,
         // which is as far as whole pairs can go.
         OutputLogData_4FieldsExtra("DATA", "Battery", -1, "Battery", "Cells", "U1", "V1", "U2",
                                    "V2", "U3", "V3", "\tx");
         return Written();
       },
       "DATA\tBattery\t\tBattery\tCells\tU1\tV1\tU2\tV2\tU3\tV3\tx", 33},
      {"writer, a tail that ends in a line feed stays one line",
       [] {
         // The line feed of the tail must end up after the padding. If it stayed where it was, the
         // padding would form a second line.
         OutputLogData_4FieldsExtra("DATA", "Battery", -1, "Battery", "Cells", "U1", "V1", "U2",
                                    "V2", "U3", "V3", "\tUnit_mV\t4100\n");
         return Written();
       },
       "DATA\tBattery\t\tBattery\tCells\tU1\tV1\tU2\tV2\tU3\tV3\tUnit_mV\t4100", 34},
      {"writer, two ints",
       [] {
         OutputLogData_2IntFields("DATA", "M", -1, "*EmptyField*", "?k", 1, -2);
         return Written();
       },
       "DATA\tM\t\t\t\tUnit_Int\t1\tUnit_Int\t-2", 34},
      {"writer, four ints",
       [] {
         OutputLogData_4Int("DATA", "M", 5, "S", "K", 1, 2, 3, 4);
         return Written();
       },
       "DATA\tM\t5\tS\tK\tUnit_Int\t1\tUnit_Int\t2\tUnit_Int\t3\tUnit_Int\t4", 34},
      {"writer, fifteen ints",
       [] {
         // Fifteen pairs fill the line completely: 4 tabs plus 30 are already 34, so no padding is
         // added.
         OutputLogData_15Int("DATA", "Sensor", -1, "MLB", "Readings", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                             11, 12, 13, 14, 15);
         return Written();
       },
       "DATA\tSensor\t\tMLB\tReadings\tUnit_Int\t1\tUnit_Int\t2\tUnit_Int\t3\tUnit_Int\t4"
       "\tUnit_Int\t5\tUnit_Int\t6\tUnit_Int\t7\tUnit_Int\t8\tUnit_Int\t9\tUnit_Int\t10"
       "\tUnit_Int\t11\tUnit_Int\t12\tUnit_Int\t13\tUnit_Int\t14\tUnit_Int\t15",
       34},
      {"writer, three labelled ints: key and units as given",
       [] {
         // Only the sub-module is cleaned here. The key "?raw" and the unit *EmptyField* appear
         // unchanged, unlike in the writer for two integers above, where "?k" becomes empty.
         OutputLogData_3Int("DATA", "Fan", -1, "?", "?raw", "Unit_RPM", 1200, "*EmptyField*", 2,
                            "U3", -3);
         return Written();
       },
       "DATA\tFan\t\t\t?raw\tUnit_RPM\t1200\t*EmptyField*\t2\tU3\t-3", 34},
      {"writer, a text and three ints",
       [] {
         // The text value is copied without cleaning, so "?t" keeps its question mark.
         OutputLogData_str_3Int("DATA", "Fan", 0, "S", "K", "Unit_String", "?t", "a", 1, "b", 2,
                                "c", 3);
         return Written();
       },
       "DATA\tFan\t0\tS\tK\tUnit_String\t?t\ta\t1\tb\t2\tc\t3", 34},
      {"writer, a text and four ints",
       [] {
         OutputLogData_str_4Int("DATA", "Fan", 0, "S", "K", "Unit_String", "t", "a", 1, "b", 2, "c",
                                3, "d", 4);
         return Written();
       },
       "DATA\tFan\t0\tS\tK\tUnit_String\tt\ta\t1\tb\t2\tc\t3\td\t4", 34},
      {"writer, a text and four 64-bit values",
       [] {
         // The values go past 32 bits, and 18446744073709551615 is the largest unsigned 64-bit
         // number. A signed conversion would print it as -1.
         OutputLogData_str_4UInt64("DATA", "HardDrive", 1, "SATA", "Sizes", "Unit_String", "t",
                                   "Unit_Bytes", 0, "Unit_Bytes", 500107862016ull, "Unit_Bytes",
                                   18446744073709551615ull, "Unit_Bytes", 1);
         return Written();
       },
       "DATA\tHardDrive\t1\tSATA\tSizes\tUnit_String\tt\tUnit_Bytes\t0\tUnit_Bytes"
       "\t500107862016\tUnit_Bytes\t18446744073709551615\tUnit_Bytes\t1",
       34},
      {"writer, text array",
       [] {
         OutputLogDataArray("DATA", "Memory", 1, "MLB", "Slots", 1, kTexts);
         return Written();
       },
       "DATA\tMemory\t1\tMLB\tSlots\tUnit_String\ta", 34},
      {"writer, 32-bit array",
       [] {
         OutputLog32BitArray("DATA", "HCU", -1, "MLB", "Keys", kValues, 0, 1);
         return Written();
       },
       "DATA\tHCU\t\tMLB\tKeys\tUnit_String\tA\tUnit_String\tFF", 34},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.build();
    EXPECT_EQ(line, PaddedTo(c.body, c.tabs));
    // Counted separately from the text comparison, so a padding mistake shows up as a plain number
    // as well as in a long run of tabs.
    EXPECT_EQ(Tabs(line), c.tabs);
  }
}

// The rule looks at the first character: "?unknown" is blanked while "a?b" is kept. Null and the
// empty string give the same empty column.
TEST_F(DataLinesTest, EmptyFieldRuleOnTheSubModule) {
  const struct {
    const char *subModule;
    const char *column;
  } cases[] = {
      {"*EmptyField*", ""}, {"", ""},       {nullptr, ""},
      {"?unknown", ""},     {"a?b", "a?b"}, {"Battery", "Battery"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.subModule ? c.subModule : "(null)");
    AddStandardLogData(gOut, sizeof gOut, "DATA", "M", -1, c.subModule, "K", "U", "V", 1);
    // Columns count from zero: category, module, index, then the sub-module at 3.
    EXPECT_EQ(Columns(gOut)[3], c.column);
  }
}

// These builders make only the unit and value part of a line, without padding or a line feed. The
// fixed-count forms start directly with the first unit, while the two array forms start with a
// tab.
TEST_F(DataLinesTest, PairListBuildersJoinCleanedFields) {
  static const char kTexts[2][kLogElementTextSize] = {"x", "?"};
  static const u32 kValues[] = {0xABCDEF01, 7};
  const struct {
    const char *name;
    std::function<i32()> build;
    const char *expected;
  } cases[] = {
      {"two", [] { return AddLogDataFields2(gOut, sizeof gOut, "U1", "V1", "?", "V2"); },
       "U1\tV1\t\tV2"},
      {"three",
       [] { return AddLogDataFields3(gOut, sizeof gOut, "a", "1", "b", "2", "c", nullptr); },
       "a\t1\tb\t2\tc\t"},
      {"four",
       [] { return AddLogDataFields4(gOut, sizeof gOut, "a", "1", "b", "2", "c", "3", "d", "4"); },
       "a\t1\tb\t2\tc\t3\td\t4"},
      {"five",
       [] {
         return AddLogDataFields5(gOut, sizeof gOut, "a", "1", "b", "2", "c", "3", "d", "4", "e",
                                  "5");
       },
       "a\t1\tb\t2\tc\t3\td\t4\te\t5"},
      {"six",
       [] {
         return AddLogDataFields6(gOut, sizeof gOut, "a", "1", "b", "2", "c", "3", "d", "4", "e",
                                  "5", "f", "*EmptyField*");
       },
       "a\t1\tb\t2\tc\t3\td\t4\te\t5\tf\t"},
      {"twelve",
       [] {
         // Ten null pairs between the first and the last leave twenty empty fields, so 21 tabs
         // stand between "1" and "l", and the last pair keeps its position.
         return AddLogDataFields(gOut, sizeof gOut, "a", "1", nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, "l", "12");
       },
       "a\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tl\t12"},
      {"text array", [] { return AddLogDataFieldsArray(gOut, sizeof gOut, 2, kTexts); },
       "\tUnit_String\tx\tUnit_String\t"},
      {"32-bit array", [] { return AddLogDataFields32BitArray(gOut, sizeof gOut, kValues, 0, 1); },
       "\tUnit_String\tABCDEF01\tUnit_String\t7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    i32 length = c.build();
    EXPECT_STREQ(gOut, c.expected);
    EXPECT_EQ(size_t(length), std::strlen(c.expected));
  }
}

// Padding goes in whole pairs and stops at the tab limit or at the buffer's end, whichever comes
// first. With 7 tabs, thirteen pairs give 33. In a 10-byte buffer, "a\tb" takes two pairs and a
// line feed, 8 characters; a third pair would not leave room for the terminator.
TEST_F(DataLinesTest, PaddingReachesThirtyFourTabsWhereItCan) {
  const struct {
    const char *name;
    std::string line;
    u32 size;
    std::string expected;
  } cases[] = {
      {"exactly 34 tabs and a line feed", std::string(34, '\t') + "\n", kLogLineSize,
       std::string(34, '\t') + "\n"},
      {"exactly 34 tabs without a line feed", std::string(34, '\t'), kLogLineSize,
       std::string(34, '\t') + "\n"},
      {"odd tab count ends one short", "a\tb\tc\td\te\tf\tg\th\n", kLogLineSize,
       "a\tb\tc\td\te\tf\tg\th" + std::string(26, '\t') + "\n"},
      {"more than 34 tabs only gets its line feed", std::string(36, '\t') + "x", kLogLineSize,
       std::string(36, '\t') + "x\n"},
      {"END_OF_LOG", "DATA\tEND_OF_LOG\n", kLogLineSize,
       "DATA\tEND_OF_LOG" + std::string(32, '\t') + "\n"},
      {"only the pairs that fit", "a\tb\n", 10, "a\tb\t\t\t\t\n"},
      {"a full buffer keeps its line feed", "abcdefghi", 10, "abcdefgh\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The buffer is exactly as large as the size passed on, so the small cases really meet its
    // limit.
    std::vector<char> buffer(c.size, 0);
    // Copies the terminator too, so a row's line may be at most size - 1 characters. The 9 letters
    // in the 10-byte case just fit, which is why the last letter has to give way to the line feed.
    std::memcpy(buffer.data(), c.line.c_str(), c.line.size() + 1);
    // Works in place and returns the new length, which includes the line feed.
    i32 length = AddNAToLogBuffer(buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.data()), c.expected);
    EXPECT_EQ(size_t(length), c.expected.size());
  }
}

TEST_F(DataLinesTest, LongValuesAreCutAndKeepTheLineFeed) {
  std::string value(9000, 'v');
  OutputStandardLogData("DATA", "M", -1, "S", "K", "U", value.c_str());
  std::string line = g->logLineBuffer;
  // The cut line uses the whole buffer except for its terminator, and its last character is the
  // line feed, so the next line in a log can't run into it.
  EXPECT_EQ(line.size(), kLogLineSize - 1);
  EXPECT_EQ(line.back(), '\n');
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(line.rfind("DATA\tM\t\tS\tK\tU\tvvv", 0), 0u);

  char small[20];
  i32 length = AddStandardLogData(small, sizeof small, "DATA", "Battery", -1, "Battery",
                                  "Cycle Count", "Unit_Int", "42", 1);
  EXPECT_EQ(size_t(length), std::strlen(small));
  // 18 characters of text, a line feed and the terminator fill the 20 bytes. The sub-module is cut
  // in the middle of a word and no room is left for padding.
  EXPECT_STREQ(small, "DATA\tBattery\t\tBatt\n");

  // The pair text is cut within its 512-byte buffer; padding restores the columns.
  OutputLogData_2Fields("DATA", "M", -1, "S", "K", "U", value.c_str(), "U2", "V2");
  line = g->logLineBuffer;
  // "U\t" and 509 letters make 511 characters, the most that 512 bytes hold with a terminator. The
  // second pair is lost entirely, leaving 6 tabs for the padding to bring to 34.
  EXPECT_EQ(line, PaddedTo("DATA\tM\t\tS\tK\tU\t" + std::string(509, 'v'), 34));
}

// A pair text never takes a line feed, so it may fill its buffer to size - 1.
TEST_F(DataLinesTest, TextsThatExactlyFillTheirBufferKeepEveryCharacter) {
  std::string value(503, 'v');  // "U\t" + value + "\tU2\tV2" is 511 characters
  OutputLogData_2Fields("DATA", "M", -1, "S", "K", "U", value.c_str(), "U2", "V2");
  EXPECT_EQ(Written(), PaddedTo("DATA\tM\t\tS\tK\tU\t" + value + "\tU2\tV2", 34));

  // Element pairs of 3,839 characters: seven of 13 + 466 and one of 13 + 473.
  static char texts[8][kLogElementTextSize];
  std::string pairs;
  for (int i = 0; i < 8; ++i) {
    // Each element has its own letter, so a lost, repeated or swapped element changes the expected
    // text.
    std::string text(i < 7 ? 466 : 473, char('a' + i));
    std::memcpy(texts[i], text.c_str(), text.size() + 1);
    pairs += "\tUnit_String\t" + text;
  }
  // Seven pairs of 479 and one of 486 make 3,839. This stops the test if the constant changes,
  // since the lengths above would then no longer hit the exact limit.
  ASSERT_EQ(pairs.size(), kLogArrayTextSize - 1);
  OutputLogDataArray("DATA", "M", -1, "S", "K", 8, texts);
  EXPECT_EQ(Written(), PaddedTo("DATA\tM\t\tS\tK" + pairs, 34));

  // Four two-letter fields and three tabs are 11 characters, so 12 bytes suffice. Holding back a
  // byte for a line feed would drop the last character.
  char out[12];
  EXPECT_EQ(AddLogDataFields2(out, sizeof out, "U1", "V1", "U2", "V2"), 11);
  EXPECT_STREQ(out, "U1\tV1\tU2\tV2");
}

// The index column is a running count that starts at 0 and grows with each message, so the two
// calls depend on their order. The message is both logged as a value and sent to the console with
// a line feed.
TEST_F(DataLinesTest, DebugMessagesCountTheirIndex) {
  OutputDebugMessageAndGatewayLog("first");
  EXPECT_EQ(Written(), PaddedTo("DATA\tDEBUG\t0\t\tDEBUG\tUnit_String\tfirst", 34));
  OutputDebugMessageAndGatewayLog("second");
  EXPECT_EQ(Written(), PaddedTo("DATA\tDEBUG\t1\t\tDEBUG\tUnit_String\tsecond", 34));
  EXPECT_TRUE(ConsoleHas("first\n"));
  EXPECT_TRUE(ConsoleHas("second\n"));
}

TEST_F(DataLinesTest, HeaderHasThreeGeneralLines) {
  char header[kLogHeaderTextSize];
  g->timeStampFormatFlag = 1;
  GetHeaderString(header, sizeof header);
  std::vector<std::string> lines = SplitLines(header);
  // Stops the test here when the count is wrong, because the lines are then read by index.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], PaddedTo("GENERAL\tVeltoscope\t\t\tToolName\tUnit_String\tVeltoscope", 34));
  EXPECT_EQ(lines[1], PaddedTo("GENERAL\tVeltoscope\t\t\tToolVersion\tUnit_String\t1.0.39v15", 34));
  EXPECT_EQ(lines[2],
            PaddedTo("GENERAL\tVeltoscope\t\t\tGMTDate\tUnit_String\t20140105_090307", 34));
  // GetHeaderString also keeps the header in g->logHeaderText. This has to be compared before the
  // later calls reuse the local buffer.
  EXPECT_STREQ(g->logHeaderText, header);

  // The gateway clock offset shows in the date.
  g->timeOffsetSeconds = -3600;
  GetHeaderString(header, sizeof header);
  EXPECT_EQ(SplitLines(header)[2],
            PaddedTo("GENERAL\tVeltoscope\t\t\tGMTDate\tUnit_String\t20140105_080307", 34));

  // The caller supplies the time, tool name and version here, and the module column stays empty.
  // The offset still applies to the time passed in, so the date again shows 08.
  GetHeaderString2(kStartSeconds, header, sizeof header, "Pexa", "3S155");
  lines = SplitLines(header);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], PaddedTo("GENERAL\t\t\t\tToolName\tUnit_String\tPexa", 34));
  EXPECT_EQ(lines[1], PaddedTo("GENERAL\t\t\t\tToolVersion\tUnit_String\t3S155", 34));
  EXPECT_EQ(lines[2], PaddedTo("GENERAL\t\t\t\tGMTDate\tUnit_String\t20140105_080307", 34));
}

// Flag 0 gives a readable date with an unpadded day and the time in brackets; flag 1 gives
// fixed-width digits with an underscore. Both header functions must follow the same flag.
TEST_F(DataLinesTest, TheFormatFlagChoosesTheHeaderDate) {
  const struct {
    u8 flag;
    const char *date;
  } cases[] = {
      {0, "5 Jan 2014 [09:03:07]"},
      {1, "20140105_090307"},
  };
  char header[kLogHeaderTextSize];
  for (const auto &c : cases) {
    SCOPED_TRACE(int(c.flag));
    g->timeStampFormatFlag = c.flag;
    GetHeaderString(header, sizeof header);
    // at() throws when the header has fewer than three lines, where plain indexing would read past
    // the end.
    EXPECT_EQ(
        SplitLines(header).at(2),
        PaddedTo(std::string("GENERAL\tVeltoscope\t\t\tGMTDate\tUnit_String\t") + c.date, 34));
    GetHeaderString2(kStartSeconds, header, sizeof header, "Pexa", "3S155");
    EXPECT_EQ(SplitLines(header).at(2),
              PaddedTo(std::string("GENERAL\t\t\t\tGMTDate\tUnit_String\t") + c.date, 34));
  }
}

}  // namespace
}  // namespace datalog_test
