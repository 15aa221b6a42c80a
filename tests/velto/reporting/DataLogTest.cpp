// The data-collection manager: the log name, where a line goes by network
// start, unit properties and gateway, the capture buffer, and the end of the log.
#include "DataLogFakes.h"

namespace datalog_test {
namespace {

constexpr char kLine[] = "DATA\tline\n";
// One tab inside the text and 32 after it make 33, the count that EndOfLogOnTheFile checks.
const std::string kEndOfLog = "DATA\tEND_OF_LOG" + std::string(32, '\t') + "\n";
// The name that the fixture's clock and serial S123 lead to. The dots of the version become
// underscores, and the day is not padded while the hour, minute and second are.
constexpr char kLogName[] = "VeltoLogs\\Velto_1_0_39v15_5_Jan_2014_09_03_07_S123.txt";

// The expected header comes from the same function the log uses. The fake clock stands still
// unless a test moves it, so a header built before or after the start reads the same.
std::string Header() {
  char header[kLogHeaderTextSize];
  GetHeaderString(header, sizeof header);
  return header;
}

// ---- Routing

enum class Goes { File, Gateway, Nowhere };

// One combination of the three inputs that decide the route, and the single place where both
// header and line must then appear.
struct RoutingCase {
  u32 networkBoot;
  bool unitPropertiesLoaded;
  bool hasGateway;
  Goes goes;
};

class RoutingTest : public DataLogTest, public ::testing::WithParamInterface<RoutingCase> {};

// The gateway is used only when unit properties are loaded and a session exists. Failing that, a
// local start falls back to the file, while a network start has nowhere to write and says so on
// the console.
TEST_P(RoutingTest, HeaderAndLinesGoToOnePlace) {
  const RoutingCase &c = GetParam();
  Host().networkBoot = c.networkBoot;
  gCoreFunction->CopyString(g->systemSerialNumber, "S123");
  if (c.hasGateway)
    StartGateway(c.unitPropertiesLoaded);
  else
    g->unitPropertiesLoaded = c.unitPropertiesLoaded;
  std::string header = Header();

  ASSERT_EQ(InitDataCollectionManager(), 0);
  // The result is 0 even in the Nowhere cases. That differs from NoWriteAvailableFromTheStart,
  // where a local start that could not open its file makes later lines return -1.
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);

