// XML property-list reader: the tree reader and the key-copy reader.
//
// Both compare the text at the cursor with fixed tag texts; they are not
// general XML parsers. Every step is bounded by the end of the text being
// read (its length, or an earlier NUL). Blanks are skipped only between
// structural parts: every byte between a start tag and its end tag is text.
// A read ends at the first thing it does not recognise, a wrong closing tag,
// the end of the text inside an element, or nesting deeper than
// kPlistMaxDepth: the tree reader then gives no tree, after one console
// message and one pause. The element readers work only inside a read: called
// on their own they refuse without a message.
#include "PropertyList.h"
#include "SystemControl.h"
#include "TextFields.h"

namespace {

// The text a read works on, and how it is going.
struct PlistReadState {
  const char *start;
  const char *end;  // one past the last character
  u32 depth;        // dictionaries and arrays open
  u8 failed;        // the read has ended without a result
  u8 pauseOnError;  // the tree reader pauses after its message; the key-copy reader does not
};
PlistReadState sRead;

// The stream the next read at the top takes (SetPlistStream).
const char *sPtrValue;
u32 sDataLen;

// Element tags in the order they are tried. kind, tag, its length.
struct ElementTag {
  u32 kind;
  const char *text;
  u32 length;
};
enum : u32 { kEmptyArray = 100 };
constexpr ElementTag kElementTags[] = {
    {kPlistDict, "<dict>", 6},     {kPlistArray, "<array>", 7},  {kEmptyArray, "<array/>", 8},
    {kPlistString, "<string>", 8}, {kPlistDate, "<date>", 6},    {kPlistInteger, "<integer>", 9},
    {kPlistReal, "<real>", 6},     {kPlistFalse, "<false/>", 8}, {kPlistTrue, "<true/>", 7},
};

// Entities decoded in key and value texts.
struct Entity {
  const char *text;
  u32 length;
  char character;
};
constexpr Entity kEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

template <u32 N>
constexpr u32 Length(const char (&)[N]) {
  return N - 1;
}

u64 Remaining(const char *p) { return p < sRead.end ? u64(sRead.end - p) : 0; }

u8 StartsWith(const char *p, const char *text, u32 length) {
  if (Remaining(p) < length) return 0;
  for (u32 i = 0; i < length; ++i)
    if (p[i] != text[i]) return 0;
  return 1;
}

const ElementTag *MatchElement(const char *p) {
  for (const ElementTag &tag : kElementTags)
    if (StartsWith(p, tag.text, tag.length)) return &tag;
  return nullptr;
}

// A read is under way and the cursor lies in its text.
u8 InRead(char *const *cursor) {
  return sRead.start && cursor && *cursor >= sRead.start && *cursor <= sRead.end;
}

// Ends the read. The message shows the position in its line or, far from the
// end, the text that follows.
void ReportUnrecognised(const char *p) {
  if (sRead.failed) return;
  sRead.failed = 1;
  char snippet[80];
  u64 left = Remaining(p);
  u32 used = 0;
  if (left > 64) {
    for (; used < 63; ++used) snippet[used] = p[used];
  } else {
    u32 n = u32(left);
    u32 room = n < 61 ? 61 - n : 0;
    const char *line = p;
    while (line > sRead.start && u32(p - line) < room && line[-1] != '\t' && line[-1] != '\n')
      --line;
    while (line < p) snippet[used++] = *line++;
    snippet[used++] = '|';
    for (u32 i = 0; i < n; ++i) snippet[used++] = p[i];
  }
  snippet[used] = 0;
  gCoreFunction->DebugPrint("Error: don't recognize plist structure: %d:%d[%s]\n",
                            i32(sRead.end - sRead.start), i32(p - sRead.start), snippet);
  if (sRead.pauseOnError) MyDelay(kPlistErrorPauseMs);
}

u8 ExpectTag(char **cursor, const char *tag, u32 length) {
  if (!StartsWith(*cursor, tag, length)) {
    ReportUnrecognised(*cursor);
    return 0;
  }
  *cursor += length;
  return 1;
}

// The UTF-8 form of a Unicode scalar value at out; its length.
u32 PutUtf8(char *out, u32 scalar) {
  if (scalar < 0x80) {
    out[0] = char(scalar);
    return 1;
  }
  if (scalar < 0x800) {
    out[0] = char(0xC0 | (scalar >> 6));
    out[1] = char(0x80 | (scalar & 0x3F));
    return 2;
  }
  if (scalar < 0x10000) {
    out[0] = char(0xE0 | (scalar >> 12));
    out[1] = char(0x80 | ((scalar >> 6) & 0x3F));
    out[2] = char(0x80 | (scalar & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (scalar >> 18));
  out[1] = char(0x80 | ((scalar >> 12) & 0x3F));
  out[2] = char(0x80 | ((scalar >> 6) & 0x3F));
  out[3] = char(0x80 | (scalar & 0x3F));
  return 4;
}

// Decodes raw (length bytes) into out, which holds length + 1 bytes, and
// terminates it. Decoding never lengthens a text: a reference is at least
// four characters for one byte, six for two, seven for three, eight for four.
void DecodeText(const char *raw, u64 length, char *out) {
  const char *end = raw + length;
  u64 used = 0;
  while (raw < end) {
    char c = *raw;
    u32 step = 1;
    if (c == '&') {
      u64 left = u64(end - raw);
      u32 scalar = 0;
      if (u32 referenceLength = PlistCharacterReference(raw, left, &scalar)) {
        used += PutUtf8(out + used, scalar);
        raw += referenceLength;
        continue;
      }
      for (const Entity &entity : kEntities) {
        u32 i = 0;
        while (i < entity.length && i < left && raw[i] == entity.text[i]) ++i;
        if (i == entity.length) {
          c = entity.character;
          step = entity.length;
          break;
        }
      }
    }
    out[used++] = c;
    raw += step;
  }
  out[used] = 0;
}

// Reads the text between a start tag and its end tag into a new block.
i32 ReadText(char **out, char **cursor, const char *startTag, u32 startLength, const char *endTag,
             u32 endLength) {
  *out = nullptr;
  char *p = *cursor;
  if (!ExpectTag(&p, startTag, startLength)) return kStatusParseError;
  char *text = p;
  while (p < sRead.end && *p != '<') ++p;
  *cursor = p;
  if (!ExpectTag(cursor, endTag, endLength)) return kStatusParseError;
  u64 length = u64(p - text);
  char *block = static_cast<char *>(gCoreFunction->AllocateMemory(length + 1));
  if (!block) {
    sRead.failed = 1;
    return i32(kStatusOutOfResources);
  }
  DecodeText(text, length, block);
  *out = block;
  return 0;
}

void FreeText(char *text) {
  if (text) gCoreFunction->FreeMemory(text);
}

// A node that takes over key and value. On failure both are released.
PlistNode *NewReadNode(u32 type, char *key, char *value) {
  PlistNode *node = static_cast<PlistNode *>(gCoreFunction->AllocateMemory(sizeof(PlistNode)));
  if (!node) {
    FreeText(key);
    FreeText(value);
    sRead.failed = 1;
    return nullptr;
  }
  memset(node, 0, sizeof *node);
  node->type = type;
  node->key = key;
  node->value = value;
  return node;
}

void LinkChild(PlistNode *parent, PlistNode *child) {
  child->parent = parent;
  if (!parent->firstChild)
    parent->firstChild = child;
  else
    parent->lastChild->nextSibling = child;
  parent->lastChild = child;
}

u8 EnterContainer(char **cursor) {
  if (sRead.depth >= kPlistMaxDepth) {
    ReportUnrecognised(*cursor);
    return 0;
  }
  ++sRead.depth;
  return 1;
}

char *KeyIfWanted(u8 withKey, char *key) {
  if (withKey) return key;
  FreeText(key);
  return nullptr;
}

// An element reader called outside a read, or without a target, reads
// nothing; the key it was given is released as for a failed element.
u8 RefusedOutsideRead(PlistNode **target, char **cursor, char *key) {
  if (target && InRead(cursor)) return 0;
  FreeText(key);
  return 1;
}

// Opens a dictionary or array: refuses nesting past the limit and makes the
// node, which stands in *target. Null when it is not opened.
PlistNode *OpenContainer(PlistNode **target, char **cursor, u32 type, u8 withKey, char *key) {
  if (RefusedOutsideRead(target, cursor, key)) return nullptr;
  key = KeyIfWanted(withKey, key);
  if (!EnterContainer(cursor)) {
    FreeText(key);
    return nullptr;
  }
  PlistNode *node = NewReadNode(type, key, nullptr);
  *target = node;
  if (!node) --sRead.depth;
  return node;
}

// Reads one entry of a container: the tree reader links a node, the key-copy
// reader copies values.
typedef void (*EntryReader)(void *context, char **cursor, u8 withKey);

// The keyed entries of a dictionary, from "<dict>" to its end tag.
void ReadDictEntries(char **cursor, EntryReader read, void *context) {
  if (!ExpectTag(cursor, "<dict>", 6)) return;
  processControlChars(cursor);
  while (!sRead.failed) {
    if (!StartsWith(*cursor, "<key>", 5)) {
      ExpectTag(cursor, "</dict>", 7);
      return;
    }
    read(context, cursor, 1);
    processControlChars(cursor);
  }
}

// The elements of an array, from "<array>" to its end tag, or "<array/>".
// With keyedElements an element that begins with a key element is read with it.
void ReadArrayElements(char **cursor, u8 empty, u8 keyedElements, EntryReader read, void *context) {
  if (empty) {
    ExpectTag(cursor, "<array/>", 8);
    return;
  }
  if (!ExpectTag(cursor, "<array>", 7)) return;
  processControlChars(cursor);
  while (!sRead.failed) {
    if (StartsWith(*cursor, "</array>", 8)) {
      *cursor += 8;
      return;
    }
    read(context, cursor, keyedElements && StartsWith(*cursor, "<key>", 5));
    processControlChars(cursor);
  }
}

void ReadElement(PlistNode **target, char **cursor, u8 withKey);

void ReadChild(void *parent, char **cursor, u8 withKey) {
  PlistNode *child = nullptr;
  ReadElement(&child, cursor, withKey);
  if (child) LinkChild(static_cast<PlistNode *>(parent), child);
}

// The start of an element: its key element when withKey is 1, then its tag
// (null when none is recognised). 0, or -8505 when the read cannot go on.
i32 ReadElementHead(char **cursor, u8 withKey, char **key, const ElementTag **tag) {
  *key = nullptr;
  *tag = nullptr;
  if (sRead.failed) return kStatusParseError;
  processControlChars(cursor);
  if (withKey) {
    i32 status = get_plist_key(key, cursor);
    if (status != 0) return status;
    processControlChars(cursor);
  }
  *tag = MatchElement(*cursor);
  return 0;
}

// Reads one element into *target (a key element first when withKey is 1).
void ReadElement(PlistNode **target, char **cursor, u8 withKey) {
  char *key;
  const ElementTag *tag;
  if (ReadElementHead(cursor, withKey, &key, &tag) != 0) return;
  switch (tag ? tag->kind : kPlistKey) {
    case kPlistDict:
      ProcessDict(target, cursor, withKey, key);
      return;
    case kPlistArray:
      ProcessArray(target, cursor, withKey, key, 0);
      return;
    case kEmptyArray:
      ProcessArray(target, cursor, withKey, key, 1);
      return;
    case kPlistString:
      ProcessString(target, cursor, withKey, key);
      return;
    case kPlistDate:
      ProcessDate(target, cursor, withKey, key);
      return;
    case kPlistInteger:
      ProcessInteger(target, cursor, withKey, key);
      return;
    case kPlistReal:
      ProcessReal(target, cursor, withKey, key);
      return;
    case kPlistFalse:
      ProcessBool(target, cursor, 0, withKey, key);
      return;
    case kPlistTrue:
      ProcessBool(target, cursor, 1, withKey, key);
      return;
    default:
      FreeText(key);
      ReportUnrecognised(*cursor);
      return;
  }
}

void ProcessValue(PlistNode **target, char **cursor, u8 withKey, char *key, u32 kind) {
  if (RefusedOutsideRead(target, cursor, key)) return;
  key = KeyIfWanted(withKey, key);
  char *value = nullptr;
  if (get_plist_value(&value, cursor, kind) != 0) {
    FreeText(key);
    return;
  }
  *target = NewReadNode(kind, key, value);
}

// The prologue: the XML declaration, a document-type line of the property-list
// shape with any public identifier and system address, and the plist element,
// with blanks and line ends between them.
u8 MatchPrologue(char **cursor) {
  static constexpr char kDocTypeStart[] = "<!DOCTYPE plist PUBLIC \"";
  char *p = *cursor;
  if (!StartsWith(p, kPlistXmlDeclaration, Length(kPlistXmlDeclaration))) return 0;
  p += Length(kPlistXmlDeclaration);
  processControlChars(&p);
  if (!StartsWith(p, kDocTypeStart, Length(kDocTypeStart))) return 0;
  p += Length(kDocTypeStart);
  while (p < sRead.end && *p != '"' && *p != '>') ++p;  // public identifier
  if (!StartsWith(p, "\"", 1)) return 0;
  ++p;
  processControlChars(&p);
  if (!StartsWith(p, "\"", 1)) return 0;
  ++p;
  while (p < sRead.end && *p != '"' && *p != '>') ++p;  // system address
  if (!StartsWith(p, "\">", 2)) return 0;
  p += 2;
  processControlChars(&p);
  if (!StartsWith(p, kPlistOpen, Length(kPlistOpen))) return 0;
  *cursor = p + Length(kPlistOpen);
  return 1;
}

// Sets up a read of the text at cursor: the stream given by SetPlistStream
// when the cursor lies in it, else the text up to its NUL. A NUL ends the
// text early either way.
void BeginRead(const char *cursor, const char *text, u64 length, u8 pauseOnError) {
  if (!text || cursor < text || cursor > text + length) {
    text = cursor;
    length = gCoreFunction->StringLength(cursor);
  }
  const char *end = text + length;
  for (const char *p = cursor; p < end; ++p)
    if (*p == 0) {
      end = p;
      break;
    }
  sRead = PlistReadState{text, end, 0, 0, pauseOnError};
  sPtrValue = nullptr;
  sDataLen = 0;
}

void EndRead() { sRead = PlistReadState{}; }

u8 IsContainerTag(const ElementTag *tag) {
  return tag && (tag->kind == kPlistDict || tag->kind == kPlistArray || tag->kind == kEmptyArray);
}

PlistNode *ReadTop(char **cursor) {
  PlistNode *root = nullptr;
  if (MatchPrologue(cursor)) {
    root = createPlist();
    if (!root) return nullptr;
    ReadElement(&root->firstChild, cursor, 0);
    if (root->firstChild) {
      root->firstChild->parent = root;
      root->lastChild = root->firstChild;
    }
  } else {
    processControlChars(cursor);
    const ElementTag *tag = MatchElement(*cursor);
    if (IsContainerTag(tag))
      ReadElement(&root, cursor, 0);
    else if (!tag)
      ReportUnrecognised(*cursor);
  }
  if (sRead.failed) deletePlist(&root);
  return root;
}

// ---- Key-copy reader -----------------------------------------------------------

// What the key-copy reader's container entries need.
struct CopyRequest {
  const char **keys;
  char **values;
  u32 valueSize;
  u32 count;
  u32 *copies;
};

void CopyEntry(void *context, char **cursor, u8 withKey) {
  CopyRequest *r = static_cast<CopyRequest *>(context);
  CopyInfoPlistKeyValueArray(r->keys, r->values, r->valueSize, r->count, cursor, withKey,
                             r->copies);
}

void CopyIfWanted(const char **keys, char **values, u32 valueSize, u32 count, const char *key,
                  const char *value, u32 *copies) {
  if (key && IsKeyString(keys, values, valueSize, count, key, value) >= 0) ++*copies;
}

}  // namespace

// ---- Tree reader ------------------------------------------------------------------

void InitPlistData() {}

void SetPlistStream(const char *text, u32 length) {
  sPtrValue = text;
  sDataLen = length;
}

PlistNode *createPlistFromStream(PlistNode **target, char **cursor, u8 withKey) {
  if (!cursor) return nullptr;
  if (target || withKey) {
    // Inside a read only: a cursor outside the text being read reads nothing.
    if (!target || !InRead(cursor)) return nullptr;
    ReadElement(target, cursor, withKey);
    return nullptr;
  }
  if (!*cursor) return nullptr;
  BeginRead(*cursor, sPtrValue, sDataLen, 1);
  PlistNode *root = ReadTop(cursor);
  EndRead();
  return root;
}

void ProcessDict(PlistNode **target, char **cursor, u8 withKey, char *key) {
  // A read dictionary keeps an empty key, so that it is written back in place.
  if (!OpenContainer(target, cursor, kPlistDict, withKey, key)) return;
  ReadDictEntries(cursor, ReadChild, *target);
  --sRead.depth;
}

void ProcessArray(PlistNode **target, char **cursor, u8 withKey, char *key, u8 empty) {
  if (!OpenContainer(target, cursor, kPlistArray, withKey, key)) return;
  ReadArrayElements(cursor, empty, 0, ReadChild, *target);
  --sRead.depth;
}

void ProcessString(PlistNode **target, char **cursor, u8 withKey, char *key) {
  ProcessValue(target, cursor, withKey, key, kPlistString);
}

void ProcessDate(PlistNode **target, char **cursor, u8 withKey, char *key) {
  ProcessValue(target, cursor, withKey, key, kPlistDate);
}

void ProcessInteger(PlistNode **target, char **cursor, u8 withKey, char *key) {
  ProcessValue(target, cursor, withKey, key, kPlistInteger);
}

void ProcessReal(PlistNode **target, char **cursor, u8 withKey, char *key) {
  ProcessValue(target, cursor, withKey, key, kPlistReal);
}

void ProcessBool(PlistNode **target, char **cursor, u8 value, u8 withKey, char *key) {
  if (RefusedOutsideRead(target, cursor, key)) return;
  key = KeyIfWanted(withKey, key);
  if (!ExpectTag(cursor, value ? "<true/>" : "<false/>", value ? 7 : 8)) {
    FreeText(key);
    return;
  }
  *target = NewReadNode(value ? kPlistTrue : kPlistFalse, key, nullptr);
}

void processControlChars(char **cursor) {
  if (!InRead(cursor)) return;
  char *p = *cursor;
  while (p < sRead.end) {
    u8 c = u8(*p);  // a byte of 128 or more is text, never a blank
    if (!((c >= 1 && c <= 10) || c == ' ' || c == '\r')) break;
    ++p;
  }
  *cursor = p;
}

i32 get_plist_key(char **key, char **cursor) {
  if (!key) return kStatusParseError;
  *key = nullptr;
  if (!InRead(cursor)) return kStatusParseError;
  return ReadText(key, cursor, "<key>", 5, "</key>", 6);
}

i32 get_plist_value(char **value, char **cursor, u32 kind) {
  if (!value) return kStatusParseError;
  *value = nullptr;
  if (!InRead(cursor)) return kStatusParseError;
  const PlistTag *tag = PlistTagOfKind(kind);
  if (!tag) {
    sRead.failed = 1;
    return kStatusParseError;
  }
  return ReadText(value, cursor, tag->start, tag->startLength, tag->end, tag->endLength);
}

i32 add_plist_key(PlistNode *node, char **cursor) {
  if (!InRead(cursor)) return kStatusParseError;
  char *key = nullptr;
  i32 status = get_plist_key(&key, cursor);
  if (status != 0) return status;
  status = addKeyStr(node, key);
  FreeText(key);
  return status;
}

// ---- Key-copy reader ----------------------------------------------------------------

u32 CopyInfoPlistKeyValueArrayFromBuffer(const char **keys, char **values, u32 valueSize, u32 count,
                                         char *text, u32 length) {
  if (!text) return 0;
  BeginRead(text, text, length, 0);
  char *cursor = text;
  u32 copies = 0;
  if (!MatchPrologue(&cursor))
    gCoreFunction->DebugPrint("Plist Copy Error: no header found?\n");
  else
    CopyInfoPlistKeyValueArray(keys, values, valueSize, count, &cursor, 0, &copies);
  EndRead();
  return copies;
}

void CopyInfoPlistKeyValueArray(const char **keys, char **values, u32 valueSize, u32 count,
                                char **cursor, u8 withKey, u32 *copies) {
  if (!copies || !InRead(cursor)) return;
  char *key;
  const ElementTag *tag;
  if (ReadElementHead(cursor, withKey, &key, &tag) != 0) return;
  char *value = nullptr;
  switch (tag ? tag->kind : kPlistKey) {
    case kPlistDict:
      CopyPlist_Dict(cursor, withKey, 0, keys, values, valueSize, count, copies);
      break;
    case kPlistArray:
      CopyPlist_Array(cursor, withKey, 0, keys, values, valueSize, count, copies);
      break;
    case kEmptyArray:
      CopyPlist_Array(cursor, withKey, 1, keys, values, valueSize, count, copies);
      break;
    case kPlistString:
    case kPlistDate:
    case kPlistInteger:
    case kPlistReal:
      if (get_plist_value(&value, cursor, tag->kind) == 0)
        CopyIfWanted(keys, values, valueSize, count, key, value, copies);
      break;
    case kPlistFalse:
    case kPlistTrue:
      *cursor += tag->length;
      CopyIfWanted(keys, values, valueSize, count, key, tag->kind == kPlistTrue ? "TRUE" : "FALSE",
                   copies);
      break;
    default:
      ReportUnrecognised(*cursor);
      break;
  }
  FreeText(key);
  FreeText(value);
}

void CopyPlist_Dict(char **cursor, u8 withKey, u8 done, const char **keys, char **values,
                    u32 valueSize, u32 count, u32 *copies) {
  if (!copies || !InRead(cursor) || !EnterContainer(cursor)) return;
  CopyRequest request = {keys, values, valueSize, count, copies};
  ReadDictEntries(cursor, CopyEntry, &request);
  --sRead.depth;
}

void CopyPlist_Array(char **cursor, u8 withKey, u8 empty, const char **keys, char **values,
                     u32 valueSize, u32 count, u32 *copies) {
  if (!copies || !InRead(cursor) || !EnterContainer(cursor)) return;
  CopyRequest request = {keys, values, valueSize, count, copies};
  ReadArrayElements(cursor, empty, 1, CopyEntry, &request);
  --sRead.depth;
}

i32 CopyPlist_String(char **cursor, char **value) {
  return get_plist_value(value, cursor, kPlistString);
}

i32 CopyPlist_Integer(char **cursor, char **value) {
  return get_plist_value(value, cursor, kPlistInteger);
}

i32 CopyPlist_Date(char **cursor, char **value) {
  return get_plist_value(value, cursor, kPlistDate);
}

i32 CopyPlist_Real(char **cursor, char **value) {
  return get_plist_value(value, cursor, kPlistReal);
}

i32 IsKeyString(const char **keys, char **values, u32 valueSize, u32 count, const char *key,
                const char *value) {
  for (u32 i = 0; i < count; ++i) {
    if (keys[i] && gCoreFunction->CompareStrings(keys[i], key) == 0) {
      CopyToField(values[i], valueSize, value);
      return i32(i);
    }
  }
  return -1;
}
