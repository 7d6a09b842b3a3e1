// The engine's errors: the numbered codes with their messages, the process-wide
// error context and EKluisEngineError, the one exception every engine failure
// reaches its caller as. Thread-safe: the context is guarded by one lock.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/zylError.h"

// Codes are category * 256 + number.
constexpr uint16_t KLUIS_NONE = 0;
constexpr uint16_t KLUIS_BOF = 8705;
constexpr uint16_t KLUIS_EOF = 8706;
constexpr uint16_t KLUIS_KEYORRECDELETED = 8708;
constexpr uint16_t KLUIS_NOCURRREC = 8709;
constexpr uint16_t KLUIS_RECNOTFOUND = 8710;
constexpr uint16_t KLUIS_ENDOFBLOB = 8711;
constexpr uint16_t KLUIS_HEADERCORRUPT = 8961;
constexpr uint16_t KLUIS_FILECORRUPT = 8962;
constexpr uint16_t KLUIS_MEMOCORRUPT = 8963;
constexpr uint16_t KLUIS_INDEXCORRUPT = 8965;
constexpr uint16_t KLUIS_READERR = 9217;
constexpr uint16_t KLUIS_WRITEERR = 9218;
constexpr uint16_t KLUIS_FILEDELETEFAIL = 9220;
constexpr uint16_t KLUIS_FILENOACCESS = 9221;
// A commit that went through (past its commit point) whose last syncs the
// disk did not confirm: the transaction is committed, a power loss may not
// have found it on the disk. Callers treat their work as done.
constexpr uint16_t KLUIS_COMMITNOTDURABLE = 9232;
constexpr uint16_t KLUIS_RECTOOBIG = 9477;
constexpr uint16_t KLUIS_TABLEFULL = 9479;
constexpr uint16_t KLUIS_INTERNALLIMIT = 9482;
constexpr uint16_t KLUIS_INDEXLIMIT = 9487;
constexpr uint16_t KLUIS_FLDLIMIT = 9492;
constexpr uint16_t KLUIS_OPENBLOBLIMIT = 9494;
constexpr uint16_t KLUIS_BLOBLIMIT = 9498;
constexpr uint16_t KLUIS_KEYVIOL = 9729;
constexpr uint16_t KLUIS_MINVALERR = 9730;
constexpr uint16_t KLUIS_MAXVALERR = 9731;
constexpr uint16_t KLUIS_REQDERR = 9732;
constexpr uint16_t KLUIS_RESTRUCTURELOSS = 9733;
constexpr uint16_t KLUIS_OUTOFRANGE = 9985;
constexpr uint16_t KLUIS_PRIMARYKEYREDEFINE = 9993;
constexpr uint16_t KLUIS_INVALIDBLOBOFFSET = 9998;
constexpr uint16_t KLUIS_INVALIDFLDTYPE = 10000;
constexpr uint16_t KLUIS_INVALIDVCHKSTRUCT = 10006;
constexpr uint16_t KLUIS_INDEXNAMEREQUIRED = 10010;
constexpr uint16_t KLUIS_INVALIDPASSWORD = 10015;
constexpr uint16_t KLUIS_INVALIDINDEXNAME = 10022;
constexpr uint16_t KLUIS_INVALIDIDXDESC = 10023;
constexpr uint16_t KLUIS_INVALIDKEY = 10026;
constexpr uint16_t KLUIS_INDEXEXISTS = 10027;
constexpr uint16_t KLUIS_INVALIDBLOBLEN = 10029;
constexpr uint16_t KLUIS_INVALIDBLOBHANDLE = 10030;
constexpr uint16_t KLUIS_TABLEOPEN = 10031;
constexpr uint16_t KLUIS_INVALIDFIELDNAME = 10038;
constexpr uint16_t KLUIS_NOSUCHFILTER = 10050;
constexpr uint16_t KLUIS_INVALIDFILTER = 10051;
constexpr uint16_t KLUIS_INVALIDINDEXDELETE = 10055;
constexpr uint16_t KLUIS_LOCKED = 10241;
constexpr uint16_t KLUIS_UNLOCKFAILED = 10242;
constexpr uint16_t KLUIS_LOCKTIMEOUT = 10249;
constexpr uint16_t KLUIS_NEEDEXCLACCESS = 10253;
constexpr uint16_t KLUIS_RECLOCKFAILED = 10258;
constexpr uint16_t KLUIS_NOTSUFFTABLERIGHTS = 10498;
constexpr uint16_t KLUIS_NOTABLOB = 10753;
constexpr uint16_t KLUIS_NOTINITIALIZED = 10758;
constexpr uint16_t KLUIS_OSENOENT = 11010;
constexpr uint16_t KLUIS_OSEMFILE = 11012;
constexpr uint16_t KLUIS_OSEACCES = 11013;
constexpr uint16_t KLUIS_OSEBADF = 11014;
constexpr uint16_t KLUIS_OSENOMEM = 11016;
constexpr uint16_t KLUIS_OSEINVMEM = 11017;
constexpr uint16_t KLUIS_OSENODEV = 11023;
constexpr uint16_t KLUIS_OSENOTSAM = 11025;
constexpr uint16_t KLUIS_OSUNKNOWN = 11047;
constexpr uint16_t KLUIS_REMOTECOMMLOST = 11276;
constexpr uint16_t KLUIS_REMOTEUNKNOWN = 11279;
constexpr uint16_t KLUIS_REMOTECONNECT = 11280;
constexpr uint16_t KLUIS_REMOTENOLOGIN = 11281;
constexpr uint16_t KLUIS_REMOTEMAXCONNECT = 11282;
constexpr uint16_t KLUIS_REMOTEADDRESSBLOCK = 11283;
constexpr uint16_t KLUIS_REMOTECALLBACK = 11284;
constexpr uint16_t KLUIS_REMOTECALLBACKERR = 11285;
constexpr uint16_t KLUIS_REMOTEVERSION = 11286;
constexpr uint16_t KLUIS_REMOTEINVLOGIN = 11287;
constexpr uint16_t KLUIS_REMOTENOTAUTH = 11288;
constexpr uint16_t KLUIS_REMOTENOTADMIN = 11289;
constexpr uint16_t KLUIS_REMOTEINVUSER = 11290;
constexpr uint16_t KLUIS_REMOTENOUSER = 11291;
constexpr uint16_t KLUIS_REMOTEDUPUSER = 11292;
constexpr uint16_t KLUIS_REMOTEINVDB = 11293;
constexpr uint16_t KLUIS_REMOTENODB = 11294;
constexpr uint16_t KLUIS_REMOTEDUPDB = 11295;
constexpr uint16_t KLUIS_REMOTEINVDBUSER = 11296;
constexpr uint16_t KLUIS_REMOTENODBUSER = 11297;
constexpr uint16_t KLUIS_REMOTEDUPDBUSER = 11298;
constexpr uint16_t KLUIS_REMOTEINVREQUEST = 11299;
constexpr uint16_t KLUIS_IMPORTERROR = 11300;
constexpr uint16_t KLUIS_EXPORTERROR = 11301;
constexpr uint16_t KLUIS_SQLPARSE = 11949;
constexpr uint16_t KLUIS_OLDVERSION = 12035;
constexpr uint16_t KLUIS_SEARCHCOLREQD = 12292;
constexpr uint16_t KLUIS_TABLEEXISTS = 13060;
constexpr uint16_t KLUIS_COMPRESS = 15001;
constexpr uint16_t KLUIS_UNCOMPRESS = 15002;
constexpr uint16_t KLUIS_CANNOTLOADLDDRV = 15878;

