// The client side of the host command exchange.
//
// The host reports an answer's length through the length word it is given:
// the room on the way in, the bytes it wrote on the way out. The word is set
// to the room again before every attempt, so a retry never runs with the
// length of the answer before it.
#include "HostExchange.h"

#include "TextFields.h"
#include "ToolState.h"

namespace {

// The answers of the 4-or-8-byte senders.
constexpr u32 kCommandAnswerSize = 8;
// The client identity's "EthernetAddress": up to this many bytes of the host value.
constexpr u32 kEthernetAddressSize = 256;

u32 ReadU32(const void *bytes) {
  u32 value;
  memcpy(&value, bytes, sizeof value);
  return value;
}

// A new block of the command followed by the two parts (an absent part counts
// as empty); *total receives its length. Null when memory runs out or the
// length does not fit a u32.
void *NewMessage(u32 command, const void *first, u32 firstLength, const void *second,
                 u32 secondLength, u32 *total) {
  if (!first) firstLength = 0;
  if (!second) secondLength = 0;
  u64 length = u64(sizeof command) + firstLength + secondLength;
  if (length > 0xFFFFFFFFu) return nullptr;
  u8 *message = static_cast<u8 *>(gCoreFunction->AllocateMemory(length));
  if (!message) return nullptr;
  memcpy(message, &command, sizeof command);
  if (firstLength) memcpy(message + sizeof command, first, firstLength);
  if (secondLength) memcpy(message + sizeof command + firstLength, second, secondLength);
  *total = u32(length);
  return message;
}

void FreeBlock(void *block) {
  if (block) gCoreFunction->FreeMemory(block);
}

// Sends the message and waits for its answer, again while the host is busy
// or the answer fills the room, at most kExchangeAttempts times in all.
// *answerLength receives the length the host reported.
i32 Exchange(Connection connection, const void *message, u32 length, void *answer, u32 room,
             u32 *answerLength) {
  i32 status = 0;
  for (u32 attempt = 0; attempt < kExchangeAttempts; ++attempt) {
    *answerLength = room;
    status = gCoreFunction->SendAndReceive(connection, message, length, answer, answerLength);
    if (status == kStatusHostBusy) continue;
    if (status == 0 && *answerLength >= kExchangeAnswerSize) continue;
    return status;
  }
  return status == 0 ? i32(kStatusBufferTooSmall) : status;
}

// Sends a built message without waiting for an answer, then frees it.
i32 SendBuilt(Connection connection, i32 built, const void *message, u32 length, void *toFree) {
  if (built != 0) return built;
  i32 status = gCoreFunction->SendData(connection, message, length);
  FreeBlock(toFree);
  return status;
}

// The exchange behind the dictionary senders: the answer buffer, the
// exchange, the held tree replaced by the answer's, and everything freed.
i32 ExchangeForDictionary(Connection connection, i32 built, const void *message, u32 length,
                          void *toFree, u32 *command, PlistNode **result) {
  if (built != 0) return built;
  char *answer = static_cast<char *>(gCoreFunction->AllocateMemory(kExchangeAnswerSize));
  if (!answer) {
    FreeBlock(toFree);
    return i32(kStatusOutOfResources);
  }
  u32 answerLength = 0;
  i32 status = Exchange(connection, message, length, answer, kExchangeAnswerSize, &answerLength);
  if (status == 0) {
    answer[answerLength] = 0;  // below kExchangeAnswerSize on success
    deletePlist(result);
    ExtractDictAndCommandFromResponse_EFI(answer, answerLength, result, command);
  }
  gCoreFunction->FreeMemory(answer);
  FreeBlock(toFree);
  return status;
}

}  // namespace

// ---- Reading answers ----------------------------------------------------------

void ExtractDictFromResponse_EFI(const char *text, u32 length, PlistNode **result) {
  if (!result) return;
  *result = nullptr;
  if (!text || length == 0) return;
  SetPlistStream(text, length);
  char *cursor = const_cast<char *>(text);  // the reader moves the cursor, never the text
  *result = createPlistFromStream(nullptr, &cursor, 0);
}

