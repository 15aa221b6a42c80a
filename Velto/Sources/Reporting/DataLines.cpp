/*
 * Assembles tab-separated log lines in fixed buffers and passes the finished ones to the
 * data-collection manager. A line goes through LogLineBegin, LogLineAppendHead, further appends
 * and LogLineEnd in that order, because the end relies on the byte the begin reserved. Forms with
 * several text pairs first join them in logFieldText, and array forms first collect their elements
 * in scratchTexts2; the writers then build the line in logLineBuffer. These buffers belong to the
 * shared state g and are overwritten by later calls, so a result must be used before the next call
 * and input texts must not point into the buffers in use.
 */
#include "DataLines.h"

#include "DataLog.h"
#include "TextFields.h"
#include "TimeTexts.h"

// The code below passes these buffers together with the constants, not with sizeof, so a field
// resized in VeltoState without its constant must stop the build rather than let an append run
// past the end.
static_assert(sizeof(VeltoState::logLineBuffer) == kLogLineSize);
static_assert(sizeof(VeltoState::logFieldText) == kLogFieldTextSize);
static_assert(sizeof(VeltoState::scratchTexts2) == kLogArrayTextSize);
static_assert(sizeof(VeltoState::logHeaderText) == kLogHeaderTextSize);

namespace {

// LogFieldValue compares the whole text with this marker; a longer text that merely contains it is
// kept.
constexpr char kEmptyFieldMarker[] = "*EmptyField*";
// Also labels the hexadecimal array values, which are logged as text, and the header and debug
// lines.
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";

// The pair list of `count` fields (units and values in turn), each cleaned
// by the empty-field rule and joined by single tabs.
i32 JoinLogFields(char *out, u32 outSize, const char *const *fields, u32 count) {
  // The count is of texts, not of pairs, and the text gets neither head nor line feed. With
  // "Unit_String", "?", "Unit_Int", "5" the result is "Unit_String", two tabs, "Unit_Int", a tab
  // and "5", 23 characters in all.
  LogLine line;
  LogTextBegin(&line, out, outSize);
  for (u32 i = 0; i < count; ++i) {
    // The tab goes in even when the field after it is cleaned to nothing, so the later units and
    // values keep their columns.
    if (i) LogLineAppend(&line, "\t");
    LogLineAppend(&line, LogFieldValue(fields[i]));
  }
  return i32(line.length);
}

// Head, a tab, the pair text, the line feed; padded when asked.
i32 BuildPairLine(char *out, u32 outSize, const char *category, const char *module, i32 index,
                  const char *subModule, const char *key, const char *pairs, i32 pad) {
  // The pairs are already cleaned and joined, so they go in as one text; LogLineAppendColumn
  // supplies only the tab between the key and the first unit.
  LogLine line;
  LogLineBegin(&line, out, outSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 1);
  LogLineAppendColumn(&line, pairs);
  return i32(LogLineEnd(&line, pad));
}

// A line of text pairs built through logFieldText, as every AddLogData* form does.
i32 BuildFieldsLine(char *out, u32 outSize, const char *category, const char *module, i32 index,
                    const char *subModule, const char *key, const char *const *fields, u32 count,
                    i32 pad) {
  // All the pairs of one line share these 512 bytes, tabs included, so together they are cut at
  // 511 characters however large the output buffer is. The fields must not point into
  // logFieldText, since joining clears it before the first field is read.
  JoinLogFields(g->logFieldText, kLogFieldTextSize, fields, count);
  return BuildPairLine(out, outSize, category, module, index, subModule, key, g->logFieldText, pad);
}

// Head and the element pairs already built in scratchTexts2 (they begin with a tab).
i32 BuildArrayLine(char *out, u32 outSize, const char *category, const char *module, i32 index,
                   const char *subModule, const char *key, i32 pad) {
  // A plain append is used for the elements because a column append would put a second tab after
  // the key and shift every pair by one column. An empty array leaves just the five head columns,
  // which padding then fills up.
  LogLine line;
  LogLineBegin(&line, out, outSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 1);
  LogLineAppend(&line, g->scratchTexts2);
  return i32(LogLineEnd(&line, pad));
}

// The buffer must already hold a finished line, so this comes after LogLineEnd or a builder that
// calls it.
void LogBuiltLine() { DataCollectionMgr_logdata(g->logLineBuffer); }

void OutputFieldsLine(const char *category, const char *module, i32 index, const char *subModule,
                      const char *key, const char *const *fields, u32 count) {
  // The pad flag is fixed at 1, so lines written this way are padded, unlike those of the
  // builders, where the caller chooses.
  BuildFieldsLine(g->logLineBuffer, kLogLineSize, category, module, index, subModule, key, fields,
                  count, 1);
  LogBuiltLine();
}

// ("Unit_Int", "%d") pairs; sub-module and key cleaned.
void OutputIntLine(const char *category, const char *module, i32 index, const char *subModule,
                   const char *key, const i32 *values, u32 count) {
  // Numbers go straight into the line and bypass logFieldText, so the 511-character limit on
  // joined pairs does not apply here.
  LogLine line;
  LogLineBegin(&line, g->logLineBuffer, kLogLineSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 1);
  // Each value adds two tabs to the four of the head: two values give 8 tabs before padding,
  // fifteen give the full 34.
  for (u32 i = 0; i < count; ++i) {
    LogLineAppendColumn(&line, kUnitInt);
    LogLineAppend(&line, "\t");
    LogLineAppendInt(&line, values[i]);
  }
  LogLineEnd(&line, 1);
  LogBuiltLine();
}

// The labelled-number lines: only the sub-module is cleaned; key, units and
// the leading text are written as given.
struct LabelledNumber {
  // Written without the empty-field rule, so a unit of "?" stays in the line; a null unit still
  // leaves its column empty.
  const char *unit;
  // Holds signed and unsigned numbers alike. An i32 is sign-extended on the way in and narrowed
  // again for "%d", so -1 is stored as 64 set bits and printed as "-1".
  u64 value;
};

void OutputLabelledNumbers(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, u8 withText, const char *unit0,
                           const char *text0, const LabelledNumber *numbers, u32 count,
                           u8 unsigned64) {
  // The last argument of the head call is 0, which keeps a key such as "?" as it is; the
  // sub-module is cleaned all the same.
  LogLine line;
  LogLineBegin(&line, g->logLineBuffer, kLogLineSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 0);
  // Without the leading text both of its columns are left out, not written empty, so the first
  // number's unit follows the key directly.
  if (withText) {
    LogLineAppendColumn(&line, unit0);
    LogLineAppendColumn(&line, text0);
  }
  // The longest unsigned 64-bit number has 20 digits, so 24 bytes hold it with its NUL.
  char number[24];
  for (u32 i = 0; i < count; ++i) {
    LogLineAppendColumn(&line, numbers[i].unit);
    // One flag chooses the format for the whole line, so signed and full 64-bit numbers cannot be
    // mixed in one call.
    if (unsigned64)
      gCoreFunction->FormatString(number, sizeof number, "%llu",
                                  (unsigned long long)numbers[i].value);
    else
      gCoreFunction->FormatString(number, sizeof number, "%d", i32(numbers[i].value));
    LogLineAppendColumn(&line, number);
  }
  LogLineEnd(&line, 1);
  LogBuiltLine();
}

}  // namespace

