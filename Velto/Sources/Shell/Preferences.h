// Preferences: the optional property list Velto reads once at start-up, the
// override tables it fills, and the end-of-run step that restarts or powers
// the machine off by itself. The counters of a sequence live in the list and
// are advanced and written back on every start.
//
// Velto's own list is "com.vek.quellon.velto.efi.plist", found through the
// test-definition file search. When only the other service tool's list is
// found (a network start), it switches on the service-tool mode; that list
// is never written.
#pragma once

#include "PreferenceRecords.h"
#include "ToolState.h"

inline constexpr char kPrefsFileName[] = "com.vek.quellon.velto.efi.plist";
inline constexpr char kNarlPrefsPath[] = "/Volumes/Narl_Test/com.vek.quellon.narl.os.plist";
// Room of the list's path.
constexpr u32 kPrefsPathSize = 512;

// First the location hint of the search, then the path the list was loaded
// from; empty when none was found. SaveDefaultPrefs writes to it.
extern char sPathName[kPrefsPathSize];

// Reads the preferences list and sets up automation and overrides. Notes on
// what was found are placed relative to (x, y) in parent (0: none). Returns
// 0 in every case: no list, or one that cannot be used, leaves the defaults.
i32 InitPreferences(Control parent, i32 x, i32 y);

// Makes the default dictionary (nine keys) both prefsRoot and prefsDict and
// returns it; null when memory runs out.
PlistNode *CreateDefaultPrefDict();

// Fills table from the pairs of dictionary, keeping the first 20 that fit
// the fields (a key of at most 255 and a value of at most 263 characters);
// each one left out is named on the console. log: write each kept pair as a
// DATA OVERRIDE line and on the console.
void FillInOverridesDictionary(OverrideTable *table, PlistNode *dictionary, u8 log);

// Looks key up in the active table: the current suite's in an automation
// mode, else the global one. Found: its value is copied into value
// (valueSize bytes, cut there) and the result is 1; else 0. The key
// "system-serial-number" always answers 0: every matching entry replaces
// systemSerialNumber instead, the last one winning.
u8 Pref_GetOverride_KeyValuePair(const char *key, char *value, u32 valueSize);
// The serial-number replacement; always 0.
u8 Pref_GetOverride_GlobalsPairs();

// Advances the index kept under key: stored value + 1 when the key is there;
// with count above 0 an index outside 0 to count - 1 starts again at 0; at
// count - 1 the value stored is wrapValue, so the next start begins at 0
// (count -1 never wraps). Stores the value and, without a gateway, saves.
void incrementIndexWrap(const char *key, i32 *index, i32 count, i32 wrapValue);
void incrementIndex(const char *key, i32 *index, i32 count);

// Writes prefsRoot to sPathName, or to the first of the creation places that
// opens when sPathName is empty. Returns 1 when written or nothing is to be
// written, 0 when the text could not be made or the file not created or
// written ("Can't create prefs; make sure partition is MSDOS" in the test log).
i32 SaveDefaultPrefs();

// The end-of-run step: restarts, powers off with a wake-up, shuts down or
// shows "Done Testing", as the automation settings ask. Returns only when
// it neither restarts nor powers off.
void DoDebugRestartShutdown();
