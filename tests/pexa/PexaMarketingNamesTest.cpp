// Where Pexa's graphics and processor names differ from Velto's: no gateway
// names, no naming slots, and its Xeon core words capitalised.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MarketingNames.h"
#include "ToolTestSupport.h"

namespace {

constexpr char kXeonBrand[] = "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz";
constexpr char kI7Brand[] = "Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz";

class PexaMarketingNamesTest : public ::testing::Test {
 protected:
  // Model and board are the same for every test here, so differences between names come from the
  // chip codes, brand, signature and counts that a test sets.
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    std::strcpy(g->systemModel, "Kova9,1");
    std::strcpy(g->boardId, "Vek-0000000000000000");
    g->boardIdLength = u16(std::strlen(g->boardId));
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Overwrites record 0 and sets the count to 1, so a test that needs two records must fill them
  // itself after its last call.
  static std::string NameOfChip(const char *chip) {
    std::strcpy(g->gpus[0].chipCode, chip);
    g->gpuCount = 1;
    char out[kVideoCardNameSize];
    GetVideoCardName(out, 0);
    return out;
  }

  static std::string ProcessorName(u8 onePackage) {
    // Starts empty so that a call that writes no name compares as an empty string and not as stray
    // bytes.
    char out[kProcessorNameSize] = "";
    GetProcessorName(out, onePackage);
    return out;
  }
};

// The core word can come from the signature alone, from the brand with coresPerProcessor, or from
// the cores text when both are empty. 4 gives Quad-Core, 2 gives Dual-Core and 6 stays a digit.
// The suffix (2) needs more than two processors in g: it is absent when one package is asked for
// and in the rows that go by the cores text.
TEST_F(PexaMarketingNamesTest, XeonCoreWordsAreCapitalised) {
  struct Case {
    const char *what;
    const char *brand;
    const char *signature;
    u32 processors;
    u16 coresPerProcessor;
    const char *coresText;
    u8 onePackage;
    const char *name;
  } const cases[] = {
      {"0x106A5, two packages", "", "0x106A5", 2, 0, "", 0, "Quad-Core Intel Xeon (2)"},
      {"0x106A5, one package asked", "", "0x106A5", 2, 0, "", 1, "Quad-Core Intel Xeon"},
      {"Xeon 2x4", kXeonBrand, "", 2, 4, "", 0, "Quad-Core Intel Xeon (2)"},
      {"Xeon 2x2", kXeonBrand, "", 2, 2, "", 0, "Dual-Core Intel Xeon (2)"},
      {"Xeon 2x6", kXeonBrand, "", 2, 6, "", 0, "6-Core Intel Xeon (2)"},
      {"Xeon 4", kXeonBrand, "", 1, 4, "", 0, "Quad-Core Intel Xeon"},
      {"Xeon 2", kXeonBrand, "", 1, 2, "", 0, "Dual-Core Intel Xeon"},
      {"two, \"4\"", "", "", 2, 0, "4", 0, "Quad-Core Intel Xeon"},
      {"two, \"2\"", "", "", 2, 0, "2", 0, "Dual-Core Intel Xeon"},
      {"one, \"4\"", "", "", 1, 0, "4", 0, "Quad-Core Intel Xeon"},
      // the Core names keep Velto's words
      {"i7, 4 cores", kI7Brand, "", 1, 4, "", 0, "quad-core Intel Core i7"},
  };
  for (const Case &c : cases) {
    // All the inputs are set again for each row, empty ones included, so a brand or signature from
    // the row before cannot choose the name.
    std::strcpy(g->processorBrandString, c.brand);
    std::strcpy(g->processors[0].signature, c.signature);
    g->processorCount = c.processors;
    g->coresPerProcessor = c.coresPerProcessor;
    std::strcpy(g->processors[0].cores, c.coresText);
    EXPECT_EQ(ProcessorName(c.onePackage), c.name) << c.what;
  }
}

TEST_F(PexaMarketingNamesTest, TheGatewaysNamesAreNotUsed) {
  g->marketingNamesLoaded = 1;
  MarketingNames &names = g->marketingNames;
  std::strcpy(names.processorNameOverride, "Vek Core 7");
  // Two overrides are loaded to equal the two graphics records set up at the end, where a match by
  // position would be possible.
  names.gpuNameOverrideCount = 2;
  std::strcpy(names.gpuNameOverrides[0].chipCode, "GK107");
  std::strcpy(names.gpuNameOverrides[0].marketingName, "Vek Graphics 650");
  std::strcpy(names.gpuNameOverrides[1].chipCode, "GK208");
  std::strcpy(names.gpuNameOverrides[1].marketingName, "Vek Graphics 208");

  std::strcpy(g->processorBrandString, kXeonBrand);
  g->processorCount = 2;
  g->coresPerProcessor = 6;
  EXPECT_EQ(ProcessorName(0), "6-Core Intel Xeon (2)");

  EXPECT_EQ(NameOfChip("GK107"), "NVIDIA GeForce GT 650M");
  // This chip has a name only among the overrides, so getting the bare chip code back shows they
  // were not consulted.
  EXPECT_EQ(NameOfChip("GK208"), "GK208");
  // Two records, two pairs: the record without a chip code stays without a name.
  std::strcpy(g->gpus[0].chipCode, "");
  std::strcpy(g->gpus[1].chipCode, "GK107");
  g->gpuCount = 2;
  char out[kVideoCardNameSize];
  // Pairing by position would give record 0 the name Vek Graphics 650. The buffer is not
  // initialised, so the empty result has to be written by the call.
  GetVideoCardName(out, 0);
  EXPECT_STREQ(out, "");
}

TEST_F(PexaMarketingNamesTest, ChipsOnlyTheNamingSlotsKnowKeepTheirChipCodes) {
  // A chip that no rule matches comes back as its own code, so input and expected name are the
  // same string.
  for (const char *chip : {"Intel CrystalWell Graphics", "GK107-GX84", "GK104-GX74", "GK107-GX",
                           "RadeonHD-LEA", "Pitcairn-ProA", "RadeonHD-XTA"})
    EXPECT_EQ(NameOfChip(chip), chip);
  // The rules after the slots still name their chips.
  EXPECT_EQ(NameOfChip("Intel Ironlake"), "Intel HD Graphics");
  EXPECT_EQ(NameOfChip("CYPRESS"), "ATI Radeon HD 5870");
}

}  // namespace
