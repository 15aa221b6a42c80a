// The Shut Down and Restart picture buttons of the screen's lower right corner.
#pragma once

// Creates the four button pictures hidden, each pressed image before its up
// image: Shut Down at (screenWidth - 290, screenHeight - 53), Restart 145
// further right. A picture the host cannot create leaves its field empty.
void AddRestartShutdownButtons();
