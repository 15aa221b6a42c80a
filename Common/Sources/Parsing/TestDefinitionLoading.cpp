// The test-definition loading chain and the parser's shared helpers.
#include "TestDefinitionLoading.h"

#include "FileLoading.h"
#include "GrowableBuffers.h"
#include "ModelRules.h"
#include "StringRules.h"
#include "TestDefinitionGrammar.h"
#include "TestLog.h"
#include "TextFields.h"

// Finds a test-definition file, runs the grammar over it and holds the helpers that build and
// release its records. XF_TDF_Initialize tries several paths through Load_TDF, then passes the
// loaded text to XF_TDF_Init, which opens the tokenizer, calls LoadTDF and closes it again.
// LoadTDF in turn calls back into SetupGroupOrder for the package sections. Results collect in
// gTDFGlobal, so InitParsingGlobals has to run before a load, and XF_TDF_Finalize releases the
// packages afterwards.
TdfGlobals *gTDFGlobal;
ParsingGlobals *gParsingGlobals;

namespace {

constexpr i32 kEndOfText = i32(kStatusOutOfResources);
// Counts and capacities are 16-bit, so no array can hold more records than this.
constexpr u32 kMaxRecords = 0xFFFF;
constexpr u16 kStringListGrowBy = 2;
constexpr const char *kSourceName = "TestDefinitionLoading.cpp";

char sBoardID[32];

void *AllocateZeroed(u64 size) {
  void *block = gCoreFunction->AllocateMemory(size);
  if (block) memset(block, 0, size);
  return block;
}

// An allocation the parse cannot go on without: the tool ends.
void AssertAllocated(const void *block, u32 line) {
  if (block) return;
  gCoreFunction->DebugPrint("ASSERT, FILE:%s LINE#:%d\n", kSourceName, line);
  gCoreFunction->Exit(1);
}

// A newline is left out on purpose of the scan below: it ends a model list, so it must not be
// skipped as a blank.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Entry start and length of one model-list entry, blanks trimmed.
struct Entry {
  u32 start;
  u32 length;
};

// The machine list named by "machine-" + name; nameless lists never match.
MachineList *MachineListNamed(const char *text, u32 length) {
  if (!gTDFGlobal || length <= 8 || gCoreFunction->CompareStringsN(text, "machine-", 8) != 0)
    return nullptr;
  for (u16 i = 0; i < gTDFGlobal->machineListCount; ++i) {
    MachineList *list = &gTDFGlobal->machineLists[i];
    // nameLength includes the terminating zero: "machine-lab" has length 11 and needs a list with
    // nameLength 4. Without this test the comparison of three characters would also accept a list
    // named "lab2".
    if (!list->name || list->nameLength != length - 8 + 1) continue;
    if (gCoreFunction->CompareStringsN(list->name, text + 8, length - 8) == 0) return list;
  }
  return nullptr;
}

// Makes or grows a package array so that record count exists; writes index.
TdfPackage *PackageRecord(TdfPackage **array, u16 *capacity, u16 count) {
  if (DoMemoryAlloc(reinterpret_cast<void **>(array), capacity, count, sizeof(TdfPackage),
                    kPackageGrowBy, kPackageGrowBy) < 0)
    return nullptr;
  // Every slot gets its position again after the array was made or grown; the grammar's package
  // cache relies on index to find a record once the array has moved.
  for (u32 i = 0; i < *capacity; ++i) (*array)[i].index = i;
  return &(*array)[count];
}

bool SectionClosed(const ParseState *ps) {
  return ps->boundaryChar == '}' || ps->nextChar == '}' || ps->currentChar == '}';
}

}  // namespace

void InitParsingGlobals() {
  gTDFGlobal = static_cast<TdfGlobals *>(AllocateZeroed(sizeof(TdfGlobals)));
  gParsingGlobals = static_cast<ParsingGlobals *>(AllocateZeroed(sizeof(ParsingGlobals)));
  // Bit 0 lets OSVP and DIAG tests run; DEPO adds 2 and so needs bit 1.
  if (gParsingGlobals) gParsingGlobals->runModeMask = 1;
}

