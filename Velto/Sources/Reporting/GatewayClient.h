// Gateway client: the tool's side of the gateway protocol over the host's
// network-connection services. One network connection carries up to five
// gateway connections with up to five logs each; every request goes out of
// one fixed buffer, one message at a time.
#pragma once

#include "HostServices.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the gateway records are little-endian");

// Message types.
enum : u32 {
  kGatewayOpenConnection = 0,
  kGatewayCloseConnection = 1,
  kGatewayOpenLog = 2,
  kGatewayWriteLog = 3,
  kGatewayCloseLog = 4,
  kGatewayActivityLog = 5,
  kGatewayKeepAlive = 6,
  kGatewayDateTime = 7,
  kGatewayProfile = 15,
  kGatewayTestResultRecord = 16,
};

// Status codes of the client (the host's and the gateway's pass through).
enum : u32 {
  kGatewayTooManyLogs = 0x90000001,
  kGatewayTooManyConnections = 0x90000002,
  kGatewayNoLogDescriptor = 0x90000004,
  kGatewayUnknownConnection = 0x90000005,
  kGatewayUnknownLog = 0x90000006,
  kGatewayNotLaunched = 0x90000008,
  kGatewayNoServiceInfo = 0x90000009,
  kGatewayNoUnitProperties = 0x9000000A,
};

constexpr u32 kGatewayMaxConnections = 5;
constexpr u32 kGatewayMaxLogs = 5;
constexpr u32 kGatewayChunkSize = 20480;
constexpr u32 kGatewayHeaderSize = 280;
constexpr u32 kGatewayBufferSize = kGatewayHeaderSize + kGatewayChunkSize + 1;
constexpr u32 kGatewayLogKind = 2;
constexpr u32 kGatewayLogClosed = 0xFFFFFFFF;
constexpr u32 kGatewayReplyTimeoutMs = 8000;
constexpr u32 kGatewayUnitPropertiesSize = 304;
constexpr u32 kGatewayUnitIdentitySize = 196;  // the part of the unit properties the open carries
constexpr u32 kGatewayServiceInfoSize = 60;

struct GatewayLogDescriptor {
  u32 kind;    // always kGatewayLogKind
  u32 handle;  // kGatewayLogClosed until the gateway has opened the log
  char name[256];
};
static_assert(sizeof(GatewayLogDescriptor) == 264);
static_assert(offsetof(GatewayLogDescriptor, handle) == 4);
static_assert(offsetof(GatewayLogDescriptor, name) == 8);

// The request header; the payload follows it.
struct GatewayHeader {
  u32 type;
  u32 connectionId;  // 0 in the open request
  GatewayLogDescriptor log;
  u32 sequence;
  u32 payloadLength;
};
static_assert(sizeof(GatewayHeader) == kGatewayHeaderSize);
static_assert(offsetof(GatewayHeader, connectionId) == 4);
static_assert(offsetof(GatewayHeader, log) == 8);
static_assert(offsetof(GatewayHeader, sequence) == 272);
static_assert(offsetof(GatewayHeader, payloadLength) == 276);

struct GatewayReply {
  u32 reserved1;
  u32 handle;  // connection id (open) or log handle (open log)
  u32 status;
  u16 dateTime[7];  // year, month, day, hour, minute, second, and the DateTime's seventh field
  u16 reserved2;
};
static_assert(sizeof(GatewayReply) == 28);
static_assert(offsetof(GatewayReply, handle) == 4);
static_assert(offsetof(GatewayReply, status) == 8);
static_assert(offsetof(GatewayReply, dateTime) == 12);

struct GatewayToolInfo {
  char name[32];
  char version[20];
};
static_assert(sizeof(GatewayToolInfo) == 52);
static_assert(offsetof(GatewayToolInfo, version) == 32);

// Payload of the open request: the tool, then the unit's identity as the host gave it.
struct GatewayOpenPayload {
  GatewayToolInfo tool;
  u8 unitIdentity[kGatewayUnitIdentitySize];
};
static_assert(sizeof(GatewayOpenPayload) == 248);
static_assert(offsetof(GatewayOpenPayload, unitIdentity) == 52);

