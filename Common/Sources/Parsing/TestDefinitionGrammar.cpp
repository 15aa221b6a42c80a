// The test-definition grammar: statements, TEST lines and their options.
#include "TestDefinitionGrammar.h"

#include "DialogGrammar.h"
#include "StringRules.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "TextFields.h"

// Turns test-definition text into package and test records, one statement at a time. LoadTDF reads
// a line's first token and hands it to RunStatement, which either fills a TEST record through
// ReadTestLine or passes the line to a section, dialog or list reader. ReadTestLine collects the
// fixed fields and options in one scratch record, and AddTest copies it into its package. Packages
// must be defined before the TEST lines that name them, because the look-up creates none. The
// readers share the ParseState, whose atEndOfLine and status decide when a line and the text end.
u8 sNoLoadLoadSETests;

namespace {

// The same status stands for the end of the text and for a failed allocation, so where it arises
// matters: LoadTDF turns it into success only after its statement loop.
constexpr i32 kEndOfText = i32(kStatusOutOfResources);
constexpr u32 kKindSA = FourCC("SA__");
constexpr u32 kKindSE = FourCC("SE__");
constexpr u32 kKindUA = FourCC("UA__");
constexpr u32 kKindUE = FourCC("UE__");
constexpr u32 kCodeOS = FourCC("OS__");
constexpr const char *kSectionSA = "group-propertiesSA";
constexpr const char *kSectionSE = "group-propertiesSE";

// NextField: the field was the text's last token.
constexpr i32 kLastToken = 1;
// Scratch room for an option value that is read and not kept.
constexpr u32 kOptionValueSize = 256;

// The previous TEST line's package, by index: the arrays move when they grow.
struct PackageCache {
  i32 index;  // -1: none
  u32 kind;
  char name[260];
};

bool Equal(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }
bool StartsWith(const char *text, const char *prefix, u64 n) {
  return gCoreFunction->CompareStringsN(text, prefix, n) == 0;
}
bool IsComment(const char *t) { return (t[0] == '/' && t[1] == '/') || t[0] == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSEKind(u32 kind) { return kind == kKindSE || kind == kKindUA || kind == kKindUE; }

void ClearLine(ParseState *ps) {
  // atEndOfLine has to be cleared before a new line is read; while it is set, Parse_FindNextToken,
  // ReadOperand and SkipRestOfLine return without reading.
  ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 0;
  ps->braceDepth = ps->angleDepth = 0;
}

// The next field of a TEST line: 0, kLastToken, or the tokenizer's status.
i32 NextField(ParseState *ps) {
  i32 status = ReadGrammarToken(ps);
  // ReadGrammarToken hands over the final token with status 0, so atEndOfData is what tells it
  // apart from a token with more text behind it.
  return status == 0 && ps->atEndOfData ? kLastToken : status;
}

bool IsSeparator(char c) {
  // The scanner splits on both sets: one is given when it is opened, the other is added at the
  // start of LoadTDF.
  const char *const sets[] = {kTdfSeparators, kTdfGrammarSeparators};
  for (const char *set : sets)
    for (const char *s = set; *s; ++s)
      if (*s == c) return true;
  return false;
}

// A character that can be a value on its own: printable, not blank, no
// separator and no comment mark.
bool IsValueChar(char c) { return c > ' ' && c < 0x7F && c != '#' && !IsSeparator(c); }

// The value written after an option on its line, copied into value: the next
// token, or the single character that ends the line. Without one the option
// is ignored: logged, false.
bool OptionValue(ParseState *ps, const char *option, const TdfTest *test, char *value, u64 size) {
  char single = LineEndChar(ps);
  if (single) {
    char one[2] = {single, 0};
    CopyToField(value, size, one);
    return true;
  }
  // ReadOperand does not read past an ended line, so the next line's keyword cannot be taken as
  // this option's value.
  if (ReadOperand(ps) == 0 && ps->token.text[0]) {
    CopyToField(value, size, ps->token.text);
    return true;
  }
  WriteFormatStringsToLog("%s of test '%s' has no value\n", option, test->name);
  return false;
}

// The pointer is worked out anew on each call and holds only until the package array grows again.
TdfPackage *CachedPackage(const PackageCache *cache) {
  if (cache->index < 0) return nullptr;
  return cache->kind == kKindSA ? &gTDFGlobal->saPackages[cache->index]
                                : &gTDFGlobal->sePackages[cache->index];
}

// An action word and, for the kinds that take them, its parameters.
i32 ActionWithParameters(ParseState *ps, u8 *count, i16 *ids, ActionParameters *params) {
  u8 before = *count;
  i32 result = SetupAction(ps, count, ids);
  // An unchanged count means that no action was stored, so there is no parameter slot to fill.
  if (result != 0 || *count == before) return result;
  // An action and its parameters share one index: the entry just added is at count - 1 in both
  // arrays.
  ActionParameters *p = &params[*count - 1];
  if (!ps->atEndOfLine) return SetupActionParameters(ps, ids[*count - 1], p);
  char single = LineEndChar(ps);
  // A lone digit that ends the line is the whole parameter: '7' gives number 7. Without a digit,
  // number keeps its value.
  if (IsDigit(single)) p->number = single - '0';
  return 0;
}

// The option words that set a flag: 1 when word was one.
bool ApplyFlagOption(TdfTest *test, const char *word) {
  // The three launch words write the same field, so the last one on the line wins.
  if (Equal(word, "test-checkbox-off"))
    test->testOff = 1;
  else if (Equal(word, "launch-run-test"))
    test->startupMode = kStartupLaunchRunTest;
  else if (Equal(word, "launch-run"))
    test->startupMode = kStartupLaunchRun;
  else if (Equal(word, "launch-run-EchoAfterClear"))
    test->startupMode = kStartupLaunchRunEchoAfterClear;
  else
    return false;
  return true;
}

// One option; the current token is its word.
i32 ApplyOption(ParseState *ps, TdfTest *test) {
  // Reading an operand replaces the current token, so each branch returns without comparing word
  // again, and OptionValue is given the option's name as a literal.
  const char *word = ps->token.text;
  if (StartsWith(word, "pre-dialog", 10)) return SetupDialog(ps, kDialogFormPre, &test->preDialog);
  // Only the first ten characters are compared, so a longer word that begins this way also selects
  // the post-test dialog.
  if (StartsWith(word, "post-dialo", 10))
    return SetupDialog(ps, kDialogFormPost, &test->postDialog);
  if (Equal(word, "pre-action")) return SetupAction(ps, &test->preActionCount, test->preActions);
  if (Equal(word, "preTest-action"))
    return ActionWithParameters(ps, &test->preTestActionCount, test->preTestActions,
                                test->preTestParams);
  if (Equal(word, "post-action"))
    return ActionWithParameters(ps, &test->postActionCount, test->postActions, test->postParams);
  if (Equal(word, "testQuery-action"))
    return SetupTestQueryAction(ps, &test->testQueryCount, test->testQueries);
  if (StartsWith(word, "testQuery-dialog", 16))
    return SetupDialog(ps, kDialogFormTestQuery, &test->testQueryDialog);
  if (ApplyFlagOption(test, word)) return 0;
  if (Equal(word, "remote-test-timeout")) {
    // The value is read only to get it out of the way; left in place, it would come back as the
    // next option and end up in extraText.
    char ignored[kOptionValueSize];
    OptionValue(ps, "remote-test-timeout", test, ignored, sizeof ignored);
    return 0;
  }
  if (Equal(word, "set-loop-count")) {
    // The count is a single digit that ends the line, so it ranges from 0 to 9; otherwise
    // loopCount stays as it was.
    char single = LineEndChar(ps);
    if (IsDigit(single))
      test->loopCount = u32(single - '0');
    else
      WriteFormatStringToLog("set-loop-count of test '%s' has no digit\n", test->name);
    return 0;
  }
  if (Equal(word, "checkbox-test-name")) {
    // Read into a local first, so that an option without a value leaves the checkbox name that
    // ReadTestLine took from the test's name.
    char name[sizeof test->checkboxName];
    if (OptionValue(ps, "checkbox-test-name", test, name, sizeof name))
      CopyToField(test->checkboxName, name);
    return 0;
  }
  if (Equal(word, "do-result-code")) return SetupResultCode(ps, test);
  // A word that matches no option is kept as the extra text; a later one on the same line replaces
  // it.
  if (word[0]) CopyToField(test->extraText, word);
  return 0;
}

// The fields of a TEST line after the keyword, then the package.
i32 ReadTestLine(ParseState *ps, PackageCache *cache, TdfTest *test) {
  char packageName[260];
  enum { kPackage, kMode, kCode, kKind, kNumber, kSelector, kName, kDescription };
  // The fields have a fixed order, and each must be read even if it is not needed. Returning 0
  // early drops the line and lets the load go on; another result fails the statement.
  for (i32 field = kPackage; field <= kDescription; ++field) {
    i32 status = NextField(ps);
    if (status != 0 && status != kLastToken) return status;
    const ScannerToken &token = ps->token;
    switch (field) {
      case kPackage:
        CopyToField(packageName, token.text);
        break;
      case kMode:
        // The mode is checked before the code and the kind, so a line for another mode can neither
        // stop the load with OS__ nor fail on an unknown kind.
        if (!ModeCanRun(token.text)) {
          SkipRestOfLine(ps);
          return 0;
        }
        CopyToField(test->modeText, token.text);
        break;
      case kCode:
        // The code is compared as a number: token.value against the packed four letters from
        // FourCC.
        test->code3 = u32(token.value);
        if (test->code3 == kCodeOS) return kTdfStopOS;
        break;
      case kKind:
        test->kindCode = u32(token.value);
        if (test->kindCode == kKindSA) {
          CopyToField(test->group, "SA");
        } else if (IsSEKind(test->kindCode)) {
          CopyToField(test->group, "SE");
          if (sNoLoadLoadSETests) {
            SkipRestOfLine(ps);
            return 0;
          }
        } else {
          // An unknown kind fails the statement, after which LoadTDF runs no more of them. A
          // package that was not defined, further down, costs only its own line.
          gCoreFunction->DebugPrint("Expectin 'SA__' etc, but found '%s'\n", token.text);
          return kTdfGrammarError;
        }
        break;
      case kNumber:
        test->testNumber = u32(token.value);
        break;
      case kSelector:
        CopyToField(test->selector, token.text);
        break;
      case kName:
        CopyToField(test->name, token.text);
        CopyToField(test->checkboxName, token.text);
        break;
      case kDescription:
        CopyToField(test->description, token.text);
        break;
    }
    // A line that ends before its description is not a test.
    if (field < kDescription && (status == kLastToken || ps->atEndOfLine)) {
      WriteFormatStringToLog("TEST line for package '%s' ends before its description\n",
                             packageName);
      // Hitting the end of the text here is passed up as such, so LoadTDF finishes normally; a
      // line that is merely short is dropped and the next one is read.
      return status == kLastToken ? kEndOfText : 0;
    }
  }

  i32 result = 0;
  // Options are read before the package is looked up, and their result is held back until the test
  // is added. A text that ends within the options yields the end status here, yet its last test
  // must still be stored.
  if (ps->status == 0 && !ps->atEndOfLine) result = GetTestExtras(ps, CachedPackage(cache), test);

  TdfPackage *package = nullptr;
  // Consecutive tests of one package skip the name search. Kind is compared as well, since an SA
  // and an SE package may have the same name.
  if (cache->index >= 0 && cache->kind == test->kindCode && Equal(cache->name, packageName)) {
    package = CachedPackage(cache);
  } else {
    package = FindPackage(test->kindCode, packageName);
    // A failed look-up stores -1, so the next line searches again and logs its own message.
    cache->index = package ? i32(package->index) : -1;
    cache->kind = test->kindCode;
    CopyToField(cache->name, packageName);
  }
  if (!package) {
    WriteFormatStringsToLog(test->kindCode == kKindSA
                                ? "Found 'SA__' test '%s' for package '%s', but that package "
                                  "wasn't defined\n"
                                : "Found 'SE__' test '%s' for package '%s', but that package "
                                  "wasn't defined\n",
                            test->name, packageName);
    SkipRestOfLine(ps);
    return result;
  }
  // AddTest copies the record, which leaves the scratch test free for the next TEST line.
  i32 added = AddTest(package, test);
  if (added != 0) return added;
  SkipRestOfLine(ps);
  return result;
}

// One statement; the current token is its keyword. keywordEndsLine: the
// keyword stood alone on its line.
i32 RunStatement(ParseState *ps, PackageCache *cache, TdfTest *test, bool keywordEndsLine) {
  const char *keyword = ps->token.text;
  // The statement sees the line's true end: a section's "{" may end it.
  if (keywordEndsLine) ps->atEndOfLine = 1;
  if (Equal(keyword, "TEST")) {
    // TEST alone on its line has no fields; going on would read them from the following line.
    if (keywordEndsLine) return 0;
    // Cleared for each TEST line, because options are optional and the previous test's values
    // would otherwise carry over.
    memset(test, 0, sizeof *test);
    return ReadTestLine(ps, cache, test);
  }
  if (Equal(keyword, "using-package")) return SetupGroupDialogAction(ps);
  if (Equal(keyword, "end-dialogaction")) return SetupEndDialogAction(ps, 0);
  if (Equal(keyword, "end-dialog")) return SetupEndDialogAction(ps, 1);
  if (Equal(keyword, "end-action")) return SetupEndDialogAction(ps, 2);
  if (Equal(keyword, "set-button-names")) return SetButtonNames(ps, 0);
  if (Equal(keyword, "set-button-namesEnumerated")) return SetButtonNames(ps, 1);
  if (Equal(keyword, "set-dialog-descriptions")) return SetDialogDescriptions(ps, 0);
  if (Equal(keyword, "set-dialog-descriptionsEnumerated")) return SetDialogDescriptions(ps, 1);
  if (Equal(keyword, "set-dialog-titles")) return SetDialogTitles(ps, 0);
  if (StartsWith(keyword, "comparison-table-", 17)) return ReadInComparisonTable(ps);
  if (StartsWith(keyword, "machine-", 8)) return ReadInMachineList(ps);
  if (Equal(keyword, "set-dialog-titlesEnumerated")) return SetDialogTitles(ps, 1);
  if (Equal(keyword, kSectionSA) || Equal(keyword, kSectionSE)) {
    // The section adds records to its array, so the next TEST line looks its package up afresh.
    cache->index = -1;
    return SetupGroupOrder(Equal(keyword, kSectionSA) ? 1 : 0, nullptr, ps);
  }
  // Comments arrive here too, since they match no keyword; unknown statements are passed over
  // without a message.
  SkipRestOfLine(ps);
  return 0;
}

}  // namespace

u8 TakeLastToken(ParseState *ps) {
  char *t = ps->token.text;
  if (!ps->atEndOfData || !t[0] || IsComment(t)) return 0;
  // Trimming stops at one character, so a token made up of blanks keeps its first one.
  u32 n = u32(gCoreFunction->StringLength(t));
  while (n > 1 && (t[n - 1] == ' ' || t[n - 1] == '\r')) --n;
  t[n] = 0;
  ConvertEscapes(t, i32(n));
  return 1;
}

void Parse_FindNextToken(ParseState *ps) {
  if (ps->atEndOfLine) return;
  char c = 0;
  ps->status = gCoreFunction->GetSeparator(ps->scanner, &c);
  if (ps->status != 0) return;
  if (c == '\n') {
    ps->atEndOfLine = 1;
    return;
  }
  if (c == '#') {
    SkipRestOfLine(ps);
    return;
  }
  // An empty field gives an empty token with status 0, so reading goes on until there is text, the
  // line ends or the status changes.
  do {
    ps->braceDepth = ps->angleDepth = 0;
    Pexa_GetNextToken(ps);
  } while (ps->status == 0 && !ps->token.text[0] && !ps->atEndOfLine);
}

void SkipRestOfLine(ParseState *ps) {
  if (ps->atEndOfLine) return;
  gCoreFunction->SkipToEndOfLine(ps->scanner);
  getCurSpot(ps);
  // Marking the line as ended makes a second call do nothing; without the mark it would swallow
  // the next line.
  ps->atEndOfLine = 1;
}

i32 LoadTDF(ParseState *ps) {
  for (const char *s = kTdfGrammarSeparators; *s; ++s) {
    char one[2] = {*s, 0};
    ps->status = gCoreFunction->AddTokenSeparator(ps->scanner, one);
  }
  sNoLoadLoadSETests = 1;

  PackageCache cache;
  cache.index = -1;
  cache.kind = 0;
  cache.name[0] = 0;
  TdfTest *test = static_cast<TdfTest *>(gCoreFunction->AllocateMemory(sizeof(TdfTest)));
  // This return bypasses the mapping at the end of the function, so the caller sees a failure and
  // not a normal end of text.
  if (!test) return kEndOfText;
  memset(test, 0, sizeof *test);
  i32 result = 0;
  while (ps->status == 0) {
    ClearLine(ps);
    Pexa_GetNextToken(ps);
    // After a failed statement the rest of the text is read and ignored.
    if (result != 0 || ps->status != 0) continue;
    // A keyword alone on its line has already set atEndOfLine, which would keep the loop below
    // from running. The flag is cleared for that one pass, and RunStatement sets it again. A
    // comment alone on its line stays ended and is skipped.
    bool keywordEndsLine = ps->atEndOfLine && !IsComment(ps->token.text);
    if (keywordEndsLine) ps->atEndOfLine = 0;
    while (ps->status == 0 && !ps->atEndOfLine && result == 0) {
      // A statement may return before its line has ended; the next token on that line is then run
      // as a keyword of its own.
      result = RunStatement(ps, &cache, test, keywordEndsLine);
      keywordEndsLine = false;
      if (result != 0) {
        if (result != kEndOfText)
          WriteFormatStringNumToLog("Test definitions stop at '%s' (%d)\n", ps->token.text,
                                    u32(result));
        break;
      }
      ps->tokenPending = 0;
      Parse_FindNextToken(ps);
    }
    if (result == kTdfStopOS) break;
  }
  gCoreFunction->FreeMemory(test);

  if (result == kTdfStopOS) result = 0;
  // Reaching the end counts as success even after a failed statement, which was logged when it
  // failed: result -8505 with the end status gives 0.
  if (result == kEndOfText || ps->status == kEndOfText) {
    result = 0;
    ps->status = 0;
  }
  return result != 0 ? result : ps->status;
}

i32 ReadGrammarToken(ParseState *ps) {
  ps->braceDepth = ps->angleDepth = 0;
  // Once the end was met, the token left in the record is not taken again.
  bool tokensLeft = !ps->atEndOfData;
  i32 status = Pexa_GetNextToken(ps);
  // With a text that ends in "map-to-cancel", the first call gets the end status, trims the token
  // and returns 0. The next call finds tokensLeft false and reports the end, so the word is not
  // handed over twice.
  if (status == kEndOfText && tokensLeft && TakeLastToken(ps)) return 0;
  return status;
}

i32 ReadOperand(ParseState *ps) {
  if (ps->atEndOfLine) return kTdfNoOperand;
  return ReadGrammarToken(ps);
}

char LineEndChar(ParseState *ps) {
  // Fetched before GetNextChar moves on, because this is the character returned when the text ends
  // on it.
  char here = getCharOffset(0, ps);
  // Past the end of the text boundaryChar is the last token's own character.
  if (!ps->atEndOfLine || here == 0) return 0;
  if (IsValueChar(ps->boundaryChar)) return ps->boundaryChar;
  // With no newline after it, the text's last character is still to be read.
  if (ps->boundaryChar != '\n' && GetNextChar(ps) == 0 && IsValueChar(here)) return here;
  return 0;
}

i32 GetTestExtras(ParseState *ps, TdfPackage *, TdfTest *test) {
  i32 result = 0;
  // The text's last token is an option like any other; the end stops the loop.
  while (ps->status == 0 && !ps->atEndOfLine && result == 0) {
    // The reader's status stays in ps->status and is returned below, which is how the end of the
    // text reaches ReadTestLine.
    if (ReadGrammarToken(ps) != 0) break;
    result = ApplyOption(ps, test);
  }
  return result != 0 ? result : ps->status;
}

i32 SetupResultCode(ParseState *ps, TdfTest *test) {
  // The operands stand on the option's own line.
  i32 status = ReadOperand(ps);
  if (status == 0) {
    test->resultNumber = i32(gCoreFunction->StringToInteger(ps->token.text));
    status = ReadOperand(ps);
  }
  if (status != 0 || !ps->token.text[0]) {
    WriteStringToLog("Found do-result-code, but didn't find {<number>, <what to do string>}\n");
    // Setting ps->status as well ends LoadTDF's loop, so missing operands make the load fail. An
    // unknown word, below, only returns the error: the rest of the text is read and ignored.
    ps->status = kTdfGrammarError;
    return kTdfGrammarError;
  }
  if (Equal(ps->token.text, "no-show-error")) {
    test->resultAction = kResultNoShowError;
    return 0;
  }
  if (Equal(ps->token.text, "map-to-cancel")) {
    test->resultAction = kResultMapToCancel;
    return 0;
  }
  WriteFormatStringToLog("Found do-result-code, didn't find type that know about:'%s'\n",
                         ps->token.text);
  return kTdfGrammarError;
}

u8 ModeCanRun(const char *mode) {
  // No mode, an empty one, a bare pair of quotes and plain DIAG run whatever the mask is.
  if (!mode || !mode[0] || Equal(mode, "\"\"") || Equal(mode, "DIAG")) return 1;
  const u64 length = gCoreFunction->StringLength(mode);
  u16 sum = 0;
  u64 pos = 0;
  // Adds up the codes found and tests the sum against the mask. With mask 1, "OSVP" gives 1 & 1
  // and runs, while "DEPO" gives 2 & 1 = 0 and does not. Other characters are stepped over one at
  // a time.
  while (pos + 4 <= length) {
    u16 add;
    if (StartsWith(mode + pos, "DEPO", 4))
      add = 2;
    else if (StartsWith(mode + pos, "OSVP", 4) || StartsWith(mode + pos, "DIAG", 4))
      add = 1;
    else {
      ++pos;
      continue;
    }
    pos += 4;
    if (mode[pos] == '(') {
      ++pos;
      // A code with a list counts only if the list fits this board: the call adds to sum itself
      // and returns how far to move on.
      i32 advance = parseModelNameList(mode + pos, &sum, add);
      pos += u64(advance > 0 ? advance : 0);
      if (pos > length) pos = length;
    } else {
      sum = u16(sum + add);
    }
  }
  u32 mask = gParsingGlobals ? gParsingGlobals->runModeMask : 1;
  return (sum & mask) != 0 ? 1 : 0;
}

TdfPackage *FindPackage(u32 kind, const char *name) {
  if (!gTDFGlobal) return nullptr;
  TdfPackage *found = nullptr;
  if (kind == kKindSA)
    getPackge(&found, gTDFGlobal->saPackages, gTDFGlobal->saPackageCount, name, kSectionSA);
  else
    getPackge(&found, gTDFGlobal->sePackages, gTDFGlobal->sePackageCount, name, kSectionSE);
  return found;
}

i32 getPackge(TdfPackage **out, TdfPackage *array, u32 count, const char *name,
              const char *sectionName) {
  *out = nullptr;
  if (!array || count == 0) {
    WriteFormatStringsToLog("Found package (%s), but no '%s' were specified'\n", name, sectionName);
    return -2;
  }
  for (u32 i = 0; i < count; ++i) {
    // With duplicate names the first record wins, so tests never reach the later one.
    if (Equal(array[i].name, name)) {
      *out = &array[i];
      return 0;
    }
  }
  WriteFormatStringsToLog("Found package (%s) that wasn't specified in the '%s' section'\n", name,
                          sectionName);
  return -1;
}

i32 AddTest(TdfPackage *package, const TdfTest *test) {
  // Past the first records the array doubles: large files stay linear.
  u16 growBy = package->testCapacity > kTestGrowBy ? package->testCapacity : kTestGrowBy;
  // Capacity runs 10, 20, 40, 80 and so on. The array may move in this call, so slot is taken only
  // afterwards.
  i32 status = DoMemoryAlloc(reinterpret_cast<void **>(&package->tests), &package->testCapacity,
                             package->testCount, sizeof(TdfTest), kTestGrowBy, growBy);
  if (status < 0) return status;
  TdfTest *slot = &package->tests[package->testCount];
  memcpy(slot, test, sizeof *slot);
  // Numbers follow on from the package's previous test: 0, 1, 2 in the order of the lines.
  slot->sequenceNumber =
      package->testCount ? package->tests[package->testCount - 1].sequenceNumber + 1 : 0;
  ++package->testCount;
  return 0;
}
