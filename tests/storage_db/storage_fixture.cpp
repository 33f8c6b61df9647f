#include "storage_fixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "common/err_message.h"
#include "common/failure.h"
#include "storage/language_catalogue.h"
#include "storage/preset_defs.h"

namespace velkaro::testing {

namespace fs = std::filesystem;

namespace {

struct Connection {
    sqlite3* db = nullptr;
    Connection(const fs::path& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.string() + ": " + sqlite3_errmsg(db));
    }
    ~Connection() { sqlite3_close(db); }
    void run(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in: " + sql);
        }
    }
};

}  // namespace

void createDatabase(const fs::path& path, const std::string& sql) {
    fs::create_directories(path.parent_path());
    Connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).run(sql);
}

void execute(const fs::path& path, const std::string& sql) {
    Connection(path, SQLITE_OPEN_READWRITE).run(sql);
}

std::vector<std::vector<std::string>> query(const fs::path& path, const std::string& sql) {
    Connection connection(path, SQLITE_OPEN_READWRITE);  // rolls back a hot journal
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection.db));
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.push_back(text != nullptr ? text : "NULL");
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TestProject::fullPath(const std::string& relativeName) {
    std::string name = relativeName;
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name.empty() ? root_.string() : (root_ / name).string();
}

namespace {

class RecordingErrorReport : public host::ErrorReport {
  public:
    explicit RecordingErrorReport(std::vector<Report>& reports) : reports_(reports) {}
    void ErrMessage(double& Fehlernummer, std::string& Beschreibung, std::string& Fehlerquelle,
                    const std::string& Bericht, bool) override {
        reports_.push_back(
            {Fehlernummer, Beschreibung, Fehlerquelle, Bericht.substr(Bericht.rfind("###") + 3)});
    }
    void CloseMe() override {}

  private:
    std::vector<Report>& reports_;
};

}  // namespace

std::unique_ptr<host::ErrorReport> RecordingErrorReports::create() {
    return std::make_unique<RecordingErrorReport>(reports);
}

StorageTest::StorageTest() {
    resetPresetDefTable();
    resetLanguageCatalogue();
    scope_.emplace(services());
}

StorageTest::~StorageTest() {
    resetLanguageCatalogue();
    // The error-report component records into this test's list; release it with the test.
    FehlerMelderSchliessen(CloseFailures::Ignore, "");
    scope_.reset();
}

host::Services StorageTest::services() {
    host::Services s;
    s.project = &project_;
    s.messages = &messages_;
    s.files = &files_;
    s.profiles = &profiles_;
    s.errorReports = &errorReports_;
    s.databases = &databases_;
    return s;
}

std::vector<Report> StorageTest::takeReports() {
    return std::exchange(errorReports_.reports, {});
}

std::vector<double> StorageTest::takeReportNumbers() {
    std::vector<double> numbers;
    for (const Report& report : takeReports()) numbers.push_back(report.number);
    return numbers;
}

std::vector<std::string> StorageTest::takeMessages() {
    return std::exchange(messages_.shown, {});
}

}  // namespace velkaro::testing