// Makes room for one more record and is called before each append. Returns 0 when there was room
// or the array was just made, 1 when it grew and a negative value when it is full. After any call,
// pointers into the array must be taken again.
i32 DoMemoryAlloc(void **array, u16 *capacity, u16 count, u32 elementSize, u16 initialCount,
                  u16 growBy) {
  if (!*array) {
    *capacity = initialCount;
    *array = AllocateZeroed(u64(initialCount) * elementSize);
    AssertAllocated(*array, __LINE__);
    return 0;
  }
  if (count != *capacity) return 0;
  if (*capacity >= kMaxRecords) {
    WriteFormatNumToLog("Array of %d records is full\n", *capacity);
    return kTdfGrammarError;
  }
  // The last growth stops at the 16-bit limit.
  u32 grown = u32(*capacity) + growBy;
  // For example, 65530 records with growBy 10 grow to 65535, not 65540, which would wrap in the
  // 16-bit capacity.
  if (grown > kMaxRecords) grown = kMaxRecords;
  void *block = realloc(*array, u64(*capacity) * elementSize, u64(grown) * elementSize);
  AssertAllocated(block, __LINE__);
  *array = block;
  *capacity = u16(grown);
  return 1;
}

void DuplicateString(char **dst, const char *s) {
  u64 length = gCoreFunction->StringLength(s);
  // The old block is reused only if its present string is at least as long as the new one. After
  // "abcdef" was overwritten by "abc", a five-letter string gets a new block, because the true
  // size is not recorded.
  if (*dst && gCoreFunction->StringLength(*dst) < length) {
    gCoreFunction->FreeMemory(*dst);
    *dst = nullptr;
  }
  if (!*dst) *dst = static_cast<char *>(AllocateZeroed(length + 1));
  if (*dst) gCoreFunction->CopyString(*dst, s);
}

void StringList_AddString(StringList *list, const char *s) {
  if (DoMemoryAlloc(reinterpret_cast<void **>(&list->items), &list->capacity, list->count,
                    sizeof(char *), kStringListGrowBy, kStringListGrowBy) < 0)
    return;
  char *copy = nullptr;
  DuplicateString(&copy, s);
  // The count moves only after the copy exists, so a failed allocation leaves no empty entry
  // behind.
  if (!copy) return;
  list->items[list->count++] = copy;
}

u8 StringList_FindString(StringList *list, const char *s) {
  for (u16 i = 0; i < list->count; ++i)
    if (list->items[i] && gCoreFunction->CompareStrings(list->items[i], s) == 0) return 1;
  return 0;
}

// Compares just the first n characters: with n = 3, "abc" finds an item "abcd".
u8 StringList_FindStringLen(StringList *list, const char *s, i32 n) {
  for (u16 i = 0; i < list->count; ++i)
    if (list->items[i] && gCoreFunction->CompareStringsN(list->items[i], s, u64(n)) == 0) return 1;
  return 0;
}

// The result is in one shared buffer that the next call overwrites. An id of 0x1A gives
// "Vek-000000000000001A", 20 characters plus the terminator.
char *BoardID_Str(u64 id) {
  gCoreFunction->FormatString(sBoardID, sizeof sBoardID, "Vek-%016llX",
                              static_cast<unsigned long long>(id));
  return sBoardID;
}

