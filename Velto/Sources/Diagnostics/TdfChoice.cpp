// The test-definition file choice. The rules are tried in order and the first
// that matches names the file; within a rule the model families are tried
// before the boards. A machine whose board identifier is not known (empty) is
// on no board list, so only a family rule or the default can choose for it.
#include "TdfChoice.h"

#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "PackageTable.h"
#include "TdfRecords.h"
#include "TextFields.h"

namespace {

constexpr u32 kFamiliesPerRule = 2;

// One rule: the file it chooses, the model families that match it (null:
// none) and its boards.
struct TdfChoiceRule {
  const char *fileName;
  const char *families[kFamiliesPerRule];
  const BoardList *boards;
};

// file, families, boards
const TdfChoiceRule kTdfChoiceRules[] = {
    {"Velto_6.tdf", {nullptr, nullptr}, &kVelto6Boards},
    {"Velto_20.tdf", {nullptr, nullptr}, &kVelto20Boards},
    {"Velto_90.tdf", {nullptr, nullptr}, &kVelto90Boards},
    {"Velto_21.tdf", {nullptr, nullptr}, &kVelto21Boards},
    {"Velto_22.tdf", {nullptr, nullptr}, &kVelto22Boards},
    {"Velto_18.tdf", {nullptr, nullptr}, &kVelto18Boards},
    {"Velto_19.tdf", {nullptr, nullptr}, &kVelto19Boards},
    {"Velto_7.tdf", {nullptr, nullptr}, &kVelto7Boards},
    {"Velto_9.tdf", {nullptr, nullptr}, &kVelto9Boards},
    {"Velto_10.tdf", {nullptr, nullptr}, &kVelto10Boards},
    {"Velto_3.tdf", {"TarNex", nullptr}, &kVelto3Boards},
    {"Velto_5.tdf", {nullptr, nullptr}, &kVelto5Boards},
    {"Velto_11.tdf", {nullptr, nullptr}, &kVelto11Boards},
    {"Velto_12.tdf", {nullptr, nullptr}, &kVelto12Boards},
    {"Velto_14.tdf", {nullptr, nullptr}, &kVelto14Boards},
    {"Velto_15.tdf", {nullptr, nullptr}, &kVelto15Boards},
    {"Velto_4.tdf", {"Kova", "FolvaneLum"}, &kVelto4Boards},
    {"Velto_13.tdf", {nullptr, nullptr}, &kVelto13Boards},
    {"Velto_23.tdf", {nullptr, nullptr}, &kVelto23Boards},
};
constexpr u32 kTdfChoiceRuleCount = sizeof kTdfChoiceRules / sizeof kTdfChoiceRules[0];
static_assert(kTdfChoiceRuleCount == 19);

// The file of a machine that no rule names.
constexpr char kDefaultTdfName[] = "Velto_8.tdf";

u8 RuleMatches(const TdfChoiceRule &rule) {
  for (const char *family : rule.families)
    if (family && ModelInFamily(family)) return 1;
  return BoardInBoardList(*rule.boards);
}

const char *ChosenTdfName() {
  for (const TdfChoiceRule &rule : kTdfChoiceRules)
    if (RuleMatches(rule)) return rule.fileName;
  return kDefaultTdfName;
}

}  // namespace

void SetupParsingGlobals() {
  gCoreFunction->FormatString(g->aboutBoxName, sizeof g->aboutBoxName, "About %s", g->toolName);
  gCoreFunction->FormatString(g->aboutBoxTitle, sizeof g->aboutBoxTitle, "About %s", g->toolName);
  if (gParsingGlobals) CopyToField(gParsingGlobals->tdfName, ChosenTdfName());
  SetupPackageInfo();
}

u8 memoryTestHangsMP() { return BoardInBoardList(kMemoryTestHangsBoards); }
