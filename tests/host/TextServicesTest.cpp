/*
 * Checks the emulator's text services: printf-style formatting, bounded copy and compare, number
 * parsing, substring search, 64-bit division and byte swapping. The conversion cases go straight
 * to emu::FormatList through a small variadic wrapper, while the other tests call through
 * emu::ServiceTable(), which needs no booted machine here.
 */
#include <gtest/gtest.h>

#include "Emulator.h"

namespace {

struct FormatCase {
  const char *expected;
  std::string (*make)();
};

// Results are cut to 127 characters plus the terminator; the returned string copies them out of
// the local buffer.
std::string Format(const char *format, ...) {
  char out[128];
  va_list args;
  va_start(args, format);
  emu::FormatList(out, sizeof out, format, args);
  va_end(args);
  return out;
}

TEST(FormatString, Conversions) {
  EXPECT_EQ(Format("%d|%5d|%-5d|%05d", -12, 34, 56, -7), "-12|   34|56   |-0007");
  EXPECT_EQ(Format("%u %x %X %08X", 4000000000u, 0xbeefu, 0xbeefu, 0x2au),
            "4000000000 beef BEEF 0000002A");
  EXPECT_EQ(Format("%ld %lu %lx", i64(-5000000000), u64(10000000000ull), u64(0x1234567890ull)),
            "-5000000000 10000000000 1234567890");
  EXPECT_EQ(Format("%llu %llX", u64(18446744073709551615ull), u64(0xABCDEF0123ull)),
            "18446744073709551615 ABCDEF0123");
  EXPECT_EQ(Format("[%s][%4s][%-4s]%c%%", "ab", "cd", "ef", 'z'), "[ab][  cd][ef  ]z%");
  EXPECT_EQ(Format("%s", static_cast<const char *>(nullptr)), "(null)");
}

TEST(FormatString, CutsAndTerminatesAtTheGivenSize) {
  char out[8];
  std::memset(out, 'x', sizeof out);
  auto *t = emu::ServiceTable();
  // The result is the full length, 6 + 1 + 4 = 11, although only seven characters and the
  // terminator fit in out.
  EXPECT_EQ(t->FormatString(out, sizeof out, "%s-%d", "abcdef", 1234), 11);
  EXPECT_STREQ(out, "abcdef-");
  EXPECT_EQ(t->FormatString(out, 1, "abc"), 3);
  EXPECT_STREQ(out, "");
}

TEST(TextServices, CopyCompareAndConvert) {
  auto *t = emu::ServiceTable();
  char out[8];
  t->CopyStringN(out, "abcdefgh", 3);
  EXPECT_STREQ(out, "abc");
  // A count of zero compares nothing, so unlike strings come out equal.
  EXPECT_EQ(t->CompareStringsN("abc", "abd", 0), 0);
  EXPECT_LT(t->CompareStringsN("abc", "abd", 3), 0);
  EXPECT_EQ(t->StringToInteger("  -42x"), -42);
  EXPECT_EQ(t->StringToInteger("+7"), 7);
  EXPECT_EQ(t->StringToInteger("x1"), 0);
  // Digits past the 64-bit range wrap instead of overflowing.
  EXPECT_EQ(t->StringToInteger("18446744073709551617"), 1);
  EXPECT_EQ(t->StringToInteger("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(t->FindString("hello", "zz"), nullptr);
  u64 rem = 0;
  EXPECT_EQ(t->DivideU64(17, 5, &rem), 3u);
  EXPECT_EQ(rem, 2u);
  EXPECT_EQ(t->SwapBytes32(0x11223344u), 0x44332211u);
}

}  // namespace
