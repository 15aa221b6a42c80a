// The previous-shutdown search over one volume whose system log fills the raw
// file buffer (10 MiB): the load, the walk over every line and the DATA
// lines of its cause lines. Run by hand:
//   build/shutdown_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "DataLog.h"
#include "FileLoading.h"
#include "ShutdownCauses.h"
#include "ToolTestSupport.h"

namespace {

// Writes a generated log into a temporary folder that a fixture machine presents as its one
// volume, then fills in that volume's record in g by hand. An untimed load first checks that the
// file arrives at full length. Each timed pass then clears the counters and runs the search, whose
// callback counts cause lines in sCauseLines before handing them on.
constexpr char kVolume[] = "Bench HD";
constexpr unsigned kCauseEvery = 500;  // one cause line in so many

// Log lines of the usual shapes with a cause line now and then.
std::string SystemLogText() {
  std::string text;
  text.reserve(kRawFileBufferSize + 256);
  char line[256];
  for (unsigned i = 0; text.size() < kRawFileBufferSize; ++i) {
    // One line per second: i = 3725 gives 01:02:05. After 86400 lines the clock starts over on the
    // same date.
    unsigned s = i % 60, m = (i / 60) % 60, h = (i / 3600) % 24;
    if (i % kCauseEvery == 0)
      std::snprintf(line, sizeof line,
                    "Jan  5 %02u:%02u:%02u Bench kernel[0]: Previous Shutdown Cause: %d\n", h, m, s,
                    int(i % 7) - 3);
    else if (i % 3 == 0)
      std::snprintf(line, sizeof line,
                    "Jan  5 %02u:%02u:%02u Bench backupd[88]: backup %u completed in %u s\n", h, m,
                    s, i, i % 97);
    else
      std::snprintf(line, sizeof line,
                    "Jan  5 %02u:%02u:%02u Bench kernel[0]: en0: link state %u, %u packets\n", h, m,
                    s, i % 2, i * 31);
    text += line;
  }
  // Cuts the last line short where needed, because the load check below demands exactly this size.
  text.resize(kRawFileBufferSize);
  return text;
}

u32 sCauseLines = 0;

void CountingLog(const char *text, i32 volumeIndex, i32 code) {
  ++sCauseLines;
  LogShutdownConditions(text, volumeIndex, code);
}

void BM_SearchSystemLog(benchmark::State &state) {
  emu::fs::path dir = testing_support::MakeTempDir("shutdown-benchmark");
  emu::fs::path log = dir / "disks" / kVolume / "private/var/log/system.log";
  emu::fs::create_directories(log.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything loads it.
  std::ofstream(log, std::ios::binary) << SystemLogText();

  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["volumes"] = emu::Json::array(
      {{{"name", kVolume}, {"folder", std::string("disks/") + kVolume}, {"totalBytes", 1000000}}});
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  options.fixtureDir = dir.c_str();
  testing_support::BootTestMachine(fixture, options);
  testing_support::NewToolState();
  g->logCaptureMode = kLogCaptureOnly;
  VolumeRecord *v = &g->volumes[0];
  // Leaves out the terminator, so name16 must already be zero behind the name.
  for (u32 i = 0; kVolume[i]; ++i) v->name16[i] = u16(kVolume[i]);
  std::snprintf(v->osVersion, sizeof v->osVersion, "10.8.5");
  v->bootable = 1;
  g->volumeCount = 1;
  g->hostVolumeCount = 1;

  u32 size = 0;
  char path[kPathBufferSize];
  BuildPathNameWithFile("system.log", "/private/var/log", v->name16, path);
  if (LoadFileUnCompressed(path, &size) != 0 || size != kRawFileBufferSize) {
    state.SkipWithError("the log does not load whole");
    return;
  }
  for (auto _ : state) {
    // Without this reset the reported counter would add up all passes instead of showing one.
    sCauseLines = 0;
    g->capturedLogLength = 0;
    SearchSuddenShutdownConditions(CountingLog);
    benchmark::DoNotOptimize(g->capturedLogLength);
  }
  state.SetBytesProcessed(i64(state.iterations()) * i64(kRawFileBufferSize));
  state.counters["cause_lines"] = double(sCauseLines);
  testing_support::FreeToolState();
  emu::fs::remove_all(dir);
}
BENCHMARK(BM_SearchSystemLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