// Items of the error context, in the order GetErrorContextItem numbers them.
enum TErrorContextItem {
  eciServer = 0,
  eciUser = 1,
  eciDatabase = 2,
  eciTable = 3,
  eciField = 4,
  eciIndex = 5,
  eciText = 6,
  eciOSError = 7,
  eciSocketError = 8,
};

// What an error is about; callers fill only what applies. The file (the
// path of the table file or journal a disk call failed on) is no item of the
// context: no message names it, the error's cause does.
struct TEngineErrorContext {
  std::string server, user, database, table, field, index, text;
  std::string file = std::string();
};

// The engine's part of the class library's dataset errors: component misuse
// with a fixed English text. Under the platform layer's error root, which the
// program's own errors share, so one catch serves both.
class EDatabaseError : public EZylError {
 public:
  explicit EDatabaseError(const std::string& message, TErrorCause cause = {})
      : EZylError(message, 0, std::move(cause)) {}
  std::string Message() const { return what(); }
};

// Every engine failure. Takes copies of the whole error context when made, so
// it stays valid while the next error overwrites the context.
class EKluisEngineError : public EDatabaseError {
 public:
  // Built from the error context as it stands (RaiseEngineError fills it first).
  explicit EKluisEngineError(uint16_t code);
  EKluisEngineError(uint16_t code, const TEngineErrorContext& context, int32_t osError,
                    int32_t socketError);
  int Code() const override { return ErrorCode; }

