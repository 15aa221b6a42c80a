// Marketing names of the graphics processors and of the processor. The
// chip-code rules are tried in order and the first that names the chip
// decides; a rule that depends on the board tries its board lists in order
// (model data, compared by the board test of every model rule). Pexa has
// no gateway names and no naming slots, and capitalises its Xeon core words.
#include "MarketingNames.h"

#include "ModelTables.h"
#include "TextFields.h"
#include "ToolState.h"

namespace {

// ---- Graphics

// When a choice of a chip-code rule holds.
enum VideoNameTest : u8 {
  eOnBoards,         // the machine's board is on boards
  eOnPlainPortable,  // a plain or light portable: a "Folvane" model not split off as professional
};

struct VideoNameChoice {
  const BoardList *boards;
  const char *name;
  VideoNameTest test = eOnBoards;
};

enum VideoNameRuleKind : u8 {
  eChipRule,     // names the codes in chips
  eNamingSlots,  // the naming slots, in turn
};

// chips: the codes the rule names (exact comparison); choices: tried in
// order, the first that holds gives its name; name: the rule's name when
// none holds.
struct VideoNameRule {
  const char *chips[3];
  VideoNameChoice choices[4];
  const char *name;
  VideoNameRuleKind kind = eChipRule;
};

// chip codes, board choices, name
constexpr VideoNameRule kVideoNameRules[] = {
    {{"M56"}, {{&kMobilityX1600Boards, "ATI Mobility Radeon X1600"}}, "ATI Radeon X1600"},
    {{"Intel SNB Graphics"},
     {{&kSandyBridgeHd4000Boards, "Intel HD Graphics 4000"}},
     "Intel HD Graphics 3000"},
    {{"Intel IVB Graphics"}, {}, "Intel HD Graphics 4000"},
    {{"SEYMOUR"}, {}, "AMD Radeon HD 6490M"},
    {{"WHPRO"}, {{&kRadeon6630mBoards, "AMD Radeon HD 6630M"}}, "AMD Radeon HD 6750M"},
    {{"WHXT"}, {}, "AMD Radeon HD 6770M"},
    {{"BCXT"}, {}, "AMD Radeon HD 6970M"},
    {{"GF108"}, {}, "NVIDIA GeForce GT 540M"},
    {{"GK107"}, {}, "NVIDIA GeForce GT 650M"},
    {{"GK107-GT 640M"}, {}, "NVIDIA GeForce GT 640M"},
    {{"GK107-GTX 650M"}, {}, "NVIDIA GeForce GT 650M"},
    {{"GK107-GTX 660M"}, {}, "NVIDIA GeForce GTX 660M"},
    {{"GK104-GTX 675MX"}, {}, "NVIDIA GeForce GTX 675MX"},
    {{"GK104-GTX 680MX"}, {}, "NVIDIA GeForce GTX 680MX"},
    {{"Intel Haswell Graphics"},
     {{&kIrisProGraphicsBoards, "Intel Iris Pro Graphics"},
      {&kIrisGraphicsBoards, "Intel Iris Graphics"}},
     "Intel HD Graphics 5000"},
    {{}, {}, nullptr, eNamingSlots},
    {{"Intel Ironlake"}, {}, "Intel HD Graphics"},
    {{"GT216"}, {}, "NVIDIA GeForce GT 330M"},
    {{"MCP89", "MCP89-MS GeForce", "MCP89-MZ GeForce"}, {}, "NVIDIA GeForce 320M"},
    {{"GMA 950"}, {}, "Intel GMA 950"},
    {{"R580"}, {}, "ATI Radeon X1900 XT"},
    {{"G70"}, {}, "NVIDIA Quadro FX 4500"},
    {{"G73", "G73-VZ"}, {}, "NVIDIA GeForce 7300 GT"},
    {{"G73 GeForce2 MX"}, {}, "NVIDIA GeForce 7600 GT"},
    {{"R600"}, {}, "ATI Radeon X2900 XTX"},
    {{"M74"}, {}, "ATI Radeon HD 2400 XT"},
    {{"G84"}, {}, "NVIDIA GeForce 8600M GT"},
    {{"M76XT-M"}, {}, "ATI Radeon HD 2600 Pro"},
    {{"GMA 965"}, {}, "Intel GMA X3100"},
    {{"RV630"}, {}, "ATI Radeon HD 2600 XT"},
    {{"G80 Quadro"}, {}, "NVIDIA Quadro FX 5600"},
    {{"G92 GeForce"}, {}, "NVIDIA GeForce 8800 GT"},
    {{"G92-GT"}, {}, "NVIDIA GeForce 8800 GS"},
    {{"MCP89-UZ_GeForce", "MCP89-UL_GeForce"}, {}, "NVIDIA GeForce 320M"},
    {{"MCP79 GeForce"},
     {{&kGeForce9400Boards, "NVIDIA GeForce 9400"},
      {nullptr, "NVIDIA GeForce 9400M", eOnPlainPortable},
      {&kGeForce9400mBoards, "NVIDIA GeForce 9400M"},
      {&kLateGeForce9400Boards, "NVIDIA GeForce 9400"}},
     "NVIDIA GeForce 9600M GT"},
    {{"G10"}, {}, "Nvidia GeForce GT 120"},
    {{"RV770"}, {}, "ATI Radeon HD 4870"},
    {{"G94"}, {}, "NVIDIA GeForce GT 130"},
    {{"G96"},
     {{&kGeForceGt120Boards, "NVIDIA GeForce GT 120"},
      {&kGeForce9600mGtBoards, "NVIDIA GeForce 9600M GT"}},
     "NVIDIA GeForce 9400M"},
    {{"MCP7A GeForce"}, {}, "NVIDIA GeForce 9400M"},
    {{"M98"}, {}, "ATI Radeon HD 4850"},
    {{"M96XT"}, {}, "ATI Radeon HD 4670"},
    {{"MSONXT"}, {}, "ATI Radeon HD 5670"},
    {{"BWAY"}, {}, "ATI Radeon HD 5750"},
    {{"JUNIPER"}, {}, "ATI Radeon HD 5770"},
    {{"CYPRESS"}, {}, "ATI Radeon HD 5870"},
    {{"GK107-EGX"}, {}, "NVIDIA GeForce P19"},
};
static_assert(sizeof kVideoNameRules / sizeof kVideoNameRules[0] == 47);

bool same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }
bool contains(const char *text, const char *part) {
  return gCoreFunction->FindString(text, part) != nullptr;
}

