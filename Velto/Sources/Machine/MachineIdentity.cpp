// Machine identity. The board identifier is read once; on boards whose
// firmware reports one identifier for several hardware variants, the variant
// rules below walk in order over the probed hardware and the first rule whose
// board equals the identifier exactly (and whose entry test holds) decides.
#include "MachineIdentity.h"

#include "ConfigFiles.h"
#include "FirstLookProfile.h"
#include "ModelTables.h"
#include "ServicePlanNames.h"
#include "TextFields.h"
#include "ToolState.h"
#include "UnitHelpers.h"

namespace {

constexpr u64 kConfigCodeLength = 3;
constexpr u64 kShortSerialLength = 11;

// Facts the rules decide by, gathered once per refinement.
struct VariantFacts {
  u32 speedTens;
  u8 hasMlbSerial;
  u8 server;
};

enum RuleTest : u8 {
  eAlways,
  eZv6e,
  eZv3e,
  eP62_64e,
  eP71e,
  eP73e,
  eW14c,
  eW27,
  eW38,
  eServer,
  eSpeed266Or293,
  eSpeed200,
  eBluetoothOrFullPort,  // Bluetooth, or the high-speed port in its full form
  eKeepCode,             // the configuration code is one of the variant's keep codes
};

enum RuleDecision : u8 {
  eSetServicePlanName,  // set the variant's name, rebuild the name table
  eKeepWhen,            // keep when the rule's keep test holds, else swap
  eSwap,
  eLogicBoardCodeBySpeed,
  eCodeThenSpeed,
};

// Outcome of a decision: keep or swap, then the name lookup; a name set and
// the table rebuilt; or kept with no lookup at all.
enum RuleEnd : u8 { eLookUpName, eNameRebuilt, eNoLookUp };

struct VariantRule {
  const IdentityVariant *variant;  // model data: board, sibling or name, codes
  RuleTest entry;                  // passed over unless this holds
  RuleDecision decision;
  RuleTest keepWhen;  // eKeepWhen only
};

// variant, entry test, decision, keep test
constexpr VariantRule kVariantRules[] = {
    {&kZv6eNameVariant, eZv6e, eSetServicePlanName, eAlways},
    {&kZv3eNameVariant, eZv3e, eSetServicePlanName, eAlways},
    {&kP62NameVariant, eP62_64e, eSetServicePlanName, eAlways},
    {&kP71eNameVariant, eP71e, eSetServicePlanName, eAlways},
    {&kP73eNameVariant, eP73e, eSetServicePlanName, eAlways},
    {&kP73eSecondNameVariant, eP73e, eSetServicePlanName, eAlways},
    {&kP64NameVariant, eP62_64e, eSetServicePlanName, eAlways},
    {&kSpeedVariant, eAlways, eKeepWhen, eSpeed266Or293},
    {&kW14cVariant, eAlways, eKeepWhen, eW14c},
    {&kW27Variant, eAlways, eKeepWhen, eW27},
    {&kW38Variant, eAlways, eKeepWhen, eW38},
    {&kBluetoothVariant, eAlways, eKeepWhen, eBluetoothOrFullPort},
    {&kServerVariant, eServer, eSwap, eAlways},
    {&kSharedServerVariant, eServer, eSwap, eAlways},
    {&kLogicBoardCodeVariant, eAlways, eLogicBoardCodeBySpeed, eAlways},
    {&kSpeed200Variant, eAlways, eKeepWhen, eSpeed200},
    {&kSharedSpeedVariant, eAlways, eKeepWhen, eSpeed200},
    {&kConfigCodeVariant, eAlways, eKeepWhen, eKeepCode},
    {&kConfigOrSpeedVariant, eAlways, eCodeThenSpeed, eAlways},
    {&kSecondConfigCodeVariant, eAlways, eKeepWhen, eKeepCode},
    {&kServerOnlyVariant, eAlways, eKeepWhen, eServer},
};

bool same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }
u64 length(const char *text) { return gCoreFunction->StringLength(text); }

// 1 when the first three characters of the logic-board configuration code are
// one of the listed codes.
u8 configCodeIn(const CodeList &codes) {
  for (u32 i = 0; i < codes.count; ++i)
    if (gCoreFunction->CompareStringsN(g->logicBoardConfigCode, codes.codes[i],
                                       kConfigCodeLength) == 0)
      return 1;
  return 0;
}

