// String-change rules, comparison tables, machine lists and dialog strings.
#include "StringRules.h"

#include "ModelRules.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "TextFields.h"

namespace {

// Grammar errors and full tables share this status; statuses of the tokenizer and negative ones of
// DoMemoryAlloc pass through to the caller unchanged.
constexpr i32 kGrammarError = -8505;
constexpr u64 kTablePrefixLength = 17;   // "comparison-table-"
constexpr u64 kMachinePrefixLength = 8;  // "machine-"
constexpr u16 kRuleGrowBy = 10;

const HostServiceTable *host() { return gCoreFunction; }

bool same(const char *a, const char *b) { return host()->CompareStrings(a, b) == 0; }
bool startsWith(const char *text, const char *prefix, u64 n) {
  return host()->CompareStringsN(text, prefix, n) == 0;
}
u64 length(const char *text) { return host()->StringLength(text); }

// Both depths restart at zero so that Parse_ChangeStringList can add braceDepth to its own depth
// after a read without counting earlier braces again.
i32 readToken(ParseState *ps) {
  ps->braceDepth = 0;
  ps->angleDepth = 0;
  return Pexa_GetNextToken(ps);
}

// Does nothing when the line has already ended, since a skip from there would swallow the
// following line. Setting atEndOfLine makes a second call harmless.
void skipRestOfLine(ParseState *ps) {
  if (ps->atEndOfLine) return;
  host()->SkipToEndOfLine(ps->scanner);
  getCurSpot(ps);
  ps->atEndOfLine = 1;
}

// The section readers call this before the first token of each line, because their loops test
// atEndOfLine and a value left from the line before would end them early.
void clearLineFlags(ParseState *ps) {
  ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 0;
}

// A heap copy of text (absent when the allocation fails).
char *heapText(const char *text) {
  // One byte more than the length is taken for the terminator: "abc" needs 4. The caller owns the
  // block.
  u64 n = length(text);
  char *copy = static_cast<char *>(host()->AllocateMemory(n + 1));
  if (!copy) return nullptr;
  for (u64 i = 0; i < n; ++i) copy[i] = text[i];
  copy[n] = 0;
  return copy;
}

// The scanned text and the scan position, read from the host scanner the
// way the tokenizer reads them.
const char *scannedText(const ParseState *ps, u32 *position) {
  // The scanner's first bytes are the text pointer; the position lies at 0x318 when sContext is 0
  // and at 0x314 otherwise. These offsets have to follow the host scanner's layout.
  const char *text;
  __builtin_memcpy(&text, ps->scanner, sizeof text);
  __builtin_memcpy(position, static_cast<const u8 *>(ps->scanner) + (sContext == 0 ? 0x318 : 0x314),
                   sizeof *position);
  return text;
}

// A value token ended at "," that closes an angle-bracket quote ("<"...")
// counts as ended at "<": the quote is searched backwards from two characters
// before the token, never past the start of the text.
void markQuotedLength(ParseState *ps) {
  u32 position = 0;
  const char *text = scannedText(ps, &position);
  u64 tokenLength = length(ps->token.text);
  // From here on start is at least 2, so the search begins at index 0 or later and the unsigned
  // lengths cannot make it negative.
  if (position < tokenLength + 3) return;
  // With <"ab", scanned up to position 6, the token ab has length 2 and start is 6 - 1 - 2 = 3.
  // The search begins at 1, finds the opening quote there and "<" at 0, so boundaryChar becomes
  // "<".
  i64 start = i64(position) - 1 - i64(tokenLength);
  for (i64 i = start - 2; i >= 0; --i) {
    if (text[i] != '"') continue;
    if (i > 0 && text[i - 1] == '<') ps->boundaryChar = '<';
    // Only the nearest quote decides; one without "<" before it leaves boundaryChar alone.
    return;
  }
}

// The text of a negated value: after the first double quote or "<" that
// follows the "!", without the token's last character; empty when there is
// no such quote or it is the last character.
void negatedValue(char *out, u64 size, const char *token) {
  out[0] = 0;
  u64 n = length(token);
  for (u64 i = 1; i < n; ++i) {
    if (token[i] != '"' && token[i] != '<') continue;
    u64 from = i + 1;
    if (from >= n) return;
    // For !"Mac" n is 6 and the quote is at 1, so from is 2 and take is 6 - 1 - 2 = 3, which
    // leaves Mac without its closing quote.
    u64 take = n - 1 - from;
    if (take >= size) take = size - 1;
    for (u64 k = 0; k < take; ++k) out[k] = token[from + k];
    out[take] = 0;
    return;
  }
}

// A "{" written alone at the end of the keyword's line is already met: the
// single character that ends a line stands in boundaryChar.
bool braceMet(const ParseState *ps) { return ps->atEndOfLine && ps->boundaryChar == '{'; }

// Reads the token of a section's opening brace unless it is already met.
i32 readOpeningBrace(ParseState *ps) { return braceMet(ps) ? 0 : readToken(ps); }

// One property's list read with nothing after the property.
void propertyAlone(StringChangeList *list) {
  // A count of 1 without rules stands for the bare property, so rules must be tested before count
  // is used as a number of rules.
  list->count = 1;
  list->rules = nullptr;
}

}  // namespace

