// Dialog, action and query operands of a test-definition file, the dialog
// string lists and the using-package statement. Each reader takes the
// tokenizer at the token named below and returns the parse status: 0, -8505
// for a grammar error (logged), or the tokenizer's status.
#pragma once

#include "DialogRecords.h"
#include "Tokenizer.h"

struct TdfPackage;

// The dialog whose option word is the current token; form kDialogForm*.
i32 SetupDialog(ParseState *ps, i32 form, DialogSpec *d);
// The variation named after the form's prefix of word, or 0 (logged).
u16 FindDialogVariation(const char *word, i32 form);
// Message and title; the current token is the message word.
i32 getDialogMsgTitle(ParseState *ps, DialogSpec *d);
// Resolves a message, title or button word to an entry of a dialog string
// list, appending literal texts. 0 or -8505.
i32 AddLookUpNames(i16 *index, const char *word, const char *kindName, u8 enumerated, u16 *count,
                   u16 *capacity, DialogString **entries);
// Buttons, actions and option words after the message and title.
i32 parseDialogOptions(ParseState *ps, DialogSpec *d);
u16 mergeDialogType(const char *word);
u16 loopDialogType(const char *word);

// Reads one action word into ids[*count] (at most four).
i32 SetupAction(ParseState *ps, u8 *count, i16 *ids);
// The verb's id, or a custom action's negative id. Return 0.
i32 getActionType(i16 *id, const char *word);
i32 getTestQueryActionType(i16 *type, const char *word);
// -(index + 1) of word among the custom actions, appended when new; 0 when
// the list is full (logged).
i16 lookupCustomAction(const char *word);
// Parameters that follow an action word.
i32 SetupActionParameters(ParseState *ps, i16 id, ActionParameters *p);
// Reads one test-query action into list[*count] (at most four).
i32 SetupTestQueryAction(ParseState *ps, u8 *count, TestQueryAction *list);

// The set-button-names, set-dialog-descriptions and set-dialog-titles
// statements (enumerated: their ...Enumerated forms); the current token is
// the keyword.
i32 SetButtonNames(ParseState *ps, u8 enumerated);
i32 SetDialogDescriptions(ParseState *ps, u8 enumerated);
i32 SetDialogTitles(ParseState *ps, u8 enumerated);
i32 ReadStringList(ParseState *ps, u8 enumerated, u16 *count, u16 *capacity, DialogString **entries,
                   u16 growBy);

// The using-package statement; the current token is the keyword.
i32 SetupGroupDialogAction(ParseState *ps);
// dontTest entries; the current token is the option word.
i32 SetupDontTestAction(ParseState *ps, u16 *count, u16 *capacity, DontTestEntry **entries);
i32 Parse_DontTestAction(DontTestEntry *e, ParseState *ps);
// The bind data after bind-device-to's package name. Returns 0 (or the
// tokenizer's status).
i32 GetBindInfo(ParseState *ps, TdfPackage *bound);
// end-dialogaction, end-dialog and end-action are not supported: -1.
i32 SetupEndDialogAction(ParseState *ps, i32 kind);
