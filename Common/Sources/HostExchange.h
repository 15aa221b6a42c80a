// The client side of the host command exchange: a u32 command, optionally
// followed by raw data and a property-list text, goes out on a host
// connection; a 4- or 8-byte answer, or a command followed by a property-list
// text, comes back. Of it the tools use one operation: turning a property-list
// text held in memory into a tree. Everything else here waits for a caller.
//
// Every message and answer is in host byte order. A sender frees what it
// built, whatever the outcome; the trees given to it stay the caller's.
#pragma once

#include "PropertyList.h"

// Answers are received into a buffer of this many bytes; one that fills it
// counts as too long.
constexpr u32 kExchangeAnswerSize = 307200;
// Attempts of one exchange while the host is busy or the answer is too long.
constexpr u32 kExchangeAttempts = 10;

// ---- Reading answers ----------------------------------------------------------

// Reads the property-list text (length bytes; a NUL inside ends it sooner)
// into *result: the document node of a text with a prologue, the root of one
// without (a dictionary or an array), or null when the text reads as no tree.
// A null text or a length of 0 gives null at once. The tree belongs to the
// caller.
void ExtractDictFromResponse_EFI(const char *text, u32 length, PlistNode **result);
// The same.
void ExtractDictAndFromResponseLoc(const char *text, u32 length, PlistNode **result);
// A dictionary answer of length bytes: *command receives its first u32 and
// *result the tree of the text after it when more than 4 bytes follow, else
// null. An answer under 4 bytes gives command 0 and no tree.
void ExtractDictAndCommandFromResponse_EFI(const char *answer, u32 length, PlistNode **result,
                                           u32 *command);

// ---- Client identity ----------------------------------------------------------

// The client identity as property-list text: "JorvVersion" (version),
// "ProductName", "EthernetAddress" (host value "mac-address"), the board
// identifier, model, system serial and logic-board serial of the state
// record. An empty serial, or a system serial that begins with a blank, is
// first set to "NoSystemSerial" or "NoMLBSerial" in the state record.
// The caller frees the text with FreeMemory; null when memory runs out.
char *getEFI_plist(const char *version);

// ---- Building messages --------------------------------------------------------

// A new message of the command followed by *length bytes of data; *length
// becomes the message's length. Null (and *length unchanged) when memory runs
// out.
void *combineCommandAndData(u32 command, const void *data, u32 *length);
// A new message of the command, dataLength bytes of data and *textLength
// bytes of text; *textLength becomes the message's length. Null (and
// *textLength unchanged) when memory runs out.
void *combineCommandAnd2Data(u32 command, const void *data, u32 dataLength, const void *text,
                             u32 *textLength);

// Build the message of a sender into *message (*length bytes), a block the
// sender releases through *toFree: the command, then the data (when data is
// given and length is not 0), then the dictionary's property-list text
// without its NUL (when dict is given). Without data or dictionary the
// message is the command alone.
// Returns 0, or 0x80000009 when memory runs out or the writer gives no text:
// there is then no message and nothing to free.
i32 InitSend_plist(u32 command, PlistNode *dict, void **message, u32 *length, void **toFree);
i32 InitSendData(u32 command, const void *data, u32 length, void **message, u32 *messageLength,
                 void **toFree);
i32 InitSendDictWithData(u32 command, const void *data, u32 length, PlistNode *dict, void **message,
                         u32 *messageLength, void **toFree);

// ---- Senders ------------------------------------------------------------------
// Every sender returns 0, the host status of the connection service
// (0x80000012 when no answer comes in time, -10001 when the host stays busy
// through every attempt), 0x80000005 for an answer that does not fit, or
// 0x80000009 when its message or answer buffer cannot be made (nothing is then
// sent).

// Sends the 4-byte command; no answer.
i32 SendCommand(Connection connection, const u32 *command);
// Sends the command and the dictionary's text; no answer.
i32 SendDataDictionary_EFI(Connection connection, u32 command, PlistNode *dict);
// Sends the command and length bytes of data; no answer.
i32 SendDataCommand(Connection connection, u32 command, const void *data, u32 length);

// The 4-or-8-byte exchanges. On 0 an 8-byte answer gives *command and
// *value, a 4-byte answer command 0 and *value, any other length command 0;
// on failure both are unchanged.
// Sends *command, followed by *value when withValue is set.
i32 SendCommandWithCommandResponse_EFI(Connection connection, u32 *command, u32 *value,
                                       u8 withValue);
i32 SendCommandAndDictionaryWithCommandResponse_EFI(Connection connection, u32 *command,
                                                    PlistNode *dict, u32 *value);
i32 SendDataAndDictionaryWithCommandResponse_EFI(Connection connection, u32 *command,
                                                 const void *data, u32 length, PlistNode *dict,
                                                 u32 *value);
i32 SendDataCommandWithCommandResponse_EFI(Connection connection, u32 *command, const void *data,
                                           u32 length, u32 *value);

// The dictionary exchanges. On 0 the tree *result held is released and the
// answer stored as ExtractDictAndCommandFromResponse_EFI reads it (an 8-byte
// answer, such as command 100, carries no tree); on failure *command and
// *result are unchanged.
i32 SendDataDictionaryWithDictResponse_EFI(Connection connection, u32 *command, PlistNode *dict,
                                           PlistNode **result);
i32 SendDataCommandWithDictResponse_EFI(Connection connection, u32 *command, const void *data,
                                        u32 length, PlistNode **result);
i32 SendCommandWithDictResponse_EFI(Connection connection, u32 *command, PlistNode **result);

// The exchange behind the 4-or-8-byte senders: sends length bytes of message,
// retrying as described above, answers as described above, then frees toFree
// (which may be null). flag is kept for the callers: a time-out is reported
// whatever it says.
i32 SendDataWithResponse(Connection connection, const void *message, void *toFree, u32 length,
                         u32 *command, u32 *value, u8 flag);

// ---- Status light -------------------------------------------------------------
// Operations kept for the callers; they do nothing.
void jorv_remote();
void TurnLEDsOff();
void TurnLEDsON_Num(u32 number);
void SetLED();
