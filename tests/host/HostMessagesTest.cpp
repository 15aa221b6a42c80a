// The emulator's side of messages: the form DescribeMessage renders, the
// scripted input with GetKeys, and the scripted test modules.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GuiServices.h"
#include "MessageHandler.h"
#include "MessageTestSupport.h"
#include "PictureFiles.h"

namespace {

using message_tests::Message;
using message_tests::ProgressBytes;
using message_tests::ResultBytes;
using message_tests::TextBytes;

// The buffer has one byte more than DescribeMessage is told of, and all of it starts as '#', so no
// NUL is there by chance. The status is ignored, because a cut line is a wanted result too.
std::string Describe(HostMessage *message, u32 size = 512) {
  std::vector<char> text(size + 1, '#');
  gCoreFunction->DescribeMessage(message, text.data(), size);
  return text.data();
}

class DescribeMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
  }
};

TEST_F(DescribeMessageTest, RendersOneLinePerCategory) {
  Message text(kCategoryText, kCodeTextStatus, TextBytes("Sensor reading: 42"), "Sensor");
  text.record.timestamp = 1388912587;
  Message progress(kCategoryProgress, kCodeProgressInfo, ProgressBytes("Pass 1", true, 2),
                   "Memory");
  // The first four payload bytes are the id in little-endian order, shown as dev-id=7.
  std::memcpy(progress.payload.data(), "\x07\0\0\0", 4);
  Message result(kCategoryTest, kCodeTestResult, ResultBytes(49, 5, "failed"), "Memory");
  // The name starts at byte 4, after an id of 0. Its ten characters are copied without a NUL; the
  // zeros behind them end it.
  std::vector<u8> start(528, 0);
  std::memcpy(start.data() + 4, "Quick Test", 10);
  Message testStart(kCategoryTest, kCodeTestStart, start, "?");
  Message testStop(kCategoryTest, kCodeTestStop, std::vector<u8>(16, 0), "?");
  Message loading(kCategoryInfo, FourCC("DEVL"), TextBytes("Battery"), "Tesk Hardware Probe");
  // The empty sender is shown as "?". The parameter is printed in hex, and of the payload only its
  // length appears, not the two key codes.
  Message key(kCategoryGui, kCodeKeyDown, {0xE1, 0x16}, "");
  key.record.parameter = 0x1f;
  struct Case {
    HostMessage *message;
    const char *line;
  } const cases[] = {
      {text.get(), "TEXT/XSTA from Sensor @1388912587: TEXT=\"Sensor reading: 42\""},
      {progress.get(),
       "PROG/PINF from Memory @0: tid=context=\"?\" msg-type=PINF,dev-id=7,\"Pass 1\""},
      {result.get(),
       "TEST/TRST from Memory @0: tid=context=\"?\" msg-type=TRST,dev-id=49,\"failed\""},
      {testStart.get(),
       "TEST/TSTT from ? @0: tid=context=\"?\" msg-type=TSTT,dev-id=0,\"Quick Test\""},
      {testStop.get(), "TEST/TSTP from ? @0: tid=context=\"?\" msg-type=TSTP,dev-id=0,\"\""},
      {loading.get(), "INFO/DEVL from Tesk Hardware Probe @0: loaded device name=\"Battery\""},
      {key.get(), "GUI_/KEYD from ? @0: parameter=1f length=2"},
  };
  for (const Case &c : cases) EXPECT_EQ(Describe(c.message), c.line);
}

TEST_F(DescribeMessageTest, ReadsNoMoreThanThePayloadAndTheSenderField) {
  // A text without its NUL ends with the payload.
  Message text(kCategoryText, kCodeTextError, {'a', 'b', 'c'});
  EXPECT_EQ(Describe(text.get()), "TEXT/XERR from module @0: TEXT=\"abc\"");
  // A payload too short for the text gives none; a null payload none either.
  Message result(kCategoryTest, kCodeTestError, {1, 0, 0, 0, 2, 0, 0, 0});
  // The eight bytes hold an id of 1 and a second number, and nothing is left for the text. The id
  // is still shown.
  EXPECT_EQ(Describe(result.get()),
            "TEST/TERR from module @0: tid=context=\"?\" msg-type=TERR,dev-id=1,\"\"");
  Message none(kCategoryProgress, kCodeProgressInfo);
  // The length claims 284 bytes although there is no payload, so the length alone must not decide
  // whether it is read.
  none.record.payloadLength = 284;
  EXPECT_EQ(Describe(none.get()),
            "PROG/PINF from module @0: tid=context=\"?\" msg-type=PINF,dev-id=0,\"\"");
  // A sender that fills its field is read to the field's end.
  Message full(kCategoryText, kCodeTextStatus, TextBytes("x"));
  // All 32 bytes are filled, leaving no NUL. A reader that looked for one would run on into
  // whatever follows the field.
  std::memset(full.record.sender, 'S', sizeof full.record.sender);
  EXPECT_EQ(Describe(full.get()), "TEXT/XSTA from " + std::string(32, 'S') + " @0: TEXT=\"x\"");
}

