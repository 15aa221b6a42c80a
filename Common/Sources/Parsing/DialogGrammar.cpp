// Dialog, action and query operands, the dialog string lists and the
// using-package statement of a test-definition file.
#include "DialogGrammar.h"

#include "StringRules.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "TextFields.h"

namespace {

// Turns the operands of test-definition lines into dialog, action, query, dontTest and bind
// records. Control enters at the package level through SetupGroupDialogAction, which finds the
// package and passes the rest of the line to the reader its option word calls for; the other entry
// points serve callers that already hold the record. Reading goes through one ParseState, whose
// current token each reader consumes before asking for the next. Dialogs hold indexes into the
// button, description and title lists of gTDFGlobal, so an enumerated list has to be read before a
// dialog uses its names. Custom actions likewise share one name table and are known by negative
// ids.
constexpr i32 kGrammarError = -8505;

// Action verbs; the id is the index + 1.
constexpr const char *kActionVerbs[] = {
    "eject",
    "inject",
    "restart",
    "shutdown",
    "delay",
    "beep",
    "waitForAnyKey",
    "batteryBelow",
    "batteryAbove",
    "batteryWarrantyNote",
    "offMirroring",
    "isCyclesConsumed",
    "offIRControlPressed",
    "onIRControlPressed",
    "NGDisplayMode_33_On",
    "NGDisplayMode_1_reset",
    "igModeSwitch",
    "egModeSwitch",
    "isDiskReady1",
    "isDiskReady2",
    "isDiskReady9",
    "isDiskReadyA",
    "isDiskReadyB",
    "isDiskReadyC",
};
constexpr i32 kActionVerbCount = sizeof kActionVerbs / sizeof kActionVerbs[0];

// Test-query words and their types (a numbering of their own).
struct QueryWord {
  const char *word;
  i16 type;
};
// These types must not be mixed with the ids from kActionVerbs: "delay" is 5 in both, but
// "waitForAnyKey" is 6 here and 7 there. An action verb absent from this table, such as "beep",
// becomes a custom action when it is used in a query.
constexpr QueryWord kQueryWords[] = {
    {"delay", 5},
    {"waitForAnyKey", 6},
    {"batteryBelow", 7},
    {"batteryAbove", 8},
};

// Dialog variations and their ids (11 is not used).
struct Variation {
  const char *name;
  u16 id;
};
// The custom ids repeat the order of the plain ones at a constant distance of 12 (PassFail 3,
// CustomPassFail 15). baseShape depends on that distance, so a new variation has to keep it in
// both halves.
constexpr Variation kVariations[] = {
    {"OK", 1},
    {"OKC", 2},
    {"PassFail", 3},
    {"RestartShutdown", 4},
    {"1", 5},
    {"2", 6},
    {"3", 7},
    {"YesNo", 8},
    {"AbortPassFail", 9},
    {"AbortYesNo", 10},
    {"Custom", 12},
    {"CustomOK", 13},
    {"CustomOKC", 14},
    {"CustomPassFail", 15},
    {"CustomRestartShutdown", 16},
    {"Custom1", 17},
    {"Custom2", 18},
    {"Custom3", 19},
    {"CustomYesNo", 20},
    {"CustomAbortPassFail", 21},
    {"CustomAbortYesNo", 22},
};

// Base shapes 0 to 10: button names expected, actions allowed.
struct Shape {
  u8 buttons;
  // Bounds the operands read by the action loop of readDialogOptions, not the actions alone: a
  // merge or loop word uses up one of them too.
  u8 actions;
};
constexpr Shape kShapes[11] = {
    {0, 1},  // 0 Custom
    {0, 1},  // 1 OK
    {0, 2},  // 2 OKC
    {0, 2},  // 3 PassFail
    {0, 2},  // 4 RestartShutdown
    {1, 1},  // 5 "1"
    {2, 2},  // 6 "2"
    {3, 3},  // 7 "3"
    {0, 2},  // 8 YesNo
    {3, 3},  // 9 AbortPassFail
    {3, 3},  // 10 AbortYesNo
};

// Prefix of the option word, by form.
constexpr u64 kFormPrefix[4] = {10, 11, 6, 16};

// The position in the list plus 1 is the type stored in the dialog, and 0 means none, so
// reordering the words changes the stored values. The same holds for kLoopWords.
constexpr const char *kMergeWords[] = {"merge-propertyName", "merge-testName",
                                       "append-propertyName", "append-testName"};
constexpr const char *kLoopWords[] = {
    "no-show-after-1stLoop", "no-show-ifonlypackage-after-1stLoop", "no-show-ifonlypackage"};
// The position of a key is the slot its name takes in buttonNameIndex; kActionKeys selects slots
// of actionIds in the same way.
constexpr const char *kButtonKeys[] = {"button1name", "button2name", "button3name"};
constexpr const char *kActionKeys[] = {"action1", "action2", "action3"};

const HostServiceTable *host() { return gCoreFunction; }

bool same(const char *a, const char *b) { return host()->CompareStrings(a, b) == 0; }
bool startsWith(const char *text, const char *prefix, u64 n) {
  return host()->CompareStringsN(text, prefix, n) == 0;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Index of word in a list of n words, or -1.
i32 indexOf(const char *const *words, i32 n, const char *word) {
  for (i32 i = 0; i < n; ++i)
    if (same(words[i], word)) return i;
  return -1;
}

// Looks at the character that ended the current token, so the answer changes with every read and
// has to be taken before the next one.
bool closedByBrace(const ParseState *ps) { return ps->boundaryChar == '}'; }

// Sets atEndOfLine itself, because the operand loops stop on that flag. When the line has already
// ended nothing is skipped, which leaves the following line untouched.
void skipRestOfLine(ParseState *ps) {
  if (ps->atEndOfLine) return;
  host()->SkipToEndOfLine(ps->scanner);
  getCurSpot(ps);
  ps->atEndOfLine = 1;
}

// A token cut to a 256-byte field, as every comparison here sees it.
struct Word {
  char text[256];
};
Word cut(const char *text) {
  Word w;
  CopyToField(w.text, text);
  return w;
}

// Gives plain and custom ids the same row of kShapes: PassFail 3 stays 3, and CustomPassFail 15
// less the 12 of "Custom" is also 3. A result outside 0 to 10 becomes 0, which keeps the table
// index in range.
i32 baseShape(u16 variation) {
  i32 shape = variation > kDialogLastPlain ? variation - kDialogCustom : variation;
  return shape >= 0 && shape < 11 ? shape : 0;
}

// PassFail, RestartShutdown and AbortPassFail shapes carry actions.
bool shapeCarriesActions(i32 shape) { return shape == 3 || shape == 4 || shape == 9; }

// A merge or loop word not yet set goes into the dialog; 1 when taken.
bool takeOptionWord(DialogSpec *d, const char *word) {
  u16 merge = mergeDialogType(word);
  // The first word of each sort wins. A second merge word is not taken, so inside the button and
  // action loops it goes on to the key check and is refused there.
  if (merge && !d->mergeType) {
    d->mergeType = merge;
    return true;
  }
  u16 loop = loopDialogType(word);
  if (loop && !d->loopType) {
    d->loopType = loop;
    return true;
  }
  return false;
}

// parseDialogOptions with the current token still to be read as the first
// operand (haveToken 1) or already consumed (0).
i32 readDialogOptions(ParseState *ps, DialogSpec *d, bool haveToken) {
  i32 shape = baseShape(d->variation);
  u8 expected = kShapes[shape].buttons;
  u8 allowed = kShapes[shape].actions;
  // A pending token must still be handled even when a brace ended it, so the brace counts as the
  // end only if the current token was already consumed.
  bool closed = !haveToken && closedByBrace(ps);
  i32 status = 0;

  // Buttons: one key, then its name, per button of the shape.
  u8 found = 0;
  // With a shape that expects no buttons this loop does not run, and a pending token passes
  // untouched to the action loop below.
  while (found < expected && status == 0 && !closed && (haveToken || !ps->atEndOfLine)) {
    if (!haveToken) status = ReadGrammarToken(ps);
    haveToken = false;
    if (status != 0) break;
    const char *word = ps->token.text;
    // Option words may stand between the buttons and do not count towards found. One that closes
    // the braces ends the dialog at once, ahead of the button count check below.
    if (takeOptionWord(d, word)) {
      if (closedByBrace(ps)) {
        d->defined = 1;
        return 0;
      }
      continue;
    }
    i32 key = indexOf(kButtonKeys, 3, word);
    if (key < 0) {
      WriteFormatStringToLog(
          "Expected button key (button1name, button2name, etc), but found '%s'\n", word);
      skipRestOfLine(ps);
      return kGrammarError;
    }
    if (closedByBrace(ps) || ps->atEndOfLine) {
      closed = closedByBrace(ps);
      break;  // a key without its name is not counted
    }
    status = ReadGrammarToken(ps);
    if (status != 0) break;
    DialogStringList *names = &gTDFGlobal->buttonNames;
    // The key, not the order on the line, chooses the slot: "button2name" fills buttonNameIndex[1]
    // even when it comes first.
    if (AddLookUpNames(&d->buttonNameIndex[key], ps->token.text, "button", names->enumerated,
                       &names->count, &names->capacity, &names->entries) != 0) {
      skipRestOfLine(ps);
      return kGrammarError;
    }
    ++found;
    closed = closedByBrace(ps);
  }
  if (status != 0) {
    skipRestOfLine(ps);
    return kGrammarError;
  }
  // For the variation "2", one key and name followed by the closing brace gives found 1 against
  // expected 2, and the dialog is refused.
  if (found < expected) {
    WriteFormatNumsToLog("Expected %d button names, but only found %d\n", expected, found);
    skipRestOfLine(ps);
    return kGrammarError;
  }

  // The dialog counts as defined from here on, even if one of its actions is refused below.
  d->defined = 1;
  if (shapeCarriesActions(shape)) d->hasActions = 1;

  // Actions: a key and its word, or a merge or loop word, per operand.
  u8 used = 0;
  for (u8 operands = 0;
       operands < allowed && status == 0 && !closed && (haveToken || !ps->atEndOfLine);
       ++operands) {
    if (!haveToken) status = ReadGrammarToken(ps);
    haveToken = false;
    if (status != 0) break;
    const char *word = ps->token.text;
    closed = closedByBrace(ps);
    // The continue still advances operands. An OK dialog allows one, so a merge word there ends
    // the loop, and only the extra word read after it can follow.
    if (takeOptionWord(d, word)) continue;
    i32 key = indexOf(kActionKeys, 3, word);
    if (key < 0) {
      WriteFormatStringToLog("Expected action key (action1, action2, etc), but found '%s'\n", word);
      skipRestOfLine(ps);
      return kGrammarError;
    }
    // used has one bit per action key, so action1 and action3 together give 5. A repeated key is
    // refused before it can overwrite the id already stored.
    if (used & (1u << key)) {
      WriteFormatStringToLog(
          "Found more than 1 action key's of type '%s'= in the dialog section line\n", word);
      skipRestOfLine(ps);
      return kGrammarError;
    }
    used |= u8(1u << key);
    if (closed || ps->atEndOfLine) break;  // a key without its word
    status = ReadGrammarToken(ps);
    if (status != 0) break;
    if (getActionType(&d->actionIds[key], ps->token.text) != 0) return kGrammarError;
    d->hasActions = 1;
    closed = closedByBrace(ps);
  }

  // One more merge or loop word may follow.
  if (status == 0 && !closed && !ps->atEndOfLine) {
    status = ReadGrammarToken(ps);
    if (status == 0) {
      const char *word = ps->token.text;
      // A merge type already set is not replaced; the word is then tried as a loop word. A word
      // that is neither is passed over, since loopDialogType returns 0 and loopType is 0 already.
      u16 merge = d->mergeType ? 0 : mergeDialogType(word);
      if (merge)
        d->mergeType = merge;
      else if (!d->loopType)
        d->loopType = loopDialogType(word);
    }
  }
  return status;
}

// Grows an array of records by growBy (first allocation initial) when full.
i32 makeRoom(void **array, u16 *capacity, u16 count, u32 size, u16 initial, u16 growBy) {
  // Only a negative result is a failure; any other is turned into 0 so that callers can test for
  // nonzero. The array is passed by address and may be replaced, so pointers to its elements have
  // to be taken after this call.
  i32 grew = DoMemoryAlloc(array, capacity, count, size, initial, growBy);
  return grew < 0 ? grew : 0;
}

DialogStringList *listOf(i32 which) {
  if (which == 0) return &gTDFGlobal->buttonNames;
  if (which == 1) return &gTDFGlobal->dialogDescriptions;
  return &gTDFGlobal->dialogTitles;
}

i32 setStringList(ParseState *ps, u8 enumerated, i32 which) {
  Word keyword = cut(ps->token.text);
  i32 status = GetListFirstToken(ps, keyword.text);
  if (status != 0) return status;
  DialogStringList *list = listOf(which);
  // The mark outlives this statement: AddLookUpNames receives it for later dialogs and accepts
  // words starting with 'e' or 'k' only when it is set.
  list->enumerated = enumerated ? 1 : 0;
  return ReadStringList(ps, enumerated, &list->count, &list->capacity, &list->entries, 10);
}

// Parameters of a group action read like a test's preTest-action.
i32 readParameters(ParseState *ps, i16 id, ActionParameters *p) {
  if (!ps->atEndOfLine) return SetupActionParameters(ps, id, p);
  // A lone digit that ends the line is left unread by the tokenizer, so the line counts as ended
  // although a parameter is there. It is fetched here, and '7' gives the number 7; any other
  // character leaves the parameters as they were.
  char single = LineEndChar(ps);
  if (isDigit(single)) p->number = single - '0';
  return 0;
}

// A new group action list opened at the package's current test count.
GroupActions *addGroupActions(TdfPackage *pkg, u16 *count, u16 *capacity, GroupActions **array,
                              i32 *status) {
  *status =
      makeRoom(reinterpret_cast<void **>(array), capacity, *count, sizeof(GroupActions), 1, 1);
  if (*status != 0) return nullptr;
  GroupActions *ga = &(*array)[*count];
  // The current test count is the index the next test will get, so the list applies from that test
  // on.
  ga->firstTest = pkg->testCount;
  ga->lastTest = kGroupOpen;
  ++*count;
  return ga;
}

i32 addGroupDialog(ParseState *ps, TdfPackage *pkg, u16 *count, u16 *capacity, GroupDialog **array,
                   i32 form) {
  i32 status =
      makeRoom(reinterpret_cast<void **>(array), capacity, *count, sizeof(GroupDialog), 1, 1);
  if (status != 0) return status;
  GroupDialog *gd = &(*array)[*count];
  gd->firstTest = pkg->testCount;
  gd->lastTest = kGroupOpen;
  // The record is counted before its dialog is read. A refused dialog therefore keeps its slot,
  // and the next end statement closes that record and not an earlier one.
  ++*count;
  return SetupDialog(ps, form, &gd->dialog);
}

// Ends the range of the newest dialog at the last test added. Opened at test count 4 and closed at
// 7, it covers tests 4 to 6. If no test came in between, last is 3, below firstTest, and the
// dialog is made undefined. The arithmetic is signed because a package without tests gives -1,
// which is stored as 0. Without an open dialog the statement has no effect.
i32 closeGroupDialog(ParseState *ps, TdfPackage *pkg, u16 count, GroupDialog *array) {
  if (count == 0) {
    skipRestOfLine(ps);
    return 0;
  }
  GroupDialog *gd = &array[count - 1];
  i32 last = i32(pkg->testCount) - 1;
  if (last < i32(gd->firstTest)) gd->dialog.defined = 0;
  gd->lastTest = u16(last < 0 ? 0 : last);
  return 0;
}

bool isSeKind(u32 kind) {
  return kind == 0x53455F5F || kind == 0x55415F5F || kind == 0x55455F5F;  // SE__ UA__ UE__
}

i32 bindDeviceTo(ParseState *ps, TdfPackage *owner, u32 kind) {
  if (ps->atEndOfLine) return 0;
  i32 status = ReadGrammarToken(ps);
  if (status != 0) return status;
  Word name = cut(ps->token.text);
  // The package to bind is looked up under the kind of its owner, so both belong to the same mode.
  TdfPackage *bound = FindPackage(kind, name.text);
  if (!bound) {
    WriteFormatStringToLog(
        "Found using-packaget for bind package (%s), bud did not find packaget in list\n",
        name.text);
    return kGrammarError;
  }
  if (bound == owner) {
    WriteFormatStringToLog("Found bind-device-to binding package (%s) to itself\n", name.text);
    skipRestOfLine(ps);
    return kGrammarError;
  }
  // A package has at most one owner. ownerPackage holds the owner's index + 1, so that 0 can mean
  // unbound; an owner with index 0 is stored as 1.
  if (bound->ownerPackage != 0) {
    WriteFormatStringToLog("Found bind-device-to for package (%s), which is already bound\n",
                           name.text);
    skipRestOfLine(ps);
    return kGrammarError;
  }
  status = makeRoom(reinterpret_cast<void **>(&owner->binds), &owner->bindCapacity,
                    owner->bindCount, sizeof(u16), 4, 2);
  if (status != 0) return status;
  owner->binds[owner->bindCount++] = u16(bound->index);
  bound->ownerPackage = u16(owner->index + 1);
  // The rest of the line describes the bound package, so its words and ranges go there and not
  // into the owner.
  return GetBindInfo(ps, bound);
}

// One range token: "n" or "first:last".
BindRange parseRange(const char *text) {
  // "3:7" gives isRange 1, first 3 and last 7; "5" gives only first 5, with isRange and last left
  // 0. The first number of a range relies on the conversion stopping at the colon.
  BindRange r = {};
  const char *colon = host()->FindString(text, ":");
  if (colon) {
    r.isRange = 1;
    r.first = u16(host()->StringToInteger(text));
    r.last = u16(host()->StringToInteger(colon + 1));
  } else {
    r.first = u16(host()->StringToInteger(text));
  }
  return r;
}

}  // namespace

// Skips as many characters as the form's keyword has and compares what is left; the keyword itself
// is not checked. With a prefix of 10, "pre-dialogPassFail" leaves "PassFail" and gives 3, while a
// bare "pre-dialog" is logged and gives kDialogNone. A form outside the table uses the first
// prefix.
u16 FindDialogVariation(const char *word, i32 form) {
  u64 prefix = kFormPrefix[form >= 0 && form < 4 ? form : 0];
  Word w = cut(word);
  // A word no longer than its prefix names no variation.
  if (host()->StringLength(w.text) > prefix) {
    for (const Variation &v : kVariations)
      if (same(w.text + prefix, v.name)) return v.id;
  }
  WriteFormatStringToLog("Found dialog '%s', but don't recognize it\n", w.text);
  return kDialogNone;
}

// Reads the dialog; see SetupDialog.
static i32 readDialog(ParseState *ps, i32 form, DialogSpec *d);

// readDialog has several early exits that define a dialog without passing through
// readDialogOptions, where hasActions is otherwise set. Setting it here covers them all, for
// example a PassFail dialog with empty braces.
i32 SetupDialog(ParseState *ps, i32 form, DialogSpec *d) {
  i32 status = readDialog(ps, form, d);
  // The pass/fail and restart shapes always carry actions.
  if (d->defined && shapeCarriesActions(baseShape(d->variation))) d->hasActions = 1;
  return status;
}

static i32 readDialog(ParseState *ps, i32 form, DialogSpec *d) {
  d->variation = FindDialogVariation(ps->token.text, form);
  u16 v = d->variation;
  if (form == kDialogFormPre &&
      (v == kDialogPassFail || v == kDialogAbortPassFail || v == kDialogCustomPassFail)) {
    WriteStringToLog("Found pass/fail pre-dialog; this is illegal\n");
    return kGrammarError;
  }
  if (v == kDialogNone) return kGrammarError;

  i32 status = ReadOperand(ps);
  if (status == kTdfNoOperand) return 0;  // no operand: the dialog stays undefined
  if (status != 0) return status;

  // A custom dialog starts with a message number. What follows is either a button or action key,
  // in which case there is no description or title, or the description itself.
  if (v > kDialogLastPlain) {
    d->messageNumber = u16(host()->StringToInteger(ps->token.text));
    if (closedByBrace(ps) || ps->atEndOfLine) {
      d->defined = 1;
      return 0;
    }
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
    const char *word = ps->token.text;
    bool isKey = indexOf(kButtonKeys, 3, word) >= 0 || indexOf(kActionKeys, 3, word) >= 0;
    // The key is already the current token, so the option reader must start with it and not read
    // past it. After a title the token is used up, and the other calls pass false.
    if (isKey) return readDialogOptions(ps, d, true);
    if (getDialogMsgTitle(ps, d) != 0) return kGrammarError;
    if (closedByBrace(ps)) {
      d->defined = 1;
      return 0;
    }
    return readDialogOptions(ps, d, false);
  }

  // Empty braces show up in two ways: an empty token ended by '}', or one ended by '{' with '}' as
  // the next character. Only PassFail accepts them, taking message number 1; the other plain
  // variations are refused.
  bool empty = ps->token.text[0] == 0;
  bool closedAtOnce =
      empty && (closedByBrace(ps) || (ps->boundaryChar == '{' && ps->nextChar == '}'));
  if (v == kDialogPassFail && closedAtOnce) {
    d->messageNumber = 1;
    d->defined = 1;
    return 0;
  }
  if (closedAtOnce) {
    WriteStringToLog("Found empty dialog msg {}\n");
    return kGrammarError;
  }
  if (getDialogMsgTitle(ps, d) != 0) return kGrammarError;
  if (closedByBrace(ps)) {
    d->defined = 1;
    return 0;
  }
  return readDialogOptions(ps, d, false);
}

i32 getDialogMsgTitle(ParseState *ps, DialogSpec *d) {
  DialogStringList *descriptions = &gTDFGlobal->dialogDescriptions;
  DialogStringList *titles = &gTDFGlobal->dialogTitles;
  if (AddLookUpNames(&d->descriptionIndex, ps->token.text, "dialog description",
                     descriptions->enumerated, &descriptions->count, &descriptions->capacity,
                     &descriptions->entries) != 0)
    return kGrammarError;
  // A message that ends its line or its braces has no title.
  if (ps->atEndOfLine || closedByBrace(ps)) {
    WriteFormatStringToLog("Found dialog message '%s', but no title\n", ps->token.text);
    return 0;
  }
  i32 status = ReadGrammarToken(ps);
  if (status != 0) return status;
  // The title is looked for among the titles first and then among the descriptions. The second
  // search matters mainly for enumerator names, as other words are simply added to the titles.
  // hasMessage then tells that titleIndex counts in the description list. The miss in the titles
  // is logged even when the second search succeeds.
  if (AddLookUpNames(&d->titleIndex, ps->token.text, "dialog title", titles->enumerated,
                     &titles->count, &titles->capacity, &titles->entries) == 0)
    return 0;
  if (AddLookUpNames(&d->titleIndex, ps->token.text, "dialog title", descriptions->enumerated,
                     &descriptions->count, &descriptions->capacity, &descriptions->entries) == 0) {
    d->hasMessage = 1;
    return 0;
  }
  return kGrammarError;
}

// Turns a word into an index of one of the shared string lists. A first letter 'e' or 'k' marks an
// enumerator name, which must already exist; even a plain text such as "exit now" is treated so
// and refused when the list is not enumerated. Any other word is compared with the texts and added
// when new, so equal texts share one entry.
i32 AddLookUpNames(i16 *index, const char *word, const char *kindName, u8 enumerated, u16 *count,
                   u16 *capacity, DialogString **entries) {
  Word w = cut(word);
  if (w.text[0] == 'e' || w.text[0] == 'k') {
    if (!enumerated) {
      WriteFormatStringsToLog(
          "Found %s name (%s) with 'e' or 'k' as first character, but no enumerations were "
          "setup.\n",
          kindName, w.text);
      return kGrammarError;
    }
    for (u16 i = 0; i < *count && *entries; ++i) {
      if (same((*entries)[i].name, w.text)) {
        *index = i16(i);
        return 0;
      }
    }
    WriteFormatStringsToLog("Didn't find %s enumerator that matched '%s'\n", kindName, w.text);
    return kGrammarError;
  }
  for (u16 i = 0; i < *count && *entries; ++i) {
    if (same((*entries)[i].text, w.text)) {
      *index = i16(i);
      return 0;
    }
  }
  // The new entry has no name, so it can be found again only by its text.
  DialogString entry = {};
  CopyToField(entry.text, w.text);
  i32 status = AddDialogString(count, capacity, entries, &entry, 30);
  if (status != 0) return status;
  *index = i16(*count - 1);
  return 0;
}

i32 parseDialogOptions(ParseState *ps, DialogSpec *d) { return readDialogOptions(ps, d, false); }

// indexOf returns -1 for an unknown word, which becomes 0, no merge type; "append-testName" at
// index 3 becomes 4.
u16 mergeDialogType(const char *word) { return u16(indexOf(kMergeWords, 4, word) + 1); }

u16 loopDialogType(const char *word) { return u16(indexOf(kLoopWords, 3, word) + 1); }

i32 SetupAction(ParseState *ps, u8 *count, i16 *ids) {
  i32 status = ReadOperand(ps);
  if (status == kTdfNoOperand) return 0;  // no action word on this line
  if (status != 0) return status;
  // ids must have room for kMaxActions entries. The count is raised only after the word has been
  // resolved, so a refused word leaves its slot free.
  if (*count >= kMaxActions) {
    WriteFormatStringNumToLog("Found too many actions; can't use this one ('%s', max = %d)\n",
                              ps->token.text, kMaxActions);
    return kGrammarError;
  }
  status = getActionType(&ids[*count], ps->token.text);
  if (status != 0) return status;
  ++*count;
  return 0;
}

// Built-in verbs give positive ids ("beep", at index 5, gives 6) and custom actions negative ones.
// An unknown word is not an error: it is registered as a new custom action. Failure, with id 0,
// comes only from lookupCustomAction being unable to add the word.
i32 getActionType(i16 *id, const char *word) {
  Word w = cut(word);
  i32 verb = indexOf(kActionVerbs, kActionVerbCount, w.text);
  *id = verb >= 0 ? i16(verb + 1) : lookupCustomAction(w.text);
  return *id == 0 ? kGrammarError : 0;
}

i32 getTestQueryActionType(i16 *type, const char *word) {
  Word w = cut(word);
  for (const QueryWord &q : kQueryWords) {
    if (same(q.word, w.text)) {
      *type = q.type;
      return 0;
    }
  }
  *type = lookupCustomAction(w.text);
  return *type == 0 ? kGrammarError : 0;
}

// Finds or adds a custom action name. Entry 0 has the id -1 and entry 4 the id -5, so the sign
// separates them from verbs and 0 stays free for failure. Names are only appended here, which
// keeps ids given out earlier valid.
i16 lookupCustomAction(const char *word) {
  TdfGlobals *t = gTDFGlobal;
  Word w = cut(word);
  for (u16 i = 0; i < t->customActionCount; ++i)
    if (same(t->customActionNames[i], w.text)) return i16(-(i + 1));
  if (t->customActionCount >= kMaxLookUpEntries) {
    WriteFormatStringToLog("Found too many custom actions; can't add '%s'\n", w.text);
    return 0;
  }
  if (makeRoom(reinterpret_cast<void **>(&t->customActionNames), &t->customActionCapacity,
               t->customActionCount, sizeof(char *), 2, 2) != 0)
    return 0;
  char *copy = nullptr;
  DuplicateString(&copy, w.text);
  t->customActionNames[t->customActionCount] = copy;
  ++t->customActionCount;
  // The count has been raised already, so the third name gets -3, the same id the search above
  // gives for index 2.
  return i16(-i32(t->customActionCount));
}

i32 SetupActionParameters(ParseState *ps, i16 id, ActionParameters *p) {
  // Taken before the read, which moves nextChar on. Without an opening brace only one parameter
  // belongs to the action, and the rest of the line is left alone.
  bool braced = ps->nextChar == '{';
  i32 status = ReadGrammarToken(ps);
  if (status != 0) return status;
  // A leading '+' marks a text, stored without the sign: "+abc" gives "abc". Anything else is
  // converted to a number.
  if (ps->token.text[0] == '+')
    CopyToField(p->text, ps->token.text + 1);
  else
    p->number = i32(host()->StringToInteger(ps->token.text));
  if (!braced || closedByBrace(ps) || ps->atEndOfLine) return 0;

  status = ReadGrammarToken(ps);
  if (status != 0) return status;
  // After the first parameter comes either a dialog, which ends the list, or a name with an
  // optional pre-dialog and post-dialog in that order. Only the first six letters are compared
  // because the variation is written onto the same word.
  if (startsWith(ps->token.text, "dialog", 6)) {
    SetupDialog(ps, kDialogFormParameter, &p->dialog);
    return 0;
  }
  CopyToField(p->name, ps->token.text);
  if (closedByBrace(ps) || ps->atEndOfLine) return 0;
  status = ReadGrammarToken(ps);
  if (status != 0) return status;
  if (startsWith(ps->token.text, "pre-di", 6)) {
    status = SetupDialog(ps, kDialogFormPre, &p->dialog);
    if (status != 0 || ps->atEndOfLine) return status;
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
    if (startsWith(ps->token.text, "post-d", 6))
      return SetupDialog(ps, kDialogFormPost, &p->postDialog);
    return 0;
  }
  if (startsWith(ps->token.text, "post-d", 6))
    return SetupDialog(ps, kDialogFormPost, &p->postDialog);
  WriteFormatStringToLog("Expecting test action 'dialog' parameter, but found  '%s'\n",
                         ps->token.text);
  return kGrammarError;
}

i32 SetupTestQueryAction(ParseState *ps, u8 *count, TestQueryAction *list) {
  i32 status = ReadOperand(ps);
  if (status == kTdfNoOperand) return 0;  // no action word on this line
  if (status != 0) return status;
  if (*count >= kMaxActions) {
    WriteFormatStringNumToLog("Found too many test actions; can't use this one ('%s', max = %d)\n",
                              ps->token.text, kMaxActions);
    return kGrammarError;
  }
  TestQueryAction *q = &list[*count];
  status = getTestQueryActionType(&q->type, ps->token.text);
  if (status != 0) return status;
  // The entry counts from here, even if its parameters are then refused.
  ++*count;
  return readParameters(ps, q->type, &q->params);
}

i32 SetButtonNames(ParseState *ps, u8 enumerated) { return setStringList(ps, enumerated, 0); }
i32 SetDialogDescriptions(ParseState *ps, u8 enumerated) {
  return setStringList(ps, enumerated, 1);
}
i32 SetDialogTitles(ParseState *ps, u8 enumerated) { return setStringList(ps, enumerated, 2); }

i32 ReadStringList(ParseState *ps, u8 enumerated, u16 *count, u16 *capacity, DialogString **entries,
                   u16 growBy) {
  i32 status = 0;
  while (status == 0 && !closedByBrace(ps)) {
    // Each pass of the outer loop is one line, so the per-line flags start clear; the inner loop
    // relies on atEndOfLine to tell when the line is used up.
    ps->fileStored = ps->osMark = ps->atEndOfLine = ps->fileNameMet = 0;
    do {
      status = ReadGrammarToken(ps);
      if (status != 0) break;
      const char *word = ps->token.text;
      if (startsWith(word, "//", 2)) {
        skipRestOfLine(ps);
        break;
      }
      // In a do loop, continue goes to the condition, so an empty token that ends the line or
      // closes the braces still ends the loop without adding an entry.
      if (word[0] == 0) continue;
      DialogString entry = {};
      if (enumerated) {
        CopyToField(entry.name, word);
        // An enumerated list is made of pairs, a name and then its text. A name that ends the line
        // or the braces is kept with an empty text.
        if (!ps->atEndOfLine && !closedByBrace(ps)) {
          status = ReadGrammarToken(ps);
          if (status != 0) break;
          CopyToField(entry.text, ps->token.text);
        }
      } else {
        CopyToField(entry.text, word);
      }
      // Unlike AddLookUpNames this does not look for an equal entry first, so repeated entries are
      // handed on as well.
      status = AddDialogString(count, capacity, entries, &entry, growBy);
    } while (status == 0 && !ps->atEndOfLine && !closedByBrace(ps));
  }
  return status;
}

// Expects a package name, optionally "for" and a mode, then the package kind and an option word. A
// mode that cannot run here drops the line without an error.
i32 SetupGroupDialogAction(ParseState *ps) {
  if (ps->atEndOfLine) return 0;
  i32 status = ReadGrammarToken(ps);
  if (status != 0) return status;
  // Copied because the following reads replace the current token, while the name is needed for the
  // package lookup and the log line.
  Word name = cut(ps->token.text);
  status = ReadGrammarToken(ps);
  if (status != 0) return status;
  if (same(ps->token.text, "for")) {
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
    if (!ModeCanRun(ps->token.text)) {
      skipRestOfLine(ps);
      return 0;
    }
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
  }
  u32 kind = u32(ps->token.value);
  // Tested before the package lookup, so a line for tests that are not loaded is dropped quietly
  // and not reported as a missing package.
  if (sNoLoadLoadSETests && isSeKind(kind)) {
    skipRestOfLine(ps);
    return 0;
  }
  TdfPackage *pkg = FindPackage(kind, name.text);
  if (!pkg) {
    // Unpacks the kind for the log, highest byte first: 0x53455F5F prints as "SE__".
    char code[5] = {char(kind >> 24), char(kind >> 16), char(kind >> 8), char(kind), 0};
    WriteFormatStringsToLog(
        "Found using-packaget= line, but didn't find package(%s)/mode (%s) combination\n",
        name.text, code);
    return kGrammarError;
  }
  if (ps->atEndOfLine) return 0;
  status = ReadGrammarToken(ps);
  if (status != 0) return status;

  const char *option = ps->token.text;
  // Dialog options are compared by prefix because the variation is written onto the word, as in
  // "pre-dialogOK"; the other options must match whole.
  if (startsWith(option, "pre-dialog", 10))
    return addGroupDialog(ps, pkg, &pkg->preDialogCount, &pkg->preDialogCapacity, &pkg->preDialogs,
                          kDialogFormPre);
  if (startsWith(option, "post-dialog", 10))
    return addGroupDialog(ps, pkg, &pkg->postDialogCount, &pkg->postDialogCapacity,
                          &pkg->postDialogs, kDialogFormPost);
  if (same(option, "pre-action") || same(option, "preTest-action") || same(option, "post-action")) {
    bool pre = same(option, "pre-action");
    bool preTest = same(option, "preTest-action");
    u16 *count = pre       ? &pkg->preActionCount
                 : preTest ? &pkg->preTestActionCount
                           : &pkg->postActionCount;
    u16 *capacity = pre       ? &pkg->preActionCapacity
                    : preTest ? &pkg->preTestActionCapacity
                              : &pkg->postActionCapacity;
    GroupActions **array = pre       ? &pkg->preActions
                           : preTest ? &pkg->preTestActions
                                     : &pkg->postActions;
    GroupActions *ga = addGroupActions(pkg, count, capacity, array, &status);
    if (!ga) return status;
    status = SetupAction(ps, &ga->count, ga->ids);
    // Only preTest-action takes parameters. A count of 0 means that the line had no action word,
    // and the index count - 1 below would then be out of range.
    if (status != 0 || !preTest || ga->count == 0) return status;
    return readParameters(ps, ga->ids[ga->count - 1], &ga->params[ga->count - 1]);
  }
  if (same(option, "testQuery-action"))
    return SetupTestQueryAction(ps, &pkg->testQueryCount, pkg->testQueries);
  if (same(option, "dontTest-action"))
    return SetupDontTestAction(ps, &pkg->dontTestCount, &pkg->dontTestCapacity, &pkg->dontTests);
  if (same(option, "remote-test-timeout")) {
    status = ReadOperand(ps);  // read and not kept
    return status == kTdfNoOperand ? 0 : status;
  }
  if (same(option, "end-pre-dialog"))
    return closeGroupDialog(ps, pkg, pkg->preDialogCount, pkg->preDialogs);
  if (same(option, "end-post-dialog"))
    return closeGroupDialog(ps, pkg, pkg->postDialogCount, pkg->postDialogs);
  if (same(option, "bind-device-to")) return bindDeviceTo(ps, pkg, kind);
  return 0;
}

i32 SetupDontTestAction(ParseState *ps, u16 *count, u16 *capacity, DontTestEntry **entries) {
  // Takes over the braces the tokenizer has counted and goes on counting in depth, which decides
  // when the list of entries is complete.
  i32 depth = ps->braceDepth;
  ps->braceDepth = 0;
  i32 status = 0;
  // The entries follow after "=" or after a tab directly.
  if (depth == 0 && !ps->atEndOfLine && (ps->boundaryChar == '=' || ps->nextChar == '{')) {
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
    depth = ps->braceDepth;
  }
  // "!{" right after the "=" is one entry without outer braces.
  bool bareNegated = depth == 0 && ps->token.text[0] == '!' && ps->boundaryChar == '{';
  // bareNegated lets an entry without outer braces in once at depth 0. It is cleared at once, so
  // further passes depend on depth alone.
  while (status == 0 && (depth > 0 || bareNegated)) {
    bareNegated = false;
    if (*count >= kMaxLookUpEntries) {
      WriteFormatStringToLog("Found too many dontTest entries; can't use '%s'\n", ps->token.text);
      return kGrammarError;
    }
    status =
        makeRoom(reinterpret_cast<void **>(entries), capacity, *count, sizeof(DontTestEntry), 2, 2);
    if (status != 0) return status;
    // A "!" ended by "{" opens its own entry, which it negates.
    bool negated = ps->token.text[0] == '!';
    // A brace after a plain token opens a nested entry, whose first word has to be read here. For
    // "!{" only the depth is raised, because Parse_DontTestAction reads on past the mark itself.
    if (ps->boundaryChar == '{' && !negated) {
      ++depth;
      status = ReadGrammarToken(ps);
      if (status != 0) return status;
      depth += ps->braceDepth;
    } else {
      if (negated && ps->boundaryChar == '{') ++depth;
    }
    status = Parse_DontTestAction(&(*entries)[*count], ps);
    if (status != 0) return status;
    // One brace may close the entry and the next the whole list: at depth 2, an entry ending in
    // "}}" lowers the depth to 0 and the loop ends.
    if (closedByBrace(ps)) --depth;
    if (ps->nextChar == '}') --depth;
    ++*count;
    if (depth > 0) {
      if (ps->atEndOfLine) break;  // braces left open at the line's end
      status = ReadGrammarToken(ps);
      depth += ps->braceDepth;
    }
  }
  return status;
}

i32 Parse_DontTestAction(DontTestEntry *e, ParseState *ps) {
  i32 status = 0;
  if (ps->token.text[0] == '!') {
    e->wantMatch = 0;
    // The brace may be the character that ended the token or part of the token text; both
    // spellings are accepted, and a '!' without one is refused.
    bool opens = ps->boundaryChar == '{' || host()->FindString(ps->token.text, "{") != nullptr;
    if (!opens) {
      WriteFormatStringToLog(
          "For DontTest-Action, found '!', but didn't find expected starting '{': %s\n",
          ps->token.text);
      return kGrammarError;
    }
    status = ReadGrammarToken(ps);
    if (status != 0) return status;
  } else {
    e->wantMatch = 1;
  }
  CopyToField(e->property, ps->token.text);
  if (closedByBrace(ps) || ps->atEndOfLine) return 0;  // no value
  status = ReadGrammarToken(ps);
  if (status != 0) return status;
  // The kind of token decides the comparison: a string fills compareString and sets
  // compareAsString, anything else is kept as a number in value.
  if (ps->token.kind == kScannerTokenString) {
    CopyToField(e->compareString, ps->token.text);
    e->compareAsString = 1;
  } else {
    e->value = ps->token.value;
  }
  return 0;
}

// Reads the bind word, the group name and then, if a comma follows the name, the ranges. The line
// may end after any of these, and the fields not reached keep their values.
i32 GetBindInfo(ParseState *ps, TdfPackage *bound) {
  if (ps->atEndOfLine) return 0;
  i32 status = ReadGrammarToken(ps);
  if (status != 0) return status;
  CopyToField(bound->bindWord, ps->token.text);
  if (ps->atEndOfLine) return 0;
  status = ReadGrammarToken(ps);
  if (status != 0) return status;
  CopyToField(bound->groupName, ps->token.text);

  BindRange ranges[kMaxBindRanges];
  u8 n = 0;
  bool more = !ps->atEndOfLine && ps->boundaryChar == ',';
  while (more) {
    status = ReadGrammarToken(ps);
    if (status != 0) break;
    // Ranges beyond kMaxBindRanges are still read, so that the line is used up, but they are not
    // stored.
    if (ps->token.text[0] != 0 && n < kMaxBindRanges) ranges[n++] = parseRange(ps->token.text);
    more = !ps->atEndOfLine;
  }
  // A single digit that ends the line is left unread by the tokenizer.
  char single = status == 0 ? LineEndChar(ps) : 0;
  if (isDigit(single) && n < kMaxBindRanges) {
    char digit[2] = {single, 0};
    ranges[n++] = parseRange(digit);
  }
  if (n > 0) {
    // The ranges are gathered locally first, so the block has exactly the size needed. Without
    // memory, ranges and rangeCount both stay as they were. Ranges met before a read error are
    // stored too, and the error is still returned.
    void *block = host()->AllocateMemory(u64(n) * sizeof(BindRange));
    if (block) {
      bound->ranges = static_cast<BindRange *>(block);
      for (u8 i = 0; i < n; ++i) bound->ranges[i] = ranges[i];
      bound->rangeCount = n;
    }
  }
  return status;
}

i32 SetupEndDialogAction(ParseState *ps, i32 kind) { return -1; }
