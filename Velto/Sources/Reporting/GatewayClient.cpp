// Gateway client: connections, logs, chunked sends, time-outs and retries.
#include "GatewayClient.h"

#include "TextFields.h"

// Builds each gateway request in one shared buffer, a header followed by a payload, and sends it
// over one network connection that all gateway connections share. Hux_OpenGatewayConnection runs
// the set-up, gets an id from the gateway and books it in gConnectionMonitor; later requests look
// that id up first. Log, profile and record sends go through _Hux_LogMsg, are cut into chunks and
// sent one message at a time, while keep-alive, date and close requests are a bare header. Logs
// are opened after their connection, and closing the last connection frees the buffer.
u8 *gLogMessage;
Connection gSCRef;
GatewayServiceDescriptor sServiceDescriptor;
// While this is 0, the send, keep-alive, date and close-connection requests that reach its check
// return 0 without sending, so callers need no special case for a run without a gateway.
u32 gGatewayLaunched;
// Goes up for each opened connection and down for each closed one; 0 makes the next set-up read
// the unit properties again and reset the monitor.
u32 gConnectionCounter;
GatewayConnection gConnectionMonitor[kGatewayMaxConnections];
// Set once a request has timed out on all its tries. Nothing in this file clears it, so later
// requests return kStatusTimeout instead of waiting through the retries again.
u8 gTimeoutErr;
u8 gIsDoingGatewayWrite;
u8 gUnitProperties[kGatewayUnitPropertiesSize];