// Checks this board against one or more groups, "{...}" or "!{...}", and adds add to *sum for the
// first group that fits, then stops; groups are thus alternatives. The return value is the offset
// from text at which the caller may read on.
i32 parseModelNameList(const char *text, u16 *sum, u16 add) {
  const u32 length = u32(gCoreFunction->StringLength(text));
  const char *board = g->boardId;
  const u16 boardLength = g->boardIdLength;
  auto clamp = [length](u64 position) { return i32(position < length ? position : length); };
  u32 pos = 0;
  bool first = true;
  for (;;) {
    while (pos < length && IsBlank(text[pos])) ++pos;
    if (pos >= length) return clamp(u64(pos) + boardLength);
    char c = text[pos];
    // The terminator itself is not consumed; the offset returned points at it.
    if (c == '\n' || c == '#' || c == ')' || (c == '/' && text[pos + 1] == '/')) return i32(pos);
    bool negated = c == '!' && text[pos + 1] == '{';
    if (negated) ++pos;
    // A run-mode code's list follows its "(" directly and is the only one.
    bool braced = text[pos] == '{';
    // Text without braces is accepted only as the first group; after a braced one it belongs to
    // whatever follows the list.
    if (!braced && !first) return i32(pos);
    if (braced) ++pos;
    const char close = braced ? '}' : ')';
    first = false;

    bool direct = false;
    u32 directAt = 0;
    MachineList *decided = nullptr;
    bool listHas = false;
    u32 listAt = 0;
    while (pos < length && text[pos] != close && text[pos] != '\n') {
      while (pos < length && IsBlank(text[pos])) ++pos;
      Entry entry{pos, 0};
      while (pos < length && text[pos] != ',' && text[pos] != '\t' && text[pos] != close &&
             text[pos] != '\n')
        ++pos;
      // Spaces inside an entry are kept and only those at its end are cut, as commas and tabs are
      // what separate entries.
      u32 end = pos;
      while (end > entry.start && text[end - 1] == ' ') --end;
      entry.length = end - entry.start;
      if (pos < length && (text[pos] == ',' || text[pos] == '\t')) ++pos;
      if (entry.length == 0) continue;
      if (!direct && BoardIsListed(text + entry.start, entry.length)) {
        direct = true;
        directAt = entry.start;
      }
      // The first entry that names a known machine list decides; later machine lists in the same
      // group are not consulted.
      if (!decided && entry.length > 8) {
        decided = MachineListNamed(text + entry.start, entry.length);
        if (decided) {
          listHas = BoardInList(decided->models.items, decided->models.count);
          listAt = entry.start;
        }
      }
    }
    if (pos < length && text[pos] == close) ++pos;

    if (gParsingGlobals && gParsingGlobals->parsingDebug) {
      char line[512];
      gCoreFunction->FormatString(
          line, sizeof line, "Did match = %d, want match = %d this machine = |%s| list = |%s|\n",
          direct ? 1 : 0, negated ? 0 : 1, board, text);
      WriteStringToLog(line);
    }
    if (!negated && (direct || listHas)) {
      *sum = u16(*sum + add);
      // For "AB,CD)" with the match at offset 3 and a boardIdLength of 2, this gives 3 + 2 + 1 =
      // 6, just past the ")".
      if (direct) return clamp(u64(directAt) + boardLength + 1);
      // nameLength already counts one extra character, which covers the separator: in
      // "{machine-lab}" the entry starts at 1, and 1 + 4 + 8 = 13 lies past the "}".
      return clamp(u64(listAt) + decided->nameLength + 8);
    }
    // A negated group fits only when the board matched neither directly nor through a machine
    // list.
    if (negated && !direct && !listHas) {
      *sum = u16(*sum + add);
      return clamp(u64(pos) + boardLength + 1);
    }
    if (!braced) return i32(pos);
  }
}

