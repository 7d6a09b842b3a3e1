// The engine's error context, its message table and the raising routines.
#include "kluis/kluisError.h"

#include <cerrno>
#include <mutex>
#include <string_view>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"

namespace {

// Turns engine error codes into messages, exceptions and causes. The raising routines that take
// details collect them in a TEngineErrorContext and meet in one RaiseEngineError, which stores
// them with errno in the shared TErrorState and throws an EKluisEngineError built from that state.
// The exception takes its text from kErrors through FormatEngineMessage and its cause from
// EngineErrorCause. The look-up functions at the end read the same state, which describes the last
// such raise in any thread. errno must still be the failure's own when a raise begins.
constexpr size_t kMaxName = 255;     // context names are short strings
constexpr size_t kMaxMessage = 254;  // a message is cut to 255, then to 254

// Items that a row leaves out are zero, which is eciServer, so a row needs no count of its own.
struct TErrorEntry {
  uint16_t code;
  const char* name;
  const char* text;
  // Context items that fill the %s placeholders in order; at most three.
  TErrorContextItem items[3];
  // The row of KLUIS_KEYVIOL names two items and has zero in the third place, so the count is 2; a
  // row with {} gives 0.
  int itemCount() const {
    int n = 0;
    // The bound is tested first, so a row that fills all three places, such as
    // KLUIS_INVALIDIDXDESC, never reads items[3].
    while (n < 3 && items[n] != eciServer)
      ++n;
    return n;
  }
};

// Item eciServer (0) never fills a placeholder, so it ends a list.
const TErrorEntry kErrors[] = {
    {8705, "KLUIS_BOF", "Beginning of table '%s' unexpectedly encountered", {eciTable}},
    {8706, "KLUIS_EOF", "End of table '%s' unexpectedly encountered", {eciTable}},
    {8708,
     "KLUIS_KEYORRECDELETED",
     "Record has been changed or deleted by another user, session, or table cursor in the table "
     "'%s'",
     {eciTable}},
    {8709, "KLUIS_NOCURRREC", "No current record in the table '%s'", {eciTable}},
    {8710, "KLUIS_RECNOTFOUND", "Record not found in the table '%s'", {eciTable}},
    {8711, "KLUIS_ENDOFBLOB", "End of blob data in the table '%s' reached prematurely", {eciTable}},
    {8961, "KLUIS_HEADERCORRUPT", "Header information corrupt in the table '%s'", {eciTable}},
    {8962, "KLUIS_FILECORRUPT", "Data record buffers corrupt in the table '%s'", {eciTable}},
    {8963, "KLUIS_MEMOCORRUPT", "BLOB block buffers corrupt in the table '%s'", {eciTable}},
    {8965, "KLUIS_INDEXCORRUPT", "Index page buffers corrupt in the table '%s'", {eciTable}},
    {9217, "KLUIS_READERR", "Error reading from the table '%s'", {eciTable}},
    {9218, "KLUIS_WRITEERR", "Error writing to the table '%s'", {eciTable}},
    {9220, "KLUIS_FILEDELETEFAIL", "Cannot delete the table '%s'", {eciTable}},
    {9221,
     "KLUIS_FILENOACCESS",
     "Error accessing header information for the table '%s'",
     {eciTable}},
    {9232,
     "KLUIS_COMMITNOTDURABLE",
     "The transaction is committed, but the disk did not confirm that the database '%s' "
     "stored it",
     {eciDatabase}},
    {9477, "KLUIS_RECTOOBIG", "Maximum record size exceeded in the table '%s'", {eciTable}},
    {9479,
     "KLUIS_TABLEFULL",
     "The table '%s' is full and cannot contain any more data",
     {eciTable}},
    {9482, "KLUIS_INTERNALLIMIT", "Too many filters defined for the table '%s'", {eciTable}},
    {9487,
     "KLUIS_INDEXLIMIT",
     "Maximum or minimum limits on number of indexes or fields in an index exceeded in the table "
     "'%s'",
     {eciTable}},
    {9492,
     "KLUIS_FLDLIMIT",
     "Maximum or minimum limits on number of fields, auto-increment field value, or field size "
     "exceeded in the table '%s'",
     {eciTable}},
    {9494, "KLUIS_OPENBLOBLIMIT", "Too many blobs opened in the table '%s'", {eciTable}},
    {9498,
     "KLUIS_BLOBLIMIT",
     "Too many blob fields or invalid blob block size specified for the table '%s'",
     {eciTable}},
    {9729,
     "KLUIS_KEYVIOL",
     "Duplicate key found in the index '%s' of the table '%s'",
     {eciIndex, eciTable}},
    {9730,
     "KLUIS_MINVALERR",
     "The value for the field '%s' in the table '%s' is below the minimum allowable value",
     {eciField, eciTable}},
    {9731,
     "KLUIS_MAXVALERR",
     "The value for the field '%s' in the table '%s' is above the maximum allowable value",
     {eciField, eciTable}},
    {9732,
     "KLUIS_REQDERR",
     "A value must be provided for the field '%s' in the table '%s'",
     {eciField, eciTable}},
    {9733,
     "KLUIS_RESTRUCTURELOSS",
     "Restructuring the table '%s' would lose data: %s",
     {eciTable, eciText}},
    {9985,
     "KLUIS_OUTOFRANGE",
     "Invalid field number or name '%s' specified for the table '%s'",
     {eciField, eciTable}},
    {9993,
     "KLUIS_PRIMARYKEYREDEFINE",
     "A primary index is already defined for the table '%s' and cannot be added again",
     {eciTable}},
    {9998,
     "KLUIS_INVALIDBLOBOFFSET",
     "Invalid blob offset into the table '%s' specified",
     {eciTable}},
    {10000,
     "KLUIS_INVALIDFLDTYPE",
     "Invalid field definition specified for the field '%s' in the table '%s'",
     {eciField, eciTable}},
    {10006,
     "KLUIS_INVALIDVCHKSTRUCT",
     "Invalid default, min or max validity check, or expression specified for the field '%s' in "
     "the table '%s'",
     {eciField, eciTable}},
    {10010,
     "KLUIS_INDEXNAMEREQUIRED",
     "The secondary index name is missing or not specified for the table '%s'",
     {eciTable}},
    {10015, "KLUIS_INVALIDPASSWORD", "Password provided for the table '%s' is invalid", {eciTable}},
    {10022,
     "KLUIS_INVALIDINDEXNAME",
     "Invalid secondary index name '%s' specified for the table '%s'",
     {eciIndex, eciTable}},
    {10023,
     "KLUIS_INVALIDIDXDESC",
     "Invalid field number '%s' specified in the index '%s' for the table '%s'",
     {eciField, eciIndex, eciTable}},
    {10026,
     "KLUIS_INVALIDKEY",
     "Invalid key size specified in the index '%s' for the table '%s'",
     {eciIndex, eciTable}},
    {10027,
     "KLUIS_INDEXEXISTS",
     "The secondary index '%s' already exists for the table '%s'",
     {eciIndex, eciTable}},
    {10029, "KLUIS_INVALIDBLOBLEN", "Invalid blob length in the table '%s'", {eciTable}},
    {10030,
     "KLUIS_INVALIDBLOBHANDLE",
     "Invalid blob handle for the table '%s' specified",
     {eciTable}},
    {10031, "KLUIS_TABLEOPEN", "The table '%s' is already in use", {eciTable}},
    {10038,
     "KLUIS_INVALIDFIELDNAME",
     "Invalid or duplicate field name '%s' specified for the table '%s'",
     {eciField, eciTable}},
    {10050, "KLUIS_NOSUCHFILTER", "Invalid filter handle specified for the table '%s'", {eciTable}},
    {10051, "KLUIS_INVALIDFILTER", "Filter error for the table '%s' - %s", {eciTable, eciText}},
    {10055,
     "KLUIS_INVALIDINDEXDELETE",
     "The primary index cannot be removed from the table '%s'",
     {eciTable}},
    {10241, "KLUIS_LOCKED", "The table '%s' is already locked by another user", {eciTable}},
    {10242, "KLUIS_UNLOCKFAILED", "Cannot unlock table or record in the table '%s'", {eciTable}},
    {10249, "KLUIS_LOCKTIMEOUT", "General lock failure with the table '%s'", {eciTable}},
    {10253, "KLUIS_NEEDEXCLACCESS", "The table '%s' must be opened exclusively", {eciTable}},
    {10258,
     "KLUIS_RECLOCKFAILED",
     "Record in the table '%s' is in use by another user",
     {eciTable}},
    {10498,
     "KLUIS_NOTSUFFTABLERIGHTS",
     "Insufficient rights to the table '%s', a password is required",
     {eciTable}},
    {10753,
     "KLUIS_NOTABLOB",
     "Invalid blob field '%s' specified for the table '%s'",
     {eciField, eciTable}},
    {10758, "KLUIS_NOTINITIALIZED", "The database engine is not initialized", {}},
    {11010, "KLUIS_OSENOENT", "Table '%s' does not exist", {eciTable}},
    {11012,
     "KLUIS_OSEMFILE",
     "Too many operating system files open while attempting to open the table '%s'",
     {eciTable}},
    {11013, "KLUIS_OSEACCES", "Access denied to table '%s'", {eciTable}},
    {11014, "KLUIS_OSEBADF", "Invalid operating system file handle for the table '%s'", {eciTable}},
    {11016,
     "KLUIS_OSENOMEM",
     "There is insufficient operating system memory available for the current operation",
     {}},
    {11017, "KLUIS_OSEINVMEM", "Invalid length for the in-memory table '%s'", {eciTable}},
    {11023,
     "KLUIS_OSENODEV",
     "Access denied to logical operating system device for the table '%s'",
     {eciTable}},
    {11025, "KLUIS_OSENOTSAM", "The table '%s' has been moved", {eciTable}},
    {11047,
     "KLUIS_OSUNKNOWN",
     "An unknown operating system error %s occurred with the table '%s'",
     {eciOSError, eciTable}},
    {11300,
     "KLUIS_IMPORTERROR",
     "An error occurred during the import into the table '%s' - %s",
     {eciTable, eciText}},
    {11301,
     "KLUIS_EXPORTERROR",
     "An error occurred during the export from the table '%s' - %s",
     {eciTable, eciText}},
    {11949, "KLUIS_SQLPARSE", "SQL error - %s", {eciText}},
    {12035, "KLUIS_OLDVERSION", "The table '%s' is not the correct version", {eciTable}},
    {12292,
     "KLUIS_SEARCHCOLREQD",
     "Invalid field '%s' specified for the index '%s' in the table '%s'",
     {eciField, eciIndex, eciTable}},
    {13060, "KLUIS_TABLEEXISTS", "The table '%s' already exists", {eciTable}},
    {15001, "KLUIS_COMPRESS", "Error compressing data", {}},
    {15002, "KLUIS_UNCOMPRESS", "Error uncompressing data", {}},
    {15878,
     "KLUIS_CANNOTLOADLDDRV",
     "The language driver for the table '%s' is not available or installed",
     {eciTable}},
};

// A plain scan, run only when an error is raised or described. A null answer means the code has no
// row, and the callers each have an answer for that.
const TErrorEntry* FindEntry(uint16_t code) {
  for (const TErrorEntry& e : kErrors)
    if (e.code == code) return &e;
  return nullptr;
}

// Names for codes that have no row in kErrors. The place in the array is the code less
// KLUIS_REMOTECOMMLOST, so the two nullptr entries must stay: they hold the places of codes
// without a name, and removing one would shift all names after it.
const char* RemoteName(uint16_t code) {
  static const char* const kRemote[] = {"KLUIS_REMOTECOMMLOST",
                                        nullptr,
                                        nullptr,
                                        "KLUIS_REMOTEUNKNOWN",
                                        "KLUIS_REMOTECONNECT",
                                        "KLUIS_REMOTENOLOGIN",
                                        "KLUIS_REMOTEMAXCONNECT",
                                        "KLUIS_REMOTEADDRESSBLOCK",
                                        "KLUIS_REMOTECALLBACK",
                                        "KLUIS_REMOTECALLBACKERR",
                                        "KLUIS_REMOTEVERSION",
                                        "KLUIS_REMOTEINVLOGIN",
                                        "KLUIS_REMOTENOTAUTH",
                                        "KLUIS_REMOTENOTADMIN",
                                        "KLUIS_REMOTEINVUSER",
                                        "KLUIS_REMOTENOUSER",
                                        "KLUIS_REMOTEDUPUSER",
                                        "KLUIS_REMOTEINVDB",
                                        "KLUIS_REMOTENODB",
                                        "KLUIS_REMOTEDUPDB",
                                        "KLUIS_REMOTEINVDBUSER",
                                        "KLUIS_REMOTENODBUSER",
                                        "KLUIS_REMOTEDUPDBUSER",
                                        "KLUIS_REMOTEINVREQUEST"};
  // Tested before the subtraction, which would otherwise give a place outside the array.
  if (code < KLUIS_REMOTECOMMLOST || code > KLUIS_REMOTEINVREQUEST) return nullptr;
  return kRemote[code - KLUIS_REMOTECOMMLOST];
}

// The one process-wide error context and the lock that guards it.
struct TErrorState {
  std::mutex lock;
  uint16_t code = 0;
  // The value errno had when the error was raised.
  int32_t osError = 0;
  int32_t socketError = 0;
  TEngineErrorContext context;
};

// Built on first use, so an error raised while static objects are still being made finds its lock
// ready.
TErrorState& State() {
  static TErrorState state;
  return state;
}

// Applied to every stored context text except the file path.
std::string CutName(const std::string& s) {
  return kluis::Utf8Cut(s, kMaxName);
}

// The two error numbers are not part of the context, so they are passed in beside it and turned
// into decimal text.
std::string ItemText(const TEngineErrorContext& c, int item, int32_t osError, int32_t socketError) {
  switch (item) {
    case eciServer:
      return c.server;
    case eciUser:
      return c.user;
    case eciDatabase:
      return c.database;
    case eciTable:
      return c.table;
    case eciField:
      return c.field;
    case eciIndex:
      return c.index;
    case eciText:
      return c.text;
    case eciOSError:
      return std::to_string(osError);
    case eciSocketError:
      return std::to_string(socketError);
    // GetErrorContextItem passes on any number its caller gives, so an unknown item answers an
    // empty text.
    default:
      return std::string();
  }
}

}  // namespace