bool ruleNamesChip(const VideoNameRule &rule, const char *chip) {
  for (const char *code : rule.chips)
    if (code && same(chip, code)) return true;
  return false;
}

bool choiceHolds(const VideoNameChoice &choice) {
  if (choice.test == eOnPlainPortable) return ModelInFamily("Folvane") && !IsProPortable();
  return choice.boards && BoardInBoardList(*choice.boards);
}

const char *ruleName(const VideoNameRule &rule) {
  for (const VideoNameChoice &choice : rule.choices)
    if (choice.name && choiceHolds(choice)) return choice.name;
  return rule.name;
}

#if !TOOL_PEXA
// Gateway pairs: the first pair whose chip code is out's names it. A record
// without a chip code on a machine of two GPU records and two pairs takes
// the name of the pair the other record does not match. 1 when out is named.
u8 gatewayVideoName(char *out, u32 gpuIndex) {
  const MarketingNames &names = g->marketingNames;
  if (!g->marketingNamesLoaded || names.gpuNameOverrideCount <= 0) return 0;
  constexpr u32 kPairs = sizeof names.gpuNameOverrides / sizeof names.gpuNameOverrides[0];
  const u32 count =
      names.gpuNameOverrideCount < i32(kPairs) ? u32(names.gpuNameOverrideCount) : kPairs;
  const GpuNamePair *pairs = names.gpuNameOverrides;
  for (u32 i = 0; i < count; ++i) {
    if (same(pairs[i].chipCode, out)) {
      CopyToField(out, kVideoCardNameSize, pairs[i].marketingName);
      return 1;
    }
  }
  if (count != 2 || g->gpuCount != 2 || out[0]) return 0;
  const char *other = g->gpus[gpuIndex == 0 ? 1 : 0].chipCode;
  if (same(other, pairs[0].chipCode)) {
    CopyToField(out, kVideoCardNameSize, pairs[1].marketingName);
    return 1;
  }
  if (same(other, pairs[1].chipCode)) {
    CopyToField(out, kVideoCardNameSize, pairs[0].marketingName);
    return 1;
  }
  return 0;
}

