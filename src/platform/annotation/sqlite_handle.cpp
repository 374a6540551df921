/*
 * Turns SQLite result codes into annotation::Error and ties raw handles to object lifetimes. A
 * Connection prepares a Statement, and a Run binds values to it, steps through the rows and reads
 * their columns. Runs of one Statement share its compiled form, so one run has to end before the
 * next begins.
 */
#include "platform/annotation/sqlite_handle.h"

#include "platform/annotation/errors.h"

namespace annotation {
namespace {

// SQLite reports an empty file name for an in-memory database, so null and empty both end up as
// "in memory".
[[noreturn]] void fail(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    throw Error(std::string("SQLite failed on the gene database ") + (file && *file ? file : "in memory") +
                ": " + sqlite3_errmsg(db) + ".");
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK) fail(db);
}

}  // namespace

Connection::Connection(const std::filesystem::path& path, int flags) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails, so ownership is taken before the
    // code is checked and the throw below still closes it.
    db_.reset(raw);
    if (code != SQLITE_OK) {
        throw Error("Cannot open the gene database " + path.string() + ": " +
                    (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) + ".");
    }
    sqlite3_extended_result_codes(raw, 1);
}

void Connection::execute(std::string_view sql) {
    check(db_.get(), sqlite3_exec(db_.get(), std::string(sql).c_str(), nullptr, nullptr, nullptr));
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    check(db, sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                 &raw, nullptr));
    stmt_.reset(raw);
}

Statement::Run::Run(Statement& statement) : stmt_(statement.stmt_.get()), db_(statement.db_) {}

Statement::Run::~Run() {
    sqlite3_reset(stmt_);
    // A reset keeps the bound values; without this call a parameter left unbound in the next run
    // would reuse the old one instead of being NULL.
    sqlite3_clear_bindings(stmt_);
}

Statement::Run& Statement::Run::bind(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement::Run& Statement::Run::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before
    // step().
    check(db_, text.empty() ? sqlite3_bind_null(stmt_, index)
                            : sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                                SQLITE_TRANSIENT));
    return *this;
}

bool Statement::Run::step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    fail(db_);
}

std::int64_t Statement::Run::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Run::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
}

}  // namespace annotation