  EXPECT_EQ(Host().files.count(kLogName), c.goes == Goes::File ? 1u : 0u);
  EXPECT_EQ(FileText(), c.goes == Goes::File ? header + kLine : "");
  std::vector<std::string> expectedGateway;
  if (c.goes == Goes::Gateway) expectedGateway = {header, kLine};
  // Header and line must arrive as two separate log writes, in this order, and nothing else may be
  // logged.
  EXPECT_EQ(GatewayLogLines(), expectedGateway);
  EXPECT_EQ(ConsoleHas("Write not available at start\n"), c.goes == Goes::Nowhere);
  // Checked for every route: neither the folder nor the file may be left open after a line.
  EXPECT_TRUE(Host().openFiles.empty());
}

// All eight combinations of the three flags are listed, so a change to the routing rule shows up
// in at least one of them.
INSTANTIATE_TEST_SUITE_P(NetworkUnitPropertiesGateway, RoutingTest,
                         ::testing::Values(RoutingCase{0, false, false, Goes::File},
                                           RoutingCase{0, false, true, Goes::File},
                                           RoutingCase{0, true, false, Goes::File},
                                           RoutingCase{0, true, true, Goes::Gateway},
                                           RoutingCase{1, false, false, Goes::Nowhere},
                                           RoutingCase{1, false, true, Goes::Nowhere},
                                           RoutingCase{1, true, false, Goes::Nowhere},
                                           RoutingCase{1, true, true, Goes::Gateway}));

// ---- Naming

TEST_F(DataLogTest, LogNameCarriesVersionTimeAndSafeSerial) {
  // An empty serial and "?unknown" both become NoSer. In the last case the six characters of
  // "..\\..\\" turn into six underscores, which follow the separator after 07 and make seven in a
  // row, so the serial cannot lead out of the log folder.
  const struct {
    const char *serial;
    const char *name;
  } cases[] = {
      {"S123", kLogName},
      {"", "VeltoLogs\\Velto_1_0_39v15_5_Jan_2014_09_03_07_NoSer.txt"},
      {"?unknown", "VeltoLogs\\Velto_1_0_39v15_5_Jan_2014_09_03_07_NoSer.txt"},
      {"..\\..\\A/B:C", "VeltoLogs\\Velto_1_0_39v15_5_Jan_2014_09_03_07_______A_B_C.txt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.serial);
    // Each case needs a fresh state record, because a second start on the same record keeps the
    // first name.
    testing_support::NewToolState();
    gCoreFunction->CopyString(g->systemSerialNumber, c.serial);
    InitDataCollectionManager();
    EXPECT_STREQ(sLogName, c.name);
  }
  // The serial stays as it is everywhere else.
  EXPECT_STREQ(g->systemSerialNumber, "..\\..\\A/B:C");
}

TEST_F(DataLogTest, SecondStartChangesNothing) {
  gCoreFunction->CopyString(sLogName, "VeltoLogs\\Velto 20140105_090307 S123.txt");
  gCoreFunction->CopyString(g->systemSerialNumber, "S123");
  std::string header = Header();
  InitDataCollectionManager();
  EXPECT_STREQ(sLogName, kLogName);  // the gateway's first name is replaced
  DataCollectionMgr_logdata(kLine);

  // The clock now reads 09:04:47 and the serial differs below, so a second start that rebuilt the
  // name or wrote another header would be noticed.
  Host().clock += 100;
  gCoreFunction->CopyString(g->systemSerialNumber, "OTHER");
  EXPECT_EQ(InitDataCollectionManager(), 0);
  EXPECT_STREQ(sLogName, kLogName);
  EXPECT_EQ(FileText(), header + kLine);
}

TEST_F(DataLogTest, FileNameCopyReplacesWhatAFileNameCannotHold) {
  // A single dot is kept, but each dot in a run is replaced. Separators, reserved punctuation,
  // control characters and 0x7F become underscores one for one, so the length stays the same. A
  // size of 5 leaves four characters and the NUL, and null text gives an empty field.
  const struct {
    const char *text;
    u64 size;
    const char *expected;
  } cases[] = {
      {"C02X1234", 64, "C02X1234"},
      {"1.0.39", 64, "1.0.39"},
      {"a..b...c", 64, "a__b___c"},
      {"a/b\\c", 64, "a_b_c"},
      {"a:b*c?d\"e<f>g|h", 64, "a_b_c_d_e_f_g_h"},
      {"tab\there\x7F", 64, "tab_here_"},
      {"Vek-1234", 5, "Vek-"},
      {nullptr, 8, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    char field[64];
    // Filling the field first means that a missing NUL cannot pass unnoticed on a byte that
    // happened to be zero.
    std::memset(field, 'x', sizeof field);
    CopyToFileNameField(field, c.size, c.text);
    EXPECT_STREQ(field, c.expected);
  }
}

TEST_F(DataLogTest, SecondFormNamesItsOwnLogAfterTheFirstHeader) {
  gCoreFunction->CopyString(g->systemSerialNumber, "S123");
  std::string firstHeader = Header();
  // The given name and version replace the tool's own in both folder and file name, while the time
  // and serial parts stay the same.
  ASSERT_EQ(InitDataCollectionMgr2("Pexa", "3S155"), 0);
  EXPECT_STREQ(sLogName, "PexaLogs\\Pexa_3S155_5_Jan_2014_09_03_07_S123.txt");
  EXPECT_TRUE(Host().folders.count("PexaLogs"));
  char own[kLogHeaderTextSize];
  GetHeaderString2(kStartSeconds, own, sizeof own, "Pexa", "3S155");
  // The common header still comes first, and the second form's own header follows it in the same
  // file.
  EXPECT_EQ(FileText(), firstHeader + own);
}

// ---- Writing lines

TEST_F(DataLogTest, EveryLineOpensAndClosesTheFile) {
  InitDataCollectionManager();
  // The start has already opened the file for its header, so the count is taken from here.
  u32 opens = Host().fileOpens;
  DataCollectionMgr_logdata("one\n");
  DataCollectionMgr_logdata("two\n");
  EXPECT_EQ(Host().fileOpens, opens + 2);
  EXPECT_TRUE(Host().openFiles.empty());
  EXPECT_EQ(FileLines().back(), "two\n");
}

TEST_F(DataLogTest, NullLineWritesNothing) {
  InitDataCollectionManager();
  std::string before = FileText();
  u32 opens = Host().fileOpens;
  // Mode 2 both captures and writes, so one call shows that a null line skips both paths.
  g->logCaptureMode = 2;
  EXPECT_EQ(DataCollectionMgr_logdata(nullptr), 0);
  EXPECT_EQ(Host().fileOpens, opens);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(g->capturedLogLength, 0u);
}

TEST_F(DataLogTest, LineThatCannotBeOpenedIsLostQuietly) {
  InitDataCollectionManager();
  Host().refuseFiles = true;
  size_t consoleLines = Host().console.size();
  // A failed open loses this line only: nothing is printed, and later lines are written once files
  // open again. A failure at the start is different, because it disables writing for good.
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), -1);
  EXPECT_EQ(Host().console.size(), consoleLines);
  Host().refuseFiles = false;
  EXPECT_EQ(DataCollectionMgr_logdata("next\n"), 0);
  EXPECT_EQ(FileText(), Header() + "next\n");
}

// The console trace changes nothing that is written; it only tells each
// step of a line's write.
TEST_F(DataLogTest, TraceTellsEachStepOfALineWrite) {
  InitDataCollectionManager();
  const std::string name(sLogName);
  g->debugTrace = 1;
  size_t from = Host().console.size();
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
  EXPECT_EQ(FileText(), Header() + kLine);
  // The 10 is the length of kLine: "DATA", a tab, "line" and a line feed make 4 + 1 + 4 + 1. The
  // second number on the first line is 0 here and 1 when a gateway runs, as the next test shows.
  const std::vector<std::string> fileTrace = {
      "Should write = 0 0 [" + name + "]\n",
      "****[" + name + "] 0 -->[" + kLine + "] (0 0) []\n",
      "About to write 10\n",
      "About to close\n",
      "Finished\n",
  };
  EXPECT_EQ(std::vector<std::string>(Host().console.begin() + from, Host().console.end()),
            fileTrace);

  // A file that cannot be opened says so in the trace.
  Host().refuseFiles = true;
  from = Host().console.size();
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), -1);
  // Two entries come before the open and the failure message is the third, so the write and close
  // steps are not traced.
  ASSERT_EQ(Host().console.size(), from + 3);
  EXPECT_EQ(Host().console.back(), "Failed log write\n");
  Host().refuseFiles = false;

  // Without the trace the console stays quiet.
  g->debugTrace = 0;
  from = Host().console.size();
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
  EXPECT_EQ(Host().console.size(), from);
}

