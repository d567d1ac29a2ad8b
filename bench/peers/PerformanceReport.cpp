// SPDX-License-Identifier: MIT
// Writes docs/performance.md from one run of the benchmarks (bench/run.sh):
//   soldaon_performance_report --engine ENGINE.json --peers PEERS.json
//       --growth GROWTH.json --strace-one ONE.txt --strace-many MANY.txt --lookups N
//       --machine MACHINE.txt --out docs/performance.md
// ENGINE.json, PEERS.json and GROWTH.json are Google Benchmark's JSON output (with
// repetitions, the medians are taken, and the min and max of the repetitions beside them); ONE.txt
// and MANY.txt are strace -c of the lookup driver making 1 and 1 + N lookups, whose difference
// divided by N is the system calls of one lookup; MACHINE.txt holds lines of "name: value" that
// describe the machine.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// One benchmark's figure: its time in nanoseconds (real time; the manual time of the process
// runs) and its counters.
struct Figure {
    // Held in one unit whatever the JSON used, so that two figures can be divided directly to give
    // a ratio.
    double nanoseconds = 0;
    // -1 stands for "no spread known". A measured time is not negative, so Spread can tell the two
    // apart and then prints the time alone.
    double minimum = -1;  // of the repetitions, when there are several
    double maximum = -1;
    // Keyed by the counter's name in the JSON, such as "peak_rss_kb" or "heap_peak". Reading an
    // absent one with value() gives 0, so code that has to tell "absent" from "zero" asks
    // contains() first.
    QMap<QString, double> counters;
};

// 42.4 with the unit "us" becomes 42400. "ns", and a unit that is not listed here, leave the value
// as it is.
double ToNanoseconds(double value, const QString& unit) {
    if (unit == "us") return value * 1e3;
    if (unit == "ms") return value * 1e6;
    if (unit == "s") return value * 1e9;
    return value;
}

// Name without the options Google Benchmark appends ("/iterations:3", "/manual_time").
QString BaseName(QString name) {
    // Each match is cut out wherever it stands, so
    // "HanjaByReading_Cold/ours/iterations:3/manual_time" becomes "HanjaByReading_Cold/ours". The
    // tables look figures up by such shortened names. A size at the end, as in "/ours/250000", has
    // no option word before it and stays. The expression is static so that it is built only once.
    static const QRegularExpression options("/(iterations:\\d+|manual_time|repeats:\\d+)");
    return name.remove(options);
}

