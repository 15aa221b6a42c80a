// The start-up probe: the override and toolkit lines, the failures that end
// it early, and the wait for slow boards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "HardwareProbe.h"
#include "ModelTables.h"
#include "TextFields.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// Splits at tabs. An empty column between two tabs is kept, but a tab at the very end adds no
// column, and an empty line gives no columns.
std::vector<std::string> Columns(const std::string &line) {
  std::vector<std::string> columns;
  std::stringstream in(line);
  for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
  return columns;
}

class HardwareProbeTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a machine with these host values and runs the probe with the
  // override text the start-up read before it.
  i32 Probe(const Json &environment, const char *overrideText = "") {
    // The machine is booted first and the state record made after it. The capture mode and the
    // override text go into that fresh record, so they can be set only once NewToolState has run.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["environment"] = environment;
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    g->logCaptureMode = 1;
    CopyToField(g->overrideVersion, overrideText);
    // Taken from the input and not from the stored copy, so text and length agree only while the
    // text fits its field.
    g->overrideVersionLength = u16(std::strlen(overrideText));
    return DoTeskProbe();
  }

  // The value columns after the key of the captured DATA line with this key.
  std::vector<std::string> LineValues(const std::string &key) {
    // The captured text is taken by its length, without relying on a terminator.
    std::stringstream in(std::string(g->capturedLogText, g->capturedLogLength));
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> columns = Columns(line);
      // The key may stand in any column, so whatever the log puts before it is skipped. The first
      // line that has the key wins.
      for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == key) {
          // Empty columns at the end are dropped, those in between stay: after the key, "a", "",
          // "b", "" becomes "a", "", "b". That is why a toolkit row below can end with a unit name
          // that has no value.
          std::vector<std::string> values(columns.begin() + long(i) + 1, columns.end());
          while (!values.empty() && values.back().empty()) values.pop_back();
          return values;
        }
    }
    // Marks the test as failed without ending it; the caller goes on with an empty list.
    ADD_FAILURE() << "no line " << key;
    return {};
  }
};

// The probe moves the text it finds in overrideVersion to baseVersion and, if the host gives a
// version, puts Base_ and that version in its place. With XYZ held and 123 on the host, the line
// shows Base_123 and then XYZ. An override that did not change shows as Not Used. An old text that
// is empty or Base_? shows as Not Found.
TEST_F(HardwareProbeTest, TheOverrideLineShowsWhatTheBaseVersionChanged) {
  struct Case {
    const char *name;
    Json bof;  // the host value "bof-version", null for none
    const char *overrideBefore;
    const char *overrideAfter;
    const char *shownOverride;
    const char *shownBase;
  } const cases[] = {
      {"replaces a text", "123", "XYZ", "Base_123", "Base_123", "XYZ"},
      {"same text", "123", "Base_123", "Base_123", "Not Used", "Base_123"},
      {"nothing at all", nullptr, "", "", "Not Found", "Not Found"},
      {"no override text", "123", "", "Base_123", "Base_123", "Not Found"},
      {"unknown base", nullptr, "Base_?", "Base_?", "Not Found", "Not Found"},
      {"short text", nullptr, "Base_", "Base_", "Not Used", "Base_"},
      {"empty value", "", "XYZ", "XYZ", "Not Used", "XYZ"},
  };
  for (const Case &c : cases) {
    Json environment = Json::object();
    // Null leaves the host value out altogether, while the empty string in the last row sets it.
    // Neither may change the override.
    if (!c.bof.is_null()) environment["bof-version"] = c.bof;
    EXPECT_EQ(Probe(environment, c.overrideBefore), 0) << c.name;
    EXPECT_STREQ(g->overrideVersion, c.overrideAfter) << c.name;
    EXPECT_EQ(g->overrideVersionLength, std::strlen(c.overrideAfter)) << c.name;
    // The field holds the old text as it was, even where the line shows Not Found for it.
    EXPECT_STREQ(g->baseVersion, c.overrideBefore) << c.name;
    EXPECT_EQ(LineValues("Override Version"),
              (std::vector<std::string>{"Unit_String", c.shownOverride, "Unit_BaseBofVersionString",
                                        c.shownBase}))
        << c.name;
  }
}

TEST_F(HardwareProbeTest, ALongBaseVersionIsCutToItsField) {
  // Base_ takes 5 of the 255 characters that fit, so 250 of the 300 sevens remain.
  std::string value(300, '7');
  Probe({{"bof-version", value}});
  EXPECT_EQ(std::string(g->overrideVersion), ("Base_" + value).substr(0, 255));
  // The length is that of the cut text, not the 305 characters of the full one.
  EXPECT_EQ(g->overrideVersionLength, 255);
}