TEST_F(DataLogTest, TraceOfALineForTheGateway) {
  StartGateway();
  InitDataCollectionManager();
  g->debugTrace = 1;
  const size_t from = Host().console.size();
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
  EXPECT_EQ(GatewayLogLines().back(), kLine);
  const std::vector<std::string> trace(Host().console.begin() + from, Host().console.end());
  // Four entries instead of the file's five, since there is no file to close.
  ASSERT_EQ(trace.size(), 4u);
  // Searching backwards from position 0 matches only at the start of the text, so this is a prefix
  // test.
  EXPECT_EQ(trace[0].rfind("Should write = 0 1 [", 0), 0u) << trace[0];
  // The trace names the log by the gateway's own record, not by sLogName.
  EXPECT_EQ(trace[2].rfind(std::string("Gateway: -->[") + sVeltoLogInfo.name + "]" + kLine, 0), 0u)
      << trace[2];
  EXPECT_EQ(trace[3], "Finished\n");
}

TEST_F(DataLogTest, NoWriteAvailableFromTheStart) {
  Host().refuseFiles = true;
  InitDataCollectionManager();
  EXPECT_TRUE(ConsoleHas("Write not available at start\n"));
  // The failed start is remembered in the state record. Allowing files again below does not bring
  // writing back, so the line returns -1 and no file appears.
  EXPECT_EQ(g->logWriteDisabled, 1);
  Host().refuseFiles = false;
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), -1);
  EXPECT_TRUE(ConsoleHas("No write available\n"));
  EXPECT_TRUE(Host().files.empty());
}

