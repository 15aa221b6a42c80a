/*
 * Collects finished runs in a temporary folder and has one Python process check them together. Add
 * copies a run's log and journal there, so later runs cannot change them, and lists them in
 * cases_. AllPairUp writes that list out and turns the checker's exit status into an assertion
 * result.
 */
#include "PairingCases.h"

#include <fstream>
#include <sstream>

#include "Emulator.h"
#include "ToolTestSupport.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

const std::string kChecker =
    std::string(VEK_SOURCE_DIR) + "/tests/velto/diagnostics/pairing_check.py";

}  // namespace

PairingCases::PairingCases() : folder_(MakeTempDir("pairing")) {}

PairingCases::~PairingCases() { fs::remove_all(folder_); }

void PairingCases::Add(const std::string &name, const fs::path &log,
                       const std::vector<std::string> &dropped) {
  // Numbered by count, so two cases with the same name still keep separate files.
  const std::string stem = "case" + std::to_string(cases_.size());
  const fs::path keptLog = folder_ / (stem + ".log");
  const fs::path keptJournal = folder_ / (stem + ".jsonl");
  if (fs::exists(log))
    fs::copy_file(log, keptLog);
  else
    std::ofstream(keptLog).close();
  // emu::State() must still describe the run just made, so call Add before the next boot.
  // copy_file throws if there is no journal.
  fs::copy_file(emu::State().options.outDir / "journal.jsonl", keptJournal);
  cases_.push_back({{"name", name},
                    {"log", keptLog.string()},
                    {"journal", keptJournal.string()},
                    {"dropped", dropped}});
}

::testing::AssertionResult PairingCases::AllPairUp() const {
  const fs::path list = folder_ / "cases.json";
  // The temporary stream closes at the end of this statement, so the list is fully on disk before
  // the checker opens it.
  std::ofstream(list) << cases_.dump(1);
  int status = -1;
  const std::string output =
      RunCommand("python3 '" + kChecker + "' '" + list.string() + "' 2>&1", &status);
  if (status != 0) return ::testing::AssertionFailure() << "the pairing checker finds:\n" << output;
  return ::testing::AssertionSuccess();
}

std::vector<std::string> StartSequences(const fs::path &log, const std::string &package,
                                        const std::string &testKey) {
  std::vector<std::string> sequences;
  std::istringstream in(ReadFileText(log));
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> c = TabColumns(line);
    if (c.size() > 8 && c[0] == "DATA" && c[1] == package && c[4] == testKey &&
        c[5] == "Start_Ts_Local" && c[7] == "TEST_SEQ")
      sequences.push_back(c[8]);
  }
  return sequences;
}

}  // namespace testing_support
