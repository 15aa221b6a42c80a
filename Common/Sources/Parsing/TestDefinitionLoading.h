// The test-definition loading chain: the parsing globals, the growable-array
// and string-list helpers every parser uses, the group-properties sections
// that create packages, model lists, and the search for a file in the bundle.
#pragma once

#include "TdfRecords.h"
#include "Tokenizer.h"

// Status of a parse whose scanner could not be made.
constexpr i32 kTdfNoScanner = i32(0x8000000E);
// Growth of the package arrays.
constexpr u16 kPackageGrowBy = 10;
// Room of Load_TDF_Path's hint and path buffer.
constexpr u32 kTdfHintSize = 512;

// Allocates and zeroes gTDFGlobal and gParsingGlobals (a failed allocation
// leaves that global absent), then sets runModeMask to 1.
void InitParsingGlobals();

// Growable arrays. When *array is absent, makes initialCount zeroed records
// (answers 0); when count equals *capacity, grows by growBy zeroed records
// (answers 1); otherwise answers 0. Growth past 65535 records is refused:
// logged, the array left as it is, -8505. A failed allocation ends the tool.
i32 DoMemoryAlloc(void **array, u16 *capacity, u16 count, u32 elementSize, u16 initialCount,
                  u16 growBy);
// Copies s into *dst, (re)allocating when *dst is absent or shorter than s.
void DuplicateString(char **dst, const char *s);

void StringList_AddString(StringList *list, const char *s);
// 1 when an item equals s.
u8 StringList_FindString(StringList *list, const char *s);
// 1 when an item's first n characters equal those of s.
u8 StringList_FindStringLen(StringList *list, const char *s, i32 n);

// "Vek-%016llX" of id, in a static buffer.
char *BoardID_Str(u64 id);

// Model lists ("{a,b}", "!{a,b}", or entries ended by ")" after a run-mode
// code's "("): adds add to *sum when a list names this machine (a negated one
// when it does not). Returns the position the caller resumes at, at most the
// text's length.
i32 parseModelNameList(const char *text, u16 *sum, u16 add);

// One group-propertiesSA (isSA 1) or group-propertiesSE (isSA 0) section;
// the current token is the keyword.
i32 SetupGroupOrder(u16 isSA, void *unused, ParseState *ps);

// Makes the SA and SE package arrays when the SA array does not exist. 0.
i32 XF_TDF_Setup();

void free_UIName(PackageUIName *ui);
void free_XF_TDPackage(TdfPackage *p);
// Releases every package and both arrays; nothing may use them afterwards.
void XF_TDF_Finalize();

// Finds and loads name: first by the location hint ("root", "local", or the
// bundle's Contents folder), then the bare name, the bundle's Configs and
// Resources folders, and Configs. On success the text is currentFileText,
// *size its length and hint the path loaded. When every attempt fails, hint
// is emptied and the first failure other than "not found" (0x8000000E, or
// 0x80000009 from the boot server) is returned, else the last status.
i32 Load_TDF_Path(u32 *size, const char *name, char *hint);
i32 Load_TDF(u32 *size, const char *name);
// Loads and parses a test-definition file.
i32 XF_TDF_Initialize(const char *name);
// Parses a loaded text: a non-zero status is returned as it is; an absent or
// empty text gives 0x80000009; a scanner that cannot be made 0x8000000E.
i32 XF_TDF_Init(i32 status, char *text, u32 length);