TEST_F(DescribeMessageTest, TheLineIsCutAndTerminatedWithinTheSize) {
  Message text(kCategoryText, kCodeTextStatus, TextBytes(std::string(600, 't')));
  std::vector<char> buffer(16, '#');
  // The size includes the NUL: of 10 bytes, nine hold "TEXT/XSTA" and the tenth ends it. Byte 10
  // keeps its '#', which shows that nothing was written past the size.
  EXPECT_EQ(u32(gCoreFunction->DescribeMessage(text.get(), buffer.data(), 10)),
            kStatusBufferTooSmall);
  EXPECT_STREQ(buffer.data(), "TEXT/XSTA");
  EXPECT_EQ(buffer[10], '#');
  EXPECT_EQ(Describe(text.get()).size(), 511u);
  // With size 0 there is no room even for the NUL, so nothing may be written; the 'T' checked
  // below is left from the call before.
  EXPECT_EQ(u32(gCoreFunction->DescribeMessage(text.get(), buffer.data(), 0)),
            kStatusBufferTooSmall);
  EXPECT_EQ(buffer[0], 'T');
  Message shortOne(kCategoryText, kCodeTextStatus, TextBytes("ok"));
  buffer.resize(64);
  EXPECT_EQ(gCoreFunction->DescribeMessage(shortOne.get(), buffer.data(), 64), 0);
}

// ---- Scripted input

struct Delivered {
  u32 code;
  u64 parameter;
  // What the last GetKeys call of this key-down answered; empty for other messages.
  std::vector<u8> keys;
  i64 value;  // the clicked control's value as the handler saw it
  u64 millis;
  std::vector<size_t> counts;  // how many keys each GetKeys call answered
};
// Global because the handler is a plain function that carries no state of its own. Boot clears it,
// so each test sees only its own messages.
std::vector<Delivered> gDelivered;
// Set to 1, it makes the first key-down pump events from inside the handler. Left at 0 it counts
// down into the negative and never matches.
int gPumpInsideFirstKey;
int gReadsPerKeyDown;  // GetKeys calls per key-down; the last call's keys are kept

std::vector<u8> HeldKeys() {
  u8 keys[8];
  // The odd starting value shows that an answer of no keys was really written by GetKeys.
  u32 count = 99;
  EXPECT_EQ(gCoreFunction->GetKeys(keys, &count), 0);
  return std::vector<u8>(keys, keys + count);
}

i32 RecordingHandler(HostMessage *message) {
  Delivered d{message->code, message->parameter, {}, 0, emu::State().virtualMillis, {}};
  for (int i = 0; message->code == kCodeKeyDown && i < gReadsPerKeyDown; ++i) {
    d.keys = HeldKeys();
    d.counts.push_back(d.keys.size());
  }
  // For a control message the parameter is the handle of the control clicked. The value is read
  // here, during delivery, so it shows whether the control changed before the message or after it.
  if (message->code == kCodeControl) d.value = gCoreFunction->GetControlValue(message->parameter);
  // Recorded before the pump below, so that the outer key-down comes ahead of the one delivered
  // inside it.
  gDelivered.push_back(d);
  // The decrement happens before the nested pump: the inner key-down finds 0, does not pump again,
  // and the recursion ends after one level. The check of the code comes first, so other messages
  // do not use up the count.
  if (message->code == kCodeKeyDown && gPumpInsideFirstKey-- == 1) {
    gCoreFunction->ProcessEvents();
    // Back in the outer key-down, its own keys are held again.
    gDelivered.push_back({0, 0, HeldKeys(), 0, 0, {}});
  }
  return 0;
}

// A file that cannot be opened gives an empty text, which then fails the comparison in the test.
std::string FileText(const emu::fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScriptedInputTest : public ::testing::Test {
 protected:
  // The script is read during the boot, so it must be in the fixture beforehand, and the handler
  // is registered afterwards. No event is pumped in between, so no scripted input can be missed.
  void Boot(const emu::Json &input) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["input"] = input;
    testing_support::BootTestMachine(fixture);
    gDelivered.clear();
    gPumpInsideFirstKey = 0;
    gReadsPerKeyDown = 1;
    u64 registration;
    ASSERT_EQ(gCoreFunction->InstallMessageHandler(nullptr, RecordingHandler, &registration), 0);
  }
  // The time is the machine's virtual clock, not real time. The loop ends only because
  // ProcessEvents moves that clock on.
  void PumpUntil(double seconds) {
    while (emu::State().virtualMillis < u64(seconds * 1000)) gCoreFunction->ProcessEvents();
  }
};