u8 holds(RuleTest test, const VariantRule &rule, const VariantFacts &facts) {
  const u32 speed = facts.speedTens;
  switch (test) {
    case eAlways:
      return 1;
    case eZv6e:
      return IS_Zv6e(speed);
    case eZv3e:
      return IS_Zv3e(speed);
    case eP62_64e:
      return IS_P62_64e(speed);
    case eP71e:
      return IS_P71e(speed);
    case eP73e:
      return IS_P73e(speed);
    case eW14c:
      return isW14c(speed);
    case eW27:
      return isW27(speed);
    case eW38:
      return isW38(speed);
    case eServer:
      return facts.server;
    case eSpeed266Or293:
      return speed == 266 || speed == 293;
    case eSpeed200:
      return speed == 200;
    case eBluetoothOrFullPort:
      return g->hasBluetooth || (g->hasThunderbolt && !g->thunderboltIsEdu);
    case eKeepCode:
      return configCodeIn(rule.variant->keepCodes);
  }
  return 0;
}

// Puts sibling in place of id (the boardId field); the length follows,
// whatever it was.
void swapTo(char *id, const char *sibling) {
  CopyToField(id, sizeof g->boardId, sibling);
  g->boardIdLength = u16(length(id));
}

// Keep when the configuration code of the machine's speed says so; a board
// without a logic-board serial keeps at the middle speed.
u8 keepsByLogicBoardCode(const IdentityVariant &variant, const VariantFacts &facts) {
  switch (facts.speedTens) {
    case 160:
      return 1;
    case 186:
      return !facts.hasMlbSerial || configCodeIn(variant.keepCodes);
    case 226:
      return configCodeIn(variant.otherKeepCodes);
  }
  return 0;
}

RuleEnd decide(const VariantRule &rule, const VariantFacts &facts, char *id) {
  const IdentityVariant &variant = *rule.variant;
  switch (rule.decision) {
    case eSetServicePlanName:
      CopyToField(g->servicePlanNameOverride, variant.servicePlanName);
      ResetSheltraName(id, g->servicePlanName);
      return eNameRebuilt;
    case eKeepWhen:
      if (!holds(rule.keepWhen, rule, facts)) swapTo(id, variant.sibling);
      return eLookUpName;
    case eSwap:
      swapTo(id, variant.sibling);
      return eLookUpName;
    case eLogicBoardCodeBySpeed:
      if (!keepsByLogicBoardCode(variant, facts)) swapTo(id, variant.sibling);
      return eLookUpName;
    case eCodeThenSpeed:
      if (configCodeIn(variant.keepCodes)) return eNoLookUp;
      if (facts.speedTens == 183 ||
          (facts.speedTens == 166 && !configCodeIn(variant.otherKeepCodes)))
        swapTo(id, variant.sibling);
      return eLookUpName;
  }
  return eLookUpName;
}

// The workstation model picks its sibling by processor and personality;
// other models on these boards keep theirs.
void decideWorkstation(const VariantFacts &facts, char *id) {
  if (!same(g->systemModel, kWorkstationModel)) return;
  const u32 speed = facts.speedTens;
  const u16 cores = g->coresPerProcessor;
  const bool longSerial = length(g->systemSerialNumber) > kShortSerialLength;
  const bool fast = longSerial && ((cores == 6 && (speed == 333 || speed == 266)) ||
                                   (cores == 4 && speed == 320));
  const bool newer = (cores == 6 && (speed == 240 || speed == 306)) || fast;
  const WorkstationSiblings &s = kWorkstationSiblings;
  if (facts.server)
    swapTo(id, newer ? s.newerServer : s.server);
  else
    swapTo(id, newer ? s.newerPlain : s.plain);
}

bool isWorkstationBoard(const char *id) {
  for (u32 i = 0; i < kWorkstationBoards.count; ++i)
    if (same(id, kWorkstationBoards.boards[i])) return true;
  return false;
}

