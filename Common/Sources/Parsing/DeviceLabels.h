// The labels of device records: what a check box or a result line calls each
// device a package's tests run on, derived from the package's label rules,
// the comparison tables and the hardware-description list, or from the
// hardware profile for the packages that take fixed label forms.
#pragma once

#include "TdfRecords.h"

// Room of every label text field and of getTableMatch's output.
constexpr u64 kLabelTextSize = 256;

// Derives the label fields of every device record of the packages.
//   packageCount  packages in the array.
//   packages      the package array; null is nothing to do.
// A package with useGroupNames gets ModifyGroupNames for each record; any
// other applies its label-rule lists to the property values attaching
// stored in each record (propertyValueName1 and 2): nothing is read again.
void FillInDeviceUIInfo(u32 packageCount, TdfPackage *packages);

// Writes the fixed label form of the package's kind into uiCheckboxName.
//   device   the record labelled; its deviceHandle names the profile record.
//   package  the package that holds it; its name chooses the form.
// A form built on a profile record takes the description of the record's key
// (its location, or a sensor's key), storing the entry's index in the
// record's hwListId, or the key itself when it has none. No matching record,
// a package name without a form, or an empty text (but for "HardDrive")
// leaves the label as it was.
void ModifyGroupNames(TdfDevice *device, TdfPackage *package);

// Looks value up in the comparison tables.
//   value           the text looked up.
//   tableIndex      the table searched, or -1 for every table in order.
//   replacementOut  receives the matching rule's replacement (inside the
//                   table), when not null.
// A rule with a compare length matches on that many characters, any other on
// the whole text; negation marks are not consulted. Returns 1 on the first
// match; 0 when nothing matches, for an index below -1 or not below the table
// count, or without tables.
u8 StringInCompareTable(const char *value, i32 tableIndex, char **replacementOut);

// Copies into out (kLabelTextSize bytes) the replacement of the first rule of
// table tableIndex whose value equals value exactly; compare lengths and
// negation marks are not consulted. Returns 1 when copied; 0 when nothing
// matches, for a negative index or one not below the table count.
u8 getTableMatch(const char *value, i16 tableIndex, char *out);
