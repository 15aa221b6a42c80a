/*
 * Sets up the machine, state and GUI that module drivers run against, then reads back what they
 * logged and drew. BootDriverMachine drops the previous test's state, boots a fixture with a fresh
 * g, and adds the message handler and the GUI. ProbeForDefinitions comes before AttachDefinitions,
 * which fills in tests for the probed devices. The helpers share g, gCoreFunction and the tool's
 * globals, so a boot must finish before the others are used.
 */
#include "ModuleDriverSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "DataLog.h"
#include "DeviceLookups.h"
#include "GuiServices.h"
#include "HardwareDescriptionList.h"
#include "MessageHandler.h"
#include "ModulePictures.h"
#include "PackageTable.h"
#include "ServicePlanNames.h"
#include "TestAttachment.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "Tokenizer.h"
#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace testing_support {

void BootFreshState(const emu::Json &machineFixture, bool withBundle) {
  TestMachineOptions options;
  options.withBundle = withBundle;
  FreeToolState();
  BootTestMachine(machineFixture, options);
  NewToolState();
}

// board must not be null, since it is both formatted and measured; only model may be left out.
void SetMachineIds(const char *model, const char *board) {
  if (model) std::snprintf(g->systemModel, sizeof g->systemModel, "%s", model);
  std::snprintf(g->boardId, sizeof g->boardId, "%s", board);
  g->boardIdLength = u16(std::strlen(board));
}

void ResetParserFlags() {
  emu::SetScannerLayout(2);
  sContext = -1;
  sNoLoadLoadSETests = 0;
}

// The log text's pointer stays in g after the block is freed, so g has to be dropped next, as
// BootDriverMachine does. sSheltraNames is not part of g and is therefore cleared here.
void FreeHostAllocations() {
  if (g && g->testLogText) gCoreFunction->FreeMemory(g->testLogText);
  if (sSheltraNames) gCoreFunction->FreeMemory(sSheltraNames);
  sSheltraNames = nullptr;
}

void DropModuleDriverState() {
  ResetParserFlags();
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  sLogName[0] = 0;
  emu::ReleaseToolMemory();
  FreeToolState();
  UseEmulatorHost();
}

void BootDriverMachine(const char *model, const char *board, const emu::Json &devices,
                       const emu::Json &tests, const emu::Json &absent) {
  emu::Json fixture = MinimalMachineFixture();
  if (model) fixture["model"] = model;
  fixture["boardId"] = board;
  fixture["devices"] = devices;
  fixture["tests"] = tests;
  if (!absent.empty()) fixture["testModules"] = {{"absent", absent}};
  // FreeHostAllocations reaches the log text through the old g, so it has to run before
  // DropModuleDriverState frees that record.
  FreeHostAllocations();
  DropModuleDriverState();
  BootFreshState(fixture);
  SetMachineIds(model, board);
  // An ASSERT inside a helper returns only from that helper. Without these wrappers a failed
  // install would still go on to open the GUI.
  ASSERT_NO_FATAL_FAILURE(InstallMessageHandler());
  ASSERT_NO_FATAL_FAILURE(OpenDriverGui());
}

emu::Json FixtureProperties(const char *machine, const char *className) {
  const emu::fs::path file = emu::fs::path(VEK_SOURCE_DIR) / "machines" / machine / "machine.json";
  // With exceptions off, malformed JSON parses to a discarded value, which is no object, so a bad
  // fixture ends in the same test failure as a missing device.
  const emu::Json fixture = emu::Json::parse(ReadFileText(file), nullptr, false);
  if (fixture.is_object() && fixture.contains("devices") && fixture["devices"].is_array())
    for (const emu::Json &device : fixture["devices"])
      if (device.value("class", "") == className) return device.value("properties", emu::Json{});
  ADD_FAILURE() << "no " << className << " device in " << file;
  return emu::Json::object();
}

// Changes of {"a": null, "b": 5} to {"a": 1, "c": 2} give {"b": 5, "c": 2}. The caller's own
// object stays as it was, because properties is taken by value.
emu::Json WithChanges(emu::Json properties, const emu::Json &changes) {
  for (const auto &[key, value] : changes.items()) {
    if (value.is_null())
      properties.erase(key);
    else
      properties[key] = value;
  }
  return properties;
}

emu::Json PortableBatteryAndAdapter(const emu::Json &batteryChanges,
                                    const emu::Json &adapterChanges) {
  return emu::Json::array(
      {{{"class", "Battery"},
        {"id", "Battery"},
        {"properties", WithChanges(FixtureProperties("portable", "Battery"), batteryChanges)}},
       {{"class", "ACAdapterPort"},
        {"id", "Adapter"},
        {"properties",
         WithChanges(FixtureProperties("portable", "ACAdapterPort"), adapterChanges)}}});
}

void InstallMessageHandler() {
  g->trimMessageText = 1;
  ASSERT_EQ(Install_TESK_Handler(), 0);
}

void OpenDriverGui() {
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  g->guiOpened = 1;
  g->screenWidth = 1280;
  g->screenHeight = 800;
  InitVelto_Globals();
  // The status text, icon sizes and panel top are set after InitVelto_Globals, so these values
  // hold whatever it writes.
  g->statusText = gCoreFunction->CreateControl(0, kControlStatic, 0, 250, 300, 600, 20, 0, "");
  g->iconWidth = 81;
  g->iconHeight = 84;
  g->iconAreaWidth = 1200;
  g->panelTop = 100;
}

void ProbeForDefinitions() {
  InitParsingGlobals();
  SetupPackageInfo();
  g->deviceList = gCoreFunction->CreateDeviceList();
  ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
}

