/*
 * Keeps the key-value store in one SQLite connection held by Impl. The constructor tries the
 * database file, then a fresh file once a bad one has been moved away, then memory, so getters and
 * setters need not know which they got. Opening also prepares one statement per operation; the
 * public methods borrow it through Prepared, bind their values, step it and reset it. These
 * statements and the error flags are shared, so calls must not overlap. Failed reads and writes
 * are logged rather than returned to the caller.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// A value of the store: one row per key, SQLite's own type of `value` tells int, float or text.
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Indexes both StatementSql and Impl::statements, so the order here must match the SQL texts
// below. StatementCount stays last because it sizes both arrays.
enum Statement { SelectValue, Upsert, DeleteOne, DeleteEvery, StatementCount };

constexpr std::array<const char*, StatementCount> StatementSql{
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Bad leads to the file being moved aside and replaced, while Locked leaves it alone because
// another connection is using it.
enum class OpenOutcome { Ok, Bad, Locked };

}  // namespace

struct Preferences::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, StatementCount> statements{};
    // Set only after the database file itself has opened; it stays false for the memory store.
    bool persistent = false;
    std::optional<std::filesystem::path> keptAside;
    bool loggedReadError = false;
    bool loggedWriteError = false;

    ~Impl() { Close(); }

    void Close() {
        // Statements go before the connection, since sqlite3_close refuses to close while any are
        // left. Finalizing a null statement does nothing, so a half-finished Open can be cleaned
        // up here too.
        for (sqlite3_stmt*& s : statements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (db != nullptr) sqlite3_close(db);
        db = nullptr;
    }

    std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite can fail without giving a message, for instance when memory runs out, so the
            // connection's own error text is the substitute. A message it does give must be
            // released with sqlite3_free.
            error = message != nullptr ? message : LastError();
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    // Extended result codes keep the primary code in their low byte. SQLITE_BUSY_RECOVERY is 261,
    // and 261 & 0xff is 5, which is SQLITE_BUSY.
    static bool IsLockError(int code) {
        const int primary = code & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }

    // Opens `path` (":memory:" for the fallback) and checks that it is a sound store of ours.
    OpenOutcome Open(const std::string& path, std::string& error) {
        // Drops whatever an earlier attempt left behind, so Open can be called again on the same
        // Impl.
        Close();
        std::error_code ec;
        if (path != ":memory:" && std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
            error = "it is not a regular file";
            return OpenOutcome::Bad;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed open usually still yields a handle, which is why LastError can explain it. The
        // handle stays in db until the next Close.
        if (rc != SQLITE_OK) {
            error = LastError();
            return IsLockError(rc) ? OpenOutcome::Locked : OpenOutcome::Bad;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 100);  // an exclusive owner holds its lock for good: waiting long is pointless
        // The header and every page: a file of random bytes fails here ("file is not a database").
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        // One step is enough: a sound database answers with the single row "ok", and anything else
        // in the first row already counts as damage.
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (text == nullptr || std::string_view(text) != "ok") {
                error = fmt::format("integrity check failed: {}", text != nullptr ? text : "no answer");
                sqlite3_finalize(check);
                return OpenOutcome::Bad;
            }
        } else {
            // The error text is copied before finalizing, while it still belongs to the failed
            // check.
            error = LastError();
            sqlite3_finalize(check);
            return IsLockError(rc) ? OpenOutcome::Locked : OpenOutcome::Bad;
        }
        sqlite3_finalize(check);
        if (!Exec(SchemaSql, error)) {
            return IsLockError(sqlite3_errcode(db)) ? OpenOutcome::Locked : OpenOutcome::Bad;
        }
        for (int i = 0; i < StatementCount; ++i) {
            // A table "prefs" of another shape (not our store) fails to prepare here, before
            // anything below has changed the file.
            if (sqlite3_prepare_v3(db, StatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr) !=
                SQLITE_OK) {
                error = fmt::format("unexpected schema: {}", LastError());
                return OpenOutcome::Bad;
            }
        }
        // One game process owns its store: exclusive locking spares every get and set the file
        // locks and the shared-memory index (a second process finds the store busy and falls back
        // to memory). WAL with synchronous=NORMAL: a set costs no fsync and a crash never
        // corrupts the file (it can only lose the sets since the last checkpoint). Closing folds
        // the log back into the one database file.
        std::string ignored;
        // Failures of these settings are ignored on purpose: the store has already passed its
        // checks and still works with SQLite's defaults.
        Exec("PRAGMA locking_mode=EXCLUSIVE", ignored);
        Exec("PRAGMA journal_mode=WAL", ignored);
        Exec("PRAGMA synchronous=NORMAL", ignored);
        return OpenOutcome::Ok;
    }

    // Moves the bad database (and its log files, which belong to it) aside.
    void KeepAside() {
        // If the main file cannot be moved, its log files stay where they are too, and
        // OpenOrRecover goes on to the memory store.
        keptAside = AtomicFile::MoveAside(file, "corrupt");
        if (!keptAside) return;
        std::error_code ec;
        // The suffix goes after the new name, so "prefs.sqlite-wal" ends up as the moved
        // database's name plus "-wal" and the pair still match. Left in place, an old log would
        // sit beside the fresh database under the name SQLite looks for.
        for (const char* suffix : {"-wal", "-journal"}) {
            const std::filesystem::path side = file.string() + suffix;
            if (std::filesystem::exists(side, ec)) {
                std::filesystem::rename(side, keptAside->string() + suffix, ec);
            }
        }
        // The shared-memory file is only an index that SQLite can rebuild from the log, so it is
        // removed rather than kept.
        std::filesystem::remove(file.string() + "-shm", ec);
    }

    void OpenOrRecover() {
        std::string error;
        OpenOutcome outcome = Open(file.string(), error);
        if (outcome == OpenOutcome::Ok) {
            persistent = true;
            return;
        }
        if (outcome == OpenOutcome::Bad) {
            // The connection must be gone before the rename, so that SQLite no longer holds the
            // files being moved.
            Close();
            KeepAside();
            if (keptAside) {
                Log::ErrorF("[Preferences]: the preferences database '{}' cannot be used ({}); it is kept as '{}' "
                            "and a fresh store is created",
                            file.string(), error, keptAside->string());
                std::string freshError;
                if (Open(file.string(), freshError) == OpenOutcome::Ok) {
                    persistent = true;
                    return;
                }
                // The last message should give the reason the fresh store failed, since the first
                // reason has already been logged.
                error = freshError;
            }
        }
        Log::ErrorF("[Preferences]: the preferences database '{}' cannot be opened ({}); preferences are kept in "
                    "memory for this run",
                    file.string(), error);
        Close();
        std::string memoryError;
        if (Open(":memory:", memoryError) != OpenOutcome::Ok) {
            Log::ErrorF("[Preferences]: even an in-memory store failed to open ({})", memoryError);
        }
    }

    sqlite3_stmt* Prepared(Statement which) const {
        sqlite3_stmt* s = statements[which];
        // A null slot means that no usable store was opened; callers then skip the write or report
        // the key as missing. Otherwise the reset and the cleared bindings keep the previous
        // call's values out of this one.
        if (s != nullptr) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        return s;
    }

    static void BindKey(sqlite3_stmt* s, std::string_view key) {
        // The length is passed because a string_view need not end in a zero byte. SQLITE_TRANSIENT
        // makes SQLite take its own copy, so the caller's text need not outlive the call.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    void ReportWrite(std::string_view what, std::string_view key) {
        // Only the first failed write of this store is logged, so a full disk does not flood the
        // log. Reads have a flag of their own.
        if (loggedWriteError) return;
        loggedWriteError = true;
        Log::ErrorF("[Preferences]: cannot {} '{}': {}", what, key, LastError());
    }

    // Runs a statement that returns no rows.
    void Run(sqlite3_stmt* s, std::string_view what, std::string_view key) {
        if (s == nullptr) return;
        if (sqlite3_step(s) != SQLITE_DONE) ReportWrite(what, key);
        // Resetting ends the statement's run at once instead of leaving it open until its next
        // use.
        sqlite3_reset(s);
    }

    // The key goes into parameter 1 here; `bind` has to fill parameter 2 with the value, whose
    // SQLite type becomes the key's type.
    template <typename Bind>
    void Set(std::string_view key, Bind bind) {
        sqlite3_stmt* s = Prepared(Upsert);
        if (s == nullptr) return;
        BindKey(s, key);
        bind(s);
        Run(s, "store", key);
    }

    // Calls `read(statement)` with the value's row when the key exists; false otherwise.
    template <typename Read>
    bool Get(std::string_view key, Read read) {
        sqlite3_stmt* s = Prepared(SelectValue);
        if (s == nullptr) return false;
        BindKey(s, key);
        const int rc = sqlite3_step(s);
        bool found = false;
        if (rc == SQLITE_ROW) {
            // The row is valid only until the reset below, so `read` must copy out what it needs.
            read(s);
            found = true;
        } else if (rc != SQLITE_DONE && !loggedReadError) {
            loggedReadError = true;
            Log::ErrorF("[Preferences]: cannot read '{}': {}", key, LastError());
        }
        sqlite3_reset(s);
        return found;
    }
};

Preferences::Preferences(std::filesystem::path databaseFile) : impl(std::make_unique<Impl>()) {
    impl->file = std::move(databaseFile);
    impl->OpenOrRecover();
}

// Defined here because unique_ptr needs the complete Impl to destroy it; that closes the database.
Preferences::~Preferences() = default;

void Preferences::SetInt(std::string_view key, int value) {
    impl->Set(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void Preferences::SetFloat(std::string_view key, float value) {
    // The value column has no declared type, so 2.0 stays a float instead of being turned into an
    // integer, and GetInt can tell the two apart.
    impl->Set(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    impl->Set(key, [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    int result = fallback;
    impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // SQLite integers have 64 bits. A stored 3000000000 does not fit a 32-bit int and gives
        // the fallback rather than a wrapped number.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) result = static_cast<int>(v);
    });
    return result;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    float result = fallback;
    impl->Get(key, [&](sqlite3_stmt* s) {
        const int type = sqlite3_column_type(s, 0);
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    std::string result(fallback);
    impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Taking the byte count from SQLite keeps zero bytes inside the text, where a plain C
        // string would stop short.
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

bool Preferences::HasKey(std::string_view key) const {
    return impl->Get(key, [](sqlite3_stmt*) {});
}

void Preferences::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = impl->Prepared(DeleteOne);
    if (s == nullptr) return;
    Impl::BindKey(s, key);
    impl->Run(s, "delete", key);
}

void Preferences::DeleteAll() { impl->Run(impl->Prepared(DeleteEvery), "delete", "every key"); }

void Preferences::Save() {
    // A memory store has no file to flush.
    if (impl->db == nullptr || !impl->persistent) return;
    std::string error;
    if (!impl->Exec("PRAGMA wal_checkpoint(TRUNCATE)", error)) {
        Log::ErrorF("[Preferences]: cannot flush '{}': {}", impl->file.string(), error);
    }
}

const std::filesystem::path& Preferences::File() const { return impl->file; }
bool Preferences::IsPersistent() const { return impl->persistent; }
const std::optional<std::filesystem::path>& Preferences::KeptAside() const { return impl->keptAside; }

}  // namespace Engine