// Works from its arguments alone and takes no lock, so it can be called with the state's lock held
// or without it.
std::string FormatEngineMessage(uint16_t code, const TEngineErrorContext& context,
                                int32_t osError) {
  const TErrorEntry* e = FindEntry(code);
  // Codes known only to RemoteName end here too, since they have a name but no text.
  if (e == nullptr) return "An unknown error occurred";
  std::string out;
  std::string_view text = e->text;
  int next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the pair %s is a placeholder; a lone '%' is copied. KLUIS_KEYVIOL with index Naam and
    // table Klant gives: Duplicate key found in the index 'Naam' of the table 'Klant'. The
    // filled-in text is not scanned again, so a %s inside a table name stays as it is.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      // The socket error is passed as 0 because no row of the table asks for it.
      if (next < e->itemCount()) out += ItemText(context, e->items[next], osError, 0);
      // Counts even when the row has no item left, so a surplus placeholder becomes empty text.
      ++next;
      ++i;
    } else {
      out += text[i];
    }
  }
  // Cut after filling in, so long names can push the end of the sentence out. The prefix that
  // FullMessage adds comes on top of this limit.
  return kluis::Utf8Cut(out, kMaxMessage);
}

namespace {
std::string FullMessage(uint16_t code, const TEngineErrorContext& context, int32_t osError) {
  return "Kluis Engine Error # " + std::to_string(code) + " " +
         FormatEngineMessage(code, context, osError);
}

// The caller must hold the state's lock. It cannot be taken here, because both callers already
// hold it and a std::mutex must not be locked twice by one thread.
EKluisEngineError CurrentError(uint16_t code) {
  const TErrorState& s = State();
  return EKluisEngineError(code, s.context, s.osError, s.socketError);
}
}  // namespace

