// The shipped fixture machines: each boots, and each carries what the tools'
// start-up and profile walk are to meet on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

// Boots the fixture machines by name and checks what the host services then report about their
// devices, environment, volumes and test modules. Tests that look at devices go through Boot,
// which also probes the hardware, and then through Find and Read; tests that need no devices, or
// expect the probe to fail, call BootFixtureMachine directly. The reading helpers turn a failed
// call into "-", so a table can expect an absent value like any other text, and a test that cares
// about the exact status calls the service itself.
HostServiceTable *T() { return emu::ServiceTable(); }

// Boots a machine and probes its tree.
void Boot(const char *machine) {
  testing_support::BootFixtureMachine(machine, {.withBundle = false});
  DeviceList tree = T()->CreateDeviceList();
  // A fatal assertion leaves only this function, not the test that called it, so a caller still
  // runs on after a failed boot and may report further failures.
  ASSERT_NE(tree, 0u);
  ASSERT_EQ(T()->ProbeHardware(0, tree), 0);
}

// Each call matches into a list of its own and copies the handles out before freeing it, so
// callers rely on a device handle outliving the list it came from. The order of the list is kept,
// which several tests compare. The status is checked with EXPECT because a fatal assertion cannot
// be used in a function that returns a value.
std::vector<Device> Find(const char *selector) {
  DeviceList list = T()->CreateDeviceList();
  EXPECT_EQ(T()->FindDevices(list, selector), 0) << selector;
  u32 count = 0;
  T()->GetDeviceCount(list, &count);
  std::vector<Device> found;
  for (u32 i = 0; i < count; ++i) {
    Device d = 0;
    T()->GetDeviceAt(list, i, &d);
    found.push_back(d);
  }
  T()->FreeDeviceList(list);
  return found;
}

// The text of a property, or "-" when the read fails.
std::string Read(Device device, const char *name) {
  // The buffer takes 255 characters and a terminator. A property whose text is really "-" could
  // not be told from a failed read.
  char value[256] = {};
  return T()->GetDeviceProperty(device, name, value, sizeof value) == 0 ? value : "-";
}

// Any nonzero status gives "-", whatever its cause.
std::string Environment(const char *name) {
  char value[256] = {};
  return T()->GetEnvironmentValue(name, value, sizeof value) == 0 ? value : "-";
}

std::string OverrideVersion() {
  char value[256] = {};
  // The size is passed by pointer and starts one below the buffer's, so the last zeroed byte still
  // ends the text if the service fills all 255 bytes it was offered.
  u32 size = sizeof value - 1;
  return T()->GetSystemConfigValue(1, "override-version", value, &size, nullptr) == 0 ? value : "-";
}

std::string BrandString() {
  char brand[256] = {};
  // Driver arguments are plain integers, so the buffer's address travels as an i64 with its size
  // beside it.
  return T()->CallDriver(kDriverProcessor, "Proc_GetBrandString", i64(brand), sizeof brand) == 0
             ? brand
             : "-";
}

TEST(MachineFixtures, EveryShippedMachineBootsAndProbes) {
  // Machines built to fail in creating a list or in probing, such as "probe-fails" and
  // "no-device-list", cannot be listed here, because Boot asserts that both steps succeed.
  for (const char *machine :
       {"portable", "portable-gateway", "netboot-prefs", "portable-unknown-board", "desktop",
        "desktop-netboot", "workstation", "no-override", "bof-error", "oversize", "volumes",
        "portable-stuck-light", "portable-lid-closed", "portable-fan-hcu-mismatch",
        "portable-sensor-failure", "portable-live-battery", "portable-live-fans"}) {
    SCOPED_TRACE(machine);
    Boot(machine);
    EXPECT_FALSE(Find("*").empty());
  }
}

