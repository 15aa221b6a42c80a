// Version texts and the address file. Version texts come from files on the
// machine's volumes, so the reader takes only the digits that are there.
#include "VersionsAndAddress.h"

#include "TextFields.h"
#include "Tokenizer.h"

namespace {

constexpr u32 kFieldDigits = 2;
constexpr const char *kAddressSeparators = " \t#\r\n";
// Files and tokens this short hold no address.
constexpr u32 kShortestAddressFile = 5;
constexpr u64 kShortestAddress = 5;
// Trailing non-digits are dropped down to this length.
constexpr u64 kTrimmedAddressLength = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One field at text + *at, moving *at past its digits.
i32 readField(const char *text, u32 *at) {
  i32 value = 0;
  for (u32 digits = 0; digits < kFieldDigits && isDigit(text[*at]); ++digits, ++*at)
    value = value * 10 + (text[*at] - '0');
  return value;
}

// The file's first token into address (a ScannerToken text's room); empty
// when there is none.
void readFirstToken(char *text, u32 size, char (&address)[sizeof(ScannerToken::text)]) {
  address[0] = 0;
  ParseState ps;
  if (OpenTokenizer(&ps, text, size, kAddressSeparators) != 0) return;
  if (gCoreFunction->GetNextToken(ps.scanner, &ps.token) == 0) CopyToField(address, ps.token.text);
  CloseTokenizer(&ps);
}

}  // namespace

void GetMajorMinorVersions(const char *text, i32 *major, i32 *minor, i32 *patch) {
  *major = *minor = *patch = 0;
  if (!text) return;
  u32 at = 0;
  *major = readField(text, &at);
  if (text[at] != '.') return;
  ++at;
  *minor = readField(text, &at);
  if (text[at] != '.') return;
  ++at;
  *patch = readField(text, &at);
}

i32 MatchMajorMinorVersions(const char *text, i32 major, i32 minor, i32 patch) {
  i32 haveMajor = 0, haveMinor = 0, havePatch = 0;
  GetMajorMinorVersions(text, &haveMajor, &haveMinor, &havePatch);
  if (haveMajor != major) return haveMajor > major ? 1 : 0;
  if (haveMinor != minor) return haveMinor > minor ? 1 : 0;
  return havePatch >= patch ? 1 : 0;
}

void SetIPAddressFromFile() {
  void *data = nullptr;
  u32 size = 0;
  if (gCoreFunction->LoadFile(kIPAddressFileName, &data, &size) != 0) return;
  char address[sizeof(ScannerToken::text)];
  address[0] = 0;
  if (size > kShortestAddressFile) readFirstToken(static_cast<char *>(data), size, address);
  gCoreFunction->FreeMemory(data);

  u64 length = gCoreFunction->StringLength(address);
  if (length <= kShortestAddress) return;
  while (length > kTrimmedAddressLength && !isDigit(address[length - 1])) address[--length] = 0;
  if (length <= kShortestAddress) return;
  if (address[1] != '.' && address[2] != '.' && address[3] != '.') return;
  i32 status = gCoreFunction->SetEnvironmentValue("ip-address", address, u32(length + 1));
  if (status != 0) gCoreFunction->DebugPrint("Cannot set ip-address to %s: %x\n", address, status);
}

void GetBootP_IP(char *address, char *server) {}