TEST_F(ScriptedInputTest, KeyChordsArriveAtTheirTimesWithModifiersFirst) {
  // Modifiers are sent ahead of the other keys wherever the script names them, and among
  // themselves keep the script's order: "s", "Shift" becomes E1, 16, while "Command", "Control",
  // "v" becomes E3, E0, 19.
  Boot({{{"at", 0.5}, {"keys", {"s", "Shift"}}},
        {{"at", 0.2}, {"keys", {"Command", "Control", "v"}}},
        {{"at", 1.0}, {"keys", {"Return"}}}});
  EXPECT_TRUE(HeldKeys().empty());
  PumpUntil(2);
  ASSERT_EQ(gDelivered.size(), 3u);
  // In script order: the second entry waits for the first.
  EXPECT_EQ(gDelivered[0].keys, (std::vector<u8>{0xE1, 0x16}));
  EXPECT_EQ(gDelivered[0].millis, 500u);
  EXPECT_EQ(gDelivered[1].keys, (std::vector<u8>{0xE3, 0xE0, 0x19}));
  // Due at 0.2 seconds but second in the list, it follows the first entry at once at 500.
  EXPECT_EQ(gDelivered[1].millis, 500u);
  EXPECT_EQ(gDelivered[2].keys, (std::vector<u8>{0x28}));
  EXPECT_EQ(gDelivered[2].millis, 1000u);
  for (const Delivered &d : gDelivered) EXPECT_EQ(d.code, kCodeKeyDown);
  // Keys are held only while their key-down is being handled; before and after it GetKeys answers
  // none.
  EXPECT_TRUE(HeldKeys().empty());
  EXPECT_EQ(testing_support::JournalOf("input.keys").size(), 3u);
}

TEST_F(ScriptedInputTest, InputReachesAHandlerThatPumpsInsideAKeyDown) {
  // Entries without "at" are due at once, so the second is already waiting when the handler pumps
  // during the first.
  Boot({{{"keys", {"r"}}}, {{"keys", {"Shift", "3"}}}});
  gPumpInsideFirstKey = 1;
  gCoreFunction->ProcessEvents();
  ASSERT_EQ(gDelivered.size(), 3u);
  // Three records from two chords: the outer key-down with "r", the inner one with Shift and 3,
  // and then the outer handler's second look, which must find "r" again and not the inner chord or
  // nothing.
  EXPECT_EQ(gDelivered[0].keys, (std::vector<u8>{0x15}));
  EXPECT_EQ(gDelivered[1].keys, (std::vector<u8>{0xE1, 0x20}));
  EXPECT_EQ(gDelivered[2].keys, (std::vector<u8>{0x15}));
}

TEST_F(ScriptedInputTest, EmptyReadsAnswerNoKeysBeforeTheChordForTheirEntryOnly) {
  Boot({{{"keys", {"Shift", "3"}}, {"emptyReads", 2}},
        {{"keys", {"Return"}}, {"emptyReads", 5}},
        {{"keys", {"r"}}, {"emptyReads", 0}}});
  // Four reads per key-down. With two empty reads the counts are 0, 0, 2, 2; with five all four
  // are empty and one is left over, which must not reach the third entry.
  gReadsPerKeyDown = 4;
  gCoreFunction->ProcessEvents();
  ASSERT_EQ(gDelivered.size(), 3u);
  EXPECT_EQ(gDelivered[0].counts, (std::vector<size_t>{0, 0, 2, 2}));
  EXPECT_EQ(gDelivered[0].keys, (std::vector<u8>{0xE1, 0x20}));
  // Reads still owed when the handler is done are not carried to the next entry.
  EXPECT_EQ(gDelivered[1].counts, (std::vector<size_t>{0, 0, 0, 0}));
  EXPECT_EQ(gDelivered[2].counts, (std::vector<size_t>{1, 1, 1, 1}));
}

TEST_F(ScriptedInputTest, ClicksWaitForTheirScreenStateAndTheirControl) {
  // Three conditions in a row: "Done" must be shown, a quarter of a second must pass from then on,
  // and a visible button with the text "Restart" must exist.
  Boot({{{"after", {{"shown", "Done"}}},
         {"delay", 0.25},
         {"click", {{"text", "Restart"}, {"kind", "BTTN"}}}}});
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  Control restart = gCoreFunction->CreateControl(0, kControlButton, 0, 0, 0, 80, 20, 0, "Restart");
  // The button is there from the start, but "Done" is not, so the click keeps waiting.
  PumpUntil(1);
  EXPECT_TRUE(gDelivered.empty());
  Control done = gCoreFunction->CreateControl(0, kControlStatic, 0, 0, 40, 80, 20, 0, "Done");
  // Hidden before any event is pumped, so by the time the delay is over there is nothing to click.
  gCoreFunction->HideControl(restart);
  u64 shownAt = emu::State().virtualMillis;
  PumpUntil(2);
  EXPECT_TRUE(gDelivered.empty());
  gCoreFunction->ShowControl(restart);
  u64 restartShownAt = emu::State().virtualMillis;
  PumpUntil(3);
  ASSERT_EQ(gDelivered.size(), 1u);
  EXPECT_EQ(gDelivered[0].code, kCodeControl);
  EXPECT_EQ(gDelivered[0].parameter, restart);
  EXPECT_GE(gDelivered[0].millis, shownAt + 250);
  // The delay ran out long ago and does not start again when the button returns, so the click
  // follows within two milliseconds of virtual time.
  EXPECT_LE(gDelivered[0].millis, restartShownAt + 2);
  (void)done;
}