// ---- Line building

void LogLineBegin(LogLine *line, char *buffer, u32 size) {
  // A null buffer or a size of 0 is accepted: nothing is written here, the appends return early
  // and LogLineEnd gives 0.
  line->text = buffer;
  line->size = size;
  line->length = 0;
  // This byte is what lets LogLineEnd add the line feed without a check of its own, even after a
  // text has been cut.
  line->reserve = 1;
  // Ends the buffer at once, so it reads as an empty text if nothing is appended. It also means
  // that the texts appended later must not start in this same buffer.
  if (buffer && size) buffer[0] = 0;
}

// For texts that are later placed inside a line. LogLineEnd must not be used on one: with no byte
// reserved, a full text would put the NUL one past the buffer.
void LogTextBegin(LogLine *line, char *buffer, u32 size) {
  LogLineBegin(line, buffer, size);
  line->reserve = 0;
}

// The one place where text enters a buffer under construction, so the bounds of a line rest on
// this check. With 8192 bytes and a reserve of 1 the text stops at 8190 characters, leaving index
// 8190 for the line feed and 8191 for the NUL. Once that length is reached, later appends, tabs
// included, are dropped without a sign.
void LogLineAppend(LogLine *line, const char *text) {
  // The NUL and the reserve stay free.
  if (!text || !line->text || line->length + line->reserve + 1 >= line->size) return;
  char *end = line->text + line->length;
  // The size passed counts the NUL but not the reserve: with size 10, reserve 1 and length 5 it is
  // 4, room for three more characters.
  CopyToField(end, line->size - line->reserve - line->length, text);
  // Measures what was actually stored, not the source text, so a cut text counts only with the
  // characters that were kept.
  line->length += u32(gCoreFunction->StringLength(end));
}

