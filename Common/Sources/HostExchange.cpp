// The client side of the host command exchange; the senders join it later.
#include "HostExchange.h"

void ExtractDictFromResponse_EFI(const char *text, u32 length, PlistNode **result) {
  if (!result) return;
  *result = nullptr;
  if (!text) return;
  SetPlistStream(text, length);
  char *cursor = const_cast<char *>(text);  // the reader moves the cursor, never the text
  *result = createPlistFromStream(nullptr, &cursor, 0);
}
