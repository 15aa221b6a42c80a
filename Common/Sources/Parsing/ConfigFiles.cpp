// The tool configuration file and the per-model key files.
//
// Both readers take a line's tokens in order through Parse_FindNextToken.
// Two tokens the tokenizer does not hand over are taken all the same: the
// text's last token, and a single character standing alone at a line's end
// (see IsEOL), so that a value counts however its line and the text end.
#include "ConfigFiles.h"

#include "FileLoading.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "TextFields.h"

namespace {

constexpr i32 kEndOfText = i32(kStatusOutOfResources);
constexpr u32 kVerboseDebugLevel = 15;
constexpr u32 kMaxWidth = 0xFFFF;

#if TOOL_PEXA
constexpr const char *kBundle = "Pexa";
#else
constexpr const char *kBundle = "Velto";
#endif

// A file's places after the name itself: the bundle's Contents and
// Contents\Resources folders (bundle name, then the name).
constexpr u32 kPlaceCount = 3;
constexpr const char *kBundleFolders[kPlaceCount - 1] = {
    "%s.dmod\\Contents\\%s",
    "%s.dmod\\Contents\\Resources\\%s",
};

constexpr const char *kMoreFilesMessage = "Found more config files (%s) than allowed (%d)\n";
constexpr const char *kMoreFileMessage = "Found more config file (%s) than allowed (%d)\n";

// Keys whose value names a file or an address: a cut value would name
// another one, so a value that does not fit is refused.
constexpr i32 kWholeValueKeys[] = {eKeyTdfName, eKeySplashScreenFile, eKeySplashScreenLoadingFile,
                                   eKeyRemoteHostIP, eKeyRemoteHostMAC};

bool Equal(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }
u64 Length(const char *text) { return gCoreFunction->StringLength(text); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Fits(i32 wanted, u64 size) { return wanted >= 0 && u64(wanted) < size; }

// The end of the text is no failure; every other status is.
bool AtEnd(const ParseState *ps) { return ps->status == kEndOfText && ps->atEndOfData; }
bool Failed(const ParseState *ps) { return ps->status != 0 && !AtEnd(ps); }

// Place 0 is the name itself, 1 and 2 the bundle's folders. false when the
// path does not fit out.
bool PlacePath(u32 place, const char *name, char *out, u64 size) {
  i32 wanted =
      place == 0 ? gCoreFunction->FormatString(out, size, "%s", name)
                 : gCoreFunction->FormatString(out, size, kBundleFolders[place - 1], kBundle, name);
  return Fits(wanted, size);
}

// Loads path through the host into a buffer the caller frees. false when it
// cannot be read.
bool LoadHostFile(const char *path, char **text, u32 *size) {
  void *data = nullptr;
  *size = 0;
  if (gCoreFunction->LoadFile(path, &data, size) != 0) return false;
  *text = static_cast<char *>(data);
  if (!data) *size = 0;
  return true;
}

// The first place of name that can be read, into a host buffer the caller
// frees. false when none can.
bool LoadFromPlaces(const char *name, char **text, u32 *size) {
  for (u32 place = 0; place < kPlaceCount; ++place) {
    char path[kPathBufferSize];
    if (PlacePath(place, name, path, sizeof path) && LoadHostFile(path, text, size)) return true;
  }
  return false;
}

// The tool configuration file: Velto through the file loader (the text is
// then currentFileText), Pexa through the host, its buffer in *owned for the
// caller to free. false when it is in none of its places.
bool LoadToolConfig(char **text, u32 *size, char **owned) {
  *owned = nullptr;
  char name[kPathBufferSize];
  gCoreFunction->FormatString(name, sizeof name, "Configs\\%s.config", kBundle);
#if TOOL_PEXA
  if (!LoadFromPlaces(name, text, size)) return false;
  *owned = *text;
  return true;
#else
  for (u32 place = 0; place < kPlaceCount; ++place) {
    char path[kPathBufferSize];
    if (!PlacePath(place, name, path, sizeof path)) continue;
    i32 status = LoadFileUnCompressed(path, size);
    // An empty file is there all the same: a configuration without entries.
    if (u32(status) == kStatusEmptyFile) *size = 0;
    if (status == 0 || u32(status) == kStatusEmptyFile) {
      *text = g->currentFileText;
      return true;
    }
  }
  return false;
#endif
}

// Whether the host can read the file; its buffer is freed at once.
bool CanLoad(const char *path) {
  char *text = nullptr;
  u32 size = 0;
  if (!LoadHostFile(path, &text, &size)) return false;
  if (text) gCoreFunction->FreeMemory(text);
  return true;
}

// Points "runtime-files" at the bundle folder that holds its test
// definitions, when they are not where it names. A value that is missing or
// too long, or a path that does not fit, leaves it as it is.
void FixRuntimeFiles() {
  const HostServiceTable *host = gCoreFunction;
  // One byte more than the value's room shows a value that does not fit it.
  char runtime[kRuntimeFilesSize + 2];
  memset(runtime, 0, sizeof runtime);
  if (host->GetEnvironmentValue("runtime-files", runtime, kRuntimeFilesSize + 1) != 0) return;
  if (Length(runtime) >= kRuntimeFilesSize) return;
  for (u32 place = 0; place < kPlaceCount; ++place) {
    char folder[kRuntimeFilesSize];
    char probe[kPathBufferSize];
    if (!PlacePath(place, runtime, folder, sizeof folder)) return;
    if (!Fits(host->FormatString(probe, sizeof probe, "%s\\Common\\master.tdf", folder),
              sizeof probe))
      return;
    if (!CanLoad(probe)) continue;
    if (place == 0) return;
    i32 status = host->SetEnvironmentValue("runtime-files", folder, u32(Length(folder) + 1));
    if (status != 0) WriteFormatNumToLog("Setting runtime-files failed (%x)\n", u32(status));
    return;
  }
}

// Copies text into a file or address field whole. A text that does not fit
// is refused with the log line of format, which shows shown and the room.
bool CopyWhole(char *field, u64 size, const char *text, const char *format, const char *shown) {
  if (Length(text) >= size) {
    WriteFormatStringNumToLog(format, shown, u32(size - 1));
    return false;
  }
  CopyToField(field, size, text);
  return true;
}

// Clears the four line flags and the file name met.
void StartLine(ParseState *ps) {
  ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 0;
  ps->configName[0] = 0;
}

bool IsCommentMark(const char *token) { return token[0] == '#'; }

// Reads the next token that is not empty, wherever it stands: true when one
// is current, the text's last token included; false at the end or on a failure.
bool ReadToken(ParseState *ps) {
  for (;;) {
    bool tokensLeft = !ps->atEndOfData;
    ps->token.text[0] = 0;
    i32 status = Pexa_GetNextToken(ps);
    if (status != 0) return status == kEndOfText && tokensLeft && TakeLastToken(ps);
    if (ps->token.text[0]) return true;
  }
}

// The single character the tokenizer leaves at the end of the line, made the
// current token and taken once.
bool TakeLineEndChar(ParseState *ps) {
  char single = LineEndChar(ps);
  if (!single) return false;
  // Left in boundaryChar, or at the scan position when the text ends on it.
  if (ps->boundaryChar == single)
    ps->boundaryChar = 0;
  else
    GotoNextChar(ps);
  ps->token.text[0] = single;
  ps->token.text[1] = 0;
  return true;
}

// Makes the next token of the current line current: true when there is one.
bool NextTokenOfLine(ParseState *ps) {
  if (!ps->atEndOfLine) {
    bool tokensLeft = !ps->atEndOfData;
    ps->token.text[0] = 0;
    Parse_FindNextToken(ps);
    if (ps->status == 0 && ps->token.text[0]) return true;
    if (ps->status == kEndOfText && tokensLeft && TakeLastToken(ps)) return true;
    if (Failed(ps)) return false;
  }
  return TakeLineEndChar(ps);
}

// The current token as the line's file name; one that does not fit
// configName leaves the line without a file name (logged).
bool MeetFileName(ParseState *ps) {
  ps->fileNameMet = 0;
  ps->configName[0] = 0;
  if (!CopyWhole(ps->configName, sizeof ps->configName, ps->token.text,
                 "Key file name (%s) is longer than %d characters and is not used\n",
                 ps->token.text))
    return false;
  ps->fileNameMet = 1;
  return true;
}

// Stores the file name met as the next entry's key file. Past the limit the
// entry is dropped with limitMessage; either way the line's file is settled.
void StoreConfigFile(ParseState *ps, const char *limitMessage) {
  ParsingGlobals *p = gParsingGlobals;
  ps->fileStored = 1;
  if (p->configCount >= kMachineNameCount) {
    WriteFormatStringNumToLog(limitMessage, ps->token.text, kMachineNameCount);
    return;
  }
  CopyToField(p->configFileNames[p->configCount], ps->configName);
  ++p->configCount;
}

// Machine names into their field: a text too long keeps the whole
// blank-separated names that fit.
void CopyMachineNames(char *field, u64 size, const char *names) {
  if (Length(names) < size) {
    CopyToField(field, size, names);
    return;
  }
  u64 keep = size - 1;
  if (names[keep] != ' ')
    while (keep > 0 && names[keep - 1] != ' ') --keep;
  while (keep > 0 && names[keep - 1] == ' ') --keep;
  gCoreFunction->CopyStringN(field, names, keep);
  WriteFormatStringNumToLog(
      "Machine names (%s) are longer than %d characters: the whole names that fit are kept\n",
      names, u32(size - 1));
}

// "TreatAsTDF": the rest of the text is test definitions. Returns 0 or the
// status of the set-up or the loader.
i32 ReadRestAsTestDefinitions(ParseState *ps) {
  if (!gTDFGlobal) return kEndOfText;
  i32 status = XF_TDF_Setup();
  if (status == 0) status = LoadTDF(ps);
  if (status != 0) return status;
  ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 1;
  return 0;
}

// One token of a configuration line; *namesMet is set once the line has its
// machine names.
void ConfigToken(ParseState *ps, bool *namesMet) {
  const char *token = ps->token.text;
#if TOOL_PEXA
  if (Equal(token, "*")) {
    Parse_MachineNames(ps);
    *namesMet = true;
    return;
  }
#endif
  if (Equal(token, "package-version")) {
    NextTokenOfLine(ps);  // the version, not kept
    return;
  }
  if (!*namesMet) {
    Parse_MachineNames(ps);
    *namesMet = true;
    return;
  }
  if (Equal(token, "OS"))
    Parse_FoundOS(ps);
  else if (Equal(token, "EFI"))
    Parse_FoundEFI(ps);
  else if (Equal(token, "DisableShutdown"))
    Parse_DisableShutdown(ps);
  else
    MeetFileName(ps);
}

i32 ReadConfigLines(ParseState *ps) {
  bool firstToken = true;
  while (ps->status == 0) {
    StartLine(ps);
    if (!ReadToken(ps)) continue;
    if (IsCommentMark(ps->token.text)) {
      SkipRestOfLine(ps);
      firstToken = false;
      continue;
    }
    if (firstToken && Equal(ps->token.text, "TEST")) gParsingGlobals->configTestFlag = 1;
    firstToken = false;
    bool namesMet = false;
    do {
      // The test definitions read the rest of the text.
      if (namesMet && Equal(ps->token.text, "TreatAsTDF")) return ReadRestAsTestDefinitions(ps);
      ConfigToken(ps, &namesMet);
      if (Failed(ps)) return ps->status;
    } while (NextTokenOfLine(ps));
    if (Failed(ps)) return ps->status;
    // A line without machine names (a package-version line) is no entry.
    if (namesMet) Parse_FoundEOL(ps);
  }
  return AtEnd(ps) ? 0 : ps->status;
}

// The decimal width of a value: optional blanks and sign, then digits, in
// 0 to 65535. false otherwise.
bool WidthValue(const char *text, u16 *width) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (!IsDigit(*text)) return false;
  u32 value = 0;
  for (; IsDigit(*text); ++text) {
    value = value * 10 + u32(*text - '0');
    if (value > kMaxWidth) return false;
  }
  if (negative && value != 0) return false;
  *width = u16(value);
  return true;
}

bool IsWholeValueKey(i32 id) {
  for (i32 key : kWholeValueKeys)
    if (key == id) return true;
  return false;
}

const KeyTableEntry *EntryWithId(const KeyTableEntry *table, u32 count, i32 id) {
  for (u32 i = 0; i < count; ++i)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

// The value (current token) of a key with a destination.
void ApplyValue(const KeyTableEntry *key, const char *value) {
  if (key->text) {
    if (key->id == eKeyPackageName && key->text[0]) return;
    if (IsWholeValueKey(key->id))
      CopyWhole(key->text, key->textSize, value,
                "Value of %s is longer than %d characters and is not used\n", key->name);
    else
      CopyToField(key->text, key->textSize, value);
    return;
  }
  if (key->number) {
    u16 width;
    if (WidthValue(value, &width))
      *key->number = width;
    else
      WriteFormatStringsToLog("Value of %s (%s) is not a width from 0 to 65535 and is not used\n",
                              key->name, value);
  }
}

}  // namespace

u32 GetModelKeyTable(KeyTableEntry *table) {
  ParsingGlobals *p = gParsingGlobals;
  // clang-format off
  const KeyTableEntry keys[kModelKeyCount] = {
      // name                              id                           text destination and its size                                   number
      {"application-name",                 eKeyApplicationName,         g->toolName,      sizeof g->toolName,                          nullptr},
      {"application-aboutbox-name",        eKeyAboutBoxName,            g->aboutBoxName,  sizeof g->aboutBoxName,                      nullptr},
      {"application-aboutbox-title",       eKeyAboutBoxTitle,           g->aboutBoxTitle, sizeof g->aboutBoxTitle,                     nullptr},
      {"package-version",                  eKeyPackageVersion,          nullptr,          0,                                           nullptr},
      {"package-name",                     eKeyPackageName,             g->packageName,   sizeof g->packageName,                       nullptr},
      {"tdf-name-EFI",                     eKeyTdfName,                 p->tdfName,       sizeof p->tdfName,                           nullptr},
#if TOOL_PEXA
      {"SplashScreenFile-name-EFI",        eKeySplashScreenFile,        g->splashScreenFile,        sizeof g->splashScreenFile,        nullptr},
      {"SplashScreenLoadingFile-name-EFI", eKeySplashScreenLoadingFile, g->splashScreenLoadingFile, sizeof g->splashScreenLoadingFile, nullptr},
#endif
      {"set-var=",                         eKeySetVar,                  nullptr,          0,                                           nullptr},
      {"set-default-checkbox-width",       eKeyCheckboxWidth,           nullptr,          0,                                           &g->defaultCheckboxWidth},
      {"set-default-TabGroupBox-width",    eKeyTabGroupBoxWidth,        nullptr,          0,                                           &g->defaultTabGroupBoxWidth},
      {"set-max-window-width",             eKeyMaxWindowWidth,          nullptr,          0,                                           &g->maxWindowWidth},
      {"set-remote-host-IP",               eKeyRemoteHostIP,            p->remoteHostIP,  sizeof p->remoteHostIP,                      nullptr},
      {"set-remote-host-MAC",              eKeyRemoteHostMAC,           p->remoteHostMAC, sizeof p->remoteHostMAC,                     nullptr},
      {"no-overrides",                     eKeyNoOverrides,             nullptr,          0,                                           nullptr},
      {"turnOn-verbose-mode",              eKeyVerboseMode,             nullptr,          0,                                           nullptr},
      {"turnOn-ParsingDebugging",          eKeyParsingDebugging,        nullptr,          0,                                           nullptr},
      {"require-KROV",                     eKeyRequireKrov,             nullptr,          0,                                           nullptr},
      {"Tesk-SetENV",                      eKeyTeskSetEnv,              nullptr,          0,                                           nullptr},
  };
  // clang-format on
  memcpy(table, keys, sizeof keys);
  return kModelKeyCount;
}

i32 LoadConfigFiles() {
  if (!gParsingGlobals) return kEndOfText;
  char *text = nullptr;
  char *owned = nullptr;
  u32 size = 0;
  bool found = LoadToolConfig(&text, &size, &owned);
  FixRuntimeFiles();
  if (!found) return kStatusConfigMissing;
  i32 status = ReadToolConfigText(text, size);
  if (owned) gCoreFunction->FreeMemory(owned);
  return status;
}

i32 ReadToolConfigText(char *text, u32 length) {
  if (!gParsingGlobals) return kEndOfText;
  ParseState ps;
  i32 status = OpenTokenizer(&ps, text, length, kToolConfigSeparators);
  if (status != 0) return status;
  status = ReadConfigLines(&ps);
  CloseTokenizer(&ps);
  return status;
}

u8 modelMatch(const char *model, i16 entry) {
  ParsingGlobals *p = gParsingGlobals;
  if (!p || !model || !model[0] || entry < 0 || u16(entry) >= p->configCount) return 0;
  char *names = p->machineNames[entry];
  ParseState ps;
  if (OpenTokenizer(&ps, names, u32(Length(names)), " ") != 0) return 0;
  u8 found = 0;
  while (!found && ReadToken(&ps)) {
#if TOOL_PEXA
    if (Equal(ps.token.text, "*")) {
      CopyToField(g->packageName, g->servicePlanName);
      found = 1;
      break;
    }
#endif
    found = Equal(ps.token.text, model) ? 1 : 0;
  }
  CloseTokenizer(&ps);
  return found;
}

i32 ReadConfigruationFile() {
  ParsingGlobals *p = gParsingGlobals;
  if (!p || p->selectedConfig < 0 || p->selectedConfig >= i32(p->configCount))
    return kStatusConfigMissing;
  char *text = nullptr;
  u32 size = 0;
  if (!LoadFromPlaces(p->configFileNames[p->selectedConfig], &text, &size))
    return kStatusConfigMissing;
  i32 status = ReadModelKeyText(text, size);
  if (text) gCoreFunction->FreeMemory(text);
  return status;
}

i32 ReadModelKeyText(char *text, u32 length) {
  if (!gParsingGlobals) return kEndOfText;
  ParseState ps;
  i32 status = OpenTokenizer(&ps, text, length, kModelKeySeparators);
  if (status != 0) return status;
  while (ps.status == 0) {
    StartLine(&ps);
    if (!ReadToken(&ps)) continue;
    if (IsCommentMark(ps.token.text)) {
      SkipRestOfLine(&ps);
      continue;
    }
    do {
      CheckForEnvVariables(&ps);
    } while (!Failed(&ps) && NextTokenOfLine(&ps));
  }
  status = AtEnd(&ps) ? 0 : ps.status;
  CloseTokenizer(&ps);
  return status;
}

void CheckForEnvVariables(ParseState *ps) {
  KeyTableEntry table[kModelKeyCount];
  u32 count = GetModelKeyTable(table);
  i32 id = FindEnvToken(ps, table, i32(count));
  switch (id) {
    case eKeyNone:
      return;
    case eKeyNoOverrides:
      gParsingGlobals->noOverrides = 1;
      return;
    case eKeyVerboseMode:
      g->debugLevel = kVerboseDebugLevel;
      gCoreFunction->SetDebugLevel(kVerboseDebugLevel);
      return;
    case eKeyParsingDebugging:
      gParsingGlobals->parsingDebug = 1;
      return;
    default:
      break;
  }
  const KeyTableEntry *key = EntryWithId(table, count, id);
  if (!key || !NextTokenOfLine(ps)) return;
  if (id == eKeyTeskSetEnv) {
    char name[sizeof ps->token.text];
    CopyToField(name, ps->token.text);
    i32 status = Parse_TeskSetENV(ps);
    if (status != 0 && status != kTeskSetEnvNoValue)
      WriteFormatStringNumToLog("Tesk-SetENV of %s failed (%x)\n", name, u32(status));
    return;
  }
  ApplyValue(key, ps->token.text);
}

i32 FindEnvToken(ParseState *ps, const KeyTableEntry *table, i32 count) {
  for (i32 i = 0; i < count; ++i)
    if (Equal(table[i].name, ps->token.text)) return table[i].id;
  return eKeyNone;
}

i32 Parse_TeskSetENV(ParseState *ps) {
  char name[sizeof ps->token.text];
  CopyToField(name, ps->token.text);
  if (!NextTokenOfLine(ps)) return kTeskSetEnvNoValue;
  const char *value = ps->token.text;
  return gCoreFunction->SetEnvironmentValue(name, value, u32(Length(value) + 1));
}

void Parse_MachineNames(ParseState *ps) {
  ParsingGlobals *p = gParsingGlobals;
  if (p->configCount >= kMachineNameCount) return;
  CopyMachineNames(p->machineNames[p->configCount], sizeof p->machineNames[0], ps->token.text);
}

void Parse_FoundOS(ParseState *ps) {
  if (ps->osMark) {
    ps->status = kConfigSecondOsMark;
    return;
  }
  if (ps->fileNameMet) {
    if (ps->fileStored) {
      ps->status = kConfigFileAlreadyStored;
      return;
    }
    StoreConfigFile(ps, kMoreFilesMessage);
  }
  if (!NextTokenOfLine(ps)) {
    if (!Failed(ps)) ps->status = kConfigNoFollowingToken;
    return;
  }
  ps->osMark = 1;
}

void Parse_FoundEFI(ParseState *ps) {
  if (ps->fileStored) {
    ps->status = kConfigFileAlreadyStored;
    return;
  }
  if (ps->fileNameMet) {
    if (ps->osMark) {
      ps->status = kConfigEfiAfterOsMark;
      return;
    }
    ps->osMark = 1;
  }
  if (!NextTokenOfLine(ps)) {
    if (!Failed(ps)) ps->status = kConfigNoFollowingToken;
    return;
  }
  if (MeetFileName(ps)) StoreConfigFile(ps, kMoreFilesMessage);
}

void Parse_FoundEOL(ParseState *ps) {
  if (ps->fileStored && ps->osMark) return;
  if (!ps->fileNameMet) {
    ps->status = kConfigNoFileName;
    return;
  }
  if (ps->fileStored) return;
  StoreConfigFile(ps, kMoreFileMessage);
}

void Parse_DisableShutdown(ParseState *) {}