// The context is copied into the exception's own fields, so a handler still reads the details of
// its own error after another raise has replaced the shared state.
EKluisEngineError::EKluisEngineError(uint16_t code, const TEngineErrorContext& context,
                                     int32_t osError, int32_t socketError)
    : EDatabaseError(FullMessage(code, context, osError)),
      ErrorCode(code),
      OSErrorCode(osError),
      SocketErrorCode(socketError),
      ErrorServer(context.server),
      ErrorUser(context.user),
      ErrorDatabaseName(context.database),
      ErrorTableName(context.table),
      ErrorFieldName(context.field),
      ErrorIndexName(context.index),
      ErrorText(context.text),
      ErrorFileName(context.file) {
  // This can ask the disk services for a folder's attributes, and it runs under the state's lock
  // when the exception is built by CurrentError. Disk services must therefore not raise an engine
  // error or call the look-up functions below from there: the thread would wait for itself.
  SetCause(EngineErrorCause(code, osError, context));
}

// Some codes settle the cause by themselves, the file errors go on to look at the disk and the
// system error, and the rest have no cause. The folder is checked before the table, because a
// missing folder also makes its tables missing and would otherwise be reported as a damaged table.
TErrorCause EngineErrorCause(uint16_t code, int32_t osError, const TEngineErrorContext& context) {
  const std::string folder = context.database;
  // Without a file in the context, the table's data file is meant. The database name serves as its
  // folder and must end in a delimiter, since none is put between the two.
  const std::string file = !context.file.empty()
                               ? context.file
                               : folder + kluis::ForceExtension(context.table, ".DAT", ".DAT");
  switch (code) {
    case KLUIS_HEADERCORRUPT:
    case KLUIS_FILECORRUPT:
    case KLUIS_MEMOCORRUPT:
    case KLUIS_INDEXCORRUPT:
    case KLUIS_ENDOFBLOB:
    case KLUIS_OLDVERSION:
      return {TErrorCause::tableDamaged, folder, context.table};
    case KLUIS_COMMITNOTDURABLE:
      return {TErrorCause::commitNotDurable, folder, {}};
    case KLUIS_OSENOENT:
    case KLUIS_READERR:
    case KLUIS_WRITEERR:
    case KLUIS_OSEACCES:
    case KLUIS_OSENODEV:
    case KLUIS_FILEDELETEFAIL:
      break;
    default:
      return {};
  }
  // With neither a table nor a file named there is nothing to look for on disk.
  if (context.table.empty() && context.file.empty()) return {};
  // A folder that went away takes every table in it along.
  if (!folder.empty() && DiskServices().Attributes(folder) == -1)
    return {TErrorCause::dataFolderMissing, folder, {}};
  // Missing, or shorter than its header says (a read without a system
  // error): the table is damaged.
  if (code == KLUIS_OSENOENT || (code == KLUIS_READERR && osError == 0))
    return {TErrorCause::tableDamaged, folder, context.table};
  // Only the system error and the file decide here. A failed write for which this finds nothing
  // still gets fileNotWritable, so KLUIS_WRITEERR about a named table always leaves with a cause;
  // the other codes may leave with none.
  TErrorCause cause = CauseOfWriteError(osError, file);
  if (cause.kind == TErrorCause::none && code == KLUIS_WRITEERR)
    cause = {TErrorCause::fileNotWritable, file, {}};
  // A read that failed is no write's failure unless the disk is full.
  if (code == KLUIS_READERR && cause.kind != TErrorCause::diskFull) return {};
  return cause;
}