// Two separate appends, so a null or empty text still produces its tab and the columns after it do
// not move.
void LogLineAppendColumn(LogLine *line, const char *text) {
  LogLineAppend(line, "\t");
  LogLineAppend(line, text);
}

// The longest value, -2147483648, takes 11 characters and a NUL, so it fits the local buffer. No
// tab is written; callers add it first.
void LogLineAppendInt(LogLine *line, i32 value) {
  char number[16];
  gCoreFunction->FormatString(number, sizeof number, "%d", value);
  LogLineAppend(line, number);
}

// Writes exactly four tabs when there is room, whatever is empty, and the padding arithmetic
// builds on that number. Category "DATA", module "DEBUG", index 0, an empty sub-module and key
// "DEBUG" give DATA, tab, DEBUG, tab, 0, two tabs, DEBUG.
void LogLineAppendHead(LogLine *line, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, u8 cleanKey) {
  LogLineAppend(line, category);
  LogLineAppendColumn(line, module);
  LogLineAppend(line, "\t");
  // The tab before the index is already in place, so leaving out the number leaves an empty
  // column. Index 0 is a real index and is written.
  if (index != kNoIndex && index != kNoIndexAlt) LogLineAppendInt(line, index);
  LogLineAppendColumn(line, LogFieldValue(subModule));
  // Uncleaned, a null key still comes out empty, because LogLineAppend skips null; the flag
  // matters for "?" texts and the marker.
  LogLineAppendColumn(line, cleanKey ? LogFieldValue(key) : key);
}

// The line must have been started by LogLineBegin, or have a reserve of 1, since the line feed and
// the NUL are stored without a bounds check. The returned length includes the line feed and any
// padding.
u32 LogLineEnd(LogLine *line, i32 pad) {
  // Two bytes are the least that can hold the line feed and the NUL; a smaller buffer yields
  // length 0, which callers can add up without harm.
  if (!line->text || line->size < 2) return 0;
  line->text[line->length++] = '\n';
  line->text[line->length] = 0;
  // Padding works on the finished text and measures it anew, so the length kept here is replaced
  // by the one it returns.
  if (pad != 0 && pad != -2) line->length = u32(AddNAToLogBuffer(line->text, line->size));
  return line->length;
}

// Returns either a constant empty text or the caller's own pointer, never a copy, so the result
// lives as long as the argument does.
const char *LogFieldValue(const char *text) {
  // The null test has to come first because the others read text[0]. Only the first character
  // counts for "?": "?abc" becomes empty, while "a?" is kept.
  if (!text || !text[0] || text[0] == '?') return "";
  if (gCoreFunction->CompareStrings(text, kEmptyFieldMarker) == 0) return "";
  return text;
}

// Can be called on any NUL-terminated line, with or without a line feed, not just on one that
// LogLineEnd has finished.
i32 AddNAToLogBuffer(char *line, u32 size) {
  if (!line || size < 2) return 0;
  u32 length = u32(gCoreFunction->StringLength(line));
  // Tabs are counted wherever they stand, so a tab inside a value counts as a column too and
  // reduces the padding.
  i32 tabs = 0;
  for (u32 i = 0; i < length; ++i)
    if (line[i] == '\t') ++tabs;
  // The length is tested first so that an empty line does not read the byte before the buffer.
  u8 endsInLineFeed = length && line[length - 1] == '\n';
  // A line that already has its 34 tabs and its line feed is returned untouched, which is how a
  // line of fifteen pairs leaves here.
  if (tabs == i32(kLogLineTabs) && endsInLineFeed) return i32(length);
  if (tabs != i32(kLogLineTabs)) {
    // The line feed has to come off first so that the padding tabs land in front of it; it is put
    // back below.
    if (endsInLineFeed) line[--length] = 0;
    // Pairs go in only while the pair, the line feed and the NUL fit.
    for (i32 n = (i32(kLogLineTabs) - tabs) / 2; n > 0 && length + 4 <= size; --n) {
      // One empty pair is two tabs. A line with one pair has 6 tabs, so (34 - 6) / 2 = 14 rounds
      // bring it to 34. An odd difference is rounded down: from 7 tabs 13 rounds reach 33. With
      // more than 34 tabs the loop does not run.
      line[length++] = '\t';
      line[length++] = '\t';
    }
  }
  // A full buffer gives up its last character for the line feed.
  if (length + 2 > size) --length;
  // With size 10 and 9 characters in the line, the length has dropped to 8, so the line feed goes
  // to index 8 and the NUL to 9. Lines from LogLineEnd keep their reserved byte and do not lose a
  // character this way.
  line[length++] = '\n';
  line[length] = 0;
  return i32(length);
}

