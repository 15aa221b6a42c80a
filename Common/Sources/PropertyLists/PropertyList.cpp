// The property-list node tree: creators, appenders with the replace-by-key
// rule, lookups, typed accessors and release.
#include "PropertyList.h"

#include "TextFields.h"

namespace {

// kind, start tag, its length, end tag, its length
constexpr PlistTag kPlistTags[] = {
    {kPlistDocument, kPlistPrologueB, sizeof kPlistPrologueB - 1, "</plist>", 8},
    {kPlistDict, "<dict>", 6, "</dict>", 7},
    {kPlistKey, "<key>", 5, "</key>", 6},
    {kPlistArray, "<array>", 7, "</array>", 8},
    {kPlistInteger, "<integer>", 9, "</integer>", 10},
    {kPlistReal, "<real>", 6, "</real>", 7},
    {kPlistString, "<string>", 8, "</string>", 9},
    {kPlistDate, "<date>", 6, "</date>", 7},
};

// The clearing is relied on elsewhere: null links end the child walks, and null texts let FreeText
// and deletePlist handle a node that is only partly built. The type is stored after the memset,
// which would otherwise reset it to 0, kPlistDocument.
PlistNode *NewNode(u32 type) {
  PlistNode *node = static_cast<PlistNode *>(gCoreFunction->AllocateMemory(sizeof(PlistNode)));
  if (!node) return nullptr;
  memset(node, 0, sizeof *node);
  node->type = type;
  return node;
}

// The extra byte carries the terminator, which the memcpy takes along with the characters. A null
// text must be kept out by the caller, as NewLeaf and addKeyStr do.
char *NewText(const char *text) {
  u64 length = gCoreFunction->StringLength(text);
  char *copy = static_cast<char *>(gCoreFunction->AllocateMemory(length + 1));
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}

// The block is sized for the text before decoding. Decoding can only shorten it, so this is an
// upper bound and no second pass is needed to measure the result.
char *NewQuoteDecodedText(const char *text) {
  char *copy =
      static_cast<char *>(gCoreFunction->AllocateMemory(gCoreFunction->StringLength(text) + 1));
  if (copy) ConvertQuote(text, copy);
  return copy;
}

void FreeText(char *text) {
  if (text) gCoreFunction->FreeMemory(text);
}

// A node with its texts, all or nothing. keepEmptyKey 0 drops an empty key.
PlistNode *NewLeaf(u32 type, const char *value, const char *key, u8 keepEmptyKey) {
  // The value is a null pointer for dictionaries, arrays and booleans, which then stay without a
  // value text. An empty value "" is different: it gets a block of its own holding just the
  // terminator.
  PlistNode *node = NewNode(type);
  if (!node) return nullptr;
  // With keepEmptyKey 1 an empty key is stored as "", so the node still has a key and GetKeyNode
  // can match it. With 0 the same call leaves the key null.
  u8 withKey = key && (keepEmptyKey || key[0]);
  if ((withKey && !(node->key = NewText(key))) ||
      (value && !(node->value = NewQuoteDecodedText(value)))) {
    // The node is not linked anywhere yet, so deletePlist releases just this node and whichever
    // text was already made.
    deletePlist(&node);
    return nullptr;
  }
  return node;
}

// Links at the tail without walking the list, which needs lastChild to be valid whenever
// firstChild is set. The child must not be part of another list: its nextSibling is not cleared
// here, and lastChild would no longer be the true end.
void AppendChild(PlistNode *parent, PlistNode *child) {
  if (!parent->firstChild)
    parent->firstChild = child;
  else
    parent->lastChild->nextSibling = child;
  parent->lastChild = child;
  ++parent->childCount;
}

// Takes over a child just made by a creator. The creator runs before this check, so with a null
// parent the new node has to be released here or it would leak. A null child means the creator ran
// out of memory.
PlistNode *AppendNew(PlistNode *parent, PlistNode *child) {
  if (!parent || !child) {
    if (child) deletePlist(&child);
    return nullptr;
  }
  AppendChild(parent, child);
  return child;
}

// Replaces the node's value with text, reusing its block when it is long enough.
PlistNode *ReplaceValue(PlistNode *node, const char *text) {
  u64 length = gCoreFunction->StringLength(text);
  // The length of the present value is a lower bound for its block, so a text no longer than that
  // fits. Going from "10" to "7" reuses the block; going from "7" to "123" compares 1 with 3 and
  // allocates 4 bytes.
  if (gCoreFunction->StringLength(node->value) < length) {
    char *grown = static_cast<char *>(gCoreFunction->AllocateMemory(length + 1));
    // The old value is released only after the new block exists, so a failed allocation leaves the
    // node as it was.
    if (!grown) return nullptr;
    FreeText(node->value);
    node->value = grown;
  }
  memcpy(node->value, text, length + 1);
  return node;
}

// The first child with the key, when it holds a text of the given kind.
PlistNode *ReplaceableChild(PlistNode *dict, const char *key, u32 type) {
  // A match of another kind gives null, and the add functions then append a second child with the
  // same key instead of changing the kind of the first.
  PlistNode *child = nullptr;
  if (!GetKeyValueNode_RW(dict, key, &child) || child->type != type || !child->value)
    return nullptr;
  return child;
}

PlistNode *SetKeyAndAppend(PlistNode *parent, PlistNode *child, const char *key) {
  // Unlike AppendNew, a failure here does not release the child: it was built by the caller, who
  // still owns it when the result is null.
  if (!parent || !child) return nullptr;
  // The key is stored before linking, so running out of memory leaves the parent's list untouched.
  // A null key leaves the child with the key it already had.
  if (key && addKeyStr(child, key) != 0) return nullptr;
  AppendChild(parent, child);
  return child;
}

// The text a string accessor gives for a node: its value, or the boolean's name.
const char *NodeText(const PlistNode *node) {
  if (node->type == kPlistTrue) return "TRUE";
  if (node->type == kPlistFalse) return "FALSE";
  // Containers and leaves made without a value have no text and read as an empty string, so
  // callers can copy the result without a null check.
  return node->value ? node->value : "";
}

// Shared by the integer accessors, which narrow the 64-bit result themselves. GetKeyValueNode has
// already ensured a value text for whatever is not a boolean, so the conversion never gets a null
// pointer.
u8 NodeInteger(PlistNode *dict, const char *key, i64 *out) {
  PlistNode *node = nullptr;
  if (!GetKeyValueNode(dict, key, &node)) return 0;
  if (node->type == kPlistTrue || node->type == kPlistFalse)
    *out = node->type == kPlistTrue;
  else
    *out = gCoreFunction->StringToInteger(node->value);
  return 1;
}

u8 CopyNodeText(PlistNode *dict, const char *key, char *out, u32 outSize) {
  PlistNode *node = nullptr;
  if (!GetKeyValueNode(dict, key, &node)) return 0;
  CopyToField(out, outSize, NodeText(node));
  return 1;
}

// Stores the child before checking it, so a child of the wrong kind is handed out together with a
// 0 result. A null child also answers 0.
u8 ChildOfKind(PlistNode *child, u32 type, PlistNode **out) {
  *out = child;
  return child && child->type == type;
}

// Copies one entry and moves the cursor to the following sibling, which is null after the last
// one; that null makes the next GetDict_NextKeyValue answer 0. A nested dictionary or array
// appears as its key with an empty value.
u8 CopyEntry(PlistNode *node, PlistNode **cursor, char *key, u32 keySize, char *value,
             u32 valueSize) {
  CopyToField(key, keySize, node->key ? node->key : "");
  CopyToField(value, valueSize, NodeText(node));
  *cursor = node->nextSibling;
  return 1;
}

}  // namespace