TEST_F(ScriptedInputTest, AClickOnACheckBoxTogglesItFirst) {
  // The second click comes half a second later on the same box, to show that a click switches it
  // off as well as on.
  Boot({{{"click", {{"text", "Loop tests by:"}}}},
        {{"at", 0.5}, {"click", {{"text", "Loop tests by:"}}}}});
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  Control box =
      gCoreFunction->CreateControl(0, kControlCheckBox, 0, 0, 0, 120, 20, 0, "Loop tests by:");
  ASSERT_NE(box, 0u);
  PumpUntil(1);
  ASSERT_EQ(gDelivered.size(), 2u);
  // The handler already reads the new value while the message is being delivered: 1 after the
  // first click and 0 after the second.
  EXPECT_EQ(gDelivered[0].value, 1);
  EXPECT_EQ(gDelivered[1].value, 0);
}

TEST_F(ScriptedInputTest, EntriesBelongToTheirBoot) {
  // This entry is meant for the second boot, so it neither fires nor causes an error in this one.
  Boot({{{"keys", {"r"}}, {"boot", 2}}});
  PumpUntil(1);
  EXPECT_TRUE(gDelivered.empty());
}

TEST_F(ScriptedInputTest, BadEntriesAreRefusedWithTheirPlace) {
  // In turn: an unknown key, no action at all, two actions, a kind that is no control kind, a
  // negative time, a negative and a fractional number of empty reads, and empty reads on a click,
  // where no keys are read.
  for (const emu::Json &input :
       {emu::Json{{{"keys", {"F13"}}}}, emu::Json{{{"at", 1}}},
        emu::Json{{{"click", {{"text", "x"}}}, {"keys", {"a"}}}},
        emu::Json{{{"click", {{"text", "x"}, {"kind", "BUTTON"}}}}},
        emu::Json{{{"keys", {"a"}}, {"at", -1}}}, emu::Json{{{"keys", {"a"}}, {"emptyReads", -1}}},
        emu::Json{{{"keys", {"a"}}, {"emptyReads", 1.5}}},
        emu::Json{{{"click", {{"text", "x"}}}, {"emptyReads", 1}}}}) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["input"] = input;
    try {
      testing_support::BootTestMachine(fixture);
      // Reached only when the boot did not throw, which is the failure being looked for.
      ADD_FAILURE() << "accepted " << input.dump();
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find("input[0]"), std::string::npos) << error.what();
    }
  }
}

TEST_F(ScriptedInputTest, ASnapshotKeepsTheScreenAsItStoodWhenItWasDue) {
  // The first snapshot is due once a static text "Ready" is shown, the second half a second after
  // the first.
  Boot({{{"after", {{"shown", "Ready"}, {"kind", "STAT"}}}, {"snapshot", "ready-1"}},
        {{"delay", 0.5}, {"snapshot", "Later_2"}}});
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  const emu::fs::path out = emu::State().options.outDir;
  PumpUntil(1);
  EXPECT_FALSE(emu::fs::exists(out / "screen-ready-1.txt"));
  Control ready = gCoreFunction->CreateControl(0, kControlStatic, 0, 10, 40, 80, 20, 0, "Ready");
  // One pump after the text appears takes the first snapshot. The drawing below is made before
  // anything else changes, so it can serve as the expected picture.
  gCoreFunction->ProcessEvents();
  emu::Picture then;
  std::string error;
  ASSERT_TRUE(emu::RenderScreen(&then, &error)) << error;
  // Both changes come after the first snapshot and before the second, so the first must keep the
  // old text and background and the second must have the new ones.
  gCoreFunction->SetControlText(ready, "Changed");
  gCoreFunction->SetControlBackColor(0, 0x2040A0);
  PumpUntil(2);

  EXPECT_EQ(FileText(out / "screen-ready-1.txt"),
            "screen 1280x800 back=000000\n"
            "  STAT 10,40 80x20 \"Ready\" font=default\n");
  EXPECT_EQ(FileText(out / "screen-Later_2.txt"),
            "screen 1280x800 back=2040A0\n"
            "  STAT 10,40 80x20 \"Changed\" font=default\n");
  emu::Picture png;
  ASSERT_TRUE(emu::ReadPng(out / "screen-ready-1.png", &png));
  EXPECT_EQ(png.pixels, then.pixels);
  ASSERT_TRUE(emu::ReadPng(out / "screen-Later_2.png", &png));
  EXPECT_NE(png.pixels, then.pixels);
  EXPECT_TRUE(gDelivered.empty());  // a snapshot sends the tool nothing

  std::vector<emu::Json> taken = testing_support::JournalOf("input.snapshot");
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0]["entry"], "input[0]");
  EXPECT_EQ(taken[0]["name"], "ready-1");
  EXPECT_EQ(taken[1]["entry"], "input[1]");
  EXPECT_EQ(taken[1]["name"], "Later_2");
}