i32 SetupGroupOrder(u16 isSA, void *, ParseState *ps) {
  const char *section = isSA ? "group-propertiesSA" : "group-propertiesSE";
  i32 status = GetListFirstToken(ps, section);
  if (status != 0) return status;
  // Addresses of the fields, not their values, since PackageRecord replaces the array and its
  // capacity when it grows.
  TdfPackage **array = isSA ? &gTDFGlobal->saPackages : &gTDFGlobal->sePackages;
  u16 *count = isSA ? &gTDFGlobal->saPackageCount : &gTDFGlobal->sePackageCount;
  u16 *capacity = isSA ? &gTDFGlobal->saPackageCapacity : &gTDFGlobal->sePackageCapacity;
  bool namedInSection = false;

  while (ps->status == 0 && ps->boundaryChar != '}') {
    ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 0;
    ps->braceDepth = ps->angleDepth = 0;
    status = Pexa_GetNextToken(ps);
    if (status != 0) break;
    const char *token = ps->token.text;
    if (token[0] == 0 && ps->boundaryChar == '}') break;
    if (token[0] == 0) continue;
    if (token[0] == '/' && token[1] == '/') {
      SkipRestOfLine(ps);
      continue;
    }
    if (token[0] == '{' || (token[0] == '!' && token[1] == '{')) {
      u16 sum = 0;
      parseModelNameList(token, &sum, 1);
      // A list that does not fit the board, or that has no package name after it on the line,
      // drops the whole line.
      if (sum == 0 || ps->atEndOfLine) {
        SkipRestOfLine(ps);
        continue;
      }
      // The package name follows the list; the code below reads it through the same token pointer.
      status = Pexa_GetNextToken(ps);
      if (status != 0) break;
    }
    // The word has this meaning only before the section's first package; after that it is taken as
    // a package name.
    if (!isSA && !namedInSection && gCoreFunction->CompareStrings(token, "no-load-SE") == 0) {
      sNoLoadLoadSETests = 1;
      // Passes over the rest of the section by turns: finish the current line, then read the first
      // token of the next, until a "}" shows up.
      while (ps->status == 0 && !SectionClosed(ps)) {
        if (!ps->atEndOfLine) {
          SkipRestOfLine(ps);
        } else {
          ps->atEndOfLine = 0;
          Pexa_GetNextToken(ps);
        }
      }
      if (ps->currentChar == '}' && ps->boundaryChar != '}') GotoNextChar(ps);
      ps->boundaryChar = '}';
      break;
    }

    TdfPackage *record = PackageRecord(array, capacity, *count);
    if (!record) {
      status = kTdfGrammarError;
      break;
    }
    // A record an earlier line left unkept may hold that line's rules.
    free_XF_TDPackage(record);
    // Clearing comes after the release above; the other way round, the pointers to the old blocks
    // would be lost. It also wipes index, which is therefore set again.
    memset(record, 0, sizeof *record);
    record->index = *count;
    CopyToField(record->name, token);
    namedInSection = true;
    if (ps->atEndOfLine) {
      CopyToField(record->uiName.label, token);
    } else {
      status = Pexa_GetNextToken(ps);
      if (status == 0) status = getUIName(&record->uiName, ps, record->name);
      // A "}" that closed the package's own UI name must not be taken for the end of the section
      // by the loop condition.
      if (status == 0 && ps->atEndOfLine && ps->boundaryChar == '}') ps->boundaryChar = 0;
    }
    // SE packages are not counted while SE loading is off, so the next name reuses the same slot.
    if (isSA || !sNoLoadLoadSETests) ++*count;
    if (status != 0) break;
  }
  if (status == 0) status = ps->status;
  return status;
}

i32 XF_TDF_Setup() {
  // Does nothing once the SA array exists, so a repeated call cannot reset the counts of loaded
  // packages.
  if (!gTDFGlobal || gTDFGlobal->saPackages) return 0;
  TdfGlobals *t = gTDFGlobal;
  t->saPackageCount = t->sePackageCount = 0;
  PackageRecord(&t->saPackages, &t->saPackageCapacity, 0);
  PackageRecord(&t->sePackages, &t->sePackageCapacity, 0);
  return 0;
}

void free_UIName(PackageUIName *ui) {
  for (u32 i = 0; i < 2; ++i) {
    StringChangeList *list = &ui->lists[i];
    if (list->count && list->rules) gCoreFunction->FreeMemory(list->rules);
    list->rules = nullptr;
    list->count = list->capacity = 0;
  }
  ui->listCount = 0;
}

void free_XF_TDPackage(TdfPackage *p) {
  // Blocks held by the device and test records go first, while the arrays that point to them still
  // exist.
  for (u16 i = 0; i < p->deviceCount; ++i)
    if (p->devices[i].validTests) gCoreFunction->FreeMemory(p->devices[i].validTests);
  for (u16 i = 0; i < p->testCount; ++i)
    if (p->tests[i].deviceGroups) gCoreFunction->FreeMemory(p->tests[i].deviceGroups);
  void *blocks[] = {p->devices,     p->tests,     p->ranges,     p->binds,       p->preDialogs,
                    p->postDialogs, p->dontTests, p->preActions, p->postActions, p->preTestActions};
  for (void *block : blocks)
    if (block) gCoreFunction->FreeMemory(block);
  // Pointers and counts are reset because the record lives on: SetupGroupOrder calls this on a
  // slot before reusing it, and a second call then finds nothing to free.
  p->devices = nullptr;
  p->tests = nullptr;
  p->ranges = nullptr;
  p->binds = nullptr;
  p->preDialogs = p->postDialogs = nullptr;
  p->dontTests = nullptr;
  p->preActions = p->postActions = p->preTestActions = nullptr;
  p->deviceCount = p->deviceCapacity = p->testCount = p->testCapacity = 0;
  free_UIName(&p->uiName);
}

