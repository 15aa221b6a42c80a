// Tokenizer over the host text scanner.
//
// The host's GetNextToken only splits the text at separators, so the tokenizer
// reads the scanner's text pointer, length and position straight from the host
// object (two layouts exist, told apart when the first scanner is opened) and
// moves the position itself where the grammars need it.
#include "Tokenizer.h"

i32 sContext = -1;

namespace {

constexpr i32 kEndOfText = i32(kStatusOutOfResources);
constexpr i32 kNullScanner = i32(0x80000002);

// Word offsets in the host scanner object, by layout (sContext 0 or 1).
constexpr u32 kDelimiterWordOffset = 0x310;
constexpr u32 kLengthOffset[2] = {0x310, 0x30C};
constexpr u32 kPositionOffset[2] = {0x318, 0x314};

u32 layoutIndex() { return sContext == 0 ? 0 : 1; }

const char *scannerText(Tokenizer scanner) {
  const char *text;
  __builtin_memcpy(&text, scanner, sizeof text);
  return text;
}

u32 scannerWord(Tokenizer scanner, u32 offset) {
  u32 value;
  __builtin_memcpy(&value, static_cast<const u8 *>(scanner) + offset, sizeof value);
  return value;
}

void setScannerWord(Tokenizer scanner, u32 offset, u32 value) {
  __builtin_memcpy(static_cast<u8 *>(scanner) + offset, &value, sizeof value);
}

u32 scanLength(Tokenizer scanner) { return scannerWord(scanner, kLengthOffset[layoutIndex()]); }
u32 scanPosition(Tokenizer scanner) { return scannerWord(scanner, kPositionOffset[layoutIndex()]); }
void setScanPosition(Tokenizer scanner, u32 position) {
  setScannerWord(scanner, kPositionOffset[layoutIndex()], position);
}

bool isCommentStart(const char *text) { return text[0] == '/' && text[1] == '/'; }

// A "//" field further on the line, after empty fields at most: the comment
// ends the line there (the next read passes over it).
bool commentFollows(Tokenizer scanner) {
  const char *text = scannerText(scanner);
  u32 length = scanLength(scanner);
  u32 i = scanPosition(scanner);
  while (i < length && text[i] == '\t') ++i;
  return i + 1 < length && text[i] == '/' && text[i + 1] == '/';
}

// First layout: the scanner there reports the end early, once only blanks,
// line ends and comment characters remain (the text's last character aside).
bool onlyFillerFollows(const char *text, u32 position, u32 length) {
  for (u32 i = position; i + 1 < length; ++i) {
    char c = text[i];
    if (c != '\n' && c != '\t' && c != ' ' && c != '/' && c != '#') return false;
  }
  return true;
}

void markEndOfText(ParseState *ps) {
  ps->status = kEndOfText;
  ps->atEndOfLine = 1;
  ps->atEndOfData = 1;
}

// Blanks before "=" are not part of the key; the first character always stays.
void trimTrailingBlanks(char *text) {
  u32 length = u32(gCoreFunction->StringLength(text));
  while (length > 1 && text[length - 1] == ' ') --length;
  text[length] = 0;
}

}  // namespace

i32 OpenTokenizer(ParseState *ps, char *text, u32 length, const char *separators) {
  memset(ps, 0, sizeof *ps);
  ps->buffer = text;
  ps->size = length;
  ps->scanner = gCoreFunction->CreateTokenizer(text, length);
  if (!ps->scanner) return i32(kStatusNotFound);

  // A non-empty text shows its length at 0x310 only in the first layout; in
  // the second that word counts separators, so adding one raises it by one.
  u32 before = getDelimiterCount(ps->scanner);
  if (before != 0) sContext = 0;
  for (u32 i = 0; separators[i]; ++i) {
    char one[2] = {separators[i], 0};
    i32 status = gCoreFunction->AddTokenSeparator(ps->scanner, one);
    if (status != 0) {
      CloseTokenizer(ps);
      return status;
    }
    if (i == 0 && sContext == -1) sContext = getDelimiterCount(ps->scanner) == before + 1 ? 1 : 0;
  }
  return 0;
}

void CloseTokenizer(ParseState *ps) {
  if (ps->scanner) gCoreFunction->FreeTokenizer(ps->scanner);
  ps->scanner = nullptr;
}

u32 getDelimiterCount(Tokenizer scanner) { return scannerWord(scanner, kDelimiterWordOffset); }

i32 getCurSpot(ParseState *ps) {
  const char *text = scannerText(ps->scanner);
  u32 length = scanLength(ps->scanner);
  u32 position = scanPosition(ps->scanner);
  if (position < length) {
    if (ps->boundaryChar != '}') {
      ps->boundaryChar = position ? text[position - 1] : 0;
      if (ps->currentChar != '}') ps->nextChar = position + 1 < length ? text[position + 1] : 0;
    } else if (ps->currentChar == '}') {
      ps->nextChar = '}';
    }
    ps->currentChar = text[position];
    if (sContext == 0 && onlyFillerFollows(text, position, length)) markEndOfText(ps);
    return 1;
  }
  markEndOfText(ps);
  ps->nextChar = 0;
  // Here the position is at (or past) the end: the text's last character.
  ps->boundaryChar = length ? text[length - 1] : 0;
  const char *token = ps->token.text;
  if (token[0] && token[0] != '#' && !isCommentStart(token)) ps->tokenPending = 1;
  return 0;
}

