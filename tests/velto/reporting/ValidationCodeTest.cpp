// The validation code: base-32 digits and aliases, the five-character packing
// example, the known codes, round trips over every serial length, an
// independent Python writer over a table of inputs, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "ValidationCode.h"

namespace {

// VEK_SOURCE_DIR comes from the build, so the script is found whatever directory the test runs in.
const std::string kReference =
    std::string(VEK_SOURCE_DIR) + "/tests/velto/reporting/validation_code_reference.py";

// Serials of any length up to the maximum are taken as prefixes of this text. It uses only
// characters of the base-32 alphabet, so I, L, O and U are left out; a serial with one of those
// would not read back as written. The size check counts the closing NUL.
constexpr char k31Characters[] = "C02ABC123DEFGHJKMNPQRSTVWXYZ456";
static_assert(sizeof k31Characters == 32);

// The clock replacement is a lambda turned into a plain function pointer. It cannot capture
// anything, so the time it returns has to live outside the fixture.
u64 sClock = 0;

// Input builds a ReceiptInput from the serial in the tool state and the replaced clock; Receipt
// and Code write texts from it, and Decode reads a receipt back. The helpers fill their buffers
// with marker bytes first, so an output the code leaves alone looks different from one it clears.
class ValidationCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host table is copied so that only this copy gets the test clock. The copy is a member
    // because gCoreFunction keeps pointing at it while the test runs.
    table_ = *emu::ServiceTable();
    table_.GetCurrentTime = []() -> u64 { return sClock; };
    gCoreFunction = &table_;
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // An input set up from this serial, clock, value and code; returns the status.
  i32 Input(const std::string &serial, u64 clock, u16 value, const char *code) {
    // The serial is copied without its NUL, so the field is zeroed first; otherwise the tail of a
    // longer serial from an earlier row would remain.
    std::memset(g->systemSerialNumber, 0, sizeof g->systemSerialNumber);
    std::memcpy(g->systemSerialNumber, serial.c_str(), serial.size());
    sClock = clock;
    // The pattern shows up any field that InitializeValidationCodeInput leaves unset, including on
    // the paths where it returns an error.
    std::memset(&input_, 0x5A, sizeof input_);
    return InitializeValidationCodeInput(&input_, value, code);
  }
  // The result is read up to the NUL the writer puts in, so this must not be called with size 0,
  // for which the writer touches nothing. The eight extra bytes leave a margin behind the largest
  // size.
  std::string Receipt(u32 size = kReceiptTextSize) {
    char text[kReceiptTextSize + 8];
    std::memset(text, '#', sizeof text);
    CreateDiagnosticReceipt(&input_, text, size);
    return text;
  }
  std::string Code(u32 size = kValidationCodeSize) {
    char text[kValidationCodeSize + 8];
    std::memset(text, '#', sizeof text);
    CreateValidationCode(&input_, text, size);
    return text;
  }

  struct Decoded {
    std::string serial;
    u16 stamp;
    std::string code;
    u16 value;
  };
  // The serial buffer always has its full size; serialSize only tells the reader how much it may
  // use. The outputs start as # and 0xFFFF, so empty texts and zeros in the result must come from
  // the reader.
  static Decoded Decode(const char *receipt, u32 serialSize = kReceiptSerialSize) {
    char serial[kReceiptSerialSize];
    char code[kReceiptCodeSize] = {'#', '#', '#', 0};
    std::memset(serial, '#', sizeof serial - 1);
    serial[sizeof serial - 1] = 0;
    u16 stamp = 0xFFFF, value = 0xFFFF;
    decodeValidationCode(receipt, serial, serialSize, &stamp, code, &value);
    return {serial, stamp, code, value};
  }

  HostServiceTable table_;
  ReceiptInput input_;
};

// ---- Digits