TEST_F(DataLogTest, GatewayWhoseLogIsNotOpenLosesLines) {
  StartGateway();
  // With a name and a folder ready, a file write would succeed. The empty file list therefore
  // proves that a line refused by the gateway does not fall back to the file.
  UseLogFile();
  sVeltoLogInfo.handle = kGatewayLogClosed;
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), -1);
  EXPECT_TRUE(GatewayLogLines().empty());
  EXPECT_TRUE(Host().files.empty());
}

// ---- Capture

TEST_F(DataLogTest, CaptureModes) {
  // Mode 0 only writes, mode 1 only captures, and mode 2 does both.
  const struct {
    u32 mode;
    bool captured;
    bool written;
  } cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    // File writes append and the capture grows, so both are emptied before each case.
    Host().files.clear();
    UseLogFile();
    g->capturedLogLength = 0;
    g->logCaptureMode = c.mode;
    EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
    EXPECT_EQ(std::string(g->capturedLogText, g->capturedLogLength), c.captured ? kLine : "");
    EXPECT_EQ(FileText(), c.written ? kLine : "");
  }
}

TEST_F(DataLogTest, CaptureHoldsExactlyItsLimit) {
  UseLogFile();
  g->logCaptureMode = 1;
  // One byte below the limit, so that "y" fills the capture exactly and "z" is the first text that
  // does not fit.
  std::string big(kCapturedLogLimit - 1, 'x');
  EXPECT_EQ(DataCollectionMgr_logdata(big.c_str()), 0);
  EXPECT_EQ(DataCollectionMgr_logdata("y"), 0);
  EXPECT_EQ(g->capturedLogLength, kCapturedLogLimit);
  // A text that does not fit is refused whole, and the captured text stays as it was.
  EXPECT_EQ(DataCollectionMgr_logdata("z"), i32(kStatusBufferTooSmall));
  EXPECT_EQ(g->capturedLogLength, kCapturedLogLimit);
  EXPECT_EQ(g->capturedLogText[kCapturedLogLimit - 1], 'y');
  // The NUL sits one past the limit, so the buffer needs room for kCapturedLogLimit + 1 bytes.
  EXPECT_EQ(g->capturedLogText[kCapturedLogLimit], 0);

  // Full in mode 2: the line skips the capture and is still written.
  g->logCaptureMode = 2;
  // The result is now 0, because in mode 2 the write decides it and the full capture is not
  // reported.
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
  EXPECT_EQ(FileText(), kLine);
  EXPECT_EQ(g->capturedLogLength, kCapturedLogLimit);
  EXPECT_EQ(g->capturedLogText[kCapturedLogLimit - 1], 'y');
  EXPECT_EQ(g->capturedLogText[kCapturedLogLimit], 0);
}

TEST_F(DataLogTest, EmptyLineIsNotCapturedButWritten) {
  UseLogFile();
  g->logCaptureMode = 1;
  u32 opens = Host().fileOpens;
  EXPECT_EQ(DataCollectionMgr_logdata(""), 0);
  EXPECT_EQ(g->capturedLogLength, 0u);
  // Even in capture-only mode an empty line goes on to the file and opens it, unlike a null line,
  // which opens nothing.
  EXPECT_EQ(Host().fileOpens, opens + 1);
}