void ExtractDictAndFromResponseLoc(const char *text, u32 length, PlistNode **result) {
  ExtractDictFromResponse_EFI(text, length, result);
}

void ExtractDictAndCommandFromResponse_EFI(const char *answer, u32 length, PlistNode **result,
                                           u32 *command) {
  if (result) *result = nullptr;
  if (!command) return;
  *command = 0;
  if (!answer || length < sizeof *command) return;
  *command = ReadU32(answer);
  if (length - sizeof *command > sizeof *command)
    ExtractDictFromResponse_EFI(answer + sizeof *command, length - sizeof *command, result);
}

// ---- Client identity ----------------------------------------------------------

char *getEFI_plist(const char *version) {
  if (g->systemSerialNumber[0] == 0 || g->systemSerialNumber[0] == ' ')
    CopyToField(g->systemSerialNumber, "NoSystemSerial");
  if (g->logicBoardSerial[0] == 0) CopyToField(g->logicBoardSerial, "NoMLBSerial");
  char address[kEthernetAddressSize + 1];
  memset(address, 0, sizeof address);
  if (gCoreFunction->GetEnvironmentValue("mac-address", address, kEthernetAddressSize) != 0)
    address[0] = 0;

  // Key, value; in the order the peer reads them.
  const char *const entries[][2] = {
      {"JorvVersion", version ? version : ""},
      {"ProductName", "EFI"},
      {"EthernetAddress", address},
      {"ClientboardIDStr", g->boardId},
      {"ClienttModelIDStr", g->systemModel},
      {"ClientSystemSerialNumStr", g->systemSerialNumber},
      {"ClientMLBSerialNumStr", g->logicBoardSerial},
  };
  PlistNode *dict = create_root_dict_plist();
  if (!dict) return nullptr;
  for (const auto &entry : entries) {
    if (!addStringToDict(dict, entry[1], entry[0])) {
      deletePlist(&dict);
      return nullptr;
    }
  }
  u32 length = 0;
  char *text = buildPListStr(dict, &length);
  deletePlist(&dict);
  return text;
}

// ---- Building messages --------------------------------------------------------

void *combineCommandAndData(u32 command, const void *data, u32 *length) {
  if (!length) return nullptr;
  return NewMessage(command, data, *length, nullptr, 0, length);
}

void *combineCommandAnd2Data(u32 command, const void *data, u32 dataLength, const void *text,
                             u32 *textLength) {
  if (!textLength) return nullptr;
  return NewMessage(command, data, dataLength, text, *textLength, textLength);
}

i32 InitSend_plist(u32 command, PlistNode *dict, void **message, u32 *length, void **toFree) {
  return InitSendDictWithData(command, nullptr, 0, dict, message, length, toFree);
}

i32 InitSendData(u32 command, const void *data, u32 length, void **message, u32 *messageLength,
                 void **toFree) {
  return InitSendDictWithData(command, data, length, nullptr, message, messageLength, toFree);
}

i32 InitSendDictWithData(u32 command, const void *data, u32 length, PlistNode *dict, void **message,
                         u32 *messageLength, void **toFree) {
  *message = nullptr;
  *messageLength = 0;
  *toFree = nullptr;
  char *text = nullptr;
  u32 textLength = 0;
  if (dict) {
    text = buildPListStr(dict, &textLength);
    if (!text) return i32(kStatusOutOfResources);
  }
  u32 total = textLength;
  void *block = combineCommandAnd2Data(command, data, length, text, &total);
  FreeBlock(text);
  if (!block) return i32(kStatusOutOfResources);
  *message = block;
  *messageLength = total;
  *toFree = block;
  return 0;
}

// ---- Senders ------------------------------------------------------------------

i32 SendCommand(Connection connection, const u32 *command) {
  return gCoreFunction->SendData(connection, command, sizeof *command);
}

