// One tick of the sensor window's per-second refresh over a full window:
// 100 registered rows on a portable, so the tick also reads the battery.
// The emulator journals every text it is given, so the figure includes the
// host's side of each SetControlText. Run by hand:
//   build/display_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BatteryProperties.h"
#include "GuiServices.h"
#include "ModuleDriverSupport.h"
#include "SensorRows.h"
#include "ToolTestSupport.h"

namespace {

constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kBoard[] = "Vek-94C1A0E37B25D6F8";

// A portable with a battery and one temperature sensor for every row.
emu::Json BenchmarkMachine() {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["model"] = kPortableModel;
  fixture["boardId"] = kBoard;
  emu::Json devices = emu::Json::array();
  devices.push_back({{"class", "Battery"},
                     {"properties",
                      {{"max-capacity", "7650"},
                       {"design-capacity", "8440"},
                       {"reserve", "200"},
                       {"capacity", "6120"},
                       {"is-charging", "TRUE"},
                       {"is-charger-connected", "TRUE"}}}});
  char key[8], reading[16];
  for (u32 i = 0; i < kSensorWindowRowCount; ++i) {
    std::snprintf(key, sizeof key, "TA%02u", i);
    std::snprintf(reading, sizeof reading, "%u.500", 30 + i % 40);  // shown as "30.5" ...
    devices.push_back({{"class", "Sensor"},
                       {"properties",
                        {{"location", key},
                         {"type", "Temperature"},
                         {"reading", reading},
                         {"high-limit", "100"},
                         {"low-limit", "10"}}}});
  }
  fixture["devices"] = devices;
  return fixture;
}

// The booted machine, its battery node, and every sensor record registered
// with a value label in one window. False when the host refused a step.
bool SetUpWindow() {
  testing_support::BootFreshState(BenchmarkMachine(), false);
  testing_support::SetMachineIds(kPortableModel, kBoard);
  emu::fs::create_directories(emu::ToolVolumeRoot() / "GUI");  // all OpenGui asks for
  if (gCoreFunction->OpenGui() != 0) return false;
  g->guiOpened = 1;
  InitializeBatteryData();
  g->deviceList = gCoreFunction->CreateDeviceList();
  if (gCoreFunction->ProbeHardware(0, g->deviceList) != 0) return false;
  Device device = 0;
  if (gCoreFunction->GetDeviceAt(g->deviceList, 0, &device) != 0) return false;
  g->batteryNode = device;

  const Control window =
      gCoreFunction->CreateControl(0, kControlWindow, 0, 0, 0, 900, 700, 0, "Sensors");
  if (!window) return false;
  for (u32 i = 0; i < kSensorWindowRowCount; ++i) {
    SensorRecord *s = &g->sensors[i];
    if (gCoreFunction->GetDeviceAt(g->deviceList, i + 1, &s->node) != 0) return false;
    std::snprintf(s->key, sizeof s->key, "TA%02u", i);
    s->testStatus = 0;
    s->accounted = 1;
    const i32 column = i32(i / 25), row = i32(i % 25);
    g->sensorRowRecords[i] = s;
    g->sensorWindowRows[i] = gCoreFunction->CreateControl(
        window, kControlStatic, 0, 200 + 220 * column, 40 + 25 * row, 110, 20, 0, "");
    if (!g->sensorWindowRows[i]) return false;
  }
  g->sensorCount = kSensorWindowRowCount;
  return true;
}

void BM_UpdateSensorSettings(benchmark::State &state) {
  if (!SetUpWindow()) {
    state.SkipWithError("the machine or the window could not be set up");
    return;
  }
  UpdateSensorSettings();
  if (emu::FindVisibleControl(kControlStatic, "30.5") != g->sensorWindowRows[0]) {
    state.SkipWithError("the first row does not show its reading");
    return;
  }
  for (auto _ : state) {
    UpdateSensorSettings();
    benchmark::DoNotOptimize(g->sensors[kSensorWindowRowCount - 1].valueText[0]);
  }
  state.counters["rows"] = double(kSensorWindowRowCount);
}
BENCHMARK(BM_UpdateSensorSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
