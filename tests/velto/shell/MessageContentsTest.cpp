// The TEXT contents of host tests. Scripted test modules send them through
// the tool's filter, renderer and trimming while currentTestPair names the
// running test, so each rule sees what it sees in a run: the module's text in
// double quotes. Expected DATA lines are written out with their padding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageContents.h"
#include "MessageHandler.h"
#include "MessageTestSupport.h"
#include "ProfileRecords.h"
#include "TdfRecords.h"

namespace {

using message_tests::Message;
using message_tests::TextBytes;
using Lines = std::vector<std::string>;

// The padding of a finished line by the tabs of its body: pairs of tabs
// toward 34, then the line feed.
const std::string kPadAfter6 =
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t\t\t\t\t"
    "\n";  // 28 tabs
// A body with 12 tabs needs 34 - 12 = 22 more. Controller key lines of test 801 have this form;
// the other captured lines have 6 tabs.
const std::string kPadAfter12 =
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t"
    "\n";  // 22 tabs

// The block the test runner points currentTestPair at, with a fan record
// when the test has one.
struct RunningTest {
  // The blocks live inside the object and point at each other, so it must stay in place and
  // outlive the run that uses it. A copy's pair would still point into the original.
  TdfPackage package{};
  TdfDevice device{};
  TdfTest test{};
  FanRecord fan{};
  TestPair pair{&device, &test, nullptr};

  // The three fan texts start as "old" even without a fan record. A test can then tell a field
  // that was left alone from one that was emptied, and can see that nothing was filed when the
  // pair has no record.
  RunningTest(const char *key, u32 number, bool withFanRecord = false) {
    std::snprintf(package.name, sizeof package.name, "%s", key);
    device.package = &package;
    test.testNumber = number;
    if (withFanRecord) pair.profileRecord = &fan;
    for (char *field : {fan.failedValueText, fan.maxSpeedText, fan.minSpeedText})
      std::strcpy(field, "old");
  }
  // The form in which g->currentTestPair holds a running test: the address of the pair as a
  // number.
  u64 word() const { return u64(uintptr_t(&pair)); }
};

// One scripted message: its code, such as XERR or XSTA, and the text without the double quotes
// that rendering adds.
struct Sent {
  const char *code;
  std::string text;
};

// Each test goes through Run, which sends texts by way of a booted machine, or calls the rules
// directly. Results are then read from the state record g, from the RunningTest or from the
// console.
class MessageContentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    Fresh();
  }
  void TearDown() override { message_tests::FreeToolState(); }

  // A state record as Velto runs: texts rendered and trimmed.
  void Fresh() {
    // Table tests call this for each row, because recorded modules and captured lines add up
    // within one state. Settings that differ from these must be made after the call, or they are
    // lost.
    testing_support::NewToolState();
    g->debugLevel = 15;
    g->trimMessageText = 1;
  }

  // Boots a machine whose test `number` of `package` sends the texts, and
  // runs that test through the tool's handler while currentTestPair is pair.
  void Run(const char *package, u32 number, u64 pair, const std::vector<Sent> &texts) {
    // The module that sends is chosen by package and number, the running test by pair. They need
    // not agree: the status label test sends from Sensor test 3 while the pair names HCU test 801.
    emu::Json messages = emu::Json::array();
    for (const Sent &sent : texts) messages.push_back({{"code", sent.code}, {"text", sent.text}});
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["tests"][package][std::to_string(number)]["messages"] = messages;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks. The
    // handler goes in after the boot and before the module runs, so it sees the messages.
    ASSERT_EQ(Install_TESK_Handler(), 0);
    HostTestRequest request{};
    request.module = gCoreFunction->FindTestModule(package);
    request.testNumber = number;
    // Set just around the run and taken back afterwards, since pair is often the address of a
    // caller's local block.
    g->currentTestPair = pair;
    EXPECT_EQ(gCoreFunction->RunTest(&request, 0), 0);
    g->currentTestPair = kNoTestPair;
  }

  // Reads as many lines as the count says, each with its padding and line feed.
  Lines Captured() { return message_tests::Texts(g->hcuLogLines, g->hcuLogLineCount); }

  // Picks the console lines that start with this text; rfind with position 0 can match only at the
  // start.
  Lines KeyLineEnds() {
    Lines ends;
    for (const std::string &line : testing_support::ConsoleLines())
      if (line.rfind("Found unexpected HCU end", 0) == 0) ends.push_back(line);
    return ends;
  }
};

// ---- Status labels

