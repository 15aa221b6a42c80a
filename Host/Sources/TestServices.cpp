// Host test modules: FindTestModule and RunTest, scripted by machine.json
// "tests" per package key and test number (machines/README.md). A run sends
// its messages one by one through the tool's filter and handler, then
// answers its final status; a handler answer of 0x80000015 stops it at once
// and the run answers 0x80000015. A test the fixture does not list passes.
//
// A test number holds one script or a list of them; the first whose device
// selector matches the request's device serves the run (a script without one
// serves any device). A script with "attempts" answers its n-th run of the
// same (package key, test number, device) with its n-th attempt, the last
// one again from then on. Keys in "testModules" "absent" have no module.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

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

// One run's behaviour.
struct ScriptedAttempt {
  std::vector<ScriptedMessage> messages;
  u64 durationMillis = 0;  // the run takes at least this long
  i32 status = 0;
};

struct ScriptedTest {
  std::string selector;  // empty: serves any device
  std::vector<ScriptedAttempt> attempts;
};

// Runs so far of one (package key, test number, device).
using RunKey = std::tuple<std::string, u32, Device>;

std::map<std::string, std::map<u32, std::vector<ScriptedTest>>> sTests;
std::set<std::string> sAbsent;               // package keys without a module
std::map<std::string, TestModule> sModules;  // by package key, for this boot
std::map<RunKey, u64> sRuns;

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

// Fields a script may have; an attempt has the last three only.
constexpr const char *kScriptFields[] = {"device", "attempts", "duration", "status", "messages"};
constexpr size_t kAttemptFieldsFrom = 2;

void CheckFields(const Json &fixture, size_t from, const std::string &where) {
  for (const auto &[key, value] : fixture.items())
    if (std::find(std::begin(kScriptFields) + from, std::end(kScriptFields), key) ==
        std::end(kScriptFields))
      ScriptError(where, "unknown field \"" + key + "\"");
}

ScriptedAttempt ParseAttempt(const Json &fixture, const std::string &where) {
  ScriptedAttempt attempt;
  attempt.durationMillis = ScriptMillis(fixture, "duration", where);
  if (fixture.contains("status"))
    attempt.status = ParseStatusValue(fixture["status"], where + ".status");
  const Json &messages = fixture.value("messages", Json::array());
  if (!messages.is_array()) ScriptError(where, "\"messages\" must be a list");
  for (size_t i = 0; i < messages.size(); ++i)
    attempt.messages.push_back(
        ParseMessage(messages[i], where + ".messages[" + std::to_string(i) + "]"));
  return attempt;
}

ScriptedTest ParseScript(const Json &fixture, const std::string &where) {
  if (!fixture.is_object()) ScriptError(where, "must be an object");
  CheckFields(fixture, 0, where);
  ScriptedTest test;
  if (fixture.contains("device")) {
    const Json &selector = fixture["device"];
    if (!selector.is_string() || !IsDeviceSelector(selector.get<std::string>()))
      ScriptError(where + ".device", "must be a FindDevices selector such as \"location:TC0P\"");
    test.selector = selector.get<std::string>();
  }
  if (!fixture.contains("attempts")) {
    test.attempts.push_back(ParseAttempt(fixture, where));
    return test;
  }
  for (const char *field : {"duration", "status", "messages"})
    if (fixture.contains(field))
      ScriptError(where, std::string("\"") + field + "\" belongs in each of \"attempts\"");
  const Json &attempts = fixture["attempts"];
  if (!attempts.is_array() || attempts.empty())
    ScriptError(where + ".attempts", "must be a list of one attempt or more");
  for (size_t i = 0; i < attempts.size(); ++i) {
    std::string at = where + ".attempts[" + std::to_string(i) + "]";
    if (!attempts[i].is_object()) ScriptError(at, "must be an object");
    CheckFields(attempts[i], kAttemptFieldsFrom, at);
    test.attempts.push_back(ParseAttempt(attempts[i], at));
  }
  return test;
}

void ReadAbsentModules(const Json &fixture) {
  if (!fixture.contains("testModules")) return;
  const Json &modules = fixture["testModules"];
  if (!modules.is_object()) ScriptError("testModules", "must be an object");
  for (const auto &[key, value] : modules.items())
    if (key != "absent") ScriptError("testModules", "unknown field \"" + key + "\"");
  const Json &absent = modules.value("absent", Json::array());
  if (!absent.is_array()) ScriptError("testModules.absent", "must be a list of package keys");
  for (const Json &key : absent) {
    if (!key.is_string() || key.get<std::string>().empty())
      ScriptError("testModules.absent", "must be a list of package keys");
    sAbsent.insert(key.get<std::string>());
  }
}

void ResetTests(bool) {
  sTests.clear();
  sAbsent.clear();
  sModules.clear();
  sRuns.clear();
  const Json &machine = State().machine.fixture;
  ReadAbsentModules(machine);
  const Json &tests = machine.value("tests", Json::object());
  if (!tests.is_object()) ScriptError("tests", "must map package keys to their tests");
  for (const auto &[package, numbers] : tests.items()) {
    std::string where = "tests." + package;
    if (sAbsent.count(package))
      ScriptError(where, "the key is in testModules.absent, so no module runs these tests");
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
      std::vector<ScriptedTest> &scripts = sTests[package][u32(parsed)];
      if (!fixture.is_array()) {
        scripts.push_back(ParseScript(fixture, at));
        continue;
      }
      if (fixture.empty()) ScriptError(at, "a list of scripts needs one script or more");
      for (size_t i = 0; i < fixture.size(); ++i)
        scripts.push_back(ParseScript(fixture[i], at + "[" + std::to_string(i) + "]"));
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
  if (sAbsent.count(packageKey)) {
    JournalEvent("test.module", {{"package", packageKey}, {"module", 0}});
    return 0;
  }
  TestModule &module = sModules[packageKey];
  if (!module) module = NewHandle();
  JournalEvent("test.module", {{"package", packageKey}, {"module", module}});
  return module;
}

// The request's context as the journal shows it: a test's block address
// differs from run to run, so it is only named.
Json ContextOf(u64 context) {
  if (context == 0) return "none";
  if (context == 1) return 1;
  return "block";
}

// The attempt that serves this run; a pass when no script serves the device.
const ScriptedAttempt &AttemptFor(const std::string &package, u32 number, Device device) {
  static const ScriptedAttempt kPasses;
  u64 run = sRuns[RunKey(package, number, device)]++;
  auto byPackage = sTests.find(package);
  if (byPackage == sTests.end()) return kPasses;
  auto found = byPackage->second.find(number);
  if (found == byPackage->second.end()) return kPasses;
  for (const ScriptedTest &test : found->second) {
    if (!test.selector.empty() && !DeviceMatchesSelector(device, test.selector)) continue;
    return test.attempts[std::min<u64>(run, test.attempts.size() - 1)];
  }
  return kPasses;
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
  Json run = {{"package", package},
              {"test", number},
              {"device", request->device},
              {"flags", flags},
              {"context", ContextOf(request->context)}};
  JournalEvent("test.start", run);
  const ScriptedAttempt &test = AttemptFor(package, number, request->device);
  u64 startMillis = State().virtualMillis;
  bool stopped = false;
  for (const ScriptedMessage &m : test.messages) {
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
  if (!stopped && spent < test.durationMillis) AdvanceClockMillis(test.durationMillis - spent);
  i32 status = stopped ? i32(kStatusAborted) : test.status;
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
