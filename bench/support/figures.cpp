// SPDX-License-Identifier: MIT
// bench-figures: reads the JSON results of benchmark programs run with repetitions and
// prints each figure as ours, its comparison and their ratio, the minimum and the median
// over the repetitions, and whether its goal is met. The naming and the goals follow the
// convention of docs/performance.md:
//     Figure_Ours[/args]          our side; its label holds the goals
//     Figure_Vs_What[/args]       the comparison the ratio goals hold against
//     Figure_Peer_What[/args]     further peers, shown with their ratio
// A goal is "MEASURE <= N x" (a ratio to the comparison) or "MEASURE <= N UNIT" (a
// budget), MEASURE being real, cpu or a counter; "confined" before a goal makes it one of
// the run confined to a panel's processor (--confined). Goals are judged by the median.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Collects the repetitions of each benchmark into Runs and prints them as one aligned table.
// readResults adds every file to a single vector, which main sorts by program and order of
// registration. addFigure then starts from an _Ours entry and searches that vector for its
// relatives, so all files have to be read before the first figure is built. The goals travel in
// the label of the _Ours entry: goalsOf parses them and judge settles them.
const char* const kUsage =
    "usage: bench-figures [--confined] RESULT.json...\n"
    "Prints the figures of benchmark results written with --benchmark_out_format=json\n"
    "and --benchmark_repetitions; --confined judges the goals of the confined run.\n";

// One benchmark's repetitions.
struct Runs {
    // program and name together identify an entry. An error message takes the place of the label.
    QString program, name, label, timeUnit;
    int family = 0, instance = 0;  // the order of registration
    bool manualTime = false;
    std::map<QString, std::vector<double>> measures;  // real, cpu and every counter
};

struct Spread {
    double min = 0, median = 0;
};

// Gives nothing for a measure that has no values, so the code below can rely on at least one.
std::optional<Spread> spreadOf(const Runs& runs, const QString& measure) {
    const auto found = runs.measures.find(measure);
    if (found == runs.measures.end() || found->second.empty()) return std::nullopt;
    // Sorts a copy, leaving the recorded values in the order of the repetitions.
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // With an even count the median is the mean of the middle two: 1, 2, 4, 9 gives 3. With three
    // values it is the one at index 1.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return Spread{values.front(), median};
}

// The name without the suffixes Google Benchmark adds for options (iterations:1,
// min_time:2.0, manual_time, ...), which are no part of the figure.
QString plainName(const QString& runName, bool& manualTime) {
    // Ini_Open_Ours/100/iterations:1/manual_time becomes Ini_Open_Ours/100, with manualTime set.
    // The flag has to be read before that part is removed.
    QStringList parts = runName.split('/');
    manualTime = parts.contains("manual_time");
    parts.removeIf([](const QString& part) {
        return part.contains(':') || part == "manual_time" || part == "real_time" ||
               part == "process_time";
    });
    return parts.join('/');
}

// Reads one program's results: the iterations of every repetition, in the program's order.
bool readResults(const QString& file, std::vector<Runs>& all) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench-figures: cannot read %s\n", qPrintable(file));
        return false;
    }
    // Google Benchmark writes NaN for the spread of a counter that is 0 in every repetition,
    // which JSON has no word for; only the iterations are read here.
    QByteArray text = input.readAll();
    text.replace(": NaN", ": null").replace(": -NaN", ": null");
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "bench-figures: cannot parse %s: %s\n", qPrintable(file),
                     qPrintable(error.errorString()));
        return false;
    }
    QString program = root["context"].toObject()["executable"].toString().section('/', -1);
    if (program.isEmpty()) program = file.section('/', -1).section('.', 0, 0);
    const QStringList known = {"name",
                               "family_index",
                               "per_family_instance_index",
                               "run_name",
                               "run_type",
                               "repetitions",
                               "repetition_index",
                               "threads",
                               "iterations",
                               "real_time",
                               "cpu_time",
                               "time_unit",
                               "label",
                               "error_occurred",
                               "error_message"};
    for (const QJsonValue& value : root["benchmarks"].toArray()) {
        const QJsonObject run = value.toObject();
        if (run["run_type"].toString() != "iteration") continue;
        bool manual = false;
        const QString name = plainName(run["run_name"].toString(), manual);
        auto it = std::find_if(all.begin(), all.end(), [&](const Runs& r) {
            return r.program == program && r.name == name;
        });
        if (it == all.end()) {
            all.push_back({program,
                           name,
                           {},
                           run["time_unit"].toString(),
                           run["family_index"].toInt(),
                           run["per_family_instance_index"].toInt(),
                           manual,
                           {}});
            it = all.end() - 1;
        }
        if (run["error_occurred"].toBool()) {
            it->label = "error: " + run["error_message"].toString();
            continue;
        }
        if (!run["label"].toString().isEmpty()) it->label = run["label"].toString();
        it->measures["real"].push_back(run["real_time"].toDouble());
        it->measures["cpu"].push_back(run["cpu_time"].toDouble());
        for (auto field = run.begin(); field != run.end(); ++field)
            if (!known.contains(field.key()) && field.value().isDouble())
                it->measures[field.key()].push_back(field.value().toDouble());
    }
    return true;
}

