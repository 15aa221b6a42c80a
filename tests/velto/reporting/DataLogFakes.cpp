/*
 * Replaces the host beneath the data-log tests with functions that read and write one shared
 * FakeHost record. SetUp clears that record, patches a copy of the emulator's service table and
 * points gCoreFunction at it before anything else, because the later steps call through that
 * pointer. Text written by the code under test lands in the record's files, console or gateway
 * list, and the fixture's readers turn it back into lines for comparison. TearDown drops the
 * gateway state before it frees the tool state.
 */
#include "DataLogFakes.h"

#include <cstdarg>

namespace datalog_test {

// One record lives for the whole run, so SetUp assigns a fresh value over it between tests.
FakeHost &Host() {
  static FakeHost host;
  return host;
}

namespace {

// "VeltoLogs\\a.txt" gives "VeltoLogs". A name without a separator gives an empty folder, which
// OpenFile accepts without a lookup.
std::string FolderOf(const std::string &path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

i32 DebugPrint(const char *format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  emu::FormatList(text, sizeof text, format, args);
  va_end(args);
  // One call makes one console entry, which lets the trace tests count calls.
  Host().console.push_back(text);
  return 0;
}

// Handle 0 means failure. Mode "d" creates a folder, "w" empties the file, "a+" creates it if
// needed and keeps its text, and other modes fail.
File OpenFile(const char *path, const char *mode) {
  FakeHost &host = Host();
  if (host.refuseFiles) return 0;
  std::string name = path, how = mode;
  if (how == "d") {
    host.folders.insert(name);
  } else {
    std::string folder = FolderOf(name);
    if (!folder.empty() && !host.folders.count(folder)) return 0;
    if (how == "w")
      host.files[name].clear();
    else if (how == "a+")
      host.files[name];
    else
      return 0;
    // Folder opens are not counted, so the counter measures file opens alone.
    ++host.fileOpens;
  }
  File handle = host.nextHandle++;
  host.openFiles[handle] = name;
  return handle;
}

i32 CloseFile(File file) { return Host().openFiles.erase(file) ? 0 : i32(kStatusNotFound); }

u64 WriteFile(const void *buffer, u64 size, u64 count, File file) {
  FakeHost &host = Host();
  auto open = host.openFiles.find(file);
  if (open == host.openFiles.end()) return 0;
  // Data is appended whatever the mode was, since "w" has already emptied the file at open.
  host.files[open->second].append(static_cast<const char *>(buffer), size * count);
  return count;
}

i32 GetEnvironmentValue(const char *name, void *buffer, u32 size) {
  std::string key = name;
  std::vector<u8> value;
  if (key == "uut-properties") {
    UnitProperties unit = {};
    std::strcpy(unit.systemSerial, "C123");
    value.assign(reinterpret_cast<u8 *>(&unit), reinterpret_cast<u8 *>(&unit) + sizeof unit);
  } else if (key == "gateway-launch") {
    value = {'1', 0};
  } else if (key == "service-info") {
    ServiceInfo info = {};
    std::strcpy(info.address, "gw");
    info.port = 1234;
    value.assign(reinterpret_cast<u8 *>(&info), reinterpret_cast<u8 *>(&info) + sizeof info);
  } else {
    return i32(kStatusNotFound);
  }
  // A buffer smaller than the value gets its leading bytes, and the call still returns 0.
  std::memcpy(buffer, value.data(), value.size() < size ? value.size() : size);
  return 0;
}

// The message must be at least kGatewayHeaderSize long, or the payload length would wrap around.
void Record(const void *data, u32 length) {
  GatewayHeader header;
  std::memcpy(&header, data, sizeof header);
  GatewayRequest request;
  request.type = header.type;
  request.connectionId = header.connectionId;
  request.logName = header.log.name;
  request.payload.assign(static_cast<const char *>(data) + kGatewayHeaderSize,
                         length - kGatewayHeaderSize);
  Host().gateway.push_back(request);
}

i32 SendAndReceive(Connection, const void *data, u32 length, void *reply, u32 *replyLength) {
  // Recording comes first, so a request is kept even when its reply does not fit.
  Record(data, length);
  GatewayReply answer = {};
  u32 type = Host().gateway.back().type;
  if (type == kGatewayOpenConnection) answer.handle = 7;
  if (type == kGatewayOpenLog) answer.handle = 9;
  // On entry replyLength holds the caller's capacity; on return it holds the size needed or
  // written.
  if (*replyLength < sizeof answer) {
    *replyLength = sizeof answer;
    return i32(kStatusBufferTooSmall);
  }
  std::memcpy(reply, &answer, sizeof answer);
  *replyLength = sizeof answer;
  return 0;
}

i32 SendData(Connection, const void *data, u32 length) {
  Record(data, length);
  return 0;
}

void ResetGatewayState() {
  // The message is freed through gCoreFunction, so the table must be installed by now. Clearing
  // the pointer afterwards lets SetUp and TearDown both call this.
  if (gLogMessage) gCoreFunction->FreeMemory(gLogMessage);
  gLogMessage = nullptr;
  gSCRef = 0;
  gGatewayLaunched = 0;
  gConnectionCounter = 0;
  std::memset(gConnectionMonitor, 0, sizeof gConnectionMonitor);
  gTimeoutErr = 0;
  sVeltoConnectionID = 0;
  sHasGateway = 0;
  Hux_InitLogInfo(&sVeltoLogInfo, "");
  sLogName[0] = 0;
}

}  // namespace

void DataLogTest::SetUp() {
  Host() = FakeHost();
  // Working on a copy leaves the emulator's own table unchanged, and entries not replaced below
  // keep its behaviour.
  table_ = *emu::ServiceTable();
  table_.DebugPrint = DebugPrint;
  // The clock is read at each call, so a test can move time in the middle of a run.
  table_.GetCurrentTime = []() -> u64 { return Host().clock; };
  table_.IsNetworkBoot = []() -> u32 { return Host().networkBoot; };
  table_.ProcessEvents = []() -> i32 { return 0; };
  table_.OpenFile = OpenFile;
  table_.CloseFile = CloseFile;
  table_.WriteFile = WriteFile;
  table_.GetEnvironmentValue = GetEnvironmentValue;
  table_.OpenConnection = [](const char *, u32, const char *) -> Connection { return 0x55; };
  table_.CloseConnection = [](Connection) -> i32 { return 0; };
  table_.SetConnectionTimeout = [](Connection, u32) -> i32 { return 0; };
  table_.SendAndReceive = SendAndReceive;
  table_.SendData = SendData;
  gCoreFunction = &table_;
  testing_support::NewToolState();
  gCoreFunction->CopyString(g->toolName, "Veltoscope");
  ResetGatewayState();
}

void DataLogTest::TearDown() {
  ResetGatewayState();
  testing_support::FreeToolState();
}

void DataLogTest::StartGateway(bool unitPropertiesLoaded) {
  GatewayToolInfo tool = {"Velto", "1.0.39v15"};
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(Hux_OpenGatewayConnection(&tool, &sVeltoConnectionID), 0);
  Hux_InitLogInfo(&sVeltoLogInfo, "Velto/Velto 20140105_090307 C123.txt");
  ASSERT_EQ(Hux_LogOpen(sVeltoConnectionID, &sVeltoLogInfo), 0);
  sHasGateway = 1;
  g->unitPropertiesLoaded = unitPropertiesLoaded;
  // The opening requests are dropped, so tests count only what they send themselves.
  Host().gateway.clear();
}

void DataLogTest::UseLogFile(const char *name) {
  gCoreFunction->CopyString(sLogName, name);
  Host().folders.insert("VeltoLogs");
}

std::string DataLogTest::FileText() const {
  const auto &files = Host().files;
  // Text comes back only when exactly one file exists, so a stray second log makes the text
  // comparisons fail.
  if (files.size() != 1) return std::string();
  return files.begin()->second;
}

std::vector<std::string> DataLogTest::FileLines() const { return SplitLines(FileText()); }

std::vector<std::string> DataLogTest::GatewayLogLines() const {
  std::vector<std::string> lines;
  for (const auto &request : Host().gateway)
    if (request.type == kGatewayWriteLog) {
      // The text travels with its NUL.
      std::string text = request.payload;
      if (!text.empty() && text.back() == 0) text.pop_back();
      lines.push_back(text);
    }
  return lines;
}

bool DataLogTest::ConsoleHas(const std::string &text) const {
  for (const auto &line : Host().console)
    if (line == text) return true;
  return false;
}

int Tabs(const std::string &text) {
  int tabs = 0;
  for (char c : text) tabs += c == '\t';
  return tabs;
}

// The text must not already hold more than `tabs` tabs, or the count would turn into a huge size.
// "a\tb" padded to 3 gives "a\tb\t\t\n".
std::string PaddedTo(const std::string &text, int tabs) {
  return text + std::string(size_t(tabs - Tabs(text)), '\t') + "\n";
}

std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed is kept: in "one\ntwo" the second line runs from 4 to 6 and
    // gives "two".
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Columns(const std::string &line) {
  std::string body = line;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  std::vector<std::string> columns;
  size_t start = 0;
  while (true) {
    size_t tab = body.find('\t', start);
    // Empty columns are kept: "A\t\tB\n" gives "A", "" and "B", and an empty line gives one empty
    // column.
    columns.push_back(body.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return columns;
}

}  // namespace datalog_test
