// The DATA line family: every fact Velto records becomes one tab-separated
// line of category, module, index, sub-module and key, then (unit, value)
// pairs, padded with tabs to 35 columns and ended by a line feed.
//
// Builders write one line into the caller's buffer and return its length;
// writers build into logLineBuffer and hand the line to the data-collection
// manager at once. Every line is built with bounded appends: a value too long
// for its line is cut, the final line feed is always kept, and padding is
// added only where it fits. A null text counts as empty everywhere.
//
// The empty-field rule: a text that is null, empty, begins with "?" or equals
// "*EmptyField*" is written as an empty column. It applies to the sub-module,
// the key and every unit and value of the builders unless a routine says
// otherwise; category and module are written as given.
//
// Index: -1 and -2 give an empty index column, any other value "%d".
// Pad flag of the builders: 0 and -2 leave the line unpadded, anything else pads.
#pragma once

#include "ToolState.h"

constexpr u32 kLogLineSize = 8192;
constexpr u32 kLogFieldTextSize = 512;
constexpr u32 kLogArrayTextSize = 3840;
constexpr u32 kLogHeaderTextSize = 1024;
constexpr u32 kLogElementTextSize = 512;  // one text of an array line
constexpr u32 kLogLineTabs = 34;          // 35 columns
constexpr i32 kNoIndex = -1;
constexpr i32 kNoIndexAlt = -2;

// Tool version as the data log and its header show it.
#define VELTO_TOOL_VERSION "1.0.39v15"

// A text being built in a fixed buffer. A line keeps one byte free before
// the NUL so its line feed always fits; a pair text, which never takes one,
// may fill its buffer up to size - 1 characters.
struct LogLine {
  char *text;
  u32 size;
  u32 length;
  u32 reserve;  // bytes kept free for the line feed: 1 for a line, 0 for a pair text
};

void LogLineBegin(LogLine *line, char *buffer, u32 size);
void LogTextBegin(LogLine *line, char *buffer, u32 size);
void LogLineAppend(LogLine *line, const char *text);
// A tab, then the text as given (null as empty).
void LogLineAppendColumn(LogLine *line, const char *text);
void LogLineAppendInt(LogLine *line, i32 value);
// Category, module, the index column, sub-module and key; the sub-module
// always passes the empty-field rule, the key only when cleanKey is set.
void LogLineAppendHead(LogLine *line, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, u8 cleanKey);
// Appends the line feed and pads when pad asks for it; returns the length.
u32 LogLineEnd(LogLine *line, i32 pad);

// The empty-field rule: "" for an empty field, else the text itself.
const char *LogFieldValue(const char *text);

// Pads the line in `line` (size bytes) with pairs of tabs toward 34 tabs and
// ends it with one line feed; a line of exactly 34 tabs only gets its line
// feed, and so does one of more. Returns the new length.
i32 AddNAToLogBuffer(char *line, u32 size);

// ---- Builders. Each writes into out (outSize bytes) and returns the length.
i32 AddStandardLogData(char *out, u32 outSize, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, const char *unit, const char *value,
                       i32 pad);
// The unit is written as given; the value as "%d".
i32 AddStandardLogDataInt(char *out, u32 outSize, const char *category, const char *module,
                          i32 index, const char *subModule, const char *key, const char *unit,
                          i32 value, i32 pad);
// Always padded.
i32 CreateStandardLogData(char *out, u32 outSize, const char *category, const char *module,
                          i32 index, const char *subModule, const char *key, const char *unit,
                          const char *value);
i32 AddLogData2(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, i32 pad);
i32 AddLogData3(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                i32 pad);
i32 AddLogData4(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, i32 pad);
i32 AddLogData5(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, const char *unit5, const char *value5,
                i32 pad);
i32 AddLogData6(char *out, u32 outSize, const char *category, const char *module, i32 index,
                const char *subModule, const char *key, const char *unit1, const char *value1,
                const char *unit2, const char *value2, const char *unit3, const char *value3,
                const char *unit4, const char *value4, const char *unit5, const char *value5,
                const char *unit6, const char *value6, i32 pad);
i32 AddExtendedLogData(char *out, u32 outSize, const char *category, const char *module, i32 index,
                       const char *subModule, const char *key, const char *unit1,
                       const char *value1, const char *unit2, const char *value2, const char *unit3,
                       const char *value3, const char *unit4, const char *value4, const char *unit5,
                       const char *value5, const char *unit6, const char *value6, const char *unit7,
                       const char *value7, const char *unit8, const char *value8, const char *unit9,
                       const char *value9, const char *unit10, const char *value10,
                       const char *unit11, const char *value11, const char *unit12,
                       const char *value12, i32 pad);
// One ("Unit_String", text) pair per text 0 to count - 1.
i32 AddLogDataArray(char *out, u32 outSize, const char *category, const char *module, i32 index,
                    const char *subModule, const char *key, i32 count,
                    const char (*texts)[kLogElementTextSize], i32 pad);
// One ("Unit_String", "%X") pair per value from first to last, both included.
i32 AddLog32BitArray(char *out, u32 outSize, const char *category, const char *module, i32 index,
                     const char *subModule, const char *key, const u32 *values, i32 first, i32 last,
                     i32 pad);

// ---- Pair-list builders: the pairs only, joined by tabs, no leading tab.
i32 AddLogDataFields2(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2);
i32 AddLogDataFields3(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3);
i32 AddLogDataFields4(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4);
i32 AddLogDataFields5(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4, const char *unit5, const char *value5);
i32 AddLogDataFields6(char *out, u32 outSize, const char *unit1, const char *value1,
                      const char *unit2, const char *value2, const char *unit3, const char *value3,
                      const char *unit4, const char *value4, const char *unit5, const char *value5,
                      const char *unit6, const char *value6);