// ---- Builders

i32 AddStandardLogData(char *out, u32 outSize, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, const char *unit, const char *value,
                       i32 pad) {
  // A single pair goes directly into the line instead of through logFieldText, so a long value is
  // limited only by outSize.
  LogLine line;
  LogLineBegin(&line, out, outSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 1);
  LogLineAppendColumn(&line, LogFieldValue(unit));
  LogLineAppendColumn(&line, LogFieldValue(value));
  return i32(LogLineEnd(&line, pad));
}

i32 AddStandardLogDataInt(char *out, u32 outSize, const char *category, const char *module,
                          i32 index, const char *subModule, const char *key, const char *unit,
                          i32 value, i32 pad) {
  LogLine line;
  LogLineBegin(&line, out, outSize);
  LogLineAppendHead(&line, category, module, index, subModule, key, 1);
  // The plain column append skips LogFieldValue, so a unit of "?" would appear in the line.
  LogLineAppendColumn(&line, unit);
  LogLineAppend(&line, "\t");
  LogLineAppendInt(&line, value);
  return i32(LogLineEnd(&line, pad));
}

i32 CreateStandardLogData(char *out, u32 outSize, const char *category, const char *module,
                          i32 index, const char *subModule, const char *key, const char *unit,
                          const char *value) {
  // Fixes the pad flag at 1 and leaves everything else to AddStandardLogData.
  return AddStandardLogData(out, outSize, category, module, index, subModule, key, unit, value, 1);
}

i32 AddLogData2(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, i32 pad) {
  // Units and values must alternate in the array, since the joiner only sees a flat list. The 4
  // passed below counts texts; with the head this makes 8 tabs before padding.
  const char *fields[] = {unit1, value1, unit2, value2};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 4, pad);
}

i32 AddLogData3(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                i32 pad) {
  // Three pairs bring the line to 10 tabs, so padding adds twelve empty pairs.
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 6, pad);
}

i32 AddLogData4(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, i32 pad) {
  // Four pairs bring the line to 12 tabs, so padding adds eleven empty pairs.
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3, unit4, value4};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 8, pad);
}

i32 AddLogData5(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, const char *unit5, const char *value5,
                i32 pad) {
  // Five pairs bring the line to 14 tabs, so padding adds ten empty pairs.
  const char *fields[] = {unit1,  value1, unit2,  value2, unit3,
                          value3, unit4,  value4, unit5,  value5};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 10, pad);
}

i32 AddLogData6(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, const char *unit5, const char *value5,
                const char *unit6, const char *value6, i32 pad) {
  // Six pairs bring the line to 16 tabs, so padding adds nine empty pairs.
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3,
                          unit4, value4, unit5, value5, unit6, value6};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 12, pad);
}

i32 AddExtendedLogData(char *out, u32 outSize, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, const char *unit1,
                       const char *value1, const char *unit2, const char *value2, const char *unit3,
                       const char *value3, const char *unit4, const char *value4, const char *unit5,
                       const char *value5, const char *unit6, const char *value6, const char *unit7,
                       const char *value7, const char *unit8, const char *value8, const char *unit9,
                       const char *value9, const char *unit10, const char *value10,
                       const char *unit11, const char *value11, const char *unit12,
                       const char *value12, i32 pad) {
  // Twelve pairs need 23 tabs between them even when most are empty, which leaves 488 of the 511
  // characters in logFieldText for all units and values together. The line reaches 28 tabs, and
  // padding adds three empty pairs.
  const char *fields[] = {unit1, value1, unit2,  value2,  unit3,  value3,  unit4,  value4,
                          unit5, value5, unit6,  value6,  unit7,  value7,  unit8,  value8,
                          unit9, value9, unit10, value10, unit11, value11, unit12, value12};
  return BuildFieldsLine(out, outSize, category, module, index, subModule, key, fields, 24, pad);
}