namespace {

constexpr u32 kSendTries = 3;       // a request that times out is sent twice more
constexpr u32 kKeepAliveTries = 2;  // a keep-alive once more
constexpr u32 kLaunchValueSize = 6;

// Overlays the start of gLogMessage, so the buffer must be allocated before this is used.
GatewayHeader *header() { return reinterpret_cast<GatewayHeader *>(gLogMessage); }
u8 *payloadArea() { return gLogMessage + kGatewayHeaderSize; }

void zeroBytes(void *block, u32 size) { memset(block, 0, size); }
void copyBytes(void *to, const void *from, u32 size) { memcpy(to, from, size); }

// Copies a text that lies within sourceSize bytes into a field of fieldSize bytes.
void copyField(char *field, u64 fieldSize, const char *source, u64 sourceSize) {
  // The smaller bound wins, so neither side is overrun: a 16-byte source and a 64-byte field give
  // a limit of 17, which is 16 characters and the terminator.
  CopyToField(field, fieldSize < sourceSize + 1 ? fieldSize : sourceSize + 1, source);
}

// Decides whether a chunk that starts with NUL may be sent as a bare header; for other types a
// leading zero is real data.
bool isTextType(u32 type) {
  return type == kGatewayWriteLog || type == kGatewayActivityLog || type == kGatewayProfile;
}

// Messages of these types each take a new sequence number. Opening and closing a log reuse the
// current one.
bool isSequencedType(u32 type) { return isTextType(type) || type == kGatewayTestResultRecord; }

// These requests are refused without a descriptor; an open also writes the gateway's handle back
// into it.
bool needsLog(u32 type) {
  return type == kGatewayOpenLog || type == kGatewayWriteLog || type == kGatewayCloseLog;
}

// Index of the monitor entry of an id, or -1. Id 0 marks a free entry and is never known.
i32 findConnection(u32 connectionId) {
  if (connectionId == 0) return -1;
  for (u32 i = 0; i < kGatewayMaxConnections; ++i)
    if (gConnectionMonitor[i].id == connectionId) return i32(i);
  return -1;
}

i32 findFreeConnection() {
  for (u32 i = 0; i < kGatewayMaxConnections; ++i)
    if (gConnectionMonitor[i].id == 0) return i32(i);
  return -1;
}

// One message of `length` bytes from the request buffer, with or without a
// reply. The buffer and the network connection are checked before each send.
i32 transmit(u32 length, GatewayReply *reply) {
  if (!gLogMessage) return i32(kStatusOutOfResources);
  if (!gSCRef) return kStatusNoGateway;
  gIsDoingGatewayWrite = 1;
  // Passed by address with the room available for the reply; the length that comes back is not
  // examined.
  u32 replyLength = sizeof(GatewayReply);
  i32 status = reply
                   ? gCoreFunction->SendAndReceive(gSCRef, gLogMessage, length, reply, &replyLength)
                   : gCoreFunction->SendData(gSCRef, gLogMessage, length);
  gIsDoingGatewayWrite = 0;
  return status;
}

// Zeroes the header and sets the fields every request carries.
void startHeader(u32 type, u32 connectionId, bool withLogKind) {
  // The buffer still holds the previous request, so any header field not set afterwards goes out
  // as zero. The payload area is left as it was.
  zeroBytes(gLogMessage, kGatewayHeaderSize);
  header()->type = type;
  header()->connectionId = connectionId;
  if (withLogKind) header()->log.kind = kGatewayLogKind;
}

// Positive and internal to this file: callers of checkLiveConnection turn it into 0 before
// returning.
constexpr i32 kNotLaunched = 1;  // the request reports success without being sent

// The checks of a request that needs a live connection, in their order.
i32 checkLiveConnection(u32 connectionId, i32 *index) {
  if (!gGatewayLaunched) return kNotLaunched;
  if (!gSCRef) return kStatusNoGateway;
  *index = findConnection(connectionId);
  if (*index < 0) return i32(kGatewayUnknownConnection);
  if (gTimeoutErr) return i32(kStatusTimeout);
  return 0;
}

// One header-only request of the connection, exchanged once.
i32 exchangeHeader(u32 type, u32 connectionId, GatewayReply *reply) {
  // Sent without a retry, and a time-out here does not set gTimeoutErr. The zeroed reply keeps
  // stale stack bytes from being read as an answer.
  if (!gLogMessage) return i32(kStatusOutOfResources);
  startHeader(type, connectionId, true);
  zeroBytes(reply, sizeof *reply);
  return transmit(kGatewayHeaderSize, reply);
}

i32 _Hux_Reconnect() {
  if (gSCRef) gCoreFunction->CloseConnection(gSCRef);
  // The result replaces gSCRef even when it is null, so after a failed reconnect later sends stop
  // with kStatusNoGateway rather than use the closed connection.
  gSCRef = gCoreFunction->OpenConnection(sServiceDescriptor.address, sServiceDescriptor.port,
                                         sServiceDescriptor.service);
  if (!gSCRef) return kStatusNoGateway;
  gCoreFunction->SetConnectionTimeout(gSCRef, kGatewayReplyTimeoutMs);
  return 0;
}

void _Hux_InitGatewayConnectionMonitor() {
  for (u32 i = 0; i < kGatewayMaxConnections; ++i) {
    GatewayConnection &entry = gConnectionMonitor[i];
    // Clearing the id is what frees the entry. The sequence and log descriptors stay, because
    // opening a connection zeroes the whole entry.
    entry.id = 0;
    entry.openLogCount = 0;
    zeroBytes(entry.logOpen, sizeof entry.logOpen);
    entry.toolName[0] = 0;
    entry.toolVersion[0] = 0;
  }
}

i32 _Hux_GetConnectionIndex(u32 connectionId, u32 *index) {
  i32 found = findConnection(connectionId);
  if (found < 0) return i32(kGatewayUnknownConnection);
  *index = u32(found);
  return 0;
}

i32 _Hux_GetConnectionSequence(u32 connectionId, u32 *sequence) {
  u32 index;
  i32 status = _Hux_GetConnectionIndex(connectionId, &index);
  if (status) return status;
  *sequence = gConnectionMonitor[index].sequence;
  return 0;
}

// Takes a monitor index, not a connection id, and must run before the chunk is built, since the
// chunk reads the current value into its header.
void _Hux_AugmentConnectionSequence(u32 index) { ++gConnectionMonitor[index].sequence; }

i32 _Hux_GetLogIndex(u32 connectionIndex, const GatewayLogDescriptor *log, u32 *logIndex) {
  const GatewayConnection &entry = gConnectionMonitor[connectionIndex];
  for (u32 i = 0; i < kGatewayMaxLogs; ++i) {
    // Logs are matched by name and not by handle, and closed places are skipped because their old
    // names are still there. If two open logs share a name, the first is found.
    if (entry.logOpen[i] &&
        gCoreFunction->CompareStringsN(entry.logs[i].name, log->name, sizeof log->name) == 0) {
      *logIndex = i;
      return 0;
    }
  }
  return i32(kGatewayUnknownLog);
}

// Books a log the gateway has opened into the first free place of its connection.
i32 recordOpenedLog(u32 connectionId, const GatewayLogDescriptor *log) {
  u32 index;
  i32 status = _Hux_GetConnectionIndex(connectionId, &index);
  if (status) return status;
  GatewayConnection &entry = gConnectionMonitor[index];
  for (u32 i = 0; i < kGatewayMaxLogs; ++i) {
    if (!entry.logOpen[i]) {
      // The monitor keeps its own copy, handle included, so the connection can close its logs
      // later without the caller's descriptor.
      copyBytes(&entry.logs[i], log, sizeof *log);
      entry.logs[i].kind = kGatewayLogKind;
      entry.logOpen[i] = 1;
      ++entry.openLogCount;
      return 0;
    }
  }
  return i32(kGatewayTooManyLogs);
}

i32 recordClosedLog(u32 connectionId, const GatewayLogDescriptor *log) {
  u32 index, logIndex;
  i32 status = _Hux_GetConnectionIndex(connectionId, &index);
  if (status) return status;
  status = _Hux_GetLogIndex(index, log, &logIndex);
  if (status) return status;
  GatewayConnection &entry = gConnectionMonitor[index];
  entry.logOpen[logIndex] = 0;
  // The check keeps the unsigned count from wrapping below 0.
  if (entry.openLogCount) --entry.openLogCount;
  return 0;
}

// Sends one message; a time-out is retried, and the last one switches the client off.
i32 _Hux_LogMsgWriteChunk(u32 connectionId, GatewayLogDescriptor *log, u32 type, const u8 *chunk,
                          u32 length) {
  u32 sequence;
  i32 status = _Hux_GetConnectionSequence(connectionId, &sequence);
  if (status) return status;
  if (!gLogMessage) return i32(kStatusOutOfResources);
  if (!log && needsLog(type)) return i32(kGatewayNoLogDescriptor);

  // The extra byte leaves a zero after the payload in the buffer, even when a chunk ends in the
  // middle of a text. It is not counted in the length sent.
  zeroBytes(gLogMessage, kGatewayHeaderSize + length + 1);
  GatewayReply reply;
  zeroBytes(&reply, sizeof reply);
  if (log) {
    copyBytes(&header()->log, log, sizeof *log);
    header()->log.kind = kGatewayLogKind;
  }
  header()->connectionId = connectionId;
  header()->sequence = sequence;
  header()->type = type;

  // A lone trailing NUL of a text goes out as a header-only message; a binary
  // record is sent whole whatever its first byte.
  u32 messageLength = kGatewayHeaderSize;
  // A text of exactly kGatewayChunkSize characters has a length one larger with its NUL, so its
  // second chunk is that NUL alone and goes out as a header with payloadLength 0. An empty text is
  // sent the same way.
  if (length && chunk && (chunk[0] || !isTextType(type))) {
    copyBytes(payloadArea(), chunk, length);
    header()->payloadLength = length;
    messageLength += length;
  }

  // Each try sends the same bytes with the same sequence number. Success or any error other than a
  // time-out ends the loop at once.
  for (u32 attempt = 0; attempt < kSendTries; ++attempt) {
    status = transmit(messageLength, &reply);
    if (u32(status) != kStatusTimeout) break;
  }
  if (u32(status) == kStatusTimeout) {
    gTimeoutErr = 1;
    return i32(kStatusTimeout);
  }
  if (status) return status;

  // Two results are kept apart: the status above tells whether the exchange worked, this one what
  // the gateway answered. The monitor changes only when both are 0.
  status = i32(reply.status);
  if (status) return status;
  if (type == kGatewayOpenLog) {
    // Must come before the booking, which copies the descriptor together with this handle.
    log->handle = reply.handle;
    return recordOpenedLog(connectionId, log);
  }
  if (type == kGatewayCloseLog) return recordClosedLog(connectionId, log);
  return 0;
}

// Cuts the payload into chunks of kGatewayChunkSize bytes. sequenceIndex is the
// monitor entry whose sequence goes up before each chunk, or -1.
i32 _Hux_LogWriteAllChunks(u32 connectionId, GatewayLogDescriptor *log, u32 type, const u8 *payload,
                           u32 length, i32 sequenceIndex) {
  u32 offset = 0;
  i32 status = 0;
  // The body runs before the test because opening and closing a log have length 0 and still need
  // their one message.
  do {
    // A length of two full chunks plus 10 bytes is sent as full, full and 10. The offset never
    // passes the length, so the subtraction cannot wrap.
    u32 chunk = length - offset < kGatewayChunkSize ? length - offset : kGatewayChunkSize;
    // The number goes up even if the send then fails. An opened connection starts at 0, so its
    // first sequenced message carries 1.
    if (sequenceIndex >= 0) _Hux_AugmentConnectionSequence(u32(sequenceIndex));
    status =
        _Hux_LogMsgWriteChunk(connectionId, log, type, payload ? payload + offset : nullptr, chunk);
    offset += chunk;
    if (gTimeoutErr) return i32(kStatusTimeout);
  } while (status == 0 && offset < length);
  return status;
}

// The common send of the log and record messages.
i32 _Hux_LogMsg(u32 connectionId, GatewayLogDescriptor *log, u32 type, const void *payload,
                u32 length) {
  if (!gGatewayLaunched) return 0;
  if (!gSCRef) return kStatusNoGateway;
  i32 sequenceIndex = -1;
  // Log opens and closes skip this block; their connection is looked up when the chunk is built,
  // and their public functions test gTimeoutErr themselves.
  if (isSequencedType(type)) {
    u32 index;
    i32 status = _Hux_GetConnectionIndex(connectionId, &index);
    if (status) return status;
    if (gTimeoutErr) return i32(kStatusTimeout);
    sequenceIndex = i32(index);
  }
  return _Hux_LogWriteAllChunks(connectionId, log, type, static_cast<const u8 *>(payload), length,
                                sequenceIndex);
}

// A text goes out with its NUL; a null text as no payload.
u32 textLength(const char *text) { return text ? u32(gCoreFunction->StringLength(text)) + 1 : 0; }

}  // namespace