// The figures of a JSON file by base name: the medians when there are repetitions, otherwise
// the single runs.
QMap<QString, Figure> Load(const QString& path, QString* context) {
    // An empty map is the sign of failure here: main stops on it for the engine and peers files,
    // and WriteGrowth leaves its section out.
    QMap<QString, Figure> figures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return figures;
    // A text that does not parse gives an empty object, so a broken file ends as the same empty
    // map as one that could not be opened.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // The growth run passes null because its context is not printed. For the other two, the text
    // ends up in the machine section at the bottom of the page.
    if (context != nullptr) {
        const QJsonObject c = root["context"].toObject();
        *context = QString("%1 CPUs at %2 MHz, load average %3 at the start, benchmark library %4")
                       .arg(c["num_cpus"].toInt())
                       .arg(c["mhz_per_cpu"].toInt())
                       .arg(c["load_avg"].toArray().at(0).toDouble(), 0, 'f', 1)
                       .arg(c["library_build_type"].toString());
    }
    // During the loop figures receives only medians. The plain runs are kept aside, because
    // whether a name has a median is known only once the whole array has been read.
    QMap<QString, Figure> singles;
    QMap<QString, QList<double>> repetitions;
    for (const QJsonValue& v : root["benchmarks"].toArray()) {
        const QJsonObject b = v.toObject();
        // A run that reported an error has no usable time. Skipping it leaves its name out of the
        // map, and the tables then leave out the row that needs it.
        if (b.contains("error_occurred") && b["error_occurred"].toBool()) continue;
        Figure f;
        f.nanoseconds = ToNanoseconds(b["real_time"].toDouble(), b["time_unit"].toString());
        // Google Benchmark writes user counters as ordinary numeric fields beside its own, so a
        // counter is recognised by exclusion: a number whose key is not in the list. A numeric
        // field missing from the list would merely become one more counter, which no table prints
        // unless it asks for that name.
        for (auto it = b.begin(); it != b.end(); ++it) {
            static const QStringList known = {"real_time",
                                              "cpu_time",
                                              "iterations",
                                              "repetitions",
                                              "repetition_index",
                                              "threads",
                                              "per_family_instance_index",
                                              "family_index"};
            if (it.value().isDouble() && !known.contains(it.key())) {
                f.counters[it.key()] = it.value().toDouble();
            }
        }
        // run_name is used and not name, because name carries a suffix such as "_median" on
        // aggregates. With run_name the repetitions and their median meet under one key.
        const QString name = BaseName(b["run_name"].toString());
        const QString type = b["run_type"].toString();
        if (type == "aggregate") {
            // The other aggregates (mean, standard deviation and so on) are dropped here; they
            // must not reach singles either, where they would pass for repetitions.
            if (b["aggregate_name"].toString() == "median") figures[name] = f;
        } else {
            // With several repetitions the last one overwrites the earlier ones. That matters only
            // for a name without a median, since the loop below takes singles just for those.
            singles[name] = f;
            repetitions[name] << f.nanoseconds;
        }
    }
    for (auto it = singles.begin(); it != singles.end(); ++it) {
        if (!figures.contains(it.key())) figures[it.key()] = it.value();
    }
    // The spread comes from the plain runs, not from the aggregates. Runs of 41000, 42400 and
    // 45100 put 41000 and 45100 beside the median 42400. With fewer than two runs, as when the
    // JSON holds aggregates only, both limits stay at -1.
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        const QList<double> runs = repetitions.value(it.key());
        if (runs.size() < 2) continue;
        it->minimum = *std::min_element(runs.begin(), runs.end());
        it->maximum = *std::max_element(runs.begin(), runs.end());
    }
    return figures;
}

// One decimal is kept below 100 of the unit and none from there on: 850 gives "850 ns", 42400
// "42.4 µs", 250000 "250 µs". Milliseconds are the largest unit, so 2.5e9 gives "2500 ms".
QString Time(double ns) {
    if (ns >= 1e6) return QString::number(ns / 1e6, 'f', ns >= 1e8 ? 0 : 1) + " ms";
    if (ns >= 1e3) return QString::number(ns / 1e3, 'f', ns >= 1e5 ? 0 : 1) + " µs";
    return QString::number(ns, 'f', 0) + " ns";
}

// The median with the spread of the repetitions: "42.4 µs (41.0 µs – 45.1 µs)".
QString Spread(const Figure& f) {
    if (f.minimum < 0 || f.maximum < 0) return Time(f.nanoseconds);
    return Time(f.nanoseconds) + " (" + Time(f.minimum) + " – " + Time(f.maximum) + ")";
}

// A whole number with a comma every three digits: 2,000,000.
QString Count(long n) {
    // Works from the right, so the positions still to come are not shifted by the commas already
    // put in: "2000000" becomes "2000,000" at 4 and "2,000,000" at 1. The test at > 0 keeps a
    // comma from the front of "250000". A minus sign would count as a digit, so n is to be zero or
    // more.
    QString digits = QString::number(n);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits;
}

// Small ratios switch to two significant digits, because two decimals would show 0.0035 as "0.00".
// 0.5 is printed as "0.50".
QString Ratio(double r) {
    return r >= 0.1 ? QString::number(r, 'f', 2) : QString::number(r, 'g', 2);
}

QString Bytes(double b) {
    return QString::number(b, 'f', 0) + " B";
}
// The counters are in units of 1024 bytes, and so is the step to MB: 5120 gives "5.0 MB". A
// negative difference keeps its sign.
QString Kb(double kb) {
    return QString::number(kb / 1024.0, 'f', 1) + " MB";
}

