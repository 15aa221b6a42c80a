// XML property-list writer and the debug dump of a tree.
//
// Every line is its indentation (one tab per level above 0), its content and
// a line feed. Key and value texts are escaped as they are written ('&', '<',
// '>'); the nodes are never changed, so a text survives any number of read
// and write round trips. An '&' that begins "&#" without being a character
// reference is written as it stands: the reader kept it as written from
// another tool's text, and reads it back the same.
#include "GrowableBuffers.h"
#include "PropertyList.h"
#include "TextFields.h"
#include "ToolState.h"

extern "C" void *memmove(void *dst, const void *src, size_t n);

namespace {

// The build under way. The level starts at -2 so that the document's lines
// stand at -1 and the root's at 0.
struct PlistBuildState {
  char *buffer;  // null outside a build
  u32 capacity;
  u32 used;
  i32 level;
  u8 inCallerBuffer;  // the caller's buffer: no growth
  u8 toConsole;       // the debug dump
  i32 status;         // 0 until a line cannot be written
};
PlistBuildState sBuild = {nullptr, 0, 0, -2, 0, 0, 0};

struct Escape {
  char character;
  const char *text;
  u32 length;
};
constexpr Escape kEscapes[] = {
    {'&', "&amp;", 5},
    {'<', "&lt;", 4},
    {'>', "&gt;", 4},
};

// The escape of the character at text (left bytes to the end), or null.
const Escape *EscapeAt(const char *text, u64 left) {
  u32 scalar = 0;
  if (left >= 2 && text[0] == '&' && text[1] == '#' &&
      !PlistCharacterReference(text, left, &scalar))
    return nullptr;  // kept as written by the reader
  for (const Escape &escape : kEscapes)
    if (escape.character == text[0]) return &escape;
  return nullptr;
}

u64 EscapedLength(const char *text, u64 length) {
  u64 escaped = 0;
  for (u64 i = 0; i < length; ++i) {
    const Escape *escape = EscapeAt(text + i, length - i);
    escaped += escape ? escape->length : 1;
  }
  return escaped;
}

char *Put(char *out, const char *text) {
  while (*text) *out++ = *text++;
  return out;
}

char *PutEscaped(char *out, const char *text, u64 length) {
  for (u64 i = 0; i < length; ++i) {
    if (const Escape *escape = EscapeAt(text + i, length - i))
      out = Put(out, escape->text);
    else
      *out++ = text[i];
  }
  return out;
}

void Fail(i32 status) {
  if (sBuild.status == 0) sBuild.status = status;
}

// Room for need more bytes, growing the build buffer when it may.
u8 Reserve(u64 need) {
  while (u64(sBuild.capacity) - sBuild.used < need) {
    if (sBuild.inCallerBuffer) {
      Fail(i32(kStatusBufferTooSmall));
      return 0;
    }
    i32 status =
        DoRealloc(reinterpret_cast<void **>(&sBuild.buffer), sBuild.used, &sBuild.capacity);
    if (status != 0) {
      Fail(status);
      return 0;
    }
  }
  return 1;
}

// One line: indentation, head, body (escaped), tail, line feed. The dump
// prints the line as it stands, a key line with the key in square brackets.
void EmitLine(const char *head, const char *body, const char *tail, u8 keyLine) {
  if (sBuild.status != 0) return;
  i32 indent = sBuild.level > 0 ? sBuild.level : 0;
  if (indent > kPlistMaxIndent) {
    Fail(i32(kStatusBufferTooSmall));
    return;
  }
  if (sBuild.toConsole) {
    char tabs[kPlistMaxIndent + 1];
    memset(tabs, '\t', u32(indent));
    tabs[indent] = 0;
    if (keyLine)
      gCoreFunction->DebugPrint("%s%s[%s]%s\n", tabs, head, body, tail);
    else
      gCoreFunction->DebugPrint("%s%s%s%s\n", tabs, head, body, tail);
    return;
  }
  if (!sBuild.buffer) {
    Fail(i32(kStatusNotFound));
    return;
  }
  u64 bodyLength = gCoreFunction->StringLength(body);
  u64 need = u64(indent) + gCoreFunction->StringLength(head) + EscapedLength(body, bodyLength) +
             gCoreFunction->StringLength(tail) + 2;  // line feed and NUL
  if (!Reserve(need)) return;
  char *out = sBuild.buffer + sBuild.used;
  for (i32 i = 0; i < indent; ++i) *out++ = '\t';
  out = Put(out, head);
  out = PutEscaped(out, body, bodyLength);
  out = Put(out, tail);
  *out++ = '\n';
  *out = 0;
  sBuild.used = u32(out - sBuild.buffer);
}

void EmitKeyLine(const char *key) { EmitLine("<key>", key, "</key>", 1); }

void WriteList(PlistNode *node) {
  ++sBuild.level;
  for (; node && sBuild.status == 0; node = node->nextSibling) {
    if (node->key) EmitKeyLine(node->key);
    if (node->type == kPlistTrue || node->type == kPlistFalse) {
      EmitLine(node->type == kPlistTrue ? "<true/>" : "<false/>", "", "", 0);
      continue;
    }
    const PlistTag *tag = PlistTagOfKind(node->type);
    const char *start = tag ? tag->start : "";
    const char *end = tag ? tag->end : "";
    if (!node->firstChild) {
      EmitLine(start, node->value ? node->value : "", end, 0);
    } else {
      EmitLine(start, "", "", 0);
      if (sBuild.status == 0) WriteList(node->firstChild);
      EmitLine(end, "", "", 0);
    }
  }
  --sBuild.level;
}

// Writes root, inside a document of its own when it is not one. The wrapper
// lives on the stack, so nothing is left to release.
void WriteTree(PlistNode *root) {
  if (!root) return;
  PlistNode wrapper = {};
  if (root->type != kPlistDocument) {
    wrapper.type = kPlistDocument;
    wrapper.firstChild = root;
    wrapper.lastChild = root;
    root = &wrapper;
  }
  WriteList(root);
}

void BeginBuild(char *buffer, u32 capacity, u8 inCallerBuffer) {
  sBuild = PlistBuildState{buffer, capacity, 0, -2, inCallerBuffer, 0, 0};
}

void EndBuild() { sBuild = PlistBuildState{nullptr, 0, 0, -2, 0, 0, 0}; }

// Runs one dump step on the console with the build's level, leaving the
// build as it was.
struct ConsoleScope {
  u8 toConsole;
  i32 status;
};

ConsoleScope EnterConsole() {
  ConsoleScope saved = {sBuild.toConsole, sBuild.status};
  sBuild.toConsole = 1;
  sBuild.status = 0;
  return saved;
}

void LeaveConsole(ConsoleScope saved) {
  sBuild.toConsole = saved.toConsole;
  sBuild.status = saved.status;
}

}  // namespace

