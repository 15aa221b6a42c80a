// The software panel and the Software Specifications window in-process, on
// machines whose volume records are filled here: the panel's bitmap, lines
// and status icon, the window's size and rows, the volume table in its
// forms (one volume, several, compound, capped names, too wide for the
// screen), and the panel and window the host refuses.
//
// Controls are read back from the journal as the tool asked for them:
// positions relative to their parent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ModuleDriverSupport.h"
#include "ShellTestSupport.h"
#include "SoftwareWindow.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using testing_support::Rect;
using testing_support::Set;

// Boot names this log and the refusal test reads it back, so both have to use the same constant.
constexpr char kLogName[] = "VeltoLogs\\SoftwareWindow.txt";
constexpr char kFolder[] = "Velto.dmod\\Contents\\Resources\\";
// Compared as a whole string, so the two spaces after the first full stop matter.
constexpr char kCompoundText[] = "Duplexa.  Only OS version information available from Velto.";
constexpr char kNoBackup[] = "No VaultLine backup found for this volume.";

// The journal gives a picture's path as its text, so comparing that text also proves which bitmap
// was chosen.
std::string InFolder(const char *file) { return std::string(kFolder) + file; }

// A control as the tool asked for it: kind, place in its parent, text.
struct Made {
  std::string kind;
  i32 x, y, width, height;
  std::string text;
  // Every field takes part in the comparison. Comparing two vectors of these therefore checks
  // creation order, position, size and text at once, and an extra or missing control fails too.
  bool operator==(const Made &) const = default;
};

// GoogleTest picks this operator up when an expectation fails, so a mismatch prints readable
// controls instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Made &m) {
  return out << "{" << m.kind << " " << m.x << ", " << m.y << ", " << m.width << ", " << m.height
             << ", \"" << m.text << "\"}";
}

Made Stat(i32 x, i32 y, i32 width, i32 height, const std::string &text) {
  return {"STAT", x, y, width, height, text};
}
Made Pict(i32 x, i32 y, i32 width, i32 height, const char *file) {
  return {"PICT", x, y, width, height, InFolder(file)};
}
Made NotFoundMark(i32 x, i32 y) { return Pict(x, y, 81, 21, "NotFoundCorsten.bmp"); }

// Goes through the creations in the journal and keeps the direct children of parent only. A
// control inside a scroll box is therefore not found under the window and has to be asked for with
// the box as parent.
std::vector<Json> CreatedIn(Control parent) {
  std::vector<Json> made;
  for (const Json &e : testing_support::JournalOf("gui.create"))
    if (e["parent"].get<u64>() == parent) made.push_back(e);
  return made;
}

// The controls made in parent (0: the screen), in creation order; those of
// kind only when one is given.
std::vector<Made> MadeIn(Control parent, const char *kind = nullptr) {
  std::vector<Made> made;
  for (const Json &e : CreatedIn(parent)) {
    if (kind && e["kind"] != kind) continue;
    made.push_back({e["kind"].get<std::string>(), e["x"].get<i32>(), e["y"].get<i32>(),
                    e["width"].get<i32>(), e["height"].get<i32>(), e["text"].get<std::string>()});
  }
  return made;
}

// The one control of that kind made in parent; 0 when there is none.
Control MadeControl(Control parent, const char *kind) {
  Control found = 0;
  // The loop does not stop at the first match, so with several controls of the kind the last one
  // made is returned. The callers ask for a scroll box where the layout has exactly one.
  for (const Json &e : CreatedIn(parent))
    if (e["kind"] == kind) found = e["control"].get<u64>();
  return found;
}

// Takes the first list by value, so shared lists such as bootVolumeLines are left unchanged. The
// order of the two arguments is the expected creation order.
std::vector<Made> With(std::vector<Made> made, const std::vector<Made> &more) {
  made.insert(made.end(), more.begin(), more.end());
  return made;
}

// One accepted, bootable volume as the inventory leaves it.
struct Volume {
  // The cases override single fields with designated initializers, which C++ accepts only in
  // declaration order. Moving a field here can stop cases such as {.backup = "", .compound = 1}
  // from compiling.
  std::string name = "Boot Strata";
  const char *os = "Vek Strata 10.8.2 (12C60)";
  const char *freeSpace = "120.5 GB";
  // An empty string stands for a volume without a backup: the panel then shows its mark and the
  // window its note.
  const char *backup = "2012-11-03 10:12:00";
  u32 isServer = 0;
  u8 compound = 0;
  u8 osTooOld = 0;
  u8 osWarning = 0;
  u32 hasMediaSuite = 0;
  u32 hasReelixHd = 0;
  u32 bootable = 1;
};