// What each pair measures, in the order of the table.
struct Work {
    // The part of a benchmark's name that the rows share. The memory and growth tables put
    // "Memory_" or "Growth_" before it, and except for the engine's works a "/" and the side
    // follow. It has to match the benchmark's name exactly, or the row is silently left out.
    const char* name;
    // Goes as it stands into a cell of a Markdown table, so it must not contain a "|".
    const char* what;
};
// Only works listed here reach the side-by-side table; a new benchmark in the peers' JSON needs an
// entry of its own. An entry without an "/ours" figure is passed over.
constexpr Work kWorks[] = {
    {"WordLookup_OpenToClose", "the entries of a word, from opening to closing (as the pages do)"},
    {"WordLookup_KeptOpen", "the entries of a word, dictionary kept open"},
    {"WordPage_OpenToClose", "five words of the list from a position, from opening to closing"},
    {"WordRegister_Synced", "register one entry, on the disk when it returns"},
    {"WordRegister_Unsynced", "register one entry, handed to the system only"},
    {"WordDelete_Synced", "delete one entry, on the disk when it returns"},
    {"WordDelete_Unsynced", "delete one entry, handed to the system only"},
    {"WordIndexBuild", "build the word index from the table (Reindex; CREATE INDEX)"},
    {"WordImport",
     "import 10,000 new words into the dictionary, on the disk when it returns (soldaon-dict "
     "import's ImportCards; sqlite3 .import into a new table and CREATE INDEX)"},
    {"WordIndexSort",
     "sort the word index (SortEntries; floor: std::sort in memory, keys decoded once)"},
    {"HanjaByReading_Loaded",
     "the hanja of 가, each side ready (FindHanjaIn, which opens the table under its lock "
     "and looks at the other two files, reading them again only when one changed; "
     "libhangul's match on its table loaded once)"},
    {"HanjaByReading_Warm",
     "the hanja of 가 with the settings read (FindHanja mode 0; libhangul reloading its whole "
     "table each time: hanja_table_load + match_exact)"},
    {"HanjaByReading_Cold", "the same from a cold process start to the first result"},
    {"Memory_Idle", "a process start alone: the side's program, doing nothing, to its first line"},
};

constexpr Work kMemoryWorks[] = {
    {"Idle", "the program alone"},
    {"WordLookup", "the entries of a word"},
    {"WordPage", "five words of the list"},
    {"WordRegisterDelete", "register an entry and delete it again (synced)"},
    {"WordIndexBuild", "build the word index"},
    {"WordIndexSort", "sort the word index"},
    {"HanjaByReading", "the hanja of 가, from a cold start"},
};

// What the engine benchmarks measure.
constexpr Work kEngineWorks[] = {
    {"BM_FindRange_OpenToClose", "look up one word, from constructing the table to closing it"},
    {"BM_FindRange_IndexOpen", "FindRange alone, the index kept open"},
    {"BM_InsertEntry_NearStart", "InsertEntry before entry 100 (4.7 MB move up)"},
    {"BM_RemoveEntry_NearStart", "RemoveEntry of that entry (4.7 MB move down)"},
    {"BM_MoveTail_Floor", "floor of both: the same 4.7 MB read and written once"},
    {"BM_SortEntries", "SortEntries of the whole index through \"tmp.idx\" (5 runs)"},
    {"BM_SortEntries_InMemoryFloor", "floor: std::sort of the same entries in memory"},
};

// For "WordLookup_OpenToClose" the key "WordLookup_OpenToClose/sqlite" gives "sqlite". The slash
// in the test keeps a work from picking up another whose name merely begins the same way. "ours"
// is among the results, so the callers skip it; the order is that of the map's keys.
QStringList Sides(const QMap<QString, Figure>& figures, const QString& work) {
    QStringList sides;
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        if (it.key().startsWith(work + "/")) sides << it.key().mid(work.size() + 1);
    }
    return sides;
}

// A row of strace -c reads: share of time, seconds, microseconds per call, calls, errors, name.
// The errors column is blank when there were none, so a row has five or six fields. The calls are
// therefore taken by position from the left and the name as the last field. "12.5 0.0001 10 413
// openat" gives openat 413.
QMap<QString, long> StraceCounts(const QString& path) {
    QMap<QString, long> counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return counts;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList t = in.readLine().simplified().split(' ');
        // Passes over the heading, the dashed rules and the closing total. The length test comes
        // first because the fields after it are read by index.
        if (t.size() < 5 || t[0] == "%" || t[0].startsWith("-") || t.last() == "total") continue;
        bool ok = false;
        const long calls = t[3].toLong(&ok);
        if (ok) counts[t.last()] = calls;
    }
    return counts;
}

