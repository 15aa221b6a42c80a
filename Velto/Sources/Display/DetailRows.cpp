// The common pattern of the detail windows' row builders.
#include "DetailRows.h"

#include "Colours.h"

namespace {

// Blanks only, so the marker shows as a patch of its background colour.
constexpr char kFailureMarkerText[] = "     ";
constexpr i32 kFailureMarkerWidth = 10;
constexpr i32 kFailureMarkerHeight = 15;
constexpr char kNotAvailable[] = "n/a";

}  // namespace

Control AddRowText(const ModulePictureRecord *record, i32 x, i32 y, i32 width, i32 height,
                   const char *text) {
  if (!record || !record->detailWindow) return 0;
  // A null text becomes an empty one here, so callers may pass RowLabel's result unchecked.
  return gCoreFunction->CreateControl(record->detailWindow, kControlStatic, 0, x, y, width, height,
                                      g->fontSystem16, text ? text : "");
}

void AddFailureMarker(const ModulePictureRecord *record, i32 x, i32 rowY) {
  const Control marker = AddRowText(record, x, rowY + 1, kFailureMarkerWidth, kFailureMarkerHeight,
                                    kFailureMarkerText);
  // The marker is 0 without a window, and a colour set on 0 would paint the whole screen.
  if (marker) gCoreFunction->SetControlBackColor(marker, cRGB_RedColor);
}

const char *ShownValue(const char *text) {
  // Only the first character counts: "?12" gives "n/a", " ?" is shown as it is.
  if (!text || !text[0] || text[0] == '?') return kNotAvailable;
  return text;
}

const char *RowLabel(const char *description, const char *location) {
  // Only null falls back to the location; an empty description stays empty.
  return description ? description : location;
}
