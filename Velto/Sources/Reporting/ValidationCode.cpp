// The validation code and its receipt. The receipt's words are built in a
// small chain, rotated left by one bit and written top word first, so the
// text ends with word 0; reading cuts the text into three-digit groups from
// its end and rotates the chain back.
#include "ValidationCode.h"

#include "TextFields.h"
#include "ToolState.h"

namespace {

// Crockford's base-32 alphabet, by value.
constexpr char kBase32Digits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
static_assert(sizeof kBase32Digits == 33);

constexpr u32 kDigitBits = 5;
constexpr u32 kWordBits = 15;
constexpr u32 kWordMask = 0x7FFF;
constexpr u32 kDigitsPerWord = 3;
constexpr u32 kNumberBits = 32;  // a u32 holds digits 0 to 6
constexpr u32 kValueBits = 10;
constexpr u32 kValueMask = 0x3FF;
constexpr u32 kHeadWords = 3;  // stamp, code bits, value with the last serial character
constexpr u32 kValueOneDigitMax = 31;

// Receipt words, word 0 first, and the width of the top word (5, 10 or 15).
struct ReceiptWords {
  u16 words[kReceiptMaxWords];
  u32 count;
  u32 topBits;
};

u32 WidthMask(u32 bits) { return (1u << bits) - 1; }

u32 WordWidth(const ReceiptWords *chain, u32 index) {
  return index == chain->count - 1 ? chain->topBits : kWordBits;
}

// 1 when the input keeps to the receipt's limits: a serial of 2 to 31
// characters ending at serialLength, a value up to 1023, three code characters.
u8 InputWithinLimits(const ReceiptInput *input) {
  if (!input) return 0;
  u32 length = input->serialLength;
  if (length < kReceiptMinSerialLength || length > kReceiptMaxSerialLength) return 0;
  if (input->serial[length] != 0 || gCoreFunction->StringLength(input->serial) != length) return 0;
  if (input->value > kReceiptMaxValue) return 0;
  const char *code = input->code;
  return code[0] && code[1] && code[2] && !code[3];
}

void BuildReceiptWords(const ReceiptInput *input, ReceiptWords *chain) {
  u32 length = input->serialLength;
  chain->words[0] = u16(input->stamp & kWordMask);
  chain->words[1] = u16(input->codeBits & kWordMask);
  chain->words[2] = u16(input->value | u32(charToBase32(input->serial[length - 1])) << kValueBits);
  chain->count = kHeadWords;
  chain->topBits = kWordBits;
  // The characters before the last, three a word from the end; the group's
  // earliest character in the low bits.
  for (u32 end = length - 1; end > 0;) {
    u32 start = end > kDigitsPerWord ? end - kDigitsPerWord : 0;
    u32 word = 0;
    for (u32 k = 0; k < end - start; ++k)
      word |= u32(charToBase32(input->serial[start + k])) << (kDigitBits * k);
    chain->words[chain->count++] = u16(word);
    chain->topBits = kDigitBits * (end - start);
    end = start;
  }
}

// Word 0 is the least significant; the top word's highest bit enters word 0.
void RotateLeft(ReceiptWords *chain) {
  u32 top = chain->count - 1;
  u32 carry = (chain->words[top] >> (chain->topBits - 1)) & 1;
  for (u32 i = 0; i <= top; ++i) {
    u32 width = WordWidth(chain, i);
    u32 out = (chain->words[i] >> (width - 1)) & 1;
    chain->words[i] = u16(((u32(chain->words[i]) << 1) | carry) & WidthMask(width));
    carry = out;
  }
}

// The inverse: bit 0 of word 0 becomes the top word's highest bit.
void RotateRight(ReceiptWords *chain) {
  u32 top = chain->count - 1;
  u32 carry = chain->words[0] & 1;
  for (u32 i = top + 1; i-- > 0;) {
    u32 width = WordWidth(chain, i);
    u32 out = chain->words[i] & 1;
    chain->words[i] = u16((u32(chain->words[i]) >> 1) | (carry << (width - 1)));
    carry = out;
  }
}

// Top word first, each least significant digit first; out holds the digits and a NUL.
void WriteReceiptWords(const ReceiptWords *chain, char *out) {
  u32 at = 0;
  for (u32 i = chain->count; i-- > 0;) {
    i32 digits = i32(WordWidth(chain, i) / kDigitBits);
    convertNumToBase32Chars(out + at, chain->words[i], digits);
    at += u32(digits);
  }
  out[at] = 0;
}

// The words of a receipt of `length` digits, not yet rotated back.
void ReadReceiptWords(const char *receipt, u32 length, ReceiptWords *chain) {
  chain->count = (length + kDigitsPerWord - 1) / kDigitsPerWord;
  u32 topDigits = length - kDigitsPerWord * (chain->count - 1);
  chain->topBits = kDigitBits * topDigits;
  for (u32 i = 0; i + 1 < chain->count; ++i)
    chain->words[i] =
        u16(convertBase32String(receipt + length - kDigitsPerWord * (i + 1), kDigitsPerWord));
  chain->words[chain->count - 1] = u16(convertBase32String(receipt, i32(topDigits)));
}

// A refused reading: empty texts and zeros wherever there is room.
void ClearDecoded(char *serial, u32 serialSize, u16 *stamp, char *code, u16 *value) {
  if (serial && serialSize) serial[0] = 0;
  if (stamp) *stamp = 0;
  if (code) code[0] = 0;
  if (value) *value = 0;
}

}  // namespace

// ---- Base-32 digits