TEST(MachineFixtures, TheStartUpReadsTheVersionsEachMachineIsMeantToShow) {
  // A "-" in a column expects the read to fail, so the table also pins which versions a machine
  // must not have.
  struct Case {
    const char *machine;
    std::string overrideVersion, bofVersion, kelm, kelmLegacy, kelmNbi;
  } const cases[] = {
      {"portable", "FR91_0154", "-", "2.4.1", "-", "-"},
      {"desktop", "XYZ", "123", "2.4.1", "-", "2.4.1n"},
      {"workstation", "Base_123", "123", "-", "-", "-"},
      {"no-override", "-", "-", "2.4.1", "-", "-"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.machine);
    // No probe is needed, since the environment and the system configuration are read without a
    // device list.
    testing_support::BootFixtureMachine(c.machine, {.withBundle = false});
    EXPECT_EQ(OverrideVersion(), c.overrideVersion);
    EXPECT_EQ(Environment("bof-version"), c.bofVersion);
    EXPECT_EQ(Environment("kelmVersion"), c.kelm);
    EXPECT_EQ(Environment("kelmVersion2"), c.kelmLegacy);
    EXPECT_EQ(Environment("kelmVersion3"), c.kelmNbi);
  }
  testing_support::BootFixtureMachine("bof-error", {.withBundle = false});
  char value[16];
  // The service is called directly because Environment would turn this device error into the same
  // "-" as a missing variable. The cast brings the signed result to the unsigned type of the
  // status constant.
  EXPECT_EQ(u32(T()->GetEnvironmentValue("bof-version", value, sizeof value)), kStatusDeviceError);
}

// The gateway portable with the two disk volumes the preferences lists live on.
TEST(MachineFixtures, TheNetbootPrefsMachineIsTheGatewayPortableWithTwoVolumes) {
  Boot("netboot-prefs");
  EXPECT_EQ(emu::State().machine.name, "netboot-prefs");
  EXPECT_EQ(T()->IsNetworkBoot(), 1u);
  EXPECT_EQ(Environment("gateway-launch"), "1");
  // The call returns the number of bytes read, which is compared with the file's size in the
  // source tree, so the buffer must stay larger than the definitions file.
  char definitions[4096];
  // The base's boot server folder, read through the inherited key.
  EXPECT_EQ(T()->ReadBootServerFile("Velto_8.tdf", definitions, sizeof definitions),
            emu::fs::file_size(emu::fs::path(VEK_SOURCE_DIR) /
                               "machines/portable-gateway/server/Velto_8.tdf"));
  for (const char *volume : {"Velto", "Narl_Test"}) {
    emu::fs::path folder = emu::DiskVolumesRoot() / volume;
    // The folder is checked first, because the two checks below would also hold if the volume were
    // missing altogether. The preferences files must not be there when the machine starts.
    EXPECT_TRUE(emu::fs::is_directory(folder)) << volume;
    EXPECT_FALSE(emu::fs::exists(folder / "com.vek.quellon.velto.efi.plist")) << volume;
    EXPECT_FALSE(emu::fs::exists(folder / "com.vek.quellon.narl.os.plist")) << volume;
  }
}

TEST(MachineFixtures, TheFailingMachinesFailWhereTheyAreMeantTo) {
  // Boot would stop at its own assertions on these two machines, so the steps are taken one by one
  // here.
  testing_support::BootFixtureMachine("probe-fails", {.withBundle = false});
  DeviceList list = T()->CreateDeviceList();
  EXPECT_EQ(u32(T()->ProbeHardware(0, list)), kStatusDeviceError);
  testing_support::BootFixtureMachine("no-device-list", {.withBundle = false});
  EXPECT_EQ(T()->CreateDeviceList(), 0u);
  // Only the first creation after the boot fails: the second must give a usable list that probes
  // normally.
  list = T()->CreateDeviceList();
  ASSERT_NE(list, 0u);
  EXPECT_EQ(T()->ProbeHardware(0, list), 0);
}

