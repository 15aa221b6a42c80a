// Tokenizer over the host text scanner: reads the line-oriented text files of
// the support library (test-definition, tool configuration and per-model key
// files) token by token, with the line, brace and boundary state the grammars
// read. The host scanner splits the text at its separators; everything else
// here is the tool's own.
#pragma once

#include "HostServices.h"

// Separator sets, in the order they are added to a new scanner.
constexpr const char *kTdfSeparators = "\n\t={}";         // test-definition file
constexpr const char *kToolConfigSeparators = "\t\n={}";  // tool configuration file
constexpr const char *kModelKeySeparators = "\t\n=";      // per-model key file
// Added by the test-definition grammar when its parse starts.
constexpr const char *kTdfGrammarSeparators = ",<>";

// Which layout the host scanner object has: -1 not detected yet, 0 first
// (length at 0x310, position at 0x318), 1 second (length at 0x30C, separator
// count at 0x310, position at 0x314). Detected by the first scanner opened and
// kept for the process; visible so that tests can run both layouts.
extern i32 sContext;

// The tokenizer cursor: one per parse, kept by the reader for the parse's length.
struct ParseState {
  char *buffer;  // text of the file (the configuration readers keep theirs here)
  u32 size;      // length of that text
  i32 status;    // last step: 0, 0x80000009 at the end, -8505 grammar error, or a host status
  // Per-line flags every line loop clears when it starts a line.
  union {
    u8 lineFlags[4];
    struct {
      u8 fileStored;   // configuration file: the line's key file name is stored
      u8 osMark;       // configuration file: the line has its "OS" mark
      u8 atEndOfLine;  // the token just read was the last one on its line
      u8 fileNameMet;  // configuration file: configName holds the line's file name
    };
  };
  u8 tokenPending;  // a token was read and not yet consumed
  u8 atEndOfData;   // the end of the text was met
  ScannerToken token;
  Tokenizer scanner;
  char nextChar;      // character at the scan position after a token
  char boundaryChar;  // character just before the scan position; "}" sticks until the next token
  char currentChar;   // character at the scan position
  u8 braceDepth;      // "{" that ended empty tokens since the grammar cleared it
  u8 angleDepth;      // "<" likewise
  char configName[128];
};

// Opens a scanner over text with the given separators (one character each, in
// order), detecting the scanner layout on the way. The ParseState is zeroed
// first. Returns 0, 0x8000000E when the host makes no scanner, or the status
// of a failed AddTokenSeparator (the scanner is then released).
i32 OpenTokenizer(ParseState *ps, char *text, u32 length, const char *separators);
// Releases the scanner of a parse.
void CloseTokenizer(ParseState *ps);

// The word at byte 0x310 of the scanner: the length in the first layout, the
// separator count in the second.
u32 getDelimiterCount(Tokenizer scanner);

// 1 when the scan position lies inside the text, else 0 (the end is then
// recorded); refreshes boundaryChar, currentChar, nextChar and the end flags.
i32 getCurSpot(ParseState *ps);
// The character at position + offset, or 0 when that lies outside the text.
char getCharOffset(u32 offset, ParseState *ps);
// The character after the one at the scan position.
char GetNextChar(ParseState *ps);
// Steps the scan position over one character when it lies inside the text.
void GotoNextChar(ParseState *ps);
// 1 when nothing but commas, blanks and tabs follow the character at the scan
// position before the newline or the end; may move the position onto the newline.
i32 IsEOL(ParseState *ps);
// The character before the scan position: 0, 0x80000002 for a null scanner,
// 0x80000009 when the position is 0.
i32 Pexa_GetLastChar(Tokenizer scanner, char *out);

// Index of the first of count entries equal to word, or -1.
i32 matchString(const char **list, const char *word, i32 count);
// Turns every backslash-n and backslash-t of the first length characters into
// a newline or a tab, in place.
void ConvertEscapes(char *text, i32 length);

// Reads the next significant token into ps->token: blank lines, empty fields
// and "//" comment lines are passed over, and a "//" field after a token ends
// that token's line. Returns 0, 0x80000009 at the end of the text (the last
// token's text then stands unprocessed in ps->token), or the host's status.
i32 Pexa_GetNextToken(ParseState *ps);