char *buildPListStr(PlistNode *root, u32 *length) {
  *length = 0;
  char *buffer = static_cast<char *>(gCoreFunction->AllocateMemory(kPlistBuildCapacity));
  if (!buffer) return nullptr;
  memset(buffer, 0, kPlistBuildCapacity);
  BeginBuild(buffer, kPlistBuildCapacity, 0);
  WriteTree(root);
  buffer = sBuild.buffer;  // growth may have moved it
  if (sBuild.status != 0) {
    gCoreFunction->FreeMemory(buffer);
    buffer = nullptr;
  } else {
    *length = sBuild.used;
  }
  EndBuild();
  return buffer;
}

i32 buildPListStr_buffer(char *buffer, u32 capacity, PlistNode *root, u32 *length) {
  *length = 0;
  if (!buffer || capacity == 0) return i32(kStatusBufferTooSmall);
  buffer[0] = 0;
  BeginBuild(buffer, capacity, 1);
  WriteTree(root);
  *length = sBuild.used;
  i32 status = sBuild.status;
  EndBuild();
  return status;
}

i32 buildPListStr_gBuffer(PlistNode *root, u32 *length) {
  return buildPListStr_buffer(g->textBuffer, sizeof g->textBuffer, root, length);
}

char *buildPlistFromRef(char *, PlistNode *node) {
  if (!sBuild.buffer) return nullptr;
  WriteList(node);
  return sBuild.buffer;
}

char *buildPlistFromRef_buffer(char *buffer, PlistNode *node) {
  return buildPlistFromRef(buffer, node);
}

void buildKeyStr(PlistNode *node) {
  if (node && node->key) EmitKeyLine(node->key);
}

void buildKeyStr_buffer(char *, PlistNode *node) { buildKeyStr(node); }

void addStringToBuildBuffer(char *, const char *text, u8) {
  if (text && text[0]) EmitLine(text, "", "", 0);
}

void addStringsToBuildBuffer(char *, const char *head, const char *body, const char *tail, u8) {
  if (head && body && tail) EmitLine(head, body, tail, 0);
}

void getStartEndplist(u32 type, char *start, char *end) {
  const PlistTag *tag = PlistTagOfKind(type);
  CopyToField(start, 256, tag ? tag->start : "");
  CopyToField(end, 256, tag ? tag->end : "");
}

i32 AddAmpersand(char *text, u32 size) {
  if (!text) return 0;
  u64 length = gCoreFunction->StringLength(text);
  if (EscapedLength(text, length) + 1 > size) return i32(kStatusBufferTooSmall);
  // Front to back, so that each decision sees the text that follows as it was.
  for (u64 i = 0; i < length;) {
    const Escape *escape = EscapeAt(text + i, length - i);
    if (!escape) {
      ++i;
      continue;
    }
    memmove(text + i + escape->length, text + i + 1, length - i);  // the rest and its NUL
    memcpy(text + i, escape->text, escape->length);
    i += escape->length;
    length += escape->length - 1;
  }
  return 0;
}

void ShowPlistTree(PlistNode *node) {
  ConsoleScope saved = EnterConsole();
  WriteList(node);
  LeaveConsole(saved);
}

void show_addStringToBuildBuffer(const char *text) {
  if (!text || !text[0]) return;
  ConsoleScope saved = EnterConsole();
  EmitLine(text, "", "", 0);
  LeaveConsole(saved);
}

void show_addStringsToBuildBuffer(const char *head, const char *body, const char *tail) {
  if (!head || !body || !tail) return;
  ConsoleScope saved = EnterConsole();
  EmitLine(head, body, tail, 0);
  LeaveConsole(saved);
}

void showKeyStr(PlistNode *node) {
  if (!node || !node->key) return;
  ConsoleScope saved = EnterConsole();
  EmitKeyLine(node->key);
  LeaveConsole(saved);
}