TEST(MachineFixtures, ThePortableCarriesBothGraphicsChipsAndEveryBatteryProperty) {
  Boot("portable");
  EXPECT_EQ(BrandString(), "Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz");
  std::vector<std::string> chips;
  for (Device d : Find("VideoController")) chips.push_back(Read(d, "model"));
  // Comparing whole vectors pins the order as well as the names: the integrated chip comes before
  // the discrete one.
  EXPECT_EQ(chips, (std::vector<std::string>{"Intel IVB Graphics", "GK107"}));
  EXPECT_EQ(Find("Memory;type:virtual").size(), 1u);
  // With no battery, at(0) throws and the test fails with a message, where plain indexing would
  // read past the end of an empty vector.
  Device battery = Find("Battery").at(0);
  // Each of these must be readable, but the values are not compared, so an empty text would pass
  // as well. A property dropped from the fixture shows up by name in the failure.
  for (const char *name : {"max-capacity",
                           "design-capacity",
                           "reserve",
                           "capacity",
                           "is-fully-charged",
                           "#charge-cycles",
                           "design-cycle-count",
                           "is-cycles-consumed",
                           "manufacturer",
                           "device-name",
                           "smart-battery-serial-number",
                           "pack-serial-number",
                           "amperage",
                           "voltage",
                           "is-charger-connected",
                           "is-charging",
                           "cell-count",
                           "cell-1-voltage",
                           "cell-2-voltage",
                           "cell-3-voltage",
                           "error-condition",
                           "status",
                           "batt-temp-sens1",
                           "batt-temp-sens2",
                           "max-cell-voltage-imbalance",
                           "pfstatus",
                           "firmware-version",
                           "hardware-revision",
                           "cell-revision",
                           "pack-lot-code",
                           "manufacture-date",
                           "real-current",
                           "battery-charge-disabled",
                           "qmax-cell-1-capacity",
                           "qmax-cell-2-capacity",
                           "qmax-cell-3-capacity",
                           "sleep-cap-drain-per-hour",
                           "#secs-no-chrg-abs-temp",
                           "#secs-no-chrg-grd-temp",
                           "#secs-lmt-chrg-abs-temp",
                           "#secs-lmt-chrg-grd-temp",
                           "#secs-lmt-chrg-blw-temp"})
    EXPECT_NE(Read(battery, name), "-") << name;
  Device adapter = Find("ACAdapterPort").at(0);
  for (const char *name : {"ac-adapter-watt", "ac-adapter-rev", "ac-adapter-serial",
                           "ac-adapter-fc", "is-ac-led-controlable", "is-charger-connected"})
    EXPECT_NE(Read(adapter, name), "-") << name;
}

TEST(MachineFixtures, TheDesktopIsAnAllInOneWithoutBatteryOrBacklight) {
  Boot("desktop");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that leaves the rest of the model open.
  EXPECT_EQ(Environment("system-model").rfind("Kova", 0), 0u);
  EXPECT_EQ(Environment("system-id"), "Vek-2B7D4F61A08C3E95");
  // The bar selects devices of either class, so one empty result rules out both.
  EXPECT_TRUE(Find("Battery|ACAdapterPort").empty());
  // A machine without a backlight is expected to answer the keyboard driver's call with "not
  // found" and not with silent success.
  EXPECT_EQ(u32(T()->CallDriver(kDriverKeyboard, "set_kb_bklt", 1, 0)), kStatusNotFound);
  for (const char *selector :
       {"HardDrive", "OpticalDrive", "EthernetController; location:*", "FerrolinkPort; location:*",
        "Pointer; type:Mouse", "Keyboard; is-backlit:FALSE"})
    EXPECT_EQ(Find(selector).size(), 1u) << selector;
}

