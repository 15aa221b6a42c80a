// Files at the limits: more tests than a package holds, and a file as large
// as the loader takes.
#include <unistd.h>

#include <fstream>
#include <string>

#include "FileLoading.h"
#include "PackageKeys.h"
#include "PackageTable.h"
#include "TdfTestSupport.h"

namespace {

// Drives the parser to its size limits and checks what reaches the shared gTDFGlobal table. One
// test parses 70000 generated lines for a single package from memory. The other builds a text of
// exactly kRawFileBufferSize bytes, writes it below the tool volume and loads it by name through
// XF_TDF_Initialize, so the file reading is covered too. Both then compare the package records and
// the log text with what the generated lines should give.
class LargeFileTest : public tdf_test::ParserTest {};

TEST_F(LargeFileTest, SeventyThousandTestsStopCleanlyAtTheLimit) {
  std::string text = "group-propertiesSA\t{\nBattery\n}\n";
  for (int i = 0; i < 70000; ++i)
    text += "TEST\tBattery\tDIAG\tBATT\tSA__\t" + std::to_string(i) + "\tBattery\tT" +
            std::to_string(i) + "\tD.\n";
  EXPECT_EQ(Parse(text), 0);
  const TdfPackage &p = gTDFGlobal->saPackages[0];
  EXPECT_EQ(p.testCount, 65535);
  EXPECT_EQ(p.testCapacity, 65535);
  // Line i carries the number i, so number 65534 in the last record shows that the first 65535
  // lines were kept in order and the other 4465 dropped.
  EXPECT_EQ(p.tests[65534].testNumber, 65534u);
  EXPECT_EQ(p.tests[65534].sequenceNumber, 65534u);
  EXPECT_TRUE(Logged("Array of 65535 records is full\nTest definitions stop at 'D.' (-8505)\n"))
      << TestLog();
}

// Lines with long selectors and descriptions over all 24 packages of the
// table, filling the raw file buffer exactly.
std::string TenMebibytes() {
  std::string text;
  text.reserve(kRawFileBufferSize);
  const std::string selector =
      "Sensor;type:Temperature|Current|Voltage|Power;location:" + std::string(400, 'L') + "*";
  const std::string description =
      "Reads the sensor and compares it with its limits. " + std::string(150, 'd');
  for (unsigned i = 0;; ++i) {
    std::string line =
        "TEST\t" +
        std::string(testing_support::kPackageKeys[i % testing_support::kPackageKeyCount]) + "\t" +
        (i % 5 == 0 ? "DIAG(Vek-AAAA1111,Vek-BBBB2222)" : "DIAG") + "\tSENS\tSA__\t" +
        std::to_string(i) + "\t" + selector + "\tTest " + std::to_string(i) + "\t" + description +
        (i % 3 == 0 ? "\tlaunch-run\n" : "\n");
    // A line that no longer fits is left out whole, so no record is cut; newlines fill the rest.
    if (text.size() + line.size() > kRawFileBufferSize) break;
    text += line;
  }
  text.append(kRawFileBufferSize - text.size(), '\n');
  return text;
}

TEST_F(LargeFileTest, ATenMebibyteFileLoads) {
  std::string text = TenMebibytes();
  ASSERT_EQ(text.size(), kRawFileBufferSize);
  emu::fs::path file = emu::ToolVolumeRoot() / "Velto.dmod" / "Contents" / "Resources" / "Big.tdf";
  emu::fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  SetupPackageInfo();
  EXPECT_EQ(XF_TDF_Initialize("Big.tdf"), 0);
  u32 tests = 0;
  for (u32 i = 0; i < gTDFGlobal->saPackageCount; ++i) tests += gTDFGlobal->saPackages[i].testCount;
  // Every line applies to this board.
  u32 lines = 0;
  // The name column holds "Test " in lower case with a space, so it adds nothing to this count.
  for (size_t at = text.find("TEST\t"); at != std::string::npos; at = text.find("TEST\t", at + 1))
    ++lines;
  EXPECT_EQ(tests, lines);
  EXPECT_EQ(TestLog(), "");
  const TdfTest &first = gTDFGlobal->saPackages[0].tests[0];
  EXPECT_EQ(first.startupMode, 1);
  // 55 characters before the run of 400 'L', and the closing '*'.
  EXPECT_EQ(std::string(first.selector).size(), 456u);
  emu::fs::remove(file);
}

}  // namespace
