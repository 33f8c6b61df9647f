// SPDX-License-Identifier: MIT
// The storage layer beside its peers, in one binary so that every figure comes from the
// same machine and the same runs: the ini model against inih, QSettings and a plain read
// and split of the file; the preset definitions against hand-written SQLite statements;
// the variable store against a bare hash map. docs/performance.md explains the table.

#include <INIReader.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ini.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "host/platform.h"
#include "runtime/core/file_system.h"
#include "runtime/core/project_directory.h"
#include "runtime/core/sqlite_database.h"
#include "runtime/core/variable_store.h"
#include "runtime/widgets/message_boxes.h"
#include "storage/ini_format.h"
#include "storage/ini_model.h"
#include "storage/preset_defs.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

// The counts depend on each other: 1000 sections of 10 entries give the 10,000 entries of the full
// file, and the writes address section 1 + 9 * i, which for i = kSettings is 901 and must stay
// within kSections.
constexpr int kSections = 1000, kEntriesPerSection = 10, kLookups = 10000, kSettings = 100;
// The path in the form the storage calls take, with a backslash; Project::database() names the
// same file for the code that opens it with SQLite directly.
constexpr const char* kDatabase = "Velkaro\\Velkaro.mdb";

fs::path temporaryDirectory() {
    // mkdtemp replaces the six X in place, so after the call the string holds the name of the new
    // directory. The caller owns the directory; Project removes it in its destructor.
    std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    return pattern;
}

std::string sectionName(int s) {
    return "Machine" + std::to_string(s);
}
std::string entryName(int e) {
    return "Key" + std::to_string(e);
}

// `sections` sections of 10 entries, a comment before each section: 12,000 CRLF lines at
// 1000 sections.
std::string iniText(int sections = kSections) {
    std::string text;
    for (int s = 1; s <= sections; ++s) {
        // Section 3, for example, starts with "; machine 3" and "[Machine3]", and its fourth entry
        // is "Key4=Standard\key_12.gif", the number being the product of section and entry.
        text += "; machine " + std::to_string(s) + "\r\n[" + sectionName(s) + "]\r\n";
        for (int e = 1; e <= kEntriesPerSection; ++e)
            text += entryName(e) + "=Standard\\key_" + std::to_string(s * e) + ".gif\r\n";
    }
    return text;
}

// The (section, entry) numbers looked up, spread over the file.
std::vector<std::pair<int, int>> lookups() {
    // Both numbers depend only on i modulo 1000, so the 10,000 lookups are 1000 distinct pairs,
    // each visited ten times. 7919 shares no factor with 1000, so each section comes up once in
    // every 1000 steps: i = 0, 1, 2 give (1, 1), (920, 2), (839, 3). The largest product, 9999 *
    // 7919, still fits an int.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < kLookups; ++i)
        pairs.emplace_back(1 + (i * 7919) % kSections, 1 + (i * 31) % kEntriesPerSection);
    return pairs;
}

// The lookups as a caller spells them: the section upper-cased, the entry as written.
std::vector<std::pair<std::string, std::string>> lookupNames() {
    // Built before the timed loops, so that composing and upper-casing these strings is not
    // counted as lookup time.
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [s, e] : lookups())
        names.emplace_back(upperCase(sectionName(s)), entryName(e));
    return names;
}

// A project directory with the runtime's services installed, and the ini file.
class Project {
  public:
    // The directory and the ini file come first, then the services are pointed at the members, and
    // only then is the scope installed. The number of sections sets the size of the file; a
    // benchmark that needs the table calls createPresetDefs() as well.
    explicit Project(int sections = kSections) {
        fs::create_directories(root_ / "Velkaro");
        ini_ = (root_ / "Presets.ini").string();
        runtime::PosixFileSystem().replaceFile(ini_, iniText(sections));
        services_.project = &project_;
        services_.messages = &messages_;
        services_.files = &files_;
        services_.databases = &databases_;
        scope_.emplace(services_);
        // The ini model is reached through free functions and outlives a Project, so it is emptied
        // here and again in the destructor; otherwise one benchmark would start with the entries
        // of the one before.
        resetIniModel();
    }
    // The reverse of the construction: the model is reset while the services are still installed,
    // then the scope is withdrawn, and the files go last.
    ~Project() {
        resetIniModel();
        scope_.reset();
        fs::remove_all(root_);
    }

