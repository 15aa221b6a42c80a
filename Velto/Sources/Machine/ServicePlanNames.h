// Service-plan model names: the name under which the maker's service-plan
// programme knows a model, from the constant table keyed by board, from the
// gateway's marketing names, or from an override the variant rules set (a
// literal name or a model code that SetBlackName decodes).
//
// The lookups read a working copy of the table, built from the host
// allocator on first use and rebuilt only by ResetSheltraName.
#pragma once

#include "TeskTypes.h"

constexpr u32 kSheltraNameRows = 115;
constexpr u32 kSheltraTextSize = 64;
// Room of the name a lookup writes (servicePlanName).
constexpr u32 kServicePlanNameSize = 256;

// One row of the service-plan name table.
struct SheltraNames {
  char name[kSheltraTextSize];     // a service-plan name, or a model code beginning with 'F'
  char boardId[kSheltraTextSize];  // a board identifier, or a one-digit row marker
  u8 mark;                         // 1 in a used row; never consulted
};
static_assert(sizeof(SheltraNames) == 129);
static_assert(offsetof(SheltraNames, boardId) == 64);
static_assert(offsetof(SheltraNames, mark) == 128);

// The working copy (kSheltraNameRows rows): null until the first lookup,
// then kept for the run; each row holds the resolved board and final name.
extern SheltraNames *sSheltraNames;

// Where GetSheltraName found its name.
enum : i32 {
  kSheltraNoName = 0,            // nothing found; out unchanged
  kSheltraTableName = 1,         // the table's row
  kSheltraUndefinedGateway = 2,  // the table's row, the gateway's name being undefined
  kSheltraGatewayName = 3,       // the gateway's name for a machine with a row
  kSheltraGatewayOnly = 4,       // the gateway's name for a machine without one
};

// Writes the service-plan name of boardId into out (kServicePlanNameSize
// bytes) and returns where it came from. Builds the working copy first when
// there is none; on an allocation failure returns kSheltraNoName.
i32 GetSheltraName(const char *boardId, char *out);

// Rebuilds the working copy from the tool's constant table, applying
// servicePlanNameOverride to boardId's row and decoding model codes, and
// writes the name of boardId's row into out (kServicePlanNameSize bytes).
void ResetSheltraName(const char *boardId, char *out);
// The same over table, kSheltraNameRows rows. A board column beginning with
// 'V' is taken as it stands, a marker digit stands for its marker board, and
// any other value leaves the copy's column as it was.
void RebuildSheltraNames(const SheltraNames *table, const char *boardId, char *out);

// Decodes the model code into out (kSheltraTextSize bytes): a text of 10 or
// 11 characters, 'F' first, without a blank. Returns 1 for a model code,
// else 0 with out unchanged. row: the working-copy row being built, whose
// mark the suffix form sets.
i32 SetBlackName(char *out, const char *code, i32 row);

// Whether the gateway is expected to know this machine's service-plan name:
// not for boards of 14 characters or fewer, the "TarNex" family or the
// listed boards.
u8 IsMachineSupportedByServer();

// a[0] equals b[0].
u8 Str0Cmp(const char *a, const char *b);
// a[1] equals b[0].
u8 Str1Cmp(const char *a, const char *b);
// c[0] - '0' when low[0] <= c[0] <= high[0]; 19 when c[0] is 'A'; else 0.
i32 StrPostFix(const char *low, const char *high, const char *c);
