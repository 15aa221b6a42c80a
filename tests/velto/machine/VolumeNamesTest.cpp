// Volume names in the 8-bit Roman set: the special units, the base-and-mark
// pairs, the upper half by low byte, the default, the non-ASCII mark, and the
// limit on the units read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VolumeNames.h"

namespace {

// What one buildVolumeName call gives back, held in types that compare and print easily.
struct Converted {
  std::string name;
  i32 count;
  u8 nonAscii;
  std::vector<u16> copy;  // up to its 0
};

// Converts units (a 0 is added) into exact-size fields.
Converted Convert(std::vector<u16> units) {
  // The vector is taken by value, so the 0 that ends the name goes into this copy and the case's
  // own units can still be compared afterwards.
  units.push_back(0);
  char name[kVolumeNameUnits];
  u16 copy[kVolumeNameUnits];
  // Neither 0 nor 1, so a flag that buildVolumeName fails to set would show up in the comparison.
  u8 nonAscii = 7;
  Converted out;
  out.count = buildVolumeName(name, units.data(), copy, &nonAscii);
  // This and the copy loop below stop at a 0, so both outputs must be terminated by the call.
  out.name = name;
  out.nonAscii = nonAscii;
  for (u32 i = 0; copy[i]; ++i) out.copy.push_back(copy[i]);
  return out;
}

// What one mapCharacter step gives. The distance the cursor moved tells a folded pair, 2, from a
// unit taken alone, 1.
struct Mapped {
  u8 byte;
  long used;  // units the cursor moved past
  u8 nonAscii;
};

Mapped Map(std::vector<u16> units) {
  // A base letter makes mapCharacter look at the unit after it. The added 0 gives it something to
  // read there that is not a mark.
  units.push_back(0);
  const u16 *cursor = units.data();
  // mapCharacter sets this flag but does not clear it, so it has to start at 0 here.
  u8 nonAscii = 0;
  const u8 byte = mapCharacter(&cursor, &nonAscii);
  return {byte, cursor - units.data(), nonAscii};
}

// These units must be matched before the low-byte rule is tried. By its low byte, 960 (0x03C0)
// would give 203, the byte of 0x00C0, but its own entry gives 185. Likewise 8226 (0x2022) would
// become a quotation mark instead of 165.
TEST(VolumeNames, EachSpecialUnitGivesItsByteAndMarksTheName) {
  struct Case {
    u16 unit;
    u8 byte;
  } const cases[] = {
      {8224, 160},
      {8226, 165},
      {8482, 170},
      {8800, 173},
      {8734, 176},
      {8804, 178},
      {8805, 179},
      {8706, 182},
      {8721, 183},
      {8719, 184},
      {960, 185},
      {8747, 186},
      {937, 189},
      {8730, 195},
      {402, 196},
      {8776, 197},
      {8710, 198},
      {8230, 201},
      {338, 206},
      {339, 207},
      {8211, 208},
      {8213, 209},
      {8220, 210},
      {8221, 211},
      {8216, 212},
      {8217, 213},
      {9674, 215},
      {376, 217},
      {8260, 218},
      {8364, 219},
      {8249, 220},
      {8250, 221},
      {64257, 222},
      {64258, 223},
      {8225, 224},
      {8218, 226},
      {8222, 227},
      {8240, 228},
      {63743, 240},
      {305, 245},
      {710, 246},
      {732, 247},
      {728, 249},
      {729, 250},
      {730, 251},
      {733, 253},
      {731, 254},
      {711, 255},
      {8491, 129},
      // The em dash shares the horizontal bar's byte.
      {8212, 209},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.unit);
    const Mapped m = Map({c.unit});
    EXPECT_EQ(m.byte, c.byte);
    EXPECT_EQ(m.used, 1);
    EXPECT_EQ(m.nonAscii, 1);
  }
}

