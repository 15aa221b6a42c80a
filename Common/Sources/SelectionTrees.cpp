// Selection trees. The boxes are the truth the technician changes; each
// node's checkState is what the tool last saw or set, so comparing the two
// tells a click from a box the tool set itself.
#include "SelectionTrees.h"

namespace {

constexpr char kKeyDataNode[] = "key_SimpleTreeDataNode";
constexpr char kKeyChildren[] = "key_SimpleTreeChildren";
constexpr char kKeyRunState[] = "key_SimpleTreeData_RunState";

// Folding -1 into 2 before a compare or a store keeps a box and its checkState from differing only
// in which mixed value was used.
i32 shownState(i32 value) { return value == kCheckMixedNegative ? kCheckMixed : value; }

bool isMixed(i32 value) { return value == kCheckMixed || value == kCheckMixedNegative; }

// Box and checkState change together here, so the next ValidateTree does not take the new value
// for a click. SetAllItems deliberately writes the box alone.
void setNode(TestTreeNode *node, i32 value) {
  value = shownState(value);
  gCoreFunction->SetControlValue(node->checkBox, value);
  node->checkState = value;
}

// A click on a group reaches its children and their children only.
void setTwoLevelsBelow(TestTreeNode *node, i32 value) {
  for (TestTreeNode *child = node->child; child; child = child->next) {
    setNode(child, value);
    for (TestTreeNode *grandchild = child->child; grandchild; grandchild = grandchild->next)
      setNode(grandchild, value);
  }
}

TestTreeNode *currentTreeRoot() {
  return g->standAloneMode ? gTDFGlobal->standAloneTree : gTDFGlobal->interactiveTree;
}

u16 largestVectorCount(const TdfGlobals *t) {
  u16 largest = t->standAloneTests.count;
  if (t->interactiveTests.count > largest) largest = t->interactiveTests.count;
  if (t->startupTests.count > largest) largest = t->startupTests.count;
  return largest;
}

// Room for the largest vector; a vector that has outgrown the list gets a
// new cleared one and the old one is freed. 0, or 0x80000009 with the list
// as it was.
i32 reserveSelectedTests(TdfGlobals *t) {
  u16 needed = largestVectorCount(t);
  if (needed == 0) needed = 1;  // the list exists once asked for
  // Capacity never shrinks: a list made for 12 tests also serves a vector of 5, and only a vector
  // of 13 or more replaces it.
  if (t->selectedTests && needed <= t->selectedTestCapacity) return 0;
  u64 size = u64(needed) * sizeof(TestTreeNode *);
  void *block = gCoreFunction->AllocateMemory(size);
  if (!block) {
    gCoreFunction->DebugPrint("No memory for a list of %u selected tests\n", u32(needed));
    return i32(kStatusOutOfResources);
  }
  memset(block, 0, size);
  // The old entries are not copied, because setNumSelectedTests has already zeroed the count and
  // refills the list. Freeing only after the new block exists keeps the old list usable when
  // allocation fails.
  if (t->selectedTests) gCoreFunction->FreeMemory(t->selectedTests);
  t->selectedTests = static_cast<TestTreeNode **>(block);
  t->selectedTestCapacity = needed;
  return 0;
}

// The node of a typed child, or null.
PlistNode *childOfKind(PlistNode *dict, const char *key, u32 kind) {
  PlistNode *node = nullptr;
  // Checking the type here lets callers walk the node as a dictionary or an array without testing
  // it again.
  if (!GetKeyNode(dict, key, &node) || node->type != kind) return nullptr;
  return node;
}

}  // namespace

i32 ValidateTree(TestTreeNode *first) {
  i32 combined = kCheckEmptyChain;
  for (TestTreeNode *node = first; node; node = node->next) {
    i32 shown = i32(gCoreFunction->GetControlValue(node->checkBox));
    i32 value = shownState(shown);
    if (value != shown) gCoreFunction->SetControlValue(node->checkBox, value);

    // An untouched node follows its children, which are reconciled first, so one click deep in the
    // tree rises through untouched parents in a single pass. With a parent at 1 and children 1 and
    // 1, clicking the second child to 0 makes the recursive call return 2, and the parent's box
    // and state become 2.
    if (value == node->checkState) {
      if (node->child) {
        i32 children = shownState(ValidateTree(node->child));
        if (children != value) {
          setNode(node, children);
          value = children;
        }
      }
    } else {
      // A clicked node overrules what its children show, so they are not reconciled in this pass.
      // A click that leaves the box mixed is stored but not spread, since 2 gives no single value
      // for the children.
      node->checkState = value;
      if (!isMixed(value)) setTwoLevelsBelow(node, value);
    }

    // The -2 start value marks that no node has been combined yet. After that a mixed result
    // sticks: states 1, 1, 0, 1 give 1, 1, 2, 2.
    if (combined == kCheckEmptyChain)
      combined = value;
    else if (value != combined && !isMixed(combined))
      combined = kCheckMixed;
  }
  return combined;
}