// The host value "service-info".
struct ServiceInfo {
  u8 reserved[16];
  char address[6];
  u16 port;
  char service[36];
};
static_assert(sizeof(ServiceInfo) == kGatewayServiceInfoSize);
static_assert(offsetof(ServiceInfo, address) == 16);
static_assert(offsetof(ServiceInfo, port) == 22);
static_assert(offsetof(ServiceInfo, service) == 24);

struct GatewayServiceDescriptor {
  char address[64];
  char service[64];
  u32 port;
};

// One entry of the connection monitor.
struct GatewayConnection {
  u32 id;  // 0: entry free
  u32 sequence;
  u32 openLogCount;
  u8 logOpen[kGatewayMaxLogs];
  char toolName[32];
  char toolVersion[20];
  GatewayLogDescriptor logs[kGatewayMaxLogs];
};

// A failed test as the gateway receives it; every field a NUL-padded text.
struct GatewayTestResult {
  char package[30];
  char location[30];
  char serial[30];
  char testName[40];
  char testId[10];
  char resultCode[20];
};
static_assert(sizeof(GatewayTestResult) == 160);
static_assert(offsetof(GatewayTestResult, location) == 30);
static_assert(offsetof(GatewayTestResult, serial) == 60);
static_assert(offsetof(GatewayTestResult, testName) == 90);
static_assert(offsetof(GatewayTestResult, testId) == 130);
static_assert(offsetof(GatewayTestResult, resultCode) == 140);

// Client state.
extern u8 *gLogMessage;  // the one request buffer, kGatewayBufferSize bytes
extern Connection gSCRef;
extern GatewayServiceDescriptor sServiceDescriptor;
extern u32 gGatewayLaunched;
extern u32 gConnectionCounter;
extern GatewayConnection gConnectionMonitor[kGatewayMaxConnections];
extern u8 gTimeoutErr;
extern u8 gIsDoingGatewayWrite;
extern u8 gUnitProperties[kGatewayUnitPropertiesSize];

// Reads the host values, allocates the request buffer and opens the network
// connection when needed. Returns 0, 0x80000012 once time-outs switched the
// client off, 0x90000002, 0x9000000A, 0x90000008,
// 0x80000009, 0x90000009 or -10000.
i32 Hux_SetupGatewayConnection();

// Opens a gateway connection that identifies the tool and the unit; the
// gateway's id goes to *connectionId. Returns the set-up's status, the host's
// exchange status, or the gateway's reply status.
i32 Hux_OpenGatewayConnection(const GatewayToolInfo *tool, u32 *connectionId);

// Closes the connection's open logs, then the connection. The network
// connection stays open; the request buffer is freed with the last connection.
i32 Hux_CloseGatewayConnection(u32 connectionId);

// Starts a descriptor: kind 2, no handle, the name copied.
void Hux_InitLogInfo(GatewayLogDescriptor *log, const char *name);

// Opens the log on the connection; on success its handle is in *log.
// Returns 0x90000005, 0x90000001, 0x80000012, or the send's status.
i32 Hux_LogOpen(u32 connectionId, GatewayLogDescriptor *log);

// Sends the text with its NUL to the log (a null text as no payload).
i32 Hux_LogWrite(u32 connectionId, GatewayLogDescriptor *log, const char *text);

i32 Hux_LogClose(u32 connectionId, GatewayLogDescriptor *log);

// Sends the text to the connection's activity log (no log descriptor).
i32 Hux_ActivityLogWrite(u32 connectionId, const char *text);

// Sends the diagnostics profile text with its NUL to the log.
i32 Hux_SendProfile(u32 connectionId, GatewayLogDescriptor *log, const char *text);

// Sends one failed test's record to the log.
i32 Hux_SendTestResult(u32 connectionId, GatewayLogDescriptor *log,
                       const GatewayTestResult *record);

// Keep-alive, sent without a reply. Returns 0 unless the connection is
// unknown or the send timed out twice.
i32 Hux_TouchGatewayConnection(u32 connectionId);

// Asks the gateway for its date and time. Returns the reply's status or the
// host's exchange status; *out is written only when the exchange succeeded.
i32 Hux_GetGatewayDateTimeStamp(u32 connectionId, DateTime *out);

// The status of GetEnvironmentValue.
i32 Hux_ENV_Get(const char *name, void *buffer, u32 size);