// Each volume as the host reports it, and a file of it on the path the tools
// build for it: from the 8-bit name, or from the UTF-16 name past ASCII.
TEST(MachineFixtures, EachDiskVolumeReportsItsNamesAndHoldsItsFilesWhereTheToolsLook) {
  // 4 + 226 gives a name of 230 characters, to show that a long name comes through the record
  // uncut in both forms.
  const std::string longName = "Long" + std::string(226, 'N');
  const char *system = "/System/Library/Baseworks/SystemVersion.plist";
  struct Case {
    const char *machine;
    u32 index;
    std::string name8;
    std::u16string name16;
    u8 mounted, mediaType;
    std::string file;
  } const cases[] = {
      {"portable", 0, "Vek HD", u"Vek HD", 1, 8,
       "/Volumes/Vek HD/Applications/Sitrel.app/Contents/version.plist"},
      {"volumes", 0, "EFI", u"EFI", 1, 8, std::string("/Volumes/EFI") + system},
      {"volumes", 1, "Vek HD", u"Vek HD", 1, 8,
       "/Volumes/Vek HD/private/var/db/.Vaultline.Results.plist"},
      {"volumes", 2, "Recovery HD", u"Recovery HD", 1, 8,
       std::string("/Volumes/Recovery HD") + system},
      {"volumes", 3, "Offline", u"Offline", 0, 8, std::string("/Volumes/Offline") + system},
      {"volumes", 4, "Camera Card", u"Camera Card", 1, 4,
       std::string("/Volumes/Camera Card") + system},
      {"volumes", 5, longName, std::u16string(longName.begin(), longName.end()), 1, 8,
       "/Volumes/" + longName + system},
      {"volumes", 6, "Scratch", u"Scratch", 1, 8, "/Volumes/Scratch/README.txt"},
      {"volumes", 7, "Server HD", u"Server HD", 1, 8,
       "/Volumes/Server HD/System/Library/Baseworks/ServerVersion.plist"},
      {"volumes", 8, "Donn\351es", u"Donn\u00E9es", 1, 8,
       "/Volumes/Donn_es/Library/Logs/DiagnosticReports/Kernel_2013-12-01-090000_Donnees.panic"},
      {"volumes", 9, "Caf\351", u"Cafe\u0301", 1, 8, std::string("/Volumes/Cafe_") + system},
      {"volumes", 10, "Boot Strata", u"Boot Strata", 1, 8,
       "/Volumes/Boot Strata/Applications/Snapra.app/Contents/Info.plist"},
      {"volumes", 11, "Small", u"Small", 1, 8, std::string("/Volumes/Small") + system},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + c.name8);
    testing_support::BootFixtureMachine(c.machine, {.withBundle = false});
    HostVolumeRecord records[16];
    u32 count = 0;
    ASSERT_EQ(T()->GetVolumes(records, 16, 0, &count), 0);
    // Must come before the record is used: entries from count onwards were never filled in.
    ASSERT_LT(c.index, count);
    const HostVolumeRecord &record = records[c.index];
    EXPECT_EQ(std::string(record.name), c.name8);
    // The record's units are copied as raw bytes into a zeroed string, which must be at least as
    // large as the record's field. Rebuilding from c_str() then cuts the text at its first zero
    // unit, so the padding does not enter the comparison.
    std::u16string units(255, u'\0');
    std::memcpy(units.data(), record.nameUtf16, sizeof record.nameUtf16);
    EXPECT_EQ(std::u16string(units.c_str()), c.name16);
    EXPECT_EQ(record.mounted, c.mounted);
    EXPECT_EQ(record.mediaType, c.mediaType);
    emu::fs::path file;
    // The path is resolved first and the file looked at only if that succeeds, since otherwise
    // there is no resolved path to test. An unmounted volume such as "Offline" must resolve too.
    EXPECT_TRUE(emu::ResolveToolPath(c.file.c_str(), &file) && emu::fs::is_regular_file(file))
        << c.file;
  }
}