    const std::string& ini() const { return ini_; }
    fs::path database() const { return root_ / "Velkaro" / "Velkaro.mdb"; }

    // PRESET_DEFS with 1000 rows of each of machine types 0 to 9, interleaved.
    void createPresetDefs() const {
        sqlite3* db = nullptr;
        sqlite3_open(database().c_str(), &db);
        // The recursive query counts i from 0 to 9999 and i % 10 becomes the machine type, so type
        // 0 owns i = 0, 10, 20 and so on, 1000 rows in all. Every row starts with Min 10, Max 90
        // and Pass 2. There is no index on machine_type, so selecting one type has to scan the
        // whole table. Dropping the table first makes the call repeatable.
        sqlite3_exec(db,
                     "DROP TABLE IF EXISTS PRESET_DEFS;"
                     "CREATE TABLE PRESET_DEFS (machine_type INTEGER, var_name TEXT,"
                     " offset_or_bitno INTEGER, abs_min REAL, abs_max REAL, Min REAL, Max REAL,"
                     " Pass INTEGER);"
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                     " WHERE i < 9999) INSERT INTO PRESET_DEFS SELECT i % 10,"
                     " 'Ch-1.param<.v' || i || '>', 0, 0, 100, 10, 90, 2 FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

  private:
    // Must stay the first member: project_ is initialised from it, and members are initialised in
    // the order of their declaration.
    fs::path root_ = temporaryDirectory();
    std::string ini_;
    runtime::ProjectDirectory project_{root_.string(), (root_ / "drive-c").string(), false};
    runtime::RecordedMessageBoxes messages_;
    runtime::PosixFileSystem files_;
    runtime::SqliteDatabases databases_;
    host::Services services_;
    // Optional so that it can be installed after services_ is filled in and withdrawn before the
    // directory is deleted. services_ holds pointers to the members above, so those must live as
    // long as the scope does.
    std::optional<host::PlatformScope> scope_;
};

// ---- OpenIni + CloseIni of the whole file ----

// The argument is the number of entries, ten to a section.
int sectionsOf(const benchmark::State& state) {
    // 100 entries make 10 sections and 10,000 make 1000. The argument has to be a multiple of ten:
    // the division drops a remainder, and the entry count checked in Ini_Open_Ours would then not
    // match.
    return static_cast<int>(state.range(0)) / kEntriesPerSection;
}

void Ini_Open_Ours(benchmark::State& state) {
    Project project(sectionsOf(state));
    for (auto _ : state) {
        OpenIni(project.ini(), false, false, "Bench");
        CloseIni("Bench");
    }
    // Checked once after the timing. The model still has to report the entries after CloseIni, and
    // a run that read nothing is reported as an error instead of as a very fast result.
    if (iniModel().AnzahlEintraege() != state.range(0))
        state.SkipWithError("the file was not read");
}

// inih's parser into a model of the same content: names, upper-cased names and values.
struct InihModel {
    // Keeps the upper-cased name beside the written one, so that inih's figure includes the work a
    // lookup without regard to case needs.
    struct Entry {
        std::string section, name, nameUpper, value;
    };
    std::vector<Entry> entries;
    std::vector<std::string> sections;
};

int inihHandler(void* user, const char* section, const char* name, const char* value) {
    auto* model = static_cast<InihModel*>(user);
    // inih calls the handler once per entry and passes the section each time, so a new section
    // shows only as a change from the last one. That is enough here because the entries of a
    // section stand together in the generated file.
    if (model->sections.empty() || model->sections.back() != section)
        model->sections.emplace_back(section);
    model->entries.push_back({section, name, upperCase(name), value});
    // Nonzero tells inih that the entry was accepted; zero would be reported as an error.
    return 1;
}

void Ini_Open_Peer_Inih(benchmark::State& state) {
    Project project(sectionsOf(state));
    for (auto _ : state) {
        // A new model each round, so the time includes growing its vectors and freeing them again.
        InihModel model;
        ini_parse(project.ini().c_str(), inihHandler, &model);
        benchmark::DoNotOptimize(model.entries.data());
    }
}

void Ini_Open_Peer_QSettings(benchmark::State& state) {
    Project project(sectionsOf(state));
    for (auto _ : state) {
        QSettings settings(QString::fromStdString(project.ini()), QSettings::IniFormat);
        // Asking for all keys makes the figure cover the whole file, even where parsing is put off
        // until a key is needed.
        benchmark::DoNotOptimize(settings.allKeys().size());
    }
}

// The file's bytes, read whole with one read() of its size.
std::string readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The size from fstat sets the buffer, so one read() can fetch everything. A shorter read is
    // treated as a failure and not continued.
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) throw std::runtime_error("cannot read " + path);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    const ssize_t read = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (read != status.st_size) throw std::runtime_error("cannot read " + path);
    return bytes;
}

