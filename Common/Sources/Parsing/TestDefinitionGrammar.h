// The test-definition grammar: the statement loop, the TEST line and its
// options, result codes, the run-mode filter and the package look-ups.
#pragma once

#include "TdfRecords.h"
#include "Tokenizer.h"

// Result of a TEST line with code OS__: the load ends with success.
constexpr i32 kTdfStopOS = 2222;
constexpr i32 kTdfGrammarError = -8505;
// ReadOperand: the line ended before the operand, and nothing was read.
constexpr i32 kTdfNoOperand = 2;
constexpr u16 kTestGrowBy = 10;

// When set, SE__, UA__ and UE__ tests and using-package statements are not
// loaded. Velto sets it at the start of every LoadTDF.
extern u8 sNoLoadLoadSETests;

// Parses the whole text of an opened scanner into gTDFGlobal. Returns 0 when
// the text was read to its end (statements that failed are logged), else the
// failing statement's result or the scanner's status.
i32 LoadTDF(ParseState *ps);
// The options of one TEST line; returns the parse status (or an option's
// failure).
i32 GetTestExtras(ParseState *ps, TdfPackage *lastPackage, TdfTest *test);
// The do-result-code operands {number, word}: 0 or -8505.
i32 SetupResultCode(ParseState *ps, TdfTest *test);
// 1 when a run-mode field applies to this tool.
u8 ModeCanRun(const char *mode);
// The SA array for kind SA__, the SE array for every other kind; absent when
// the name is not there (logged).
TdfPackage *FindPackage(u32 kind, const char *name);
// 0 found, -1 not found, -2 empty array (both logged with sectionName).
i32 getPackge(TdfPackage **out, TdfPackage *array, u32 count, const char *name,
              const char *sectionName);
// Skips what is left of the current line (nothing when it has ended).
void SkipRestOfLine(ParseState *ps);
// Moves to the next token of the current line (nothing when it has ended): a
// newline or "#" after the current token ends the line, "#" with the rest of
// the line as its comment; empty fields are passed over. Reports through
// ps->status; the text's last token is left to TakeLastToken.
void Parse_FindNextToken(ParseState *ps);
// At the end of the text the tokenizer leaves its last token unprocessed:
// when the end was met (atEndOfData) and that token holds something other
// than a comment, trims its trailing blanks and converts its escapes. 1 when
// the token is to be taken, else 0.
u8 TakeLastToken(ParseState *ps);
// Reads the next token with the brace and angle counts cleared. The text's
// last token, which the tokenizer leaves unprocessed, is trimmed and handed
// over as any other (0, with atEndOfData set); after it the end is answered.
// Returns 0 or the tokenizer's status.
i32 ReadGrammarToken(ParseState *ps);
// Reads the operand that follows an option word on its line: as
// ReadGrammarToken, or kTdfNoOperand without reading when the line has ended.
i32 ReadOperand(ParseState *ps);
// The single character that ends the current line, which the tokenizer leaves
// unread: in boundaryChar, or at the scan position when the text ends on it
// without a newline. 0 when the line has not ended on one.
char LineEndChar(ParseState *ps);
// Appends a copy of test to the package. 0, or -8505 when the package is full.
i32 AddTest(TdfPackage *package, const TdfTest *test);