TEST_F(ValidationCodeTest, TheAlphabetReadsInEitherCaseAndEveryOtherByteIsZero) {
  // Digits come first, then the letters without I, L, O and U, so H is 17 and J follows as 18. A
  // character outside the alphabet gives 0, the same as a real 0, so the result cannot be used to
  // check input. The bytes above 0x7F matter because char may be signed, and such a value must not
  // be used as a negative index.
  const struct {
    const char *name;
    char c;
    i32 value;
  } cases[] = {
      {"first digit", '0', 0},   {"last digit", '9', 9},
      {"first letter", 'A', 10}, {"H before the gap", 'H', 17},
      {"J after I", 'J', 18},    {"K", 'K', 19},
      {"M after L", 'M', 20},    {"N", 'N', 21},
      {"P after O", 'P', 22},    {"T", 'T', 26},
      {"V after U", 'V', 27},    {"last letter", 'Z', 31},
      {"lower a", 'a', 10},      {"lower m", 'm', 20},
      {"lower z", 'z', 31},      {"I is no digit", 'I', 0},
      {"L is no digit", 'L', 0}, {"O is no digit", 'O', 0},
      {"U is no digit", 'U', 0}, {"lower i", 'i', 0},
      {"lower u", 'u', 0},       {"dash", '-', 0},
      {"blank", ' ', 0},         {"NUL", '\0', 0},
      {"byte 0xFF", '\xFF', 0},  {"byte 0xC1", '\xC1', 0},
  };
  for (const auto &c : cases) EXPECT_EQ(charToBase32(c.c), c.value) << c.name;

  // Only the low five bits choose the digit: 63 gives 31 or Z, -1 gives the same, and 1000 is 31 *
  // 32 + 8, so it gives 8. No number can reach outside the alphabet.
  const struct {
    const char *name;
    i32 value;
    char c;
  } digits[] = {
      {"zero", 0, '0'},      {"ten", 10, 'A'},      {"eighteen", 18, 'J'}, {"thirty-one", 31, 'Z'},
      {"32 wraps", 32, '0'}, {"63 wraps", 63, 'Z'}, {"-1 is 31", -1, 'Z'}, {"1000 is 8", 1000, '8'},
  };
  for (const auto &c : digits) EXPECT_EQ(base32ToChar(c.value), c.c) << c.name;
}

TEST_F(ValidationCodeTest, AliasesReadLettersThatLookLikeDigits) {
  const struct {
    char c;
    char equivalent;
  } cases[] = {
      {'I', '1'}, {'i', '1'}, {'L', '1'}, {'l', '1'}, {'O', '0'}, {'o', '0'},
      {'U', '2'}, {'u', '2'}, {'A', 'A'}, {'a', 'a'}, {'1', '1'}, {'-', '-'},
  };
  for (const auto &c : cases) EXPECT_EQ(base32Equivalent(c.c), c.equivalent) << c.c;
}