i32 AddLogDataArray(char *out, u32 outSize, const char *category, const char *module, i32 index,
                    const char *subModule, const char *key, i32 count,
                    const char (*texts)[kLogElementTextSize], i32 pad) {
  // The elements must be complete in scratchTexts2 before the line is built from it. That buffer
  // holds 3839 characters, and a full-length element takes 524 with its unit and tabs, so seven
  // such elements fit whole. Fifteen elements fill the 34 tabs; with sixteen the line has 36 and
  // gets no padding.
  AddLogDataFieldsArray(g->scratchTexts2, kLogArrayTextSize, count, texts);
  return BuildArrayLine(out, outSize, category, module, index, subModule, key, pad);
}

i32 AddLog32BitArray(char *out, u32 outSize, const char *category, const char *module, i32 index,
                     const char *subModule, const char *key, const u32 *values, i32 first, i32 last,
                     i32 pad) {
  // Same two steps as AddLogDataArray, and likewise overwrites both scratchTexts2 and
  // logFieldText.
  AddLogDataFields32BitArray(g->scratchTexts2, kLogArrayTextSize, values, first, last);
  return BuildArrayLine(out, outSize, category, module, index, subModule, key, pad);
}

// ---- Pair-list builders

i32 AddLogDataFields2(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2) {
  // Unlike the AddLogData forms, this joins straight into the caller's buffer, so no shared buffer
  // is touched and the limit is outSize - 1 characters.
  const char *fields[] = {unit1, value1, unit2, value2};
  return JoinLogFields(out, outSize, fields, 4);
}

i32 AddLogDataFields3(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3,
                      const char *value3) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3};
  return JoinLogFields(out, outSize, fields, 6);
}

i32 AddLogDataFields4(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3, unit4, value4};
  return JoinLogFields(out, outSize, fields, 8);
}

i32 AddLogDataFields5(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4, const char *unit5,
                      const char *value5) {
  const char *fields[] = {unit1,  value1, unit2,  value2, unit3,
                          value3, unit4,  value4, unit5,  value5};
  return JoinLogFields(out, outSize, fields, 10);
}

i32 AddLogDataFields6(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4, const char *unit5, const char *value5,
                      const char *unit6, const char *value6) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3,
                          unit4, value4, unit5, value5, unit6, value6};
  return JoinLogFields(out, outSize, fields, 12);
}

i32 AddLogDataFields(char *out, u32 outSize, const char *unit1, const char *value1,
                     const char *unit2, const char *value2, const char *unit3, const char *value3,
                     const char *unit4, const char *value4, const char *unit5, const char *value5,
                     const char *unit6, const char *value6, const char *unit7, const char *value7,
                     const char *unit8, const char *value8, const char *unit9, const char *value9,
                     const char *unit10, const char *value10, const char *unit11,
                     const char *value11, const char *unit12, const char *value12) {
  // With 24 texts the result has 23 tabs if it fits, however many of the texts are empty; unused
  // pairs can therefore be passed as null.
  const char *fields[] = {unit1, value1, unit2,  value2,  unit3,  value3,  unit4,  value4,
                          unit5, value5, unit6,  value6,  unit7,  value7,  unit8,  value8,
                          unit9, value9, unit10, value10, unit11, value11, unit12, value12};
  return JoinLogFields(out, outSize, fields, 24);
}

i32 AddLogDataFieldsArray(char *out, u32 outSize, i32 count,
                          const char (*texts)[kLogElementTextSize]) {
  // The elements "A" and "?" give a tab, "Unit_String", a tab, "A", a tab, "Unit_String" and a
  // last tab: the cleaned element keeps its pair with an empty value.
  LogLine line;
  LogTextBegin(&line, out, outSize);
  // A null array or a count of zero or less yields an empty text and length 0.
  for (i32 i = 0; texts && i < count; ++i) {
    LogLineAppendColumn(&line, kUnitString);
    // logFieldText is reused for each element, so neither out nor the texts may lie in it.
    CopyToField(g->logFieldText, kLogFieldTextSize, LogFieldValue(texts[i]));
    LogLineAppendColumn(&line, g->logFieldText);
  }
  return i32(line.length);
}