// How slots 1 to 4 are formatted: "GK", number and suffix; maker, line,
// class, number and "M".
struct NvidiaSlotParts {
  const char *chipPrefix;
  i32 chipNumber;
  const char *chipSuffix;
  const char *maker;
  const char *line;
  const char *modelClass;
  i32 modelNumber;
  const char *modelSuffix;
};
// Slot 2 carries slot 1's chip code as its own: tested after slot 1, its
// name is never chosen.
constexpr NvidiaSlotParts kNvidiaSlots[] = {
    {"GK", 107, "-GX84", "NVIDIA", "GeForce", "GTX", 755, "M"},
    {"GK", 107, "-GX84", "NVIDIA", "GeForce", "GTX", 780, "M"},
    {"GK", 104, "-GX74", "NVIDIA", "GeForce", "GTX", 775, "M"},
    {"GK", 107, "-GX", "NVIDIA", "GeForce", "GT", 750, "M"},
};
constexpr i32 kFirstNvidiaSlot = 1;
constexpr i32 kFirstAmdSlot = 5;

// chip code, marketing name of slots 5 to 7
constexpr const char *kAmdSlots[][2] = {
    {"RadeonHD-LEA", "AMD FirePro D500"},
    {"Pitcairn-ProA", "AMD FirePro D300"},
    {"RadeonHD-XTA", "AMD FirePro D700"},
};

constexpr u64 kSlotChipSize = sizeof g->gpuChipSlots[0];
constexpr u64 kSlotNameSize = sizeof g->gpuNameSlots[0];

void fillSlot(i32 slot) {
  char *chip = g->gpuChipSlots[slot];
  char *name = g->gpuNameSlots[slot];
  if (slot == 0) {
    gCoreFunction->FormatString(chip, kSlotChipSize, "Intel %s Graphics", "CrystalWell");
    gCoreFunction->FormatString(name, kSlotNameSize, "Intel %s", "Iris Pro Graphics");
    return;
  }
  AMDComparison(nullptr, slot, chip, name);
  const i32 nvidia = slot - kFirstNvidiaSlot;
  if (nvidia < 0 || nvidia >= i32(sizeof kNvidiaSlots / sizeof kNvidiaSlots[0])) return;
  const NvidiaSlotParts &p = kNvidiaSlots[nvidia];
  if (!chip[0])
    gCoreFunction->FormatString(chip, kSlotChipSize, "%s%d%s", p.chipPrefix, p.chipNumber,
                                p.chipSuffix);
  if (!name[0])
    gCoreFunction->FormatString(name, kSlotNameSize, "%s %s %s %d%s", p.maker, p.line, p.modelClass,
                                p.modelNumber, p.modelSuffix);
}
#endif

// ---- Processor

#if TOOL_PEXA
constexpr char kQuadCoreXeon[] = "Quad-Core Intel Xeon";
constexpr char kDualCoreXeon[] = "Dual-Core Intel Xeon";
#else
constexpr char kQuadCoreXeon[] = "quad-core Intel Xeon";
constexpr char kDualCoreXeon[] = "dual-core Intel Xeon";
#endif
// The last step's two-processor name, written so by both tools.
constexpr char kTwoProcessorDualXeon[] = "Dual-Core Intel Xeon";

constexpr u32 kTwoPackages = 2;

void setName(char *out, const char *name) { CopyToField(out, kProcessorNameSize, name); }

// name, followed by " (2)" for both packages.
void setTwoPackageName(char *out, const char *name) {
  gCoreFunction->FormatString(out, kProcessorNameSize, "%s (2)", name);
}

// The Xeon name by cores per processor; null when no name counts them.
const char *xeonName(u16 cores, bool twoPackages) {
  switch (cores) {
    case 2:
      return kDualCoreXeon;
    case 4:
      return kQuadCoreXeon;
    case 6:
      return "6-Core Intel Xeon";
    case 8:
      return twoPackages ? nullptr : "8-Core Intel Xeon";
    case 12:
      return twoPackages ? nullptr : "12-Core Intel Xeon";
  }
  return nullptr;
}

void nameXeon(char *out, u8 onePackage) {
  if (BoardInBoardList(kXeonE5Boards)) {
    setName(out, "Intel Xeon E5");
    return;
  }
  const bool twoPackages = !onePackage && g->processorCount == kTwoPackages;
  const char *name = xeonName(g->coresPerProcessor, twoPackages);
  if (!name) return;
  if (twoPackages)
    setTwoPackageName(out, name);
  else
    setName(out, name);
}

// "Intel Core i5" or "i7", with its core count unless the board's names carry none.
void nameCore(char *out, const char *name, const char *quadCore, const char *dualCore) {
  setName(out, name);
  if (BoardInBoardList(kUncountedCoreNameBoards)) return;
  if (g->coresPerProcessor == 4) setName(out, quadCore);
  if (g->coresPerProcessor == 2) setName(out, dualCore);
}