TEST_F(MessageContentsTest, StatusLabelsFileTheValueBehindThem) {
  // What currentTestPair holds during a case: an ordinary test, none, HCU test 801, or the special
  // value of the battery data log.
  enum PairForm { kSensorTest, kNoTest, kKeysTest, kBatteryLog };
  // At most one field changes per text, with the reading tried first, then the high, then the low
  // limit. "Sensor reading: " is 16 characters and the value starts there. In the text "Sensor
  // reading:" the closing quote takes the 16th place, so the value starts at the end of the text
  // and is empty. For limits the value starts behind "temp ".
  struct Case {
    const char *name;
    PairForm form;
    std::string text;
    std::string reading, high, low;
  } const cases[] = {
      {"a blank, the value and the closing quote leave the value", kSensorTest,
       "Sensor reading: 42", "42", "old", "old"},
      {"the high limit", kSensorTest, "HighLimit: temp 95", "old", "95", "old"},
      {"the low limit", kSensorTest, "LowLimit: temp 10", "old", "old", "10"},
      {"a label within the text", kSensorTest, "TC0P Sensor reading: 41 C", "41 C", "old", "old"},
      {"the reading is tried first", kSensorTest, "HighLimit: temp 95 Sensor reading: 42", "42",
       "old", "old"},
      {"the high limit before the low", kSensorTest, "LowLimit: temp 10 HighLimit: temp 95", "old",
       "95", "old"},
      {"a text ending at the offset", kSensorTest, "Sensor reading:", "", "old", "old"},
      {"only the closing quote after the offset", kSensorTest, "Sensor reading: ", "", "old",
       "old"},
      {"a limit the text ends in", kSensorTest, "HighLimit:", "old", "", "old"},
      {"the value is cut to 255 characters", kSensorTest,
       "Sensor reading: " + std::string(300, '7'), std::string(255, '7'), "old", "old"},
      {"no label", kSensorTest, "Temperature 42", "old", "old", "old"},
      {"labels are matched with their case", kSensorTest, "sensor reading: 42", "old", "old",
       "old"},
      {"no test running", kNoTest, "Sensor reading: 42", "old", "old", "old"},
      {"test 801 reads controller keys instead", kKeysTest, "Sensor reading: 42", "old", "old",
       "old"},
      {"the battery data-log test files battery data instead", kBatteryLog, "Sensor reading: 42",
       "old", "old", "old"},
  };
  for (const Case &c : cases) {
    Fresh();
    // Marks all three fields, so that an empty result differs from an untouched one.
    for (char *field : {g->currentReadingText, g->statusMessageText2, g->statusMessageText3})
      std::strcpy(field, "old");
    RunningTest sensor("Sensor", 3), keys("HCU", 801);
    u64 pair = c.form == kSensorTest   ? sensor.word()
               : c.form == kKeysTest   ? keys.word()
               : c.form == kBatteryLog ? kBatteryDataLogPair
                                       : kNoTestPair;
    // The same module sends in all cases; only the pair changes, which shows that the pair alone
    // switches the rule off.
    Run("Sensor", 3, pair, {{"XSTA", c.text}});
    // One side is a std::string, so this compares the characters and not the addresses.
    EXPECT_EQ(g->currentReadingText, c.reading) << c.name;
    EXPECT_EQ(g->statusMessageText2, c.high) << c.name;
    EXPECT_EQ(g->statusMessageText3, c.low) << c.name;
  }
}

// ---- Failing memory modules

struct Dimm {
  std::string slot, part, name;
  // EXPECT_EQ on the vectors needs this. Slot, part and name must all match, and so must the order
  // of recording.
  bool operator==(const Dimm &) const = default;
};

// The three arrays run in parallel: one index is one module, and entries from failingDimmCount on
// are not part of the record.
std::vector<Dimm> RecordedDimms() {
  std::vector<Dimm> dimms;
  for (u32 i = 0; i < g->failingDimmCount; ++i)
    dimms.push_back({g->failingDimmSlots[i], g->failingDimmParts[i], g->failingDimmNames[i]});
  return dimms;
}

// A memory test's error text that names a module at position 20 or later.
std::string Failed(const std::string &module) {
  // The 20 characters of "Memory test failed: " carry the marker past the start of the text, where
  // it would be ignored. The module stands in single quotes within the marker's double quotes.
  return "Memory test failed: TEXT=\"'" + module + "'\"";
}