i32 AddLogDataFields32BitArray(char *out, u32 outSize, const u32 *values, i32 first, i32 last) {
  LogLine line;
  LogTextBegin(&line, out, outSize);
  // Both ends are indexes into values, not a start and a count: 2 and 4 log three values, and n
  // values from the beginning need 0 and n - 1. A last below first, or a null array, gives an
  // empty text.
  for (i32 i = first; values && i <= last; ++i) {
    LogLineAppendColumn(&line, kUnitString);
    // Upper-case hexadecimal without prefix or leading zeros, so 255 is written as "FF" and 0 as
    // "0".
    gCoreFunction->FormatString(g->logFieldText, kLogFieldTextSize, "%X", values[i]);
    LogLineAppendColumn(&line, g->logFieldText);
  }
  return i32(line.length);
}

// ---- Writers

void OutputStandardLogData(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit,
                           const char *value) {
  // The line is built in the shared buffer, so neither the unit nor the value may point into
  // logLineBuffer.
  CreateStandardLogData(g->logLineBuffer, kLogLineSize, category, module, index, subModule, key,
                        unit, value);
  LogBuiltLine();
}

void OutputStandardLogDataInt(const char *category, const char *module, i32 index,
                              const char *subModule, const char *key, const char *unit, i32 value) {
  // The number is formatted inside the builder, so unlike the text pair forms this leaves
  // logFieldText unchanged.
  AddStandardLogDataInt(g->logLineBuffer, kLogLineSize, category, module, index, subModule, key,
                        unit, value, 1);
  LogBuiltLine();
}

void OutputLogData_2Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2) {
  // Same flat order of unit and value as in the builders; the line goes through logFieldText and
  // then logLineBuffer, replacing what both held.
  const char *fields[] = {unit1, value1, unit2, value2};
  OutputFieldsLine(category, module, index, subModule, key, fields, 4);
}

void OutputLogData_3Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3};
  OutputFieldsLine(category, module, index, subModule, key, fields, 6);
}

void OutputShortExtendedLogData(const char *category, const char *module, i32 index,
                                const char *subModule, const char *key, const char *unit1,
                                const char *value1, const char *unit2, const char *value2,
                                const char *unit3, const char *value3) {
  // A second name for the three-pair writer, so a change there takes effect here as well.
  OutputLogData_3Fields(category, module, index, subModule, key, unit1, value1, unit2, value2,
                        unit3, value3);
}

void OutputLogData_4Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3, unit4, value4};
  OutputFieldsLine(category, module, index, subModule, key, fields, 8);
}

void OutputLogData_5Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5) {
  const char *fields[] = {unit1,  value1, unit2,  value2, unit3,
                          value3, unit4,  value4, unit5,  value5};
  OutputFieldsLine(category, module, index, subModule, key, fields, 10);
}

void OutputLogData_6Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5,
                           const char *unit6, const char *value6) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3,
                          unit4, value4, unit5, value5, unit6, value6};
  OutputFieldsLine(category, module, index, subModule, key, fields, 12);
}

void OutputExtendedLogData(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5,
                           const char *unit6, const char *value6, const char *unit7,
                           const char *value7, const char *unit8, const char *value8,
                           const char *unit9, const char *value9, const char *unit10,
                           const char *value10, const char *unit11, const char *value11,
                           const char *unit12, const char *value12) {
  // The same 511-character limit for all twelve pairs applies as in AddExtendedLogData, because
  // both pass through BuildFieldsLine.
  const char *fields[] = {unit1, value1, unit2,  value2,  unit3,  value3,  unit4,  value4,
                          unit5, value5, unit6,  value6,  unit7,  value7,  unit8,  value8,
                          unit9, value9, unit10, value10, unit11, value11, unit12, value12};
  OutputFieldsLine(category, module, index, subModule, key, fields, 24);
}

