// The three-state check boxes of a test-selection tree, the list of tests
// chosen to run, and saved selections. The host changes a box when it is
// clicked and says nothing more: a box whose value differs from its node's
// checkState has been clicked since the last pass. Mixed is 2; -1 also means
// mixed and is shown and stored as 2.
#pragma once

#include "PropertyList.h"
#include "TdfRecords.h"
#include "ToolState.h"

// Check states.
enum : i32 {
  kCheckCleared = 0,
  kCheckChecked = 1,
  kCheckMixed = 2,
  kCheckMixedNegative = -1,  // also mixed
  kCheckEmptyChain = -2,
};

// Root key of a saved selection of the stand-alone tree; any other root key
// names the interactive tree.
inline constexpr char kTreeRootKeyStandAlone[] = "key_TreeNodeRoot_SA";

// Reconciles a sibling chain and everything below it with what its boxes
// show. A clicked box (value differs from checkState) is stored, and a
// clicked 0 or 1 is set on the node's children and grandchildren, boxes and
// states. An untouched box with children takes their combined state.
//   first  first node of the chain; may be null.
// Returns the chain's combined state: the first node's state, or 2 as soon
// as a later node differs; -2 for an empty chain.
i32 ValidateTree(TestTreeNode *first);

// Rebuilds selectedTests from the current tree's leaves and stores the count.
// Stand-alone mode uses the start-up list when startup is set, else the
// stand-alone tree; interactive mode the interactive tree. Without startup
// the tree is reconciled first (ValidateTree) and only leaves whose box reads
// 1 are taken; with it every leaf of the vector is. The list has room for
// the largest of the three vectors and is reallocated when one outgrows it.
//   startup  non-zero: run the start-up list as it stands.
// Returns selectedTestCount; 0 without test-definition globals, or when the
// list cannot be allocated (a console line says so).
u16 setNumSelectedTests(u8 startup);

// Sets the box of node and of every node below it to value; the stored
// states stay, so the next ValidateTree sees a click. -1 is shown as 2.
//   node   a node, or null for nothing.
void SetAllItems(TestTreeNode *node, i32 value);

// Sets the box and checkState of every node of the chain and below to value
// (-1 as 2), so the next ValidateTree sees no click.
//   first  first node of the chain; may be null.
void SetCheckboxNodeValues(TestTreeNode *first, i32 value);
// SetCheckboxNodeValues from the first child of the current tree's root
// (stand-alone or interactive by standAloneMode). Nothing without a tree.
void SetCheckboxValues(i32 value);

// Applies a saved selection: under rootKey a dictionary whose
// "key_SimpleTreeDataNode" holds the array "key_SimpleTreeChildren" of the
// root's children. rootKey kTreeRootKeyStandAlone names standAloneTree, any
// other key interactiveTree. An absent or malformed dictionary, an empty
// array or an absent tree changes nothing.
void SetSelectionTree_EFI(PlistNode *dict, const char *rootKey);
// Applies array item i to the i-th node of the chain from first, until
// either runs out. An item whose integer "key_SimpleTreeData_RunState" is 0
// or 1 sets the node and everything below it (SetAllItems); 2 or -1 shows 2
// on the node's box and applies the item's own "key_SimpleTreeChildren" to
// the node's children. Items without such a state, or with a state outside
// -1 to 2, are passed over.
void SetSelectionTree_Children_EFI(PlistNode *array, TestTreeNode *first);
// SetSelectionTree_EFI for the stand-alone tree.
void SetTestStatesFromDictionary_EFI(PlistNode *dict);