void AddVolume(const Volume &v) {
  // Appends the record and raises the count in one step. Only the record and the two counts are
  // filled here: machine-wide results such as anyOsTooOld, anyOsWarning and mediaSuiteFound keep
  // their values, so a case that needs them sets them itself beside the record.
  VolumeRecord &r = g->volumes[g->volumeCount++];
  Set(r.name, v.name);
  r.nameLength = u32(v.name.size());
  Set(r.osDisplayText, v.os);
  Set(r.freeText, v.freeSpace);
  Set(r.backupDates[0], v.backup);
  r.isServer = v.isServer;
  r.compound = v.compound;
  r.osTooOld = v.osTooOld;
  r.osWarning = v.osWarning;
  r.hasMediaSuite = v.hasMediaSuite;
  r.hasReelixHd = v.hasReelixHd;
  r.bootable = v.bootable;
  // Each record gets the same minimum, but the text shows only on a volume marked too old, as
  // "Expecting at least 10.8.2 (12C60)". A volume with just a warning is expected to show 10.7.3
  // instead.
  Set(r.minimumOsVersion, "10.8.2");
  Set(r.minimumOsBuild, "12C60");
  // Kept equal to volumeCount after every addition, so the two counts agree however many volumes a
  // case adds.
  g->hostVolumeCount = i32(g->volumeCount);
}

void AddVolumes(const std::vector<Volume> &volumes) {
  for (const Volume &v : volumes) AddVolume(v);
}

class SoftwareWindowTest : public ::testing::Test {
 protected:
  // Tests that loop over cases boot again for each one. Tests with a single scenario rely on this
  // boot alone.
  void SetUp() override { Boot(); }
  void TearDown() override { DropState(); }

  // Runs before each boot as well as at the end of a test, so one case's allocations and driver
  // state do not reach the next.
  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A desktop on a 1280 x 800 screen, the right-hand column as the hardware
  // panels leave it (the software panel goes at (639, 397)), the operating
  // system test passed and the audio active; gui, when given, is the
  // fixture's GUI script.
  static void Boot(const Json &gui = nullptr) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = "Kova14,2";
    fixture["boardId"] = "Vek-0123456789ABCDEF";
    // The GUI script has to be in the fixture before the state is booted from it. A null value
    // leaves the fixture's own GUI settings alone.
    if (!gui.is_null()) fixture["gui"] = gui;
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds("Kova14,2", "Vek-0123456789ABCDEF");
    // An ASSERT inside a called function returns from that function only. The wrapper makes Boot
    // stop here as well, before it writes positions for a GUI that did not open.
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    testing_support::NameDataLog(kLogName);
    // The starting point for the expected positions: the panel lands 22 below this y, at 397, and
    // filling it moves the value column from 250 to 310.
    g->configWindowX = 639;
    g->configWindowY = 375;
    g->configValueX = 250;
    // Zero means the test ran and found nothing. The cases use 1 for a finding and -1 for a test
    // that did not run, and the layout treats -1 differently from 0.
    g->anyOsTooOld = 0;
    g->anyOsWarning = 0;
    g->audioVolume = 0x40;
  }

  static const ModulePictureRecord &Record() {
    // The panel, the window and its OK button are all reached through this one record, which
    // FillInSWConfig fills.
    return g->modulePictures[ePict_SWSpecificationWindow];
  }
  static Control Window() { return Record().detailWindow; }
};

// ---- The panel ---------------------------------------------------------------------------------

struct PanelCase {
  const char *name;
  std::function<void()> setup;
  Made panel;
  std::vector<Made> lines;  // in the panel, icon first
};

