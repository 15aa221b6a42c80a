// Text scanner services: CreateTokenizer, AddTokenSeparator, GetNextToken,
// SkipToEndOfLine, GetSeparator, FreeTokenizer.
//
// The scanner object is host memory the tools read at fixed offsets: byte 0
// holds the caller's text pointer (the text is never copied and no NUL after
// it is relied on), and 32-bit words hold the length, the position and, in
// the second layout, the separator count:
//   layout 1: length at 0x310, position at 0x318
//   layout 2: length at 0x30C, separator count at 0x310 (one more per
//             AddTokenSeparator), position at 0x314            (the default)
// Every call reads the position word afresh: the tools move it themselves.
//
// Token rules:
// - GetNextToken reads from the position up to, not including, the first
//   separator at or after it (an empty token when a separator stands at the
//   position); the position then lies just past that separator, or at the end
//   of the text when none follows. At or past the end it answers 0x80000009
//   and leaves the token record as it was.
// - A field longer than 511 characters is cut to 511 and consumed whole.
// - kind 1 (number): one or more decimal digits, optionally after one "-";
//   value is the number (taken modulo 2^32). kind 2 (string): anything else,
//   the empty token included; value is the four-character code (first
//   character in the high byte) when the text has exactly four characters,
//   else 0.
// Grouping, so that bracketed groups reach the grammars whole:
// - R1: once a token contains "(", no separator but the newline ends it
//   before the matching ")" (nested pairs counted).
// - R2: a token that starts a line (at the text's start or after a newline)
//   and begins with "{" or "!{" runs to the matching "}" on that line, braces
//   included, and then on to the next separator as usual. With no matching
//   "}" on the line the plain rule applies, so a "{" opening a section on its
//   own line stays a separator.
// - R3: any other token that begins with "!" directly followed by "{" is the
//   token "!{", with the position just after the "{".
#include <cstring>
#include <set>
#include <stdexcept>

#include "Emulator.h"