// Uses the details of the last raise with the code given here, which may differ from the stored
// one. The state itself is not changed.
EKluisEngineError::EKluisEngineError(uint16_t code)
    : EKluisEngineError([code] {
        // The lambda lets the lock cover the reading of the shared context inside the initialiser
        // list.
        std::lock_guard<std::mutex> guard(State().lock);
        return CurrentError(code);
      }()) {}

void RaiseEngineError(uint16_t code, const TEngineErrorContext& context) {
  // Read before anything else, since locking and copying strings may change errno. A caller that
  // wants a particular system error in the exception sets errno just before the call, as
  // RaiseEngineErrorAbout does.
  const int32_t osError = errno;
  TErrorState& s = State();
  std::unique_lock<std::mutex> guard(s.lock);
  s.code = code;
  s.osError = osError;
  s.socketError = 0;  // no sockets: the engine has no remote sessions
  s.context.server = CutName(context.server);
  s.context.user = CutName(context.user);
  s.context.database = CutName(context.database);
  s.context.table = CutName(context.table);
  s.context.field = CutName(context.field);
  s.context.index = CutName(context.index);
  s.context.text = CutName(context.text);
  // Kept at full length: EngineErrorCause hands it on as the path of the file concerned, and a
  // shortened path would name another file.
  s.context.file = context.file;
  // Built while the lock is held, so another thread's error cannot mix in.
  EKluisEngineError error = CurrentError(code);
  // The exception holds copies of all it needs, so the lock is let go before the throw.
  guard.unlock();
  throw error;
}