void OutputLogData_4FieldsExtra(const char *category, const char *module, i32 index,
                                const char *subModule, const char *key, const char *unit1,
                                const char *value1, const char *unit2, const char *value2,
                                const char *unit3, const char *value3, const char *tail) {
  const char *fields[] = {unit1, value1, unit2, value2, unit3, value3};
  // Pad flag 0 matters here: with padding the tail would land behind the empty columns instead of
  // directly after the third pair.
  i32 length = BuildFieldsLine(g->logLineBuffer, kLogLineSize, category, module, index, subModule,
                               key, fields, 6, 0);
  // Reopen the unpadded line in front of its line feed and run on with the
  // tail; a line feed the tail ends with gives way to the one LogLineEnd adds.
  LogLine line = {g->logLineBuffer, kLogLineSize, length > 0 ? u32(length - 1) : 0, 1};
  // Overwrites the line feed with the NUL. If the built line is 120 long with its line feed, the
  // length is now 119 and the tail starts at index 119.
  g->logLineBuffer[line.length] = 0;
  // The tail is neither cleaned nor passed through logFieldText, so only the room left in the line
  // limits it. A null tail adds nothing and leaves an ordinary three-pair line.
  LogLineAppend(&line, tail);
  // Removes a single line feed. For example, a tail of tab, "Unit_Int", tab, "5" and a line feed
  // takes the length from 119 to 131, and this brings it back to 130 before LogLineEnd closes and
  // pads the line.
  if (line.length && line.text[line.length - 1] == '\n') line.text[--line.length] = 0;
  LogLineEnd(&line, 1);
  LogBuiltLine();
}

void OutputLogData_2IntFields(const char *category, const char *module, i32 index,
                              const char *subModule, const char *key, i32 value1, i32 value2) {
  // The values are copied to a local array so that every count can share OutputIntLine.
  const i32 values[] = {value1, value2};
  OutputIntLine(category, module, index, subModule, key, values, 2);
}

void OutputLogData_4Int(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, i32 value1, i32 value2, i32 value3, i32 value4) {
  const i32 values[] = {value1, value2, value3, value4};
  OutputIntLine(category, module, index, subModule, key, values, 4);
}

void OutputLogData_15Int(const char *category, const char *module, i32 index, const char *subModule,
                         const char *key, i32 value1, i32 value2, i32 value3, i32 value4,
                         i32 value5, i32 value6, i32 value7, i32 value8, i32 value9, i32 value10,
                         i32 value11, i32 value12, i32 value13, i32 value14, i32 value15) {
  // Fifteen pairs and the head make exactly 34 tabs, so this line fills its columns and padding
  // returns it unchanged. One more value would carry it past the fixed width.
  const i32 values[] = {value1, value2,  value3,  value4,  value5,  value6,  value7, value8,
                        value9, value10, value11, value12, value13, value14, value15};
  OutputIntLine(category, module, index, subModule, key, values, 15);
}

void OutputLogData_3Int(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, const char *unit1, i32 value1, const char *unit2,
                        i32 value2, const char *unit3, i32 value3) {
  // The step through i64 keeps the sign in the wider field. The two null arguments below are not
  // read, because the text flag is 0.
  const LabelledNumber numbers[] = {
      {unit1, u64(i64(value1))}, {unit2, u64(i64(value2))}, {unit3, u64(i64(value3))}};
  OutputLabelledNumbers(category, module, index, subModule, key, 0, nullptr, nullptr, numbers, 3,
                        0);
}

void OutputLogData_str_3Int(const char *category, const char *module, i32 index,
                            const char *subModule, const char *key, const char *unit0,
                            const char *text0, const char *unit1, i32 value1, const char *unit2,
                            i32 value2, const char *unit3, i32 value3) {
  // The leading text counts as a pair of its own, so this line has four pairs and 12 tabs before
  // padding.
  const LabelledNumber numbers[] = {
      {unit1, u64(i64(value1))}, {unit2, u64(i64(value2))}, {unit3, u64(i64(value3))}};
  OutputLabelledNumbers(category, module, index, subModule, key, 1, unit0, text0, numbers, 3, 0);
}

void OutputLogData_str_4Int(const char *category, const char *module, i32 index,
                            const char *subModule, const char *key, const char *unit0,
                            const char *text0, const char *unit1, i32 value1, const char *unit2,
                            i32 value2, const char *unit3, i32 value3, const char *unit4,
                            i32 value4) {
  // With the leading text this makes five pairs and 14 tabs before padding.
  const LabelledNumber numbers[] = {{unit1, u64(i64(value1))},
                                    {unit2, u64(i64(value2))},
                                    {unit3, u64(i64(value3))},
                                    {unit4, u64(i64(value4))}};
  OutputLabelledNumbers(category, module, index, subModule, key, 1, unit0, text0, numbers, 4, 0);
}