TEST_F(SoftwareWindowTest, ThePanelShowsTheBootVolumeOrItsNotFoundMarks) {
  // Returns a setup function holding its own copy of the volumes, because the case runs it later,
  // after Boot has replaced the state.
  const auto volumes = [](std::vector<Volume> v) { return [v] { AddVolumes(v); }; };
  const Made onePartition = Pict(639, 397, 609, 133, "SWOnePartitionNoBrumble.bmp");
  const Made multiPartition = Pict(639, 397, 609, 133, "SWMultiPartition.bmp");
  const std::vector<Made> bootVolumeLines = {Stat(310, 55, 400, 20, "Vek Strata 10.8.2 (12C60)"),
                                             Stat(311, 77, 200, 20, "2012-11-03 10:12:00")};
  // The marks stand 3 to the right of the value column at 310, and the backup mark is 2 lower than
  // the backup text, at 79 instead of 77.
  const std::vector<Made> marks = {NotFoundMark(313, 55), NotFoundMark(313, 79)};
  // clang-format off
  const PanelCase cases[] = {
      {"no volume: the default bitmap and both marks", [] {}, onePartition, marks},
      {"one volume: its system and last backup", volumes({{}}), onePartition, bootVolumeLines},
      {"a server volume: its system 450 wide", volumes({{.isServer = 1}}), onePartition,
       {Stat(310, 55, 450, 20, "Vek Strata 10.8.2 (12C60)"),
        Stat(311, 77, 200, 20, "2012-11-03 10:12:00")}},
      {"no backup: the mark on the backup line", volumes({{.backup = ""}}), onePartition,
       {Stat(310, 55, 400, 20, "Vek Strata 10.8.2 (12C60)"), NotFoundMark(313, 79)}},
      {"the HD video application: its bitmap, 152 high, without the suite",
       volumes({{.hasReelixHd = 1}}),
       Pict(639, 397, 609, 152, "SWOnePartitionReelixHD.bmp"), bootVolumeLines},
      {"the media suite without the HD application: the bitmap's own 133",
       [] { AddVolume({.hasMediaSuite = 1}); g->mediaSuiteFound = 1; }, onePartition,
       bootVolumeLines},
      {"one record that is not bootable: no panel volume, both marks",
       volumes({{.bootable = 0}}), onePartition, marks},
      {"two volumes: nothing on the lines", volumes({{}, {.hasReelixHd = 1}}), multiPartition, {}},
      {"two volumes, the first with the suite: still 133",
       [] { AddVolumes({{.hasMediaSuite = 1}, {}}); g->mediaSuiteFound = 1; }, multiPartition,
       {}},
      {"a system too old: the grey error icon at (10, 25)",
       [] { AddVolume({.osTooOld = 1}); g->anyOsTooOld = 1; g->anyOsWarning = 1; },
       onePartition,
       With({Pict(10, 25, 18, 18, "errorGrey.bmp")}, bootVolumeLines)},
      {"a system warning: the grey warning icon at (10, 26)",
       [] { AddVolume({.osWarning = 1}); g->anyOsWarning = 1; }, onePartition,
       With({Pict(10, 26, 18, 18, "warningGrey.bmp")}, bootVolumeLines)},
      {"the clock off: the warning icon", [] { AddVolume({}); g->clockCheckResult = 1; },
       onePartition, With({Pict(10, 26, 18, 18, "warningGrey.bmp")}, bootVolumeLines)},
      {"no audio: the warning icon", [] { AddVolume({}); g->noAudioDetected = 1; },
       onePartition, With({Pict(10, 26, 18, 18, "warningGrey.bmp")}, bootVolumeLines)},
      {"no test ran: no icon, the error needs exactly 1",
       [] { AddVolume({}); g->anyOsTooOld = -1; g->anyOsWarning = -1; }, onePartition,
       bootVolumeLines},
  };
  // clang-format on
  for (const PanelCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh state and journal, since the picture count below would otherwise
    // include the panels of earlier cases.
    ASSERT_NO_FATAL_FAILURE(Boot());
    c.setup();
    FillInSWConfig();
    // Parent 0 limits this to pictures placed directly on the screen. The status icon and the
    // not-found marks are children of the panel and are compared with its lines.
    const std::vector<Made> pictures = MadeIn(0, "PICT");
    // Has to be fatal, because the next line reads the first element.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], c.panel);
    EXPECT_EQ(MadeIn(g->swPanel), c.lines);
    EXPECT_TRUE(shell_test::View(g->swPanel).visible);
    EXPECT_EQ(g->configValueX, 310);
  }
}