// The growth sweep: each word action at each size, ours against SQLite, with the physical
// floors, and where the format's cost grows with the dictionary.
void WriteGrowth(QTextStream& out, const QMap<QString, Figure>& growth) {
    if (growth.isEmpty()) return;
    // Sizes are read from our side's names only: "Growth_Lookup/ours/250000" gives 250000. The
    // floors have no size and do not match.
    static const QRegularExpression sized("^Growth_(\\w+)/ours/(\\d+)$");
    QList<int> sizes;
    for (const QString& name : growth.keys()) {
        const QRegularExpressionMatch m = sized.match(name);
        // The same size turns up once per operation, hence the check for one already seen. The
        // closing list of sizes relies on there being no duplicates.
        if (m.hasMatch() && !sizes.contains(m.captured(2).toInt())) sizes << m.captured(2).toInt();
    }
    // The keys come in text order, where "1000000" stands before "250000". The rows, and the
    // search for the first size at which SQLite is faster, need the order of the numbers.
    std::sort(sizes.begin(), sizes.end());
    constexpr Work kGrowthWorks[] = {
        {"Lookup", "the entries of a word, from opening to closing"},
        {"Page", "five words of the list, from opening to closing"},
        {"Register", "register one entry, on the disk when it returns"},
        {"Delete", "delete one entry, on the disk when it returns"},
        {"ChangeProcesses",
         "register and delete one entry as two whole processes (`soldaon-dict add-word`, "
         "`delete-word`; SQLite: a C program per change), synced"},
    };
    // A floor that was not measured does not stop the page: value() gives an empty Figure, which
    // prints as "0 ns".
    out << "\n## Growth with the dictionary's size\n\n"
        << "`soldaon_growth_bench`: word dictionaries of generated words (`bench/support/"
           "WordGenerator.h`, one 一 per syllable as the form, no explanation) at each size, "
           "written into this project's files and into SQLite as above; the same sample words "
           "and list positions on both sides. Changes are synced on both sides (our "
           "`WordDictionary`; SQLite with `synchronous=FULL`). Every row is warm.\n\n"
        << "The physical floors: one 4 KB page written in place and synced (`pwrite` + "
           "`fdatasync`) "
        << Spread(growth.value("Floor_PageWriteSync"))
        << "; one 4 KB page read from the page cache "
        << Spread(growth.value("Floor_PageCacheRead")) << ".\n\n"
        << "| operation | entries | ours | sqlite | ratio |\n|---|---:|---:|---:|---:|\n";
    // By operation, the smallest measured size at which our time was the longer one. An operation
    // without an entry had no such size.
    QMap<QString, int> sqliteFasterFrom;
    for (const Work& w : kGrowthWorks) {
        for (int size : sizes) {
            const QString suffix = "/" + QString::number(size);
            const QString oursName = QString("Growth_") + w.name + "/ours" + suffix;
            const QString theirsName = QString("Growth_") + w.name + "/sqlite" + suffix;
            // Both sides must be there before the division, since a missing figure would read as a
            // time of 0.
            if (!growth.contains(oursName) || !growth.contains(theirsName)) continue;
            const double ratio = growth[oursName].nanoseconds / growth[theirsName].nanoseconds;
            out << "| " << w.what << " | " << Count(size) << " | " << Spread(growth[oursName])
                << " | " << Spread(growth[theirsName]) << " | " << Ratio(ratio) << " |\n";
            // Sizes rise in the inner loop, so the first hit is the smallest. Ratios of 0.80 at
            // 10,000, 1.30 at 100,000 and 2.00 at 1,000,000 record 100,000, and the last one does
            // not replace it.
            if (ratio > 1 && !sqliteFasterFrom.contains(w.name)) sqliteFasterFrom[w.name] = size;
        }
    }
    out << "\nWhere the format makes a change O(n): the index is one sorted array of 19-byte "
           "entries, so a registration moves every entry after the new one up by one entry, and "
           "a deletion moves every entry after the old one down and first scans the entries "
           "before it for the record's address; on average half the index is rewritten (";
    for (int size : sizes) {
        // Half of the index at 19 bytes an entry: 250,000 entries make 2,375,000 bytes, shown as
        // "2.4 MB". MB is a million bytes here, unlike in Kb. The factor 19.0 makes the product a
        // double, so a large size cannot overflow an int.
        out << Count(size) << " entries: " << QString::number(19.0 * size / 2 / 1e6, 'f', 1)
            << " MB" << (size == sizes.last() ? "" : ", ");
    }
    // The figures in this paragraph are fixed text, not taken from the run, and have to be edited
    // by hand when the format or the journal changes. The 4.5 % is 4 bytes of CRC-32 plus 19 bytes
    // for each 512, that is 23 / 512.
    out << "), where SQLite's B-tree writes a few pages whatever the size. That part is the "
           "format's. Ours on top of it: the rollback journal keeps the moved entries as a moved "
           "range (per 512-byte unit a CRC-32 and the 19 bytes that leave it, about 4.5 % of the "
           "moved bytes, written and synced once), a synced change makes five syncs (the "
           "journal, the three files, the journal emptied) where SQLite with synchronous=FULL "
           "makes four, and the process opens, checks and closes the three files. Lookups and "
           "list pages are binary searches and direct reads and stay O(log n) and O(1).";
    for (const Work& w : kGrowthWorks) {
        if (sqliteFasterFrom.contains(w.name)) {
            out << " SQLite is faster at \"" << w.what << "\" from "
                << Count(sqliteFasterFrom[w.name]) << " entries on.";
        } else {
            out << " At \"" << w.what << "\" we are faster at every size measured.";
        }
    }
    out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QMap<QString, QString> opt;
    const QStringList args = app.arguments();
    // Options are read as pairs of name and value. A last name without a value is not stored, so a
    // required one is then reported as missing. When an option is given twice, the later value
    // counts.
    for (int i = 1; i + 1 < args.size(); i += 2) opt[args[i]] = args[i + 1];
    // Only these three are required. Without the growth, strace or machine files the page is still
    // written, with those parts left out. Status 2 means a wrong command line, 1 a failure with
    // the files.
    for (const char* needed : {"--engine", "--peers", "--out"}) {
        if (!opt.contains(needed)) {
            std::fprintf(stderr, "soldaon_performance_report: %s is missing\n", needed);
            return 2;
        }
    }
    QString engineContext;
    QString peersContext;
    const QMap<QString, Figure> engine = Load(opt["--engine"], &engineContext);
    const QMap<QString, Figure> peers = Load(opt["--peers"], &peersContext);
    // Checked before the output file is opened, so a failed benchmark run leaves the existing page
    // as it was.
    if (engine.isEmpty() || peers.isEmpty()) {
        std::fprintf(stderr, "soldaon_performance_report: no figures in the JSON files\n");
        return 1;
    }

    // The page is put together in memory and written in one go at the end; out appends to md,
    // which therefore has to outlive it.
    QString md;
    QTextStream out(&md);
    out << "# Performance\n\n"
        << "Made by `bench/run.sh` from one run of the benchmarks under `bench/`; every figure "
           "below comes from that run. Times are medians of the repetitions; a ratio is our "
           "time divided by the other side's, so below 1.0 we are faster.\n\n";

    // The two counts of hanja in this text come from the "results" counters of the warm
    // benchmarks; a missing counter shows as 0.
    out << "## Side by side\n\n"
        << "The word dictionary is libhangul's word list (`/usr/share/libhangul/hanja/hanja.txt`: "
           "the words of 2 to 7 syllables written with one hanja per syllable), written once "
           "into this project's files (WordDic.dat, .idx, .mem) and once into an SQLite database "
           "(`words(word, hanja, explanation)` with an index on `word`, default rollback journal). "
           "Both sides are checked to hold the same entries in the same order before anything is "
           "measured. Our side goes through the stores the pages use (`WordDictionary`, "
           "`FindHanja`), except the unsynced changes, which take the same engine steps without "
           "the final sync. \"Synced\" is our `WordDictionary` (which syncs the three files) "
           "against `PRAGMA synchronous=FULL`; \"unsynced\" is the engine's steps without a sync "
           "against `synchronous=OFF`. The floor of a change is what the index format makes it "
           "read and write, done with nothing else: the part of the index it moves, read and "
           "written once, and for a deletion also the entries before it, read once to find the "
           "one that holds the record's address (synced: then one fsync of the index). The hanja "
           "dictionary holds libhangul's "
           "characters that are in code page 949 (radical and strokes \"0\", which the lookup by "
           "reading does not "
           "read): FindHanja finds "
        << peers.value("HanjaByReading_Warm/ours").counters.value("results")
        << " hanja read 가, libhangul's match gives the "
        << peers.value("HanjaByReading_Warm/libhangul").counters.value("results")
        << " entries of its whole table under 가.\n\n";
    out << "Each time is the median of the repetitions with their minimum and maximum in "
           "brackets. The cache column says what was warm: \"warm\" rows run in one process "
           "whose files were just written or read, so the page cache holds them; \"new "
           "process\" rows start a program each time (its program and libraries, and the "
           "dictionary files, come from the page cache too; nothing here reads the disk "
           "itself).\n\n";
    out << "| operation | cache | ours | other side | theirs | ratio |\n"
        << "|---|---|---:|---|---:|---:|\n";
    for (const Work& w : kWorks) {
        const QString work = w.name;
        // The cache column is derived from the name alone: an ending "_Cold" or a beginning
        // "Memory_" means that a program is started for each measure. A new benchmark of that kind
        // must follow the same naming to be labelled rightly.
        const QString cache =
            work.endsWith("_Cold") || work.startsWith("Memory_") ? "new process" : "warm";
        if (!peers.contains(work + "/ours")) continue;
        // peers is const, so the subscript returns a copy and inserts nothing; binding it to a
        // const reference keeps that copy alive to the end of the loop body.
        const Figure& ours = peers[work + "/ours"];
        // One row for each other side, so a work measured against two peers gets two rows with the
        // same time of ours. 50 µs against 200 µs shows a ratio of "0.25".
        for (const QString& side : Sides(peers, work)) {
            if (side == "ours") continue;
            const Figure& theirs = peers[work + "/" + side];
            out << "| " << w.what << " | " << cache << " | " << Spread(ours) << " | " << side
                << " | " << Spread(theirs) << " | " << Ratio(ours.nanoseconds / theirs.nanoseconds)
                << " |\n";
        }
    }

    if (opt.contains("--growth")) WriteGrowth(out, Load(opt["--growth"], nullptr));

    out << "\n## Peak memory\n\n"
        << "Each side does the work in a process of its own (`soldaon_side_ours`, "
           "`soldaon_side_peers`) and reports its peak resident size (VmHWM) at the end. The "
           "idle row is the size of each program doing nothing: ours links the stores (no Qt), the "
           "peers' program links SQLite and libhangul.\n\n"
        << "| work | ours | beyond idle | other side | theirs | beyond idle |\n"
        << "|---|---:|---:|---|---:|---:|\n";
    // The idle sizes are subtracted so that the comparison is not decided by the libraries each
    // program links. The peers' modes share one program, so one idle figure serves SQLite and
    // libhangul alike.
    const double oursIdle = peers.value("Memory_Idle/ours").counters.value("peak_rss_kb");
    const double peersIdle = peers.value("Memory_Idle/peers").counters.value("peak_rss_kb");
    // This table uses only the "peak_rss_kb" counters; the times of the same benchmarks are not
    // printed here. With 20480 for a work and 15360 idle, the row shows "20.0 MB" and "5.0 MB"
    // beyond idle.
    for (const Work& w : kMemoryWorks) {
        const QString work = QString("Memory_") + w.name;
        if (!peers.contains(work + "/ours")) continue;
        const double ours = peers[work + "/ours"].counters.value("peak_rss_kb");
        for (const QString& side : Sides(peers, work)) {
            if (side == "ours") continue;
            const double theirs = peers[work + "/" + side].counters.value("peak_rss_kb");
            out << "| " << w.what << " | " << Kb(ours) << " | " << Kb(ours - oursIdle) << " | "
                << side << " | " << Kb(theirs) << " | " << Kb(theirs - peersIdle) << " |\n";
        }
    }

    out << "\n## The engine on 250,000 word entries\n\n"
        << "A word table of 250,000 records (fields (1, 15) and (9, 1)) and its index, the words "
           "made deterministically from the 2,350 Hangul syllables of code page 949 "
           "(`bench/WordGenerator.h`). The lookup is the whole cost: construct the table, "
           "declare the fields, open, attach the index, FindRange, read the run, close. "
           "\"largest allocation\" is the largest single heap allocation made during the "
           "work, \"heap peak\" the most heap it held at once beyond what it held before.\n\n"
        << "| work | benchmark | time | largest allocation | heap peak |\n"
        << "|---|---|---:|---:|---:|\n";
    for (const Work& w : kEngineWorks) {
        // The engine's benchmarks have no other side, so the name is looked up whole, without a
        // "/ours".
        if (!engine.contains(w.name)) continue;
        const Figure& f = engine[w.name];
        // contains() is asked so that a benchmark without the counter shows a dash, while a
        // measured zero still shows as "0 B".
        out << "| " << w.what << " | `" << w.name << "` | " << Spread(f) << " | "
            << (f.counters.contains("largest_alloc") ? Bytes(f.counters["largest_alloc"]) : "—")
            << " | " << (f.counters.contains("heap_peak") ? Bytes(f.counters["heap_peak"]) : "—")
            << " |\n";
    }

    if (opt.contains("--strace-one") && opt.contains("--strace-many")) {
        const QMap<QString, long> one = StraceCounts(opt["--strace-one"]);
        const QMap<QString, long> many = StraceCounts(opt["--strace-many"]);
        // Has to be the N with which the second trace was made, as it is the divisor for the whole
        // table.
        const long n = opt.value("--lookups", "100").toLong();
        out << "\n## System calls of one word lookup\n\n"
            << "`strace -c` of `soldaon_lookup_driver lookup` making 1 and " << n + 1
            << " lookups of the same word in the 250,000-entry table; the difference divided by "
            << n
            << " is one lookup from opening to closing (the first one also loads the "
               "program and its libraries).\n\n"
            << "| system call | per lookup |\n|---|---:|\n";
        long total = 0;
        for (auto it = many.begin(); it != many.end(); ++it) {
            // Calls made once at the start occur in both traces and cancel out: 13 openat calls
            // against 413 with n = 100 leave 4 per lookup. A call found only in the longer trace
            // is counted from 0. The division drops the remainder, so fewer than n extra calls
            // give 0 and no row.
            const long per = (it.value() - one.value(it.key())) / n;
            if (per <= 0) continue;
            // Adds up the rounded figures of the rows, so the total agrees with the table above it
            // and not necessarily with strace's own total.
            total += per;
            out << "| " << it.key() << " | " << per << " |\n";
        }
        out << "| total | " << total << " |\n";
    }

    out << "\n## Machine and commands\n\n";
    if (opt.contains("--machine")) {
        QFile machine(opt["--machine"]);
        // A machine file that cannot be opened only costs its lines; the page is still written.
        if (machine.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // The newline at the end of the file yields one more, empty piece, which would
            // otherwise become an empty list item.
            for (const QString& line : QString::fromUtf8(machine.readAll()).split('\n')) {
                if (!line.trimmed().isEmpty()) out << "- " << line.trimmed() << "\n";
            }
        }
    }
    out << "- engine run: " << engineContext << "\n- side-by-side run: " << peersContext << "\n\n"
        << "To reproduce: `bench/run.sh` (it installs what it needs, builds the RelWithDebInfo "
           "configuration with `-DSOLDAON_BENCH=ON -DSOLDAON_BENCH_PEERS=ON` in `build-bench/`, "
           "runs `soldaon_engine_bench`, `soldaon_peer_bench` and `soldaon_growth_bench` with the "
           "repetitions the page's header gives, counts the "
           "system calls with strace and writes this page). Other machines and loads give other "
           "times; the ratios of one run are what compare.\n";
    // Whatever the stream may still hold has to be in md before md is converted below.
    out.flush();

    QFile file(opt["--out"]);
    // Opening empties the old page, which is why it comes after everything else has been read and
    // put together. The write is tried only if the opening succeeded, and reports failure with -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(md.toUtf8()) < 0) {
        std::fprintf(stderr, "soldaon_performance_report: cannot write %s\n",
                     qPrintable(opt["--out"]));
        return 1;
    }
    return 0;
}