// The floor: the file's bytes read and cut into lines (ended by CR, LF or CRLF) by a plain
// loop, nothing more.
void Ini_Open_Vs_ReadSplit(benchmark::State& state) {
    Project project(sectionsOf(state));
    for (auto _ : state) {
        const std::string bytes = readWhole(project.ini());
        // The views point into `bytes` and copy nothing, so `bytes` must outlive them; both live
        // for one round.
        std::vector<std::string_view> lines;
        std::size_t begin = 0;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const char c = bytes[at];
            if (c != '\r' && c != '\n') continue;
            lines.emplace_back(bytes.data() + begin, at - begin);
            // Steps over the LF of a CRLF, which would otherwise add an empty line. In "ab\r\ncd"
            // the CR at 2 ends "ab", `at` moves to 3 and the next line begins at 4.
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            begin = at + 1;
        }
        // Keeps a last line that has no line end. The generated file ends in CRLF, so there
        // `begin` equals the size and nothing is added.
        if (begin < bytes.size()) lines.emplace_back(bytes.data() + begin, bytes.size() - begin);
        benchmark::DoNotOptimize(lines.data());
    }
}

// ---- 10,000 lookups ----

void Ini_Lookup_Ours(benchmark::State& state) {
    Project project;
    const auto pairs = lookupNames();
    // Opened once, outside the timed loop, so only the searches are measured.
    OpenIni(project.ini(), false, false, "Bench");
    for (auto _ : state) {
        for (const auto& [section, entry] : pairs)
            benchmark::DoNotOptimize(FindeIniEintrag(section, entry, false));
    }
    // Section 1 and entry 1 exist in every generated file, so an empty answer means that the loop
    // above was timing failed searches.
    if (FindeIniEintrag("MACHINE1", "KEY1", false).empty()) state.SkipWithError("not found");
    CloseIni("Bench");
}

void Ini_Lookup_Vs_UnorderedMap(benchmark::State& state) {
    const auto pairs = lookupNames();
    std::unordered_map<std::string, std::string> map;
    // The key is the section and the entry, both upper-cased, joined by a NUL. The separator keeps
    // pairs apart that would otherwise run together, such as "A" with "BC" and "AB" with "C".
    for (int s = 1; s <= kSections; ++s)
        for (int e = 1; e <= kEntriesPerSection; ++e)
            map.emplace(upperCase(sectionName(s)) + '\0' + upperCase(entryName(e)),
                        "Standard\\key_" + std::to_string(s * e) + ".gif");
    for (auto _ : state) {
        for (const auto& [section, entry] : pairs) {
            // Upper-casing both parts belongs to the timed work, as a caller may use any case. The
            // conditional below yields a string by value, so a hit also pays for a copy of the
            // text.
            const auto found = map.find(upperCase(section) + '\0' + upperCase(entry));
            benchmark::DoNotOptimize(found == map.end() ? std::string() : found->second);
        }
    }
}

void Ini_Lookup_Peer_QSettings(benchmark::State& state) {
    Project project;
    QSettings settings(QString::fromStdString(project.ini()), QSettings::IniFormat);
    // The keys take the spelling of the file, as in "Machine920/Key2", and are converted to
    // QString beforehand, so that only value() is timed.
    std::vector<QString> keys;
    for (const auto& [s, e] : lookups())
        keys.push_back(QString::fromStdString(sectionName(s) + "/" + entryName(e)));
    for (auto _ : state) {
        for (const QString& key : keys) benchmark::DoNotOptimize(settings.value(key));
    }
}