i32 Hux_ENV_Get(const char *name, void *buffer, u32 size) {
  return gCoreFunction->GetEnvironmentValue(name, buffer, size);
}

// Needed before any request, and run by each Hux_OpenGatewayConnection. The environment values for
// launch and service are read every time, while an existing buffer and network connection are
// kept.
i32 Hux_SetupGatewayConnection() {
  // A client switched off by time-outs opens nothing more.
  if (gTimeoutErr) return i32(kStatusTimeout);
  if (gConnectionCounter >= kGatewayMaxConnections) return i32(kGatewayTooManyConnections);
  // Only the first connection may reset the monitor; doing it later would forget connections that
  // are still open.
  if (gConnectionCounter == 0) {
    if (Hux_ENV_Get("uut-properties", gUnitProperties, sizeof gUnitProperties))
      return i32(kGatewayNoUnitProperties);
    _Hux_InitGatewayConnectionMonitor();
  }

  char launch[kLaunchValueSize];
  // Only the success of the read counts; the value itself is not looked at.
  if (Hux_ENV_Get("gateway-launch", launch, sizeof launch)) return i32(kGatewayNotLaunched);
  gGatewayLaunched = 1;

  if (!gLogMessage) {
    gLogMessage = static_cast<u8 *>(gCoreFunction->AllocateMemory(kGatewayBufferSize));
    if (!gLogMessage) return i32(kStatusOutOfResources);
  }
  zeroBytes(gLogMessage, kGatewayBufferSize);

  zeroBytes(&sServiceDescriptor, sizeof sServiceDescriptor);
  u8 info[kGatewayServiceInfoSize];
  zeroBytes(info, sizeof info);
  if (Hux_ENV_Get("service-info", info, sizeof info)) return i32(kGatewayNoServiceInfo);
  // The address runs to its first zero byte, but never past the record.
  constexpr u32 kAddressOffset = offsetof(ServiceInfo, address);
  constexpr u32 kServiceOffset = offsetof(ServiceInfo, service);
  copyField(sServiceDescriptor.address, sizeof sServiceDescriptor.address,
            reinterpret_cast<const char *>(info + kAddressOffset), sizeof info - kAddressOffset);
  copyField(sServiceDescriptor.service, sizeof sServiceDescriptor.service,
            reinterpret_cast<const char *>(info + kServiceOffset), sizeof info - kServiceOffset);
  u16 port;
  // Copied as bytes because info is a plain byte array with no promised alignment for a u16.
  copyBytes(&port, info + offsetof(ServiceInfo, port), sizeof port);
  sServiceDescriptor.port = port;

  // Closing gateway connections leaves gSCRef open, so a later set-up finds it here and reuses it.
  if (!gSCRef) {
    gSCRef = gCoreFunction->OpenConnection(sServiceDescriptor.address, sServiceDescriptor.port,
                                           sServiceDescriptor.service);
    if (!gSCRef) return kStatusNoGateway;
  }
  return 0;
}