void RaiseEngineError(uint16_t code, const std::string& server, const std::string& user,
                      const std::string& database, const std::string& table,
                      const std::string& field, const std::string& index,
                      const std::string& message) {
  // The seven texts fill the context by position, so their order must follow the order of its
  // members. The file is not given and stays empty, which makes EngineErrorCause derive it from
  // the table.
  RaiseEngineError(code, TEngineErrorContext{server, user, database, table, field, index, message});
}

// Raises the same code again under another table and database, keeping the remaining details. The
// old file path is left out, as it belongs to the first table; the cause is worked out anew for
// the new one.
void RaiseEngineErrorAbout(const EKluisEngineError& e, const std::string& table,
                           const std::string& database) {
  TEngineErrorContext c;
  c.server = e.ErrorServer;
  c.user = e.ErrorUser;
  c.database = database;
  c.table = table;
  c.field = e.ErrorFieldName;
  c.index = e.ErrorIndexName;
  c.text = e.ErrorText;
  // Set last, after the string copies, so that RaiseEngineError picks up the first error's system
  // code and not one left by the work above.
  errno = e.OSErrorCode;
  RaiseEngineError(e.ErrorCode, c);
}

// For codes whose text needs the table alone. A code that also asks for a field or an index would
// show empty quotes in that place.
void RaiseTableError(uint16_t code, const std::string& table, const std::string& database) {
  TEngineErrorContext c;
  c.database = database;
  c.table = table;
  RaiseEngineError(code, c);
}

