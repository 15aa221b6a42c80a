// String-change rules, comparison tables, machine lists and dialog strings of
// a test-definition file. The readers take the tokenizer at the token named
// below and return the parse status: 0, -8505 for a grammar error (logged),
// or the tokenizer's status.
#pragma once

#include "DialogRecords.h"
#include "Tokenizer.h"

// The label part of a group-properties line; the current token is the label.
i32 getUIName(PackageUIName *ui, ParseState *ps, const char *defaultName);
// One property and its rules; the current token is the property.
i32 getStringChanges(ParseState *ps, StringChangeList *list);
// The rule list after a property, comparison-table references allowed.
i32 Parse_ChangeStrings(StringChangeList *list, ParseState *ps);
i32 Parse_ChangeStringList(StringChangeList *list, ParseState *ps, i32 depth, u8 allowTables);
// One rule into list->rules[list->count]; the caller counts it.
i32 Parse_ChangeString(StringChangeList *list, ParseState *ps, u8 allowTables);
// One option word of a rule.
i32 SetStringCmpValues(StringChangeRule *rule, ParseState *ps);
// A comparison-table- or machine- section; the current token is its keyword.
i32 ReadInComparisonTable(ParseState *ps);
i32 ReadInMachineList(ParseState *ps);
// Reads up to two tokens to reach a section's "{"; -8505 (logged) otherwise.
i32 GetListFirstToken(ParseState *ps, const char *sectionName);

// Index of the comparison table named after the 17-character prefix of
// token, or -1.
i32 FindComparisonTable(const char *token);
// Index of the machine list named by "machine-" + name (length characters),
// or -1.
i32 FindMachineList(const char *token, i16 length);
// Splits a model-list text into at most capacity tokens; *tokenCount gets the
// tokens found, *length gives the characters that may be examined and gets
// the characters consumed.
void getMachineList(ListToken *tokens, u16 capacity, u16 *tokenCount, const char *text,
                    u16 *length);
// 0 when token names no machine list or the list lacks this machine's board
// identifier; else the list's nameLength + 8. *listIndex: the list, or -1.
i32 MachineListMatch(const ListToken *token, i32 *listIndex);
// Appends a copy of entry, growing the array by growBy. 0, or -8505 (logged)
// when the array is full.
i32 AddDialogString(u16 *count, u16 *capacity, DialogString **entries, const DialogString *entry,
                    u16 growBy);
// The text of the first entry named name, or null.
const char *GetEnumeratedString(const DialogString *entries, u16 count, const char *name);