i32 Hux_OpenGatewayConnection(const GatewayToolInfo *tool, u32 *connectionId) {
  i32 status = Hux_SetupGatewayConnection();
  if (status) return status;
  // A place is found before anything is sent, so an id the gateway hands out can be recorded.
  i32 slot = findFreeConnection();
  if (slot < 0) return i32(kGatewayTooManyConnections);

  startHeader(kGatewayOpenConnection, 0, true);
  GatewayOpenPayload *payload = reinterpret_cast<GatewayOpenPayload *>(payloadArea());
  // startHeader clears only the header; without this, bytes of an earlier message would go out in
  // unused parts of the payload.
  zeroBytes(payload, sizeof *payload);
  if (tool) {
    copyField(payload->tool.name, sizeof payload->tool.name, tool->name, sizeof tool->name);
    copyField(payload->tool.version, sizeof payload->tool.version, tool->version,
              sizeof tool->version);
  }
  copyBytes(payload->unitIdentity, gUnitProperties, kGatewayUnitIdentitySize);
  header()->payloadLength = sizeof *payload;
  constexpr u32 kLength = kGatewayHeaderSize + sizeof(GatewayOpenPayload);

  gCoreFunction->SetConnectionTimeout(gSCRef, kGatewayReplyTimeoutMs);
  GatewayReply reply;
  zeroBytes(&reply, sizeof reply);
  status = transmit(kLength, &reply);
  // This one status leads to a new network connection and a single resend. The request still
  // stands in gLogMessage, so only the reply is cleared.
  if (u32(status) == kStatusBufferTooSmall) {
    status = _Hux_Reconnect();
    if (status) return status;
    zeroBytes(&reply, sizeof reply);
    status = transmit(kLength, &reply);
  }
  if (status) return status;
  if (reply.status) return i32(reply.status);
  // Id 0 marks a free monitor entry: a gateway that answers it has not opened anything.
  if (reply.handle == 0) return i32(kGatewayUnknownConnection);

  GatewayConnection &entry = gConnectionMonitor[slot];
  zeroBytes(&entry, sizeof entry);
  entry.id = reply.handle;
  // Taken from the request rather than from tool, which may be null; the names are then empty.
  copyField(entry.toolName, sizeof entry.toolName, payload->tool.name, sizeof payload->tool.name);
  copyField(entry.toolVersion, sizeof entry.toolVersion, payload->tool.version,
            sizeof payload->tool.version);
  ++gConnectionCounter;
  *connectionId = reply.handle;
  return 0;
}

