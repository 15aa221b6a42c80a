// The keys of the fixed package table, in package-id order, for tests and
// benchmarks that write test-definition texts.
#pragma once

namespace testing_support {

constexpr const char *kPackageKeys[] = {
    "Custom",
    "Chipset",
    "Nimbet",
    "Display",
    "DisplayPort",
    "DisplayTimingController",
    "Battery",
    "BootROM",
    "Camera",
    "HardDrive",
    "IRPort",
    "Memory",
    "Motor",
    "MLB",
    "Processor",
    "VideoController",
    "EthernetController",
    "Keyboard",
    "SATA",
    "Sensor",
    "SDCardReader",
    "HCU",
    "Thunderbolt",
    "Trackpad",
};
constexpr unsigned kPackageKeyCount = sizeof kPackageKeys / sizeof kPackageKeys[0];
static_assert(kPackageKeyCount == 24);

}  // namespace testing_support