char getCharOffset(u32 offset, ParseState *ps) {
  u32 length = scanLength(ps->scanner);
  u32 position = scanPosition(ps->scanner);
  if (position >= length || offset >= length - position) return 0;
  return scannerText(ps->scanner)[position + offset];
}

char GetNextChar(ParseState *ps) { return getCharOffset(1, ps); }

void GotoNextChar(ParseState *ps) {
  u32 position = scanPosition(ps->scanner);
  if (position >= scanLength(ps->scanner)) return;
  setScanPosition(ps->scanner, position + 1);
  getCurSpot(ps);
}

i32 IsEOL(ParseState *ps) {
  const char *text = scannerText(ps->scanner);
  u32 length = scanLength(ps->scanner);
  // The character at the position itself is not examined: a single character
  // ending the line is left for boundaryChar.
  u32 i = scanPosition(ps->scanner) + 1;
  while (i < length && (text[i] == ',' || text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= length) return 1;
  if (text[i] != '\n') return 0;
  setScanPosition(ps->scanner, i);
  return 1;
}

i32 Pexa_GetLastChar(Tokenizer scanner, char *out) {
  if (!scanner) return kNullScanner;
  u32 position = scanPosition(scanner);
  if (position == 0 || position > scanLength(scanner)) return kEndOfText;
  *out = scannerText(scanner)[position - 1];
  return 0;
}

i32 matchString(const char **list, const char *word, i32 count) {
  for (i32 i = 0; i < count; ++i)
    if (gCoreFunction->CompareStrings(list[i], word) == 0) return i;
  return -1;
}

void ConvertEscapes(char *text, i32 length) {
  i32 read = 0;
  i32 write = 0;
  while (read < length) {
    if (text[read] == '\\' && read + 1 < length &&
        (text[read + 1] == 'n' || text[read + 1] == 't')) {
      text[write++] = text[read + 1] == 'n' ? '\n' : '\t';
      read += 2;
    } else {
      text[write++] = text[read++];
    }
  }
  if (write < length) text[write] = 0;
}

// Written as a loop: every comment line and every empty field that is passed
// over reads on without growing the stack.
i32 Pexa_GetNextToken(ParseState *ps) {
  const HostServiceTable *host = gCoreFunction;
  char *token = ps->token.text;
  // Set once a comment was passed over in this call: a later read that stops
  // early on another comment goes on passing comments.
  bool inComments = false;
  for (;;) {
    // Blank lines and empty fields at line ends are passed over.
    do {
      ps->boundaryChar = 0;
      ps->status = host->GetNextToken(ps->scanner, &ps->token);
      if (!getCurSpot(ps)) return kEndOfText;
    } while (ps->status == 0 && token[0] == 0 && ps->boundaryChar == '\n');

    if (ps->status == 0) {
      ps->tokenPending = 1;
      if (ps->boundaryChar == '=') trimTrailingBlanks(token);
      ConvertEscapes(token, i32(host->StringLength(token)));
    } else if (!(inComments && isCommentStart(token))) {
      return ps->status;
    }
    if (isCommentStart(token)) {
      inComments = true;
      if (!getCurSpot(ps)) return kEndOfText;
      if (ps->boundaryChar != '\n') {
        host->SkipToEndOfLine(ps->scanner);
        getCurSpot(ps);
        ps->atEndOfLine = 1;
      }
      continue;
    }

    if (ps->boundaryChar == '\n' || ps->boundaryChar == '#') {
      ps->atEndOfLine = 1;
      return ps->status;
    }
    if (IsEOL(ps)) {
      ps->atEndOfLine = 1;
      if (!getCurSpot(ps)) return kEndOfText;
      return ps->status;
    }
    ps->atEndOfLine = 0;
    ps->status = host->GetSeparator(ps->scanner, &ps->nextChar);

    if (token[0]) {
      if (ps->status == 0 &&
          (ps->nextChar == '\n' || ps->nextChar == '#' || commentFollows(ps->scanner)))
        ps->atEndOfLine = 1;
      return ps->status;
    }
    // An empty token: only an empty pair "{}" is handed to the grammar as one.
    if (ps->nextChar == '}' && ps->boundaryChar == '{') return ps->status;
    ps->tokenPending = 0;
    if (ps->status != 0) return ps->status;
    if (ps->boundaryChar == '{')
      ++ps->braceDepth;
    else if (ps->boundaryChar == '<')
      ++ps->angleDepth;
    if (ps->nextChar == '\t') continue;
    if (ps->nextChar == '\n' || ps->nextChar == '#') {
      ps->atEndOfLine = 1;
      return ps->status;
    }
    if (ps->nextChar == '<' && ps->currentChar == '<') {
      if (GetNextChar(ps) == '"') continue;
      GotoNextChar(ps);
      return ps->status;
    }
  }
}