// Both spellings of a letter must end in the same byte, or one name would read differently
// depending on how the disk stores it: e with 0x0301 and the single unit 0x00E9 both give 142. The
// cursor moves two units for the pair, so the mark is not converted a second time.
TEST(VolumeNames, EachCompositionPairFoldsLikeItsPrecomposedUnit) {
  struct Case {
    char base;
    u16 mark;
    u8 byte;
    u16 precomposed;
  } const cases[] = {
      {'A', 0x0300, 203, 0x00C0}, {'A', 0x0301, 231, 0x00C1}, {'A', 0x0302, 229, 0x00C2},
      {'A', 0x0303, 204, 0x00C3}, {'A', 0x0308, 128, 0x00C4}, {'A', 0x030A, 129, 0x00C5},
      {'E', 0x0300, 233, 0x00C8}, {'E', 0x0301, 131, 0x00C9}, {'E', 0x0302, 230, 0x00CA},
      {'E', 0x0308, 232, 0x00CB}, {'I', 0x0300, 237, 0x00CC}, {'I', 0x0301, 234, 0x00CD},
      {'I', 0x0302, 235, 0x00CE}, {'I', 0x0308, 236, 0x00CF}, {'O', 0x0300, 241, 0x00D2},
      {'O', 0x0301, 238, 0x00D3}, {'O', 0x0302, 239, 0x00D4}, {'O', 0x0303, 205, 0x00D5},
      {'O', 0x0308, 133, 0x00D6}, {'U', 0x0300, 244, 0x00D9}, {'U', 0x0301, 242, 0x00DA},
      {'U', 0x0302, 243, 0x00DB}, {'U', 0x0308, 134, 0x00DC}, {'N', 0x0303, 132, 0x00D1},
      {'Y', 0x0308, 217, 0x0178}, {'C', 0x0327, 130, 0x00C7}, {'a', 0x0300, 136, 0x00E0},
      {'a', 0x0301, 135, 0x00E1}, {'a', 0x0302, 137, 0x00E2}, {'a', 0x0303, 139, 0x00E3},
      {'a', 0x0308, 138, 0x00E4}, {'a', 0x030A, 140, 0x00E5}, {'e', 0x0300, 143, 0x00E8},
      {'e', 0x0301, 142, 0x00E9}, {'e', 0x0302, 144, 0x00EA}, {'e', 0x0308, 145, 0x00EB},
      {'i', 0x0300, 147, 0x00EC}, {'i', 0x0301, 146, 0x00ED}, {'i', 0x0302, 148, 0x00EE},
      {'i', 0x0308, 149, 0x00EF}, {'o', 0x0300, 152, 0x00F2}, {'o', 0x0301, 151, 0x00F3},
      {'o', 0x0302, 153, 0x00F4}, {'o', 0x0303, 155, 0x00F5}, {'o', 0x0308, 154, 0x00F6},
      {'u', 0x0300, 157, 0x00F9}, {'u', 0x0301, 156, 0x00FA}, {'u', 0x0302, 158, 0x00FB},
      {'u', 0x0308, 159, 0x00FC}, {'n', 0x0303, 150, 0x00F1}, {'y', 0x0308, 216, 0x00FF},
      {'c', 0x0327, 141, 0x00E7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(1, c.base) + " + " + std::to_string(c.mark));
    const Mapped pair = Map({u16(c.base), c.mark});
    EXPECT_EQ(pair.byte, c.byte);
    EXPECT_EQ(pair.used, 2);
    EXPECT_EQ(pair.nonAscii, 1);
    const Mapped alone = Map({c.precomposed});
    EXPECT_EQ(alone.byte, c.byte);
    EXPECT_EQ(alone.used, 1);
    EXPECT_EQ(alone.nonAscii, 1);
  }
}

// The six rows cover every unit from 160 to 255, and the unit is the row's first plus the column:
// 224 + 9 = 233 gives 142. The mapping cannot be reversed, since for example 164 and 167 both give
// 164.
TEST(VolumeNames, TheUpperHalfMapsByRow) {
  struct Row {
    u16 first;
    u8 bytes[16];
  } const rows[] = {
      {160, {202, 193, 162, 163, 164, 180, 166, 164, 172, 169, 187, 199, 194, 173, 168, 248}},
      {176, {161, 177, 178, 179, 171, 181, 166, 225, 252, 185, 188, 200, 188, 189, 190, 192}},
      {192, {203, 231, 229, 204, 128, 129, 174, 130, 233, 131, 230, 232, 237, 234, 235, 236}},
      {208, {208, 132, 241, 238, 239, 205, 133, 215, 175, 244, 242, 243, 134, 221, 222, 167}},
      {224, {136, 135, 137, 139, 138, 140, 190, 141, 143, 142, 144, 145, 147, 146, 148, 149}},
      {240, {240, 150, 152, 151, 153, 155, 154, 214, 191, 157, 156, 158, 159, 253, 254, 216}},
  };
  for (const Row &row : rows) {
    for (u16 i = 0; i < 16; ++i) {
      SCOPED_TRACE(row.first + i);
      const Mapped m = Map({u16(row.first + i)});
      EXPECT_EQ(m.byte, row.bytes[i]);
      EXPECT_EQ(m.used, 1);
      EXPECT_EQ(m.nonAscii, 1);
    }
  }
}

