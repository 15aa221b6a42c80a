// A detail window of a machine built in the test, and the controls a row
// builder made in it: kind, rectangle, text and background colour.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ModuleDriverSupport.h"
#include "ToolTestSupport.h"

namespace testing_support {

// A control of the window; colour is the background as "RRGGBB", "" when none was set.
struct WindowControl {
  std::string kind;
  i32 x, y, width, height;
  std::string text;
  std::string colour;
  bool operator==(const WindowControl &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const WindowControl &c) {
  out << "{" << c.kind << " " << c.x << ", " << c.y << ", " << c.width << ", " << c.height << ", \""
      << c.text << "\"";
  if (!c.colour.empty()) out << ", " << c.colour;
  return out << "}";
}

inline WindowControl Stat(i32 x, i32 y, i32 width, i32 height, const std::string &text) {
  return {"STAT", x, y, width, height, text, ""};
}

// A machine of this model and board with the GUI, the data log named and a
// detail window to build in.
class DetailWindowTest : public ::testing::Test {
 protected:
  static constexpr char kLogName[] = "VeltoLogs\\DetailRows.txt";
  static constexpr i32 kFirstRow = 82;

  void TearDown() override { DropState(); }

  static void DropState() {
    FreeHostAllocations();
    DropModuleDriverState();
  }

  void Boot(const char *model, const char *board) {
    emu::Json fixture = MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    DropState();
    BootFreshState(fixture);
    SetMachineIds(model, board);
    ASSERT_NO_FATAL_FAILURE(OpenDriverGui());
    NameDataLog(kLogName);
    record_ = {};
    record_.detailWindow =
        gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 340, 195, 900, 500, 0, "Rows");
    ASSERT_NE(record_.detailWindow, 0u);
  }

  // The controls made in the window, in creation order.
  std::vector<WindowControl> Made() const {
    std::map<u64, std::string> colours;
    for (const emu::Json &e : JournalOf("gui.backColour"))
      colours[e["control"].get<u64>()] = e["rgb"].get<std::string>();
    std::vector<WindowControl> controls;
    for (const emu::Json &e : JournalOf("gui.create")) {
      if (e["parent"].get<u64>() != record_.detailWindow) continue;
      const u64 id = e["control"].get<u64>();
      controls.push_back({e["kind"].get<std::string>(), e["x"].get<i32>(), e["y"].get<i32>(),
                          e["width"].get<i32>(), e["height"].get<i32>(),
                          e["text"].get<std::string>(), colours.count(id) ? colours[id] : ""});
    }
    return controls;
  }

  // The texts of the window's controls at (x, y), in creation order.
  std::vector<std::string> TextsAt(i32 x, i32 y) const {
    std::vector<std::string> texts;
    for (const WindowControl &c : Made())
      if (c.x == x && c.y == y) texts.push_back(c.text);
    return texts;
  }

  std::vector<std::string> LogLines() const { return UnpaddedDataLines(kLogName); }

  ModulePictureRecord record_{};
};

}  // namespace testing_support
