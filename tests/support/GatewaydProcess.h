// Runs the gatewayd stand-in beside a test and reads its record.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

class GatewaydProcess {
 public:
  // Starts the built gatewayd (beside the test program) on a free loopback
  // port, recording into `record`, with the flags given (--drop-after 3, ...).
  GatewaydProcess(const std::filesystem::path &record, const std::vector<std::string> &flags = {});
  ~GatewaydProcess();
  GatewaydProcess(const GatewaydProcess &) = delete;
  GatewaydProcess &operator=(const GatewaydProcess &) = delete;

  int port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  // Ends the process; the record is complete afterwards.
  void Stop();
  // The record's lines, read now.
  std::vector<nlohmann::json> Records() const;

 private:
  int pid_ = 0;
  int port_ = 0;
  std::filesystem::path record_;
};

// Every line of a JSON-lines file.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path &file);

// The records of one request kind ("write-log", "profile", ...), in order.
std::vector<nlohmann::json> Requests(const std::vector<nlohmann::json> &records,
                                     const std::string &kind);
// The texts of the tool's log, joined in the order they were sent.
std::string LogText(const std::vector<nlohmann::json> &records);

}  // namespace testing_support