// kelmVersion decides the form of the line: without it the others are not shown, even if the host
// gives them. With it, either of the two further versions brings in both of their columns. The
// last row has 19 characters and is cut to 15.
TEST_F(HardwareProbeTest, TheToolkitLineNamesTheVersionsTheHostGives) {
  struct Case {
    Json environment;
    std::vector<std::string> values;
  } const cases[] = {
      {Json::object(), {"Unit_KelmVersionString", "Kelm Version Not Found"}},
      {{{"kelmVersion", "4.1"}},
       {"Unit_KelmVersionString", "4.1", "Unit_String", "Not running legacy or Kelm images"}},
      {{{"kelmVersion", "4.1"}, {"kelmVersion3", "2.0"}},
       {"Unit_KelmVersionString", "4.1", "Unit_KelmLegacyVersionString",
        "No legacy version available", "Unit_KelmNBIVersionString", "2.0"}},
      {{{"kelmVersion", "4.1"}, {"kelmVersion2", "3.3"}},
       {"Unit_KelmVersionString", "4.1", "Unit_KelmLegacyVersionString", "3.3",
        "Unit_KelmNBIVersionString"}},
      {{{"kelmVersion2", "3.3"}}, {"Unit_KelmVersionString", "Kelm Version Not Found"}},
      {{{"kelmVersion", "4.1.2.3.4.5.6.7.8.9"}},
       {"Unit_KelmVersionString", "4.1.2.3.4.5.6.7", "Unit_String",
        "Not running legacy or Kelm images"}},
  };
  for (const Case &c : cases) {
    Probe(c.environment);
    EXPECT_EQ(LineValues("Kelm Version"), c.values) << c.environment.dump();
  }
}

TEST_F(HardwareProbeTest, ABaseVersionReadErrorIsTheResultButEveryStepRuns) {
  // The probe returns a signed value, so it is cast back to compare it with the status bits.
  EXPECT_EQ(u32(Probe({{"bof-version", {{"status", "0x80000007"}}}}, "XYZ")), 0x80000007u);
  EXPECT_EQ(
      LineValues("Override Version"),
      (std::vector<std::string>{"Unit_String", "Not Used", "Unit_BaseBofVersionString", "XYZ"}));
  EXPECT_FALSE(LineValues("Kelm Version").empty());
  // The status is printed as a signed number and in hex, here -2147483641 and 80000007.
  EXPECT_EQ(testing_support::ConsoleLines().back(),
            "bof error = " + std::to_string(i32(0x80000007)) + " (80000007)");
}

// These failures come from keys at the top level of the fixture, which Probe cannot set, so the
// test does the same set-up by hand.
TEST_F(HardwareProbeTest, AFailedProbeOrNoDeviceListEndsBeforeTheIdentity) {
  struct Case {
    const char *name;
    Json fixtureKeys;
    u32 status;
  } const cases[] = {
      {"probe fails", {{"probeStatus", "0x80000007"}}, 0x80000007u},
      {"no device list", {{"deviceListFailures", {1}}}, 0x80000009u},
  };
  for (const Case &c : cases) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture.update(c.fixtureKeys);
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    g->logCaptureMode = 1;
    EXPECT_EQ(u32(DoTeskProbe()), c.status) << c.name;
    // An empty model shows that the identity step was not reached, and the empty capture that no
    // DATA line was written before the end.
    EXPECT_STREQ(g->systemModel, "") << c.name;
    EXPECT_EQ(g->capturedLogLength, 0u) << c.name;
    std::string text = std::to_string(i32(c.status));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", c.status);
    EXPECT_EQ(testing_support::ConsoleLines().back(),
              " HTS_Initialize error " + text + " (" + hex + ")")
        << c.name;
  }
}

// The machine's own board is the slow one in each case. What differs is the board already held in
// g when the probe starts, and that alone decides about the wait.
TEST_F(HardwareProbeTest, OnlyASlowBoardKnownBeforeTheProbeWaits) {
  const char *slow = kBoardsNeedingProbeTime.boards[0];
  struct Case {
    const char *knownBoard;
    double seconds;
  } const cases[] = {{slow, 15.0}, {"", 0.0}, {"Vek-2B7D4F61A08C3E95", 0.0}};
  for (const Case &c : cases) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["boardId"] = slow;
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    CopyToField(g->boardId, c.knownBoard);
    g->boardIdLength = u16(std::strlen(c.knownBoard));
    // The time is read from the emulator's virtual clock, so the 15 seconds do not hold up the
    // test run.
    double before = emu::State().virtualMillis / 1000.0;
    DoTeskProbe();
    // Each round's event pump also moves the clock a little.
    double waited = emu::State().virtualMillis / 1000.0 - before;
    EXPECT_GE(waited, c.seconds) << c.knownBoard;
    // For the two cases without a wait this upper bound is the real check, as the lower one holds
    // at 0 anyway.
    EXPECT_LT(waited, c.seconds + 2) << c.knownBoard;
  }
}

}  // namespace
