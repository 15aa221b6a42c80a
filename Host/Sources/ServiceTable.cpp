// Assembles the host service table. Every slot starts as a stub that reports
// "not available" and answers 0x8000000E (or 0 / null where the slot returns
// a handle, a count or a pointer); each service family then installs its own.
#include <string>
#include <type_traits>

#include "Emulator.h"

namespace emu {
namespace {

// Turns a slot's name and function signature into a placeholder at compile time, then builds the
// one table that the host hands out. The first call of ServiceTable runs BuildTable, which fills
// the slots with placeholders and lets the service families overwrite theirs. A placeholder left
// in place passes its name to NotAvailable, which writes a console line and supplies the status.
// SlotName copies the characters because a string literal cannot itself be a template argument.
template <size_t N>
struct SlotName {
  char text[N];
  constexpr SlotName(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Left undefined, so a slot that is not a plain function pointer fails to compile instead of
// getting a wrong stub.
template <typename Slot, SlotName Name>
struct Stub;

// Matches fixed parameter lists only. A signature ending in a C "..." is a different type, which
// is why FormatString and DebugPrint have handwritten stubs.
template <typename R, typename... A, SlotName Name>
struct Stub<R (*)(A...), Name> {
  static R call(A...) {
    // Runs before the return type is looked at, so void and pointer slots are reported too.
    // IsNetworkBoot, returning u32, then answers 0, while RestartSystem, returning i32, answers
    // the status.
    i32 status = NotAvailable(Name.text);
    if constexpr (std::is_void_v<R>)
      return;
    else if constexpr (std::is_pointer_v<R>)
      return nullptr;
    else if constexpr (std::is_same_v<R, i32>)
      return status;
    else
      return R(0);
  }
};

// Needs a table named t in scope; STUB(Exit) takes the signature from t.Exit and the name "Exit"
// from the same word.
#define STUB(slot) t.slot = Stub<decltype(t.slot), #slot>::call

i32 FormatStringStub(char *out, u64 size, const char *, ...) {
  // Leaves the caller an empty, terminated string, and writes nothing when size is 0.
  if (out && size) *out = 0;
  return NotAvailable("FormatString");
}
i32 DebugPrintStub(const char *, ...) { return NotAvailable("DebugPrint"); }

void StubEverySlot(HostServiceTable &t) {
  t.FormatString = FormatStringStub;
  t.DebugPrint = DebugPrintStub;
  STUB(CompareStrings);
  STUB(CompareStringsN);
  STUB(StringLength);
  STUB(AppendString);
  STUB(CopyString);
  STUB(CopyStringN);
  STUB(FindString);
  STUB(StringToInteger);
  STUB(AllocateMemory);
  STUB(FreeMemory);
  STUB(DivideU64);
  STUB(SwapBytes16);
  STUB(SwapBytes32);
  STUB(ComputeChecksum);
  STUB(GetEnvironmentValue);
  STUB(SetEnvironmentValue);
  STUB(GetSystemConfigValue);
  STUB(GetNvramVariable);
  STUB(SetNvramVariable);
  STUB(GetCurrentTime);
  STUB(SecondsToDateTime);
  STUB(DateTimeToSeconds);
  STUB(Delay);
  STUB(SetWakeupTime);
  STUB(GetKeys);
  STUB(OpenFile);
  STUB(CloseFile);
  STUB(ReadFile);
  STUB(WriteFile);
  STUB(SeekFile);
  STUB(TellFile);
  STUB(LoadFile);
  STUB(ReadBootServerFile);
  STUB(OpenFileWide);
  STUB(ReadFolderEntry);
  STUB(GetVolumes);
  STUB(RestartSystem);
  STUB(ShutDownSystem);
  STUB(IsNetworkBoot);
  STUB(SetBootFile);
  STUB(Exit);
  STUB(SetDiscTray);
  STUB(SetDebugLevel);
  STUB(CallDriver);
  STUB(InstallMessageHandler);
  STUB(RemoveMessageHandler);
  STUB(DescribeMessage);
  STUB(OpenConnection);
  STUB(CloseConnection);
  STUB(SetConnectionTimeout);
  STUB(SendData);
  STUB(SendAndReceive);
  STUB(CreateTokenizer);
  STUB(FreeTokenizer);
  STUB(AddTokenSeparator);
  STUB(GetNextToken);
  STUB(SkipToEndOfLine);
  STUB(GetSeparator);
  STUB(CreateDeviceList);
  STUB(FreeDeviceList);
  STUB(ProbeHardware);
  STUB(ReleaseHardware);
  STUB(FindDevices);
  STUB(GetDeviceCount);
  STUB(GetDeviceAt);
  STUB(GetDevicePropertyCount);
  STUB(GetDevicePropertyName);
  STUB(GetDeviceProperty);
  STUB(FindTestModule);
  STUB(RunTest);
  STUB(OpenGui);
  STUB(CloseGui);
  STUB(LoadFont);
  STUB(SetDefaultFont);
  STUB(CreateControl);
  STUB(DestroyControl);
  STUB(ShowControl);
  STUB(HideControl);
  STUB(MoveControl);
  STUB(ResizeControl);
  STUB(SetControlText);
  STUB(GetControlText);
  STUB(AppendControlText);
  STUB(SetControlValue);
  STUB(GetControlValue);
  STUB(SetControlMaximum);
  STUB(SetControlTextColor);
  STUB(SetControlBackColor);
  STUB(IsControlEnabled);
  STUB(EnableScreenUpdates);
  STUB(RefreshScreen);
  STUB(GetScreenWidth);
  STUB(GetScreenHeight);
  STUB(MeasureText);
  STUB(ProcessEvents);
}

HostServiceTable BuildTable() {
  HostServiceTable t{};
  // Must come before the installers, since it overwrites the slots it lists. A slot neither listed
  // there nor installed stays null from the initializer above.
  StubEverySlot(t);
  InstallTextServices(t);
  InstallEnvironmentServices(t);
  InstallTimeServices(t);
  InstallPowerServices(t);
  InstallDebugServices(t);
  InstallDriverServices(t);
  InstallEventServices(t);
  InstallGuiServices(t);
  InstallScannerServices(t);
  InstallFileServices(t);
  InstallChecksumServices(t);
  InstallNetworkServices(t);
  InstallDeviceServices(t);
  InstallMessageDescriptionServices(t);
  InstallInputServices(t);
  InstallTestServices(t);
  return t;
}

}  // namespace

i32 NotAvailable(const char *slot) {
  ConsoleLine(std::string("tesk: service ") + slot + " is not available");
  return i32(kStatusNotFound);
}

HostServiceTable *ServiceTable() {
  // Built once, on first use; installers that register reset hooks therefore do so at that moment,
  // and later calls return the same table.
  static HostServiceTable table = BuildTable();
  return &table;
}

}  // namespace emu