// The last step: the first record's core-count text and the processor model.
void nameByCoreText(char *out) {
  const char *cores = g->processors[0].cores;
  setName(out, "Intel Core");
  if (g->processorCount == kTwoPackages) {
    if (same(cores, "4")) setName(out, kQuadCoreXeon);
    if (same(cores, "2")) setName(out, kTwoProcessorDualXeon);
    return;
  }
  if (g->processorCount != 1) return;
  if (same(cores, "4")) {
    setName(out, kQuadCoreXeon);
  } else if (same(cores, "2")) {
    const u16 model = g->cpuModel;
    if (model == 15 || model == 7 || model == 23) setName(out, "Intel Core 2 Duo");
    if (model == 14) setName(out, "Intel Core Duo");
  } else if (same(cores, "1")) {
    setName(out, "Intel Core Solo");
  }
}

}  // namespace

void GetVideoCardName(char *out, i32 gpuIndex) {
  const u32 inUse = g->gpuCount < kMaxGpus ? g->gpuCount : kMaxGpus;
  if (gpuIndex < 0 || u32(gpuIndex) >= inUse) {
    out[0] = 0;
    return;
  }
  CopyToField(out, kVideoCardNameSize, g->gpus[gpuIndex].chipCode);
#if !TOOL_PEXA
  if (gatewayVideoName(out, u32(gpuIndex))) return;
#endif
  for (const VideoNameRule &rule : kVideoNameRules) {
    if (rule.kind == eNamingSlots) {
#if !TOOL_PEXA
      for (i32 slot = 0; slot < i32(kGpuNamingSlotCount); ++slot)
        if (BlackVideoModelNameCompare(out, slot)) return;
#endif
      continue;
    }
    if (ruleNamesChip(rule, out)) {
      CopyToField(out, kVideoCardNameSize, ruleName(rule));
      return;
    }
  }
}

#if !TOOL_PEXA
u8 BlackVideoModelNameCompare(char *name, i32 slot) {
  if (slot < 0 || slot >= i32(kGpuNamingSlotCount)) return 0;
  if (!g->gpuChipSlots[slot][0]) fillSlot(slot);
  if (!same(name, g->gpuChipSlots[slot])) return 0;
  CopyToField(name, kVideoCardNameSize, g->gpuNameSlots[slot]);
  return 1;
}

u8 AMDComparison(char *, i32 slot, char *chipOut, char *nameOut) {
  const i32 amd = slot - kFirstAmdSlot;
  if (amd < 0 || amd >= i32(sizeof kAmdSlots / sizeof kAmdSlots[0])) return 0;
  CopyToField(chipOut, kSlotChipSize, kAmdSlots[amd][0]);
  CopyToField(nameOut, kSlotNameSize, kAmdSlots[amd][1]);
  return 1;
}
#endif

void GetProcessorName(char *out, u8 onePackage) {
#if !TOOL_PEXA
  if (g->marketingNamesLoaded && g->marketingNames.processorNameOverride[0]) {
    setName(out, g->marketingNames.processorNameOverride);
    return;
  }
#endif
  const char *brand = g->processorBrandString;
  const char *signature = g->processors[0].signature;
  const bool twoPackages = !onePackage && g->processorCount == kTwoPackages;

  if (same(signature, "0x106A5")) {
    if (twoPackages)
      setTwoPackageName(out, kQuadCoreXeon);
    else
      setName(out, kQuadCoreXeon);
  } else if (contains(brand, "Xeon")) {
    nameXeon(out, onePackage);
  } else if (contains(brand, "i3 CPU") || contains(brand, "Core(TM) i3")) {
    setName(out, g->coresPerProcessor == 2 ? "dual-core Intel Core i3" : "Intel Core i3");
  } else if (contains(brand, "Core(TM) i7")) {
    nameCore(out, "Intel Core i7", "quad-core Intel Core i7", "dual-core Intel Core i7");
  } else if (contains(brand, "Core(TM) i5")) {
    nameCore(out, "Intel Core i5", "quad-core Intel Core i5", "dual-core Intel Core i5");
  } else if (same(signature, "0x106E5") || (g->cpuModel == 30 && g->cpuType == 4)) {
    setName(out, g->logicalCores == 8 ? "Intel Core i7" : "Intel Core i5");
  } else {
    nameByCoreText(out);
  }
}
