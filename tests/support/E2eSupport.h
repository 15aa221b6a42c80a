// Helpers for end-to-end tests that run the built tesk on fixture machines.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct TeskRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr of tesk
  fs::path outDir;
  std::vector<Json> journal;
  std::string screen;  // screen.txt
};

// A fresh folder under the build tree for one test.
fs::path ScratchDir(const std::string &name);

// The fixture folder machines/<name> of the source tree.
fs::path FixtureMachine(const std::string &name);

// Copies a fixture machine into a scratch folder and lets the test change its
// machine.json before it is written back.
fs::path DeriveMachine(const std::string &base, const std::string &name,
                       const std::function<void(Json &)> &change);

// Runs `tesk run` with the Velto bundle on a machine; extra arguments follow.
TeskRun RunVelto(const fs::path &machine, const std::string &name,
                 const std::vector<std::string> &extra = {});

// Journal events of one kind, in order.
std::vector<Json> Events(const TeskRun &run, const std::string &kind);

// The start-report pairing checker over the run's data log (on a network
// start, which writes none, the log the gateway received) and journal: its
// findings, or "" when every start is closed by its RESULT line but those
// dropped names (their TEST_SEQ), which must stay open.
std::string PairingFindings(const TeskRun &run, const std::string &name,
                            const std::vector<std::string> &dropped = {});
// The TEST_SEQ of the run's start reports of this package and test key.
std::vector<std::string> StartSequences(const TeskRun &run, const std::string &package,
                                        const std::string &testKey);

// A file's bytes; empty when it cannot be read.
std::string FileText(const fs::path &file);
// The run's data log files (VeltoLogs on the tool volume) joined; empty when
// there is none.
std::string DataLogText(const TeskRun &run);
// The log text a run's own gateway (--gateway auto) received, in order.
std::string GatewayLogText(const TeskRun &run);
// The resource picture files whose names begin with stem and "_" that a
// screen.txt shows, in its order.
std::vector<std::string> ScreenPictures(const std::string &screen, const std::string &stem);
// The visible window titled title in a screen.txt: first its place and size
// ("WIN_ 290,170 700x460"), then its rows top to bottom, each the controls
// inside it, at any depth, that stand at one y, left to right: its text in
// quotes, a kind other than 'STAT' in front and a back colour behind
// ("PICT \"...\"", "\"     \" back=FC0E0E"). Empty when the window is not
// shown.
std::vector<std::string> WindowRows(const std::string &screen, const std::string &title);

}  // namespace e2e
