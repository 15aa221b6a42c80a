// The validation code: a three-character code, a receipt and one or two
// value digits ("XYZ-<receipt>-<value>"), short enough for a technician to
// read off the screen and type elsewhere. The receipt packs the stamp, the
// code, the value and the system serial number into Crockford base-32 digits.
//
// Numbers are written least significant digit first: digit k holds bits 5k
// to 5k + 4. The receipt is a chain of 15-bit words (the top one 5, 10 or 15
// bits wide) rotated left by one bit before it is written:
//   word 0  stamp
//   word 1  code bits (first character in bits 0-4)
//   word 2  value in bits 0-9, the last serial character in bits 10-14
//   word 3+ the other serial characters from the end, three a word, the
//           earliest of the three in the low bits
// A serial of L characters (2 to 31) gives L + 8 digits.
#pragma once

#include "TeskTypes.h"

constexpr u32 kReceiptSerialSize = 32;  // serial text and its NUL
constexpr u32 kReceiptCodeSize = 4;     // three characters and a NUL
constexpr u32 kReceiptTextSize = 40;    // the longest receipt and its NUL
constexpr u32 kValidationCodeSize = 48;
constexpr u32 kReceiptMinSerialLength = 2;
constexpr u32 kReceiptMaxSerialLength = kReceiptSerialSize - 1;
constexpr u16 kReceiptMaxValue = 1023;  // 10 bits
constexpr u32 kReceiptExtraDigits = 8;  // digits besides one per serial character
constexpr u32 kReceiptMinDigits = kReceiptMinSerialLength + kReceiptExtraDigits;
constexpr u32 kReceiptMaxDigits = kReceiptMaxSerialLength + kReceiptExtraDigits;
constexpr u32 kReceiptMaxWords = 13;

// InitializeValidationCodeInput statuses.
constexpr i32 kReceiptNoSerial = -1;
constexpr i32 kReceiptNoCode = -2;
constexpr i32 kReceiptSerialTooLong = -3;
constexpr i32 kReceiptValueTooLarge = -4;

// The input of one validation code.
struct ReceiptInput {
  u16 stamp;  // low 15 bits of the host seconds
  u32 serialLength;
  char serial[kReceiptSerialSize];
  u16 value;  // 0 to 1023
  char code[kReceiptCodeSize];
  u16 codeBits;  // the code as three base-32 digits, first in bits 0-4
};

// The alphabet character of value & 31.
char base32ToChar(i32 value);
// The value of an alphabet character in either case; 0 for any other byte.
i32 charToBase32(char c);
// The reading aliases: I, i, L, l give 1; O, o give 0; U, u give 2; every
// other character is returned unchanged.
char base32Equivalent(char c);

// Writes count digits of number, least significant first, without a NUL.
// Digits past bit 31 are "0".
void convertNumToBase32Chars(char *out, u32 number, i32 count);
// The same, followed by a NUL (out holds count + 1 bytes).
void convertNumToBase32String(char *out, u32 number, i32 count);
// The number whose digit k is text[k], for k below count; reading stops at a
// NUL, and digits past bit 31 add nothing.
u32 convertBase32String(const char *text, i32 count);

// Fills input from systemSerialNumber, the host clock, value and code.
//   input  the record to fill
//   value  the number to carry, 0 to 1023
//   code   three characters; aliases are read for the code bits, while the
//          code text keeps them as given
// Returns 0; kReceiptNoSerial for an empty serial number (the rest is still
// filled); kReceiptSerialTooLong for one over 31 characters (serial fields
// left empty, never cut); kReceiptValueTooLarge for a value over 1023 (kept
// as given); kReceiptNoCode, which wins over the others, when code is null or
// shorter than three characters (code fields left empty). Of the serial and
// value statuses the serial's is given.
i32 InitializeValidationCodeInput(ReceiptInput *input, u16 value, const char *code);

// Writes the receipt of input (serialLength + 8 digits and a NUL) into
// receipt (receiptSize bytes; kReceiptTextSize always suffices). An input
// outside the limits (serial of 2 to 31 characters, value up to 1023, three
// code characters) or a receipt too small for the text gives an empty text.
void CreateDiagnosticReceipt(const ReceiptInput *input, char *receipt, u32 receiptSize);

// Writes "<code>-<receipt>-<value digits>" into out (outSize bytes;
// kValidationCodeSize always suffices); the value takes one digit up to 31,
// two above. Under the receipt's refusals, or when out is too small, the
// text is empty.
void CreateValidationCode(const ReceiptInput *input, char *out, u32 outSize);

// Reads a receipt (either case) back into serial (serialSize bytes), stamp,
// code (kReceiptCodeSize bytes, upper case) and value. A receipt of fewer
// than 10 or more than 39 digits, a null pointer or a serial too small for
// the receipt's serial give empty texts and zeros.
void decodeValidationCode(const char *receipt, char *serial, u32 serialSize, u16 *stamp, char *code,
                          u16 *value);

// Unpacks receipt words, already rotated back, into the fields; length is the
// receipt's digit count (10 to 39). Refusals as decodeValidationCode.
void ConvertArrayToBaseChars(const u16 *words, i32 length, char *serial, u32 serialSize, u16 *stamp,
                             char *code, u16 *value);
