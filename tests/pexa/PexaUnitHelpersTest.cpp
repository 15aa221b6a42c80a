// Where Pexa's unit helpers differ from Velto's: the server personality is
// answered, not kept.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "UnitHelpers.h"

namespace {

using emu::Json;

// Only the exact word server in the configuration answers 1; servers answers 0.
TEST(PexaUnitHelpers, ThePersonalityIsAnsweredButNotKept) {
  struct Case {
    const char *name;
    Json config;
    u8 loaded;
    u8 server;
  } const cases[] = {
      {"server", {{"1", {{"personality", "server"}}}}, 0, 1},
      {"servers", {{"1", {{"personality", "servers"}}}}, 0, 0},
      {"unreadable, unit properties of a server", Json::object(), 1, 1},
      {"unreadable, no unit properties", Json::object(), 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json fixture = testing_support::MinimalMachineFixture();
    // An empty config leaves systemConfig out of the fixture, which makes the row an unreadable
    // one.
    if (!c.config.empty()) fixture["systemConfig"] = c.config;
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    g->unitPropertiesLoaded = c.loaded;
    // Set in every row, so the loaded flag decides whether it counts: the third row answers 1, the
    // fourth 0.
    g->unitProperties.personality = 1;
    EXPECT_EQ(isServerBitSet(), c.server);
    // Stays 0 even after an answer of 1, while serverBitRead still records that the question was
    // asked.
    EXPECT_EQ(g->serverBit, 0);
    EXPECT_EQ(g->serverBitRead, 1);
  }
  testing_support::FreeToolState();
}

}  // namespace