void Hux_InitLogInfo(GatewayLogDescriptor *log, const char *name) {
  zeroBytes(log, sizeof *log);
  log->kind = kGatewayLogKind;
  // Marks the descriptor as not open until a successful Hux_LogOpen stores the gateway's handle;
  // DataLog.cpp tests for this value before it writes.
  log->handle = kGatewayLogClosed;
  CopyToField(log->name, name);
}

i32 Hux_LogOpen(u32 connectionId, GatewayLogDescriptor *log) {
  u32 index;
  i32 status = _Hux_GetConnectionIndex(connectionId, &index);
  if (status) return status;
  // Checked before sending, since a log the gateway had already opened could not be booked in a
  // full entry.
  if (gConnectionMonitor[index].openLogCount >= kGatewayMaxLogs) return i32(kGatewayTooManyLogs);
  if (gTimeoutErr) return i32(kStatusTimeout);
  return _Hux_LogMsg(connectionId, log, kGatewayOpenLog, nullptr, 0);
}

i32 Hux_LogWrite(u32 connectionId, GatewayLogDescriptor *log, const char *text) {
  return _Hux_LogMsg(connectionId, log, kGatewayWriteLog, text, textLength(text));
}

i32 Hux_LogClose(u32 connectionId, GatewayLogDescriptor *log) {
  if (gTimeoutErr) return i32(kStatusTimeout);
  return _Hux_LogMsg(connectionId, log, kGatewayCloseLog, nullptr, 0);
}

