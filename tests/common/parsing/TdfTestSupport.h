// A parser fixture: a booted minimal machine with this board's identifier,
// fresh parsing globals, and the text of one test-definition file parsed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TdfDump.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"

namespace tdf_test {

constexpr const char *kThisBoard = "Vek-AAAA1111";
constexpr i32 kEnd = i32(kStatusOutOfResources);
constexpr i32 kGrammarError = -8505;

enum class Layout { kFirst, kSecond };

// Puts the scanner layout and the parser's globals back, and releases the
// tool's blocks of this boot (no boot end takes them back here) and g.
inline void EndParse() {
  emu::SetScannerLayout(2);
  sContext = -1;
  sNoLoadLoadSETests = 0;
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  emu::ReleaseToolMemory();
  testing_support::FreeToolState();
}

class ParserTest : public testing::Test {
 protected:
  void SetUp() override { Start(Layout::kSecond); }
  void TearDown() override { EndParse(); }

  void Start(Layout layout) {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
    testing_support::NewToolState();
    emu::SetScannerLayout(layout == Layout::kFirst ? 1 : 2);
    sContext = -1;
    sNoLoadLoadSETests = 0;
    gCoreFunction->CopyString(g->boardId, kThisBoard);
    g->boardIdLength = u16(std::string(kThisBoard).size());
    InitParsingGlobals();
  }

  // Parses text as a whole file; the text must outlive nothing after.
  i32 Parse(const std::string &text) {
    text_ = text;
    return XF_TDF_Init(0, text_.data(), u32(text_.size()));
  }

  std::string Dump() { return testing_support::DumpTdf(*gTDFGlobal); }
  std::string TestLog() { return g->testLogText ? g->testLogText : ""; }
  bool Logged(const std::string &line) { return TestLog().find(line) != std::string::npos; }

  std::string text_;
};

std::string ReadData(const std::string &name);

}  // namespace tdf_test