TEST_F(MessageContentsTest, MemoryErrorsRecordEachFailingModuleOnce) {
  // 70 characters are more than the 63 that are kept. The recorded name joins the two cut parts,
  // so it has 63 + 1 + 63 = 127 characters.
  const std::string longSlot(70, 'S'), longPart(70, 'P');
  const std::string cutSlot(63, 'S'), cutPart(63, 'P');
  // A module is told apart by slot and part together, so DIMM0/A1 and DIMM0/B2 are two. "Unknown"
  // is the one name taken without a slash; it has empty slot and part and is also recorded once.
  // "Unknowns" is neither that word nor a slot/part pair, so it records nothing. The slash must
  // stand before the closing single quote.
  struct Case {
    const char *name;
    const char *code;
    std::vector<std::string> texts;
    std::vector<Dimm> recorded;
  } const cases[] = {
      {"one module", "XERR", {Failed("DIMM0/A1")}, {{"DIMM0", "A1", "DIMM0/A1"}}},
      {"the same module twice is recorded once",
       "XERR",
       {Failed("DIMM0/A1"), Failed("DIMM0/A1"), Failed("DIMM1/B2")},
       {{"DIMM0", "A1", "DIMM0/A1"}, {"DIMM1", "B2", "DIMM1/B2"}}},
      {"another part in the same slot is another module",
       "XERR",
       {Failed("DIMM0/A1"), Failed("DIMM0/B2")},
       {{"DIMM0", "A1", "DIMM0/A1"}, {"DIMM0", "B2", "DIMM0/B2"}}},
      {"Unknown twice is recorded once",
       "XERR",
       {Failed("Unknown"), Failed("Unknown"), Failed("DIMM0/A1")},
       {{"", "", "Unknown"}, {"DIMM0", "A1", "DIMM0/A1"}}},
      {"Unknown with more behind it is no Unknown", "XERR", {Failed("Unknowns")}, {}},
      {"no slash records nothing", "XERR", {Failed("DIMM0")}, {}},
      {"a slash after the closing quote counts not",
       "XERR",
       {"Memory test failed: TEXT=\"'DIMM0' on bank A/B\""},
       {}},
      {"the part ends at the closing quote",
       "XERR",
       {"Memory test failed: TEXT=\"'DIMM0/A1' read 3 times\""},
       {{"DIMM0", "A1", "DIMM0/A1"}}},
      {"slot and part are cut to 63 characters",
       "XERR",
       {Failed(longSlot + "/" + longPart)},
       {{cutSlot, cutPart, cutSlot + "/" + cutPart}}},
      {"a marker before position 20 is not looked at", "XERR", {"TEXT=\"'DIMM0/A1'\" failed"}, {}},
      {"no single quote after the marker", "XERR", {"Memory test failed: TEXT=\"DIMM0/A1\""}, {}},
      {"only error texts name modules", "XSTA", {Failed("DIMM0/A1")}, {}},
  };
  // All texts of one case go out in a single run, so repeats meet the modules already recorded.
  for (const Case &c : cases) {
    Fresh();
    RunningTest memory("Memory", 20);
    std::vector<Sent> sent;
    for (const std::string &text : c.texts) sent.push_back({c.code, text});
    Run("Memory", 20, memory.word(), sent);
    EXPECT_EQ(RecordedDimms(), c.recorded) << c.name;
  }
}

TEST_F(MessageContentsTest, AThirteenthFailingModuleIsDropped) {
  RunningTest memory("Memory", 20);
  std::vector<Sent> sent;
  // Thirteen different modules, so none is dropped for being a repeat.
  for (int i = 0; i < 13; ++i)
    sent.push_back({"XERR", Failed("DIMM" + std::to_string(i) + "/P" + std::to_string(i))});
  Run("Memory", 20, memory.word(), sent);
  // The list holds 12, at index 0 to 11. Entry 12 must still be empty: the module that found no
  // room is neither counted nor partly written.
  ASSERT_EQ(g->failingDimmCount, 12u);
  EXPECT_STREQ(g->failingDimmNames[11], "DIMM11/P11");
  EXPECT_STREQ(g->failingDimmNames[12], "");
  EXPECT_STREQ(g->failingDimmSlots[12], "");
}

// ---- Fans

TEST_F(MessageContentsTest, FanErrorsFileTheSpeedAndTheMissedLimit) {
  // "Fan 0 runs too slow: " is 21 characters, which puts "current speed" past position 20, where
  // the search starts.
  const std::string slow = "Fan 0 runs too slow: current speed 1200 rpm, minimum: 2000 rpm";
  const std::string fast = "Fan 0 runs too fast: current speed 6200 rpm, maximum: 5500 rpm";
  // A slow fan fills the minimum and a fast one the maximum; the other limit stays "old". Without
  // any limit in the text the minimum is still the field that gets emptied. Cutting 300 digits to
  // 255 shortens just the stored speed: the limit behind all 300 is still found.
  struct Case {
    const char *name;
    const char *package;
    // Without it the pair's profileRecord is null and nothing may be filed.
    bool withFanRecord;
    u32 debugLevel;
    std::string text;
    std::string failed, max, min;
  } const cases[] = {
      {"a slow fan fills the minimum", "Motor", true, 15, slow, "1200", "old", "2000"},
      {"a fast fan fills the maximum", "Motor", true, 15, fast, "6200", "5500", "old"},
      {"the limit ends at the closing quote", "Motor", true, 15,
       "Fan 0 runs too slow: current speed 1200 rpm, minimum: 2000", "1200", "old", "2000"},
      {"blanks before the speed are skipped", "Motor", true, 15,
       "Fan 0 runs too slow: current speed    1200 rpm, minimum: 2000 rpm", "1200", "old", "2000"},
      {"a text ending after the speed leaves the limit empty", "Motor", true, 15,
       "Fan 0 runs too slow: current speed 1200 rpm", "1200", "old", ""},
      {"a text ending at the marker changes nothing", "Motor", true, 15,
       "Fan 0 runs too slow: current speed", "old", "old", "old"},
      {"the speed is cut to 255 characters", "Motor", true, 15,
       "Fan 0 runs too slow: current speed " + std::string(300, '1') + " rpm, minimum: 2000 rpm",
       std::string(255, '1'), "old", "2000"},
      {"a marker before position 20 is not looked at", "Motor", true, 15,
       "current speed 1200 rpm, minimum: 2000 rpm", "old", "old", "old"},
      {"at the quiet level the handler renders the text itself", "Motor", true, 3, slow, "1200",
       "old", "2000"},
      {"no fan record", "Motor", false, 15, slow, "old", "old", "old"},
      {"another package", "Sensor", true, 15, slow, "old", "old", "old"},
  };
  for (const Case &c : cases) {
    Fresh();
    // Must follow Fresh, which sets the level to 15.
    g->debugLevel = c.debugLevel;
    RunningTest fan(c.package, 5, c.withFanRecord);
    Run(c.package, 5, fan.word(), {{"XERR", c.text}});
    // The values land in the running test's own record, reached through the pair, and not in g.
    // Each case builds a new RunningTest, so the fields start as "old" again.
    EXPECT_STREQ(fan.fan.failedValueText, c.failed.c_str()) << c.name;
    EXPECT_STREQ(fan.fan.maxSpeedText, c.max.c_str()) << c.name;
    EXPECT_STREQ(fan.fan.minSpeedText, c.min.c_str()) << c.name;
  }
}

