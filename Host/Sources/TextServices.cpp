// Text, format and memory services.
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "Emulator.h"

namespace emu {
namespace {

// Sink for formatted text. It counts each character wanted but stores only those that fit, so
// length can run past size and still give the full length of the text. With a null buffer or a
// size of 0 it only counts.
struct Out {
  char *buffer;
  u64 size;
  u64 length = 0;  // characters wanted so far
  void put(char c) {
    // Keeps one byte free for the terminator: with size 4, only indexes 0 to 2 are written.
    if (buffer && size && length + 1 < size) buffer[length] = c;
    ++length;
  }
};

void PutPadded(Out &out, const char *text, u64 length, int width, bool zero, bool left) {
  u64 pad = width > 0 && u64(width) > length ? u64(width) - length : 0;
  // Zero padding goes on the left only; left-aligned text is filled with spaces, since zeros after
  // a number would change its value.
  if (!left)
    for (u64 i = 0; i < pad; ++i) out.put(zero ? '0' : ' ');
  for (u64 i = 0; i < length; ++i) out.put(text[i]);
  if (left)
    for (u64 i = 0; i < pad; ++i) out.put(' ');
}

void PutNumber(Out &out, u64 magnitude, bool negative, unsigned base, bool upper, int width,
               bool zero, bool left) {
  char digits[32];
  int n = 0;
  const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Runs at least once, so 0 still gives one digit. The digits come out lowest first and are
  // reversed when copied to text.
  do {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  char text[34];
  u64 length = 0;
  if (negative) text[length++] = '-';
  if (negative && zero) {
    // The sign stands before the zero padding.
    out.put('-');
    // The sign is already out and has used one column: -5 at width 4 with zero padding becomes
    // "-", then "5" padded to 3, giving "-005".
    length = 0;
    width = width > 0 ? width - 1 : 0;
  }
  while (n) text[length++] = digits[--n];
  PutPadded(out, text, length, width, zero && !left, left);
}

}  // namespace

// Small printf: the flags '-' and '0', a width, 'l', and the conversions d, u, x, X, c, s and %.
// Returns the untruncated length, so a result of size or more means the text was cut. A null
// format acts as an empty one.
i32 FormatList(char *buffer, u64 size, const char *format, va_list args) {
  Out out{buffer, size};
  for (const char *p = format ? format : ""; *p; ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    const char *start = p++;
    bool left = false, zero = false;
    for (;; ++p) {
      if (*p == '-')
        left = true;
      else if (*p == '0')
        zero = true;
      else
        break;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    // One 'l' or several select a 64-bit argument. The width read here must match what the caller
    // passed, or each later argument is read wrongly.
    int longs = 0;
    while (*p == 'l') ++longs, ++p;
    switch (*p) {
      case 'd': {
        i64 v = longs ? va_arg(args, i64) : va_arg(args, i32);
        // Negating as unsigned also works for the lowest i64, whose magnitude does not fit in an
        // i64.
        u64 m = v < 0 ? u64(0) - u64(v) : u64(v);
        PutNumber(out, m, v < 0, 10, false, width, zero, left);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        u64 v = longs ? va_arg(args, u64) : va_arg(args, u32);
        PutNumber(out, v, false, *p == 'u' ? 10 : 16, *p == 'X', width, zero, left);
        break;
      }
      case 'c': {
        char c = char(va_arg(args, int));
        PutPadded(out, &c, 1, width, false, left);
        break;
      }
      case 's': {
        const char *s = va_arg(args, const char *);
        if (!s) s = "(null)";
        PutPadded(out, s, std::strlen(s), width, false, left);
        break;
      }
      case '%':
        out.put('%');
        break;
      case '\0':
        // Stepping back lets the loop's ++p land on the terminator instead of beyond it.
        --p;  // a lone '%' at the end is printed as it stands
        [[fallthrough]];
      default:
        // An unknown conversion is copied as written, flags and width included, and takes no
        // argument.
        for (const char *q = start; q <= p; ++q) out.put(*q);
        break;
    }
  }
  // Cut text ends in the last byte: "hello" with size 4 leaves "hel" and returns 5.
  if (buffer && size) buffer[out.length < size ? out.length : size - 1] = 0;
  return i32(out.length);
}

namespace {

i32 FormatString(char *out, u64 size, const char *format, ...) {
  va_list args;
  va_start(args, format);
  i32 n = FormatList(out, size, format, args);
  va_end(args);
  return n;
}

// In the comparisons a null string counts as empty, so null equals "".
i32 CompareStrings(const char *a, const char *b) { return std::strcmp(a ? a : "", b ? b : ""); }
i32 CompareStringsN(const char *a, const char *b, u64 n) {
  return n ? std::strncmp(a ? a : "", b ? b : "", n) : 0;
}
u64 StringLength(const char *text) { return text ? std::strlen(text) : 0; }
// Neither this nor CopyString knows the size of out; the caller must provide room for the result
// and its terminator.
char *AppendString(char *out, const char *text) { return std::strcat(out, text ? text : ""); }
char *CopyString(char *out, const char *text) { return std::strcpy(out, text ? text : ""); }
// Unlike strncpy, this ends the text in every case and does not pad it, so out needs up to n + 1
// bytes.
char *CopyStringN(char *out, const char *text, u64 n) {
  u64 i = 0;
  for (; text && i < n && text[i]; ++i) out[i] = text[i];
  out[i] = 0;
  return out;
}
char *FindString(const char *text, const char *part) {
  if (!text || !part) return nullptr;
  return const_cast<char *>(std::strstr(text, part));
}
// Reads blanks, one optional sign, then decimal digits up to the first other character: " -12ab"
// gives -12, and text without digits gives 0.
i64 StringToInteger(const char *text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // Digits past the 64-bit range wrap, as the host's own arithmetic does.
  u64 value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10 + u64(*text++ - '0');
  return i64(negative ? 0 - value : value);
}

constexpr u8 kPoison = 0xA5;  // new blocks are not cleared: a missing clear shows up

// The tool's blocks, so that the machine's memory can be taken back when a boot ends.
std::unordered_set<void *> &LiveBlocks() {
  static std::unordered_set<void *> blocks;
  return blocks;
}

void *AllocateMemory(u64 size) { return AllocateToolBlock(size); }
void FreeMemory(void *block) {
  if (!block) return;
  // The block must leave the set, or ReleaseToolMemory would free it a second time.
  LiveBlocks().erase(block);
  std::free(block);
}
// A zero divisor gives quotient 0 and remainder 0 instead of trapping. The remainder pointer may
// be null.
u64 DivideU64(u64 dividend, u64 divisor, u64 *remainder) {
  if (!divisor) {
    if (remainder) *remainder = 0;
    return 0;
  }
  if (remainder) *remainder = dividend % divisor;
  return dividend / divisor;
}
u16 SwapBytes16(u16 v) { return u16((v >> 8) | (v << 8)); }
u32 SwapBytes32(u32 v) { return __builtin_bswap32(v); }

}  // namespace

void *AllocateToolBlock(u64 size) {
  // A request for 0 bytes still gets a block of its own, so null means only that memory ran out.
  void *block = std::malloc(size ? size : 1);
  if (!block) return nullptr;
  std::memset(block, kPoison, size);
  LiveBlocks().insert(block);
  return block;
}

size_t ToolBlockCount() { return LiveBlocks().size(); }

// Frees what the tool did not free itself. Pointers it still holds to these blocks are invalid
// afterwards.
void ReleaseToolMemory() {
  for (void *block : LiveBlocks()) std::free(block);
  LiveBlocks().clear();
}

void InstallTextServices(HostServiceTable &t) {
  t.FormatString = FormatString;
  t.CompareStrings = CompareStrings;
  t.CompareStringsN = CompareStringsN;
  t.StringLength = StringLength;
  t.AppendString = AppendString;
  t.CopyString = CopyString;
  t.CopyStringN = CopyStringN;
  t.FindString = FindString;
  t.StringToInteger = StringToInteger;
  t.AllocateMemory = AllocateMemory;
  t.FreeMemory = FreeMemory;
  t.DivideU64 = DivideU64;
  t.SwapBytes16 = SwapBytes16;
  t.SwapBytes32 = SwapBytes32;
}

}  // namespace emu