// The result points into the constant table, so it must not be released. True and false have no
// row and give null.
const PlistTag *PlistTagOfKind(u32 kind) {
  for (const PlistTag &tag : kPlistTags)
    if (tag.kind == kind) return &tag;
  return nullptr;
}

u32 PlistCharacterReference(const char *text, u64 length, u32 *scalar) {
  constexpr u32 kLargestScalar = 0x10FFFF;
  *scalar = 0;
  // Four bytes is the shortest possible reference, such as "&#1;". The check also guarantees that
  // text[2] can be read below.
  if (length < 4 || text[0] != '&' || text[1] != '#') return 0;
  u64 at = 2;
  u32 base = 10;
  if (text[at] == 'x') {  // XML knows only the lower-case form
    base = 16;
    ++at;
  }
  // Remembers where the digits start, so that "&#;" followed by more text, or "&#x;", is
  // recognised as having none.
  u64 first = at;
  u32 value = 0;
  for (; at < length; ++at) {
    char c = text[at];
    // A character that is no digit of the current base yields base itself, which ends the loop on
    // the next line. In "&#4A;" the 'A' stops the scan, and the missing ';' then rejects the text.
    u32 digit = c >= '0' && c <= '9'                 ? u32(c - '0')
                : base == 16 && c >= 'a' && c <= 'f' ? u32(c - 'a' + 10)
                : base == 16 && c >= 'A' && c <= 'F' ? u32(c - 'A' + 10)
                                                     : base;
    if (digit >= base) break;
    value = value * base + digit;
    // The largest value carried into the next round is 0x110000, and 0x110000 * 16 + 15 still fits
    // in 32 bits. Clamping instead of stopping lets the scan go on to the ';'.
    if (value > kLargestScalar) value = kLargestScalar + 1;  // stays out of range, never wraps
  }
  if (at == first || at >= length || text[at] != ';') return 0;
  if (value == 0 || value > kLargestScalar || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *scalar = value;
  // The length counts the ';'. For "&#x41;" the digits start at index 3, the value becomes 4 * 16
  // + 1 = 65, the ';' is at index 5 and the answer is 6.
  return u32(at + 1);
}

// ---- Creators -----------------------------------------------------------------

PlistNode *createPlist() { return NewNode(kPlistDocument); }
PlistNode *create_root_dict_plist() { return NewNode(kPlistDict); }
// The 0 drops an empty key, so a dictionary meant for an array or the root can be made with "" and
// has no key at all.
PlistNode *create_dict_plist(const char *key) { return NewLeaf(kPlistDict, nullptr, key, 0); }
PlistNode *create_array_plist(const char *key) { return NewLeaf(kPlistArray, nullptr, key, 0); }

// A null value makes a node without a value text. GetKeyNode still finds it by its key, but
// GetKeyValueNode answers 0 for it.
PlistNode *create_string_plist(const char *value, const char *key) {
  return NewLeaf(kPlistString, value, key, 1);
}

PlistNode *create_integer_plist(i32 value, const char *key) {
  // The longest text is "-2147483648", 11 characters and the terminator, so 16 bytes hold every
  // i32.
  char text[16];
  gCoreFunction->FormatString(text, sizeof text, "%d", value);
  return NewLeaf(kPlistInteger, text, key, 1);
}

// The text is stored without checking that it is a number; conversion happens when an integer
// accessor reads it.
PlistNode *create_integerStr_plist(const char *text, const char *key) {
  return NewLeaf(kPlistInteger, text, key, 1);
}

PlistNode *create_realStr_plist(const char *text, const char *key) {
  return NewLeaf(kPlistReal, text, key, 1);
}

PlistNode *create_date_plist(const char *text, const char *key) {
  return NewLeaf(kPlistDate, text, key, 1);
}

// The node kind itself carries the truth value, so there is no value text to allocate.
PlistNode *create_bool_plist(u8 value, const char *key) {
  return NewLeaf(value ? kPlistTrue : kPlistFalse, nullptr, key, 1);
}

// The copy is made before the old key is released, so key may even point at the node's own key,
// and a failed allocation changes nothing.
i32 addKeyStr(PlistNode *node, const char *key) {
  if (!node || !key) return 0;
  char *copy = NewText(key);
  if (!copy) return i32(kStatusOutOfResources);
  FreeText(node->key);
  node->key = copy;
  return 0;
}

i32 addValueStr(PlistNode *node, const char *text) {
  if (!node || !text) return 0;
  char *copy = NewQuoteDecodedText(text);
  if (!copy) return i32(kStatusOutOfResources);
  FreeText(node->value);
  node->value = copy;
  return 0;
}

void ConvertQuote(const char *source, char *destination) {
  static constexpr char kQuote[] = "&quot;";
  while (*source) {
    // The comparison stops at the first difference, and the terminator of source is one, so a
    // cut-off "&quo" at the end is not read past. It is copied character by character. For
    // example, a&quot;b, 8 characters, becomes a"b, 3 characters.
    u32 n = 0;
    while (n < sizeof kQuote - 1 && source[n] == kQuote[n]) ++n;
    if (n == sizeof kQuote - 1) {
      *destination++ = '"';
      source += n;
    } else {
      *destination++ = *source++;
    }
  }
  *destination = 0;
}

// ---- Appenders ------------------------------------------------------------------

PlistNode *addBoolToDict(PlistNode *dict, u8 value, const char *key) {
  PlistNode *child = nullptr;
  // Switching between true and false is just a change of kind, so an update in place needs no
  // memory and cannot fail. A null dict finds nothing here and reaches AppendNew, which answers
  // null.
  if (GetKeyValueNode_RW(dict, key, &child) &&
      (child->type == kPlistTrue || child->type == kPlistFalse)) {
    child->type = value ? kPlistTrue : kPlistFalse;
    return child;
  }
  return AppendNew(dict, create_bool_plist(value, key));
}

PlistNode *addIntToDict(PlistNode *dict, i32 value, const char *key) {
  if (PlistNode *child = ReplaceableChild(dict, key, kPlistInteger)) {
    char text[16];
    gCoreFunction->FormatString(text, sizeof text, "%d", value);
    return ReplaceValue(child, text);
  }
  return AppendNew(dict, create_integer_plist(value, key));
}

PlistNode *addStringToDict(PlistNode *dict, const char *value, const char *key) {
  // A null value leaves an existing string as it is and returns it; without such a child, a string
  // node with no value text is appended.
  if (PlistNode *child = ReplaceableChild(dict, key, kPlistString))
    return value ? ReplaceValue(child, value) : child;
  return AppendNew(dict, create_string_plist(value, key));
}

PlistNode *addDateToDict(PlistNode *dict, const char *value, const char *key) {
  if (PlistNode *child = ReplaceableChild(dict, key, kPlistDate))
    return value ? ReplaceValue(child, value) : child;
  return AppendNew(dict, create_date_plist(value, key));
}

// Passing a null key keeps the one given to create_dict_plist. On success the child belongs to
// dict and is released with it.
PlistNode *addDictToDict(PlistNode *dict, PlistNode *child, const char *key) {
  return SetKeyAndAppend(dict, child, key);
}

PlistNode *addArrayToDict(PlistNode *dict, PlistNode *child, const char *key) {
  return SetKeyAndAppend(dict, child, key);
}

PlistNode *addBoolToArray(PlistNode *array, u8 value) {
  return AppendNew(array, create_bool_plist(value, nullptr));
}

PlistNode *addIntToArray(PlistNode *array, i32 value) {
  return AppendNew(array, create_integer_plist(value, nullptr));
}

PlistNode *addStringToArray(PlistNode *array, const char *value) {
  return AppendNew(array, create_string_plist(value, nullptr));
}

PlistNode *addDateToArray(PlistNode *array, const char *value) {
  return AppendNew(array, create_date_plist(value, nullptr));
}

PlistNode *addDictToArray(PlistNode *array, PlistNode *child) {
  return SetKeyAndAppend(array, child, nullptr);
}

PlistNode *addArrayToArray(PlistNode *array, PlistNode *child) {
  return SetKeyAndAppend(array, child, nullptr);
}

// ---- Lookups ---------------------------------------------------------------------

u8 GetKeyNode(PlistNode *dict, const char *key, PlistNode **node) {
  *node = nullptr;
  if (!dict || !key) return 0;
  // Children are tried in list order, so with duplicate keys the earliest one wins. Children
  // without a key, such as array elements, are skipped.
  for (PlistNode *child = dict->firstChild; child; child = child->nextSibling) {
    if (child->key && gCoreFunction->CompareStrings(child->key, key) == 0) {
      *node = child;
      return 1;
    }
  }
  return 0;
}

u8 GetKeyNode_RW(PlistNode *dict, const char *key, PlistNode **node) {
  return GetKeyNode(dict, key, node);
}

u8 GetKeyNodeSubKey(PlistNode *dict, const char *text, PlistNode **node) {
  *node = nullptr;
  if (!dict || !text) return 0;
  // The search runs the reverse way of GetKeyNode: the child's key is looked for within text. List
  // order decides, not the best fit: with keys "ab" and then "abc", the text "abcd" gives the
  // child "ab".
  for (PlistNode *child = dict->firstChild; child; child = child->nextSibling) {
    // An empty key would occur in every text.
    if (child->key && child->key[0] && gCoreFunction->FindString(text, child->key)) {
      *node = child;
      return 1;
    }
  }
  return 0;
}

u8 GetKeyValueNode(PlistNode *dict, const char *key, PlistNode **node) {
  if (!GetKeyNode(dict, key, node)) return 0;
  PlistNode *child = *node;
  // Booleans are let through by kind because they carry no value text. Dictionaries and arrays
  // made by the creators have none either and answer 0.
  return child->value || child->type == kPlistTrue || child->type == kPlistFalse;
}

u8 GetKeyValueNode_RW(PlistNode *dict, const char *key, PlistNode **node) {
  return GetKeyValueNode(dict, key, node);
}

// ---- Typed accessors ------------------------------------------------------------

u8 GetKeyValue_Dict(PlistNode *dict, const char *key, PlistNode **out) {
  PlistNode *child = nullptr;
  // The result can be ignored because GetKeyNode leaves child null when nothing matches, and
  // ChildOfKind answers 0 for null.
  GetKeyNode(dict, key, &child);
  return ChildOfKind(child, kPlistDict, out);
}

u8 GetKeyValue_Array(PlistNode *dict, const char *key, PlistNode **out) {
  PlistNode *child = nullptr;
  GetKeyNode(dict, key, &child);
  return ChildOfKind(child, kPlistArray, out);
}

u8 GetKeyValueSubKey_Dict(PlistNode *dict, const char *text, PlistNode **out) {
  PlistNode *child = nullptr;
  GetKeyNodeSubKey(dict, text, &child);
  return ChildOfKind(child, kPlistDict, out);
}

u8 GetKeyValue_String(PlistNode *dict, const char *key, char *out, u32 outSize) {
  return CopyNodeText(dict, key, out, outSize);
}

u8 GetKeyValue_Date(PlistNode *dict, const char *key, char *out, u32 outSize) {
  return CopyNodeText(dict, key, out, outSize);
}

// The result tells whether the key has a value, not whether it is a boolean. Only a true node sets
// *out to 1; an integer or string child gives 0 in *out and still answers 1.
u8 GetKeyValue_Boolean(PlistNode *dict, const char *key, u8 *out) {
  PlistNode *node = nullptr;
  if (!GetKeyValueNode(dict, key, &node)) return 0;
  *out = node->type == kPlistTrue;
  return 1;
}

u8 GetKeyValue_int(PlistNode *dict, const char *key, i32 *out) {
  i64 value = 0;
  if (!NodeInteger(dict, key, &value)) return 0;
  *out = i32(value);
  return 1;
}

u8 GetKeyValue_UInt32(PlistNode *dict, const char *key, u32 *out) {
  i64 value = 0;
  if (!NodeInteger(dict, key, &value)) return 0;
  *out = u32(value);
  return 1;
}

// The value is narrowed without a range check, so the low 16 bits remain: 65537 reads as 1. A
// caller that needs the full number should use a wider accessor.
u8 GetKeyValue_UInt16(PlistNode *dict, const char *key, u16 *out) {
  i64 value = 0;
  if (!NodeInteger(dict, key, &value)) return 0;
  *out = u16(value);
  return 1;
}

u8 GetKeyValue_UInt8(PlistNode *dict, const char *key, u8 *out) {
  i64 value = 0;
  if (!NodeInteger(dict, key, &value)) return 0;
  *out = u8(value);
  return 1;
}

// ---- Dictionary walk and arrays ----------------------------------------------

u8 GetDict_FirstKeyValue(PlistNode *dict, PlistNode **cursor, char *key, u32 keySize, char *value,
                         u32 valueSize) {
  // An empty or null dictionary answers 0 and leaves the cursor and both text fields untouched.
  if (!dict || !dict->firstChild) return 0;
  return CopyEntry(dict->firstChild, cursor, key, keySize, value, valueSize);
}

u8 GetDict_NextKeyValue(PlistNode *node, PlistNode **cursor, char *key, u32 keySize, char *value,
                        u32 valueSize) {
  if (!node) return 0;
  return CopyEntry(node, cursor, key, keySize, value, valueSize);
}

u32 GetDict_GetNumberOfChildren(PlistNode *dict) { return GetArrayCount(dict); }

// Counts the links rather than using childCount, which the reader does not fill in, so the answer
// is right for trees built in code and for trees read from text.
u32 GetArrayCount(PlistNode *array) {
  u32 count = 0;
  if (array)
    for (PlistNode *child = array->firstChild; child; child = child->nextSibling) ++count;
  return count;
}

u8 GetArray_Dict(PlistNode *array, u32 index, PlistNode **node) {
  *node = nullptr;
  if (!array) return 0;
  PlistNode *child = array->firstChild;
  // An index past the end runs into the null link and answers 0: with two elements, index 2 takes
  // two steps and ends on null. The element's kind is not checked, despite the name.
  for (u32 i = 0; child && i < index; ++i) child = child->nextSibling;
  *node = child;
  return child != nullptr;
}

u8 GetArrayNode(PlistNode *array, u16 index, PlistNode **node) {
  return GetArray_Dict(array, index, node);
}

// Requires a value text, so a boolean element answers 0 here, where GetKeyValueNode would accept
// it. GetArrayValue_UInt16 depends on this when it converts the text.
u8 GetArrayValueNode(PlistNode *array, u16 index, PlistNode **node) {
  return GetArrayNode(array, index, node) && (*node)->value;
}

u8 GetArrayValue_UInt16(PlistNode *array, u16 index, u16 *out) {
  PlistNode *node = nullptr;
  if (!GetArrayValueNode(array, index, &node)) return 0;
  *out = u16(gCoreFunction->StringToInteger(node->value));
  return 1;
}

i32 IsStringValueInArray(const char *text, PlistNode *array) {
  if (!array || !text) return 0;
  i32 position = 0;
  for (PlistNode *child = array->firstChild; child; child = child->nextSibling) {
    // Every element counts, including those without a value text: in an array of true and "a", the
    // text "a" is at position 2. Kinds are not compared, so an integer element 5 matches the text
    // "5".
    ++position;
    if (child->value && gCoreFunction->CompareStrings(child->value, text) == 0) return position;
  }
  return 0;
}

// ---- Release ---------------------------------------------------------------------

// Iterative: each node's children are spliced in front of its later siblings
// before it is released, so neither depth nor length of the tree costs stack.
void deletePlist(PlistNode **node) {
  if (!node) return;
  PlistNode *current = *node;
  *node = nullptr;
  while (current) {
    // For A with children B and D, where B has child C, the splices put B and D after A, then C
    // between B and D, so the nodes are released in the order A, B, C, D.
    if (PlistNode *child = current->firstChild) {
      PlistNode *last = child;
      while (last->nextSibling) last = last->nextSibling;
      last->nextSibling = current->nextSibling;
      current->nextSibling = child;
    }
    // Must be read after the splice, so that it leads to the children first, and before the node
    // is released, since its memory cannot be used afterwards.
    PlistNode *next = current->nextSibling;
    FreeText(current->key);
    FreeText(current->value);
    gCoreFunction->FreeMemory(current);
    current = next;
  }
}
