// The operating-system version test. A build text is two digits, a capital
// letter and a number that may end in a lower-case letter; a build too short
// to hold a part counts 0 for it, and no text is read past its NUL.
#include "OsVersionCheck.h"

#include "ModelTables.h"
#include "TestResults.h"
#include "TextFields.h"
#include "VersionsAndAddress.h"

namespace {

constexpr char kOsTestName[] = "OS Version Test";
constexpr char kOsPackage[] = "SOFTWARE";
constexpr i32 kOsTestId = 1;
constexpr u32 kBuildLetterAt = 2;
constexpr u32 kBuildNumberAt = 3;
constexpr u32 kCodeSize = 8;

// The text from position at, or its empty end when the text is shorter.
const char *TextFrom(const char *text, u32 at) {
  for (u32 i = 0; i < at; ++i)
    if (!text[i]) return text + i;
  return text + at;
}

// The build's letter as its code less that of '0'; 0 when the build is too short.
i32 BuildLetter(const char *build) {
  const char *letter = TextFrom(build, kBuildLetterAt);
  return *letter ? i32(u8(*letter)) - '0' : 0;
}

const OsMinimumRow *MinimumRowOfBoard() {
  if (!g->boardId[0]) return nullptr;
  for (const OsMinimumRow &row : kOsMinimumRows)
    if (gCoreFunction->CompareStrings(row.board, g->boardId) == 0) return &row;
  return nullptr;
}

// Releases up to 10.7.2, which a warning board warns of instead of passing.
u8 IsWarningRelease(i32 major, i32 minor, i32 patch) {
  return major <= 10 && minor <= 7 && (minor != 7 || patch <= 2);
}

}  // namespace

i32 GetBuildStrValue(const char *text, u8 *letterMark) {
  // The number stops at the first character that is no digit, so a final
  // letter never reaches it.
  const i64 number = gCoreFunction->StringToInteger(text);
  const u64 length = gCoreFunction->StringLength(text);
  const char last = length ? text[length - 1] : 0;
  // Worked in unsigned 64 bits: a number too long for a build wraps, it does
  // not overflow.
  if (last >= 'a' && last <= 'z') {
    *letterMark = 1;
    return i32(u64(number) * 10 + u64(last - 'a' + 1));
  }
  if (*letterMark) return i32(u64(number) * 10);
  return i32(number);
}

i32 WrongOS(const VolumeRecord *volume) {
  i32 major, minor, patch, minimumMajor, minimumMinor, minimumPatch;
  GetMajorMinorVersions(volume->osVersion, &major, &minor, &patch);
  GetMajorMinorVersions(volume->minimumOsVersion, &minimumMajor, &minimumMinor, &minimumPatch);

  const i32 buildLetter = BuildLetter(volume->osBuild);
  const i32 minimumBuildLetter = BuildLetter(volume->minimumOsBuild);

  // A letter on either number scales both.
  u8 letterMark = 0;
  i64 buildNumber = GetBuildStrValue(TextFrom(volume->osBuild, kBuildNumberAt), &letterMark);
  const u8 installedMark = letterMark;
  const i64 minimumBuildNumber =
      GetBuildStrValue(TextFrom(volume->minimumOsBuild, kBuildNumberAt), &letterMark);
  if (letterMark && !installedMark) buildNumber *= 10;

  const i32 outcomeAbove =
      BoardInBoardList(kOsWarningBoards) && IsWarningRelease(major, minor, patch)
          ? kOsWarningRelease
          : kOsReachesMinimum;
  const struct {
    i64 installed, minimum;
    i32 lower;
  } parts[] = {
      {major, minimumMajor, kOsMajorLower},
      {minor, minimumMinor, kOsMinorLower},
      {patch, minimumPatch, kOsPatchLower},
      {buildLetter, minimumBuildLetter, kOsBuildLetterLower},
      {buildNumber, minimumBuildNumber, kOsBuildNumberLower},
  };
  for (const auto &part : parts) {
    if (part.installed < part.minimum) return part.lower;
    if (part.installed > part.minimum) return outcomeAbove;
  }
  return outcomeAbove;
}

void CheckOSVersion(VolumeRecord *volume, i32 position) {
  gCoreFunction->FormatString(g->numberText, sizeof g->numberText, "%d", position);
  const OsMinimumRow *row = MinimumRowOfBoard();
  if (!row) return;

  volume->osRuleFound = 1;
  CopyToField(volume->minimumOsVersion, row->minimumVersion);
  CopyToField(volume->minimumOsBuild, row->minimumBuild);
  SendResults(kOsTestName, kOsPackage, position, kOsTestId, g->numberText, "", "App", "",
              kResultStart, "");
  gCoreFunction->FormatString(g->requiredVersionText, sizeof g->requiredVersionText,
                              "%s (%s) or later", volume->minimumOsVersion, volume->minimumOsBuild);

  const i32 outcome = WrongOS(volume);
  char code[kCodeSize];
  i32 status;
  if (outcome >= kOsMajorLower && outcome < kOsWarningRelease) {
    gCoreFunction->FormatString(code, sizeof code, "a:%02d", outcome);
    status = kResultFailed;
    g->anyOsTooOld = 1;
    volume->osTooOld = 1;
  } else {
    if (g->anyOsTooOld == -1) g->anyOsTooOld = 0;
    if (outcome == kOsWarningRelease) {
      CopyToField(code, "a:10");
      status = kResultWarning;
      g->anyOsWarning = 1;
      volume->osWarning = 1;
    } else {
      CopyToField(code, "a:00");
      status = kResultPassed;
      if (g->anyOsWarning == -1) g->anyOsWarning = 0;
    }
  }
  SendResults2(kOsTestName, kOsPackage, position, kOsTestId, g->numberText, "", "App", code, status,
               volume->osVersionText, g->requiredVersionText);
}