i32 SendDataDictionary_EFI(Connection connection, u32 command, PlistNode *dict) {
  void *message, *toFree;
  u32 length;
  i32 built = InitSend_plist(command, dict, &message, &length, &toFree);
  return SendBuilt(connection, built, message, length, toFree);
}

i32 SendDataCommand(Connection connection, u32 command, const void *data, u32 length) {
  void *message, *toFree;
  u32 messageLength;
  i32 built = InitSendData(command, data, length, &message, &messageLength, &toFree);
  return SendBuilt(connection, built, message, messageLength, toFree);
}

i32 SendCommandWithCommandResponse_EFI(Connection connection, u32 *command, u32 *value,
                                       u8 withValue) {
  const u32 message[2] = {*command, withValue ? *value : 0};
  return SendDataWithResponse(connection, message, nullptr,
                              withValue ? sizeof message : sizeof message[0], command, value,
                              withValue);
}

i32 SendCommandAndDictionaryWithCommandResponse_EFI(Connection connection, u32 *command,
                                                    PlistNode *dict, u32 *value) {
  void *message, *toFree;
  u32 length;
  i32 built = InitSend_plist(*command, dict, &message, &length, &toFree);
  if (built != 0) return built;
  return SendDataWithResponse(connection, message, toFree, length, command, value, 0);
}

i32 SendDataAndDictionaryWithCommandResponse_EFI(Connection connection, u32 *command,
                                                 const void *data, u32 length, PlistNode *dict,
                                                 u32 *value) {
  void *message, *toFree;
  u32 messageLength;
  i32 built = InitSendDictWithData(*command, data, length, dict, &message, &messageLength, &toFree);
  if (built != 0) return built;
  return SendDataWithResponse(connection, message, toFree, messageLength, command, value, 0);
}

i32 SendDataCommandWithCommandResponse_EFI(Connection connection, u32 *command, const void *data,
                                           u32 length, u32 *value) {
  void *message, *toFree;
  u32 messageLength;
  i32 built = InitSendData(*command, data, length, &message, &messageLength, &toFree);
  if (built != 0) return built;
  return SendDataWithResponse(connection, message, toFree, messageLength, command, value, 0);
}

i32 SendDataDictionaryWithDictResponse_EFI(Connection connection, u32 *command, PlistNode *dict,
                                           PlistNode **result) {
  void *message, *toFree;
  u32 length;
  i32 built = InitSend_plist(*command, dict, &message, &length, &toFree);
  return ExchangeForDictionary(connection, built, message, length, toFree, command, result);
}

i32 SendDataCommandWithDictResponse_EFI(Connection connection, u32 *command, const void *data,
                                        u32 length, PlistNode **result) {
  void *message, *toFree;
  u32 messageLength;
  i32 built = InitSendData(*command, data, length, &message, &messageLength, &toFree);
  return ExchangeForDictionary(connection, built, message, messageLength, toFree, command, result);
}

i32 SendCommandWithDictResponse_EFI(Connection connection, u32 *command, PlistNode **result) {
  const u32 message = *command;
  return ExchangeForDictionary(connection, 0, &message, sizeof message, nullptr, command, result);
}

i32 SendDataWithResponse(Connection connection, const void *message, void *toFree, u32 length,
                         u32 *command, u32 *value, u8 /*flag*/) {
  u8 answer[kCommandAnswerSize];
  u32 answerLength = 0;
  i32 status = Exchange(connection, message, length, answer, sizeof answer, &answerLength);
  if (status == 0) {
    if (answerLength == 8) {
      *command = ReadU32(answer);
      *value = ReadU32(answer + 4);
    } else if (answerLength == 4) {
      *command = 0;
      *value = ReadU32(answer);
    } else {
      *command = 0;
    }
  }
  FreeBlock(toFree);
  return status;
}

// ---- Status light -------------------------------------------------------------

void jorv_remote() {}
void TurnLEDsOff() {}
void TurnLEDsON_Num(u32) {}
void SetLED() {}
