// The power adapter against the portable's wattage class and connector
// generation. An adapter's wattage is told by the first two characters of its
// "ac-adapter-watt" value; a board on the 85 W exclusion list is never an
// 85 W system, whatever its model identifier or the 85 W list say.
#include "AdapterWattage.h"

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "TextFields.h"
#include "ToolHooks.h"

namespace {

constexpr char k85WattFamily[] = "FolvaneRix";
constexpr char k45WattFamily[] = "FolvaneLum";
constexpr u64 kWattLength = 2;
constexpr char k45Watt[] = "45";
constexpr char k60Watt[] = "60";
constexpr char k85Watt[] = "85";
// The revision a first-generation magnetic-connector adapter reports.
constexpr char kFirstGenerationRevision[] = "0x0";
constexpr char kMissingText[] = "n/a";
constexpr char kNoAdapterText[] = "FALSE";
constexpr char kConnectedText[] = "TRUE";
constexpr char kNotAvailable[] = "Not Available";
// Batteries made up to this year are of the older packs.
constexpr i32 kLastOlderBatteryYear = 2007;
constexpr u64 kYearLength = 4;

// Gives a reference into the shared table, so its content can change when the properties are read
// again. Callers check valid before using value.
const PropertyEntry &Adapter(AdapterPropertyIndex index) { return g->adapterProperties[index]; }

u8 WattIs(const char *watt, const char *wattage) {
  return gCoreFunction->CompareStringsN(watt, wattage, kWattLength) == 0;
}

u8 Is45WattSystem() { return ModelInFamily(k45WattFamily) || BoardInBoardList(k45WattBoards); }

u8 HasWattAndSerial() { return Adapter(kAdapterWatt).valid && Adapter(kAdapterSerial).valid; }

// A connected adapter without its wattage: the tables are read once more
// and the charger state taken again.
i32 ChargerStateWithWatt(i32 connected) {
  // Only a connected adapter with no valid wattage triggers the second reading.
  if (connected != 1 || Adapter(kAdapterWatt).valid) return connected;
  GetBatteryProperties();
  GetAdapterProperties();
  // The new state replaces the old one and may differ from it. The wattage can still be missing
  // afterwards, so callers test HasWattAndSerial once this returns.
  return ChargerConnected();
}

}  // namespace

bool is85WattSystem() {
  // Either the model family or the board list is enough to qualify; the exclusion list is then
  // consulted last and overrides both.
  if (!ModelInFamily(k85WattFamily) && !BoardInBoardList(k85WattBoards)) return false;
  return !BoardInBoardList(k85WattExcludedBoards);
}

i32 IsLowWatt(const char *watt) {
  // On an 85 W system "60" gives 1, "45" gives 2 and anything else gives 0. This test comes first,
  // so a board that also counts as 45 W is judged as 85 W.
  if (is85WattSystem()) {
    if (WattIs(watt, k60Watt)) return kAdapter60For85;
    if (WattIs(watt, k45Watt)) return kAdapter45For85;
    return kAdapterMatches;
  }
  // A system in neither class is treated as 60 W, where only a 45 W adapter is too weak.
  if (WattIs(watt, k45Watt) && !Is45WattSystem()) return kAdapter45For60;
  return kAdapterMatches;
}

i32 isHighWatt() {
  // No adapter can be too strong here, so the charger is not even queried.
  if (is85WattSystem()) return kAdapterMatches;
  i32 connected = ChargerConnected();
  if (connected == -1) return -1;
  connected = ChargerStateWithWatt(connected);
  // The result mixes two meanings: a 1 from this line says connected but without wattage or serial
  // number, not kAdapter60For85. Real mismatches from this function are 13 to 15.
  if (connected != 1 || !HasWattAndSerial()) return connected;
  const char *watt = Adapter(kAdapterWatt).value;
  if (Is45WattSystem()) {
    if (WattIs(watt, k60Watt)) return kAdapter60For45;
    if (WattIs(watt, k85Watt)) return kAdapter85For45;
    return kAdapterMatches;
  }
  return WattIs(watt, k85Watt) ? kAdapter85For60 : kAdapterMatches;
}

i32 GetChargerConnectedStr(char *out, i32 *mismatch) {
  *mismatch = kAdapterMatches;
  i32 connected = ChargerConnected();
  // An unknown state is written as "n/a", while an adapter that is absent or lacks its details
  // reads "FALSE". Both return -1 with the mismatch left at 0.
  if (connected == -1) {
    CopyToField(out, kPropertyBufferSize, kMissingText);
    return -1;
  }
  connected = ChargerStateWithWatt(connected);
  if (connected != 1 || !HasWattAndSerial()) {
    CopyToField(out, kPropertyBufferSize, kNoAdapterText);
    return -1;
  }
  // Fetched only after ChargerStateWithWatt, which may have refilled the table. A 60 W adapter
  // with serial C12 yields "TRUE (60W C12)".
  const char *watt = Adapter(kAdapterWatt).value;
  const char *serial = Adapter(kAdapterSerial).value;
  if (IsLatchet2())
    gCoreFunction->FormatString(out, kPropertyBufferSize, "%s (%sW %s)", kConnectedText, watt,
                                serial);
  else
    gCoreFunction->FormatString(out, kPropertyBufferSize, "%s (%sW %s) Not Latchet2",
                                kConnectedText, watt, serial);
  *mismatch = IsLowWatt(watt);
  return connected;
}

bool IsLatchet2() {
  // Boards outside the list answer true without their adapter revision being read; on listed
  // boards only the exact text "0x0" gives false.
  if (!BoardInBoardList(kFirstGenerationConnectorBoards)) return true;
  char revision[kPropertyBufferSize];
  GetAdapterPropertyStr(revision, kAdapterRevision);
  return gCoreFunction->CompareStrings(revision, kFirstGenerationRevision) != 0;
}

void GetAdapterRevision(char *out) {
  if (Adapter(kAdapterRevision).valid)
    CopyToField(out, kPropertyBufferSize, Adapter(kAdapterRevision).value);
}

void GetAdapterWattAndSerialNumber(char *watt, char *serial) {
  // The two values stand or fall together: if one is invalid, both fields read "Not Available".
  const u8 known = HasWattAndSerial();
  CopyToField(watt, kPropertyBufferSize, known ? Adapter(kAdapterWatt).value : kNotAvailable);
  CopyToField(serial, kPropertyBufferSize, known ? Adapter(kAdapterSerial).value : kNotAvailable);
}

bool IsPreYear2008Battery() {
  const PropertyEntry &date = g->batteryProperties[kBatteryManufactureDate];
  if (!date.valid) return false;
  const u64 length = gCoreFunction->StringLength(date.value);
  // The length is unsigned, so a shorter text would wrap the subtraction below and point far
  // outside the value.
  if (length < kYearLength) return false;
  // The year is taken from the last four characters: "03/2007" has length 7, so reading starts at
  // offset 3 and 2007 gives true, while 2008 gives false.
  return PropertyTextToInteger(date.value + length - kYearLength) <= kLastOlderBatteryYear;
}