// The compound volume's two drives: the changed SSD of the base and an added HDD.
TEST(MachineFixtures, TheVolumesMachineIsTheDesktopOverAnSsdAndAnHdd) {
  Boot("volumes");
  EXPECT_EQ(Environment("system-id"), "Vek-6B2E0F7A19C4D853");
  // The total of two, with one match for each selector below, proves that there is no third drive
  // outside both descriptions.
  EXPECT_EQ(Find("HardDrive").size(), 2u);
  EXPECT_EQ(Find("HardDrive; type:SSD; is-meshvol:TRUE").size(), 1u);
  EXPECT_EQ(Find("HardDrive; type:HDD; is-meshvol:FALSE; location:internal-2").size(), 1u);
}

TEST(MachineFixtures, TheWorkstationIsATwoPackageTowerWithALongSerialNumber) {
  Boot("workstation");
  EXPECT_EQ(Environment("system-model"), "TarNex5,1");
  EXPECT_EQ(Environment("system-id"), "Vek-E51C9A3D7F0B2468");
  EXPECT_NE(BrandString().find("Xeon"), std::string::npos);
  std::string serial = Environment("_ssn_");
  // The length is pinned apart from the value, and the product device must repeat the same serial
  // number, so the two places in the fixture have to be changed together.
  EXPECT_EQ(serial.size(), 12u);
  EXPECT_EQ(Read(Find("Product").at(0), "serial-number"), serial);
  EXPECT_EQ(Find("Processor; max-speed:3330; number-of-cores:6").size(), 2u);
  EXPECT_EQ(Find("Memory; ecc:TRUE").size(), 8u);
  EXPECT_EQ(Find("HardDrive; location:SAS*; is-raid-controlled:TRUE").size(), 2u);
  EXPECT_EQ(Find("HardDrive; type:DVD-CDRW").size(), 1u);
  size_t untyped = 0;
  // A drive counts only when both reads fail. The sum adds each true result as 1, and exactly one
  // such drive is wanted among the workstation's.
  for (Device d : Find("HardDrive"))
    untyped += Read(d, "type") == "-" && Read(d, "smart-status") == "-";
  EXPECT_EQ(untyped, 1u);
  std::vector<std::string> fans;
  for (Device d : Find("Motor")) fans.push_back(Read(d, "location"));
  // The fans are compared in device order, so reordering them in the fixture fails here even with
  // the same set of locations.
  EXPECT_EQ(fans, (std::vector<std::string>{"CPU-MEM", "IO", "EXHAUST", "PS"}));
}

// The portable's devices on a board no table names.
TEST(MachineFixtures, TheUnknownBoardPortableIsThePortableOnAnotherBoard) {
  Boot("portable-unknown-board");
  EXPECT_EQ(emu::State().machine.name, "portable-unknown-board");
  EXPECT_EQ(Environment("system-model"), "FolvaneRix9,1");
  EXPECT_EQ(Environment("system-id"), "Vek-0123ABCD");
  EXPECT_EQ(T()->IsNetworkBoot(), 0u);
  EXPECT_EQ(Find("Sensor").size(), 21u);
  // The portable has two sensors with the same location, so a lookup by location alone does not
  // single one out.
  EXPECT_EQ(Find("Sensor; location:ALV0").size(), 2u);
  EXPECT_EQ(Find("Motor").size(), 2u);
}

// The light sensor's stuck reading stands on the later "ALV0", whose device
// the portable's one record keeps; the first reads as before.
TEST(MachineFixtures, TheStuckLightPortableReadsAConstantOnItsLaterLightSensor) {
  Boot("portable-stuck-light");
  std::vector<std::string> readings;
  for (Device d : Find("Sensor; location:ALV0")) readings.push_back(Read(d, "reading"));
  // The texts are compared as written, so "300.000" keeps its three decimals and the order tells
  // which of the two sensors is stuck.
  EXPECT_EQ(readings, (std::vector<std::string>{"310", "300.000"}));
  // The same count as on the portable with the unknown board: the stuck reading alters a sensor
  // and adds none.
  EXPECT_EQ(Find("Sensor").size(), 21u);
}

