// Volume names converted to the 8-bit Roman set. The rules are tried in
// order: the special units, the base-and-mark pairs, the upper half of the
// Latin-1 range by a unit's low byte, then the low byte itself. A name is
// converted from the terminated copy, so the look-ahead of a pair never
// reads past the units taken in.
#include "VolumeNames.h"

namespace {

// Units that map by themselves: code point, byte.
struct SpecialUnit {
  u16 unit;
  u8 byte;
};
// clang-format off
constexpr SpecialUnit kSpecialUnits[] = {
    { 8224, 160},  // dagger
    { 8226, 165},  // bullet
    { 8482, 170},  // trade mark
    { 8800, 173},  // not equal
    { 8734, 176},  // infinity
    { 8804, 178},  // less or equal
    { 8805, 179},  // greater or equal
    { 8706, 182},  // partial differential
    { 8721, 183},  // summation
    { 8719, 184},  // product
    {  960, 185},  // small pi
    { 8747, 186},  // integral
    {  937, 189},  // capital omega
    { 8730, 195},  // square root
    {  402, 196},  // florin
    { 8776, 197},  // almost equal
    { 8710, 198},  // increment
    { 8230, 201},  // ellipsis
    {  338, 206},  // capital OE
    {  339, 207},  // small oe
    { 8211, 208},  // en dash
    { 8212, 209},  // em dash: the set has one long dash for both
    { 8213, 209},  // horizontal bar
    { 8220, 210},  // left double quote
    { 8221, 211},  // right double quote
    { 8216, 212},  // left single quote
    { 8217, 213},  // right single quote
    { 9674, 215},  // lozenge
    {  376, 217},  // capital Y with diaeresis
    { 8260, 218},  // fraction slash
    { 8364, 219},  // euro
    { 8249, 220},  // single left angle quote
    { 8250, 221},  // single right angle quote
    {64257, 222},  // fi ligature
    {64258, 223},  // fl ligature
    { 8225, 224},  // double dagger
    { 8218, 226},  // single low quote
    { 8222, 227},  // double low quote
    { 8240, 228},  // per mille
    {63743, 240},  // the maker's logo
    {  305, 245},  // dotless i
    {  710, 246},  // circumflex
    {  732, 247},  // small tilde
    {  728, 249},  // breve
    {  729, 250},  // dot above
    {  730, 251},  // ring above
    {  733, 253},  // double acute
    {  731, 254},  // ogonek
    {  711, 255},  // caron
    { 8491, 129},  // angstrom sign
};
// clang-format on

// The combining marks of the pairs, in the column order of kCompositions.
constexpr u16 kCombiningMarks[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0308, 0x030A, 0x0327};
constexpr u32 kCombiningMarkCount = sizeof kCombiningMarks / sizeof kCombiningMarks[0];

// base letter, then the byte of each mark; 0: the pair does not fold.
struct Composition {
  char base;
  u8 bytes[kCombiningMarkCount];
};
// clang-format off
constexpr Composition kCompositions[] = {
    //     grave acute circ tilde diaer ring cedil
    {'A', {203,  231,  229, 204,  128,  129,   0}},
    {'E', {233,  131,  230,   0,  232,    0,   0}},
    {'I', {237,  234,  235,   0,  236,    0,   0}},
    {'O', {241,  238,  239, 205,  133,    0,   0}},
    {'U', {244,  242,  243,   0,  134,    0,   0}},
    {'N', {  0,    0,    0, 132,    0,    0,   0}},
    {'Y', {  0,    0,    0,   0,  217,    0,   0}},
    {'C', {  0,    0,    0,   0,    0,    0, 130}},
    {'a', {136,  135,  137, 139,  138,  140,   0}},
    {'e', {143,  142,  144,   0,  145,    0,   0}},
    {'i', {147,  146,  148,   0,  149,    0,   0}},
    {'o', {152,  151,  153, 155,  154,    0,   0}},
    {'u', {157,  156,  158,   0,  159,    0,   0}},
    {'n', {  0,    0,    0, 150,    0,    0,   0}},
    {'y', {  0,    0,    0,   0,  216,    0,   0}},
    {'c', {  0,    0,    0,   0,    0,    0, 141}},
};
// clang-format on

// Low bytes from 160 up, sixteen a row. The characters the set lacks keep
// their own value.
constexpr u8 kUpperHalfStart = 160;
constexpr u8 kUpperHalf[][16] = {
    {202, 193, 162, 163, 164, 180, 166, 164, 172, 169, 187, 199, 194, 173, 168, 248},  // 160
    {161, 177, 178, 179, 171, 181, 166, 225, 252, 185, 188, 200, 188, 189, 190, 192},  // 176
    {203, 231, 229, 204, 128, 129, 174, 130, 233, 131, 230, 232, 237, 234, 235, 236},  // 192
    {208, 132, 241, 238, 239, 205, 133, 215, 175, 244, 242, 243, 134, 221, 222, 167},  // 208
    {136, 135, 137, 139, 138, 140, 190, 141, 143, 142, 144, 145, 147, 146, 148, 149},  // 224
    {240, 150, 152, 151, 153, 155, 154, 214, 191, 157, 156, 158, 159, 253, 254, 216},  // 240
};

// A unit whose low byte is 0 would end the name early; it stands as this.
constexpr u8 kNulStandIn = '_';
// Results of 20 to 127 are plain text; the rest mark the name.
constexpr u8 kFirstPlainByte = 20;
constexpr u8 kFirstUpperByte = 128;
constexpr u16 kLastAsciiUnit = 0x7F;

u8 SpecialUnitByte(u16 unit) {
  for (const SpecialUnit &special : kSpecialUnits)
    if (special.unit == unit) return special.byte;
  return 0;
}

// The byte of base (a low byte) with mark, or 0 when they do not fold.
u8 CompositionByte(u8 base, u16 mark) {
  for (const Composition &row : kCompositions) {
    if (u8(row.base) != base) continue;
    for (u32 i = 0; i < kCombiningMarkCount; ++i)
      if (kCombiningMarks[i] == mark) return row.bytes[i];
    return 0;
  }
  return 0;
}

}  // namespace

u8 mapCharacter(const u16 **cursor, u8 *nonAscii) {
  const u16 unit = **cursor;
  if (unit == 0) return 0;  // the end: the cursor stays on it
  ++*cursor;

  const u8 low = u8(unit & 0xFF);
  u8 result = SpecialUnitByte(unit);
  if (!result) {
    // The unit that follows is at worst the terminator.
    result = CompositionByte(low, **cursor);
    if (result) ++*cursor;
  }
  if (!result && low >= kUpperHalfStart)
    result = kUpperHalf[(low - kUpperHalfStart) / 16][(low - kUpperHalfStart) % 16];
  if (!result) result = low ? low : kNulStandIn;

  if (result >= kFirstUpperByte || result < kFirstPlainByte || unit > kLastAsciiUnit) *nonAscii = 1;
  return result;
}

i32 buildVolumeName(char *name, const u16 *utf16Name, u16 *utf16Copy, u8 *nonAscii) {
  u32 units = 0;
  while (units < kVolumeNameMaxUnits && utf16Name[units]) {
    utf16Copy[units] = utf16Name[units];
    ++units;
  }
  utf16Copy[units] = 0;

  *nonAscii = 0;
  i32 count = 0;
  const u16 *cursor = utf16Copy;
  while (*cursor) name[count++] = char(mapCharacter(&cursor, nonAscii));
  name[count] = 0;
  return count;
}