// The current token becomes the label, then up to two properties are read through
// getStringChanges. listCount has to be 0 on entry, because both passes append at that index and
// the record holds two lists.
i32 getUIName(PackageUIName *ui, ParseState *ps, const char *defaultName) {
  if (ps->atEndOfLine) {
    CopyToField(ui->label, ps->token.text[0] ? ps->token.text : defaultName);
    return 0;
  }
  CopyToField(ui->label, ps->token.text);
  i32 status = readToken(ps);
  if (status != 0) return status;
  for (int pass = 0; pass < 2 && status == 0; ++pass) {
    if (pass == 1) {
      if (ps->atEndOfLine || ps->token.text[0] == 0) break;
      status = readToken(ps);
      if (status != 0) break;
    }
    if (ps->token.text[0] == 0 || startsWith(ps->token.text, "//", 2)) break;
    status = getStringChanges(ps, &ui->lists[ui->listCount]);
    // The list is counted even when reading it failed, so rules already allocated for it stay
    // reachable through ui.
    ++ui->listCount;
  }
  // The last token is used up; clearing it keeps the caller from reading it as something new.
  ps->token.text[0] = 0;
  return status;
}

i32 getStringChanges(ParseState *ps, StringChangeList *list) {
  // The property must be copied first, as the next read overwrites the token.
  CopyToField(list->property, ps->token.text);
  if (ps->atEndOfLine) {
    propertyAlone(list);
    return 0;
  }
  i32 status = readToken(ps);
  if (status != 0) return status;
  if (ps->token.text[0] == 0 && ps->atEndOfLine) {
    propertyAlone(list);
    return 0;
  }
  // The token just read is already the first rule's value, so the rule parser starts without
  // reading.
  return Parse_ChangeStrings(list, ps);
}

// The braces met with the first value give the starting depth. They are zeroed in ps because the
// list loop adds braceDepth itself and would count them twice. A depth of 0 reads no rules.
i32 Parse_ChangeStrings(StringChangeList *list, ParseState *ps) {
  i32 depth = ps->braceDepth;
  ps->braceDepth = 0;
  return Parse_ChangeStringList(list, ps, depth, 1);
}