TEST(MachineFixtures, TheLidClosedPortableIsThePortableWithItsLidClosed) {
  Boot("portable-lid-closed");
  EXPECT_EQ(Environment("system-model"), "FolvaneRix9,1");
  const std::vector<Device> displays = Find("Display");
  // Fatal, because the lines below index the first display and would read past the end of an empty
  // vector.
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(Read(displays[0], "is-clamshell-closed"), "TRUE");
  EXPECT_EQ(Read(displays[0], "location"), "internal");
}

// The desktop started from the network by a gateway: its test definitions
// come from the boot server; its own override version stays.
TEST(MachineFixtures, TheNetbootDesktopIsTheDesktopStartedFromTheNetwork) {
  Boot("desktop-netboot");
  EXPECT_EQ(emu::State().machine.name, "desktop-netboot");
  EXPECT_EQ(T()->IsNetworkBoot(), 1u);
  EXPECT_EQ(Environment("system-id"), "Vek-2B7D4F61A08C3E95");
  EXPECT_EQ(Environment("gateway-launch"), "1");
  // Starting from the network must not hide the desktop's own store: this is the value the plain
  // desktop shows too.
  EXPECT_EQ(OverrideVersion(), "XYZ");
  char definitions[4096];
  // The file is looked up in this machine's own server folder, and equal sizes show that it was
  // read whole.
  EXPECT_EQ(T()->ReadBootServerFile("Velto_4.tdf", definitions, sizeof definitions),
            emu::fs::file_size(emu::fs::path(VEK_SOURCE_DIR) /
                               "machines/desktop-netboot/server/Velto_4.tdf"));
  EXPECT_EQ(Find("Sensor; location:TA0P").size(), 1u);
}

TEST(MachineFixtures, TheOversizeMachineFillsEveryBufferAndOverflowsTheDisplays) {
  Boot("oversize");
  // One display more than the tools' limit is enough; the exact number is left open.
  EXPECT_GT(Find("Display").size(), kMaxDisplays);
  for (const char *selector : {"Memory", "HardDrive", "VideoController", "Battery", "Keyboard"}) {
    Device d = Find(selector).at(0);
    u32 count = 0, longest = 0;
    T()->GetDevicePropertyCount(d, &count);
    for (u32 i = 1; i < count; ++i) {
      char name[64] = {};
      T()->GetDevicePropertyName(d, i, name, sizeof name);
      longest = std::max(longest, u32(Read(d, name).size()));
    }
    // 255 characters are the most that Read's 256-byte buffer can return with a terminator. The
    // longest of the properties has to reach it, and a failed read counts as only the one
    // character of "-".
    EXPECT_EQ(longest, 255u) << selector;
  }
}

// Kept outside the test because the message handler is a plain function and is given nothing but
// the message. It outlives each case and must be cleared between them.
std::vector<std::string> gTexts;  // the TEXT messages a test module sent

// The payload carries the text's address as an integer. The text is copied into a string at once,
// so nothing here depends on the sender keeping it after the call. Messages of other categories
// are dropped, and all of them are answered with 0.
i32 KeepTexts(HostMessage *message) {
  if (message->category == kCategoryText)
    gTexts.push_back(reinterpret_cast<const char *>(uintptr_t(message->payload)));
  return 0;
}

// Searches all devices of the current machine and gives 0 when none has the id, so callers must
// check the handle before using it.
Device ById(const char *id) {
  for (Device d : Find("*"))
    if (emu::DeviceIdOf(d) == id) return d;
  return 0;
}