// "cpu <= 1.3 x" gives the measure cpu, the limit 1.3 and the unit x. limitText keeps the limit as
// it was written, for the output.
struct Goal {
    bool confined = false;
    QString measure;
    double limit = 0;
    QString limitText, unit;  // unit "x" for a ratio
};

std::vector<Goal> goalsOf(const QString& label) {
    static const QRegularExpression form(R"(^\s*(confined\s+)?(\w+)\s*<=\s*([0-9.]+)\s*(\S+)\s*$)");
    std::vector<Goal> goals;
    for (const QString& text : label.split(';', Qt::SkipEmptyParts)) {
        const auto match = form.match(text);
        if (match.hasMatch())
            goals.push_back({!match.captured(1).isEmpty(), match.captured(2),
                             match.captured(3).toDouble(), match.captured(3), match.captured(4)});
    }
    return goals;
}

// A time given in `from` ("ns", "us", "ms", "s") in `to`; nullopt for other units.
std::optional<double> convertTime(double value, const QString& from, const QString& to) {
    const std::map<QString, double> seconds = {{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1}};
    if (!seconds.count(from) || !seconds.count(to)) return std::nullopt;
    // Goes by way of seconds: 1500 us in ms is 1500 * 1e-6 / 1e-3 = 1.5.
    return value * seconds.at(from) / seconds.at(to);
}

QString number(double value) {
    const double magnitude = std::abs(value);
    // Keeps about three significant digits: 123.4 prints as 123, 12.34 as 12.3, 1.234 as 1.23 and
    // 0.1234 as 0.123.
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return QString::number(value, 'f', decimals);
}

// Below 1 our side needs less. The callers make sure that the divisor is not zero.
QString ratio(double ours, double theirs) {
    return QString::number(ours / theirs, 'f', 2);
}

QString spreadText(const Spread& s) {
    return number(s.min) + " / " + number(s.median);
}

// Counters have no unit, and the empty string makes convertTime decline them.
QString unitOf(const Runs& runs, const QString& measure) {
    return measure == "real" || measure == "cpu" ? runs.timeUnit : QString();
}

// The measures a figure prints: the times (real only where it was set by hand, the
// program's own processor time then meaning nothing), the counters its goals name, then
// every other counter it keeps.
QStringList measuresOf(const Runs& ours, const std::vector<Goal>& goals) {
    QStringList measures = {"real"};
    if (!ours.manualTime) measures << "cpu";
    for (const Goal& goal : goals)
        if (!measures.contains(goal.measure)) measures << goal.measure;
    for (const auto& [measure, values] : ours.measures)
        if (measure != "cpu" && !measures.contains(measure)) measures << measure;
    return measures;
}

using Table = std::vector<QStringList>;

QString judge(const Goal& goal, const Runs& ours, const Runs* comparison) {
    const auto mine = spreadOf(ours, goal.measure);
    if (!mine) return "no " + goal.measure;
    const QString wanted = goal.measure + " <= " + goal.limitText + " " + goal.unit;
    double value = mine->median;
    // A ratio goal divides median by median: 6 us against 5 us is 1.2, which meets a limit of 1.3.
    if (goal.unit == "x") {
        const auto theirs = comparison ? spreadOf(*comparison, goal.measure) : std::nullopt;
        if (!theirs || theirs->median == 0) return wanted + ": no comparison";
        value /= theirs->median;
    } else if (const auto converted = convertTime(value, unitOf(ours, goal.measure), goal.unit)) {
        // A median of 1500 us is judged as 1.5 against a goal in ms. Where no conversion exists,
        // as for a counter, the value is compared as it stands.
        value = *converted;
    }
    const QString measured = goal.unit == "x" ? QString::number(value, 'f', 2) : number(value);
    // Reaching the limit exactly counts as met. The measured value is shown only for a miss.
    return wanted + (value <= goal.limit ? ": met" : ": NOT met (" + measured + ")");
}

