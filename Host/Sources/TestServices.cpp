// Host test modules: FindTestModule and RunTest, scripted by machine.json
// "tests" per package key and test number (machines/README.md). A run sends
// its messages one by one through the tool's filter and handler, then
// answers its final status; a handler answer of 0x80000015 stops it at once
// and the run answers 0x80000015. A test the fixture does not list passes.
#include <algorithm>
#include <cstring>
#include <map>

#include "Emulator.h"

namespace emu {
namespace {

constexpr u32 kTextCodes[] = {kCodeTextStatus, kCodeTextDebug, kCodeTextError};
constexpr u32 kProgressCodes[] = {kCodeProgressInfo, kCodeProgressStart, kCodeProgressStop};
constexpr u32 kTestCodes[] = {kCodeTestResult, kCodeTestError};
// A host PINF with this origin asks for a coloured log line and carries a colour status.
constexpr u32 kOriginColouredLine = 1;

struct ScriptedMessage {
  u32 category = 0;
  u32 code = 0;
  u64 delayMillis = 0;
  u32 origin = 0;
  u32 colour = 0;
  i32 values[2] = {0,
                   0};  // PROG: value1 and value2; TEST: test id (default the test number) and code
  bool hasTestId = false;
  std::string text;
};

struct ScriptedTest {
  std::vector<ScriptedMessage> messages;
  u64 durationMillis = 0;  // the run takes at least this long
  i32 status = 0;
};

std::map<std::string, std::map<u32, ScriptedTest>> sTests;
std::map<std::string, TestModule> sModules;  // by package key, for this boot

template <size_t N>
bool Among(u32 code, const u32 (&codes)[N]) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

u32 CategoryOf(u32 code) {
  if (Among(code, kTextCodes)) return kCategoryText;
  if (Among(code, kProgressCodes)) return kCategoryProgress;
  if (Among(code, kTestCodes)) return kCategoryTest;
  return 0;
}

i32 ParseStatusValue(const Json &value, const std::string &where) {
  if (value.is_number_integer()) return i32(u32(value.get<i64>()));
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    try {
      size_t used = 0;
      unsigned long long parsed = std::stoull(text, &used, 0);
      if (used == text.size() && parsed <= 0xFFFFFFFFull) return i32(u32(parsed));
    } catch (const std::exception &) {
    }
  }
  ScriptError(where, "must be a number or a text like \"0x40000001\"");
}

i32 ParseInt(const Json &fixture, const char *field, const std::string &where) {
  const Json &value = fixture[field];
  if (!value.is_number_integer() || value.get<i64>() < INT32_MIN || value.get<i64>() > UINT32_MAX)
    ScriptError(where, std::string("\"") + field + "\" must be a 32-bit integer");
  return i32(u32(value.get<i64>()));
}

ScriptedMessage ParseMessage(const Json &fixture, const std::string &where) {
  if (!fixture.is_object() || !fixture.value("code", Json()).is_string())
    ScriptError(where, "needs a \"code\" (PINF, PSTT, PSTP, XSTA, XDBG, XERR, TRST or TERR)");
  ScriptedMessage m;
  m.code = FourCCFromText(fixture["code"].get<std::string>());
  m.category = CategoryOf(m.code);
  if (!m.category) ScriptError(where, "unknown code " + fixture["code"].dump());
  m.delayMillis = ScriptMillis(fixture, "delay", where);
  if (fixture.contains("text")) {
    if (!fixture["text"].is_string()) ScriptError(where, "\"text\" must be a text");
    m.text = fixture["text"].get<std::string>();
  }
  if (m.category == kCategoryProgress) {
    if (fixture.contains("origin")) m.origin = u32(ParseInt(fixture, "origin", where));
    if (fixture.contains("colour")) m.colour = u32(ParseInt(fixture, "colour", where));
    if (fixture.contains("value1")) m.values[0] = ParseInt(fixture, "value1", where);
    if (fixture.contains("value2")) m.values[1] = ParseInt(fixture, "value2", where);
  } else if (m.category == kCategoryTest) {
    m.hasTestId = fixture.contains("id");
    if (m.hasTestId) m.values[0] = ParseInt(fixture, "id", where);
    if (fixture.contains("result"))
      m.values[1] = ParseStatusValue(fixture["result"], where + ".result");
  }
  return m;
}

void ResetTests(bool) {
  sTests.clear();
  sModules.clear();
  const Json &tests = State().machine.fixture.value("tests", Json::object());
  if (!tests.is_object()) ScriptError("tests", "must map package keys to their tests");
  for (const auto &[package, numbers] : tests.items()) {
    std::string where = "tests." + package;
    if (!numbers.is_object()) ScriptError(where, "must map test numbers to their scripts");
    for (const auto &[number, fixture] : numbers.items()) {
      std::string at = where + "." + number;
      size_t used = 0;
      unsigned long parsed = 0;
      try {
        parsed = std::stoul(number, &used, 10);
      } catch (const std::exception &) {
      }
      if (number.empty() || used != number.size() || parsed > 0xFFFFFFFFul)
        ScriptError(at, "the key must be a test number");
      if (!fixture.is_object()) ScriptError(at, "must be an object");
      ScriptedTest test;
      test.durationMillis = ScriptMillis(fixture, "duration", at);
      if (fixture.contains("status"))
        test.status = ParseStatusValue(fixture["status"], at + ".status");
      const Json &messages = fixture.value("messages", Json::array());
      if (!messages.is_array()) ScriptError(at, "\"messages\" must be a list");
      for (size_t i = 0; i < messages.size(); ++i)
        test.messages.push_back(
            ParseMessage(messages[i], at + ".messages[" + std::to_string(i) + "]"));
      sTests[package][u32(parsed)] = std::move(test);
    }
  }
}

template <typename Record>
std::vector<u8> Bytes(const Record &record, size_t size = sizeof(Record)) {
  const u8 *bytes = reinterpret_cast<const u8 *>(&record);
  return std::vector<u8>(bytes, bytes + size);
}

// The payload a host test module sends for the message.
std::vector<u8> Payload(const ScriptedMessage &m, u32 testNumber) {
  if (m.category == kCategoryText) {
    std::vector<u8> text(m.text.begin(), m.text.end());
    text.push_back(0);
    return text;
  }
  if (m.category == kCategoryProgress) {
    ProgressPayload record{};
    record.value1 = m.values[0];
    record.value2 = m.values[1];
    std::strncpy(record.text, m.text.c_str(), sizeof record.text - 1);
    // Only a coloured line carries the colour status.
    if (m.origin != kOriginColouredLine)
      return Bytes(record, offsetof(ProgressPayload, colourStatus));
    record.colourStatus = m.colour;
    return Bytes(record);
  }
  TestResultPayload record{};
  record.testId = m.hasTestId ? m.values[0] : i32(testNumber);
  record.code = m.values[1];
  std::strncpy(record.text, m.text.c_str(), sizeof record.text - 1);
  return Bytes(record);
}

TestModule FindTestModule(const char *packageKey) {
  if (!packageKey || !*packageKey) return 0;
  TestModule &module = sModules[packageKey];
  if (!module) module = NewHandle();
  JournalEvent("test.module", {{"package", packageKey}, {"module", module}});
  return module;
}

i32 RunTest(HostTestRequest *request, u32 flags) {
  if (!request) return kStatusInvalidParameter;
  std::string package;
  for (const auto &[key, module] : sModules)
    if (module == request->module) package = key;
  if (package.empty()) {
    JournalEvent("test.run", {{"module", request->module}, {"status", kStatusNotFound}});
    return i32(kStatusNotFound);
  }
  u32 number = request->testNumber;
  Json run = {
      {"package", package}, {"test", number}, {"device", request->device}, {"flags", flags}};
  JournalEvent("test.start", run);
  static const ScriptedTest kPasses;
  const ScriptedTest *test = &kPasses;
  auto byPackage = sTests.find(package);
  if (byPackage != sTests.end()) {
    auto found = byPackage->second.find(number);
    if (found != byPackage->second.end()) test = &found->second;
  }
  u64 startMillis = State().virtualMillis;
  bool stopped = false;
  for (const ScriptedMessage &m : test->messages) {
    AdvanceClockMillis(m.delayMillis);
    HostMessage message{};
    std::strncpy(message.sender, package.c_str(), sizeof message.sender - 1);
    message.origin = m.origin;
    message.category = m.category;
    message.code = m.code;
    message.parameter = request->context;
    QueueMessage(message, Payload(m, number));
    if (DeliverPending()) {
      stopped = true;
      break;
    }
  }
  u64 spent = State().virtualMillis - startMillis;
  if (!stopped && spent < test->durationMillis) AdvanceClockMillis(test->durationMillis - spent);
  i32 status = stopped ? i32(kStatusAborted) : test->status;
  run["status"] = status;
  run["stopped"] = stopped;
  JournalEvent("test.end", run);
  return status;
}

}  // namespace

void ScriptError(const std::string &where, const std::string &what) {
  throw std::runtime_error("machine " + State().machine.dir.string() + ": " + where + ": " + what);
}

u64 ScriptMillis(const Json &fixture, const char *field, const std::string &where) {
  if (!fixture.contains(field)) return 0;
  const Json &value = fixture[field];
  if (!value.is_number() || value.get<double>() < 0)
    ScriptError(where, std::string("\"") + field + "\" must be a number of seconds, 0 or more");
  return u64(value.get<double>() * 1000.0 + 0.5);
}

u32 FourCCFromText(const std::string &text) {
  if (text.size() != 4) return 0;
  return (u32(u8(text[0])) << 24) | (u32(u8(text[1])) << 16) | (u32(u8(text[2])) << 8) |
         u32(u8(text[3]));
}

std::string TestModuleKeyOf(TestModule module) {
  for (const auto &[key, handle] : sModules)
    if (handle == module) return key;
  return "";
}

void InstallTestServices(HostServiceTable &t) {
  t.FindTestModule = FindTestModule;
  t.RunTest = RunTest;
  RegisterResetHook(ResetTests);
}

}  // namespace emu