void OutputLogData_str_4UInt64(const char *category, const char *module, i32 index,
                               const char *subModule, const char *key, const char *unit0,
                               const char *text0, const char *unit1, u64 value1, const char *unit2,
                               u64 value2, const char *unit3, u64 value3, const char *unit4,
                               u64 value4) {
  // The values need no conversion, and the final 1 selects "%llu". This keeps numbers beyond 32
  // bits whole: 4294967296 is printed in full, where the "%d" path would narrow it to 0.
  const LabelledNumber numbers[] = {
      {unit1, value1}, {unit2, value2}, {unit3, value3}, {unit4, value4}};
  OutputLabelledNumbers(category, module, index, subModule, key, 1, unit0, text0, numbers, 4, 1);
}

void OutputLogDataArray(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, i32 count, const char (*texts)[kLogElementTextSize]) {
  // One call overwrites scratchTexts2, logFieldText and logLineBuffer, so the texts must not lie
  // in any of the three.
  AddLogDataArray(g->logLineBuffer, kLogLineSize, category, module, index, subModule, key, count,
                  texts, 1);
  LogBuiltLine();
}

void OutputLog32BitArray(const char *category, const char *module, i32 index, const char *subModule,
                         const char *key, const u32 *values, i32 first, i32 last) {
  AddLog32BitArray(g->logLineBuffer, kLogLineSize, category, module, index, subModule, key, values,
                   first, last, 1);
  LogBuiltLine();
}

void OutputDebugMessageAndGatewayLog(const char *text) {
  // A null text is replaced here because "%s" must not be given a null pointer; the log call below
  // copes with null itself. The empty-field rule applies only to the log, so "?abc" shows on the
  // console but leaves an empty value in the line.
  gCoreFunction->DebugPrint("%s\n", text ? text : "");
  OutputStandardLogData("DATA", "DEBUG", g->debugMessageNum++, "", "DEBUG", kUnitString, text);
}

// ---- Header

namespace {

void BuildHeader(char *out, u32 outSize, const char *module, const char *tool, const char *version,
                 u64 time) {
  // Must stay alive until the loop is done, because the lines table holds only a pointer to it.
  char timeText[kTimeTextSize];
  ConvertTimeToLogStamp(time, timeText);
  const char *const lines[][2] = {
      {"ToolName", tool},
      {"ToolVersion", version},
      {"GMTDate", timeText},
  };
  u32 length = 0;
  // Written without a check, so callers must pass a non-null buffer of at least one byte; both
  // header functions test this first.
  out[0] = 0;
  // Each line starts on the NUL of the one before, so the three run together as one text. The
  // remaining size shrinks by the same length, and when fewer than two bytes are left the builder
  // returns 0 and the header simply ends there.
  for (const auto &line : lines)
    length += u32(AddStandardLogData(out + length, outSize - length, "GENERAL", module, kNoIndex,
                                     "", line[0], kUnitString, line[1], 1));
}

}  // namespace

void ConvertTimeToLogStamp(u64 seconds, char *out) {
  // The flag is read on each call, so header texts made before and after it changes carry
  // different time forms.
  if (g->timeStampFormatFlag)
    ConvertTimeToStringFile(seconds, out, 0);
  else
    ConvertTimeToString(seconds, out);
}

void GetHeaderString(char *out, u32 outSize) {
  // Returns before anything is built, so logHeaderText keeps its earlier content on this path.
  if (!out || outSize == 0) return;
  // The tool name serves twice, as the module column of the three lines and as the value of the
  // first.
  BuildHeader(out, outSize, g->toolName, g->toolName, VELTO_TOOL_VERSION,
              gCoreFunction->GetCurrentTime());
  // Copies what fitted into out, so a short caller buffer also shortens the kept header.
  CopyToField(g->logHeaderText, kLogHeaderTextSize, out);
}

void GetHeaderString2(u64 time, char *out, u32 outSize, const char *tool, const char *version) {
  if (!out || outSize == 0) return;
  // The time comes from the caller instead of the clock, and logHeaderText is left as
  // GetHeaderString last set it.
  BuildHeader(out, outSize, "", tool, version, time);
}

// The parameter is unnamed because the empty body does not use it; a call changes no state.
void SaveLanguagePref(u32) {}