// Each pass starts with a rule's first token already in ps and ends with one rule added; depth is
// the number of levels still open. Rules are appended to those the list holds, so a comparison
// table can call this repeatedly.
i32 Parse_ChangeStringList(StringChangeList *list, ParseState *ps, i32 depth, u8 allowTables) {
  i32 status = 0;
  while (status == 0 && depth > 0) {
    if (list->rules && list->count >= kMaxLookUpEntries) {
      WriteFormatStringToLog("Found too many string change rules for '%s'\n", list->property);
      return kGrammarError;
    }
    // Room is made before Parse_ChangeString writes to rules[count]. The block may move, so no
    // rule pointer may be kept across passes.
    i32 grew = DoMemoryAlloc(reinterpret_cast<void **>(&list->rules), &list->capacity, list->count,
                             sizeof(StringChangeRule), kRuleGrowBy, kRuleGrowBy);
    if (grew < 0) return grew;
    // A token ended by "{" only opens a level; the rule's value is the token after it.
    if (ps->boundaryChar == '{') {
      ++depth;
      status = readToken(ps);
      if (status != 0) break;
    } else {
      depth += ps->braceDepth;
    }
    status = Parse_ChangeString(list, ps, allowTables);
    if (status != 0) break;
    if (ps->boundaryChar == '}') --depth;
    // A rule ending in "}}" at depth 2 drops to 1 through boundaryChar and to 0 through nextChar.
    // Otherwise, when the list closes at the end of a line, the brace is wiped from boundaryChar,
    // or the loops of ReadInComparisonTable would take it as the end of their section.
    if (ps->nextChar == '}')
      --depth;
    else if (depth <= 0 && ps->atEndOfLine && ps->boundaryChar == '}')
      ps->boundaryChar = 0;
    if (depth > 0) {
      status = readToken(ps);
      // This has to happen before the next pass, where Parse_ChangeString takes "<" in
      // boundaryChar to mean that a number follows the value.
      if (status == 0 && ps->token.text[0] != 0 && ps->boundaryChar == ',') markQuotedLength(ps);
      // A "}" standing alone closes a level.
      if (status == 0 && ps->token.text[0] == 0 && ps->boundaryChar == '}') --depth;
    }
    // Counted only after the rule was read without error, so a rule that failed halfway stays
    // outside count.
    ++list->count;
  }
  if (!list->rules) list->count = 1;
  return status;
}

// Reads a value, a number if one follows, a replacement and up to two option words; a
// comparison-table reference takes the place of the first three. The rule is filled at index
// count, which the caller advances.
i32 Parse_ChangeString(StringChangeList *list, ParseState *ps, u8 allowTables) {
  if (!list->rules || list->count >= list->capacity) return kGrammarError;  // no room made
  StringChangeRule *rule = &list->rules[list->count];
  const char *token = ps->token.text;
  // Taken before any further read, since readToken clears angleDepth and the tokenizer moves on.
  bool lengthFollows = ps->boundaryChar == '<' || ps->angleDepth > 0;
  bool negated = token[0] == '!';
  rule->wantMatch = negated ? 0 : 1;

  i32 status = 0;
  // With no table loaded the token is treated as an ordinary value, so tables must be read before
  // the rules that refer to them.
  if (allowTables && gTDFGlobal->comparisonTableCount > 0 &&
      startsWith(token, "comparison-table-", kTablePrefixLength)) {
    i32 table = FindComparisonTable(token);
    if (table < 0) {
      WriteFormatStringToLog("Didn't find comparision-table for %s\n", token);
      return kGrammarError;
    }
    // Stored as index plus one: the first table becomes 1, which keeps it apart from 0.
    rule->tableRef = table + 1;
  } else {
    if (negated)
      negatedValue(rule->value, sizeof rule->value, token);
    else
      CopyToField(rule->value, token);
    if (lengthFollows) {
      status = readToken(ps);
      if (status != 0) return status;
      rule->number = u16(host()->StringToInteger(ps->token.text));
    }
    status = readToken(ps);
    if (status != 0) return status;
    CopyToField(rule->replacement, ps->token.text);
  }

  // Up to two option words.
  for (int option = 0; option < 2; ++option) {
    // A closing brace ends the rule; reading on would consume the next rule's first token.
    if (ps->boundaryChar == '}') break;
    status = readToken(ps);
    if (status != 0) return status;
    // An empty token or one that came with braces is no option word, and ends the rule without an
    // error.
    if (ps->token.text[0] == 0 || ps->braceDepth != 0) break;
    status = SetStringCmpValues(rule, ps);
    if (status != 0) return status;
  }
  return 0;
}

// Each word sets its own flag and clears none, so two different options on one rule add up.
i32 SetStringCmpValues(StringChangeRule *rule, ParseState *ps) {
  const char *word = ps->token.text;
  if (same(word, "append-val"))
    rule->appendVal = 1;
  else if (same(word, "property-val"))
    rule->propertyVal = 1;
  else if (same(word, "replace-result"))
    rule->replaceResult = 1;
  else {
    WriteFormatStringToLog("Found unexpected string change option: '%s'\n", word);
    return kGrammarError;
  }
  return 0;
}