// Units from 20 to 127 leave the flag at 0; smaller and larger ones set it, even where the byte is
// kept as it is. A unit above 255 counts by its low byte, which may itself be a base: 0x0141 acts
// as A, so a following 0x0301 gives E7. A low byte of 0 becomes an underscore, because a 0 byte
// would end the name early.
TEST(VolumeNames, NamesConvertUnitByUnit) {
  struct Case {
    const char *name;
    std::vector<u16> units;
    std::string bytes;
    u8 nonAscii;
  } const cases[] = {
      {"plain ASCII", {'M', 'a', 'c', ' ', 'H', 'D', '~', 0x7F}, "Mac HD~\x7F", 0},
      {"a space and a unit of 20", {' ', 0x14}, " \x14", 0},
      {"a unit below 20", {'A', '\t', 'B'}, "A\tB", 1},
      {"a unit of 19", {0x13}, "\x13", 1},
      {"a unit from 128 to 159", {'x', 0x0085}, "x\x85", 1},
      {"a decomposed e acute", {'C', 'a', 'f', 'e', 0x0301}, "Caf\x8E", 1},
      {"a precomposed e acute", {'C', 'a', 'f', 0x00E9}, "Caf\x8E", 1},
      {"a base letter ending the name", {'e'}, "e", 0},
      {"a high unit whose low byte is a base", {0x0141, 0x0301}, "\xE7", 1},
      {"a high unit by its low byte", {0x01C4}, "\x80", 1},
      {"a high unit with a plain low byte", {0x0141}, "A", 1},
      {"the em dash",
       {'a', 0x2014, 'b'},
       "a\xD1"
       "b",
       1},
      {"the horizontal bar", {0x2015}, "\xD1", 1},
      {"a unit whose low byte is 0", {'A', 0x0100, 'B'}, "A_B", 1},
      {"another unit whose low byte is 0", {0x0200}, "_", 1},
      {"a mark outside its base's row", {'N', 0x0301}, "N\x01", 1},
      {"a cedilla under A", {'A', 0x0327}, "A'", 1},
      {"a tilde over e", {'e', 0x0303}, "e\x03", 1},
      {"a mark without a base",
       {0x0301, 'e'},
       "\x01"
       "e",
       1},
      {"two marks after one base", {'o', 0x0308, 0x0308}, "\x9A\x08", 1},
      {"a surrogate pair", {0xD83D, 0xDE00}, "=_", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Converted out = Convert(c.units);
    EXPECT_EQ(out.name, c.bytes);
    // The count is of bytes produced, not of units read: the decomposed name has five units and
    // gives four bytes.
    EXPECT_EQ(out.count, i32(c.bytes.size()));
    EXPECT_EQ(out.nonAscii, c.nonAscii);
    // The copy keeps the units as they came, without folding pairs.
    EXPECT_EQ(out.copy, c.units);
  }
}

// Because a plain letter leaves a set flag alone, one flag can gather the answer over a whole
// name.
TEST(VolumeNames, TheMarkIsNeverClearedAndTheEndIsNotPassed) {
  const u16 units[] = {'A', 0};
  const u16 *cursor = units;
  u8 nonAscii = 1;
  EXPECT_EQ(mapCharacter(&cursor, &nonAscii), 'A');
  EXPECT_EQ(nonAscii, 1);
  EXPECT_EQ(cursor, units + 1);
  // At the terminator the call gives 0 and leaves the cursor in place, so asking again cannot run
  // past the end.
  EXPECT_EQ(mapCharacter(&cursor, &nonAscii), 0);
  EXPECT_EQ(cursor, units + 1);
}

TEST(VolumeNames, AnUnterminatedNameGives254CharactersAndTerminatedCopies) {
  u16 units[kVolumeNameUnits];  // no 0 anywhere: a read past its end is caught
  for (u16 &unit : units) unit = 'x';
  char name[kVolumeNameUnits];
  u16 copy[kVolumeNameUnits];
  u8 nonAscii = 7;
  EXPECT_EQ(buildVolumeName(name, units, copy, &nonAscii), 254);
  EXPECT_EQ(std::string(name), std::string(254, 'x'));
  // Unit 253 is the last one copied; index 254 is kept for the terminator.
  EXPECT_EQ(copy[253], 'x');
  EXPECT_EQ(copy[254], 0);
  EXPECT_EQ(nonAscii, 0);

  // A mark past the 254th unit is not read: its base stands alone.
  units[253] = 'e';
  units[254] = 0x0301;
  // Had the mark at index 254 been read, the last byte would be 8E and the flag 1.
  EXPECT_EQ(buildVolumeName(name, units, copy, &nonAscii), 254);
  EXPECT_EQ(std::string(name), std::string(253, 'x') + "e");
  EXPECT_EQ(copy[254], 0);
  EXPECT_EQ(nonAscii, 0);

  // Pairs fold inside the limit: 127 of them give 127 characters.
  for (u32 i = 0; i + 1 < kVolumeNameUnits; i += 2) {
    units[i] = 'e';
    units[i + 1] = 0x0301;
  }
  EXPECT_EQ(buildVolumeName(name, units, copy, &nonAscii), 127);
  EXPECT_EQ(std::string(name), std::string(127, '\x8E'));
  EXPECT_EQ(nonAscii, 1);
}

}  // namespace