void AttachDefinitions(const char *definitions, std::string *text) {
  *text = definitions;
  // The parse has to succeed first: the next line reads the packages through gTDFGlobal.
  ASSERT_EQ(XF_TDF_Init(0, text->data(), u32(text->size())), 0);
  FillInTestData(gTDFGlobal->saPackageCount, &gTDFGlobal->saValidTestTotal, gTDFGlobal->saPackages);
}

// Takes the next slot of g->sensors, so callers must stay within its room and not use the pointer
// once g is dropped. The key is written before the description lookup that takes it, and
// AddSensorLoc comes last, when the record is filled in.
SensorRecord *AddSensor(const std::string &key) {
  SensorRecord *s = &g->sensors[g->sensorCount++];
  std::snprintf(s->key, sizeof s->key, "%s", key.c_str());
  s->testStatus = kTestStatusUntested;
  GetHWListDescriptionPtr(&s->description, s->key, &s->hwListId);
  AddSensorLoc(s);
  return s;
}

FanRecord *AddFan(const std::string &location) {
  FanRecord *f = &g->fans[g->fanCount++];
  std::snprintf(f->location, sizeof f->location, "%s", location.c_str());
  f->testStatus = kTestStatusUntested;
  GetHWListDescriptionPtr(&f->description, f->location, &f->hwListId);
  return f;
}

emu::Json FailingScripts(const std::vector<std::string> &tests) {
  emu::Json scripts = emu::Json::object();
  for (const std::string &test : tests) {
    // The name splits at its first blank: "Battery 3" lands in scripts["Battery"]["3"], and
    // further tests of Battery join the same object.
    const size_t blank = test.find(' ');
    scripts[test.substr(0, blank)][test.substr(blank + 1)] = {
        {"messages", {{{"code", "TRST"}, {"result", "0x40000002"}, {"text", "failed"}}}}};
  }
  return scripts;
}

std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string> &more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Removes every line equal to left, not just the first.
std::vector<std::string> Without(std::vector<std::string> lines, const std::string &left) {
  std::erase(lines, left);
  return lines;
}

// The folder is opened only so that it exists, and closed at once. logName is stored as given,
// with no folder put in front.
void NameDataLog(const char *logName) {
  File folder = gCoreFunction->OpenFile("VeltoLogs", "d");
  ASSERT_NE(folder, 0u);
  gCoreFunction->CloseFile(folder);
  std::snprintf(sLogName, sizeof sLogName, "%s", logName);
}

std::filesystem::path DataLogFile(const char *logName) {
  std::filesystem::path file;
  EXPECT_TRUE(emu::ResolveToolPath(logName, &file));
  return file;
}

// Reads the file anew on each call, so lines logged since the last call are included. A last line
// without a newline still counts.
std::vector<std::string> DataLogLines(const char *logName) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileText(DataLogFile(logName)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::vector<std::string>> DataLogRows(const char *logName) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string &line : DataLogLines(logName)) rows.push_back(TabColumns(line));
  return rows;
}

namespace {
// For a line of tabs only, find_last_not_of answers npos, and npos + 1 wraps to 0, so the whole
// line is erased. In "DATA\ta\t\t" the last other character is at 5, and erasing starts at 6.
void DropPadding(std::string *line) { line->erase(line->find_last_not_of('\t') + 1); }
}  // namespace

std::vector<std::string> UnpaddedDataLines(const char *logName) {
  std::vector<std::string> lines;
  for (std::string line : DataLogLines(logName)) {
    // Tested before the padding is dropped, because the tab after DATA is part of what is matched.
    if (line.rfind("DATA\t", 0) != 0) continue;
    DropPadding(&line);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> UnpaddedCapturedLines() {
  std::vector<std::string> lines;
  const std::string text(g->capturedLogText, g->capturedLogLength);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // The last line may lack a newline. For "a\nb" the second pass takes end as 3, and at becomes
    // 4, which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    DropPadding(&line);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

u8 IsStartLine(const std::vector<std::string> &c) {
  return c.size() > 5 && c[0] == "DATA" && c[5] == "Start_Ts_Local";
}

// Any DATA line is read as a start and needs five columns; other lines need nine and must reach
// nameColumn. Messages sit in pairs from column 13: Unit_String, low, Unit_String, 12 V adds " |
// low | 12 V". The first column that is not Unit_String ends them.
std::string CompactReportLine(const std::vector<std::string> &c, size_t nameColumn) {
  if (c[0] == "DATA") return "start " + c[4];
  std::string text = c[6] + " " + c[nameColumn] + " " + c[8];
  for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
  return text;
}

// x and y are copies, so whatever LoadModulePicture does to them stays hidden from the caller. The
// probe does leave a green battery picture in g->modulePictures.
void ExpectCursorUnmoved(i32 x, i32 y) {
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 102);
  LoadModulePicture(ePict_Battery, &x, &y, kPictureGreen);
  emu::ControlView next;
  ASSERT_TRUE(emu::InspectControl(g->modulePictures[ePict_Battery].picture, &next));
  EXPECT_EQ(next.x, 40);
  EXPECT_EQ(next.y, 102);
}

std::string TextOf(Control control) {
  emu::ControlView view;
  if (!emu::InspectControl(control, &view)) return "<none>";
  return view.text;
}

std::string PictureOf(i32 id) {
  const Control picture = g->modulePictures[id].picture;
  if (!picture) return "";
  std::string path = TextOf(picture);
  // A path without a backslash is kept whole, since npos + 1 is 0. "a\b\Fan.bmp" becomes "Fan.bmp"
  // here and "Fan" below.
  path = path.substr(path.rfind('\\') + 1);
  return path.substr(0, path.rfind(".bmp"));
}

}  // namespace testing_support
