// Leaving the tool (quit, restart, shutdown), the optical-disc tray, and waits
// that keep the host display still while they last.
#pragma once

#include "ToolState.h"

// Removes the message handler, releases the device list, sets quitRequested,
// closes the GUI and the hardware services, and returns to the caller.
void Quit();
// Removes the message handler, frees the state record (g is null afterwards)
// and restarts the machine; ends the tool with exit code 2 if the restart returns.
void Restart();
// Closes data collection, then Restart.
void Pexa_Restart();
// Closes data collection, then powers the machine off; returns only if that returns.
void Pexa_Shutdown();

// Names the tool's own boot file ("/Velto/boot.efi", Pexa's "/Pexa/boot.efi")
// as the next boot's, so that the machine comes back into the tool; nothing on
// a network start, which comes back from the boot server anyway.
void SetToolBootFile();

// Open and close the optical-disc tray.
void EjectMedia();
void InjectMedia();

// Waits with screen updates off; the host event pump does not run.
void MyDelayFor(u32 milliseconds);
void MyDelay(u32 milliseconds);
// Prints text on the host console, then waits like MyDelayFor.
void MyDelayPrint(u32 milliseconds, const char *text);
