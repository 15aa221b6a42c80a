// A small host for the data-log tests: the emulator's text and date
// services, a clock the test sets, a console it reads, an in-memory tool
// volume, a switchable network start, and a gateway peer that answers every
// request and keeps what it received.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataLines.h"
#include "DataLog.h"
#include "GatewaySession.h"
#include "ToolTestSupport.h"

namespace datalog_test {

// 2014-01-05T09:03:07.
constexpr u64 kStartSeconds = 1388912587;

struct GatewayRequest {
  u32 type;
  u32 connectionId;
  std::string logName;
  std::string payload;
};

struct FakeHost {
  u64 clock = kStartSeconds;
  u32 networkBoot = 0;
  bool refuseFiles = false;
  std::vector<std::string> console;
  std::set<std::string> folders;
  std::map<std::string, std::string> files;
  std::map<File, std::string> openFiles;
  u32 fileOpens = 0;
  File nextHandle = 0x100;
  std::vector<GatewayRequest> gateway;
};

FakeHost &Host();

// Installs the fake host into a copy of the emulator's table and gives g a
// fresh state record; every piece of data-log and gateway state starts clean.
class DataLogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the tool's gateway connection and log through the client, as the
  // gateway set-up does, and marks the session as set up.
  void StartGateway(bool unitPropertiesLoaded = true);
  // Names the data log and lets its folder exist, without starting it.
  void UseLogFile(const char *name = "VeltoLogs\\Velto_test.txt");
  // The lines of the one data log file (each with its line feed).
  std::vector<std::string> FileLines() const;
  std::string FileText() const;
  // The text payloads of the gateway's log writes, in order.
  std::vector<std::string> GatewayLogLines() const;
  bool ConsoleHas(const std::string &text) const;

  HostServiceTable table_;
};

// Tabs in a text.
int Tabs(const std::string &text);
// The text, then tabs up to `tabs` in all, then the line feed.
std::string PaddedTo(const std::string &text, int tabs);
// Splits text into lines, each keeping its line feed.
std::vector<std::string> SplitLines(const std::string &text);
// The columns of a line without its line feed.
std::vector<std::string> Columns(const std::string &line);

}  // namespace datalog_test
