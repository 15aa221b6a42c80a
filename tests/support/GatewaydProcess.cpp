/*
 * Runs a gatewayd child for as long as the object lives and reads back what it recorded. The
 * constructor starts it with a record file and keeps its pid and port; Records parses that file
 * afresh on each call, and Requests and LogText filter the result.
 */
#include "GatewaydProcess.h"

#include <fstream>

#include "Emulator.h"

namespace testing_support {

GatewaydProcess::GatewaydProcess(const std::filesystem::path &record,
                                 const std::vector<std::string> &flags)
    : record_(record) {
  emu::GatewaydChild child = emu::SpawnGatewayd(record, flags);
  pid_ = child.pid;
  port_ = child.port;
}

GatewaydProcess::~GatewaydProcess() { Stop(); }

void GatewaydProcess::Stop() {
  emu::EndGatewayd(pid_);
  // The destructor calls Stop again, so the pid is cleared lest a number since reused by another
  // process be ended.
  pid_ = 0;
}

std::vector<nlohmann::json> GatewaydProcess::Records() const { return ReadJsonLines(record_); }

std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path &file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<nlohmann::json> Requests(const std::vector<nlohmann::json> &records,
                                     const std::string &kind) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json &r : records)
    if (r.value("request", "") == kind) found.push_back(r);
  return found;
}

std::string LogText(const std::vector<nlohmann::json> &records) {
  std::string text;
  for (const nlohmann::json &r : Requests(records, "write-log"))
    text += r["text"].get<std::string>();
  return text;
}

}  // namespace testing_support