// ---- Controller dumps

TEST_F(MessageContentsTest, ControllerDebugLinesOfTest800AreCaptured) {
  // The key form takes the four characters before ":0x" and the two digits behind it, as in
  // FNum:0x01, then the value after one blank. In "a:0x12 value" the opening quote and "a" are
  // just two characters before the marker, too few for a key. "FNum:0x01" lacks the blank and
  // builds nothing, while "FNum:0x01 " gives an empty value. The index column of these lines stays
  // blank.
  struct Case {
    const char *name;
    u32 number;
    // Goes into g->hcuLogCapture; at 0 a text of the right form leaves no line.
    u32 capture;
    std::string text;
    Lines lines;
  } const cases[] = {
      {"an event-count line",
       800,
       1,
       "eb\t-EVCT\t0003 0001",
       {"DATA\tDUMP\t\tHCU\tEVCT\tUnit_String\t0003 0001" + kPadAfter6}},
      {"an event-count line behind other words",
       800,
       1,
       "dump eb\t-EVCT\t0007",
       {"DATA\tDUMP\t\tHCU\tEVCT\tUnit_String\t0007" + kPadAfter6}},
      {"a key line",
       800,
       1,
       "FNum:0x01 2",
       {"DATA\tDUMP\t\tHCU\tFNum:0x01\tUnit_String\t2" + kPadAfter6}},
      {"a key line behind other words",
       800,
       1,
       "key F0Ac:0x0c flt 1800",
       {"DATA\tDUMP\t\tHCU\tF0Ac:0x0c\tUnit_String\tflt 1800" + kPadAfter6}},
      {"a key with nothing behind it has an empty value",
       800,
       1,
       "FNum:0x01 ",
       {"DATA\tDUMP\t\tHCU\tFNum:0x01\tUnit_String\t" + kPadAfter6}},
      {"the event-count form is tried first",
       800,
       1,
       "eb\t-EVCT\tFNum:0x01 2",
       {"DATA\tDUMP\t\tHCU\tEVCT\tUnit_String\tFNum:0x01 2" + kPadAfter6}},
      {"the marker at position 2 builds nothing", 800, 1, "a:0x12 value", {}},
      {"the marker too near the end builds nothing", 800, 1, "FNum:0x01", {}},
      {"neither form", 800, 1, "controller ready", {}},
      {"another test", 799, 1, "FNum:0x01 2", {}},
      {"capture off", 800, 0, "FNum:0x01 2", {}},
  };
  for (const Case &c : cases) {
    Fresh();
    g->hcuLogCapture = c.capture;
    RunningTest controller("HCU", c.number);
    // Test 800 is fed by debug messages; the key lines of test 801 below come as status messages.
    Run("HCU", c.number, controller.word(), {{"XDBG", c.text}});
    EXPECT_EQ(Captured(), c.lines) << c.name;
  }
}

