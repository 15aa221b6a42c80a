/*
 * Checks that environment values, system configuration values and NVRAM variables given in a JSON
 * fixture reach the tool through the service table, and that bad environment values stop the boot.
 * The test class registers a packer and boots one machine before each of its tests, so they start
 * from the same values; the plain tests boot fixtures of their own. Writes are checked by reading
 * the value back and, in several tests, through the journal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ToolTestSupport.h"

namespace {

// Variables are kept apart by these namespaces. The second is the one the fixture's own variable
// is filed under, written there as lower-case text.
constexpr Guid kToolSpace = {
    0xBCDE375E, 0x0999, 0x4EE4, {0x86, 0x91, 0xB5, 0x73, 0xFD, 0x1F, 0xFC, 0xB0}};
constexpr Guid kFirmwareSpace = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};

// Turns an object value into the bytes a read gives: {"a": 7, "b": 9} becomes 7, 9. Both keys must
// be present, as a const Json cannot add a missing one.
std::vector<u8> PackPair(const emu::Json &fields) {
  return {u8(fields["a"].get<int>()), u8(fields["b"].get<int>())};
}

emu::Json MachineFixture() {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  // One value of each form: plain text, bytes in hex, and an object that a registered packer turns
  // into bytes.
  fixture["environment"] = {
      {"_ssn_", "VK0123456789"}, {"raw", {{"hex", "00FF10"}}}, {"test-pair", {{"a", 7}, {"b", 9}}}};
  fixture["systemConfig"] = {{"1", {{"ssn", "VK0123456789"}, {"personality", "server"}}},
                             {"2", {{"MLBR", {{"hex", "0102"}}}, {"count", 5}}}};
  fixture["nvram"] = {{{"guid", "7c436110-ab2a-4bbb-a880-fe41995c9f82"},
                       {"name", "SystemAudioVolume"},
                       {"hex", "50"}}};
  return fixture;
}

class EnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before the boot, which throws on an object value that has no packer.
    emu::RegisterEnvironmentPacker("test-pair", PackPair);
    testing_support::BootTestMachine(MachineFixture(), {.withBundle = false});
  }
  HostServiceTable *t = emu::ServiceTable();
};

TEST_F(EnvironmentTest, GetRules) {
  char text[64];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(t->GetEnvironmentValue("_ssn_", text, sizeof text), 0);
  EXPECT_STREQ(text, "VK0123456789");
  // Cut to the room given and still terminated.
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(t->GetEnvironmentValue("_ssn_", text, 5), 0);
  EXPECT_STREQ(text, "VK01");
  EXPECT_EQ(u32(t->GetEnvironmentValue("no-such-value", text, sizeof text)), kStatusNotFound);
  // The identity and the boot volume are always there.
  EXPECT_EQ(t->GetEnvironmentValue("system-model", text, sizeof text), 0);
  EXPECT_STREQ(text, "FolvaneR9,1");
  EXPECT_EQ(t->GetEnvironmentValue("system-id", text, sizeof text), 0);
  EXPECT_STREQ(text, "Vek-0123456789ABCDEF");
  EXPECT_EQ(t->GetEnvironmentValue("boot-path", text, sizeof text), 0);
  EXPECT_STREQ(text, "/Volumes/Boot/");
  // Binary values are copied as far as they fit, with no terminator.
  u8 bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // The value is 00 FF 10, so room for two leaves the third byte as it was.
  EXPECT_EQ(t->GetEnvironmentValue("raw", bytes, 2), 0);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0xEE);
  EXPECT_EQ(t->GetEnvironmentValue("test-pair", bytes, sizeof bytes), 0);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1], 9);
}

TEST_F(EnvironmentTest, SetStoresAndJournals) {
  // The size counts the NUL: eight characters and one more. The journal's size keeps the 9 while
  // its text drops the NUL.
  EXPECT_EQ(t->SetEnvironmentValue("ip-address", "10.0.1.2", 9), 0);
  char text[32];
  EXPECT_EQ(t->GetEnvironmentValue("ip-address", text, sizeof text), 0);
  EXPECT_STREQ(text, "10.0.1.2");
  auto events = testing_support::JournalOf("environment");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "ip-address");
  EXPECT_EQ(events[0]["text"], "10.0.1.2");
  EXPECT_EQ(events[0]["size"], 9);
}

// The accepted name must stay first: the read after the loop shows that the refused ones left it
// in place, and the last journal entry has to be a refusal.
TEST_F(EnvironmentTest, OverrideFileTakesOnlyABareFileName) {
  struct Case {
    const char *value;
    bool accepted;
  } const cases[] = {
      {"Vek-94C1A0E37B25D6F8.bof", true},
      {"", false},
      {"..", false},
      {"../etc/passwd", false},
      {"a/b.bof", false},
      {"a\\b.bof", false},
      {"C:x.bof", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    i32 status =
        t->SetEnvironmentValue("use-override-file", c.value, u32(std::strlen(c.value) + 1));
    EXPECT_EQ(status == 0, c.accepted);
  }
  char text[64];
  EXPECT_EQ(t->GetEnvironmentValue("use-override-file", text, sizeof text), 0);
  EXPECT_STREQ(text, "Vek-94C1A0E37B25D6F8.bof");
  EXPECT_EQ(testing_support::JournalOf("environment").back()["refused"], true);
}

TEST_F(EnvironmentTest, UnknownObjectValueIsAFixtureError) {
  emu::Json fixture = MachineFixture();
  fixture["environment"]["mystery"] = {{"x", 1}};
  EXPECT_THROW(testing_support::BootTestMachine(fixture, {.withBundle = false}),
               std::runtime_error);
}

TEST(EnvironmentFailures, AValueWrittenAsAStatusFailsItsReadsUntilTheToolSetsIt) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["environment"] = {{"bof-version", {{"status", "0x80000007"}}},
                            {"system-id", {{"status", 0x80000003}}}};
  testing_support::BootTestMachine(fixture, {.withBundle = false});
  HostServiceTable *t = emu::ServiceTable();
  // Filled beforehand to show that a failed read leaves the buffer alone.
  char text[16] = "untouched";
  EXPECT_EQ(u32(t->GetEnvironmentValue("bof-version", text, sizeof text)), kStatusDeviceError);
  EXPECT_STREQ(text, "untouched");
  EXPECT_FALSE(emu::GetEnvironmentBytes("bof-version", nullptr));
  // A failing identity value is not replaced by the machine's own.
  EXPECT_EQ(u32(t->GetEnvironmentValue("system-id", text, sizeof text)), kStatusUnsupported);
  // Setting the value clears the failure, so the read that follows gives the new text.
  EXPECT_EQ(t->SetEnvironmentValue("bof-version", "123", 4), 0);
  EXPECT_EQ(t->GetEnvironmentValue("bof-version", text, sizeof text), 0);
  EXPECT_STREQ(text, "123");
}

// Zero means success, "soon" is no number and -1.5 is not a whole one. The message has to name the
// value, so the exception is caught and its text searched.
TEST(EnvironmentFailures, AStatusThatIsNoFailureIsAFixtureError) {
  for (const emu::Json &value :
       {emu::Json{{"status", 0}}, emu::Json{{"status", "soon"}}, emu::Json{{"status", -1.5}}}) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["environment"] = {{"bof-version", value}};
    try {
      testing_support::BootTestMachine(fixture, {.withBundle = false});
      ADD_FAILURE() << "accepted " << value.dump();
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find("environment \"bof-version\""), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(EnvironmentTest, SystemConfigValues) {
  char text[64];
  // size goes in as the buffer's room and comes out as the value's length, so it has to be set
  // again before the next call.
  u32 size = sizeof text, type = 0;
  EXPECT_EQ(t->GetSystemConfigValue(1, "personality", text, &size, &type), 0);
  EXPECT_EQ(size, 6u);  // the text's bytes, no terminator counted
  EXPECT_STREQ(text, "server");
  EXPECT_EQ(type, 1u);
  size = 3;
  // The value has 12 characters. With room for 3 the call fails but still reports the length
  // needed.
  EXPECT_EQ(u32(t->GetSystemConfigValue(1, "ssn", text, &size, nullptr)), kStatusBufferTooSmall);
  EXPECT_EQ(size, 12u);
  size = sizeof text;
  // This key is in the table of type 1, and a lookup does not cross into another type's.
  EXPECT_EQ(u32(t->GetSystemConfigValue(2, "ssn", text, &size, nullptr)), kStatusNotFound);
  u8 bytes[8];
  size = sizeof bytes;
  EXPECT_EQ(t->GetSystemConfigValue(2, "MLBR", bytes, &size, &type), 0);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(type, 2u);
  u32 number = 0;
  size = sizeof number;
  EXPECT_EQ(t->GetSystemConfigValue(2, "count", &number, &size, &type), 0);
  EXPECT_EQ(number, 5u);
}

TEST_F(EnvironmentTest, NvramRoundTripInTwoNamespacesAndDelete) {
  // The size is stored as given: 5 takes in the NUL of "10.7", while the 2 below stores "ab"
  // without one.
  EXPECT_EQ(t->SetNvramVariable("os_version", &kToolSpace, 7, 5, "10.7"), 0);
  EXPECT_EQ(t->SetNvramVariable("os_version", &kFirmwareSpace, 6, 2, "ab"), 0);
  char data[16] = {};
  u64 size = sizeof data;
  u32 attributes = 0;
  EXPECT_EQ(t->GetNvramVariable("os_version", &kToolSpace, &attributes, &size, data), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_STREQ(data, "10.7");
  EXPECT_EQ(attributes, 7u);
  size = sizeof data;
  EXPECT_EQ(t->GetNvramVariable("os_version", &kFirmwareSpace, &attributes, &size, data), 0);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(attributes, 6u);
  // Fixture variables, and the room rule.
  u8 volume = 0;
  size = 1;
  EXPECT_EQ(t->GetNvramVariable("SystemAudioVolume", &kFirmwareSpace, nullptr, &size, &volume), 0);
  EXPECT_EQ(volume, 0x50);
  size = 2;
  // Five bytes do not fit in two, so size comes back as 5, the room to ask for.
  EXPECT_EQ(u32(t->GetNvramVariable("os_version", &kToolSpace, nullptr, &size, data)),
            kStatusBufferTooSmall);
  EXPECT_EQ(size, 5u);
  // Size 0 deletes; deleting again finds nothing.
  EXPECT_EQ(t->SetNvramVariable("os_version", &kToolSpace, 7, 0, nullptr), 0);
  size = sizeof data;
  EXPECT_EQ(u32(t->GetNvramVariable("os_version", &kToolSpace, nullptr, &size, data)),
            kStatusNotFound);
  EXPECT_EQ(u32(t->SetNvramVariable("os_version", &kToolSpace, 7, 0, nullptr)), kStatusNotFound);
  size = sizeof data;
  // The variable of the same name in the other namespace survives the delete.
  EXPECT_EQ(t->GetNvramVariable("os_version", &kFirmwareSpace, nullptr, &size, data), 0);
  auto events = testing_support::JournalOf("nvram");
  // Two stores, the delete and the delete that found nothing; reads and the fixture's variable add
  // no entry.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["guid"], "BCDE375E-0999-4EE4-8691-B573FD1FFCB0");
  EXPECT_EQ(events[0]["text"], "10.7");
  EXPECT_EQ(events[2]["deleted"], true);
}

// The callback runs once a boot and notes two values before writing them, so seen holds a pair for
// each boot. The second pair is "1" and "-": the variable survived the restart, the environment
// value did not.
TEST(Nvram, KeptAcrossBootsOfARunEnvironmentIsNot) {
  auto *t = emu::ServiceTable();
  std::vector<std::string> seen;
  testing_support::RunTestMachine(
      testing_support::MinimalMachineFixture(), {.withBundle = false, .boots = 2}, [&](int boot) {
        char data[16] = {};
        u64 size = sizeof data;
        seen.push_back(t->GetNvramVariable("count", &kToolSpace, nullptr, &size, data) == 0 ? data
                                                                                            : "-");
        char text[16] = {};
        seen.push_back(t->GetEnvironmentValue("set-by-tool", text, sizeof text) == 0 ? text : "-");
        t->SetNvramVariable("count", &kToolSpace, 7, 2, boot == 1 ? "1" : "2");
        t->SetEnvironmentValue("set-by-tool", "yes", 4);
        t->SetBootFile("/Velto/boot.efi", 1, 0, 0);
        // A restart is asked for in both boots; the limit of two ends the run.
        return t->RestartSystem();
      });
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "1", "-"}));
}

}  // namespace