TEST_F(ScriptedInputTest, SnapshotsWithABadNameOrASecondActionAreRefusedWithTheirPlace) {
  struct Case {
    const char *name;
    emu::Json entry;
  };
  const Case cases[] = {
      {"empty name", {{"snapshot", ""}}},
      {"starts with a digit", {{"snapshot", "1st"}}},
      {"starts with a dash", {{"snapshot", "-a"}}},
      {"starts with an underscore", {{"snapshot", "_a"}}},
      {"a blank", {{"snapshot", "fan window"}}},
      {"a slash", {{"snapshot", "a/b"}}},
      {"a dot", {{"snapshot", "a.txt"}}},
      {"a letter beyond ASCII", {{"snapshot", "caf\u00e9"}}},
      {"a number", {{"snapshot", 2}}},
      {"beside keys", {{"snapshot", "a"}, {"keys", {"a"}}}},
      {"beside a click", {{"snapshot", "a"}, {"click", {{"text", "OK"}}}}},
      {"with empty reads", {{"snapshot", "a"}, {"emptyReads", 1}}},
  };
  for (const Case &c : cases) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    // A good entry stands in front, so the message must name input[1]; an error that always named
    // the first place would be caught.
    fixture["input"] = emu::Json::array({{{"keys", {"a"}}}, c.entry});
    try {
      testing_support::BootTestMachine(fixture);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find("input[1]"), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

// ---- Scripted test modules

struct RunSeen {
  u32 category, code, origin;
  u64 parameter;
  // A copy and not a pointer, because the handler overwrites part of the message's own bytes
  // straight afterwards.
  std::vector<u8> payload;
};
std::vector<RunSeen> gRunSeen;
// Makes the handler ask for a stop when the test result arrives.
bool gStopAtTrst;

i32 TestHandler(HostMessage *message) {
  const u8 *bytes = reinterpret_cast<const u8 *>(uintptr_t(message->payload));
  // The copy must be taken before the write below, or the recorded result code would be zero.
  gRunSeen.push_back({message->category, message->code, message->origin, message->parameter,
                      std::vector<u8>(bytes, bytes + message->payloadLength)});
  if (message->code == kCodeTestResult) {
    // Payload memory is the handler's to write.
    std::memset(reinterpret_cast<u8 *>(uintptr_t(message->payload)) + 4, 0, 4);
    // A status other than 0 from the handler is the request to stop, and RunTest then answers with
    // it.
    if (gStopAtTrst) return i32(kStatusAborted);
  }
  return 0;
}

class TestModuleTest : public ::testing::Test {
 protected:
  // Boots with the tests and the other sections of `more`, probing the
  // devices it has; the recording handler is registered unless the tool's is wanted.
  void Boot(const emu::Json &tests, bool recording = true,
            const emu::Json &more = emu::Json::object()) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["tests"] = tests;
    // Sections in `more` replace those of the same name in the minimal fixture, "tests" included.
    fixture.update(more);
    testing_support::BootTestMachine(fixture);
    gRunSeen.clear();
    gStopAtTrst = false;
    // Device selectors in a script can match only devices known from a probe, so this must come
    // before the first run.
    if (fixture.contains("devices")) {
      DeviceList tree = gCoreFunction->CreateDeviceList();
      ASSERT_EQ(gCoreFunction->ProbeHardware(0, tree), 0);
    }
    u64 registration;
    // Leaves no handler registered, so that the test can install the tool's own.
    if (!recording) return;
    ASSERT_EQ(gCoreFunction->InstallMessageHandler(nullptr, TestHandler, &registration), 0);
  }
  i32 Run(const char *package, u32 number, u64 context = 0xC0) {
    // The device 0x77 belongs to no probed tree, so a script with a device selector does not serve
    // it.
    return RunOn(package, number, 0x77, context);
  }
  i32 RunOn(const char *package, u32 number, Device device, u64 context = 0xC0) {
    HostTestRequest request{};
    // For a key without a module this is 0, and RunTest then answers kStatusNotFound; the helper
    // does not check it.
    request.module = gCoreFunction->FindTestModule(package);
    request.testNumber = number;
    request.device = device;
    request.context = context;
    return gCoreFunction->RunTest(&request, 0);
  }
};

// The handle of the probed device with this fixture id; 0 when there is none.
Device HandleOf(const std::string &id) {
  DeviceList list = gCoreFunction->CreateDeviceList();
  EXPECT_EQ(gCoreFunction->FindDevices(list, "*"), 0);
  u32 count = 0;
  gCoreFunction->GetDeviceCount(list, &count);
  Device found = 0;
  for (u32 i = 0; i < count; ++i) {
    Device device = 0;
    gCoreFunction->GetDeviceAt(list, i, &device);
    if (emu::DeviceIdOf(device) == id) found = device;
  }
  // The handle found is used after its list is gone: it belongs to the probed device, not to the
  // list.
  gCoreFunction->FreeDeviceList(list);
  return found;
}

// Two temperature sensors and a fan.
const emu::Json kSensorsAndFan = {
    {"devices",
     {{{"class", "Sensor"}, {"properties", {{"location", "TC0P"}, {"type", "Temperature"}}}},
      {{"class", "Sensor"}, {"properties", {{"location", "TC0D"}, {"type", "Temperature"}}}},
      {{"class", "Motor"}, {"properties", {{"location", "Left side"}}}}}}};

emu::Json Answers(const char *status) { return {{"status", status}}; }
emu::Json AnswersOn(const char *selector, const char *status) {
  return {{"device", selector}, {"status", status}};
}

const emu::Json kMemoryScript = {
    {"Memory",
     {{"49",
       {{"duration", 3},
        {"status", "0x40000002"},
        {"messages",
         {{{"code", "PINF"},
           {"origin", 1},
           {"colour", 2},
           {"value1", 1},
           {"value2", 4},
           {"text", "Pass 1"}},
          {{"code", "XSTA"}, {"delay", 0.5}, {"text", "Sensor reading: 42"}},
          {{"code", "TRST"}, {"result", "0x40000002"}, {"text", "DIMM0/A failed"}},
          {{"code", "TERR"}, {"id", 8}, {"result", 3}, {"text", "late"}}}}}}}}};

TEST_F(TestModuleTest, AScriptedTestSendsItsMessagesThenItsStatus) {
  Boot(kMemoryScript);
  u64 start = emu::State().virtualMillis;
  // The status is the script's, even though the handler has zeroed the code inside the result
  // message.
  EXPECT_EQ(u32(Run("Memory", 49)), 0x40000002u);
  // The duration covers the whole test: the half second of delay before the second message is part
  // of the three seconds, not added to them.
  EXPECT_EQ(emu::State().virtualMillis - start, 3000u);
  ASSERT_EQ(gRunSeen.size(), 4u);

  const RunSeen &pinf = gRunSeen[0];
  EXPECT_EQ(pinf.category, kCategoryProgress);
  EXPECT_EQ(pinf.origin, 1u);
  // The request's context comes back as the parameter of the messages; 0xC0 is the default in Run.
  EXPECT_EQ(pinf.parameter, 0xC0u);
  // 280 bytes plus four for the colour status, which is there because the script gives origin 1.
  ASSERT_EQ(pinf.payload.size(), 284u);
  ProgressPayload progress;
  std::memcpy(&progress, pinf.payload.data(), sizeof progress);
  EXPECT_EQ(progress.value1, 1);
  EXPECT_EQ(progress.value2, 4);
  EXPECT_STREQ(progress.text, "Pass 1");
  EXPECT_EQ(progress.colourStatus, 2u);

  EXPECT_EQ(gRunSeen[1].category, kCategoryText);
  EXPECT_EQ(gRunSeen[1].code, kCodeTextStatus);
  // The payload includes the NUL: 18 characters and one byte more.
  EXPECT_EQ(std::string(gRunSeen[1].payload.begin(), gRunSeen[1].payload.end()),
            std::string("Sensor reading: 42") + '\0');

  TestResultPayload trst, terr;
  ASSERT_EQ(gRunSeen[2].payload.size(), sizeof trst);
  std::memcpy(&trst, gRunSeen[2].payload.data(), sizeof trst);
  std::memcpy(&terr, gRunSeen[3].payload.data(), sizeof terr);
  // The script gives no id for this message, so the number of the running test is used. The last
  // message names its own, 8, which takes precedence.
  EXPECT_EQ(trst.testId, 49);
  EXPECT_EQ(u32(trst.code), 0x40000002u);
  EXPECT_STREQ(trst.text, "DIMM0/A failed");
  EXPECT_EQ(terr.testId, 8);
  EXPECT_EQ(terr.code, 3);

  std::vector<emu::Json> ends = testing_support::JournalOf("test.end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["package"], "Memory");
  EXPECT_EQ(ends[0]["stopped"], false);
}

TEST_F(TestModuleTest, AProgressWithoutOriginOneCarriesNoColour) {
  Boot({{"Sensor", {{"1", {{"messages", {{{"code", "PINF"}, {"text", "plain"}}}}}}}}});
  EXPECT_EQ(Run("Sensor", 1), 0);
  ASSERT_EQ(gRunSeen.size(), 1u);
  EXPECT_EQ(gRunSeen[0].payload.size(), 280u);
}

TEST_F(TestModuleTest, AStopRequestEndsTheTestAtOnce) {
  Boot(kMemoryScript);
  gStopAtTrst = true;
  EXPECT_EQ(u32(Run("Memory", 49)), kStatusAborted);
  // The fourth message is never sent: the stop takes effect as soon as the handler returns from
  // the third.
  EXPECT_EQ(gRunSeen.size(), 3u);
  EXPECT_EQ(testing_support::JournalOf("test.end").at(0)["stopped"], true);
}

TEST_F(TestModuleTest, TestsNotListedPassAndModulesAreFoundByKey) {
  Boot(kMemoryScript);
  EXPECT_EQ(gCoreFunction->FindTestModule("Memory"), gCoreFunction->FindTestModule("Memory"));
  EXPECT_NE(gCoreFunction->FindTestModule("Memory"), gCoreFunction->FindTestModule("Battery"));
  EXPECT_EQ(gCoreFunction->FindTestModule(""), 0u);
  EXPECT_EQ(emu::TestModuleKeyOf(gCoreFunction->FindTestModule("Battery")), "Battery");
  EXPECT_EQ(emu::TestModuleKeyOf(12345), "");
  // Neither test has a script: one key has others and one key has none at all. Both pass with 0
  // and send nothing.
  EXPECT_EQ(Run("Memory", 50), 0);
  EXPECT_EQ(Run("Battery", 49), 0);
  EXPECT_TRUE(gRunSeen.empty());
  HostTestRequest unknown{};
  unknown.module = 12345;
  EXPECT_EQ(u32(gCoreFunction->RunTest(&unknown, 0)), kStatusNotFound);
}

TEST_F(TestModuleTest, AnAbsentKeyHasNoModuleAndTheOthersKeepTheirs) {
  Boot(kMemoryScript, true, {{"testModules", {{"absent", {"Camera", "IRPort"}}}}});
  EXPECT_EQ(gCoreFunction->FindTestModule("Camera"), 0u);
  EXPECT_EQ(gCoreFunction->FindTestModule("IRPort"), 0u);
  TestModule memory = gCoreFunction->FindTestModule("Memory");
  EXPECT_NE(memory, 0u);
  std::vector<emu::Json> found = testing_support::JournalOf("test.module");
  // Every lookup is journaled, also one that finds nothing, which is entered with module 0. The
  // Run below looks up "Camera" once more, so the entries are fetched before it.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0]["package"], "Camera");
  EXPECT_EQ(found[0]["module"], 0);
  EXPECT_EQ(found[2]["module"], memory);
  EXPECT_EQ(u32(Run("Camera", 62)), kStatusNotFound);
}

TEST_F(TestModuleTest, TheFirstScriptWhoseSelectorMatchesServesTheDevice) {
  // The order in the list decides, not how exact a selector is. Sensor#1 matches the first script
  // by its location. Sensor#2 stands at TC0D, fails the first and matches the class in the second.
  // The fan matches neither and gets the third, which has no selector.
  Boot({{"Sensor",
         {{"41",
           {AnswersOn("location:TC0P", "0x40000000"), AnswersOn("Sensor", "0xC0000008"),
            Answers("0x3")}},
          {"42", {AnswersOn("location:TC0P", "0x40000000")}}}}},
       true, kSensorsAndFan);
  struct Case {
    const char *name;
    u32 test;
    const char *device;
    u32 status;
  } const cases[] = {
      {"its own selector comes first", 41, "Sensor#1", 0x40000000},
      {"the class selector serves the other sensor", 41, "Sensor#2", 0xC0000008},
      {"the script without a selector serves the fan", 41, "Motor#1", 3},
      {"and a device the tree does not know", 41, "", 3},
      {"a list without such a script passes the rest", 42, "Sensor#2", 0},
  };
  for (const Case &c : cases) {
    // An empty id stands for a device that was never probed.
    Device device = *c.device ? HandleOf(c.device) : 0x77;
    ASSERT_NE(device, 0u) << c.name;
    EXPECT_EQ(u32(RunOn("Sensor", c.test, device)), c.status) << c.name;
  }
}

TEST_F(TestModuleTest, AttemptsServeTheRunsOfOneKeyTestAndDeviceInTurnAndTheLastRepeats) {
  // The third attempt is an empty object, which passes with status 0 and sends nothing. Being the
  // last, it serves every later run too.
  emu::Json attempts = {{"attempts",
                         {{{"status", "0x40000000"},
                           {"messages", {{{"code", "XSTA"}, {"text", "Sensor reading: 112"}}}}},
                          Answers("0xC0000008"),
                          emu::Json::object()}}};
  Boot({{"Sensor", {{"41", attempts}, {"42", attempts}}}, {"Motor", {{"41", attempts}}}}, true,
       kSensorsAndFan);
  Device first = HandleOf("Sensor#1"), second = HandleOf("Sensor#2");
  struct Case {
    const char *name;
    const char *package;
    u32 test;
    Device device;
    u32 status;
  } const cases[] = {
      {"the first run takes the first attempt", "Sensor", 41, first, 0x40000000},
      {"the second run the second", "Sensor", 41, first, 0xC0000008},
      {"another device counts its own runs", "Sensor", 41, second, 0x40000000},
      {"the third run the last", "Sensor", 41, first, 0},
      {"which repeats", "Sensor", 41, first, 0},
      {"another test counts its own runs", "Sensor", 42, first, 0x40000000},
      {"another key too", "Motor", 41, first, 0x40000000},
      {"the other device goes on", "Sensor", 41, second, 0xC0000008},
  };
  for (const Case &c : cases)
    EXPECT_EQ(u32(RunOn(c.package, c.test, c.device)), c.status) << c.name;
  // Only the first attempts sent their reading.
  EXPECT_EQ(gRunSeen.size(), 4u);
}

TEST_F(TestModuleTest, StartAndEndNameTheKindOfContextTheRequestCarries) {
  Boot(kMemoryScript);
  struct Case {
    const char *name;
    u64 context;
    emu::Json journaled;
  } const cases[] = {
      {"no test running", 0, "none"},
      {"the battery data-log test", 1, 1},
      {"a test's block", 0x7FFC12345670, "block"},
      {"any other value", 2, "block"},
  };
  for (const Case &c : cases) {
    // Test 50 has no script, so nothing but the journal is of interest. Only 0 and 1 are told
    // apart from the rest; every other value is journaled as "block", even a small one such as 2.
    Run("Memory", 50, c.context);
    EXPECT_EQ(testing_support::JournalOf("test.start").back()["context"], c.journaled) << c.name;
    EXPECT_EQ(testing_support::JournalOf("test.end").back()["context"], c.journaled) << c.name;
  }
}

TEST_F(TestModuleTest, TheToolsHandlerKeepsAScriptedResultAndHonoursItsStopRequest) {
  Boot(kMemoryScript, false);
  // The tool's handler keeps what it receives in the state behind g, so this must exist before a
  // test is run.
  testing_support::NewToolState();
  g->debugLevel = 15;
  g->trimMessageText = 1;
  ASSERT_EQ(Install_TESK_Handler(), 0);
  EXPECT_EQ(u32(Run("Memory", 49)), 0x40000002u);
  EXPECT_EQ(g->testResultCode, 0x40000002u);
  EXPECT_STREQ(g->testResultText, "DIMM0/A failed");
  // The late error message goes into a field of its own and leaves the result's code and text as
  // they were.
  EXPECT_EQ(g->testErrorCode, 3u);
  EXPECT_STREQ(g->runMessages[1], "Sensor reading: 42");

  // Reset so that the count below covers the second run alone.
  g->runMessageCount = 0;
  g->stopRequested = 1;
  EXPECT_EQ(u32(Run("Memory", 49)), kStatusAborted);
  // With a stop already requested, the handler keeps the first message and then ends the test, so
  // the other three are never sent.
  EXPECT_EQ(g->runMessageCount, 1u);
  message_tests::FreeToolState();
}

TEST_F(TestModuleTest, BadScriptsAreRefusedWithTheirPlace) {
  // Spelt out because an empty pair of braces would make a null value, not an empty list.
  const emu::Json kNoAttempts = emu::Json::array();
  struct Case {
    emu::Json tests;
    // The path to the faulty part, down to the index in a list. It only has to occur in the
    // message, so the wording around it is free.
    const char *place;
    emu::Json modules = nullptr;  // the "testModules" section, when not null
  } const cases[] = {
      {{{"Memory", {{"first", emu::Json::object()}}}}, "tests.Memory.first"},
      {{{"Memory", {{"1", {{"messages", {{{"code", "ABCD"}}}}}}}}}, "tests.Memory.1.messages[0]"},
      {{{"Memory", {{"1", {{"status", "bad"}}}}}}, "tests.Memory.1.status"},
      {{{"Memory", {{"1", {{"duration", -2}}}}}}, "tests.Memory.1"},
      {{{"Memory", {{"1", {{"stauts", 3}}}}}}, "tests.Memory.1"},
      {{{"Sensor", {{"41", {AnswersOn("location:TC0P", "1"), AnswersOn("Sensor;;", "2")}}}}},
       "tests.Sensor.41[1].device"},
      {{{"Sensor", {{"41", {AnswersOn("", "2")}}}}}, "tests.Sensor.41[0].device"},
      {{{"Sensor", {{"41", {{"device", 4}}}}}}, "tests.Sensor.41.device"},
      {{{"Sensor", {{"41", kNoAttempts}}}}, "tests.Sensor.41"},
      {{{"Sensor", {{"41", {{"attempts", kNoAttempts}}}}}}, "tests.Sensor.41.attempts"},
      {{{"Sensor", {{"41", {{"attempts", Answers("1")}}}}}}, "tests.Sensor.41.attempts"},
      {{{"Sensor", {{"41", {{"attempts", {Answers("1"), 7}}}}}}}, "tests.Sensor.41.attempts[1]"},
      {{{"Sensor", {{"41", {{"attempts", {AnswersOn("Sensor", "1")}}}}}}},
       "tests.Sensor.41.attempts[0]"},
      {{{"Sensor", {{"41", {{"status", 1}, {"attempts", {Answers("1")}}}}}}}, "tests.Sensor.41"},
      {{{"Camera", {{"62", Answers("1")}}}}, "tests.Camera", {{"absent", {"Camera"}}}},
      {emu::Json::object(), "testModules.absent", {{"absent", "Camera"}}},
      {emu::Json::object(), "testModules.absent", {{"absent", {""}}}},
      {emu::Json::object(), "testModules", {{"missing", {"Camera"}}}},
  };
  for (const Case &c : cases) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["tests"] = c.tests;
    // Left out when null, because a section that is present but null is not the same as one that
    // is missing.
    if (!c.modules.is_null()) fixture["testModules"] = c.modules;
    try {
      testing_support::BootTestMachine(fixture);
      ADD_FAILURE() << "accepted " << c.tests.dump() << " " << c.modules.dump();
    } catch (const std::runtime_error &error) {
      // Checking the place as well as the exception makes sure the boot failed over this row's
      // fault and not over something else in the fixture.
      EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos) << error.what();
    }
  }
}

}  // namespace
