// The gateway session set-up against an in-process peer: identity taken from
// the unit properties, the tool's connection and log, and the clock rule.
#include <gtest/gtest.h>

#include <cstring>

#include "DataLog.h"
#include "FakePeer.h"

namespace {

using gateway_test::Peer;
using gateway_test::TextAt;
using gateway_test::U32At;

// Runs the gateway set-up against the fake peer and checks what it leaves behind: the unit
// identity in the tool's state record, the messages the peer kept, the log names and the clock
// offset. A case that needs other host data edits the launch environment and boots again. Changes
// to the peer come after the boot, which puts a fresh one in place, and before InitGateway, which
// talks to it. Some cases call the inner steps directly to reach states that InitGateway would
// change or pass over.
constexpr size_t kType = 0, kLogName = 16, kPayload = 280;
constexpr u64 kHostSeconds = 1388912587;  // 2014-01-05T09:03:07, the test machine's clock

// Reads the type from the header of each kept message in sending order, so one comparison covers
// the kinds, their number and their order.
std::vector<u32> SentTypes() {
  std::vector<u32> types;
  for (const auto &m : Peer().sent) types.push_back(U32At(m.bytes, kType));
  return types;
}

// Sets the time the peer will answer with, as seven 16-bit words of which the last is 0. It must
// follow StartWithEnvironment, which would put the default time back, and come before InitGateway
// asks for it.
void GatewayClock(u64 seconds) {
  DateTime t = emu::DateTimeFromSeconds(seconds);
  const u16 values[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, 0};
  std::memcpy(Peer().dateTime, values, sizeof values);
}

class GatewaySession : public ::testing::Test {
 protected:
  void SetUp() override { gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment()); }
  void TearDown() override { gateway_test::ResetGatewayState(); }
};

TEST_F(GatewaySession, TakesTheUnitIdentityAndOpensTheToolLog) {
  InitGateway();
  EXPECT_EQ(g->timeStampFormatFlag, 1);
  EXPECT_EQ(g->unitPropertiesLoaded, 1);
  EXPECT_STREQ(g->boardId, "Vek-1234");
  EXPECT_EQ(g->boardIdLength, 8);
  // The unit record holds the serial with leading blanks; the state record gets it without them.
  EXPECT_STREQ(g->systemSerialNumber, "C123");
  EXPECT_STREQ(g->logicBoardSerial, "MLB0001");
  EXPECT_STREQ(g->hcuVersion, "1.72f1");
  EXPECT_STREQ(g->bootRomVersion, "FV91.0088.B00");
  EXPECT_STREQ(g->systemModel, "FolvaneR9,1");
  EXPECT_EQ(g->unitProperties.personality, 1u);

  // The board id also names an override file: it is written to the environment once, with ".bof"
  // added.
  auto environment = testing_support::JournalOf("environment");
  ASSERT_EQ(environment.size(), 1u);
  EXPECT_EQ(environment[0]["name"], "use-override-file");
  EXPECT_EQ(environment[0]["text"], "Vek-1234.bof");

  // The order is connection open, date-time, log open. The time has to be known before the log is
  // opened because the log's name contains it.
  EXPECT_EQ(SentTypes(), (std::vector<u32>{0, 7, 2}));
  const std::vector<u8> &open = Peer().sent[0].bytes;
  EXPECT_EQ(TextAt(open, kPayload, 32), "Velto");
  EXPECT_EQ(TextAt(open, kPayload + 32, 20), "1.0.39v15");
  // The gateway's name for the log uses a forward slash below "Velto", while the local one uses a
  // backslash below "VeltoLogs"; time and serial are the same in both.
  EXPECT_EQ(TextAt(Peer().sent[2].bytes, kLogName, 256), "Velto/Velto 20140105_090307 C123.txt");
  EXPECT_STREQ(sLogName, "VeltoLogs\\Velto 20140105_090307 C123.txt");
  EXPECT_EQ(sVeltoConnectionID, 1u);
  EXPECT_EQ(GetBatteryConnectionID(), 1u);
  EXPECT_EQ(sVeltoLogInfo.handle, 0x100u);
  EXPECT_EQ(sHasGateway, 1);

  // Repeating the set-up with the same name and version sends nothing, so the count stays at the
  // three messages above.
  InitGatewayToolName("Velto", "1.0.39v15");
  EXPECT_EQ(Peer().sent.size(), 3u);
}

// The unit identity is needed for the open request, so without it the set-up ends before the
// network is touched and leaves a console line with the status.
TEST_F(GatewaySession, WithoutUnitPropertiesNothingIsOpened) {
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment.erase("uut-properties");
  gateway_test::StartWithEnvironment(environment);
  InitGateway();
  EXPECT_EQ(g->unitPropertiesLoaded, 0);
  EXPECT_EQ(Peer().openCount, 0);
  EXPECT_TRUE(Peer().sent.empty());
  EXPECT_EQ(sHasGateway, 0);
  EXPECT_STREQ(sLogName, "");
  auto lines = testing_support::ConsoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Error UUT properties = 8000000e"), lines.end());
}

