// The Shut Down and Restart picture buttons. Each is an up image and a
// pressed image at one place; the click handler compares the clicked control
// with the up image and swaps in the pressed one before it acts.
#include "PictureButtons.h"

#include "ToolState.h"

namespace {

constexpr i32 kButtonWidth = 124;
constexpr i32 kButtonHeight = 33;
// Shut Down stands this far in from the right edge, Restart half as far.
constexpr i32 kShutdownFromRight = 290;
constexpr i32 kRestartStep = 145;
constexpr i32 kButtonsFromBottom = 53;

constexpr char kShutdownUp[] = "Velto.dmod\\Contents\\Resources\\Shutdown_up.bmp";
constexpr char kShutdownDown[] = "Velto.dmod\\Contents\\Resources\\Shutdown_down.bmp";
constexpr char kRestartUp[] = "Velto.dmod\\Contents\\Resources\\Restart_up.bmp";
constexpr char kRestartDown[] = "Velto.dmod\\Contents\\Resources\\Restart_down.bmp";

// One hidden picture; 0 when the host cannot create it.
Control HiddenPicture(i32 x, i32 y, const char *path) {
  Control picture = gCoreFunction->CreateControl(0, kControlPicture, 0, x, y, kButtonWidth,
                                                 kButtonHeight, 0, path);
  if (picture) gCoreFunction->HideControl(picture);
  return picture;
}

}  // namespace

void AddRestartShutdownButtons() {
  const i32 y = i32(g->screenHeight) - kButtonsFromBottom;
  i32 x = i32(g->screenWidth) - kShutdownFromRight;
  g->shutdownPictureButtonPressed = HiddenPicture(x, y, kShutdownDown);
  g->shutdownPictureButton = HiddenPicture(x, y, kShutdownUp);
  x += kRestartStep;
  g->restartPictureButtonPressed = HiddenPicture(x, y, kRestartDown);
  g->restartPictureButton = HiddenPicture(x, y, kRestartUp);
}