namespace emu {
namespace {

constexpr u32 kMaxTokenLength = sizeof(ScannerToken::text) - 1;

struct ScannerObject {
  const char *text;  // 0x000, read by the tools
  u32 layout;        // 1 or 2
  u32 separatorCount;
  u8 isSeparator[256];
  u8 reserved[0x30C - 0x110];
  u32 word30C;  // layout 2: length
  u32 word310;  // layout 1: length; layout 2: separator count
  u32 word314;  // layout 2: position
  u32 word318;  // layout 1: position
};
static_assert(offsetof(ScannerObject, text) == 0);
static_assert(offsetof(ScannerObject, word30C) == 0x30C);
static_assert(offsetof(ScannerObject, word310) == 0x310);
static_assert(offsetof(ScannerObject, word314) == 0x314);
static_assert(offsetof(ScannerObject, word318) == 0x318);

int sLayout = 2;
std::set<ScannerObject *> sScanners;

u32 &LengthWord(ScannerObject *s) { return s->layout == 1 ? s->word310 : s->word30C; }
u32 &PositionWord(ScannerObject *s) { return s->layout == 1 ? s->word318 : s->word314; }

ScannerObject *Live(Tokenizer scanner) {
  auto *object = static_cast<ScannerObject *>(scanner);
  return sScanners.count(object) ? object : nullptr;
}

bool IsSeparator(const ScannerObject *s, char c) { return s->isSeparator[u8(c)] != 0; }

// R2: the index just past the "}" matching the "{" at open, on the same line;
// 0 when the line or the text ends first.
u32 GroupEnd(const char *text, u32 open, u32 length) {
  u32 depth = 0;
  for (u32 i = open; i < length && text[i] != '\n'; ++i) {
    if (text[i] == '{')
      ++depth;
    else if (text[i] == '}' && --depth == 0)
      return i + 1;
  }
  return 0;
}

void Classify(ScannerToken *token, u32 length) {
  const char *t = token->text;
  u32 digits = t[0] == '-' ? 1 : 0;
  bool number = length > digits;
  for (u32 i = digits; i < length && number; ++i) number = t[i] >= '0' && t[i] <= '9';
  if (number) {
    u32 value = 0;
    for (u32 i = digits; i < length; ++i) value = value * 10 + u32(t[i] - '0');
    token->kind = kScannerTokenNumber;
    token->value = i32(digits ? 0u - value : value);
    return;
  }
  token->kind = kScannerTokenString;
  token->value = length == 4 ? i32((u32(u8(t[0])) << 24) | (u32(u8(t[1])) << 16) |
                                   (u32(u8(t[2])) << 8) | u32(u8(t[3])))
                             : 0;
}

Tokenizer CreateTokenizer(const char *text, u32 length) {
  if (!text) return nullptr;
  auto *s = new ScannerObject{};
  s->text = text;
  s->layout = u32(sLayout);
  LengthWord(s) = length;
  sScanners.insert(s);
  return s;
}

void FreeTokenizer(Tokenizer scanner) {
  ScannerObject *s = Live(scanner);
  if (!s) return;
  sScanners.erase(s);
  delete s;
}

i32 AddTokenSeparator(Tokenizer scanner, const char *separator) {
  ScannerObject *s = Live(scanner);
  if (!s || !separator || !separator[0]) return kStatusInvalidParameter;
  s->isSeparator[u8(separator[0])] = 1;
  ++s->separatorCount;
  if (s->layout == 2) s->word310 = s->separatorCount;
  return 0;
}

i32 GetNextToken(Tokenizer scanner, ScannerToken *token) {
  ScannerObject *s = Live(scanner);
  if (!s || !token) return kStatusInvalidParameter;
  const char *text = s->text;
  u32 length = LengthWord(s);
  u32 start = PositionWord(s);
  if (start >= length) return i32(kStatusOutOfResources);

  bool bang = text[start] == '!' && start + 1 < length && text[start + 1] == '{';
  u32 i = start;
  if ((text[start] == '{' || bang) && (start == 0 || text[start - 1] == '\n')) {
    u32 end = GroupEnd(text, bang ? start + 1 : start, length);
    if (end) i = end;
  }
  if (i == start && bang) {
    std::memcpy(token->text, "!{", 3);
    Classify(token, 2);
    PositionWord(s) = start + 2;
    return 0;
  }
  u32 parens = 0;
  for (; i < length; ++i) {
    char c = text[i];
    if (parens) {
      if (c == '\n' && IsSeparator(s, c)) break;
      if (c == '(')
        ++parens;
      else if (c == ')')
        --parens;
      continue;
    }
    if (IsSeparator(s, c)) break;
    if (c == '(') parens = 1;
  }
  u32 tokenLength = i - start < kMaxTokenLength ? i - start : kMaxTokenLength;
  std::memcpy(token->text, text + start, tokenLength);
  token->text[tokenLength] = 0;
  Classify(token, tokenLength);
  PositionWord(s) = i < length ? i + 1 : length;
  return 0;
}

void SkipToEndOfLine(Tokenizer scanner) {
  ScannerObject *s = Live(scanner);
  if (!s) return;
  u32 length = LengthWord(s);
  u32 i = PositionWord(s);
  while (i < length && s->text[i] != '\n') ++i;
  PositionWord(s) = i < length ? i + 1 : length;
}

i32 GetSeparator(Tokenizer scanner, char *out) {
  ScannerObject *s = Live(scanner);
  if (!s || !out) return kStatusInvalidParameter;
  u32 position = PositionWord(s);
  if (position >= LengthWord(s)) {
    *out = 0;
    return i32(kStatusOutOfResources);
  }
  *out = s->text[position];
  return 0;
}

void ResetScanners(bool) {
  // Scanners left by the previous boot's tool are gone with it.
  for (ScannerObject *s : sScanners) delete s;
  sScanners.clear();
  sLayout = 2;
  const Json &fixture = State().machine.fixture;
  if (!fixture.is_object() || !fixture.contains("scanner")) return;
  const Json &scanner = fixture["scanner"];
  const Json layout = scanner.is_object() ? scanner.value("layout", Json(2)) : Json();
  if (!layout.is_number_integer() || (layout.get<int>() != 1 && layout.get<int>() != 2))
    throw std::runtime_error("machine " + State().machine.dir.string() +
                             ": \"scanner.layout\" must be 1 or 2");
  sLayout = layout.get<int>();
}

}  // namespace

void SetScannerLayout(int layout) { sLayout = layout == 1 ? 1 : 2; }

void InstallScannerServices(HostServiceTable &t) {
  t.CreateTokenizer = CreateTokenizer;
  t.FreeTokenizer = FreeTokenizer;
  t.AddTokenSeparator = AddTokenSeparator;
  t.GetNextToken = GetNextToken;
  t.SkipToEndOfLine = SkipToEndOfLine;
  t.GetSeparator = GetSeparator;
  RegisterResetHook(ResetScanners);
}

}  // namespace emu
