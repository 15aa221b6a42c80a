// The operating-system version test: each accepted volume's installed
// version and build against the minimum release of the machine's board,
// reported as "OS Version Test" of the SOFTWARE package.
#pragma once

#include "ToolState.h"

// Outcomes of WrongOS; 1 to 5 name the part of the version that is too old.
enum : i32 {
  kOsReachesMinimum = 0,
  kOsMajorLower = 1,
  kOsMinorLower = 2,
  kOsPatchLower = 3,
  kOsBuildLetterLower = 4,
  kOsBuildNumberLower = 5,
  kOsWarningRelease = 10,  // not too old, on a warning board at 10.7.2 or older
};

// Looks the board up in the minimum table and, when a row applies, reports
// the test's start and verdict for the volume and sets its result fields and
// anyOsTooOld and anyOsWarning. position is the volume's place in the host's
// list: the test's device index and location.
void CheckOSVersion(VolumeRecord *volume, i32 position);

// Compares the volume's osVersion and osBuild with its minimumOsVersion and
// minimumOsBuild. Returns one of the outcomes above.
i32 WrongOS(const VolumeRecord *volume);

// The comparable value of a build number text: the decimal number, times 10
// plus the letter's place (a = 1 ... z = 26) when the text ends in a
// lower-case letter, which also sets *letterMark; times 10 when the mark is
// already set. An empty text is 0.
i32 GetBuildStrValue(const char *text, u8 *letterMark);