TEST_F(SoftwareWindowTest, APanelRefusedTwiceEndsWithALineAndNoWindow) {
  struct Case {
    const char *name;
    int refusals;
    bool panel;
  } const cases[] = {
      {"refused once: made on the second call", 1, true},
      {"refused twice: a console line, no window", 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The script holds a list with one rule: creations with this text are refused the given number
    // of times. One refusal is made good by the second call, while two use up both attempts.
    ASSERT_NO_FATAL_FAILURE(
        Boot({{"failCreate",
               {{{"text", InFolder("SWOnePartitionNoBrumble.bmp")}, {"times", c.refusals}}}}}));
    AddVolume({});
    // Taken after Boot, which opens the driver's GUI, so that only the growth caused by
    // FillInSWConfig is measured. A refused creation does not add to it: with one refusal the
    // growth is still two, the panel and the window.
    const size_t onScreen = MadeIn(0).size();
    FillInSWConfig();
    EXPECT_EQ(g->swPanel != 0, c.panel);
    EXPECT_EQ(shell_test::ConsoleContaining("SW Picture"),
              c.panel ? std::vector<std::string>{}
                      : std::vector<std::string>{"SW Picture picture missing"});
    EXPECT_EQ(Record().picture, g->swPanel);
    EXPECT_EQ(Window() != 0, c.panel);
    // Nothing lands on the screen but the panel itself.
    EXPECT_EQ(MadeIn(0).size(), onScreen + (c.panel ? 2u : 0u));
    // The software section of the log is written either way.
    const std::vector<std::string> lines = testing_support::DataLogLines(kLogName);
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("SOFTWARE\t", 0), 0u);
  }
}

// ---- The window's frame and first rows ------------------------------------------------------

struct FrameCase {
  const char *name;
  u32 screenWidth;
  // Here {} is no volume and {{}} is one volume with all defaults.
  std::vector<Volume> volumes;
  Rect window;
};

TEST_F(SoftwareWindowTest, TheWindowIsSizedByItsColumnsAndCentredOnTheScreen) {
  // clang-format off
  const FrameCase cases[] = {
      {"no volume: never below 504", 1280, {}, {388, 125, 504, 550}},
      {"one volume: 246 + 20 + 400", 1280, {{}}, {307, 125, 666, 550}},
      {"a server volume: its column 450", 1280, {{.isServer = 1}}, {282, 125, 716, 550}},
      {"an odd remainder is cut toward zero", 1279, {{}}, {306, 125, 666, 550}},
      {"three volumes: cut to the screen less 64, and 32 higher", 1280, {{}, {}, {}},
       {32, 109, 1216, 582}},
  };
  // clang-format on
  for (const FrameCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Set after Boot, which brings up the usual screen, and before FillInSWConfig, which derives
    // the window's size and place from it. With 1279 and a window of 666 the remainder is 613, and
    // half of it is cut to 306.
    g->screenWidth = c.screenWidth;
    AddVolumes(c.volumes);
    FillInSWConfig();
    const ModulePictureRecord &r = Record();
    EXPECT_STREQ(r.pictureName, "Software Configuration");
    EXPECT_EQ(r.picture, g->swPanel);
    EXPECT_EQ(r.pictureIndex, 24);
    // The rectangle is checked twice, as stored in the record and as the control really has it, so
    // the two cannot drift apart.
    EXPECT_EQ((Rect{r.detailWindowX, r.detailWindowY, r.detailWindowWidth, r.detailWindowHeight}),
              c.window);
    const emu::ControlView window = shell_test::View(r.detailWindow);
    EXPECT_EQ((Rect{window.x, window.y, window.width, window.height}), c.window);
    EXPECT_EQ(window.text, "Software Specifications");
    // Filling the window in does not show it: it is made hidden, whereas the panel is visible at
    // once.
    EXPECT_FALSE(window.visible);
    const emu::ControlView button = shell_test::View(r.closeButton);
    EXPECT_EQ(button.text, "OK");
    // The button keeps 16 pixels from the right and bottom edges, since 98 - 82 and 44 - 28 are
    // both 16. For the window at (307, 125) of 666 by 550 it stands at (875, 631). These are
    // screen positions, unlike the journal's.
    EXPECT_EQ((Rect{button.x, button.y, button.width, button.height}),
              (Rect{c.window.x + c.window.width - 98, c.window.y + c.window.height - 44, 82, 28}));
  }
}

