// The battery-consumed dialog: the English notice, the language list with its
// arrow, one translated notice at a time, and OK. Built once, shown again on
// later calls; the shell's keys and clicks drive the language choice.
#pragma once

#include "ToolState.h"

void ShowNoWarrantyDialog(i32 kind);
// Creates the translation box and the language pictures at *y in the dialog;
// the first three arguments are not used. Returns 0.
i32 AddLanguages(Control languagePanel, void *unused, const void *pictureTable, i32 kind, i32 *y);