TEST_F(MessageContentsTest, ControllerKeyLinesOfTest801AreCaptured) {
  // The columns change order. The text gives index, key, bytes, type, attributes, value; the line
  // gives index, key, attributes, bytes, type, value. So "12, FNum, 1, ui8, r, 2" comes out as 12,
  // FNum, r, 1, ui8, 2, with unit names between.
  const std::string line12 =
      "DATA\tDUMP\t12\tHCU\tFNum\tUnit_String\tr\tUnit_Int\t1\tUnit_String\tui8\tUnit_String\t2" +
      kPadAfter12;
  // Each of the first five fields must end in a tab, even an empty one; the first that does not is
  // named on the console. Key and attributes keep 63 characters, bytes and type 31. The line is
  // read as 255 characters including the opening quote: 1 + 10 for "3\tK\t1\tt\ta\t" leaves 244
  // for the value. The same cut hides a tab that follows 300 attribute characters, so that line
  // ends early.
  struct Case {
    const char *name;
    std::string text;
    Lines lines;
    Lines ends;  // console lines of a line that ends early
  } const cases[] = {
      {"a key line", "12\tFNum\t1\tui8\tr\t2", {line12}, {}},
      {"the value ends at a double quote", "12\tFNum\t1\tui8\tr\t2\" more", {line12}, {}},
      {"index -1 leaves its column blank",
       "-1\tFNum\t1\tui8\tr\t2",
       {"DATA\tDUMP\t\tHCU\tFNum\tUnit_String\tr\tUnit_Int\t1\tUnit_String\tui8\tUnit_String\t2" +
        kPadAfter12},
       {}},
      {"empty fields stay empty columns",
       "7\t\t\t\t\t",
       {"DATA\tDUMP\t7\tHCU\t\tUnit_String\t\tUnit_Int\t\tUnit_String\t\tUnit_String\t" +
        kPadAfter12},
       {}},
      {"a header line is ignored", "##**\tindex\tkey\tbytes\ttype\tattributes\tvalue", {}, {}},
      {"no index", "12", {}, {"Found unexpected HCU end to index search"}},
      {"no key", "12\tFNum", {}, {"Found unexpected HCU end to key search"}},
      {"no bytes", "12\tFNum\t1", {}, {"Found unexpected HCU end to bytes search"}},
      {"no type", "12\tFNum\t1\tui8", {}, {"Found unexpected HCU end to type search"}},
      {"no attributes",
       "12\tFNum\t1\tui8\tr",
       {},
       {"Found unexpected HCU end to attribute search"}},
      {"long fields are cut",
       "3\t" + std::string(70, 'K') + "\t" + std::string(40, '1') + "\t" + std::string(40, 't') +
           "\t" + std::string(70, 'a') + "\tv",
       {"DATA\tDUMP\t3\tHCU\t" + std::string(63, 'K') + "\tUnit_String\t" + std::string(63, 'a') +
        "\tUnit_Int\t" + std::string(31, '1') + "\tUnit_String\t" + std::string(31, 't') +
        "\tUnit_String\tv" + kPadAfter12},
       {}},
      {"a line is read as its first 255 characters",
       "3\tK\t1\tt\ta\t" + std::string(300, 'v'),
       {"DATA\tDUMP\t3\tHCU\tK\tUnit_String\ta\tUnit_Int\t1\tUnit_String\tt\tUnit_String\t" +
        std::string(244, 'v') + kPadAfter12},
       {}},
      {"a tab past the first 255 characters counts not",
       "3\tK\t1\tt\t" + std::string(300, 'a') + "\tv",
       {},
       {"Found unexpected HCU end to attribute search"}},
  };
  for (const Case &c : cases) {
    Fresh();
    // Needed for the cases that expect a line; Fresh has just replaced the state.
    g->hcuLogCapture = 1;
    RunningTest controller("HCU", 801);
    Run("HCU", 801, controller.word(), {{"XSTA", c.text}});
    // A line that ends early is dropped whole: nothing is captured and one console line is
    // expected. A header line leaves neither.
    EXPECT_EQ(Captured(), c.lines) << c.name;
    EXPECT_EQ(KeyLineEnds(), c.ends) << c.name;
  }
}

// ---- Battery data

