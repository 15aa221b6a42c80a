// Velto under tesk with a gateway: what gatewayd receives on a gateway launch,
// and a run whose gateway drops the connection part way.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"
#include "GatewaydProcess.h"

namespace {

using e2e::Json;
using testing_support::LogText;
using testing_support::Requests;

TEST(GatewayRun, AGatewayLaunchOpensTheToolLogAndSendsEveryLine) {
  e2e::TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable-gateway"), "gateway-launch",
                                   {"--gateway", "auto", "--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto records = testing_support::ReadJsonLines(run.outDir / "gateway.jsonl");
  ASSERT_GE(records.size(), 4u) << run.output;

  // The connection with the tool's identity and the unit's, then the gateway's clock.
  const Json &open = records[0];
  EXPECT_EQ(open["request"], "open-connection");
  EXPECT_EQ(open["tool"], "Velto");
  EXPECT_EQ(open["toolVersion"], "1.0.39v15");
  EXPECT_EQ(open["unit"]["model"], "FolvaneR9,1");
  EXPECT_EQ(open["unit"]["boardId"], "Vek-94C1A0E37B25D6F8");
  EXPECT_EQ(open["unit"]["serial"], "  VK0123456789");
  uint32_t connection = open["reply"]["handle"];
  EXPECT_NE(connection, 0u);
  EXPECT_EQ(records[1]["request"], "date-time");
  EXPECT_EQ(records[1]["connection"], connection);

  // The log is named with the gateway's time (ten minutes ahead of the machine).
  const Json &log = records[2];
  EXPECT_EQ(log["request"], "open-log");
  EXPECT_EQ(log["log"], "Velto/Velto 20140105_091307 VK0123456789.txt");
  uint32_t handle = log["reply"]["handle"];

  // Every later message belongs to that log, one sequence number after the other.
  uint32_t sequence = 0;
  for (size_t i = 3; i < records.size(); ++i) {
    const Json &r = records[i];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["connection"], connection);
    if (r["request"] == "close-connection") continue;
    EXPECT_EQ(r["log"], log["log"]);
    EXPECT_EQ(r["handle"], handle);
    if (r["request"] == "write-log" || r["request"] == "profile" || r["request"] == "test-result") {
      EXPECT_EQ(r["sequence"], ++sequence);
    }
  }
  std::string text = LogText(records);
  EXPECT_EQ(text.rfind("GENERAL\tVeltoscope\t\t\tToolName\t", 0), 0u) << text;
  EXPECT_NE(text.find("\tGMTDate\tUnit_String\t20140105_091307\t"), std::string::npos);
  EXPECT_EQ(text.substr(text.rfind("DATA\tEND_OF_LOG")),
            "DATA\tEND_OF_LOG" + std::string(32, '\t') + "\n");
  // On a network start the end of the log also closes the log and the connection.
  EXPECT_EQ(records[records.size() - 2]["request"], "close-log");
  EXPECT_EQ(records.back()["request"], "close-connection");
  // Nothing went to a data log file.
  EXPECT_FALSE(e2e::fs::exists(run.outDir / "volume" / "VeltoLogs"));
  EXPECT_EQ(e2e::Events(run, "boot-end").at(0)["outcome"], "until");
}

TEST(GatewayRun, TheGatewayLogHoldsWhatTheDataLogFileWouldHold) {
  // The same machine started from its disk (no network start) with the gateway's
  // clock equal to its own, once launched by a gateway and once without one.
  // Neither has the gateway's marketing names, so both name the processor alike.
  auto withGateway = e2e::DeriveMachine("portable-gateway", "gateway-disk", [](Json &fixture) {
    fixture["networkBoot"] = false;
    fixture["gateway"]["time"] = fixture["dateTime"];
    fixture["environment"].erase("marketing-names");
  });
  auto withoutGateway = e2e::DeriveMachine("portable-gateway", "gateway-none", [](Json &fixture) {
    fixture["networkBoot"] = false;
    for (const char *value :
         {"gateway-launch", "service-info", "uut-properties", "marketing-names"})
      fixture["environment"].erase(value);
  });
  e2e::TeskRun launched =
      e2e::RunVelto(withGateway, "gateway-disk", {"--gateway", "auto", "--until", "10"});
  e2e::TeskRun plain = e2e::RunVelto(withoutGateway, "gateway-none", {"--until", "10"});
  ASSERT_EQ(launched.exitCode, 0) << launched.output;
  ASSERT_EQ(plain.exitCode, 0) << plain.output;

  e2e::fs::path logs = plain.outDir / "volume" / "VeltoLogs";
  ASSERT_TRUE(e2e::fs::is_directory(logs));
  auto file = e2e::fs::directory_iterator(logs)->path();
  std::string expected = e2e::FileText(file);
  ASSERT_FALSE(expected.empty());
  auto records = testing_support::ReadJsonLines(launched.outDir / "gateway.jsonl");
  EXPECT_EQ(LogText(records), expected);
}

TEST(GatewayRun, AGatewayThatDropsTheConnectionLeavesTheRunGoing) {
  e2e::fs::path record = e2e::ScratchDir("gateway-drop-peer") / "gateway.jsonl";
  constexpr int kAnswered = 4;  // open, date and time, open log, the header
  testing_support::GatewaydProcess peer(
      record, {"--drop-after", std::to_string(kAnswered), "--time", "2014-01-05T09:03:07"});
  e2e::TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable-gateway"), "gateway-drop",
                                   {"--gateway", peer.endpoint(), "--until", "10"});
  peer.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::Events(run, "boot-end").at(0)["outcome"], "until");

  auto records = peer.Records();
  ASSERT_EQ(records.size(), size_t(kAnswered));
  for (int i = 0; i < kAnswered; ++i) EXPECT_EQ(records[i]["n"], i + 1);
  EXPECT_EQ(records[3]["request"], "write-log");
  EXPECT_EQ(records[3]["text"].get<std::string>().rfind("GENERAL\t", 0), 0u);

  // Every message the host delivered before the drop is in the record, in order;
  // after it every send fails at once.
  std::vector<uint32_t> delivered, failed;
  for (const Json &event : e2e::Events(run, "network")) {
    if (event["op"] != "exchange" && event["op"] != "send") continue;
    (event["status"] == 0 ? delivered : failed).push_back(event["length"]);
  }
  ASSERT_EQ(delivered.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(delivered[i], 280 + records[i]["length"].get<uint32_t>());
  EXPECT_FALSE(failed.empty());
  for (const Json &event : e2e::Events(run, "network")) {
    if (event["op"] == "exchange" && event["status"] != 0) {
      EXPECT_EQ(event["status"], int32_t(0x80000007));
    }
  }
}

}  // namespace
