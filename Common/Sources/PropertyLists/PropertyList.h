// Property lists: the node tree with its builders, lookups and accessors
// (PropertyList.cpp), the XML text reader (PropertyListReader.cpp), the
// writer (PropertyListWriter.cpp) and the readers of information property
// lists in files (InfoPropertyLists.cpp).
//
// A tree belongs to the code that built or read it and is released with
// deletePlist. Every node, key text and value text is its own block from the
// host allocator; texts are sized to what they hold. Numbers, reals and dates
// stay text until an accessor converts them.
#pragma once

#include "HostServices.h"

// Node kinds (PlistNode::type).
enum : u32 {
  kPlistDocument = 0,  // the prologue and plist element around the root
  kPlistDict = 1,
  kPlistKey = 2,  // only a row of the tag table; no node has this kind
  kPlistArray = 3,
  kPlistInteger = 4,
  kPlistReal = 5,
  kPlistString = 6,
  kPlistTrue = 7,
  kPlistFalse = 8,
  kPlistDate = 9,
};

struct PlistNode {
  u32 type;
  u32 childCount;  // children appended by the builders; the reader leaves it 0
  PlistNode *firstChild;
  PlistNode *lastChild;  // the append point
  PlistNode *nextSibling;
  PlistNode *parent;  // set by the reader only
  char *key;          // dictionary key; absent for array elements and roots
  char *value;        // leaf text; absent for containers and booleans
};

// The three prologue lines. The forms differ only in the public identifier of
// the document type; the writer writes form B. The reader takes any public
// identifier and system address in that line.
inline constexpr char kPlistXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr char kPlistDocTypeA[] =
    "<!DOCTYPE plist PUBLIC \"-//Vek Computer//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">";
inline constexpr char kPlistDocTypeB[] =
    "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">";