// Reads a host identity value into field: the text is cut to the field and
// copied only when the read succeeds. Returns the read's status.
i32 readIdentityValue(const char *name, char *field, u64 fieldSize) {
  char text[64];
  text[0] = 0;
  i32 status = gCoreFunction->GetEnvironmentValue(name, text, sizeof text);
  if (status != 0) return status;
  text[sizeof text - 1] = 0;
  CopyToField(field, fieldSize, text);
  return 0;
}

void noteMissingBoardId() {
  if (g->boardIdLength == 0)
    gCoreFunction->DebugPrint("No board identifier (system-id): no board rule applies\n");
}

}  // namespace

void SetVekModel() {
  readIdentityValue("system-model", g->systemModel, sizeof g->systemModel);

  const char *gatewayBoard = g->marketingNames.boardIdOverride;
  if (g->marketingNamesLoaded && gatewayBoard[0]) {
    CopyToField(g->boardId, gatewayBoard);
    g->boardIdLength = u16(length(g->boardId));
    readIdentityValue("system-id", g->originalBoardId, sizeof g->originalBoardId);
    return;
  }

  if (readIdentityValue("system-id", g->boardId, sizeof g->boardId) != 0) {
    noteMissingBoardId();
    return;
  }
  g->boardIdLength = u16(length(g->boardId));
  CopyToField(g->originalBoardId, g->boardId);
  noteMissingBoardId();

  GetSheltraName(g->boardId, g->servicePlanName);
  if (NeedBoardIDOverride()) {
    CheckBoardIDs(g->boardId);
    GetSheltraName(g->boardId, g->servicePlanName);
  }
}

u8 NeedBoardIDOverride() { return BoardInBoardList(kBoardIdOverrideBoards); }

void CheckBoardIDs(char *id) {
  FirstLookProfile();
  if (g->maxSpeedMHz == 0) return;

  VariantFacts facts;
  facts.speedTens = g->maxSpeedMHz / 10;
  facts.hasMlbSerial = g->logicBoardSerial[0] && !same(g->logicBoardSerial, kNoLogicBoardSerial);
  facts.server = isServerBitSet();

  RuleEnd end = eLookUpName;
  bool decided = false;
  for (const VariantRule &rule : kVariantRules) {
    if (!same(id, rule.variant->board) || !holds(rule.entry, rule, facts)) continue;
    end = decide(rule, facts, id);
    decided = true;
    break;
  }
  if (!decided && isWorkstationBoard(id)) decideWorkstation(facts, id);

  if (end == eLookUpName) GetSheltraName(id, g->servicePlanName);
}

u8 isW14c(u32 speedTens) { return speedTens == 230 || speedTens == 270; }

u8 isW27(u32) {
  const GpuRecord &gpu = g->gpus[0];
  if (same(gpu.chipCode, "SEYMOUR")) return 1;
  if (same(gpu.chipCode, "WHPRO")) return same(gpu.vramText, "1024");
  return !same(gpu.chipCode, "WHXT");
}

u8 isW38(u32) { return same(g->gpus[0].chipCode, "WHPRO"); }

u8 IS_Zv6e(u32 speedTens) { return speedTens != 250 && speedTens != 290; }

u8 IS_Zv3e(u32 speedTens) {
  if (speedTens == 270) return same(g->processors[0].l3Cache, "6291456");
  return speedTens != 230 && speedTens != 260;
}

u8 IS_P62_64e(u32 speedTens) { return speedTens == 140; }

u8 IS_P73e(u32 speedTens) { return speedTens == 220 || speedTens == 250 || speedTens == 280; }

// The brand text is read only where it has characters.
u8 IS_P71e(u32 speedTens) {
  const char *brand = g->processorBrandString;
  const u64 n = length(brand);
  if (speedTens == 300) return 1;
  if (speedTens == 260) return n > 23 && brand[20] == '-' && brand[23] == '7';
  if (speedTens == 280) return n > 20 && brand[20] == '-' && brand[19] == '5';
  return 0;
}

i32 ValidateVekModel() {
  ParsingGlobals *p = gParsingGlobals;
  if (!p) return kNoModelMatch;
  p->selectedConfig = -1;
  for (u16 i = 0; i < p->configCount; ++i) {
    if (modelMatch(g->boardId, i16(i))) {
      p->selectedConfig = i;
      break;
    }
  }
  return p->selectedConfig == -1 ? kNoModelMatch : 0;
}