// ---- 100 settings and a durable write ----

void Ini_Write_Ours(benchmark::State& state) {
    Project project;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the reading is measured above
        // Needed in every round because the round ends with CloseIni. That close is timed, this
        // open is not.
        OpenIni(project.ini(), false, false, "Bench");
        state.ResumeTiming();
        // The settings are spread over the file: i = 1 goes to Key2 of Machine10, i = 100 to Key1
        // of Machine901. The value round + i is one higher in each round, so no setting repeats
        // what the round before wrote.
        for (int i = 1; i <= kSettings; ++i)
            OutputIni(round + i, sectionName(1 + i * 9), entryName(1 + i % kEntriesPerSection));
        ++round;
        CloseIni("Bench");
    }
}

// The floor: the same bytes into a temporary file, flushed, renamed, the directory flushed.
void Ini_Write_Vs_TempFsyncRename(benchmark::State& state) {
    Project project;
    const std::string bytes = iniText();
    const std::string directory = fs::path(project.ini()).parent_path().string();
    for (auto _ : state) {
        // The temporary file lies beside its target because rename() cannot cross file systems;
        // within one it replaces the old file in a single step. The data is flushed before the
        // rename, so that the final name does not come to stand for bytes that have not reached
        // the disk.
        const std::string temporary = project.ini() + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), project.ini().c_str());
        // The rename is a change to the directory, so it is durable only once the directory itself
        // has been flushed.
        const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
}

void Ini_Write_Peer_QSettings(benchmark::State& state) {
    Project project;
    int round = 0;
    for (auto _ : state) {
        // Constructed inside the timed loop, so this figure includes opening the settings, which
        // Ini_Write_Ours leaves out.
        QSettings settings(QString::fromStdString(project.ini()), QSettings::IniFormat);
        for (int i = 1; i <= kSettings; ++i)
            settings.setValue(
                QString::fromStdString(sectionName(1 + i * 9) + "/" + entryName(1 + i % 10)),
                round + i);
        ++round;
        // Writes the pending changes out within the round instead of leaving them to the
        // destructor.
        settings.sync();
    }
}

// ---- INI_Datenbank_Einlesen: 1000 of 10,000 rows ----

void Db_Load_Ours(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    for (auto _ : state) benchmark::DoNotOptimize(INI_Datenbank_Einlesen(kDatabase, "0", "alle"));
    // One machine type in ten of 10,000 rows. The count is taken after many loads, so it also
    // shows that a load replaces the earlier rows and does not add to them.
    if (PresetDefTable.Count != 1000) state.SkipWithError("the rows were not loaded");
}

struct Row {
    sqlite3_int64 rowid;
    std::string var_name;
    int offset, pass;
    double abs_min, abs_max, min, max;
};

// Expects both queries to select the same eight columns first, in this order: rowid, name, offset,
// the four limits, Pass. Pass is column 7 but comes fourth in Row, so it is read ahead of the
// limits.
Row readRow(sqlite3_stmt* statement) {
    // SQLite returns a null pointer for an SQL NULL, which becomes an empty name. The text belongs
    // to the statement and is valid only until the next step, so Row keeps a copy.
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    return {sqlite3_column_int64(statement, 0),  name != nullptr ? name : "",
            sqlite3_column_int(statement, 2),    sqlite3_column_int(statement, 7),
            sqlite3_column_double(statement, 3), sqlite3_column_double(statement, 4),
            sqlite3_column_double(statement, 5), sqlite3_column_double(statement, 6)};
}