i32 Hux_ActivityLogWrite(u32 connectionId, const char *text) {
  // No descriptor is passed, so the log part of the header stays zero.
  return _Hux_LogMsg(connectionId, nullptr, kGatewayActivityLog, text, textLength(text));
}

i32 Hux_SendProfile(u32 connectionId, GatewayLogDescriptor *log, const char *text) {
  return _Hux_LogMsg(connectionId, log, kGatewayProfile, text, textLength(text));
}

i32 Hux_SendTestResult(u32 connectionId, GatewayLogDescriptor *log,
                       const GatewayTestResult *record) {
  // The record is sent as raw bytes of the struct, so its layout is what the gateway receives. A
  // null record becomes a message without payload.
  return _Hux_LogMsg(connectionId, log, kGatewayTestResultRecord, record,
                     record ? u32(sizeof *record) : 0);
}

i32 Hux_TouchGatewayConnection(u32 connectionId) {
  if (!gGatewayLaunched) return 0;
  if (findConnection(connectionId) < 0) return i32(kGatewayUnknownConnection);
  if (gTimeoutErr) return i32(kStatusTimeout);
  if (!gLogMessage) return i32(kStatusOutOfResources);
  startHeader(kGatewayKeepAlive, connectionId, false);
  i32 status = 0;
  for (u32 attempt = 0; attempt < kKeepAliveTries; ++attempt) {
    status = transmit(kGatewayHeaderSize, nullptr);
    // Any outcome but a time-out returns 0, other send errors included; only two time-outs in a
    // row switch the client off.
    if (u32(status) != kStatusTimeout) return 0;
  }
  gTimeoutErr = 1;
  return i32(kStatusTimeout);
}

i32 Hux_GetGatewayDateTimeStamp(u32 connectionId, DateTime *out) {
  i32 index;
  i32 status = checkLiveConnection(connectionId, &index);
  // Returns 0 with out untouched when no gateway was launched, so a caller cannot take 0 as proof
  // that the time was filled in.
  if (status) return status == kNotLaunched ? 0 : status;
  GatewayReply reply;
  status = exchangeHeader(kGatewayDateTime, connectionId, &reply);
  if (status) return status;
  // The fields are filled before the gateway's own status is returned, so they are written even if
  // that status is an error.
  out->year = reply.dateTime[0];
  out->month = reply.dateTime[1];
  out->day = reply.dateTime[2];
  out->hour = reply.dateTime[3];
  out->minute = reply.dateTime[4];
  out->second = reply.dateTime[5];
  out->reserved1 = reply.dateTime[6];
  return i32(reply.status);
}

i32 Hux_CloseGatewayConnection(u32 connectionId) {
  i32 index;
  i32 status = checkLiveConnection(connectionId, &index);
  if (status) return status == kNotLaunched ? 0 : status;

  GatewayConnection &entry = gConnectionMonitor[index];
  for (u32 i = 0; i < kGatewayMaxLogs; ++i) {
    if (!entry.logOpen[i]) continue;
    // Uses the monitor's copy of the descriptor; a successful close clears logOpen through
    // recordClosedLog.
    status = Hux_LogClose(connectionId, &entry.logs[i]);
    if (entry.logOpen[i]) {  // the close failed: the log is given up all the same
      entry.logOpen[i] = 0;
      if (entry.openLogCount) --entry.openLogCount;
    }
    // The connection stays booked when a log close fails. With three logs open and the second
    // failing, the first two are dropped and, unless it was a time-out, another call goes on with
    // the third.
    if (status) return status;
  }

  GatewayReply reply;
  status = exchangeHeader(kGatewayCloseConnection, connectionId, &reply);
  if (status) return status;
  // Once the exchange has worked the entry is freed, whatever status the gateway answered.
  entry.id = 0;
  if (gConnectionCounter) --gConnectionCounter;
  if (gConnectionCounter == 0) {
    gCoreFunction->FreeMemory(gLogMessage);
    // The null makes later sends stop with kStatusOutOfResources and the next set-up allocate a
    // new buffer.
    gLogMessage = nullptr;
  }
  return i32(reply.status);
}