void XF_TDF_Finalize() {
  if (!gTDFGlobal) return;
  TdfGlobals *t = gTDFGlobal;
  // Walks the capacity and not the count, as a slot that was filled but not counted can still own
  // rules.
  for (u32 i = 0; t->saPackages && i < t->saPackageCapacity; ++i)
    free_XF_TDPackage(&t->saPackages[i]);
  for (u32 i = 0; t->sePackages && i < t->sePackageCapacity; ++i)
    free_XF_TDPackage(&t->sePackages[i]);
  if (t->saPackages) gCoreFunction->FreeMemory(t->saPackages);
  if (t->sePackages) gCoreFunction->FreeMemory(t->sePackages);
  t->saPackages = t->sePackages = nullptr;
  t->saPackageCount = t->saPackageCapacity = t->sePackageCount = t->sePackageCapacity = 0;
}

// On entry hint picks the first place to look; on success it holds the path that worked, on
// failure it is empty. The buffer needs room for kTdfHintSize characters.
i32 Load_TDF_Path(u32 *size, const char *name, char *hint) {
  const HostServiceTable *host = gCoreFunction;
  char first[kTdfHintSize];
  if (host->CompareStrings(hint, "root") == 0)
    CopyToField(first, name);
  else if (host->CompareStrings(hint, "local") == 0 && host->IsNetworkBoot())
    host->FormatString(first, sizeof first, "/Volumes/Velto/%s", name);
  else if (host->CompareStrings(hint, "local") == 0)
    CopyToField(first, name);
  else
    host->FormatString(first, sizeof first, "Velto.dmod\\Contents\\%s", name);

  // Tried in this order after the first choice, five attempts in all. A file called "x.tdf" is
  // looked for as "x.tdf", then under the bundle's Configs and Resources, then in "Configs".
  const char *const laterForms[] = {"%s", "Velto.dmod\\Contents\\Configs\\%s",
                                    "Velto.dmod\\Contents\\Resources\\%s", "Configs\\%s"};
  i32 foundButFailed = 0;
  i32 status = 0;
  for (u32 attempt = 0; attempt < 5; ++attempt) {
    if (attempt == 0)
      CopyToField(hint, kTdfHintSize, first);
    else
      host->FormatString(hint, kTdfHintSize, laterForms[attempt - 1], name);
    status = LoadFileUnCompressed(hint, size);
    if (status == 0) return 0;
    // Not found: no such local file, or the boot server had none to give.
    bool missing = u32(status) == kStatusNotFound || u32(status) == kStatusOutOfResources;
    // The first failure other than "not found" is remembered, so a file that exists but cannot be
    // loaded is not hidden by later attempts that find nothing.
    if (!missing && foundButFailed == 0) foundButFailed = status;
  }
  hint[0] = 0;
  return foundButFailed != 0 ? foundButFailed : status;
}

i32 Load_TDF(u32 *size, const char *name) {
  // Load_TDF_Path writes each path it tries into this buffer; the one that worked is not passed on
  // to the caller.
  char hint[kTdfHintSize] = {};
  return Load_TDF_Path(size, name, hint);
}

i32 XF_TDF_Initialize(const char *name) {
  u32 size = 0;
  i32 status = Load_TDF(&size, name);
  if (status != 0) return status;
  return XF_TDF_Init(0, g->currentFileText, size);
}

i32 XF_TDF_Init(i32 status, char *text, u32 length) {
  if (status != 0) return status;
  // An empty text is reported as a failure here, whereas LoadTDF reports success on reaching the
  // end of a text.
  if (!text || length == 0) return kEndOfText;
  ParseState ps;
  status = OpenTokenizer(&ps, text, length, kTdfSeparators);
  // Given a code of its own, so that a caller of XF_TDF_Initialize can tell a scanner that did not
  // open from a definition file that was not found.
  if (status != 0) return u32(status) == kStatusNotFound ? kTdfNoScanner : status;
  status = LoadTDF(&ps);
  // The tokenizer is closed whatever the parse returned; only a failed open leaves without this
  // step.
  CloseTokenizer(&ps);
  return status;
}