// The telling cases of each machine's test modules, on the devices the
// shipped tests attach (ids as the attaching names them); everything else passes.
TEST(MachineFixtures, EachMachinesTestModulesFailWhereATechnicianWouldMeetIt) {
  struct Case {
    const char *machine, *package;
    u32 test;
    const char *device;
    std::vector<u32> statuses;  // of runs one after the other
    // Counts the texts of all the runs in the case together: the portable's Motor#2 sends 2 over
    // its two runs. With no text sent, the expected last one is empty.
    size_t texts;
    const char *lastText;
  } const cases[] = {
      {"portable", "Sensor", 41, "Sensor#1", {0x40000000, 0, 0}, 4, "Sensor reading: 48"},
      {"portable", "Sensor", 41, "Sensor#2", {0}, 0, ""},
      {"portable",
       "Motor",
       40,
       "Motor#2",
       {0x40000002, 0x40000002},
       2,
       "Fan 1 runs too slow: current speed 1998 rpm, minimum: 2000 rpm"},
      {"portable", "Motor", 40, "Motor#1", {0}, 0, ""},
      {"portable", "SATA", 20, "HardDrive#1", {0}, 11, "Current Power On Hours: 2871"},
      {"portable", "HardDrive", 21, "HardDrive#1", {0}, 0, ""},
      {"desktop", "Sensor", 42, "Sensor#6", {0x40000000, 0}, 3, "Sensor reading: 4.80"},
      {"desktop", "Sensor", 42, "Sensor#5", {0}, 0, ""},
      {"desktop", "SATA", 20, "HardDrive#1", {0}, 11, "Current Power On Hours: 4410"},
      {"workstation", "Sensor", 41, "Sensor#3", {0xC0000008, 0xC0000008}, 0, ""},
      {"workstation", "HardDrive", 20, "HardDrive#1", {0}, 7, "Current Power On Hours: 6120"},
      {"workstation", "HardDrive", 20, "HardDrive#2", {0}, 7, "Current Power On Hours: 6118"},
      {"workstation", "HardDrive", 20, "HardDrive#4", {0}, 0, ""},
      {"workstation", "HardDrive", 23, "HardDrive#2", {80000003}, 0, ""},
      {"portable-fan-hcu-mismatch", "HCU", 4, "HCU#1", {0x40000002}, 0, ""},
      {"portable-fan-hcu-mismatch",
       "Motor",
       40,
       "Motor#2",
       {0x40000002, 0x40000002},
       2,
       "Fan 1 runs too slow: current speed 1998 rpm, minimum: 2000 rpm"},
      {"portable-fan-hcu-mismatch", "Motor", 40, "Motor#1", {0}, 0, ""},
      {"portable-fan-hcu-mismatch", "Sensor", 41, "Sensor#1", {0}, 0, ""},
      {"portable-sensor-failure",
       "Sensor",
       42,
       "Sensor#15",
       {0x40000000, 0x40000000},
       4,
       "HighLimit: powr 45"},
      {"portable-sensor-failure", "Sensor", 41, "Sensor#1", {0}, 0, ""},
      {"portable-sensor-failure", "Motor", 40, "Motor#2", {0}, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + c.package + " " + std::to_string(c.test) + " " +
                 c.device);
    // Every case boots afresh, even when the machine is the same as in the row before, so its list
    // of statuses starts from the first run after a boot. That matters for Sensor#1 of the
    // portable, whose first run fails and whose next two pass.
    Boot(c.machine);
    u64 registration;
    ASSERT_EQ(T()->InstallMessageHandler(nullptr, KeepTexts, &registration), 0);
    // Cleared after the boot and before the first run, so that only texts of this case are
    // counted.
    gTexts.clear();
    HostTestRequest request{};
    request.module = T()->FindTestModule(c.package);
    request.testNumber = c.test;
    request.device = ById(c.device);
    // An id that the machine does not have would otherwise reach the module as device 0.
    ASSERT_NE(request.device, 0u);
    // The same request is used for each run, so a status that changes from one run to the next
    // comes from the module or the machine and not from the input.
    for (u32 status : c.statuses) EXPECT_EQ(u32(T()->RunTest(&request, 1)), status);
    EXPECT_EQ(gTexts.size(), c.texts);
    // The empty case is handled apart because back() on an empty vector is undefined.
    EXPECT_EQ(gTexts.empty() ? "" : gTexts.back(), c.lastText);
  }
}