// ABC stands for 10 + 11 * 32 + 12 * 1024 = 12650, the lowest digit on the left. Six digits cover
// 30 bits, so in a full 32-bit number the seventh has two bits left and reads 3. Digits beyond
// that would need a shift of 32 or more, which C++ leaves undefined, so they must come out as 0.
TEST_F(ValidationCodeTest, NumbersAreWrittenAndReadLeastSignificantDigitFirst) {
  const struct {
    const char *name;
    u32 number;
    i32 count;
    const char *text;
  } cases[] = {
      {"zero in three", 0, 3, "000"},
      {"the code ABC", 12650, 3, "ABC"},
      {"33 in one digit", 33, 1, "1"},
      {"33 in two digits", 33, 2, "11"},
      {"all bits in seven", 0xFFFFFFFF, 7, "ZZZZZZ3"},
      {"digits past bit 31 are 0", 0xFFFFFFFF, 9, "ZZZZZZ300"},
      {"no digits", 5, 0, ""},
      {"negative count", 5, -2, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    char chars[16];
    std::memset(chars, '#', sizeof chars);
    convertNumToBase32Chars(chars, c.number, c.count);
    size_t length = std::strlen(c.text);
    EXPECT_EQ(std::string(chars, length), c.text);
    // The Chars form writes exactly count characters and no NUL, so it can fill part of a longer
    // text. The String form takes the same arguments and adds the NUL, which needs one more byte.
    EXPECT_EQ(chars[length], '#');  // no NUL
    char string[16];
    std::memset(string, '#', sizeof string);
    convertNumToBase32String(string, c.number, c.count);
    EXPECT_STREQ(string, c.text);
  }

  const struct {
    const char *name;
    const char *text;
    i32 count;
    u32 number;
  } readings[] = {
      {"the code ABC", "ABC", 3, 12650},
      {"lower case", "abc", 3, 12650},
      {"count cuts", "ABC", 2, 362},
      {"stops at the NUL", "A", 3, 10},
      {"the seventh digit keeps two bits", "ZZZZZZZ", 7, 0xFFFFFFFF},
      {"digits past bit 31 add nothing", "000000099", 9, 0},
      {"no digits", "ZZZ", 0, 0},
  };
  // The reader stops at count or at the NUL, whichever comes first: AB gives 10 + 11 * 32 = 362.
  // Beyond bit 31 it adds nothing, so the two nines at places 8 and 9 leave the number at 0.
  for (const auto &c : readings)
    EXPECT_EQ(convertBase32String(c.text, c.count), c.number) << c.name;
}

// ---- The packing

TEST_F(ValidationCodeTest, AFiveCharacterSerialPacksIntoFiveWords) {
  // Each word holds 15 bits, or three digits. Word 0 is the stamp and word 1 the code. Word 2 has
  // the value in its low ten bits and the last serial character above: 14337 is 1 + 14 * 1024, and
  // 14 is E. Word 3 is 11 + 12 * 32 + 13 * 1024, or B, C, D, and word 4 is A.
  const u16 words[] = {0, 12650, 14337, 13707, 10};
  char serial[kReceiptSerialSize], code[kReceiptCodeSize];
  u16 stamp = 0xFFFF, value = 0xFFFF;
  // Thirteen is the number of digits, not of words: five for the serial, three each for stamp and
  // code, and two for the value.
  ConvertArrayToBaseChars(words, 13, serial, sizeof serial, &stamp, code, &value);
  EXPECT_STREQ(serial, "ABCDE");
  EXPECT_EQ(stamp, 0);
  EXPECT_STREQ(code, "ABC");
  EXPECT_EQ(value, 1);

  ASSERT_EQ(Input("ABCDE", 0, 1, "ABC"), 0);
  EXPECT_EQ(input_.codeBits, 12650);
  // The receipt starts with the highest word and ends with the stamp. Its digits are not the plain
  // ones: here each is doubled, so A, 10, appears as M, 20, and E, 14, as W, 28. ABCD, value 1, E,
  // ABC and stamp 0 thus read MPRT, 20, W, MPR and 000.
  EXPECT_EQ(Receipt(), "MPRT20WMPR000");
  EXPECT_EQ(Code(), "ABC-MPRT20WMPR000-1");
  for (const char *receipt : {"MPRT20WMPR000", "mprt20wmpr000"}) {
    Decoded d = Decode(receipt);
    EXPECT_EQ(d.serial, "ABCDE") << receipt;
    EXPECT_EQ(d.stamp, 0);
    EXPECT_EQ(d.code, "ABC");
    EXPECT_EQ(d.value, 1);
  }
}

// The value at the end of the code takes as few digits as it needs: 31 is Z, but 32 is 01, lowest
// digit first. Inside the receipt it always fills two digits, so both receipts have the same
// length. Adding 0x60000000 to the clock changes no bit below bit 15, and so the receipt stays the
// same.
TEST_F(ValidationCodeTest, KnownInputsGiveTheirCodes) {
  const struct {
    const char *name;
    const char *serial;
    u64 clock;
    u16 value;
    const char *code;
    const char *receipt;
    const char *validationCode;
  } cases[] = {
      {"value 31 takes one digit", "C02ABC123DEF", 12345, 31, "XYZ", "R04MPR246TWZ1YTXZJ3R",
       "XYZ-R04MPR246TWZ1YTXZJ3R-Z"},
      {"value 32 takes two", "C02ABC123DEF", 12345, 32, "XYZ", "R04MPR246TW12YTXZJ3R",
       "XYZ-R04MPR246TW12YTXZJ3R-01"},
      {"the stamp keeps the clock's low 15 bits", "C02ABC123DEF", 0x60000000 + 12345, 31, "XYZ",
       "R04MPR246TWZ1YTXZJ3R", "XYZ-R04MPR246TWZ1YTXZJ3R-Z"},
      {"five characters", "ABCDE", 0, 1, "ABC", "MPRT20WMPR000", "ABC-MPRT20WMPR000-1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Input(c.serial, c.clock, c.value, c.code), 0);
    EXPECT_EQ(Receipt(), c.receipt);
    EXPECT_EQ(Code(), c.validationCode);
  }
}

TEST_F(ValidationCodeTest, AliasesInTheCodeGoIntoItsBitsWhileItsTextStaysAsGiven) {
  // The letters are turned into 1, 0 and 2 for the bits, giving 1 + 2 * 1024 = 2049. The text in
  // front of the first dash is still i0u, while a reader of the receipt gets 102. Comparing the
  // two as text would fail, so the aliases have to be applied first.
  ASSERT_EQ(Input("C02ABC123DEF", 12345, 31, "i0u"), 0);
  EXPECT_EQ(input_.codeBits, 1 | 0 << 5 | 2 << 10);
  EXPECT_STREQ(input_.code, "i0u");
  std::string code = Code();
  EXPECT_EQ(code.substr(0, 4), "i0u-");
  EXPECT_EQ(Decode(Receipt().c_str()).code, "102");
}

// The lengths run over the whole accepted range, and the stamps are the two ends of 15 bits. The
// values cover none, the largest with one digit, the first with two and the limit. A receipt is 8
// digits longer than its serial: three for the stamp, three for the code and two for the value.
TEST_F(ValidationCodeTest, EveryReceiptReadsBackIntoItsInput) {
  const struct {
    u16 value;
    const char *digits;
  } values[] = {{0, "0"}, {31, "Z"}, {32, "01"}, {1023, "ZZ"}};
  for (u32 length = 2; length <= 31; ++length) {
    std::string serial(k31Characters, length);
    for (const auto &v : values) {
      for (u16 stamp : {u16(0), u16(0x7FFF)}) {
        SCOPED_TRACE(serial + " value " + std::to_string(v.value) + " stamp " +
                     std::to_string(stamp));
        ASSERT_EQ(Input(serial, stamp, v.value, "XYZ"), 0);
        std::string receipt = Receipt();
        EXPECT_EQ(receipt.size(), length + 8);
        EXPECT_EQ(Code(), "XYZ-" + receipt + "-" + v.digits);
        Decoded d = Decode(receipt.c_str());
        EXPECT_EQ(d.serial, serial);
        EXPECT_EQ(d.stamp, stamp);
        EXPECT_EQ(d.code, "XYZ");
        EXPECT_EQ(d.value, v.value);
      }
    }
  }
}

// ---- An independent writer

TEST_F(ValidationCodeTest, AnIndependentWriterGivesTheSameReceiptsAndCodes) {
  // Without python3 the test is skipped and not failed; the fixed texts in the other tests still
  // hold the format.
  if (!testing_support::PythonHas("sys"))
    GTEST_SKIP() << "python3 is not installed: the reference is not run";
  // The round trip cannot cover lower-case serials or characters outside the alphabet, since these
  // do not read back as written. Here both writers only have to agree on what they make of them.
  const struct {
    const char *name;
    const char *serial;
    const char *code;
    u16 value;
    u16 stamp;
  } cases[] = {
      {"five characters", "ABCDE", "ABC", 1, 0},
      {"twelve characters", "C02ABC123DEF", "XYZ", 31, 12345},
      {"two characters", "AB", "XYZ", 1023, 0x7FFF},
      {"three characters", "9Z0", "AAA", 0, 1},
      {"four characters", "K2M4", "ZZZ", 512, 0x4000},
      {"thirty characters", "C02ABC123DEFGHJKMNPQRSTVWXYZ45", "M0N", 33, 0x2AAA},
      {"thirty-one characters", k31Characters, "Q7R", 1022, 0x5555},
      {"lower-case serial", "c02abc123def", "XYZ", 100, 7},
      {"letters outside the alphabet", "IOLU-12 X", "ABC", 64, 99},
      {"aliases in the code", "C02ABC123DEF", "iLo", 5, 300},
      {"lower-case code", "C02ABC123DEF", "xyz", 6, 301},
      {"code outside the alphabet", "C02ABC123DEF", "#?!", 7, 302},
  };
  // One run of the script serves all rows, each adding four arguments: serial, code, value and
  // stamp. The single quotes keep the shell from acting on the blank in one serial and on #?! in
  // one code, so a new row must not contain a single quote.
  std::string command = "python3 '" + kReference + "'";
  for (const auto &c : cases)
    command += std::string(" '") + c.serial + "' '" + c.code + "' " + std::to_string(c.value) +
               " " + std::to_string(c.stamp);
  int exitCode = -1;
  std::istringstream output(testing_support::RunCommand(command, &exitCode));
  ASSERT_EQ(exitCode, 0) << command;
  std::vector<std::string> lines;
  // getline drops the newline, so it is put back for the comparison. The script prints one line
  // per row, with a tab between receipt and code.
  for (std::string line; std::getline(output, line);) lines.push_back(line + "\n");
  ASSERT_EQ(lines.size(), std::size(cases));

  for (size_t i = 0; i < lines.size(); ++i) {
    const auto &c = cases[i];
    SCOPED_TRACE(c.name);
    // The stamp is passed as the clock. That works because the stamps in the table fit in 15 bits
    // and come through the mask unchanged.
    ASSERT_EQ(Input(c.serial, c.stamp, c.value, c.code), 0);
    EXPECT_EQ(Receipt() + "\t" + Code() + "\n", lines[i]);
  }
}

// ---- Refusals

TEST_F(ValidationCodeTest, TheInputSaysWhatIsMissingOrOutOfBounds) {
  const std::string k32Characters = std::string(k31Characters) + "7";
  const struct {
    const char *name;
    std::string serial;
    u16 value;
    const char *code;
    i32 status;
    const char *storedSerial;
    const char *storedCode;
    u16 codeBits;
  } cases[] = {
      {"within the limits", "C02ABC123DEF", 1023, "XYZ", 0, "C02ABC123DEF", "XYZ", 32733},
      {"thirty-one characters", k31Characters, 0, "XYZ", 0, k31Characters, "XYZ", 32733},
      {"no serial", "", 5, "XYZ", -1, "", "XYZ", 32733},
      {"thirty-two characters", k32Characters, 5, "XYZ", -3, "", "XYZ", 32733},
      {"value 1024", "C02ABC123DEF", 1024, "XYZ", -4, "C02ABC123DEF", "XYZ", 32733},
      {"two code characters", "C02ABC123DEF", 5, "XY", -2, "C02ABC123DEF", "", 0},
      {"no code", "C02ABC123DEF", 5, nullptr, -2, "C02ABC123DEF", "", 0},
      {"a short code wins over no serial", "", 5, "X", -2, "", "", 0},
      {"a short code wins over a long serial", k32Characters, 5, "", -2, "", "", 0},
      {"the serial wins over the value", k32Characters, 1024, "XYZ", -3, "", "XYZ", 32733},
      {"no serial wins over the value", "", 2000, "XYZ", -1, "", "XYZ", 32733},
      {"a longer code gives three", "C02ABC123DEF", 5, "XYZW", 0, "C02ABC123DEF", "XYZ", 32733},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The other fields are filled in even when the status is not 0. The stamp is the clock's low
    // 15 bits, so 0x12345 gives 0x2345. A code of XYZ gives 29 + 30 * 32 + 31 * 1024 = 32733.
    EXPECT_EQ(Input(c.serial, 0x12345, c.value, c.code), c.status);
    EXPECT_STREQ(input_.serial, c.storedSerial);
    EXPECT_EQ(input_.serialLength, std::strlen(c.storedSerial));
    EXPECT_EQ(input_.value, c.value);
    EXPECT_EQ(input_.stamp, 0x2345);
    EXPECT_STREQ(input_.code, c.storedCode);
    EXPECT_EQ(input_.codeBits, c.codeBits);
    // A caller that ignores the status still gets no usable text, because both writers check the
    // input again. In the row with value 1024 the serial and code are stored whole, so it is the
    // value alone that stops them.
    if (c.status != 0) {
      EXPECT_EQ(Receipt(), "");
      EXPECT_EQ(Code(), "");
    } else {
      EXPECT_NE(Receipt(), "");
      EXPECT_NE(Code(), "");
    }
  }
}

// The writers do not rely on the input having come from InitializeValidationCodeInput. Each row
// starts from a good input with 12 serial characters and breaks one rule: at least two characters,
// a length that matches the text, a NUL inside both fields, a value up to 1023 and a code of
// exactly three.
TEST_F(ValidationCodeTest, TheWritersGiveEmptyTextsOutsideTheLimits) {
  const struct {
    const char *name;
    void (*spoil)(ReceiptInput *input);
  } cases[] = {
      {"one serial character",
       [](ReceiptInput *in) {
         in->serial[1] = 0;
         in->serialLength = 1;
       }},
      {"length longer than the text", [](ReceiptInput *in) { in->serialLength = 13; }},
      {"length shorter than the text", [](ReceiptInput *in) { in->serialLength = 11; }},
      {"length past the field", [](ReceiptInput *in) { in->serialLength = 32; }},
      {"unterminated field",
       [](ReceiptInput *in) {
         // All 32 bytes are filled, so there is no NUL to find. A length of 31 is within the
         // limits by itself, and only a check of the text's end can refuse this one.
         std::memset(in->serial, 'A', sizeof in->serial);
         in->serialLength = 31;
       }},
      {"value 1024", [](ReceiptInput *in) { in->value = 1024; }},
      {"two code characters", [](ReceiptInput *in) { in->code[2] = 0; }},
      {"no code", [](ReceiptInput *in) { in->code[0] = 0; }},
      {"unterminated code", [](ReceiptInput *in) { in->code[3] = 'W'; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Input("C02ABC123DEF", 12345, 31, "XYZ"), 0);
    c.spoil(&input_);
    EXPECT_EQ(Receipt(), "");
    EXPECT_EQ(Code(), "");
  }
  char text[kValidationCodeSize] = "#";
  // Even a null input must clear the output, so a caller that prints the buffer shows nothing and
  // not old contents.
  CreateDiagnosticReceipt(nullptr, text, sizeof text);
  EXPECT_STREQ(text, "");
  text[0] = '#';
  CreateValidationCode(nullptr, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(ValidationCodeTest, OutputsTooSmallForTheirTextsAreLeftEmpty) {
  // Twelve serial characters: a receipt of 20 digits; codes of 26 and 27 characters.
  ASSERT_EQ(Input("C02ABC123DEF", 12345, 31, "XYZ"), 0);
  // The size includes the NUL, so 20 digits need 21 bytes. The code adds three characters, two
  // dashes and one value digit for 26, which needs 27 bytes; with value 32 there is one digit
  // more. A text that does not fit is left empty and not cut, as a shortened code could pass for a
  // whole one.
  EXPECT_EQ(Receipt(20), "");
  EXPECT_EQ(Receipt(21), "R04MPR246TWZ1YTXZJ3R");
  EXPECT_EQ(Code(26), "");
  EXPECT_EQ(Code(27), "XYZ-R04MPR246TWZ1YTXZJ3R-Z");
  input_.value = 32;
  EXPECT_EQ(Code(27), "");
  EXPECT_EQ(Code(28), "XYZ-R04MPR246TW12YTXZJ3R-01");
  char untouched[4] = "##";
  // With size 0 there is no room even for a NUL, so the buffer must stay as it was.
  CreateDiagnosticReceipt(&input_, untouched, 0);
  CreateValidationCode(&input_, untouched, 0);
  EXPECT_STREQ(untouched, "##");

  const char *receipt = "R04MPR246TWZ1YTXZJ3R";
  // The reader needs room for the serial and its NUL, here 13 bytes. With 12 it clears the stamp,
  // code and value as well, so there is no half-filled result.
  Decoded small = Decode(receipt, 12);
  EXPECT_EQ(small.serial, "");
  EXPECT_EQ(small.stamp, 0);
  EXPECT_EQ(small.code, "");
  EXPECT_EQ(small.value, 0);
  Decoded room = Decode(receipt, 13);
  EXPECT_EQ(room.serial, "C02ABC123DEF");
  EXPECT_EQ(room.stamp, 12345);
  EXPECT_EQ(room.code, "XYZ");
  EXPECT_EQ(room.value, 31);
}

// A receipt has 8 digits besides the serial, and a serial has 2 to 31 characters, so lengths from
// 10 to 39 are accepted. The four refused rows sit just outside or are empty or null. The accepted
// zeros give the code 000 and a refusal gives an empty one, which is how the two can be told
// apart, as stamp and value are 0 in both.
TEST_F(ValidationCodeTest, TheReaderRefusesReceiptsOfTheWrongLength) {
  const struct {
    const char *name;
    const char *receipt;
    const char *serial;  // null when refused
  } cases[] = {
      {"null", nullptr, nullptr},
      {"empty", "", nullptr},
      {"nine digits", "000000000", nullptr},
      {"forty digits", "0000000000000000000000000000000000000000", nullptr},
      {"ten digits", "0000000000", "00"},
      {"thirty-nine digits", "000000000000000000000000000000000000000",
       "0000000000000000000000000000000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.receipt);
    EXPECT_EQ(d.serial, c.serial ? c.serial : "");
    EXPECT_EQ(d.stamp, 0);
    EXPECT_EQ(d.code, c.serial ? "000" : "");
    EXPECT_EQ(d.value, 0);
  }
  char serial[kReceiptSerialSize] = "#";
  char code[kReceiptCodeSize] = "#";
  u16 stamp = 1, value = 1;
  const u16 words[kReceiptMaxWords] = {};
  // ConvertArrayToBaseChars keeps the same limits when called directly, and clears its four
  // outputs on refusal. The outputs hold other values before the first pass, so the zeros seen
  // there were written by the call.
  for (i32 length : {9, 40}) {
    ConvertArrayToBaseChars(words, length, serial, sizeof serial, &stamp, code, &value);
    EXPECT_STREQ(serial, "") << length;
    EXPECT_STREQ(code, "");
    EXPECT_EQ(stamp, 0);
    EXPECT_EQ(value, 0);
  }
}

}  // namespace