// The three rows every window has.
std::vector<Made> SummaryRows(const char *clock, const char *audio, int volumes) {
  // Five controls make up the three rows: two label and value pairs, then one line holding both
  // the caption and the count.
  return {
      Stat(16, 16, 300, 20, "UUT Time and Date Correct:"), Stat(330, 16, 200, 20, clock),
      Stat(16, 41, 200, 20, "System Volume:"), Stat(330, 41, 200, 20, audio),
      Stat(16, 81, 500, 20, "Number Of Vek Strata Bootable Volumes: " + std::to_string(volumes))};
}

TEST_F(SoftwareWindowTest, WithoutATableTheWindowHoldsItsThreeRowsAndTheCompoundText) {
  struct Case {
    const char *name;
    std::function<void()> setup;
    std::vector<Made> texts;
  } const cases[] = {
      {"no volume: the three rows only", [] {}, SummaryRows("Yes", "Active", 0)},
      {"the clock wrong and the audio muted",
       [] {
         g->clockError = 1;
         g->audioVolume = 0;
       },
       SummaryRows("No", "Muted", 0)},
      {"a single compound volume: its text at (16, 126)", [] { AddVolume({.compound = 1}); },
       With(SummaryRows("Yes", "Active", 1), {Stat(16, 126, 500, 200, kCompoundText)})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    c.setup();
    FillInSWConfig();
    std::vector<Made> made = MadeIn(Window());
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front().kind, "BTTN");  // the OK button's ring comes first
    // With the ring removed, the comparison covers everything else in the window, so a stray table
    // label would fail the case.
    made.erase(made.begin());
    EXPECT_EQ(made, c.texts);
  }
}

// ---- The volume table
// ----------------------------------------------------------------------------

// The labels of a table whose name row is at 126, rows as given.
std::vector<Made> Labels(i32 osY, i32 backupY, i32 freeY, bool volumeLabel = true,
                         bool freeLabel = true) {
  // The order is that of creation, not top to bottom: the free-space label is made before the two
  // rows above it. The usual rows follow from the name row at 126: the system 30 lower at 156, the
  // backup 40 below that at 196, and free space another 30 down at 226.
  std::vector<Made> labels;
  if (volumeLabel) labels.push_back(Stat(16, 126, 240, 30, "Volume:"));
  // Left out when a compound volume is among several, although the free-space values are still
  // made in the columns.
  if (freeLabel) labels.push_back(Stat(16, freeY, 200, 40, "Free Space:"));
  labels.push_back(Stat(16, osY, 160, 40, "Vek Strata:"));
  labels.push_back(Stat(16, backupY, 250, 40, "Last VaultLine Backup:"));
  return labels;
}

struct TableCase {
  const char *name;
  std::function<void()> setup;
  std::vector<Made> table;  // in the window after the three rows: labels, then columns
};