TEST_F(MessageContentsTest, BatteryDataOfTheTableKeysBecomesDataLines) {
  // The text is "Data: ", a key, a comma, a value and a unit. The third column holds the number of
  // a cell or timer and is blank for other keys. The unit column is the key with underscores plus
  // the unit, as in Unit_Lifetime_Avg_Temp_C, but nothing is added for flags and cycles. Keys must
  // match whole: "Cycle Count" is unknown although "Cycle Count At QMax" is listed. A status code
  // rejects a line whose key and value are good.
  struct Case {
    const char *name;
    std::string text;
    Lines lines;
  } const cases[] = {
      {"QMax cell 0",
       "Data: QMax cell 0, 4512 mAh",
       {"DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t4512" + kPadAfter6}},
      {"QMax cell 1",
       "Data: QMax cell 1, 4498 mAh",
       {"DATA\tBattery\t1\tBattery\tQMax cell 1\tUnit_QMax_cell_1_mAh\t4498" + kPadAfter6}},
      {"QMax cell 2",
       "Data: QMax cell 2, 4471 mAh",
       {"DATA\tBattery\t2\tBattery\tQMax cell 2\tUnit_QMax_cell_2_mAh\t4471" + kPadAfter6}},
      {"LT AC User Timer T1",
       "Data: LT AC User Timer T1, 86400 seconds",
       {"DATA\tBattery\t1\tBattery\tLT AC User Timer T1\tUnit_LT_AC_User_Timer_T1_seconds\t86400" +
        kPadAfter6}},
      {"LT AC User Timer T2",
       "Data: LT AC User Timer T2, 43200 seconds",
       {"DATA\tBattery\t2\tBattery\tLT AC User Timer T2\tUnit_LT_AC_User_Timer_T2_seconds\t43200" +
        kPadAfter6}},
      {"LT AC User Timer T3",
       "Data: LT AC User Timer T3, 3600 seconds",
       {"DATA\tBattery\t3\tBattery\tLT AC User Timer T3\tUnit_LT_AC_User_Timer_T3_seconds\t3600" +
        kPadAfter6}},
      {"LT AC User Timer T4",
       "Data: LT AC User Timer T4, 600 seconds",
       {"DATA\tBattery\t4\tBattery\tLT AC User Timer T4\tUnit_LT_AC_User_Timer_T4_seconds\t600" +
        kPadAfter6}},
      {"LT BMU Total Oper Time",
       "Data: LT BMU Total Oper Time, 5184000 seconds",
       {"DATA\tBattery\t\tBattery\tLT BMU Total Oper Time\tUnit_LT_BMU_Total_Oper_Time_seconds\t"
        "5184000" +
        kPadAfter6}},
      {"Lifetime Safety Stat",
       "Data: Lifetime Safety Stat, 0x0000 flags",
       {"DATA\tBattery\t\tBattery\tLifetime Safety Stat\tUnit_Lifetime_Safety_Stat\t0x0000" +
        kPadAfter6}},
      {"Lifetime Operation Stat",
       "Data: Lifetime Operation Stat, 0x0104 flags",
       {"DATA\tBattery\t\tBattery\tLifetime Operation Stat\tUnit_Lifetime_Operation_Stat\t0x0104" +
        kPadAfter6}},
      {"Lifetime Charging Stat",
       "Data: Lifetime Charging Stat, 0x0020 flags",
       {"DATA\tBattery\t\tBattery\tLifetime Charging Stat\tUnit_Lifetime_Charging_Stat\t0x0020" +
        kPadAfter6}},
      {"Lifetime Temp Max",
       "Data: Lifetime Temp Max, 52 C",
       {"DATA\tBattery\t\tBattery\tLifetime Temp Max\tUnit_Lifetime_Temp_Max_C\t52" + kPadAfter6}},
      {"Lifetime Min Temp",
       "Data: Lifetime Min Temp, 11 C",
       {"DATA\tBattery\t\tBattery\tLifetime Min Temp\tUnit_Lifetime_Min_Temp_C\t11" + kPadAfter6}},
      {"Lifetime Max Cell Voltage",
       "Data: Lifetime Max Cell Voltage, 4350 mV",
       {"DATA\tBattery\t\tBattery\tLifetime Max Cell Voltage\tUnit_Lifetime_Max_Cell_Voltage_mV\t"
        "4350" +
        kPadAfter6}},
      {"Lifetime Min Cell Voltage",
       "Data: Lifetime Min Cell Voltage, 2950 mV",
       {"DATA\tBattery\t\tBattery\tLifetime Min Cell Voltage\tUnit_Lifetime_Min_Cell_Voltage_mV\t"
        "2950" +
        kPadAfter6}},
      {"Lifetime Max Pack Voltage",
       "Data: Lifetime Max Pack Voltage, 13050 mV",
       {"DATA\tBattery\t\tBattery\tLifetime Max Pack Voltage\tUnit_Lifetime_Max_Pack_Voltage_mV\t"
        "13050" +
        kPadAfter6}},
      {"Lifetime Min Pack Voltage",
       "Data: Lifetime Min Pack Voltage, 8850 mV",
       {"DATA\tBattery\t\tBattery\tLifetime Min Pack Voltage\tUnit_Lifetime_Min_Pack_Voltage_mV\t"
        "8850" +
        kPadAfter6}},
      {"Lifetime Max Chg Current",
       "Data: Lifetime Max Chg Current, 4200 mA",
       {"DATA\tBattery\t\tBattery\tLifetime Max Chg Current\tUnit_Lifetime_Max_Chg_Current_mA\t"
        "4200" +
        kPadAfter6}},
      {"Lifetime Max Dsg Current",
       "Data: Lifetime Max Dsg Current, 6100 mA",
       {"DATA\tBattery\t\tBattery\tLifetime Max Dsg Current\tUnit_Lifetime_Max_Dsg_Current_mA\t"
        "6100" +
        kPadAfter6}},
      {"Lifetime Max Chg Power",
       "Data: Lifetime Max Chg Power, 5400 CW",
       {"DATA\tBattery\t\tBattery\tLifetime Max Chg Power\tUnit_Lifetime_Max_Chg_Power_CW\t5400" +
        kPadAfter6}},
      {"Lifetime Max Dsg Power",
       "Data: Lifetime Max Dsg Power, 7800 CW",
       {"DATA\tBattery\t\tBattery\tLifetime Max Dsg Power\tUnit_Lifetime_Max_Dsg_Power_CW\t7800" +
        kPadAfter6}},
      {"Lifetime Max AvgDsg Current",
       "Data: Lifetime Max AvgDsg Current, 2900 mA",
       {"DATA\tBattery\t\tBattery\tLifetime Max AvgDsg Current\t"
        "Unit_Lifetime_Max_AvgDsg_Current_mA\t2900" +
        kPadAfter6}},
      {"Lifetime Max AvgDsg Power",
       "Data: Lifetime Max AvgDsg Power, 3700 CW",
       {"DATA\tBattery\t\tBattery\tLifetime Max AvgDsg Power\tUnit_Lifetime_Max_AvgDsg_Power_CW\t"
        "3700" +
        kPadAfter6}},
      {"Lifetime Avg Temp",
       "Data: Lifetime Avg Temp, 31 C",
       {"DATA\tBattery\t\tBattery\tLifetime Avg Temp\tUnit_Lifetime_Avg_Temp_C\t31" + kPadAfter6}},
      {"Cycle Count At QMax",
       "Data: Cycle Count At QMax, 212 cycles",
       {"DATA\tBattery\t\tBattery\tCycle Count At QMax\tUnit_Cycle_Count_At_QMax\t212" +
        kPadAfter6}},
      {"other words before the marker",
       "Gas gauge Data: QMax cell 1, 4498 mAh",
       {"DATA\tBattery\t1\tBattery\tQMax cell 1\tUnit_QMax_cell_1_mAh\t4498" + kPadAfter6}},
      {"a value that ends the text stops at its closing quote",
       "Data: Cycle Count At QMax, 212",
       {"DATA\tBattery\t\tBattery\tCycle Count At QMax\tUnit_Cycle_Count_At_QMax\t212" +
        kPadAfter6}},
      {"an error", "Data: Error, 5 reads failed", {}},
      {"the test's own lines", "Data: BatterylogTest, 1 started", {}},
      {"a status code", "Data: QMax cell 0, 4512 EFI_STATUS 7", {}},
      {"an unknown key", "Data: Cycle Count, 212 cycles", {}},
      {"keys are matched with their case", "Data: qmax cell 0, 4512 mAh", {}},
      {"no marker", "QMax cell 0, 4512 mAh", {}},
      {"no comma", "Data: QMax cell 0 4512 mAh", {}},
  };
  for (const Case &c : cases) {
    Fresh();
    // The special pair value is what turns this rule on. Unlike the controller tests,
    // hcuLogCapture is not set here, and the lines are captured all the same.
    Run("Battery", 1, kBatteryDataLogPair, {{"XSTA", c.text}});
    EXPECT_EQ(Captured(), c.lines) << c.name;
  }
}

