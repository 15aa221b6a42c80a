/*
 * Builds small selection trees with real check boxes on an emulated machine and checks how clicks,
 * program-set values and saved selections settle in them. A node has two values: the one its box
 * shows and the checkState stored at the last pass. A reconciling pass takes a difference between
 * them as a click, hands it to the children and works out the groups' values; setNumSelectedTests
 * runs such a pass on the stand-alone tree before it collects the chosen leaves. There is no
 * SetUp, so a test calls Boot before anything else, and again for each case that needs fresh
 * trees.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SelectionTrees.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"

namespace {

// The selection tree every test starts from, boxes listed in this order:
//   Package ── Test A
//           ├─ Test B ── Device B1, Device B2, Device B3
//           └─ Test C
//   Single
const char *const kBoxOrder[] = {"Package",   "Test A",    "Test B", "Device B1",
                                 "Device B2", "Device B3", "Test C", "Single"};
const char *const kLeaves[] = {"Test A", "Device B1", "Device B2", "Device B3", "Test C", "Single"};

class SelectionTreeTest : public testing::Test {
 protected:
  // Boots a machine whose script clicks the named boxes, one each second from
  // 1 s on, and builds the trees with every box (and state) at 1 but those in
  // clear.
  void Boot(const std::vector<std::string> &clicks = {}, const std::set<std::string> &clear = {}) {
    // A test may boot several times, so the records of the previous trees are dropped before new
    // nodes are added.
    owned_.clear();
    nodes_.clear();
    names_.clear();
    leaves_.clear();
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["input"] = emu::Json::array();
    for (size_t i = 0; i < clicks.size(); ++i)
      fixture["input"].push_back(
          {{"at", double(i + 1)}, {"click", {{"text", clicks[i]}, {"kind", "CHKB"}}}});
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    emu::fs::create_directories(emu::ToolVolumeRoot() / "GUI");
    // The window has to be open before BuildTrees creates check boxes. A failed assertion here
    // leaves Boot alone; the calling test still goes on.
    ASSERT_EQ(gCoreFunction->OpenGui(), 0);
    InitParsingGlobals();
    ASSERT_NE(gTDFGlobal, nullptr);
    // Makes the stand-alone tree the current one; tests of the interactive tree set this to 0
    // themselves.
    g->standAloneMode = 1;
    clicksDone_ = 0;
    BuildTrees(clear);
  }
  void TearDown() override {
    gTDFGlobal = nullptr;
    gParsingGlobals = nullptr;
    testing_support::UseEmulatorHost();
    emu::ReleaseToolMemory();  // no boot end takes the tool's blocks back here
    testing_support::FreeToolState();
  }

  // Lets the next scripted click reach its box.
  void Click() {
    // The first call waits for 1000 ms of virtual time, the second for 2000, matching the times
    // Boot gave the clicks. The loop ends only because processing events moves the virtual clock.
    u64 due = ++clicksDone_ * 1000;
    while (emu::State().virtualMillis < due) gCoreFunction->ProcessEvents();
  }

  // at throws for an unknown name, so a misspelt box fails the test instead of adding an empty
  // entry.
  TestTreeNode *Node(const std::string &name) { return nodes_.at(name); }
  // Asks the host for the value on show, which can differ from checkState until the next pass.
  i64 Box(const std::string &name) { return gCoreFunction->GetControlValue(Node(name)->checkBox); }
  TestTreeNode *Root() { return gTDFGlobal->standAloneTree; }

  // "P A B [B1 B2 B3] C S" of the boxes or of the stored states.
  std::string Boxes() {
    // For example "2 1 2 [1 1 0] 1 1" is a mixed Package, Test A checked, Test B mixed with its
    // third device clear, then Test C and Single checked.
    return Row([&](const char *name) { return Box(name); });
  }
  std::string States() {
    return Row([&](const char *name) { return Node(name)->checkState; });
  }

  std::vector<std::string> Selected() {
    std::vector<std::string> names;
    // Reads just the counted entries and keeps their order, so comparisons also check the order of
    // the list.
    for (u16 i = 0; i < gTDFGlobal->selectedTestCount; ++i)
      names.push_back(NameOf(gTDFGlobal->selectedTests[i]));
    return names;
  }

  // A node linked in at *link, with a box showing value unless withBox is false.
  TestTreeNode *Add(TestTreeNode **link, const std::string &name, i32 value, bool withBox = true) {
    // The vector holds pointers, so nodes stay at their addresses while it grows; the trees link
    // to them directly.
    owned_.push_back(std::make_unique<TestTreeNode>());
    TestTreeNode *node = owned_.back().get();
    if (withBox) {
      node->checkBox = gCoreFunction->CreateControl(
          0, kControlCheckBox, value, 0, i32(16 * nodes_.size()), 200, 16, 0, name.c_str());
      EXPECT_NE(node->checkBox, 0u);
      // Box and stored state get the same value, so a new node does not look clicked to the first
      // pass.
      gCoreFunction->SetControlValue(node->checkBox, value);
      node->checkState = value;
    }
    nodes_[name] = node;
    names_[node] = name;
    *link = node;
    return node;
  }
  void AddLeaf(TestVector *vector, TestTreeNode *node) {
    std::vector<TestTreeNode *> &items = leaves_[vector];
    // The vector borrows storage owned by the fixture. Adding an item may move that storage, so
    // the pointer, count and capacity are refreshed after every addition.
    items.push_back(node);
    vector->items = items.data();
    vector->count = u16(items.size());
    vector->capacity = u16(items.capacity());
  }
  std::string NameOf(TestTreeNode *node) { return names_.count(node) ? names_[node] : "?"; }

 private:
  template <typename Value>
  std::string Row(Value value) {
    std::string row;
    for (const char *name : kBoxOrder) {
      // The brackets mark the three devices, which sit one level deeper than the tests around
      // them.
      std::string part = std::to_string(value(name));
      if (std::string(name) == "Device B1") part = "[" + part;
      if (std::string(name) == "Device B3") part += "]";
      row += (row.empty() ? "" : " ") + part;
    }
    return row;
  }

  void BuildTrees(const std::set<std::string> &clear) {
    TdfGlobals *t = gTDFGlobal;
    // Names listed in clear start at 0 and the other boxes of this tree at 1.
    auto value = [&](const char *name) { return clear.count(name) ? 0 : 1; };
    TestTreeNode *root = Add(&t->standAloneTree, "root", 0, false);
    TestTreeNode *package = Add(&root->child, "Package", value("Package"));
    TestTreeNode *a = Add(&package->child, "Test A", value("Test A"));
    TestTreeNode *b = Add(&a->next, "Test B", value("Test B"));
    TestTreeNode *b1 = Add(&b->child, "Device B1", value("Device B1"));
    TestTreeNode *b2 = Add(&b1->next, "Device B2", value("Device B2"));
    Add(&b2->next, "Device B3", value("Device B3"));
    Add(&b->next, "Test C", value("Test C"));
    Add(&package->next, "Single", value("Single"));
    // Leaves alone go into the vector: Package and Test B are groups and can never be selected as
    // tests. The vector's order becomes the order of the selected list.
    for (const char *leaf : kLeaves) AddLeaf(&t->standAloneTests, Node(leaf));

    // The start-up list has no boxes.
    TestTreeNode *startup = Add(&t->startupTree, "startup root", 0, false);
    TestTreeNode *s1 = Add(&startup->child, "Startup 1", 0, false);
    Add(&s1->next, "Startup 2", 0, false);
    AddLeaf(&t->startupTests, Node("Startup 1"));
    AddLeaf(&t->startupTests, Node("Startup 2"));

    TestTreeNode *interactive = Add(&t->interactiveTree, "interactive root", 0, false);
    // One interactive test is checked and one clear, so picking by box and picking everything give
    // different lists.
    TestTreeNode *x = Add(&interactive->child, "Interactive X", 1);
    Add(&x->next, "Interactive Y", 0);
    AddLeaf(&t->interactiveTests, x);
    AddLeaf(&t->interactiveTests, Node("Interactive Y"));
  }

  std::vector<std::unique_ptr<TestTreeNode>> owned_;
  std::map<std::string, TestTreeNode *> nodes_;
  std::map<TestTreeNode *, std::string> names_;
  std::map<TestVector *, std::vector<TestTreeNode *>> leaves_;
  u64 clicksDone_ = 0;
};

// ---- Reconciling the boxes

TEST_F(SelectionTreeTest, TwoCheckedAndOneClearMakeTheirGroupMixedUntilTheThirdIsChecked) {
  Boot({"Device B3"}, {"Device B3"});
  // One clear device makes Test B mixed, and a mixed Test B makes Package mixed. The returned
  // value combines the top chain, here Package at 2 and Single at 1.
  EXPECT_EQ(ValidateTree(Root()->child), kCheckMixed);
  EXPECT_EQ(Boxes(), "2 1 2 [1 1 0] 1 1");
  EXPECT_EQ(States(), Boxes());

  Click();
  ASSERT_EQ(Box("Device B3"), 1);
  EXPECT_EQ(ValidateTree(Root()->child), kCheckChecked);
  EXPECT_EQ(Boxes(), "1 1 1 [1 1 1] 1 1");
  EXPECT_EQ(States(), Boxes());
}

TEST_F(SelectionTreeTest, AClickedGroupSetsItsChildrenAndGrandchildren) {
  // The host turns a clicked 2 or 1 into 0, and a 0 into 1.
  Boot({"Test B", "Package", "Package"}, {"Device B2"});
  ValidateTree(Root()->child);
  ASSERT_EQ(Boxes(), "2 1 2 [1 0 1] 1 1");

  struct Step {
    const char *clicked;
    i32 combined;
    const char *boxes;
  };
  // Each step consumes one scripted click. Clearing Test B leaves Package mixed, because Test A
  // and Test C are still checked. Clearing Package empties everything under it, but Single keeps
  // the combined value mixed until Package is checked again.
  const Step steps[] = {
      {"mixed Test B", kCheckMixed, "2 1 0 [0 0 0] 1 1"},
      {"mixed Package", kCheckMixed, "0 0 0 [0 0 0] 0 1"},
      {"clear Package", kCheckChecked, "1 1 1 [1 1 1] 1 1"},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.clicked);
    Click();
    EXPECT_EQ(ValidateTree(Root()->child), step.combined);
    EXPECT_EQ(Boxes(), step.boxes);
    EXPECT_EQ(States(), Boxes());
  }
}

TEST_F(SelectionTreeTest, AMixedValueSetByTheProgramChangesNoChild) {
  struct Case {
    const char *box;
    i32 value;
    const char *after;
  };
  // A mixed value differs from the stored 1 and so counts as a change, yet it holds no answer to
  // hand down. The group therefore stays at 2 in this pass although its children are all 1, and a
  // group above it turns mixed as well.
  const Case cases[] = {
      {"Test B", 2, "2 1 2 [1 1 1] 1 1"},
      {"Test B", -1, "2 1 2 [1 1 1] 1 1"},  // -1 is shown and stored as 2
      {"Device B1", -1, "2 1 2 [2 1 1] 1 1"},
      {"Package", 2, "2 1 1 [1 1 1] 1 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.box) + " set to " + std::to_string(c.value));
    Boot();
    gCoreFunction->SetControlValue(Node(c.box)->checkBox, c.value);
    EXPECT_EQ(ValidateTree(Root()->child), kCheckMixed);
    EXPECT_EQ(Boxes(), c.after);
    EXPECT_EQ(States(), Boxes());
    // Called by hand so that the next Boot starts from nothing. The framework calls it once more
    // after the last case, so TearDown has to bear running twice in a row.
    TearDown();
  }
}

TEST_F(SelectionTreeTest, SettingEveryBoxOfTheCurrentTreeLeavesNothingForTheNextPass) {
  Boot();
  // Writes the boxes and the stored states together, unlike SetAllItems, so the pass below finds
  // no difference to act on.
  SetCheckboxValues(0);
  EXPECT_EQ(Boxes(), "0 0 0 [0 0 0] 0 0");
  EXPECT_EQ(States(), Boxes());
  EXPECT_EQ(setNumSelectedTests(0), 0);
  EXPECT_EQ(Boxes(), "0 0 0 [0 0 0] 0 0");
  EXPECT_EQ(Box("Interactive X"), 1);

  // The mode decides which tree is current: now the interactive boxes change and the stand-alone
  // ones keep their 0.
  g->standAloneMode = 0;
  SetCheckboxValues(1);
  EXPECT_EQ(Box("Interactive Y"), 1);
  EXPECT_EQ(Node("Interactive Y")->checkState, 1);
  EXPECT_EQ(Boxes(), "0 0 0 [0 0 0] 0 0");
}

TEST_F(SelectionTreeTest, SetAllItemsShowsAValueTheNextPassTakesAsAClick) {
  Boot();
  // Reaches Test B and its devices but not its sibling Test C. The states stay at 1, and Package
  // goes on showing 1 until the pass works it out again.
  SetAllItems(Node("Test B"), 0);
  EXPECT_EQ(Boxes(), "1 1 0 [0 0 0] 1 1");
  EXPECT_EQ(States(), "1 1 1 [1 1 1] 1 1");
  EXPECT_EQ(ValidateTree(Root()->child), kCheckMixed);
  EXPECT_EQ(Boxes(), "2 1 0 [0 0 0] 1 1");
  EXPECT_EQ(States(), Boxes());
}

// ---- The selected tests

TEST_F(SelectionTreeTest, TheSelectedTestsFollowTheModeAndTheStartupFlag) {
  struct Case {
    u8 standAlone;
    u8 startup;
    std::vector<std::string> selected;
    i32 packageState;  // 0 once the stand-alone tree has been reconciled
  };
  // Without the start-up flag the boxes decide. With it the whole vector is taken: the start-up
  // list when stand-alone, otherwise both interactive tests, although Y is clear. Only the first
  // case reconciles the stand-alone tree, so only there does the cleared Package reach its tests
  // and leave Single.
  const Case cases[] = {
      {1, 0, {"Single"}, 0},
      {1, 1, {"Startup 1", "Startup 2"}, 1},
      {0, 0, {"Interactive X"}, 1},
      {0, 1, {"Interactive X", "Interactive Y"}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("stand-alone " + std::to_string(c.standAlone) + ", start-up " +
                 std::to_string(c.startup));
    Boot();
    g->standAloneMode = c.standAlone;
    // A click on Package the tool has not seen yet.
    gCoreFunction->SetControlValue(Node("Package")->checkBox, 0);
    EXPECT_EQ(setNumSelectedTests(c.startup), c.selected.size());
    EXPECT_EQ(gTDFGlobal->selectedTestCount, c.selected.size());
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Node("Package")->checkState, c.packageState);
    TearDown();
  }
}

// Counts the host blocks the code under test holds.
HostServiceTable sCountingTable;
std::set<void *> sLive;
bool sFailNextAllocation;
void *CountingAllocate(u64 size) {
  if (sFailNextAllocation) {
    // The flag clears itself, so one allocation fails and a retry succeeds.
    sFailNextAllocation = false;
    return nullptr;
  }
  // Goes to the emulator's own table. Calling through gCoreFunction would come back here, since
  // that points at the counting table during the test.
  void *block = emu::ServiceTable()->AllocateMemory(size);
  if (block) sLive.insert(block);
  return block;
}
void CountingFree(void *block) {
  sLive.erase(block);
  emu::ServiceTable()->FreeMemory(block);
}

TEST_F(SelectionTreeTest, AVectorThatOutgrowsTheListGetsANewListAndTheOldOneIsFreed) {
  Boot();
  // Copies the whole table and then replaces two entries, so other host calls work as before. The
  // switch comes after Boot, which keeps the set-up's blocks out of the count.
  sCountingTable = *emu::ServiceTable();
  sCountingTable.AllocateMemory = CountingAllocate;
  sCountingTable.FreeMemory = CountingFree;
  sLive.clear();
  sFailNextAllocation = false;
  gCoreFunction = &sCountingTable;

  // All six leaves are checked, and the first list is made with room for exactly that many.
  EXPECT_EQ(setNumSelectedTests(0), 6);
  TestTreeNode **first = gTDFGlobal->selectedTests;
  EXPECT_EQ(gTDFGlobal->selectedTestCapacity, 6);
  EXPECT_EQ(sLive, std::set<void *>{first});

  std::vector<std::string> expected = {"Startup 1", "Startup 2"};
  // Walks along the last start-up node's next link, so the 118 additions extend the chain in
  // order. With the two already there the vector holds 120.
  TestTreeNode **link = &Node("Startup 2")->next;
  for (int i = 0; i < 118; ++i) {
    std::string name = "Startup " + std::to_string(i + 3);
    AddLeaf(&gTDFGlobal->startupTests, Add(link, name, 0, false));
    link = &(*link)->next;
    expected.push_back(name);
  }
  // Without memory for a longer list nothing is selected and the list stays.
  sFailNextAllocation = true;
  // A failed growth selects nothing but keeps the old list and its capacity, so the same call can
  // succeed once memory is there.
  EXPECT_EQ(setNumSelectedTests(1), 0);
  EXPECT_EQ(gTDFGlobal->selectedTestCount, 0);
  EXPECT_EQ(gTDFGlobal->selectedTests, first);
  EXPECT_EQ(gTDFGlobal->selectedTestCapacity, 6);
  EXPECT_EQ(testing_support::ConsoleLines().back(), "No memory for a list of 120 selected tests");

  EXPECT_EQ(setNumSelectedTests(1), 120);
  EXPECT_EQ(gTDFGlobal->selectedTestCapacity, 120);
  EXPECT_EQ(Selected(), expected);
  EXPECT_EQ(sLive, std::set<void *>{gTDFGlobal->selectedTests});  // the first list is freed

  // A smaller vector fits the list it has.
  TestTreeNode **grown = gTDFGlobal->selectedTests;
  // Six entries fit the capacity of 120, so nothing is allocated and the longer block is used
  // again.
  EXPECT_EQ(setNumSelectedTests(0), 6);
  EXPECT_EQ(gTDFGlobal->selectedTests, grown);
  EXPECT_EQ(sLive.size(), 1u);
}

// ---- Saved selections

PlistNode *ReadDict(const std::string &text) {
  // The stream is set before parsing starts. The caller owns the returned tree and gives it back
  // with deletePlist.
  SetPlistStream(text.data(), u32(text.size()));
  char *cursor = const_cast<char *>(text.data());
  PlistNode *tree = createPlistFromStream(nullptr, &cursor, 0);
  EXPECT_NE(tree, nullptr) << text;
  return tree;
}

// Takes the state as raw markup, so a test can store a value of the wrong type; the overload below
// wraps an integer. Items carry no names and are matched to nodes by position.
std::string Item(const std::string &state, const std::string &children = "") {
  std::string item = "<dict><key>key_SimpleTreeData_RunState</key>" + state;
  if (!children.empty()) item += "<key>key_SimpleTreeChildren</key><array>" + children + "</array>";
  return item + "</dict>";
}
std::string Item(int state, const std::string &children = "") {
  return Item("<integer>" + std::to_string(state) + "</integer>", children);
}
// The nesting is root key, data node, then the array of items for the nodes directly below the
// root.
std::string Saved(const std::string &rootKey, const std::string &items) {
  return "<dict><key>" + rootKey +
         "</key><dict><key>key_SimpleTreeDataNode</key><dict>"
         "<key>key_SimpleTreeChildren</key><array>" +
         items + "</array></dict></dict></dict>";
}

TEST_F(SelectionTreeTest, ASavedSelectionSetsTheBoxesAndTheNextPassesSettleTheTree) {
  Boot();
  std::string saved =
      Saved("key_TreeNodeRoot_SA",
            Item(2, Item(0) + Item(2, Item(1) + Item(0) + Item(1)) + Item(1)) + Item(0));
  PlistNode *dict = ReadDict(saved);
  SetTestStatesFromDictionary_EFI(dict);
  EXPECT_EQ(Boxes(), "2 0 2 [1 0 1] 1 0");
  EXPECT_EQ(States(), "1 1 1 [1 1 1] 1 1");  // the boxes are set, not the states

  EXPECT_EQ(setNumSelectedTests(0), 3);
  // The list already follows the saved boxes after this first pass, before the further passes
  // below.
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Device B1", "Device B3", "Test C"}));
  // A box set from the saved selection reads as a click, and a click reaches
  // no deeper in its pass: one pass per level below the first.
  setNumSelectedTests(0);
  setNumSelectedTests(0);
  EXPECT_EQ(Boxes(), "2 0 2 [1 0 1] 1 0");
  EXPECT_EQ(States(), Boxes());
  deletePlist(&dict);
}

TEST_F(SelectionTreeTest, AnyOtherRootKeyNamesTheInteractiveTree) {
  Boot();
  PlistNode *dict = ReadDict(Saved("key_TreeNodeRoot_UI", Item(0) + Item(1)));
  // This call looks for the stand-alone key alone. The interactive selection is applied only by
  // the next call, which names its key, and the mode does not matter there.
  SetTestStatesFromDictionary_EFI(dict);  // no stand-alone selection in it
  EXPECT_EQ(Box("Interactive X"), 1);
  SetSelectionTree_EFI(dict, "key_TreeNodeRoot_UI");
  EXPECT_EQ(Box("Interactive X"), 0);
  EXPECT_EQ(Box("Interactive Y"), 1);
  EXPECT_EQ(Boxes(), "1 1 1 [1 1 1] 1 1");
  deletePlist(&dict);
}

TEST_F(SelectionTreeTest, WhatASavedSelectionDoesNotHoldIsPassedOver) {
  // Leaves the outer dictionary open; the cases built on it close it themselves.
  const std::string root = "<dict><key>key_TreeNodeRoot_SA</key>";
  struct Case {
    const char *name;
    std::string text;
    const char *boxes;
  };
  // An unusable item still takes up its position: after a bare string, the second item goes to
  // Single. A third top-level item has no node and is ignored, and children without an item keep
  // their value.
  const Case cases[] = {
      {"root is no dictionary", root + "<string>x</string></dict>", "1 1 1 [1 1 1] 1 1"},
      {"empty root", root + "<dict></dict></dict>", "1 1 1 [1 1 1] 1 1"},
      {"no data node",
       root + "<dict><key>key_SimpleTreeChildren</key><array>" + Item(0) + "</array></dict></dict>",
       "1 1 1 [1 1 1] 1 1"},
      {"children not an array",
       root + "<dict><key>key_SimpleTreeDataNode</key><dict><key>key_SimpleTreeChildren</key>" +
           "<dict><key>a</key>" + Item(0) + "</dict></dict></dict></dict>",
       "1 1 1 [1 1 1] 1 1"},
      {"no children", Saved("key_TreeNodeRoot_SA", ""), "1 1 1 [1 1 1] 1 1"},
      {"states outside -1 to 2", Saved("key_TreeNodeRoot_SA", Item(3) + Item(-2)),
       "1 1 1 [1 1 1] 1 1"},
      {"states that are no integers",
       Saved("key_TreeNodeRoot_SA", Item("<string>0</string>") + Item("<false/>")),
       "1 1 1 [1 1 1] 1 1"},
      {"items that are no dictionaries",
       Saved("key_TreeNodeRoot_SA", "<string>0</string>" + Item(0)), "1 1 1 [1 1 1] 1 0"},
      {"an item without a state",
       Saved("key_TreeNodeRoot_SA", "<dict><key>other</key><integer>0</integer></dict>" + Item(0)),
       "1 1 1 [1 1 1] 1 0"},
      {"-1 is shown as 2", Saved("key_TreeNodeRoot_SA", Item(-1)), "2 1 1 [1 1 1] 1 1"},
      {"more items than nodes, fewer items than children",
       Saved("key_TreeNodeRoot_SA", Item(2, Item(0)) + Item(1) + Item(0)), "2 0 1 [1 1 1] 1 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    PlistNode *dict = ReadDict(c.text);
    SetTestStatesFromDictionary_EFI(dict);
    EXPECT_EQ(Boxes(), c.boxes);
    deletePlist(&dict);
    TearDown();
  }
}

TEST_F(SelectionTreeTest, NothingToWorkOnChangesNothing) {
  Boot();
  // This selection would clear Package and Single, so unchanged boxes prove that it was not
  // applied.
  PlistNode *dict = ReadDict(Saved("key_TreeNodeRoot_SA", Item(0) + Item(0)));
  EXPECT_EQ(ValidateTree(nullptr), kCheckEmptyChain);
  SetAllItems(nullptr, 0);
  SetCheckboxNodeValues(nullptr, 0);
  SetTestStatesFromDictionary_EFI(nullptr);
  SetSelectionTree_EFI(dict, nullptr);
  SetSelectionTree_Children_EFI(nullptr, Root()->child);
  EXPECT_EQ(Boxes(), "1 1 1 [1 1 1] 1 1");

  TestTreeNode *tree = gTDFGlobal->standAloneTree;
  // Takes the tree away but leaves the vector of leaves, which is what setNumSelectedTests
  // collects from.
  gTDFGlobal->standAloneTree = nullptr;
  SetTestStatesFromDictionary_EFI(dict);
  SetCheckboxValues(0);
  EXPECT_EQ(setNumSelectedTests(0), 6);  // the leaves are still there
  gTDFGlobal->standAloneTree = tree;
  EXPECT_EQ(Boxes(), "1 1 1 [1 1 1] 1 1");

  TdfGlobals *globals = gTDFGlobal;
  gTDFGlobal = nullptr;
  EXPECT_EQ(setNumSelectedTests(0), 0);
  SetCheckboxValues(0);
  SetTestStatesFromDictionary_EFI(dict);
  gTDFGlobal = globals;
  EXPECT_EQ(Boxes(), "1 1 1 [1 1 1] 1 1");
  deletePlist(&dict);
}

}  // namespace
