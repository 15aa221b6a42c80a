// GUI services: a retained tree of controls on one screen, fonts loaded from
// the tool volume's GUI folder, and the screen files written at the end of a run.
//
// Geometry is relative to the parent; controls are visible when created. The
// screen size comes from machine.json "screen" {"width", "height"}. A call that
// names a control which does not exist (any more) is journaled and counted;
// 0 names no control and is never one of those.
#include "GuiServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "TextDrawing.h"

namespace emu {
namespace {

// Stands in when machine.json has no "screen" or its "screen" has no "width"; the height below
// works the same way.
constexpr u32 kDefaultScreenWidth = 1440;
constexpr u32 kDefaultScreenHeight = 900;
// Applies only to text drawn or measured with no font at all. A loaded font has its own size,
// because ReadFontFile rejects a file without a valid one.
constexpr u32 kDefaultFontSize = 12;
constexpr u32 kStartBackground = 0x000000;
constexpr i32 kStatusNotReady = i32(0x80000006);
// Where the host puts a 'TXTV' created with position and size 0: from here in
// its parent, to these margins inside the parent's right and bottom edges.
constexpr i32 kTextViewLeft = 20;
constexpr i32 kTextViewTop = 10;
constexpr i32 kTextViewRightMargin = 20;
constexpr i32 kTextViewBottomMargin = 122;

// Where a kind's text stands: none (a picture's text is its path), from the
// top-left, centred, or as a title along the top edge.
enum class TextPlace { kNone, kTopLeft, kCentred, kTitle };

// What CreateControl's flags argument is to a kind: unused, its first value,
// or flags kept with the control (listed in screen.txt).
enum class FlagsUse { kUnused, kValue, kKept };

// How each kind is drawn on screen.png: filled with its background colour
// (the default when none was set, or none at all), framed, or as a picture,
// then its text.
struct KindStyle {
  // Key for FindKind. A kind without a row in kKinds cannot be created.
  u32 kind;
  FlagsUse flags;
  // i64 rather than u32, so that -1 stays distinct from every colour, black (0) included.
  i64 defaultFill;  // -1: transparent unless a background colour is set
  i64 frame;        // -1: no frame
  TextPlace text;
};
// clang-format off
constexpr KindStyle kKinds[] = {
    // kind                 flags              fill       frame     text
    {kControlWindow,      FlagsUse::kUnused, 0xF0F0F0, 0x404040, TextPlace::kTitle},
    {kControlGroupBox,    FlagsUse::kUnused, -1,       0x808080, TextPlace::kTitle},
    {kControlProgressBar, FlagsUse::kValue,  0xFFFFFF, 0x808080, TextPlace::kNone},
    {kControlStatic,      FlagsUse::kUnused, -1,       -1,       TextPlace::kTopLeft},
    {kControlTextView,    FlagsUse::kUnused, -1,       0x808080, TextPlace::kTopLeft},
    {kControlScroll,      FlagsUse::kKept,   -1,       0x808080, TextPlace::kNone},
    {kControlButton,      FlagsUse::kUnused, 0xDEDEDE, 0x404040, TextPlace::kCentred},
    {kControlPicture,     FlagsUse::kUnused, -1,       -1,       TextPlace::kNone},
    {kControlCheckBox,    FlagsUse::kValue,  -1,       0x404040, TextPlace::kTopLeft},
};
// clang-format on
constexpr u32 kDefaultTextColour = 0x000000;
constexpr u32 kProgressColour = 0x2060FF;

// Null for a kind not in the table. CreateControl refuses such kinds, so each stored control has a
// row, and DescribeTree and DrawTree dereference the result without a check. A new kind needs its
// row here first.
const KindStyle *FindKind(u32 kind) {
  for (const KindStyle &k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// A default-constructed record doubles as the fallback that FontOf returns when no font is set.
struct FontRecord {
  std::string path;  // as the tool gave it
  u32 size = kDefaultFontSize;
  bool bold = false;
};

// One node of the control tree. Links are ids, not pointers: a control's id stands either in its
// parent's children or, with parent 0, in Gui::roots. CreateControl and DestroyControl keep both
// ends of that link in step.
struct ControlRecord {
  Control id = 0;
  Control parent = 0;
  u32 kind = 0;
  i32 x = 0, y = 0, width = 0, height = 0;
  Font font = 0;
  std::string text;
  // Progress or check state. It is stored as given, even outside 0 to maximum; DrawTree clamps it
  // when it draws the bar.
  i64 value = 0;
  i64 maximum = 100;
  u32 flags = 0;        // kept by the kinds that keep them
  i64 textColour = -1;  // -1: not set
  i64 backColour = -1;
  // The control's own flag only. A shown control under a hidden parent is still not on screen;
  // EffectivelyVisible checks the whole chain.
  bool shown = true;
  std::vector<Control> children;  // creation order
  std::shared_ptr<const Picture> picture;
};

// All GUI state of one boot. ResetGui replaces it as a whole, so a new field is reset by its
// initialiser here; sDeadHandles stays outside because it has to outlive a boot.
struct Gui {
  // Gates LoadFont and CreateControl. The other calls need no test of it, since closing empties
  // the maps they look in.
  bool open = false;
  // Only recorded and reported in the first line of ScreenText; drawing does not consult it.
  bool updates = true;
  u32 screenWidth = kDefaultScreenWidth;
  u32 screenHeight = kDefaultScreenHeight;
  u32 background = kStartBackground;
  Font defaultFont = 0;
  // Entries go only when CloseGui or ResetGui clears them, together with the controls, so a font
  // id held by a control stays valid for that control's life.
  std::map<Font, FontRecord> fonts;
  // Map nodes do not move, so a pointer from Find survives the creation of other controls and ends
  // only when its own record is erased.
  std::map<Control, ControlRecord> controls;
  std::vector<Control> roots;  // creation order
  // machine.json "gui" {"failCreate": [{"text", "times"}]}: CreateControl
  // calls with that text still to refuse in this boot.
  std::map<std::string, i64> scriptedFailures;
};

// Built on first use. ResetGui assigns to the object rather than replacing it, so a reference
// taken from here stays good.
Gui &G() {
  static Gui gui;
  return gui;
}

// Calls naming a dead control in this run (all boots).
u64 sDeadHandles = 0;

// Host texts are 8-bit in the host's character set; the journal and
// screen.txt are UTF-8.
std::string ToUtf8(const std::string &text) {
  // Each host byte becomes one code point and then one to three UTF-8 bytes. Code 0xE9, for
  // example, gives 0xC3 0xA9. The loop variable is unsigned so that bytes from 0x80 up do not turn
  // negative before HostCharacter sees them. There is no four-byte form, so codes must stay below
  // 0x10000.
  std::string out;
  for (unsigned char c : text) {
    u32 code = HostCharacter(c);
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// The mask drops the top byte, which keeps the result at six digits: 0x012060FF gives "2060FF".
std::string Hex6(u32 rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

std::string Hex8(u32 value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// Silent lookup for internal use and inspection. Service calls go through Named instead, so that a
// dead handle leaves a trace.
ControlRecord *Find(Control control) {
  auto it = G().controls.find(control);
  return it == G().controls.end() ? nullptr : &it->second;
}

// The control a service call names; null, journaled and counted when the
// handle is not 0 and names no control (destroyed, or never made).
ControlRecord *Named(const char *service, Control control) {
  // Control 0 also yields null, but without a journal entry, so callers still answer it with
  // kStatusNotFound.
  ControlRecord *c = Find(control);
  if (!c && control) {
    ++sDeadHandles;
    JournalEvent("gui.deadHandle", {{"service", service}, {"control", control}});
  }
  return c;
}

Json Describe(const ControlRecord &c) { return {{"control", c.id}, {"kind", KindName(c.kind)}}; }

// The event's fields are merged over "control" and "kind"; a field with one of those names would
// replace it. The record is read here, so call this before erasing it.
void Journal(const char *event, const ControlRecord &c, Json fields = Json::object()) {
  Json all = Describe(c);
  all.update(fields);
  JournalEvent(event, all);
}

// Walks from the control up to its root and stops at the first hidden ancestor.
bool EffectivelyVisible(const ControlRecord &c) {
  for (const ControlRecord *p = &c; p; p = p->parent ? Find(p->parent) : nullptr)
    if (!p->shown) return false;
  return true;
}

// Adds up the parent-relative offsets along the chain: a button at 20,30 in a window at 100,50
// lies at 120,80.
void AbsoluteOrigin(const ControlRecord &c, i32 *x, i32 *y) {
  *x = 0;
  *y = 0;
  for (const ControlRecord *p = &c; p; p = p->parent ? Find(p->parent) : nullptr) {
    *x += p->x;
    *y += p->y;
  }
}

std::string FontName(Font font) {
  // The default font is looked up at each use, not stored at creation, so a later SetDefaultFont
  // also changes the controls created with font 0.
  auto it = G().fonts.find(font ? font : G().defaultFont);
  if (it == G().fonts.end()) return "default";
  std::string path = it->second.path;
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The control's font, else the default font, else size 12 in the regular face.
FontRecord FontOf(Font font) {
  auto it = G().fonts.find(font ? font : G().defaultFont);
  return it == G().fonts.end() ? FontRecord{} : it->second;
}

u32 FontSize(Font font) { return FontOf(font).size; }

// Font files: text lines "VEKFONT 1", "family NAME", "size N" (the first
// valid one counts) and "weight bold" for the bold face.
bool ReadFontFile(const fs::path &file, FontRecord *font) {
  std::ifstream in(file);
  std::string line;
  // Only the start of the first line is tested; the number after the word is not compared.
  if (!in || !std::getline(in, line) || line.rfind("VEKFONT", 0) != 0) return false;
  bool sized = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, weight;
    long value = 0;
    if (!(words >> key)) continue;
    // Accepts 1 to 511. A bad size does not set sized, so after "size 600" a later "size 16" still
    // counts, while anything after the first valid size is ignored.
    if (key == "size" && !sized && words >> value && value > 0 && value < 512) {
      font->size = u32(value);
      sized = true;
    } else if (key == "weight" && words >> weight) {
      // Unlike the size, the last weight line wins, and any word but "bold" switches back to the
      // regular face.
      font->bold = weight == "bold";
    }
  }
  return sized;
}

// Null means failure, and CreateControl journals the text in *error as its reason for refusing.
// The picture is read once, at creation, and is constant from then on.
std::shared_ptr<const Picture> LoadPicture(const char *path, std::string *error) {
  fs::path file;
  if (!ResolveToolPath(path, &file)) {
    *error = "path outside the tool volume";
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  if (!ReadBmp(file, picture.get(), error)) return nullptr;
  return picture;
}

// The machine's screen size (machine.json "screen", checked when the machine loads).
void ResetGui(bool keepPersistent) {
  Gui &gui = G();
  // Drops the previous boot's controls, fonts and remaining scripted failures before the fixture
  // is read again.
  gui = Gui{};
  // The dead-handle count covers a whole run, so it restarts only when nothing is kept from the
  // boot before.
  if (!keepPersistent) sDeadHandles = 0;
  const Json &screen = State().machine.fixture.value("screen", Json::object());
  gui.screenWidth = screen.value("width", kDefaultScreenWidth);
  gui.screenHeight = screen.value("height", kDefaultScreenHeight);
  const Json &fixture = State().machine.fixture;
  if (!fixture.contains("gui")) return;
  const Json &script = fixture["gui"];
  // The order of the tests matters: value() throws on anything but an object, and f["times"] may
  // be read only once it is known to be there. A size of 2 with both keys present rules out any
  // extra key.
  auto valid = [](const Json &f) {
    return f.is_object() && f.size() == 2 && f.value("text", Json()).is_string() &&
           f.value("times", Json()).is_number_integer() && f["times"].get<i64>() > 0;
  };
  if (!script.is_object() || script.size() != 1 || !script.contains("failCreate") ||
      !script["failCreate"].is_array() ||
      !std::all_of(script["failCreate"].begin(), script["failCreate"].end(), valid))
    throw std::runtime_error(
        "machine " + State().machine.dir.string() +
        ": \"gui\" needs \"failCreate\": a list of {\"text\", \"times\" above 0}");
  // Entries with the same text add up: "times" 1 and "times" 2 refuse three creations.
  for (const Json &failure : script["failCreate"])
    gui.scriptedFailures[failure["text"].get<std::string>()] += failure["times"].get<i64>();
}

// ---- Slots -----------------------------------------------------------------

i32 OpenGui() {
  // The GUI opens only if the tool volume has a GUI folder. Opening it again while open keeps the
  // existing controls and fonts.
  fs::path folder;
  if (!ResolveToolPath("GUI", &folder) || !fs::is_directory(folder)) {
    JournalEvent("gui.open", {{"status", kStatusNotFound}});
    return i32(kStatusNotFound);
  }
  G().open = true;
  JournalEvent("gui.open", {{"status", 0}});
  return 0;
}

i32 CloseGui() {
  Gui &gui = G();
  // Read before the clearing below: the state is emptied in any case, but the caller gets
  // kStatusNotReady if nothing was open. Handles from before the close are dead afterwards, and
  // Named counts their use.
  bool wasOpen = gui.open;
  gui.controls.clear();
  gui.roots.clear();
  gui.fonts.clear();
  gui.defaultFont = 0;
  gui.open = false;
  JournalEvent("gui.close", {});
  return wasOpen ? 0 : kStatusNotReady;
}

// *font is written only on success. A missing file gives kStatusNotFound, a file that ReadFontFile
// rejects kStatusUnsupported.
i32 LoadFont(Font *font, const char *path) {
  if (!font || !path) return kStatusInvalidParameter;
  if (!G().open) return kStatusNotReady;
  fs::path file;
  FontRecord record{path};
  if (!ResolveToolPath(path, &file) || !fs::is_regular_file(file)) {
    JournalEvent("gui.font", {{"path", ToUtf8(path)}, {"status", kStatusNotFound}});
    return i32(kStatusNotFound);
  }
  if (!ReadFontFile(file, &record)) {
    JournalEvent("gui.font", {{"path", ToUtf8(path)}, {"status", kStatusUnsupported}});
    return i32(kStatusUnsupported);
  }
  // Taken only once the file has parsed, so a failed load uses up no handle. Loading the same path
  // again adds a second record.
  Font handle = NewHandle();
  G().fonts[handle] = record;
  *font = handle;
  JournalEvent("gui.font",
               {{"path", ToUtf8(path)}, {"font", handle}, {"size", record.size}, {"status", 0}});
  return 0;
}

i32 SetDefaultFont(Font font) {
  if (!G().fonts.count(font)) return i32(kStatusNotFound);
  G().defaultFont = font;
  JournalEvent("gui.defaultFont", {{"font", font}});
  return 0;
}

// Returns the new id, or 0 when refused. The journal entry is prepared first; a refusal adds
// "error" to it, success adds "control". Nothing enters the tree until the last check has passed,
// so a refused call leaves no half-made control behind.
Control CreateControl(Control parent, u32 kind, i64 flagsOrValue, i32 x, i32 y, i32 width,
                      i32 height, Font font, const char *text) {
  Gui &gui = G();
  std::string caption = text ? text : "";
  Json request = {
      {"kind", KindName(kind)}, {"parent", parent},       {"x", x}, {"y", y}, {"width", width},
      {"height", height},       {"text", ToUtf8(caption)}};
  auto refuse = [&](const std::string &why) -> Control {
    request["error"] = why;
    JournalEvent("gui.create.failed", request);
    return 0;
  };
  const KindStyle *style = FindKind(kind);
  if (!gui.open) return refuse("GUI not open");
  if (!style) return refuse("unknown control kind");
  // Parent 0 makes a root control. A parent that no longer exists is refused here and also counted
  // as a dead handle by Named.
  if (parent && !Named("CreateControl", parent)) return refuse("no such parent");
  if (font && !gui.fonts.count(font)) return refuse("no such font");
  if (width < 0 || height < 0) return refuse("negative size");
  // Tested after the argument checks, so an invalid request does not use up a scripted failure.
  // With "times" 2, the first two valid creations with this text are refused and the third goes
  // through.
  if (auto failure = gui.scriptedFailures.find(caption);
      failure != gui.scriptedFailures.end() && failure->second > 0) {
    --failure->second;
    return refuse("scripted failure");
  }
  ControlRecord c;
  // A picture's text is the path of its file. If the file cannot be loaded there is no control, so
  // DrawTree can rely on the picture being set.
  if (kind == kControlPicture) {
    std::string error;
    c.picture = LoadPicture(caption.c_str(), &error);
    if (!c.picture) return refuse(error);
  }
  // Applies only when position and size are all 0 and there is a parent. In a 640x400 parent the
  // view becomes 640-20-20 = 600 wide and 400-10-122 = 268 high; in a parent 100 high the height
  // would be -32 and is held at 0.
  if (kind == kControlTextView && parent && !x && !y && !width && !height) {
    const ControlRecord &p = *Find(parent);
    x = kTextViewLeft;
    y = kTextViewTop;
    width = std::max(0, p.width - kTextViewLeft - kTextViewRightMargin);
    height = std::max(0, p.height - kTextViewTop - kTextViewBottomMargin);
    // The journal entry was built with the zeros passed in; it has to show the geometry really
    // used.
    request["x"] = x;
    request["y"] = y;
    request["width"] = width;
    request["height"] = height;
  }
  c.id = NewHandle();
  c.parent = parent;
  c.kind = kind;
  // The same argument lands in value or in flags, depending on the kind, and is dropped for kinds
  // that use neither.
  c.value = style->flags == FlagsUse::kValue ? flagsOrValue : 0;
  c.flags = style->flags == FlagsUse::kKept ? u32(flagsOrValue) : 0;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.font = font;
  c.text = caption;
  (parent ? Find(parent)->children : gui.roots).push_back(c.id);
  Control id = c.id;
  request["control"] = id;
  JournalEvent("gui.create", request);
  // c is moved from here, so everything that reads it has to come earlier.
  gui.controls[id] = std::move(c);
  return id;
}

// Erases the descendants first, then the control. It leaves the parent's child list alone, so
// DestroyControl has to unlink the top control itself.
void DestroyTree(Control control) {
  ControlRecord *c = Find(control);
  if (!c) return;
  std::vector<Control> children = c->children;
  for (Control child : children) DestroyTree(child);
  G().controls.erase(control);
}

i32 DestroyControl(Control control) {
  ControlRecord *c = Named("DestroyControl", control);
  if (!c) return i32(kStatusNotFound);
  // One event stands for the whole subtree; the children that go with it are not journaled.
  Journal("gui.destroy", *c);
  // The list belongs to the parent's record, which stays, as only the subtree below is erased.
  // Without the unlinking, the parent would keep an id that names nothing.
  auto &siblings = c->parent ? Find(c->parent)->children : G().roots;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), control), siblings.end());
  DestroyTree(control);
  return 0;
}

i32 SetShown(Control control, bool shown) {
  ControlRecord *c = Named(shown ? "ShowControl" : "HideControl", control);
  if (!c) return i32(kStatusNotFound);
  // Repeated calls with the same state are not journaled. The children's own flags stay as they
  // are, so showing a parent again brings back just those that were not hidden themselves.
  if (c->shown != shown) Journal(shown ? "gui.show" : "gui.hide", *c);
  c->shown = shown;
  return 0;
}
i32 ShowControl(Control control) { return SetShown(control, true); }
i32 HideControl(Control control) { return SetShown(control, false); }

i32 MoveControl(Control control, i32 x, i32 y) {
  ControlRecord *c = Named("MoveControl", control);
  if (!c) return i32(kStatusNotFound);
  // Children move along, since their positions are relative and are added up only when drawn or
  // inspected.
  c->x = x;
  c->y = y;
  Journal("gui.move", *c, {{"x", x}, {"y", y}});
  return 0;
}

i32 ResizeControl(Control control, i32 width, i32 height) {
  ControlRecord *c = Named("ResizeControl", control);
  if (!c) return i32(kStatusNotFound);
  // Size 0 is allowed. Children keep their size and place, and a text view that was fitted to its
  // parent at creation is not fitted again.
  if (width < 0 || height < 0) return kStatusInvalidParameter;
  c->width = width;
  c->height = height;
  Journal("gui.resize", *c, {{"width", width}, {"height", height}});
  return 0;
}

i32 SetControlText(Control control, const char *text) {
  ControlRecord *c = Named("SetControlText", control);
  if (!c) return i32(kStatusNotFound);
  // Null clears the text. For a picture this changes only the stored path text; the image loaded
  // at creation stays.
  c->text = text ? text : "";
  Journal("gui.text", *c, {{"text", ToUtf8(c->text)}});
  return 0;
}

i32 GetControlText(Control control, char *text, u32 size) {
  ControlRecord *c = Named("GetControlText", control);
  if (!c) return i32(kStatusNotFound);
  if (!text || !size) return i32(kStatusBufferTooSmall);
  // The text is cut to fit and the call still returns 0: "Testing" with size 5 gives "Test". The
  // check above keeps size - 1 from wrapping round.
  size_t n = std::min<size_t>(c->text.size(), size - 1);
  std::memcpy(text, c->text.data(), n);
  text[n] = 0;
  return 0;
}

i32 AppendControlText(Control control, const char *text) {
  ControlRecord *c = Named("AppendControlText", control);
  if (!c) return i32(kStatusNotFound);
  c->text += text ? text : "";
  // Journals only the added piece, not the whole text.
  Journal("gui.append", *c, {{"text", ToUtf8(text ? text : "")}});
  return 0;
}

i32 SetControlValue(Control control, i64 value) {
  ControlRecord *c = Named("SetControlValue", control);
  if (!c) return i32(kStatusNotFound);
  c->value = value;
  Journal("gui.value", *c, {{"value", value}});
  return 0;
}

i64 GetControlValue(Control control) {
  ControlRecord *c = Named("GetControlValue", control);
  // 0 can mean either a value of 0 or no such control; only the journal tells them apart.
  return c ? c->value : 0;
}

i32 SetControlMaximum(Control control, i64 maximum) {
  ControlRecord *c = Named("SetControlMaximum", control);
  if (!c) return i32(kStatusNotFound);
  // With a maximum of 0 or less the bar is drawn without any progress, which also keeps DrawTree
  // from dividing by 0.
  c->maximum = maximum;
  Journal("gui.maximum", *c, {{"maximum", maximum}});
  return 0;
}

i32 SetControlTextColor(Control control, u32 rgb) {
  ControlRecord *c = Named("SetControlTextColor", control);
  if (!c) return i32(kStatusNotFound);
  // The mask keeps the stored colour at 0 or above, clear of the -1 that means "not set".
  c->textColour = rgb & 0xFFFFFF;
  Journal("gui.textColour", *c, {{"rgb", Hex6(rgb)}});
  return 0;
}

i32 SetControlBackColor(Control control, u32 rgb) {
  // Control 0 means the screen itself, so it has to be handled before Named, which would return
  // null for it.
  if (!control) {
    G().background = rgb & 0xFFFFFF;
    JournalEvent("gui.background", {{"rgb", Hex6(rgb)}});
    return 0;
  }
  ControlRecord *c = Named("SetControlBackColor", control);
  if (!c) return i32(kStatusNotFound);
  c->backColour = rgb & 0xFFFFFF;
  Journal("gui.backColour", *c, {{"rgb", Hex6(rgb)}});
  return 0;
}

// Controls have no disabled state; one that exists is enabled.
u32 IsControlEnabled(Control control) { return Named("IsControlEnabled", control) ? 1 : 0; }

i32 EnableScreenUpdates(u32 enable) {
  bool on = enable != 0;
  if (G().updates != on) JournalEvent("gui.updates", {{"enabled", on}});
  G().updates = on;
  return 0;
}

i32 RefreshScreen() {
  // Leaves only a journal entry. Nothing is drawn until RenderScreen is called, and that always
  // works from the current tree.
  JournalEvent("gui.refresh", {});
  return 0;
}

u32 GetScreenWidth() { return G().screenWidth; }
u32 GetScreenHeight() { return G().screenHeight; }

// A fixed metric per font size: each character advances 3/5 of the size, a
// line is 5/4 of the size high; the widest line and the line count decide.
i32 MeasureText(Font font, const char *text, u32 *width, u32 *height) {
  if (font && !G().fonts.count(font)) return i32(kStatusNotFound);
  u32 size = FontSize(font);
  u32 advance = CellAdvance(size);
  u32 lineHeight = LineHeight(size);
  // Lines start at 1, so empty text measures 0 wide and one line high. "AB\nCDE" measures 3
  // advances by 2 line heights, and a newline at the end adds a line.
  u32 lines = 1, widest = 0, current = 0;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      current = 0;
    } else {
      widest = std::max(widest, ++current);
    }
  }
  // Either result pointer may be null when the caller wants only the other.
  if (width) *width = widest * advance;
  if (height) *height = lines * lineHeight;
  return 0;
}

// ---- Screen order and drawing -----------------------------------------------

// Siblings top to bottom, then left to right, then in creation order.
std::vector<const ControlRecord *> ScreenOrder(const std::vector<Control> &ids) {
  // The pointers hold only while no control in the list is destroyed, so use the result at once.
  std::vector<const ControlRecord *> out;
  for (Control id : ids)
    if (const ControlRecord *c = Find(id)) out.push_back(c);
  // Rows are compared by exact y: a control at 200,10 comes before one at 5,11. The sort must be
  // stable, as that is what keeps creation order for equal positions.
  std::stable_sort(out.begin(), out.end(), [](const ControlRecord *a, const ControlRecord *b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  return out;
}

std::string Quote(const std::string &text) {
  std::string out = "\"";
  // Line breaks are escaped so that each control stays on one line of screen.txt. Bytes of
  // multi-byte characters match none of the cases and pass through unchanged.
  for (char c : ToUtf8(text)) {
    if (c == '"' || c == '\\')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

void DescribeTree(const std::vector<Control> &ids, i32 originX, i32 originY, int depth,
                  std::ostringstream &out) {
  for (const ControlRecord *c : ScreenOrder(ids)) {
    // Skips the whole subtree, so children of a hidden control are not listed even if their own
    // flag is on.
    if (!c->shown) continue;
    i32 x = originX + c->x, y = originY + c->y;
    out << std::string(size_t(depth) * 2, ' ') << KindName(c->kind) << ' ' << x << ',' << y << ' '
        << c->width << 'x' << c->height << ' ' << Quote(c->text);
    if (c->kind == kControlProgressBar) out << " value=" << c->value << " max=" << c->maximum;
    if (c->kind == kControlCheckBox) out << " value=" << c->value;
    if (FindKind(c->kind)->flags == FlagsUse::kKept) out << " flags=0x" << Hex8(c->flags);
    if (c->textColour >= 0) out << " text=" << Hex6(u32(c->textColour));
    if (c->backColour >= 0) out << " back=" << Hex6(u32(c->backColour));
    if (FindKind(c->kind)->text != TextPlace::kNone) out << " font=" << FontName(c->font);
    out << '\n';
    DescribeTree(c->children, x, y, depth + 1, out);
  }
}

void FillRect(Picture &screen, const Clip &clip, i32 x, i32 y, i32 w, i32 h, u32 rgb) {
  // Limiting the rectangle first lets callers pass one that lies partly outside the clip. Right
  // and bottom are exclusive.
  Clip r = clip.Intersect(x, y, w, h);
  for (i32 py = r.top; py < r.bottom; ++py)
    for (i32 px = r.left; px < r.right; ++px) screen.at(px, py) = rgb;
}

void FrameRect(Picture &screen, const Clip &clip, i32 x, i32 y, i32 w, i32 h, u32 rgb) {
  // Without this, a size of 0 would put the far edge at x - 1 or y - 1, outside the control.
  if (w <= 0 || h <= 0) return;
  FillRect(screen, clip, x, y, w, 1, rgb);
  FillRect(screen, clip, x, y + h - 1, w, 1, rgb);
  FillRect(screen, clip, x, y, 1, h, rgb);
  FillRect(screen, clip, x + w - 1, y, 1, h, rgb);
}

// Pictures are scaled to the control's size (nearest pixel).
void DrawPicture(Picture &screen, const Clip &clip, i32 x, i32 y, i32 w, i32 h,
                 const Picture &picture) {
  // Each target pixel looks up its source: with a picture 100 wide in a control 50 wide, column 25
  // reads column 50. The offset is at most w - 1, so the source column stays below the picture's
  // width, and the i64 product cannot overflow an i32.
  Clip r = clip.Intersect(x, y, w, h);
  for (i32 py = r.top; py < r.bottom; ++py)
    for (i32 px = r.left; px < r.right; ++px)
      screen.at(px, py) =
          picture.at(int(i64(px - x) * picture.width / w), int(i64(py - y) * picture.height / h));
}

// The control's text in its colour and font, clipped to the control. A title
// starts one cell in from the left edge, just inside the frame.
void DrawControlText(Picture &screen, const Clip &clip, TextFaces &faces, const ControlRecord &c,
                     TextPlace place, i32 x, i32 y) {
  // Also keeps a picture's path from being drawn over the picture.
  if (place == TextPlace::kNone || c.text.empty()) return;
  FontRecord font = FontOf(c.font);
  TextStyle style{font.size, font.bold, c.textColour >= 0 ? u32(c.textColour) : kDefaultTextColour};
  bool title = place == TextPlace::kTitle;
  DrawText(screen, clip.Intersect(x, y, c.width, c.height), faces, style,
           place == TextPlace::kCentred ? TextPlacement::kCentred : TextPlacement::kTopLeft,
           title ? x + i32(CellAdvance(font.size)) : x, title ? y + 1 : y, c.width, c.height,
           c.text);
}

// Paints each control and then its children over it. The clip shrinks at every level, so a child
// never shows outside any of its ancestors.
void DrawTree(Picture &screen, TextFaces &faces, const std::vector<Control> &ids, i32 originX,
              i32 originY, const Clip &clip) {
  for (Control id : ids) {  // creation order: later controls lie on top
    const ControlRecord *c = Find(id);
    if (!c || !c->shown) continue;
    const KindStyle &style = *FindKind(c->kind);
    i32 x = originX + c->x, y = originY + c->y;
    // A colour set by the tool wins over the kind's default; if both are -1, whatever lies beneath
    // shows through.
    i64 fill = c->backColour >= 0 ? c->backColour : style.defaultFill;
    if (c->kind == kControlPicture) {
      DrawPicture(screen, clip, x, y, c->width, c->height, *c->picture);
    } else if (c->height > 0) {
      if (fill >= 0) FillRect(screen, clip, x, y, c->width, c->height, u32(fill));
      if (c->kind == kControlProgressBar && c->maximum > 0) {
        // Value 30 of maximum 120 in a bar 200 wide fills 50 pixels. Clamping first keeps the fill
        // between 0 and the full width.
        i64 done = std::clamp<i64>(c->value, 0, c->maximum) * c->width / c->maximum;
        FillRect(screen, clip, x, y, i32(done), c->height, kProgressColour);
      }
      // A coloured box needs no frame; a frame would break a barcode's quiet zone.
      if (style.frame >= 0 && (c->kind != kControlGroupBox || c->backColour < 0))
        FrameRect(screen, clip, x, y, c->width, c->height, u32(style.frame));
    }
    DrawControlText(screen, clip, faces, *c, style.text, x, y);
    DrawTree(screen, faces, c->children, x, y, clip.Intersect(x, y, c->width, c->height));
  }
}

}  // namespace

u64 DeadHandleCount() { return sDeadHandles; }

std::string KindName(u32 kind) {
  std::string name;
  // Takes the bytes from the highest down, so 0x54585456 reads "TXTV". The result always has four
  // characters, with '?' for a byte that is not printable ASCII.
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = char((kind >> shift) & 0xFF);
    name += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return name;
}

bool InspectControl(Control control, ControlView *out) {
  // Uses Find, not Named, so looking at a control that is gone does not add to the dead-handle
  // count. *out is left untouched then.
  const ControlRecord *c = Find(control);
  if (!c) return false;
  ControlView v;
  v.id = c->id;
  v.parent = c->parent;
  v.kind = c->kind;
  AbsoluteOrigin(*c, &v.x, &v.y);
  v.width = c->width;
  v.height = c->height;
  v.visible = EffectivelyVisible(*c);
  v.text = c->text;
  v.value = c->value;
  v.maximum = c->maximum;
  *out = v;
  return true;
}

// Kind 0 matches any kind; the text must match exactly, in the host's character set. The search
// goes depth first in screen order and tests a control before its children, so the topmost match
// on screen wins. Returns 0 when nothing matches.
Control FindVisibleControl(u32 kind, const std::string &text) {
  std::function<Control(const std::vector<Control> &)> search =
      [&](const std::vector<Control> &ids) -> Control {
    for (const ControlRecord *c : ScreenOrder(ids)) {
      if (!c->shown) continue;
      if ((!kind || c->kind == kind) && c->text == text) return c->id;
      if (Control found = search(c->children)) return found;
    }
    return 0;
  };
  return search(G().roots);
}

std::string ScreenText() {
  std::ostringstream out;
  out << "screen " << G().screenWidth << 'x' << G().screenHeight << " back=" << Hex6(G().background)
      << (G().updates ? "" : " updates=off") << '\n';
  DescribeTree(G().roots, 0, 0, 1, out);
  return out.str();
}

bool RenderScreen(Picture *out, std::string *error) {
  // The faces come first: without them the call fails and *out keeps its old contents.
  OpenedTextFaces faces = OpenTextFaces(error);
  if (!faces) return false;
  Picture screen(int(G().screenWidth), int(G().screenHeight), G().background);
  // Windows float above the screen's other controls, each kind in creation order.
  std::vector<Control> order;
  // The first pass collects the other root controls, the second the windows, which are therefore
  // painted last. Only roots are split this way; deeper levels are drawn in plain creation order.
  for (bool windows : {false, true})
    for (Control id : G().roots)
      if (const ControlRecord *c = Find(id); c && (c->kind == kControlWindow) == windows)
        order.push_back(id);
  DrawTree(screen, *faces, order, 0, 0, {0, 0, i32(G().screenWidth), i32(G().screenHeight)});
  *out = std::move(screen);
  return true;
}

// screen.txt, and screen.png beside it when the text faces are there.
void WriteScreen(const fs::path &file) {
  // The temporary stream closes at the end of this statement, so the text is on disk even if
  // rendering fails below.
  std::ofstream(file, std::ios::trunc) << ScreenText();
  fs::path picture = file;
  picture.replace_extension(".png");
  Picture screen;
  std::string error;
  if (!RenderScreen(&screen, &error)) {
    std::error_code ignored;
    // Removes a picture left from an earlier write, which would no longer match the new
    // screen.txt.
    fs::remove(picture, ignored);
    std::fprintf(stderr, "tesk: no %s: %s\n", picture.filename().c_str(), error.c_str());
    return;
  }
  if (!WritePng(picture, screen))
    std::fprintf(stderr, "tesk: could not write %s\n", picture.c_str());
}

void InstallGuiServices(HostServiceTable &t) {
  t.OpenGui = OpenGui;
  t.CloseGui = CloseGui;
  t.LoadFont = LoadFont;
  t.SetDefaultFont = SetDefaultFont;
  t.CreateControl = CreateControl;
  t.DestroyControl = DestroyControl;
  t.ShowControl = ShowControl;
  t.HideControl = HideControl;
  t.MoveControl = MoveControl;
  t.ResizeControl = ResizeControl;
  t.SetControlText = SetControlText;
  t.GetControlText = GetControlText;
  t.AppendControlText = AppendControlText;
  t.SetControlValue = SetControlValue;
  t.GetControlValue = GetControlValue;
  t.SetControlMaximum = SetControlMaximum;
  t.SetControlTextColor = SetControlTextColor;
  t.SetControlBackColor = SetControlBackColor;
  t.IsControlEnabled = IsControlEnabled;
  t.EnableScreenUpdates = EnableScreenUpdates;
  t.RefreshScreen = RefreshScreen;
  t.GetScreenWidth = GetScreenWidth;
  t.GetScreenHeight = GetScreenHeight;
  t.MeasureText = MeasureText;
  // This hook is what reads the screen size and the scripted failures from the fixture; until it
  // runs, the defaults in Gui apply.
  RegisterResetHook(ResetGui);
}

}  // namespace emu