u16 setNumSelectedTests(u8 startup) {
  TdfGlobals *t = gTDFGlobal;
  if (!t) return 0;
  // Zeroed before anything can fail, so an early return leaves an empty selection and not the
  // previous one.
  t->selectedTestCount = 0;

  TestVector *tests = &t->interactiveTests;
  TestTreeNode *root = t->interactiveTree;
  if (g->standAloneMode && startup) {
    tests = &t->startupTests;
    root = t->startupTree;
  } else if (g->standAloneMode) {
    tests = &t->standAloneTests;
    root = t->standAloneTree;
  }
  // This must precede the box reads below, because a click on a group reaches the boxes of its
  // leaves only during this pass. The root's own box is not reconciled.
  if (!startup && root) ValidateTree(root->child);
  if (reserveSelectedTests(t) != 0) return 0;

  for (u32 i = 0; tests->items && i < tests->count; ++i) {
    TestTreeNode *node = tests->items[i];
    if (!node) continue;
    // Only an exact 1 selects a test. With startup set the boxes are not read at all, so every
    // non-null entry is taken.
    if (!startup && gCoreFunction->GetControlValue(node->checkBox) != kCheckChecked) continue;
    if (t->selectedTestCount >= t->selectedTestCapacity) break;
    t->selectedTests[t->selectedTestCount++] = node;
  }
  return t->selectedTestCount;
}

void SetAllItems(TestTreeNode *node, i32 value) {
  if (!node) return;
  gCoreFunction->SetControlValue(node->checkBox, shownState(value));
  // Recursion goes through the children of node, so its own siblings keep their boxes.
  for (TestTreeNode *child = node->child; child; child = child->next) SetAllItems(child, value);
}

void SetCheckboxNodeValues(TestTreeNode *first, i32 value) {
  for (TestTreeNode *node = first; node; node = node->next) {
    setNode(node, value);
    SetCheckboxNodeValues(node->child, value);
  }
}

void SetCheckboxValues(i32 value) {
  if (!gTDFGlobal) return;
  TestTreeNode *root = currentTreeRoot();
  if (root) SetCheckboxNodeValues(root->child, value);
}

void SetSelectionTree_EFI(PlistNode *dict, const char *rootKey) {
  if (!gTDFGlobal || !dict || !rootKey) return;
  // Every level is looked up and type-checked before a box is touched, so a dictionary broken at
  // any of them leaves the tree as it was.
  PlistNode *saved = childOfKind(dict, rootKey, kPlistDict);
  if (!saved || GetDict_GetNumberOfChildren(saved) == 0) return;
  PlistNode *data = childOfKind(saved, kKeyDataNode, kPlistDict);
  PlistNode *children = data ? childOfKind(data, kKeyChildren, kPlistArray) : nullptr;
  if (!children || GetArrayCount(children) == 0) return;

  bool standAlone = gCoreFunction->CompareStrings(rootKey, kTreeRootKeyStandAlone) == 0;
  TestTreeNode *root = standAlone ? gTDFGlobal->standAloneTree : gTDFGlobal->interactiveTree;
  // Applying starts at the root's children; a state saved for the root itself is not read.
  if (root) SetSelectionTree_Children_EFI(children, root->child);
}

void SetSelectionTree_Children_EFI(PlistNode *array, TestTreeNode *first) {
  u32 count = GetArrayCount(array);
  // Without the cap, index 65536 would wrap to 0 in u16(i) and fetch the first item again.
  if (count > 0xFFFF) count = 0xFFFF;  // the array accessor's index
  TestTreeNode *node = first;
  // The node advances in the loop header, so a skipped item still uses up its node: if item 1 is
  // malformed, item 2 still goes to node 2.
  for (u32 i = 0; node && i < count; ++i, node = node->next) {
    PlistNode *item = nullptr;
    if (!GetArrayNode(array, u16(i), &item) || item->type != kPlistDict) continue;
    i32 state = 0;
    if (!childOfKind(item, kKeyRunState, kPlistInteger) ||
        !GetKeyValue_int(item, kKeyRunState, &state))
      continue;
    if (state < kCheckMixedNegative || state > kCheckMixed) continue;
    if (!isMixed(state)) {
      // A plain 0 or 1 covers the whole subtree, so any child states saved under this item are
      // ignored.
      SetAllItems(node, state);
      continue;
    }
    // Only the box is set. If ValidateTree then sees a click, it stores the mixed state without
    // spreading it, and the children's restored boxes survive.
    gCoreFunction->SetControlValue(node->checkBox, kCheckMixed);
    PlistNode *children = childOfKind(item, kKeyChildren, kPlistArray);
    if (children && node->child) SetSelectionTree_Children_EFI(children, node->child);
  }
}

void SetTestStatesFromDictionary_EFI(PlistNode *dict) {
  SetSelectionTree_EFI(dict, kTreeRootKeyStandAlone);
}