// Open, one prepared statement, close: what a hand-written loader does.
template <class Each>
void selectRows(const fs::path& file, const char* sql, Each&& each) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // Selects machine type 0 in a statement that has a ?1. The full scan has no parameter; there
    // SQLite refuses the binding with an error code, which is ignored, and the statement runs
    // unchanged.
    sqlite3_bind_int(statement, 1, 0);
    while (sqlite3_step(statement) == SQLITE_ROW) each(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void Db_Load_Vs_PreparedSelectWhere(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    for (auto _ : state) {
        std::vector<Row> rows;
        // SQLite does the filtering here, so `each` is called for 1000 rows only.
        selectRows(project.database(),
                   "SELECT rowid, var_name, offset_or_bitno, abs_min, abs_max, Min, Max, Pass"
                   " FROM PRESET_DEFS WHERE machine_type = ?1",
                   [&](sqlite3_stmt* statement) { rows.push_back(readRow(statement)); });
        benchmark::DoNotOptimize(rows.data());
    }
}

void Db_Load_Peer_FullScanFilteredInCpp(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    for (auto _ : state) {
        std::vector<Row> rows;
        selectRows(project.database(),
                   "SELECT rowid, var_name, offset_or_bitno, abs_min, abs_max, Min, Max, Pass,"
                   " machine_type FROM PRESET_DEFS",
                   [&](sqlite3_stmt* statement) {
                       // machine_type is selected last, as column 8, so that readRow finds its own
                       // columns in their usual places. All 10,000 rows pass through this test and
                       // 1000 of them are read in full.
                       if (sqlite3_column_int(statement, 8) == 0)
                           rows.push_back(readRow(statement));
                   });
        benchmark::DoNotOptimize(rows.data());
    }
}

// ---- INI_Datenbank_Schreiben: 1000 rows, one value changed in each, or none ----

void Db_Write_Ours(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    double round = 0;
    for (auto _ : state) {
        ++round;
        // The table counts from 1. The first round sets Max to 91 where the file holds 90, and
        // each later round goes one higher, so every row differs from what is stored and has to be
        // written.
        for (int r = 1; r <= PresetDefTable.Count; ++r) PresetDefTable(r).Max = 90 + round;
        INI_Datenbank_Schreiben(kDatabase, "alle");
    }
}

void Db_WriteUnchanged_Ours(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    // The rows go back exactly as they were loaded, so this measures a write-back that has nothing
    // to change.
    for (auto _ : state) INI_Datenbank_Schreiben(kDatabase, "alle");
}

void Db_Write_PreparedUpdateInOneTransaction(benchmark::State& state) {
    Project project;
    project.createPresetDefs();
    // Loaded once, outside the timing, to supply the values and the bookmarks that the updates
    // bind.
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    double round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3* db = nullptr;
        sqlite3_open_v2(project.database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Takes the write lock at the start, and the single COMMIT covers all 1000 updates.
        // Without a transaction, each update would be committed on its own.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE PRESET_DEFS SET abs_max = ?1, abs_min = ?2,"
                           " offset_or_bitno = ?3, Max = ?4, Min = ?5, Pass = ?6 WHERE rowid = ?7",
                           -1, &update, nullptr);
        for (int r = 1; r <= PresetDefTable.Count; ++r) {
            const PresetDef& def = PresetDefTable(r);
            sqlite3_bind_double(update, 1, def.abs_max);
            sqlite3_bind_double(update, 2, def.abs_min);
            sqlite3_bind_int(update, 3, def.offset_or_bitno);
            // Max comes from the round and not from `def`, so the file changes every round while
            // the loaded table stays as it was.
            sqlite3_bind_double(update, 4, 90 + round);
            sqlite3_bind_double(update, 5, def.Min);
            sqlite3_bind_int(update, 6, def.Pass);
            // The bookmark is the rowid as decimal text; std::stoll throws if it does not begin
            // with a number.
            sqlite3_bind_int64(update, 7, std::stoll(def.Bookmark));
            sqlite3_step(update);
            // A statement that has been stepped must be reset before new values can be bound,
            // which is what lets one prepared statement serve all rows.
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

// ---- The variable store: 200,000 distinct names written and read ----

constexpr int kVariables = 200000;

std::vector<std::string> variableNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kVariables; ++i) names.push_back("Ch-1.param<.v" + std::to_string(i) + ">");
    return names;
}

void Variables_Ours(benchmark::State& state) {
    const auto names = variableNames();
    for (auto _ : state) {
        // A new store each round makes every write the insertion of a new name, and the time
        // includes freeing the store.
        runtime::VariableStore store;
        for (const std::string& name : names) store.write(name, Variant(std::int16_t{1}));
        for (const std::string& name : names) benchmark::DoNotOptimize(store.read(name));
    }
}

void Variables_Vs_UnorderedMap(benchmark::State& state) {
    const auto names = variableNames();
    for (auto _ : state) {
        std::unordered_map<std::string, Variant> store;
        for (const std::string& name : names) store[name] = Variant(std::int16_t{1});
        // at() throws for an absent name, so a lost write would not go unnoticed.
        for (const std::string& name : names) benchmark::DoNotOptimize(store.at(name));
    }
}

// Registered in the order of the table, each work beside its comparison and its peers, with
// its goal (docs/performance.md); processor time is what counts for the writes, whose real
// time is the disk's. The reading is measured at 100, 1000 and 10,000 entries.
void registerAll() {
    using Function = void (*)(benchmark::State&);
    struct Work {
        const char* name;
        Function function;
        // Becomes the label of the result; null for the comparisons and peers, and for work
        // without a goal.
        const char* goal;
        bool byEntries;
    };
    // The prepared update is registered under two names, so that the changed and the unchanged
    // write each have their comparison beside them in the output.
    const Work all[] = {
        {"Ini_Open_Ours", Ini_Open_Ours, "cpu <= 1.3 x", true},
        {"Ini_Open_Peer_Inih", Ini_Open_Peer_Inih, nullptr, true},
        {"Ini_Open_Peer_QSettings", Ini_Open_Peer_QSettings, nullptr, true},
        {"Ini_Open_Vs_ReadSplit", Ini_Open_Vs_ReadSplit, nullptr, true},
        {"Ini_Lookup_Ours", Ini_Lookup_Ours, "cpu <= 1.5 x", false},
        {"Ini_Lookup_Vs_UnorderedMap", Ini_Lookup_Vs_UnorderedMap, nullptr, false},
        {"Ini_Lookup_Peer_QSettings", Ini_Lookup_Peer_QSettings, nullptr, false},
        {"Ini_Write_Ours", Ini_Write_Ours, "cpu <= 1.2 x", false},
        {"Ini_Write_Vs_TempFsyncRename", Ini_Write_Vs_TempFsyncRename, nullptr, false},
        {"Ini_Write_Peer_QSettings", Ini_Write_Peer_QSettings, nullptr, false},
        {"Db_Load_Ours", Db_Load_Ours, "cpu <= 1.5 x", false},
        {"Db_Load_Vs_PreparedSelectWhere", Db_Load_Vs_PreparedSelectWhere, nullptr, false},
        {"Db_Load_Peer_FullScanFilteredInCpp", Db_Load_Peer_FullScanFilteredInCpp, nullptr, false},
        {"Db_Write_Ours", Db_Write_Ours, "cpu <= 1.5 x", false},
        {"Db_Write_Vs_PreparedUpdate", Db_Write_PreparedUpdateInOneTransaction, nullptr, false},
        {"Db_WriteUnchanged_Ours", Db_WriteUnchanged_Ours, "cpu <= 1.2 x", false},
        {"Db_WriteUnchanged_Vs_PreparedUpdate", Db_Write_PreparedUpdateInOneTransaction, nullptr,
         false},
        {"Variables_Ours", Variables_Ours, nullptr, false},
        {"Variables_Vs_UnorderedMap", Variables_Vs_UnorderedMap, nullptr, false},
    };
    for (const Work& work : all) {
        // `work` is captured by copy because the benchmarks run after registerAll has returned,
        // when `all` no longer exists. The names and goals are string literals and stay valid.
        auto* benchmark = benchmark::RegisterBenchmark(work.name, [work](benchmark::State& state) {
            work.function(state);
            if (work.goal) state.SetLabel(work.goal);
        });
        // The local variable shares its name with the namespace; this compiles because a name in
        // front of :: is looked up only among namespaces and types.
        benchmark->Unit(benchmark::kMicrosecond);
        if (work.byEntries) benchmark->Arg(100)->Arg(1000)->Arg(10000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Has to come before RunSpecifiedBenchmarks, which runs only what is registered by then.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