// Twelve pairs.
i32 AddLogDataFields(char *out, u32 outSize, const char *unit1, const char *value1,
                     const char *unit2, const char *value2, const char *unit3, const char *value3,
                     const char *unit4, const char *value4, const char *unit5, const char *value5,
                     const char *unit6, const char *value6, const char *unit7, const char *value7,
                     const char *unit8, const char *value8, const char *unit9, const char *value9,
                     const char *unit10, const char *value10, const char *unit11,
                     const char *value11, const char *unit12, const char *value12);
// Each element as a tab, "Unit_String", a tab and the element (leading tab included).
i32 AddLogDataFieldsArray(char *out, u32 outSize, i32 count,
                          const char (*texts)[kLogElementTextSize]);
i32 AddLogDataFields32BitArray(char *out, u32 outSize, const u32 *values, i32 first, i32 last);

// ---- Writers: build into logLineBuffer, pad, and log the line.
void OutputStandardLogData(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit,
                           const char *value);
// The unit is written as given; the value as "%d".
void OutputStandardLogDataInt(const char *category, const char *module, i32 index,
                              const char *subModule, const char *key, const char *unit, i32 value);
void OutputLogData_2Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2);
void OutputLogData_3Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3);
// The same line as OutputLogData_3Fields.
void OutputShortExtendedLogData(const char *category, const char *module, i32 index,
                                const char *subModule, const char *key, const char *unit1,
                                const char *value1, const char *unit2, const char *value2,
                                const char *unit3, const char *value3);
void OutputLogData_4Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4);
void OutputLogData_5Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5);
void OutputLogData_6Fields(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5,
                           const char *unit6, const char *value6);
void OutputExtendedLogData(const char *category, const char *module, i32 index,
                           const char *subModule, const char *key, const char *unit1,
                           const char *value1, const char *unit2, const char *value2,
                           const char *unit3, const char *value3, const char *unit4,
                           const char *value4, const char *unit5, const char *value5,
                           const char *unit6, const char *value6, const char *unit7,
                           const char *value7, const char *unit8, const char *value8,
                           const char *unit9, const char *value9, const char *unit10,
                           const char *value10, const char *unit11, const char *value11,
                           const char *unit12, const char *value12);
// Three pairs, then the tail as the caller formatted it (normally further
// pairs, each beginning with a tab).
void OutputLogData_4FieldsExtra(const char *category, const char *module, i32 index,
                                const char *subModule, const char *key, const char *unit1,
                                const char *value1, const char *unit2, const char *value2,
                                const char *unit3, const char *value3, const char *tail);
// ("Unit_Int", "%d") pairs; sub-module and key pass the empty-field rule.
void OutputLogData_2IntFields(const char *category, const char *module, i32 index,
                              const char *subModule, const char *key, i32 value1, i32 value2);
void OutputLogData_4Int(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, i32 value1, i32 value2, i32 value3, i32 value4);
void OutputLogData_15Int(const char *category, const char *module, i32 index, const char *subModule,
                         const char *key, i32 value1, i32 value2, i32 value3, i32 value4,
                         i32 value5, i32 value6, i32 value7, i32 value8, i32 value9, i32 value10,
                         i32 value11, i32 value12, i32 value13, i32 value14, i32 value15);
// Labelled numbers; only the sub-module passes the empty-field rule, the key,
// the units and text0 are written as given.
void OutputLogData_3Int(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, const char *unit1, i32 value1, const char *unit2,
                        i32 value2, const char *unit3, i32 value3);
void OutputLogData_str_3Int(const char *category, const char *module, i32 index,
                            const char *subModule, const char *key, const char *unit0,
                            const char *text0, const char *unit1, i32 value1, const char *unit2,
                            i32 value2, const char *unit3, i32 value3);
void OutputLogData_str_4Int(const char *category, const char *module, i32 index,
                            const char *subModule, const char *key, const char *unit0,
                            const char *text0, const char *unit1, i32 value1, const char *unit2,
                            i32 value2, const char *unit3, i32 value3, const char *unit4,
                            i32 value4);
void OutputLogData_str_4UInt64(const char *category, const char *module, i32 index,
                               const char *subModule, const char *key, const char *unit0,
                               const char *text0, const char *unit1, u64 value1, const char *unit2,
                               u64 value2, const char *unit3, u64 value3, const char *unit4,
                               u64 value4);
void OutputLogDataArray(const char *category, const char *module, i32 index, const char *subModule,
                        const char *key, i32 count, const char (*texts)[kLogElementTextSize]);
void OutputLog32BitArray(const char *category, const char *module, i32 index, const char *subModule,
                         const char *key, const u32 *values, i32 first, i32 last);
// Prints the text on the debug console, then logs it as a DATA DEBUG line
// whose index counts the calls from 0.
void OutputDebugMessageAndGatewayLog(const char *text);

// The time text of the log header and the gateway log names: the compact
// file-name form while timeStampFormatFlag is set, else the bracketed form.
// out: at least kTimeTextSize bytes.
void ConvertTimeToLogStamp(u64 seconds, char *out);

// The three GENERAL header lines (ToolName, ToolVersion, GMTDate) into out;
// a copy of the text stays in logHeaderText.
void GetHeaderString(char *out, u32 outSize);
// The same three lines for another tool: an empty module, the given tool
// word, version and time; no copy is kept.
void GetHeaderString2(u64 time, char *out, u32 outSize, const char *tool, const char *version);

// The language menu calls this; no language preference is stored.
void SaveLanguagePref(u32 languageIndex);
