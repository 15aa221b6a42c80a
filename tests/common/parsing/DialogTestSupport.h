// A tokenizer opened over a small test-definition text, with fresh parsing
// globals, for tests that call the operand readers directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DialogGrammar.h"
#include "StringRules.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "TextFields.h"
#include "ToolTestSupport.h"

namespace dialogs_test {

constexpr i32 kGrammarError = -8505;
constexpr i32 kEndOfText = i32(kStatusOutOfResources);

class ParserTest : public testing::Test {
 protected:
  void SetUp() override {
    Release();
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    testing_support::NewToolState();
    InitParsingGlobals();
    sNoLoadLoadSETests = 0;
  }
  void TearDown() override {
    Release();
    testing_support::UseEmulatorHost();
  }
  void Release() {
    if (open_) CloseTokenizer(&ps_);
    open_ = false;
    testing_support::FreeToolState();
    // Everything the parse allocated goes with the test.
    emu::ReleaseToolMemory();
    gTDFGlobal = nullptr;
    gParsingGlobals = nullptr;
  }

  // Opens the text as the loader does and reads its first token. A last
  // line is added so that the reads under test do not meet the end of the text.
  void Open(const std::string &text, bool tail = true) {
    if (open_) CloseTokenizer(&ps_);
    text_ = tail ? text + "end\tof-text\n" : text;
    ASSERT_EQ(OpenTokenizer(&ps_, text_.data(), u32(text_.size()), kTdfSeparators), 0);
    open_ = true;
    for (const char *s = kTdfGrammarSeparators; *s; ++s) {
      char one[2] = {*s, 0};
      ASSERT_EQ(gCoreFunction->AddTokenSeparator(ps_.scanner, one), 0);
    }
    Next();
  }
  i32 Next() {
    ps_.braceDepth = 0;
    ps_.angleDepth = 0;
    return Pexa_GetNextToken(&ps_);
  }
  std::string Token() const { return ps_.token.text; }

  // Adds an SA (or SE) package by hand.
  TdfPackage *AddPackage(const char *name, bool sa = true) {
    XF_TDF_Setup();
    TdfGlobals *t = gTDFGlobal;
    u16 &count = sa ? t->saPackageCount : t->sePackageCount;
    TdfPackage *p = &(sa ? t->saPackages : t->sePackages)[count++];
    CopyToField(p->name, name);
    return p;
  }

  // The test log kept so far.
  std::string Log() const { return g->testLogText ? g->testLogText : ""; }

  std::string text_;
  ParseState ps_{};
  bool open_ = false;
};

}  // namespace dialogs_test