// A pair that names test 1 of the Battery package is not enough; the word must be
// kBatteryDataLogPair itself. The second run shows the same with no test running.
TEST_F(MessageContentsTest, BatteryDataIsReadOnlyWhileTheDataLogTestRuns) {
  RunningTest battery("Battery", 1);
  Run("Battery", 1, battery.word(), {{"XSTA", "Data: QMax cell 0, 4512 mAh"}});
  EXPECT_EQ(Captured(), Lines{});
  Fresh();
  Run("Battery", 1, kNoTestPair, {{"XSTA", "Data: QMax cell 0, 4512 mAh"}});
  EXPECT_EQ(Captured(), Lines{});
}

// Calls the splitter directly, so no quotes are added. The value starts two characters behind the
// comma and ends at a blank: ",4512" loses its 4 and gives 512, and ",  4512" starts on a blank
// and is empty. At least three characters must follow the comma, so ", 45" passes and ", 4" fails.
TEST_F(MessageContentsTest, BatteryKeyValuePairs) {
  struct Case {
    const char *name;
    std::string text;
    // 0 when a pair was found, 1 when not.
    i32 result;
    std::string key, value;
  } const cases[] = {
      {"key, blank and value", "QMax cell 0, 4512 mAh", 0, "QMax cell 0", "4512"},
      {"one blank before the comma is dropped", "QMax cell 0 , 4512", 0, "QMax cell 0", "4512"},
      {"the value starts two characters after the comma", "QMax cell 0,4512", 0, "QMax cell 0",
       "512"},
      {"a second blank makes the value empty", "QMax cell 0,  4512", 0, "QMax cell 0", ""},
      {"three characters after the comma", "Count, 45", 0, "Count", "45"},
      {"two characters after the comma are too few", "Count, 4", 1, "", ""},
      {"no comma", "Count 45", 1, "", ""},
      {"an empty key", ", 45", 0, "", "45"},
      {"the key is cut to 63 characters", std::string(100, 'k') + ", 5 mAh", 0,
       std::string(63, 'k'), "5"},
      {"the value is cut to 255 characters", "Count, " + std::string(300, '9'), 0, "Count",
       std::string(255, '9')},
  };
  for (const Case &c : cases) {
    char key[kBatteryKeySize], value[kBatteryValueSize];
    // Old content in both buffers proves that the function sets them in every case: on failure
    // they come back empty and not as "stale".
    std::strcpy(key, "stale");
    std::strcpy(value, "stale");
    EXPECT_EQ(GetBatteryKeyValuePair(c.text.c_str(), key, value), c.result) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

// ---- The capture list

TEST_F(MessageContentsTest, AFullCaptureListDropsFurtherLinesByCount) {
  // One message more than the list can hold, all the same, since captured lines are not checked
  // for repeats.
  std::vector<Sent> sent(kCaptureLineLimit + 1, {"XSTA", "Data: QMax cell 0, 1 mAh"});
  Run("Battery", 1, kBatteryDataLogPair, sent);
  // An ASSERT, because the checks below read entry 1999.
  ASSERT_EQ(g->hcuLogLineCount, 2000u);
  // Each line: 57 characters, 28 tabs of padding, the line feed and the NUL.
  EXPECT_EQ(g->hcuLogTextUsed, 2000u * 87u);
  // Lines are packed without gaps, so line n starts at n * 87. The dropped line has used no room
  // in the store.
  EXPECT_EQ(g->hcuLogLines[1999], g->hcuLogTextStore + 1999 * 87);
  EXPECT_EQ(std::string(g->hcuLogLines[1999]),
            "DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t1" + kPadAfter6);
}

TEST_F(MessageContentsTest, AFullCaptureStoreDropsLinesThatDoNotFit) {
  const std::string line =
      "DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t1" + kPadAfter6;  // 86
  // Two equal lines are sent in each case. With 87 bytes left the first fits exactly and the
  // second finds none; with 86 the characters would fit but not the NUL, so both are dropped.
  struct Case {
    const char *name;
    u32 room;  // bytes of the store left
    u32 kept;  // lines of the two sent
  } const cases[] = {
      {"room for one line and its NUL", 87, 1},
      {"no room for the NUL", 86, 0},
  };
  for (const Case &c : cases) {
    Fresh();
    // Moves the fill mark near the end instead of sending enough lines to get there. Run boots a
    // machine but does not call Fresh, so the mark holds.
    g->hcuLogTextUsed = kCaptureStoreSize - c.room;
    Run("Battery", 1, kBatteryDataLogPair,
        {{"XSTA", "Data: QMax cell 0, 1 mAh"}, {"XSTA", "Data: QMax cell 0, 1 mAh"}});
    ASSERT_EQ(g->hcuLogLineCount, c.kept) << c.name;
    if (c.kept) {
      // The kept line starts where the fill mark stood, 87 bytes before the end, and brings the
      // mark exactly to the store's size.
      EXPECT_EQ(g->hcuLogLines[0], g->hcuLogTextStore + kCaptureStoreSize - 87) << c.name;
      EXPECT_EQ(g->hcuLogLines[0], line) << c.name;
      EXPECT_EQ(g->hcuLogTextUsed, kCaptureStoreSize) << c.name;
    } else {
      // A line that does not fit leaves the mark where it was, so no part of it is counted.
      EXPECT_EQ(g->hcuLogTextUsed, kCaptureStoreSize - c.room) << c.name;
    }
  }
}

// ---- Texts longer than every buffer

TEST_F(MessageContentsTest, OversizedTextsAreReadThroughBoundedCopies) {
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), options);
  const std::string x(10000, 'x');
  RunningTest sensor("Sensor", 3), controller("HCU", 800), motor("Motor", 5, true),
      memory("Memory", 20);

  DoMessageStatus(sensor.word(), ("Sensor reading: " + x).c_str());
  EXPECT_EQ(g->currentReadingText, std::string(255, 'x'));

  // The slash stands behind 10000 characters, past what the rule reads, so the text counts as one
  // without a slash.
  FindAndSetDimmInfo((x + "/b'").c_str());
  EXPECT_EQ(g->failingDimmCount, 0u);
  // No closing single quote follows, so the part runs on until it is cut to 63 characters.
  std::string memoryText = "Memory test failed: TEXT=\"'DIMM0/" + x;
  Message error(kCategoryText, kCodeTextError, TextBytes(memoryText));
  // The category function takes a writable pointer; this copy shows that the caller's text comes
  // back unchanged.
  const std::string given = memoryText;
  Do_MSG_TEXT_CATEGORY(memory.word(), memoryText.data(), error.get());
  EXPECT_EQ(memoryText, given);
  EXPECT_EQ(RecordedDimms(),
            (std::vector<Dimm>{{"DIMM0", std::string(63, 'x'), "DIMM0/" + std::string(63, 'x')}}));

  // The fan rule: the speed runs to the end of the copy; the limit is past it.
  std::string fanText = "Fan 0 runs too slow: current speed " + x;
  // At level 15 the speed comes from the text passed in, so no message is needed. The quiet call
  // below does the reverse: its text is empty and the message supplies the words.
  LoadFanValues(motor.word(), fanText.c_str(), nullptr);
  EXPECT_EQ(motor.fan.failedValueText, std::string(255, 'x'));
  EXPECT_STREQ(motor.fan.minSpeedText, "");
  // At the quiet level the rendering stops at 255 characters: the head
  // "TEXT/XERR from module @0: TEXT=\"" is 32 of them.
  g->debugLevel = 3;
  Message fanError(kCategoryText, kCodeTextError, TextBytes(fanText));
  LoadFanValues(motor.word(), "", fanError.get());
  // 255 characters less 32 for the head leave 223; "Fan 0 runs too slow: current speed " takes 35
  // of them, and 188 remain for the speed.
  EXPECT_EQ(motor.fan.failedValueText, std::string(188, 'x'));
  // Back to the usual level for the calls that follow.
  g->debugLevel = 15;

  g->hcuLogCapture = 1;
  // The value of a test 800 key line is cut to 500 characters.
  CheckHCUDump(controller.word(), ("FNum:0x01 " + x).c_str());
  // Without the opening quote the six fields have all 255 characters: 10 for those before the
  // value leave 245, one more than in the test 801 table.
  OutputHCUKeys(("3\tK\t1\tt\ta\t" + x).c_str());
  AddBatteryData(("Data: QMax cell 0, " + std::string(10000, '9')).c_str());
  EXPECT_EQ(
      Captured(),
      (Lines{"DATA\tDUMP\t\tHCU\tFNum:0x01\tUnit_String\t" + std::string(500, 'x') + kPadAfter6,
             "DATA\tDUMP\t3\tHCU\tK\tUnit_String\ta\tUnit_Int\t1\tUnit_String\tt\t"
             "Unit_String\t" +
                 std::string(245, 'x') + kPadAfter12,
             "DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t" +
                 std::string(255, '9') + kPadAfter6}));

  char key[kBatteryKeySize], value[kBatteryValueSize];
  // The comma is found 10000 characters in, although the key keeps only 63 of them; cutting the
  // key does not limit the search.
  EXPECT_EQ(GetBatteryKeyValuePair((x + ", 5 mAh").c_str(), key, value), 0);
  EXPECT_EQ(key, std::string(63, 'x'));
  EXPECT_STREQ(value, "5");
}

}  // namespace