TEST_F(DataLogTest, SavedDataIsWrittenAndKept) {
  UseLogFile();
  EXPECT_EQ(DataCollectionMgr_logSavedData(), 0);  // nothing captured
  g->logCaptureMode = 1;
  DataCollectionMgr_logdata("one\n");
  DataCollectionMgr_logdata("two\n");
  g->logCaptureMode = 0;
  EXPECT_EQ(FileText(), "");
  EXPECT_EQ(DataCollectionMgr_logSavedData(), 0);
  EXPECT_EQ(FileText(), "one\ntwo\n");
  // Four bytes for each of the two lines. They stay in the buffer after the write, so the same
  // text can be sent again, as the gateway part below does.
  EXPECT_EQ(g->capturedLogLength, 8u);

  Host().files.clear();
  StartGateway();
  EXPECT_EQ(DataCollectionMgr_logSavedData(), 0);
  // The captured lines travel as one log write, not one for each line.
  EXPECT_EQ(GatewayLogLines(), std::vector<std::string>{"one\ntwo\n"});
  EXPECT_TRUE(Host().files.empty());
}

// ---- The end of the log

TEST_F(DataLogTest, EndOfLogOnTheFile) {
  InitDataCollectionManager();
  DataCollectionMgr_logdata(kLine);
  CloseMainLog();
  std::vector<std::string> lines = FileLines();
  // Three header lines, the data line and the end line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back(), kEndOfLog);
  EXPECT_EQ(Tabs(lines.back()), 33);

  // The start-up then closes data collection: the log still ends once and no
  // file stays open.
  CloseDataCollectionManager();
  EXPECT_EQ(FileLines().back(), kEndOfLog);
  EXPECT_EQ(FileLines().size(), 5u);
  EXPECT_TRUE(Host().openFiles.empty());
}

TEST_F(DataLogTest, ALogNeverStartedGetsNoEnd) {
  // Without a start there is no log to end, so neither call may create a file.
  CloseMainLog();
  CloseDataCollectionManager();
  EXPECT_TRUE(FileLines().empty());
}

TEST_F(DataLogTest, EndOfLogOnANetworkStartClosesTheGateway) {
  Host().networkBoot = 1;
  StartGateway();
  InitDataCollectionManager();
  CloseMainLog();
  EXPECT_EQ(GatewayLogLines().back(), kEndOfLog);
  // Guards the look at the second-last request below.
  ASSERT_GE(Host().gateway.size(), 2u);
  // The order matters: first the end line, then the log is closed, and the connection goes last.
  EXPECT_EQ(Host().gateway.rbegin()[1].type, kGatewayCloseLog);
  EXPECT_EQ(Host().gateway.back().type, kGatewayCloseConnection);
  EXPECT_EQ(sVeltoConnectionID, 0u);
  EXPECT_EQ(sVeltoLogInfo.handle, kGatewayLogClosed);

  // The session is already closed, so closing data collection must not send anything more.
  size_t sent = Host().gateway.size();
  CloseDataCollectionManager();
  EXPECT_EQ(Host().gateway.size(), sent);
  EXPECT_FALSE(IsRunningGateway());
}

TEST_F(DataLogTest, EndOfLogWithAGatewayOnALocalStartKeepsTheLogOpen) {
  StartGateway();
  InitDataCollectionManager();
  CloseMainLog();
  EXPECT_EQ(GatewayLogLines().back(), kEndOfLog);
  // On a local start the end line is the last message. The log and connection stay open until data
  // collection is closed.
  EXPECT_EQ(Host().gateway.back().type, kGatewayWriteLog);
  EXPECT_NE(sVeltoLogInfo.handle, kGatewayLogClosed);

  // Once data collection is closed, lines go to the file again.
  CloseDataCollectionManager();
  EXPECT_FALSE(IsRunningGateway());
  // A run through the gateway made no log folder, so the test adds it. The name is left from the
  // start, and the file gets the line alone, without a header.
  Host().folders.insert("VeltoLogs");
  EXPECT_EQ(DataCollectionMgr_logdata(kLine), 0);
  EXPECT_EQ(FileText(), kLine);
}