  uint16_t ErrorCode;
  int32_t OSErrorCode;
  int32_t SocketErrorCode;
  std::string ErrorServer;
  std::string ErrorUser;
  std::string ErrorDatabaseName;
  std::string ErrorTableName;
  std::string ErrorFieldName;
  std::string ErrorIndexName;
  std::string ErrorText;
  std::string ErrorFileName;
};

// What the code, the OS error and the context mean to a user (see
// TErrorCause): the disk full, a file that cannot be written, the table's
// folder gone, a damaged table. Every engine error carries it as its Cause().
TErrorCause EngineErrorCause(uint16_t code, int32_t osError, const TEngineErrorContext& context);

// Records the context under the engine's error-context lock and raises
// EKluisEngineError for the code. Never returns. The OS error code recorded is
// errno at the moment of the call.
[[noreturn]] void RaiseEngineError(uint16_t code, const TEngineErrorContext& context);
[[noreturn]] void RaiseEngineError(uint16_t code, const std::string& server,
                                   const std::string& user, const std::string& database,
                                   const std::string& table, const std::string& field,
                                   const std::string& index, const std::string& message);
// The common forms: what the record, index and BLOB files and the cursor pass.
[[noreturn]] void RaiseTableError(uint16_t code, const std::string& table,
                                  const std::string& database = std::string());
[[noreturn]] void RaiseFieldError(uint16_t code, const std::string& table, const std::string& field,
                                  const std::string& database = std::string());
[[noreturn]] void RaiseIndexError(uint16_t code, const std::string& table, const std::string& index,
                                  const std::string& database = std::string());
// 11949 "SQL error - %s" with the parser's, checker's or evaluator's text.
[[noreturn]] void RaiseSqlError(const std::string& message,
                                const std::string& database = std::string(),
                                const std::string& table = std::string());
// 10051 "Filter error for the table '%s' - %s".
[[noreturn]] void RaiseFilterError(const std::string& table, const std::string& message,
                                   const std::string& database = std::string());
// Raises the code again with the context as it stands (no context of its own).
[[noreturn]] void RaiseEngineErrorCode(uint16_t code);
// Raises an error again about another table: its code, OS error, field,
// index and remark kept. A failure of a file the engine made for its own
// work (a rebuild's new trio, a query's result) names the user's table.
[[noreturn]] void RaiseEngineErrorAbout(const EKluisEngineError& e, const std::string& table,
                                        const std::string& database);

// The message of a code filled from the current context; at most 254 bytes.
std::string EngineErrorMessage(uint16_t code);
// The message of a code filled from the given items (what EngineErrorMessage
// does with the current context).
std::string FormatEngineMessage(uint16_t code, const TEngineErrorContext& context, int32_t osError);
// Item 0-8 of the current context as text; empty for other numbers.
std::string GetErrorContextItem(int item);
uint16_t LastEngineErrorCode();
// The code of an engine error; 11047 for any other exception.
uint16_t EngineErrorCode(const std::exception& e);
// KLUIS_NONE for 0, the symbolic name of a known code, empty otherwise.
std::string EngineErrorName(uint16_t code);