i32 ReadInComparisonTable(ParseState *ps) {
  TdfGlobals *t = gTDFGlobal;
  if (t->comparisonTableCount >= kMaxLookUpEntries) {
    WriteFormatStringToLog("Found too many comparison tables; can't add '%s'\n", ps->token.text);
    return kGrammarError;
  }
  i32 grew =
      DoMemoryAlloc(reinterpret_cast<void **>(&t->comparisonTables), &t->comparisonTableCapacity,
                    t->comparisonTableCount, sizeof(ComparisonTable), 1, 1);
  if (grew < 0) return grew;
  // The table is counted before its body is read, so it stays in the global list even when parsing
  // fails later.
  ComparisonTable *table = &t->comparisonTables[t->comparisonTableCount++];
  // The name points into the token and must be copied before the brace is read.
  // "comparison-table-abc" has 20 characters, so the name is "abc" and nameLength, which includes
  // the terminator, is 4.
  const char *name =
      length(ps->token.text) > kTablePrefixLength ? ps->token.text + kTablePrefixLength : "";
  table->name = heapText(name);
  table->nameLength = u16(length(name) + 1);

  i32 status = readOpeningBrace(ps);
  while (status == 0 && ps->boundaryChar != '}') {
    clearLineFlags(ps);
    status = readToken(ps);
    while (status == 0 && ps->boundaryChar != '}') {
      if (same(ps->token.text, "//")) {
        skipRestOfLine(ps);
        break;
      }
      // Depth 1 stands for the table's own open brace, and the last argument stops a table from
      // referring to another table.
      if (ps->token.text[0] != 0) status = Parse_ChangeStringList(&table->rules, ps, 1, 0);
      if (status != 0 || ps->atEndOfLine || ps->boundaryChar == '}') break;
      status = readToken(ps);
    }
  }
  return status;
}

i32 ReadInMachineList(ParseState *ps) {
  TdfGlobals *t = gTDFGlobal;
  if (t->machineListCount >= kMaxLookUpEntries) {
    WriteFormatStringToLog("Found too many machine lists; can't add '%s'\n", ps->token.text);
    return kGrammarError;
  }
  i32 grew = DoMemoryAlloc(reinterpret_cast<void **>(&t->machineLists), &t->machineListCapacity,
                           t->machineListCount, sizeof(MachineList), 1, 1);
  if (grew < 0) return grew;
  MachineList *list = &t->machineLists[t->machineListCount++];
  const char *name =
      length(ps->token.text) > kMachinePrefixLength ? ps->token.text + kMachinePrefixLength : "";
  list->name = heapText(name);
  list->nameLength = u16(length(name) + 1);

  i32 status = readOpeningBrace(ps);
  while (status == 0 && ps->boundaryChar != '}' && ps->nextChar != '}') {
    clearLineFlags(ps);
    status = readToken(ps);
    if (status != 0) break;
    if (startsWith(ps->token.text, "//", 2))
      skipRestOfLine(ps);
    else if (ps->token.text[0] != 0)
      StringList_AddString(&list->models, ps->token.text);
    ps->braceDepth = 0;
  }
  return status;
}

// Success means boundaryChar holds "{"; the brace may come with either of the next two tokens.
i32 GetListFirstToken(ParseState *ps, const char *sectionName) {
  if (braceMet(ps)) return 0;
  for (int tries = 0; tries < 2; ++tries) {
    i32 status = readToken(ps);
    if (status != 0) return status;
    if (ps->boundaryChar == '{') return 0;
  }
  WriteFormatStringToLog("Didn't find begining brace for %s\n", sectionName);
  return kGrammarError;
}

// Only the length is checked here, to keep the pointer past the prefix inside the token; the
// caller has compared the prefix. Tables without a name are passed over, and the first of equal
// names wins.
i32 FindComparisonTable(const char *token) {
  const TdfGlobals *t = gTDFGlobal;
  if (length(token) < kTablePrefixLength) return -1;
  for (u16 i = 0; i < t->comparisonTableCount; ++i) {
    const char *name = t->comparisonTables[i].name;
    if (name && same(name, token + kTablePrefixLength)) return i;
  }
  return -1;
}