TEST_F(GatewaySession, FailuresOfTheGatewayLeaveTheToolWithoutOne) {
  struct Case {
    const char *name;
    void (*prepare)();
    // True where the set-up gets past the connection open: the local log name is made before the
    // log open is answered, so it remains even when that answer is an error.
    bool logNamed;
  } const cases[] = {
      {"refused connection", [] { Peer().refuseOpen = true; }, false},
      {"open answered with an error", [] { Peer().replyStatusByType[0] = 0x90000003; }, false},
      {"log open answered with an error", [] { Peer().replyStatusByType[2] = 0x90000003; }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment());
    c.prepare();
    InitGateway();
    EXPECT_EQ(sHasGateway, 0);
    EXPECT_EQ(g->timeOffsetSeconds, 0);
    EXPECT_EQ(sLogName[0] != 0, c.logNamed);
    EXPECT_EQ(g->unitPropertiesLoaded, 1);  // the identity is taken all the same
  }
}

// The offset is gateway time minus host time. Up to 1200 seconds either way it is no clock error;
// at 1201 the error takes the offset's value. With a host date of 2005 a difference of 5 seconds
// already gives 1005, and with 2001 a difference of -3600 gives 1001.
TEST_F(GatewaySession, TheGatewayClockSetsTheOffsetAndTheClockError) {
  struct Case {
    const char *hostDate;
    // Must be the same moment as hostDate, because the gateway's time is worked out from it.
    u64 hostSeconds;
    i64 gatewayDelta;
    i32 offset;
    i32 clockError;
  } const cases[] = {
      {nullptr, kHostSeconds, 0, 0, 0},
      {nullptr, kHostSeconds, 1200, 1200, 0},
      {nullptr, kHostSeconds, 1201, 1201, 1201},
      {nullptr, kHostSeconds, -1201, -1201, -1201},
      {nullptr, kHostSeconds, -1200, -1200, 0},
      {"2005-06-01T12:00:00", 1117627200, 5, 5, 1005},
      {"2001-06-01T12:00:00", 991396800, -3600, -3600, 1001},
      {"2005-06-01T12:00:00", 1117627200, 0, 0, 0},  // equal clocks change nothing
      // 2100 is more than 2^31 seconds ahead: the offset stops at the 32-bit limit.
      {nullptr, kHostSeconds, 4102444800 - i64(kHostSeconds), 2147483647, 2147483647},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hostDate ? c.hostDate : "2014") << " " << c.gatewayDelta);
    gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment(), c.hostDate);
    // The sum is made in signed arithmetic because the delta can be negative, and the result is
    // converted back afterwards.
    GatewayClock(u64(i64(c.hostSeconds) + c.gatewayDelta));
    InitGateway();
    EXPECT_EQ(g->timeOffsetSeconds, c.offset);
    EXPECT_EQ(g->clockError, c.clockError);
  }
}

// A date that cannot be used costs the tool the time base and nothing more: offset and clock error
// stay 0, while the gateway connection and its log are kept.
TEST_F(GatewaySession, AGatewayDateOutOfRangeIsNotTakenAsTheTimeBase) {
  const u16 dates[][7] = {
      {2014, 0, 5, 9, 3, 7, 0},   // month 0
      {2014, 1, 0, 9, 3, 7, 0},   // day 0
      {1999, 1, 5, 9, 3, 7, 0},   // before 2000
      {2014, 2, 30, 9, 3, 7, 0},  // no such day
      {2014, 1, 5, 24, 0, 0, 0},  // no such hour
  };
  for (const auto &date : dates) {
    SCOPED_TRACE(testing::Message() << date[0] << "-" << date[1] << "-" << date[2]);
    gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment());
    // The loop variable is a reference to the array, so sizeof gives all 14 bytes and not the size
    // of a pointer.
    std::memcpy(Peer().dateTime, date, sizeof date);
    InitGateway();
    EXPECT_EQ(g->timeOffsetSeconds, 0);
    EXPECT_EQ(g->clockError, 0);
    EXPECT_EQ(sHasGateway, 1);
  }
}

TEST_F(GatewaySession, TheLogNamesCarryTheGatewayTime) {
  // 1200 seconds are 20 minutes, which takes 09:03:07 to 09:23:07 in both names.
  GatewayClock(kHostSeconds + 1200);
  InitGateway();
  EXPECT_STREQ(sVeltoLogInfo.name, "Velto/Velto 20140105_092307 C123.txt");
  EXPECT_STREQ(sLogName, "VeltoLogs\\Velto 20140105_092307 C123.txt");
}