// ---- Profile and keep-alive

TEST_F(DataLogTest, ProfileGoesToARunningGateway) {
  gCoreFunction->CopyString(g->profileText, "<plist/>");
  g->profileTextLength = 8;
  // Without a gateway the result is 0 and nothing is sent, although a profile text is present.
  EXPECT_EQ(SendProfileInfo(-11), 0);
  EXPECT_TRUE(Host().gateway.empty());

  StartGateway();
  EXPECT_EQ(SendProfileInfo(-11), 8);
  ASSERT_EQ(Host().gateway.size(), 1u);
  EXPECT_EQ(Host().gateway[0].type, kGatewayProfile);
  // The text has 8 characters, which is the returned length. The ninth byte is the NUL that
  // travels with it.
  EXPECT_EQ(Host().gateway[0].payload, std::string("<plist/>", 9));

  ReSendProfileInfo("<again/>");
  EXPECT_EQ(Host().gateway.back().payload, std::string("<again/>", 9));

  // A profile that was not built is not sent.
  g->profileText[0] = 0;
  g->profileTextLength = 0;
  EXPECT_EQ(SendProfileInfo(-11), 0);
  EXPECT_EQ(Host().gateway.size(), 2u);
}

// Volumes whose every application text has 250 characters, as a media
// suite with the older HD application gives them.
void FillVolumes(u32 count) {
  const std::string text(250, 'a');
  // The count must fit the volumes array, because the loop fills records from index 0 up to it.
  g->volumeCount = count;
  for (u32 i = 0; i < count; ++i) {
    VolumeRecord &v = g->volumes[i];
    v.hasMediaSuite = 1;
    v.hasReelixHd = 1;
    gCoreFunction->CopyString(v.osVersion, "10.8.4");
    gCoreFunction->CopyString(v.osBuild, "12E55");
    gCoreFunction->CopyString(v.osDisplayText, "10.8.4 (12E55)");
    gCoreFunction->CopyString(v.mediaSuiteText, "09");
    for (char *field : {v.snapraText, v.reelixVersion, v.reelixText, v.reelixHdText, v.tunevatText,
                        v.sitrelText, v.discoraText})
      gCoreFunction->CopyString(field, text.c_str());
  }
}

// The profile's messages joined in the order sent.
std::string SentProfile() {
  std::string text;
  for (const auto &request : Host().gateway)
    if (request.type == kGatewayProfile) text += request.payload;
  return text;
}

TEST_F(DataLogTest, ABuiltProfileGoesToTheGatewayInChunks) {
  // Six logged texts of 250 characters for each of 30 volumes make 45,000, which is above two
  // chunks (40,960) and below 102,400.
  FillVolumes(30);
  StartGateway();
  i32 length = SendProfileInfo(-3);
  ASSERT_GT(length, 2 * 20480);  // three chunks at least
  ASSERT_LT(length, 102400);
  EXPECT_EQ(u32(length), g->profileTextLength);
  // The text and its NUL, 20,480 bytes a chunk.
  EXPECT_EQ(SentProfile(), std::string(g->profileText, u32(length) + 1));
  u32 chunks = 0;
  for (const auto &request : Host().gateway)
    if (request.type == kGatewayProfile) {
      EXPECT_LE(request.payload.size(), 20480u);
      ++chunks;
    }
  // The NUL is sent too, so length + 1 bytes are split. A length of 40,959 fills two chunks
  // exactly, and 40,960 needs a third.
  EXPECT_EQ(chunks, u32(length) / 20480 + 1);
}