void addFigure(Table& table, const std::vector<Runs>& all, const Runs& ours, const QString& figure,
               const QString& args, bool confined) {
    auto related = [&](const QString& role) {
        std::vector<const Runs*> found;
        for (const Runs& r : all) {
            const QString base = r.name.section('/', 0, 0);
            if (r.program == ours.program && base.startsWith(figure + role) &&
                r.name.section('/', 1) == args)
                found.push_back(&r);
        }
        return found;
    };
    const auto versus = related("_Vs_");
    const Runs* comparison = versus.empty() ? nullptr : versus.front();
    std::vector<Goal> goals;
    for (const Goal& goal : goalsOf(ours.label))
        if (goal.confined == confined) goals.push_back(goal);
    if (confined && goals.empty()) return;

    const QString title = ours.program + " " + figure + (args.isEmpty() ? "" : "/" + args);
    bool first = true;
    for (const QString& measure : measuresOf(ours, goals)) {
        const auto mine = spreadOf(ours, measure);
        if (!mine) continue;
        QStringList row = {first ? title : "", measure,
                           spreadText(*mine) + " " + unitOf(ours, measure), "", ""};
        if (comparison)
            if (const auto theirs = spreadOf(*comparison, measure); theirs && theirs->min > 0) {
                row[3] = comparison->name.section('/', 0, 0).section("_Vs_", 1) + " " +
                         spreadText(*theirs) + " " + unitOf(*comparison, measure);
                row[4] =
                    ratio(mine->min, theirs->min) + " / " + ratio(mine->median, theirs->median);
            }
        QStringList judged;
        for (const Goal& goal : goals)
            if (goal.measure == measure) judged << judge(goal, ours, comparison);
        row << judged.join("; ");
        table.push_back(row);
        first = false;
        for (const Runs* peer : related("_Peer_")) {
            const auto theirs = spreadOf(*peer, measure);
            if (!theirs || theirs->min == 0) continue;
            table.push_back(
                {"", "", "",
                 peer->name.section('/', 0, 0).section("_Peer_", 1) + " " + spreadText(*theirs) +
                     " " + unitOf(*peer, measure),
                 ratio(mine->min, theirs->min) + " / " + ratio(mine->median, theirs->median), ""});
        }
    }
    if (!ours.label.isEmpty() && ours.label.startsWith("error"))
        table.push_back({"", "", ours.label, "", "", ""});
}

// A benchmark outside the convention: its own times and counters only.
void addAlone(Table& table, const Runs& runs) {
    bool first = true;
    for (const QString& measure : measuresOf(runs, {})) {
        if (const auto mine = spreadOf(runs, measure))
            table.push_back({first ? runs.program + " " + runs.name : "", measure,
                             spreadText(*mine) + " " + unitOf(runs, measure), "", "", runs.label});
        first = false;
    }
}

void print(const Table& table) {
    std::vector<qsizetype> widths;
    for (const QStringList& row : table)
        for (qsizetype i = 0; i < row.size(); ++i) {
            // A column gets its width when the first row that reaches it is met, so rows may
            // differ in length.
            if (std::size_t(i) >= widths.size()) widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    for (const QStringList& row : table) {
        // Every cell but the last is padded to the widest of its column plus two. The spaces that
        // empty cells leave at the end are then cut off.
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        while (line.endsWith(' ')) line.chop(1);
        std::printf("%s\n", qPrintable(line));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool confined = false;
    std::vector<Runs> all;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == "--help") {
            std::printf("%s", kUsage);
            return 0;
        }
        // Applies to the whole report, wherever it stands among the arguments, because nothing is
        // judged before all of them are read.
        if (argument == "--confined") {
            confined = true;
        } else if (argument.startsWith('-')) {
            std::fprintf(stderr, "bench-figures: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        } else if (!readResults(argument, all)) {
            return 1;
        }
    }
    // Reached without any file, and also when the files held no single repetition.
    if (all.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // Restores the order of registration within each program. Being stable, it leaves entries with
    // equal keys in the order they were read.
    std::stable_sort(all.begin(), all.end(), [](const Runs& a, const Runs& b) {
        return std::tie(a.program, a.family, a.instance) <
               std::tie(b.program, b.family, b.instance);
    });
    Table table = {{"Figure", "Time", "Ours min / median", "Comparison min / median",
                    "Ratio min / median", "Goal (by the median)"}};
    for (const Runs& runs : all) {
        // Splits at the first slash: Ini_Open_Ours/100 gives the base Ini_Open_Ours and the
        // arguments 100. Cutting the five characters of _Ours leaves the figure's name.
        // Comparisons and peers are passed over here because they appear in the rows of their
        // figure.
        const QString base = runs.name.section('/', 0, 0), args = runs.name.section('/', 1);
        if (base.endsWith("_Ours"))
            addFigure(table, all, runs, base.chopped(5), args, confined);
        else if (!confined && !base.contains("_Vs_") && !base.contains("_Peer_"))
            addAlone(table, runs);
    }
    print(table);
    return 0;
}