// The same texts are supplied both times. With present at 0 the service plan name must stay empty
// although the record contains one.
TEST_F(GatewaySession, MarketingNamesCountOnlyWhenPresent) {
  for (int present : {0, 1}) {
    SCOPED_TRACE(present);
    emu::Json environment = gateway_test::LaunchEnvironment();
    environment["marketing-names"] = {
        {"present", present},
        {"boardId", "Vek-0000000000000042"},
        {"servicePlanName", "Folvane (15-inch, Late 2013)"},
        {"processorName", "Vek Core 7"},
        {"processorSpeed", "2600"},
        {"processorSpeedText", "2.6 GHz"},
        {"graphics", {{{"chipCode", "0x0a29"}, {"name", "Lumen 750"}}}}};
    gateway_test::StartWithEnvironment(environment);
    InitGateway();
    EXPECT_EQ(g->marketingNamesLoaded, present);
    EXPECT_STREQ(g->servicePlanName, present ? "Folvane (15-inch, Late 2013)" : "");
    if (present) {
      EXPECT_STREQ(g->marketingNames.boardIdOverride, "Vek-0000000000000042");
      EXPECT_EQ(g->marketingNames.gpuNameOverrideCount, 1);
      EXPECT_STREQ(g->marketingNames.gpuNameOverrides[0].marketingName, "Lumen 750");
      EXPECT_STREQ(g->marketingNames.processorSpeedOverride, "2600");
    }
  }
}