// KLUIS_REQDERR with table Klant and field Naam reads: A value must be provided for the field
// 'Naam' in the table 'Klant'.
void RaiseFieldError(uint16_t code, const std::string& table, const std::string& field,
                     const std::string& database) {
  TEngineErrorContext c;
  c.database = database;
  c.table = table;
  c.field = field;
  RaiseEngineError(code, c);
}

// The index comes after the table here, while messages such as KLUIS_KEYVIOL show it first; the
// items of the row set that order, not the arguments.
void RaiseIndexError(uint16_t code, const std::string& table, const std::string& index,
                     const std::string& database) {
  TEngineErrorContext c;
  c.database = database;
  c.table = table;
  c.index = index;
  RaiseEngineError(code, c);
}

// The message travels as the context's text. The words before it in the row take 12 of the 254
// places, so 242 plain characters of it fit in the formatted message, while ErrorText keeps up to
// 255.
void RaiseSqlError(const std::string& message, const std::string& database,
                   const std::string& table) {
  TEngineErrorContext c;
  c.database = database;
  c.table = table;
  c.text = message;
  RaiseEngineError(KLUIS_SQLPARSE, c);
}

// Mind the order of the arguments: the table comes first and the message second, unlike
// RaiseSqlError, and all three are strings, so a swap would still compile.
void RaiseFilterError(const std::string& table, const std::string& message,
                      const std::string& database) {
  TEngineErrorContext c;
  c.database = database;
  c.table = table;
  c.text = message;
  RaiseEngineError(KLUIS_INVALIDFILTER, c);
}

// Leaves the shared state alone and does not read errno: the details and the system error are
// those of the last raise, and LastEngineErrorCode keeps its earlier answer.
void RaiseEngineErrorCode(uint16_t code) {
  throw EKluisEngineError(code);
}

// Any code can be asked for, not only the last one raised; its placeholders are filled from the
// last raise, or left empty when there was none.
std::string EngineErrorMessage(uint16_t code) {
  TErrorState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return FormatEngineMessage(code, s.context, s.osError);
}

// Answers a copy, so the text stays good after the lock is released. The names come back as
// stored, cut to kMaxName.
std::string GetErrorContextItem(int item) {
  TErrorState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return ItemText(s.context, item, s.osError, s.socketError);
}

// Stays 0 until the first raise, and nothing here sets it back afterwards.
uint16_t LastEngineErrorCode() {
  TErrorState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.code;
}

uint16_t EngineErrorCode(const std::exception& e) {
  // The cast is made on a pointer, so an exception of another type gives null here instead of
  // throwing std::bad_cast; such exceptions are all reported as KLUIS_OSUNKNOWN.
  if (auto* k = dynamic_cast<const EKluisEngineError*>(&e)) return k->ErrorCode;
  return KLUIS_OSUNKNOWN;
}

std::string EngineErrorName(uint16_t code) {
  if (code == KLUIS_NONE) return "KLUIS_NONE";
  if (const TErrorEntry* e = FindEntry(code)) return e->name;
  // A code in one of the two unnamed places gives null as well and falls through to the empty
  // answer, as does a code known to neither table.
  if (const char* r = RemoteName(code)) return r;
  return std::string();
}