i32 FindMachineList(const char *token, i16 tokenLength) {
  const TdfGlobals *t = gTDFGlobal;
  if (tokenLength <= i16(kMachinePrefixLength) ||
      !startsWith(token, "machine-", kMachinePrefixLength))
    return -1;
  u64 nameLength = u64(tokenLength) - kMachinePrefixLength;
  for (u16 i = 0; i < t->machineListCount; ++i) {
    const MachineList *list = &t->machineLists[i];
    // The comparison below covers nameLength characters only, so without this test "machine-abc"
    // would also match a list named "abcd". For that token nameLength is 3 and the stored length
    // must be 4.
    if (!list->name || list->nameLength != nameLength + 1) continue;
    if (startsWith(list->name, token + kMachinePrefixLength, nameLength)) return i;
  }
  return -1;
}

// On entry *limit is the number of characters to look at, on return the index where the scan
// stopped. "a, b}" with limit 5 gives tokens at 0 and 3, each of length 1, and limit 4. Tokens
// point into text, which must outlive them.
void getMachineList(ListToken *tokens, u16 capacity, u16 *tokenCount, const char *text,
                    u16 *limit) {
  u16 n = 0;
  u16 i = 0;
  u16 end = *limit;
  while (i < end && text[i] != '}' && text[i] != ')' && text[i] != 0) {
    while (i < end && text[i] == ' ') ++i;
    if (i >= end || text[i] == '}' || text[i] == ')' || text[i] == 0) break;
    const char *start = text + i;
    u16 visible = 0;
    while (i < end && text[i] != ',' && text[i] != '\t' && text[i] != '}' && text[i] != ')' &&
           text[i] != 0) {
      // Spaces are not counted, so blanks before a comma do not lengthen the token.
      if (text[i] != ' ') ++visible;
      ++i;
    }
    // Tokens beyond capacity are dropped, but the scan goes on so that *limit still reaches the
    // end of the list.
    if (visible > 0 && n < capacity) tokens[n++] = {start, visible};  // empty fields are no tokens
    if (i < end && (text[i] == ',' || text[i] == '\t')) ++i;
  }
  *tokenCount = n;
  *limit = i;
}

// Returns 0 without a match. *listIndex is set as soon as the list is found, even when the board
// is not in it, so a caller can tell an unknown list (-1) from one that does not apply.
i32 MachineListMatch(const ListToken *token, i32 *listIndex) {
  *listIndex = -1;
  if (token->length <= kMachinePrefixLength) return 0;
  i32 index = FindMachineList(token->start, i16(token->length));
  if (index < 0) return 0;
  *listIndex = index;
  MachineList *list = &gTDFGlobal->machineLists[index];
  if (!BoardInList(list->models.items, list->models.count)) return 0;
  // For "machine-abc" this is 4 + 8 = 12, one more than the token's length because nameLength
  // includes the terminator.
  return list->nameLength + 8;
}

i32 AddDialogString(u16 *count, u16 *capacity, DialogString **entries, const DialogString *entry,
                    u16 growBy) {
  if (*count >= kMaxLookUpEntries) {
    WriteFormatStringToLog("Found too many dialog strings; can't add '%s'\n", entry->text);
    return kGrammarError;
  }
  // The array may move, which is why entries is passed by address; pointers into the old array
  // must not be kept.
  i32 grew = DoMemoryAlloc(reinterpret_cast<void **>(entries), capacity, *count,
                           sizeof(DialogString), growBy, growBy);
  if (grew < 0) return grew;
  (*entries)[*count] = *entry;
  ++*count;
  return 0;
}

// The first entry with the name wins. Null means either no array or no such name, and the text
// still belongs to the entries.
const char *GetEnumeratedString(const DialogString *entries, u16 count, const char *name) {
  if (!entries) return nullptr;
  for (u16 i = 0; i < count; ++i)
    if (same(entries[i].name, name)) return entries[i].text;
  return nullptr;
}