// One key for every way the profile walk and the sensor filing place a sensor.
TEST(MachineFixtures, BetweenThemTheMachinesMeetEverySensorFilingBranch) {
  struct Sensor {
    std::string key, reading;
  };
  // Collects the sensors of several machines together: a branch is covered if any one of them
  // meets it, and no single machine has to meet all.
  std::vector<Sensor> sensors;
  for (const char *machine : {"portable", "desktop", "workstation", "portable-battery-current"}) {
    Boot(machine);
    // Both texts are copied before the next machine boots, so no device handle is carried from one
    // machine to another.
    for (Device d : Find("Sensor")) sensors.push_back({Read(d, "location"), Read(d, "reading")});
  }
  auto count = [&](const std::function<bool(const Sensor &)> &holds) {
    return std::count_if(sensors.begin(), sensors.end(), holds);
  };
  // Builds a test for one exact location. The pointer is captured by value, which suffices because
  // the callers pass string literals.
  auto key = [](const char *k) { return [k](const Sensor &s) { return s.key == k; }; };
  // Tests the first letter of a location. The length check guards the access to the second
  // character, and a "Z" there is left to the "ignored" branch: a key starting "TZ" counts as
  // ignored and not as a temperature. The one-character "-" of a missing location never matches.
  auto first = [](char c) {
    return [c](const Sensor &s) { return s.key.size() > 1 && s.key[0] == c && s.key[1] != 'Z'; };
  };
  // The branches may overlap, as "TPCD" also counts among the temperatures, so the counts do not
  // add up to the number of sensors.
  struct Branch {
    const char *name;
    std::function<bool(const Sensor &)> holds;
    long wanted;
  } const branches[] = {
      {"no location", key("-"), 1},
      {"TPCD", key("TPCD"), 1},
      {"mDTS0 without a reading",
       [](const Sensor &s) { return s.key == "mDTS0" && s.reading == "-"; }, 1},
      {"mDTS0 with a reading", [](const Sensor &s) { return s.key == "mDTS0" && s.reading != "-"; },
       1},
      {"another key without a reading",
       [](const Sensor &s) { return s.key != "mDTS0" && s.key != "-" && s.reading == "-"; }, 1},
      {"second ALV0", key("ALV0"), 2},
      {"ALSL", key("ALSL"), 1},
      {"ignored", [](const Sensor &s) { return s.key.size() > 1 && s.key[1] == 'Z'; }, 1},
      {"power", first('P'), 1},
      {"current", first('I'), 1},
      {"voltage", first('V'), 1},
      {"misc TH0O", key("TH0O"), 1},
      {"misc TH0o", key("TH0o"), 1},
      {"temperature", first('T'), 1},
      {"current B0AC", key("B0AC"), 1},
      {"motion", key("MO_X"), 1},
      {"lid", key("MSLD"), 1},
      {"misc other",
       [](const Sensor &s) {
         // The remainder is found by elimination, so a location given a branch of its own has to
         // be named here as well, unless its first letter already excludes it: "TH0O" needs no
         // entry because it starts with T.
         for (const char *named : {"-", "B0AC", "ALSL", "ALV0", "MO_X", "MSLD"})
           if (s.key == named) return false;
         return s.key.size() > 1 && s.key[1] != 'Z' && std::strchr("PIVT", s.key[0]) == nullptr &&
                s.key.rfind("mDTS0", 0) != 0;
       },
       1},
  };
  // The wanted numbers are minimums, so sensors can be added to the machines freely, while
  // removing the last one of a kind fails under that branch's name.
  for (const Branch &b : branches) EXPECT_GE(count(b.holds), b.wanted) << b.name;
}

}  // namespace