char base32ToChar(i32 value) { return kBase32Digits[value & 31]; }

i32 charToBase32(char c) {
  char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  for (i32 value = 0; value < 32; ++value)
    if (kBase32Digits[value] == upper) return value;
  return 0;
}

char base32Equivalent(char c) {
  switch (c) {
    case 'I':
    case 'i':
    case 'L':
    case 'l':
      return '1';
    case 'O':
    case 'o':
      return '0';
    case 'U':
    case 'u':
      return '2';
    default:
      return c;
  }
}

void convertNumToBase32Chars(char *out, u32 number, i32 count) {
  for (i32 k = 0; k < count; ++k) {
    u32 shift = kDigitBits * u32(k);
    out[k] = shift < kNumberBits ? base32ToChar(i32(number >> shift)) : kBase32Digits[0];
  }
}

void convertNumToBase32String(char *out, u32 number, i32 count) {
  convertNumToBase32Chars(out, number, count);
  out[count > 0 ? count : 0] = 0;
}

u32 convertBase32String(const char *text, i32 count) {
  u32 number = 0;
  for (i32 k = 0; k < count && text[k]; ++k) {
    u32 shift = kDigitBits * u32(k);
    if (shift < kNumberBits) number |= u32(charToBase32(text[k])) << shift;
  }
  return number;
}

// ---- The input, the receipt and the code

i32 InitializeValidationCodeInput(ReceiptInput *input, u16 value, const char *code) {
  memset(input, 0, sizeof *input);
  i32 status = 0;
  u64 length = gCoreFunction->StringLength(g->systemSerialNumber);
  if (length == 0) {
    status = kReceiptNoSerial;
  } else if (length > kReceiptMaxSerialLength) {
    status = kReceiptSerialTooLong;
  } else {
    CopyToField(input->serial, g->systemSerialNumber);
    input->serialLength = u32(length);
  }
  input->value = value;
  if (value > kReceiptMaxValue && status == 0) status = kReceiptValueTooLarge;
  input->stamp = u16(gCoreFunction->GetCurrentTime() & kWordMask);
  if (!code || !code[0] || !code[1] || !code[2]) return kReceiptNoCode;

  CopyToField(input->code, code);
  for (u32 k = 0; k < kReceiptCodeSize - 1; ++k)
    input->codeBits |= u16(u32(charToBase32(base32Equivalent(code[k]))) << (kDigitBits * k));
  return status;
}

void CreateDiagnosticReceipt(const ReceiptInput *input, char *receipt, u32 receiptSize) {
  if (!receipt || receiptSize == 0) return;
  receipt[0] = 0;
  if (!InputWithinLimits(input) || receiptSize < input->serialLength + kReceiptExtraDigits + 1)
    return;
  ReceiptWords chain;
  BuildReceiptWords(input, &chain);
  RotateLeft(&chain);
  WriteReceiptWords(&chain, receipt);
}

void CreateValidationCode(const ReceiptInput *input, char *out, u32 outSize) {
  if (!out || outSize == 0) return;
  out[0] = 0;
  char receipt[kReceiptTextSize];
  CreateDiagnosticReceipt(input, receipt, sizeof receipt);
  if (!receipt[0]) return;
  char valueDigits[3] = {base32ToChar(input->value), 0, 0};
  if (input->value > kValueOneDigitMax) valueDigits[1] = base32ToChar(input->value >> kDigitBits);
  i32 wanted =
      gCoreFunction->FormatString(out, outSize, "%s-%s-%s", input->code, receipt, valueDigits);
  if (wanted < 0 || u32(wanted) >= outSize) out[0] = 0;
}

// ---- Reading a receipt back

void decodeValidationCode(const char *receipt, char *serial, u32 serialSize, u16 *stamp, char *code,
                          u16 *value) {
  u64 length = receipt ? gCoreFunction->StringLength(receipt) : 0;
  if (length < kReceiptMinDigits || length > kReceiptMaxDigits) {
    ClearDecoded(serial, serialSize, stamp, code, value);
    return;
  }
  ReceiptWords chain;
  ReadReceiptWords(receipt, u32(length), &chain);
  RotateRight(&chain);
  ConvertArrayToBaseChars(chain.words, i32(length), serial, serialSize, stamp, code, value);
}

void ConvertArrayToBaseChars(const u16 *words, i32 length, char *serial, u32 serialSize, u16 *stamp,
                             char *code, u16 *value) {
  if (!words || !serial || !stamp || !code || !value || length < i32(kReceiptMinDigits) ||
      length > i32(kReceiptMaxDigits) || serialSize < u32(length) - kReceiptExtraDigits + 1) {
    ClearDecoded(serial, serialSize, stamp, code, value);
    return;
  }
  u32 serialLength = u32(length) - kReceiptExtraDigits;
  *stamp = words[0];
  for (u32 k = 0; k < kReceiptCodeSize - 1; ++k)
    code[k] = base32ToChar(i32(words[1] >> (kDigitBits * k)));
  code[kReceiptCodeSize - 1] = 0;
  *value = u16(words[2] & kValueMask);
  serial[serialLength - 1] = base32ToChar(i32(words[2] >> kValueBits));
  u32 word = kHeadWords;
  for (u32 end = serialLength - 1; end > 0; ++word) {
    u32 start = end > kDigitsPerWord ? end - kDigitsPerWord : 0;
    for (u32 k = 0; k < end - start; ++k)
      serial[start + k] = base32ToChar(i32(words[word] >> (kDigitBits * k)));
    end = start;
  }
  serial[serialLength] = 0;
}