TEST_F(SoftwareWindowTest, EachBootableVolumeHasItsColumnLevelWithTheLabels) {
  const std::string cappedName(49, 'C');  // 490 wide: over the cap of 485
  // clang-format off
  const TableCase cases[] = {
      {"one volume with a backup: no note", [] { AddVolume({}); },
       With(Labels(156, 196, 226),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 226, 400, 30, "120.5 GB")})},
      {"no backup: the note under the backup row", [] { AddVolume({.backup = ""}); },
       With(Labels(156, 196, 226),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 226, 400, 30, "120.5 GB"), Stat(230, 198, 400, 200, kNoBackup)})},
      {"no version test ran: the backup row still 20 lower",
       [] { AddVolume({}); g->anyOsTooOld = -1; },
       With(Labels(156, 216, 246),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 246, 400, 30, "120.5 GB")})},
      {"the media suite: seven application labels, free space 260 below the backup row",
       [] { AddVolume({.hasMediaSuite = 1}); g->mediaSuiteFound = 1; },
       With(With(Labels(156, 196, 456),
                 {Stat(16, 226, 180, 40, "Brumble:"), Stat(16, 256, 180, 40, "Snapra:"),
                  Stat(16, 286, 200, 40, "Tunevat:"), Stat(16, 316, 230, 40, "Sitrel:"),
                  Stat(16, 346, 140, 40, "Discora:"), Stat(16, 376, 140, 40, "Reelix:"),
                  Stat(16, 406, 140, 40, "Reelix HD:")}),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 456, 400, 30, "120.5 GB")})},
      {"two volumes: the second too old, with the machine's minimum, and its icon",
       [] {
         // A column starts 20 after the end of the one before: 230 + 400 + 20 gives 650. The icon
         // is 18 wide and stands directly left of its column, at 632.
         AddVolumes({{}, {.name = "Old Strata", .os = "Vek Strata 10.6.8 (10K549)",
                          .freeSpace = "900 MB", .osTooOld = 1}});
         // The machine-wide flag moves the shared rows, not just the old volume's: the backup goes
         // from 196 to 216 and free space from 226 to 246, so the first column's value moves as
         // well. A warning alone leaves them in place.
         g->anyOsTooOld = 1;
       },
       With(Labels(156, 216, 246),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 246, 400, 30, "120.5 GB"),
             Stat(650, 126, 400, 20, "Old Strata"),
             Stat(650, 156, 400, 30, "Vek Strata 10.6.8 (10K549)"),
             Pict(632, 156, 18, 18, "error.bmp"),
             Stat(650, 176, 400, 20, "Expecting at least 10.8.2 (12C60)\n"),
             Stat(650, 246, 400, 30, "900 MB")})},
      {"a warned volume: its icon and the expectation of 10.7.3",
       [] { AddVolumes({{.osWarning = 1}, {.isServer = 1}}); g->anyOsWarning = 1; },
       With(Labels(156, 196, 226),
            {Stat(230, 126, 400, 20, "Boot Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Pict(212, 156, 18, 18, "warning.bmp"),
             Stat(230, 176, 400, 20, "Expecting at least 10.7.3"),
             Stat(230, 226, 400, 30, "120.5 GB"),
             Stat(650, 126, 450, 20, "Boot Strata"),
             Stat(650, 156, 450, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(650, 226, 450, 30, "120.5 GB")})},
      {"a compound volume among several: no name or free-space label, its text as the note",
       [] { AddVolumes({{.backup = "", .compound = 1}, {.name = "Data Strata"}}); },
       With(Labels(156, 196, 226, true, false),
            {Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 226, 400, 30, "120.5 GB"), Stat(230, 198, 400, 200, kCompoundText),
             Stat(650, 126, 400, 20, "Data Strata"),
             Stat(650, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(650, 226, 400, 30, "120.5 GB")})},
      {"a record that is not bootable takes no column",
       [] { AddVolumes({{.name = "Gone", .bootable = 0}, {.name = "Data Strata"}}); },
       With(Labels(156, 196, 226),
            {Stat(230, 126, 400, 20, "Data Strata"),
             Stat(230, 156, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 226, 400, 30, "120.5 GB")})},
      {"a capped name: a scroll box of the cap, every name row 48 high",
       [cappedName] { AddVolumes({{.name = cappedName}, {}}); },
       With(Labels(184, 224, 254),
            {{"SCR_", 230, 126, 485, 48, ""},
             Stat(230, 184, 485, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(230, 254, 485, 30, "120.5 GB"),
             Stat(735, 126, 400, 48, "Boot Strata"),
             Stat(735, 184, 400, 30, "Vek Strata 10.8.2 (12C60)"),
             Stat(735, 254, 400, 30, "120.5 GB")})},
  };
  // clang-format on
  for (const TableCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    c.setup();
    // A name over the cap moves every row below it: the name row grows from 20 to 48, so the
    // system row goes from 156 to 184 and the backup and free-space rows follow by the same 28.
    // The next column starts at 230 + 485 + 20, which is 735.
    FillInSWConfig();
    std::vector<Made> made = MadeIn(Window());
    // Guards the erase below, which would run past the end of a shorter list. The six are the ring
    // and the five texts of the three rows.
    ASSERT_GE(made.size(), 6u);
    made.erase(made.begin(), made.begin() + 6);  // the OK button's ring and the three rows
    EXPECT_EQ(made, c.table);
  }
}

TEST_F(SoftwareWindowTest, TheApplicationLabelsStandWithTheLastOneHidden) {
  AddVolume({.hasMediaSuite = 1});
  g->mediaSuiteFound = 1;
  FillInSWConfig();
  int labels = 0;
  for (const Json &e : CreatedIn(Window())) {
    // The application labels run from 226 to 406 in steps of 30. The limits leave out the backup
    // label above them at 196 and the free-space label below at 456, which share the same x.
    if (e["kind"] != "STAT" || e["x"] != 16 || e["y"].get<i32>() < 226 || e["y"].get<i32>() > 406)
      continue;
    SCOPED_TRACE(e["text"].get<std::string>());
    ++labels;
    bool hidden = false;
    // Creation and hiding are separate journal entries, so the label is matched to its hiding by
    // control.
    for (const Json &h : testing_support::JournalOf("gui.hide"))
      hidden = hidden || h["control"] == e["control"];
    EXPECT_EQ(hidden, e["text"] == "Reelix HD:");
  }
  // Without the count, the test would also pass if the filter matched no label at all.
  EXPECT_EQ(labels, 7);
}

TEST_F(SoftwareWindowTest, ACappedNameScrollsInItsOwnBox) {
  const std::string cappedName(49, 'C');
  AddVolume({.name = cappedName});
  FillInSWConfig();
  const Control box = MadeControl(Window(), "SCR_");
  ASSERT_NE(box, 0u);
  // The text keeps all 49 characters and is inset in the box of 485 by 48: 20 narrower and 16
  // lower in height.
  EXPECT_EQ(MadeIn(box), (std::vector<Made>{{"TXTV", 2, 4, 465, 32, cappedName}}));
}

// Three columns of 400 need 1,506 pixels: the window is cut to 1,216 and
// the columns scroll inside an area under the labels.
TEST_F(SoftwareWindowTest, ATooWideTableScrollsWithItsValuesAtTheLabelsOffsets) {
  struct Case {
    const char *name;
    std::function<void()> setup;
    // Labels stay in the window while the columns are in the scroll area, so these are window
    // positions and the columns' are relative to the area.
    i32 osY, backupY, freeY;  // of the labels in the window
    std::vector<Made> columns;
  } const cases[] = {
      {"without the suite",
       [] {
         AddVolumes({{}, {.name = "Data"}, {.name = "More"}});
       },
       156,
       196,
       226,
       {Stat(4, 4, 400, 20, "Boot Strata"), Stat(4, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"),
        Stat(4, 104, 400, 30, "120.5 GB"), Stat(424, 4, 400, 20, "Data"),
        Stat(424, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"), Stat(424, 104, 400, 30, "120.5 GB"),
        Stat(844, 4, 400, 20, "More"), Stat(844, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"),
        Stat(844, 104, 400, 30, "120.5 GB")}},
      {"with the suite, the version test not run, no backup on the last",
       [] {
         // The last volume's note is made after its free-space value and stands 2 below the backup
         // row: 216 - 126 + 4 + 2 gives 96 inside the area.
         AddVolumes({{.hasMediaSuite = 1}, {.name = "Data"}, {.name = "More", .backup = ""}});
         g->mediaSuiteFound = 1;
         // Moves the backup row to 216, and the suite's 260 then puts free space at 476, which is
         // 354 inside the area.
         g->anyOsTooOld = -1;
       },
       156,
       216,
       476,
       {Stat(4, 4, 400, 20, "Boot Strata"), Stat(4, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"),
        Stat(4, 354, 400, 30, "120.5 GB"), Stat(424, 4, 400, 20, "Data"),
        Stat(424, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"), Stat(424, 354, 400, 30, "120.5 GB"),
        Stat(844, 4, 400, 20, "More"), Stat(844, 34, 400, 30, "Vek Strata 10.8.2 (12C60)"),
        Stat(844, 354, 400, 30, "120.5 GB"), Stat(844, 96, 400, 200, kNoBackup)}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    c.setup();
    FillInSWConfig();
    const Control area = MadeControl(Window(), "SCR_");
    ASSERT_NE(area, 0u);
    // At (230, nameY - 2), the window's width less 246, its height less 60 and nameY.
    const std::vector<Made> areas = MadeIn(Window(), "SCR_");
    // The window is 1216 by 582 here, so the width is 1216 - 246 = 970 and the height 582 - 60 -
    // 126 = 396.
    EXPECT_EQ(areas, (std::vector<Made>{{"SCR_", 230, 124, 970, 396, ""}}));
    EXPECT_EQ(MadeIn(area), c.columns);
    // Each value keeps its label's offset from the name row: the area's rows
    // start at 4 where its top is 2 above the label's name row.
    const std::vector<Made> labels = MadeIn(Window(), "STAT");
    // A missing label gives -1, which matches none of the expected rows, so its absence fails the
    // check instead of going unnoticed.
    const auto labelY = [&labels](const char *text) {
      for (const Made &m : labels)
        if (m.text == text) return m.y;
      return -1;
    };
    EXPECT_EQ(labelY("Volume:"), 126);
    EXPECT_EQ(labelY("Vek Strata:"), c.osY);
    EXPECT_EQ(labelY("Last VaultLine Backup:"), c.backupY);
    EXPECT_EQ(labelY("Free Space:"), c.freeY);
    // Columns 1 and 2 are the first volume's system and free space. Without the suite, 34 - 4 and
    // 156 - 126 are both 30; with it, 354 - 4 and 476 - 126 are both 350. A change to only one
    // side of the layout breaks the equality.
    EXPECT_EQ(c.columns[1].y - 4, c.osY - 126);
    EXPECT_EQ(c.columns[2].y - 4, c.freeY - 126);
  }
}

TEST_F(SoftwareWindowTest, AWindowRefusedTwiceLeavesTheLineTheWaitAndThePanel) {
  struct Case {
    const char *name;
    int refusals;
    bool window;
    u64 pause;
  } const cases[] = {
      {"refused once: made on the second call", 1, true, 0},
      {"refused twice: a console line and ten seconds", 2, false, 10000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot({{"failCreate", {{{"text", "Software Specifications"}, {"times", c.refusals}}}}}));
    AddVolume({});
    // Read after Boot, so that only time spent in FillInSWConfig counts. The wait is measured on
    // the emulator's virtual clock.
    const u64 before = emu::State().virtualMillis;
    FillInSWConfig();
    EXPECT_EQ(emu::State().virtualMillis - before, c.pause);
    EXPECT_EQ(shell_test::ConsoleContaining("SW Volume"),
              c.window ? std::vector<std::string>{}
                       : std::vector<std::string>{"Couldn't create SW Volume window"});
    const ModulePictureRecord &r = Record();
    EXPECT_EQ(r.detailWindow != 0, c.window);
    EXPECT_EQ(r.closeButton != 0, c.window);
    // The panel and its lines stand either way.
    EXPECT_EQ(r.picture, g->swPanel);
    // The two are the system and backup lines of the single boot volume, with no status icon.
    EXPECT_EQ(MadeIn(g->swPanel).size(), 2u);
    EXPECT_EQ(MadeIn(0, "WIN_").size(), c.window ? 1u : 0u);
  }
}

TEST_F(SoftwareWindowTest, FullVolumeNamesStayInTheirFieldsAndRows) {
  // A name field used to its last byte, with no terminator, and the UTF-16
  // name behind it: a row shows the 255 characters and nothing more.
  const std::string fullName(kVolumeNameUnits, 'V');
  struct Case {
    const char *name;
    u32 screenWidth;
    const char *kind;  // of the control that shows the name
  } const cases[] = {
      {"a wide screen: a column of the name's width", 6000, "STAT"},
      {"the usual screen: capped, in a scroll box", 1280, "TXTV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    g->screenWidth = c.screenWidth;
    AddVolumes({{}, {}});
    for (u32 i = 0; i < 2; ++i) {
      VolumeRecord &v = g->volumes[i];
      // Done after AddVolumes, which has already written a short name and its length. With the
      // whole field filled, the end of the name is given by nameLength alone.
      std::memset(v.name, 'V', sizeof v.name);
      // Both bytes of each unit are 'X', whatever the byte order, so reading past the name field
      // would add visible characters and the comparison would fail.
      for (u16 &unit : v.name16) unit = u16('X' | ('X' << 8));
      v.nameLength = kVolumeNameUnits;
    }
    FillInSWConfig();
    size_t shown = 0;
    // Searches the whole journal instead of one parent, because the name may be directly in the
    // window or nested in a scroll box. At 10 pixels a character, 255 characters take 2550, and
    // two such columns need 246 + 2 * 2570 = 5386, which fits on a screen of 6000.
    for (const Json &e : testing_support::JournalOf("gui.create"))
      shown += e["kind"] == c.kind && e["text"] == fullName;
    // One match for each volume. A name cut short or run on into the next field would differ from
    // fullName and not be counted.
    EXPECT_EQ(shown, 2u);
  }
}

}  // namespace
