// The drive-health texts are the drive module's input: each is read from a
// bounded copy, so the stored texts stay as the handler kept them. The
// message handler stores a status text without the renderer's parts and
// without its enclosing double quotes, so an attribute row's leading " 0x"
// is the first thing of its stored text.
//
// A value written whole (the status word, the rest of an SCT text, the
// power-on hours) has its tabs turned into blanks, and every text its inner
// line breaks, so no text moves the DATA columns.
#include "DriveHealthLines.h"

#include "DataLines.h"
#include "MessageHandler.h"
#include "TextFields.h"

static_assert(sizeof(VeltoState::smartFieldTexts) == kSmartFieldCount * kSmartWordSize);
static_assert(sizeof(VeltoState::labelText) == kSmartWordSize);
static_assert(kSmartWordSize == kLogElementTextSize);
static_assert(kMessageTextSize <= kSmartWordSize);

namespace {

constexpr char kCategory[] = "DATA";
constexpr char kModule[] = "Hard Drive";
constexpr char kUnitString[] = "Unit_String";

constexpr char kStatusMarker[] = "SMART Status word:";
constexpr u64 kStatusValueAt = sizeof kStatusMarker - 1;
constexpr char kStatusKey[] = "SMART Status Word";
constexpr char kSctMarker[] = "SCT";
// An attribute row: a blank and "0x", the id's two hex digits at 3 and 4,
// its words from 7 on.
constexpr char kAttributeMarker[] = " 0x";
constexpr u64 kAttributeMarkerLength = sizeof kAttributeMarker - 1;
constexpr u64 kAttributeIdAt = 3;
constexpr u64 kAttributeMinLength = 5;
constexpr u64 kAttributeWordsAt = 7;
constexpr u32 kAttributeWordCount = 8;
constexpr char kHoursMarker[] = "Current Power On Hours";
constexpr char kHoursKey[] = "SMART Power On Hours";

static_assert(kAttributeWordCount <= kSmartFieldCount);

bool EndsWord(char c) { return c == ' ' || c == ':' || c == '\t'; }

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == ':'; }

bool IsEndingWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n';
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Inner line breaks become blanks; with tabs set, tabs too.
void BlankSeparators(char *text, bool tabs) {
  for (char *at = text; *at; ++at)
    if (IsLineBreak(*at) || (tabs && *at == '\t')) *at = ' ';
}

// A value written whole: trimmed, then its tabs and line breaks made blanks.
void PrepareWholeValue(char *value) {
  removingEndingWhiteSpaceCharacters(value);
  BlankSeparators(value, true);
}

void WriteLine(i32 deviceIndex, const char *location, const char *key, const char *value) {
  OutputStandardLogData(kCategory, kModule, deviceIndex, location, key, kUnitString, value);
}

// The SCT line: its key is the word at the marker, its value the rest.
void WriteSctLine(i32 deviceIndex, const char *location, char *text, char *marker) {
  removingEndingWhiteSpaceCharacters(text);
  BlankSeparators(text, false);
  char *cursor = marker;
  GetFirstWord(&cursor, g->labelText);
  BlankSeparators(cursor, true);
  WriteLine(deviceIndex, location, g->labelText, cursor);
}

// The attribute row: the id as its key, eight words as its values. False
// when the text is too short to be one.
bool WriteAttributeRow(i32 deviceIndex, const char *location, char *text) {
  removingEndingWhiteSpaceCharacters(text);
  BlankSeparators(text, false);
  u64 length = gCoreFunction->StringLength(text);
  if (length < kAttributeMinLength) return false;
  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "%c%c", text[kAttributeIdAt],
                              text[kAttributeIdAt + 1]);
  BlankSeparators(g->labelText, true);
  char *cursor = text + (length < kAttributeWordsAt ? length : kAttributeWordsAt);
  for (u32 i = 0; i < kAttributeWordCount; ++i) GetFirstWord(&cursor, g->smartFieldTexts[i]);
  OutputLogDataArray(kCategory, kModule, deviceIndex, location, g->labelText,
                     i32(kAttributeWordCount), g->smartFieldTexts);
  return true;
}

}  // namespace

void LogSMARTCodes(i32 deviceIndex, TdfDevice *, TdfTest *, TdfPackage *, const char *location) {
  u32 count = g->runMessageCount < kMessageListSize ? g->runMessageCount : kMessageListSize;
  bool statusSeen = false;
  char text[kSmartWordSize];
  for (u32 i = 0; i < count; ++i) {
    if (!g->runMessages[i]) continue;
    CopyToField(text, g->runMessages[i]);
    if (!statusSeen) {
      char *marker = gCoreFunction->FindString(text, kStatusMarker);
      if (!marker) continue;
      char *value = marker + kStatusValueAt;
      PrepareWholeValue(value);
      WriteLine(deviceIndex, location, kStatusKey, value);
      CopyToField(g->smartFieldTexts[0], value);
      statusSeen = true;
      continue;
    }
    if (char *marker = gCoreFunction->FindString(text, kSctMarker)) {
      WriteSctLine(deviceIndex, location, text, marker);
      continue;
    }
    if (gCoreFunction->CompareStringsN(text, kAttributeMarker, kAttributeMarkerLength) == 0 &&
        WriteAttributeRow(deviceIndex, location, text))
      continue;
    if (char *hours = gCoreFunction->FindString(text, kHoursMarker)) {
      PrepareWholeValue(hours);
      WriteLine(deviceIndex, location, kHoursKey, hours);
      return;
    }
  }
}

void removingEndingWhiteSpaceCharacters(char *text) {
  if (!text || !text[0]) return;
  u64 length = gCoreFunction->StringLength(text);
  while (length > 1 && IsEndingWhiteSpace(text[length - 1])) --length;
  text[length] = 0;
}

void GetFirstWord(char **cursor, char *word) {
  if (!word) return;
  word[0] = 0;
  if (!cursor || !*cursor) return;
  char *start = *cursor;
  char *at = start;
  u64 length = 0;
  while (*at) {
    if (*at == '\t') {
      ++at;
      break;
    }
    if (*at == ' ' && EndsWord(at[1])) {
      at += 2;
      break;
    }
    ++at;
    ++length;
  }
  CopyToField(word, length + 1 < kSmartWordSize ? length + 1 : kSmartWordSize, start);
  while (IsSkipped(*at)) ++at;
  *cursor = at;
  if (gCoreFunction->CompareStrings(word, "---") == 0) word[0] = 0;
}
