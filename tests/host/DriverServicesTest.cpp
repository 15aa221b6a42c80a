// Host drivers: which machines have them, and the processor's brand string.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "ToolTestSupport.h"

namespace {

using testing_support::JournalOf;

// The cut case needs this to start with Intel, and the runs of spaces show that the text comes
// back unaltered.
constexpr char kBrand[] = "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz";

HostServiceTable *T() { return emu::ServiceTable(); }

// A null brand leaves the key out of the fixture, which makes a machine with no brand string. A
// call boots again, so the cases do not see one another's journal entries.
void BootWithBrand(const char *brand) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  if (brand) fixture["processorBrandString"] = brand;
  testing_support::BootTestMachine(fixture, {.withBundle = false});
}

TEST(DriverServices, TheBrandStringFillsTheBufferWithinItsRoom) {
  struct Case {
    const char *name;
    const char *brand;
    u32 size;
    i32 status;
    std::string expected;
  } const cases[] = {
      {"whole", kBrand, 256, 0, kBrand},
      {"cut", kBrand, 6, 0, "Intel"},
      {"exactly fits", "Xeon", 5, 0, "Xeon"},
      {"one short", "Xeon", 4, 0, "Xeo"},
      {"none", nullptr, 256, i32(kStatusNotFound), std::string(255, '#')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootWithBrand(c.brand);
    char buffer[257];
    // The filler shows which bytes were written. The 0 in the last place ends the string even when
    // the driver writes nothing, as in the case with no brand.
    std::memset(buffer, '#', sizeof buffer);
    buffer[256] = 0;
    EXPECT_EQ(T()->CallDriver(kDriverProcessor, "Proc_GetBrandString", i64(buffer), c.size),
              c.status);
    EXPECT_EQ(std::string(buffer).substr(0, 255), c.expected);
    // At size 256 this index would hit the test's own closing 0, not the filler.
    if (c.size < 256) {
      EXPECT_EQ(buffer[c.size], '#') << "nothing past the room";
    }
    auto calls = JournalOf("driver");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["driver"], "PROC");
    EXPECT_EQ(calls[0]["function"], "Proc_GetBrandString");
    EXPECT_EQ(calls[0]["size"], c.size);
    // A call that succeeds is journaled without a status, so a missing one is read as 0.
    EXPECT_EQ(calls[0].value("status", 0), c.status);
  }
}

TEST(DriverServices, TheProcessorAndStatusLightDriversAreOnEveryMachine) {
  BootWithBrand(nullptr);
  // The processor driver answers 0 to this name too, and a size of 0 is left out of the journal.
  EXPECT_EQ(T()->CallDriver(kDriverProcessor, "Proc_Other", 0, 0), 0);
  EXPECT_EQ(T()->CallDriver(kDriverStatusLight, "SetSILBehavior", 2, 0), 0);
  EXPECT_EQ(u32(T()->CallDriver(kDriverKeyboard, "set_kb_bklt", 1, 0)), kStatusNotFound);
  EXPECT_EQ(u32(T()->CallDriver(FourCC("NONE"), "Anything", 0, 0)), kStatusNotFound);
  auto calls = JournalOf("driver");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[0].contains("status"));
  EXPECT_FALSE(calls[0].contains("size"));
  EXPECT_EQ(calls[2]["status"], i32(kStatusNotFound));
}

TEST(DriverServices, ABrandStringThatIsNoTextIsAFixtureError) {
  emu::fs::path dir = testing_support::MakeTempDir("tesk-brand");
  emu::Json fixture = testing_support::MinimalMachineFixture();
  // The number is valid JSON, so the failure comes from the check of the value's type and not from
  // parsing.
  fixture["processorBrandString"] = 5;
  std::ofstream(dir / "machine.json") << fixture.dump();
  try {
    emu::LoadMachine(dir);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error &error) {
    EXPECT_NE(std::string(error.what()).find("\"processorBrandString\" must be a text"),
              std::string::npos)
        << error.what();
  }
  emu::fs::remove_all(dir);
}

}  // namespace