// The loop variable is unsigned because a negative char would shift to a negative value and index
// in front of the digits.
std::string HexOf(const std::string &bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// A text that fills its field has no closing NUL. The kept copy gives up its last character for
// one, so 32 bytes become 31 letters, 36 become 35, 68 become 67 and 64 become 63.
TEST_F(GatewaySession, HostRecordsThatFillTheirFieldsAreCutToThem) {
  // Unit properties whose texts run to the end of their fields.
  std::string unit(304, '\0');
  unit.replace(0, 32, std::string(32, 'M'));
  unit.replace(32, 32, std::string(32, 'B'));
  unit.replace(64, 32, std::string(32, 'S'));
  unit.replace(96, 32, std::string(32, 'L'));
  unit.replace(128, 32, std::string(32, 'R'));
  // This text ends at offset 196, exactly where the part of the record that goes to the gateway
  // ends.
  unit.replace(160, 36, std::string(36, 'H'));
  std::string names(756, '\0');
  names[0] = 1;
  names.replace(36, 68, std::string(68, 'P'));
  names.replace(104, 64, std::string(64, 'N'));
  // The count is little-endian, so setting its low byte makes it 9; it has to be lowered to 4.
  names[240] = 9;  // more graphics names than the record holds
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment["uut-properties"] = {{"hex", HexOf(unit)}};
  environment["marketing-names"] = {{"hex", HexOf(names)}};
  gateway_test::StartWithEnvironment(environment);
  InitGateway();
  EXPECT_EQ(std::string(g->systemModel), std::string(31, 'M'));
  EXPECT_EQ(std::string(g->boardId), std::string(31, 'B'));
  EXPECT_EQ(g->boardIdLength, 31);
  EXPECT_EQ(std::string(g->systemSerialNumber), std::string(31, 'S'));
  EXPECT_EQ(std::string(g->logicBoardSerial), std::string(31, 'L'));
  EXPECT_EQ(std::string(g->bootRomVersion), std::string(31, 'R'));
  EXPECT_EQ(std::string(g->hcuVersion), std::string(35, 'H'));
  EXPECT_EQ(std::string(g->servicePlanName), std::string(67, 'P'));
  EXPECT_EQ(std::string(g->marketingNames.processorNameOverride), std::string(63, 'N'));
  EXPECT_EQ(g->marketingNames.gpuNameOverrideCount, 4);
  // The gateway still receives the unit's bytes as the host gave them.
  EXPECT_EQ(TextAt(Peer().sent[0].bytes, kPayload + 84, 32), std::string(32, 'B'));
}

TEST_F(GatewaySession, MarketingNamesWithoutNamesAreCutToTheirFieldsAllTheSame) {
  // Present 0, every text running to the end of its field, a count out of range.
  std::string names(756, 'X');
  names.replace(0, 4, std::string(4, '\0'));
  // The length is given because the literal contains zero bytes and would otherwise end after the
  // 9.
  names.replace(240, 4, std::string("\x09\x00\x00\x00", 4));
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment["marketing-names"] = {{"hex", HexOf(names)}};
  gateway_test::StartWithEnvironment(environment);
  InitGateway();
  EXPECT_EQ(g->marketingNamesLoaded, 0);
  // The names are not put to use, yet the record is kept, so its texts need their closing NUL and
  // its count the limit of 4 just as when they are present.
  EXPECT_STREQ(g->servicePlanName, "");
  const MarketingNames &kept = g->marketingNames;
  EXPECT_EQ(std::string(kept.boardIdOverride), std::string(31, 'X'));
  EXPECT_EQ(std::string(kept.gatewayServicePlanName), std::string(67, 'X'));
  EXPECT_EQ(std::string(kept.processorNameOverride), std::string(63, 'X'));
  EXPECT_EQ(std::string(kept.processorSpeedOverride), std::string(5, 'X'));
  EXPECT_EQ(std::string(kept.processorSpeedTextOverride), std::string(63, 'X'));
  for (const GpuNamePair &pair : kept.gpuNameOverrides) {
    EXPECT_EQ(std::string(pair.chipCode), std::string(63, 'X'));
    EXPECT_EQ(std::string(pair.marketingName), std::string(63, 'X'));
  }
  EXPECT_EQ(kept.gpuNameOverrideCount, 4);
}

// In names, slash, backslash, dot and colon each turn into an underscore: "/../" is four
// characters and becomes four underscores. The leading blank of the serial is dropped before that.
TEST_F(GatewaySession, BoardAndSerialReachFileNamesOnlyAsSafeNames) {
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment["uut-properties"]["boardId"] = "Vek/../x";
  environment["uut-properties"]["serial"] = " C1\\..:2";
  gateway_test::StartWithEnvironment(environment);
  InitGateway();
  EXPECT_EQ(testing_support::JournalOf("environment").at(0)["text"], "Vek____x.bof");
  EXPECT_STREQ(sVeltoLogInfo.name, "Velto/Velto 20140105_090307 C1____2.txt");
  EXPECT_STREQ(sLogName, "VeltoLogs\\Velto 20140105_090307 C1____2.txt");
  EXPECT_STREQ(g->boardId, "Vek/../x");  // the identity itself is kept as it is
  EXPECT_STREQ(g->systemSerialNumber, "C1\\..:2");
}

TEST_F(GatewaySession, ANewVersionRenamesTheTool) {
  // The stored version differs from the "2.0" passed below, which makes the set-up take over both
  // the new name and the new version.
  std::strcpy(sVelto_ToolInfo.version, "0.9");
  // InitGateway is not called here, so the flag is set by hand to get the compact time in the log
  // name.
  g->timeStampFormatFlag = 1;
  InitGatewayToolName("Other", "2.0");
  EXPECT_EQ(TextAt(Peer().sent.at(0).bytes, kPayload, 32), "Other");
  EXPECT_EQ(TextAt(Peer().sent.at(0).bytes, kPayload + 32, 20), "2.0");
  EXPECT_STREQ(sVeltoLogInfo.name, "Other/Other 20140105_090307 C123.txt");
}

TEST_F(GatewaySession, WithTheFormatFlagClearTheNamesTakeTheBracketedTime) {
  // InitGateway sets the flag; the set-up on its own leaves it as it is.
  InitGatewayToolName("Velto", "1.0.39v15");
  // A fresh state record has the flag at 0, and the same moment is then written as 5 Jan 2014
  // [09:03:07].
  EXPECT_EQ(g->timeStampFormatFlag, 0);
  EXPECT_STREQ(sVeltoLogInfo.name, "Velto/Velto 5 Jan 2014 [09:03:07] C123.txt");
  EXPECT_STREQ(sLogName, "VeltoLogs\\Velto 5 Jan 2014 [09:03:07] C123.txt");
}

// A data log that already has a name stops the naming: the gateway log keeps the bare prefix it
// was given and the handle of an unopened log. The identity is still taken from the record passed
// in, with the blanks before the serial removed.
TEST_F(GatewaySession, AnAlreadyNamedDataLogKeepsItsName) {
  std::strcpy(sLogName, "VeltoLogs\\kept.txt");
  UnitProperties unit = {};
  std::strcpy(unit.systemSerial, "  S9");
  std::strcpy(unit.boardId, "Vek-9");
  EXPECT_EQ(SetupGatewayLogs(&unit, "Velto/", 1), 0);
  EXPECT_STREQ(sLogName, "VeltoLogs\\kept.txt");
  EXPECT_STREQ(sVeltoLogInfo.name, "Velto/");
  EXPECT_EQ(sVeltoLogInfo.handle, 0xFFFFFFFFu);
  EXPECT_STREQ(g->systemSerialNumber, "S9");
  EXPECT_STREQ(g->boardId, "Vek-9");
  EXPECT_EQ(g->boardIdLength, 5);
}

}  // namespace
