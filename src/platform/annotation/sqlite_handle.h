#pragma once
// Owning wrappers around SQLite connections and prepared statements; failures become annotation::Error.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace annotation {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);

    // A binding of the statement for one run; the statement is reset when the run ends.
    class Run {
      public:
        explicit Run(Statement& statement);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        Run& bind(int index, std::int64_t value);
        Run& bind(int index, std::string_view text);  // an empty text binds NULL
        bool step();                                  // true while a row is available
        std::int64_t integer(int column) const;
        std::string text(int column) const;  // NULL reads as an empty text

      private:
        sqlite3_stmt* stmt_;
        sqlite3* db_;
    };
    Run run() & { return Run(*this); }
    Run run() && = delete;  // a run must not outlive its statement

  private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    sqlite3* db_;
};

class Connection {
  public:
    // flags as for sqlite3_open_v2, e.g. SQLITE_OPEN_READONLY.
    Connection(const std::filesystem::path& path, int flags);

    void execute(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(db_.get(), sql); }

  private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

}  // namespace annotation