inline constexpr char kPlistOpen[] = "<plist version=\"1.0\">";
inline constexpr char kPlistPrologueA[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Vek Computer//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">";
inline constexpr char kPlistPrologueB[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">";

// Deepest nesting of dictionaries and arrays the reader accepts.
constexpr u32 kPlistMaxDepth = 64;
// Deepest indentation the writer makes (its indentation field holds 255 tabs).
constexpr i32 kPlistMaxIndent = 255;
// First capacity of the writer's build buffer.
constexpr u32 kPlistBuildCapacity = 307200;
// The reader's pause after a text it cannot read.
constexpr u32 kPlistErrorPauseMs = 6000;

// Tag pairs by node kind, shared by the reader and the writer.
struct PlistTag {
  u32 kind;
  const char *start;
  u32 startLength;
  const char *end;
  u32 endLength;
};

// ---- Node model (PropertyList.cpp) -----------------------------------------
// Creators return the new node, cleared, or null when the host allocator
// returns nothing. Value texts given here have "&quot;" decoded to '"'.
PlistNode *createPlist();
PlistNode *create_root_dict_plist();
PlistNode *create_dict_plist(const char *key);   // an empty key makes a keyless node
PlistNode *create_array_plist(const char *key);  // an empty key makes a keyless node
PlistNode *create_string_plist(const char *value, const char *key);
PlistNode *create_integer_plist(i32 value, const char *key);
PlistNode *create_integerStr_plist(const char *text, const char *key);
PlistNode *create_realStr_plist(const char *text, const char *key);
PlistNode *create_date_plist(const char *text, const char *key);
PlistNode *create_bool_plist(u8 value, const char *key);

// Store a copy of key (unchanged) or of text (quote-decoded) in the node,
// releasing the text it had. Nothing happens for an absent text. 0, or
// 0x80000009 with the node unchanged.
i32 addKeyStr(PlistNode *node, const char *key);
i32 addValueStr(PlistNode *node, const char *text);
// Copies source to destination with each "&quot;" turned into '"'. The
// destination needs as many bytes as the source.
void ConvertQuote(const char *source, char *destination);

// Appenders return the node appended or updated, or null (tree unchanged)
// when memory runs out. The *ToDict value forms update the first child with
// the key in place when it is of their kind, else append a new child.
PlistNode *addBoolToDict(PlistNode *dict, u8 value, const char *key);
PlistNode *addIntToDict(PlistNode *dict, i32 value, const char *key);
PlistNode *addStringToDict(PlistNode *dict, const char *value, const char *key);
PlistNode *addDateToDict(PlistNode *dict, const char *value, const char *key);
PlistNode *addDictToDict(PlistNode *dict, PlistNode *child, const char *key);
PlistNode *addArrayToDict(PlistNode *dict, PlistNode *child, const char *key);
PlistNode *addBoolToArray(PlistNode *array, u8 value);
PlistNode *addIntToArray(PlistNode *array, i32 value);
PlistNode *addStringToArray(PlistNode *array, const char *value);
PlistNode *addDateToArray(PlistNode *array, const char *value);
PlistNode *addDictToArray(PlistNode *array, PlistNode *child);
PlistNode *addArrayToArray(PlistNode *array, PlistNode *child);

// Lookups: the first child whose key equals key. Found results are 1 or 0.
u8 GetKeyNode(PlistNode *dict, const char *key, PlistNode **node);
u8 GetKeyNode_RW(PlistNode *dict, const char *key, PlistNode **node);
// The first child whose non-empty key occurs inside text.
u8 GetKeyNodeSubKey(PlistNode *dict, const char *text, PlistNode **node);
// GetKeyNode, and the child has a value text or is true or false. On 0 after
// a match *node still holds the child.
u8 GetKeyValueNode(PlistNode *dict, const char *key, PlistNode **node);
u8 GetKeyValueNode_RW(PlistNode *dict, const char *key, PlistNode **node);

// Typed accessors. *out receives the child (or null) also when its kind does
// not match; callers use it only on 1.
u8 GetKeyValue_Dict(PlistNode *dict, const char *key, PlistNode **out);
u8 GetKeyValue_Array(PlistNode *dict, const char *key, PlistNode **out);
u8 GetKeyValueSubKey_Dict(PlistNode *dict, const char *text, PlistNode **out);
// These leave out unchanged on 0. Text results are cut to outSize - 1
// characters; a true or false child gives "TRUE" or "FALSE", and 1 or 0.
u8 GetKeyValue_String(PlistNode *dict, const char *key, char *out, u32 outSize);
u8 GetKeyValue_Date(PlistNode *dict, const char *key, char *out, u32 outSize);
u8 GetKeyValue_Boolean(PlistNode *dict, const char *key, u8 *out);
u8 GetKeyValue_int(PlistNode *dict, const char *key, i32 *out);
u8 GetKeyValue_UInt32(PlistNode *dict, const char *key, u32 *out);
u8 GetKeyValue_UInt16(PlistNode *dict, const char *key, u16 *out);
u8 GetKeyValue_UInt8(PlistNode *dict, const char *key, u8 *out);

// Dictionary walk: GetDict_FirstKeyValue once, then GetDict_NextKeyValue with
// the cursor until it answers 0. Key and value texts are cut to their fields.
u8 GetDict_FirstKeyValue(PlistNode *dict, PlistNode **cursor, char *key, u32 keySize, char *value,
                         u32 valueSize);
u8 GetDict_NextKeyValue(PlistNode *node, PlistNode **cursor, char *key, u32 keySize, char *value,
                        u32 valueSize);
u32 GetDict_GetNumberOfChildren(PlistNode *dict);
u32 GetArrayCount(PlistNode *array);
u8 GetArray_Dict(PlistNode *array, u32 index, PlistNode **node);
u8 GetArrayNode(PlistNode *array, u16 index, PlistNode **node);
u8 GetArrayValueNode(PlistNode *array, u16 index, PlistNode **node);
u8 GetArrayValue_UInt16(PlistNode *array, u16 index, u16 *out);
// 1-based position of the first element whose value text equals text, or 0.
i32 IsStringValueInArray(const char *text, PlistNode *array);

// Releases the node, its children and every node after it in its sibling
// list, and sets *node to null. It does not unlink the node from a parent.
void deletePlist(PlistNode **node);

// Tag pair of a node kind, or null for the kinds without one.
const PlistTag *PlistTagOfKind(u32 kind);

// The numeric character reference at text, within length bytes: "&#" decimal
// digits ";" or "&#x" hexadecimal digits ";" naming a Unicode scalar value
// (1 to 0x10FFFF, surrogates excluded). Answers its length, with the value in
// *scalar, or 0 when text does not begin with one. The reader decodes these
// and keeps any other "&#" text as written; the writer leaves the '&' of such
// a kept text unescaped, so that it reads back the same.
u32 PlistCharacterReference(const char *text, u64 length, u32 *scalar);

// ---- Reader (PropertyListReader.cpp) ---------------------------------------
// Prepares the reader. Kept for its callers: the tag lengths are constants.
void InitPlistData();
// Points the next read at the top at text, of length bytes (a NUL inside
// ends it sooner). Without it a read at the top takes the text at the cursor
// up to its NUL.
void SetPlistStream(const char *text, u32 length);
// At the top (null target, withKey 0): the tree of the text at *cursor, or
// null. A text with a prologue gives a document node whose only child is
// the root; a text without one gives its first element as the root when that
// is a dictionary or an array. Anything the reader does not recognise, a text
// that ends inside a container, a wrong closing tag or nesting deeper than
// kPlistMaxDepth gives no tree after one console message and a pause.
// Inside a read: reads one element (after a key element when withKey is 1)
// into *target, moves *cursor past it and returns null.
PlistNode *createPlistFromStream(PlistNode **target, char **cursor, u8 withKey);
// Element readers inside a read; outside one (or without a target) they read
// nothing and print nothing. key is a block from get_plist_key that the new
// node takes over (released when withKey is 0 or the element fails).
void ProcessDict(PlistNode **target, char **cursor, u8 withKey, char *key);
void ProcessArray(PlistNode **target, char **cursor, u8 withKey, char *key, u8 empty);
void ProcessString(PlistNode **target, char **cursor, u8 withKey, char *key);
void ProcessDate(PlistNode **target, char **cursor, u8 withKey, char *key);
void ProcessInteger(PlistNode **target, char **cursor, u8 withKey, char *key);
void ProcessReal(PlistNode **target, char **cursor, u8 withKey, char *key);
void ProcessBool(PlistNode **target, char **cursor, u8 value, u8 withKey, char *key);
// Skips the bytes between structural parts: 1 to 10, carriage returns and
// blanks. Inside a key or value element every byte is text.
void processControlChars(char **cursor);
// Read a key element, or a value element of the given kind, into a new block
// holding the decoded text: the five named entities and the numeric
// character references (PlistCharacterReference) become their characters,
// UTF-8 for the references. 0, or -8505 when the text is not read; outside a
// read always -8505, without a message.
i32 get_plist_key(char **key, char **cursor);
i32 get_plist_value(char **value, char **cursor, u32 kind);
i32 add_plist_key(PlistNode *node, char **cursor);

// Key-copy reader: copies the values of the wanted keys, at any depth, into
// values[i] (valueSize bytes each, cut there) without building a tree. The
// text must begin with a prologue. Answers the number of values copied; a key
// that occurs several times is copied and counted each time. The element
// forms below work only inside CopyInfoPlistKeyValueArrayFromBuffer, as the
// tree reader's do.
u32 CopyInfoPlistKeyValueArrayFromBuffer(const char **keys, char **values, u32 valueSize, u32 count,
                                         char *text, u32 length);
void CopyInfoPlistKeyValueArray(const char **keys, char **values, u32 valueSize, u32 count,
                                char **cursor, u8 withKey, u32 *copies);
void CopyPlist_Dict(char **cursor, u8 withKey, u8 done, const char **keys, char **values,
                    u32 valueSize, u32 count, u32 *copies);
void CopyPlist_Array(char **cursor, u8 withKey, u8 empty, const char **keys, char **values,
                     u32 valueSize, u32 count, u32 *copies);
i32 CopyPlist_String(char **cursor, char **value);
i32 CopyPlist_Integer(char **cursor, char **value);
i32 CopyPlist_Date(char **cursor, char **value);
i32 CopyPlist_Real(char **cursor, char **value);
// Index of the first wanted key equal to key, after copying value into that
// key's buffer; -1 when none is.
i32 IsKeyString(const char **keys, char **values, u32 valueSize, u32 count, const char *key,
                const char *value);

// ---- Writer (PropertyListWriter.cpp) ---------------------------------------
// Writes the tree (wrapped in a document when root is not one) into a new
// block the caller releases with FreeMemory; *length receives the characters
// written. Null (and *length 0) when memory runs out or the nesting is deeper
// than kPlistMaxIndent.
char *buildPListStr(PlistNode *root, u32 *length);
// The same into buffer (capacity bytes). On overflow the text stops after the
// last whole line, stays terminated, and the result is 0x80000005; 0 when the
// whole text fits. *length receives the characters written either way.
i32 buildPListStr_buffer(char *buffer, u32 capacity, PlistNode *root, u32 *length);
// buildPListStr_buffer into the tool's textBuffer.
i32 buildPListStr_gBuffer(PlistNode *root, u32 *length);
// Inside a build: write node and every node after it in its sibling list
// into the current target and answer it (null outside a build).
char *buildPlistFromRef(char *buffer, PlistNode *node);
char *buildPlistFromRef_buffer(char *buffer, PlistNode *node);
// Inside a build: the key line of a node that has a key.
void buildKeyStr(PlistNode *node);
void buildKeyStr_buffer(char *buffer, PlistNode *node);
// Inside a build: one line of indentation + text, or head + body + tail with
// the body escaped. The current build decides the target.
void addStringToBuildBuffer(char *buffer, const char *text, u8 inCallerBuffer);
void addStringsToBuildBuffer(char *buffer, const char *head, const char *body, const char *tail,
                             u8 inCallerBuffer);
// Copies the tag pair of a node kind into two 256-byte fields.
void getStartEndplist(u32 type, char *start, char *end);
// Escapes '&', '<' and '>' in text in place, within size bytes, as the writer
// does: an '&' that begins "&#" without being a character reference stays, as
// the reader keeps it. 0, or 0x80000005 with the text unchanged when the
// escaped text does not fit.
i32 AddAmpersand(char *text, u32 size);
// Debug dump of a tree to the host console in the writer's layout, keys in
// square brackets, from the nesting level the build state holds.
void ShowPlistTree(PlistNode *node);
void show_addStringToBuildBuffer(const char *text);
void show_addStringsToBuildBuffer(const char *head, const char *body, const char *tail);
void showKeyStr(PlistNode *node);

// ---- Information property lists (InfoPropertyLists.cpp) --------------------
// Booleans read as "TRUE" or "FALSE"; every value is cut to valueSize - 1
// characters. Found results are 1 or 0.
u8 GetInfoPlistKeyValueFromBuffer(const char *key, char *value, u32 valueSize, char *text,
                                  u32 length);
// Value of keys[i] into values[i]; the number of keys found.
u32 GetInfoPlistKeyValueArrayFromBuffer(const char **keys, char **values, u32 valueSize, u32 count,
                                        char *text, u32 length);
u8 GetInfoPlist_KeyValue(const char *path, const char *key, char *value, u32 valueSize);
u8 GetInfoPlist_KeyValueUnicode(const u16 *volume, const char *path, const char *key, char *value,
                                u32 valueSize);
u8 GetInfoPlist_KeyValueArray(const char *path, const char **keys, char **values, u32 valueSize,
                              u32 count);
u8 GetInfoPlist_KeyValueArrayUnicode(const u16 *volume, const char *path, const char **keys,
                                     char **values, u32 valueSize, u32 count);
// One key of an application bundle: its Info.plist, or its version.plist when
// the first is empty; "Not Available" when both are empty.
u8 GetAppInfoPlistKeyValue(const char *bundle, const char *key, char *value, u32 valueSize);
u8 GetAppInfoPlistKeyValueUnicode(const u16 *volume, const char *bundle, const char *key,
                                  char *value, u32 valueSize);
u8 GetInfoPlistKeyValue(const char *key, char *value, u32 valueSize);
u8 GetBundleVersion(char *value, u32 valueSize);