TEST_F(DataLogTest, AProfileTooLargeIsNotSentButEveryProfileLineIsLogged) {
  // The same sum for 100 volumes gives 150,000 characters, well above 102,400.
  FillVolumes(100);
  StartGateway();
  // A profile that does not fit leaves the text empty and its length 0, so the later call with -11
  // has nothing to send.
  EXPECT_EQ(SendProfileInfo(-3), 0);
  EXPECT_EQ(g->profileTextLength, 0u);
  EXPECT_EQ(g->profileText[0], 0);
  EXPECT_EQ(SentProfile(), "");
  EXPECT_TRUE(ConsoleHas("Diagnostics profile too large: not sent\n"));
  EXPECT_EQ(SendProfileInfo(-11), 0);
  EXPECT_EQ(SentProfile(), "");

  // The capture fills up long before the last volume; the log misses nothing.
  const std::string text(250, 'a');
  // These eight lines come first, then eight for each volume, which makes 808 in all.
  std::vector<std::string> expected = {
      "PROFILE\tMLB\t\tMLB\tMLB_SN\tUnit_String\t",
      "PROFILE\tMLB\t\tMLB\tMLB_CONFIG\tUnit_String\t",
      "PROFILE\tMLB\t\tMLB\tSYS_SERIAL_NUM\tUnit_String\t",
      "PROFILE\tMLB\t\tMLB\tSHELTRA_NAME\tUnit_String\t",
      "PROFILE\tLogic Board\t\tMLB\tBoot_ROM_VERSION\tUnit_String\t\tUnit_String\t",
      "PROFILE\tLogic Board\t\tMLB\tHCU_VERSION\tUnit_String\t",
      "PROFILE\tMLB\t\tMLB\tTOTAL_MEM\tUnit_String\t0",
      "PROFILE\tSOFTWARE\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t100",
  };
  for (int i = 0; i < 100; ++i) {
    std::string head = "PROFILE\tSOFTWARE\t" + std::to_string(i) + "\t\t";
    expected.push_back(head +
                       "Vek Strata Version\tUnit_String\t10.8.4 (12E55)\tUnit_String\t10.8.4"
                       "\tUnit_String\t12E55\tUnit_String\tnon-server");
    expected.push_back(head + "Brumble Version\tUnit_String\t09");
    for (const char *key : {"Snapra", "Reelix", "Reelix HD", "Tunevat", "Sitrel", "Discora"})
      expected.push_back(head + key + " Version\tUnit_String\t" + text);
  }
  // Profile lines are filled to 34 tabs, one more than the end-of-log line has.
  for (std::string &line : expected) line = PaddedTo(line, 34);
  std::vector<std::string> logged = GatewayLogLines();
  ASSERT_EQ(logged.size(), expected.size());
  EXPECT_EQ(logged, expected);
  EXPECT_LT(g->capturedLogLength, 102400u);
  EXPECT_LT(SplitLines(std::string(g->capturedLogText, g->capturedLogLength)).size(),
            expected.size());
  // Capture was used while the profile was built and must be off again, or later lines would still
  // go into it.
  EXPECT_EQ(g->logCaptureMode, 0u);
}

TEST_F(DataLogTest, KeepAliveOnlyOnANetworkStartWithAGateway) {
  // A local start gives -1. A network start gives 0 even without a gateway, but then sends
  // nothing.
  EXPECT_EQ(DoTouchGatewayConnection(), -1);
  Host().networkBoot = 1;
  EXPECT_EQ(DoTouchGatewayConnection(), 0);
  EXPECT_TRUE(Host().gateway.empty());
  StartGateway();
  EXPECT_EQ(DoTouchGatewayConnection(), 0);
  ASSERT_EQ(Host().gateway.size(), 1u);
  EXPECT_EQ(Host().gateway[0].type, kGatewayKeepAlive);

  // The session is still open here, yet the local start alone is enough to refuse the keep-alive.
  Host().networkBoot = 0;
  EXPECT_EQ(DoTouchGatewayConnection(), -1);
  EXPECT_EQ(Host().gateway.size(), 1u);
}

}  // namespace
}  // namespace datalog_test
