// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/BuildCommand.h"

#include <algorithm>
#include <fstream>
#include <iomanip>

#include "tools/builder/DictionaryBuild.h"
#include "tools/builder/RemainingStrokeTable.h"

namespace soldaon::dict {

namespace {

// The two exit statuses shared by all commands below. Bad arguments, a failed builder call and an
// output file that cannot be written all give kFailed; the text on err tells them apart.
constexpr int kDone = 0;
constexpr int kFailed = 2;

}  // namespace

// Parses the arguments into options and one output folder, hands both to BuildDictionaries, and
// turns the report it fills into tab-separated lines on out. Nothing goes to out unless the build
// succeeded.
int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    builder::BuildOptions options;
    std::string outDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Points at the options field that the argument's value belongs in, and stays null when
        // the argument is none of the five names. One piece of code below can then fetch the value
        // for all of them.
        std::string* value = nullptr;
        if (a == "--unihan") value = &options.unihanDirectory;
        if (a == "--hanja-table") value = &options.hanjaTable;
        if (a == "--decomposition") value = &options.decompositionTable;
        if (a == "--hunspell") value = &options.hunspellDictionary;
        if (a == "--wnn-words") value = &options.wnnWords;
        if (value != nullptr) {
            // Tested before ++i below, which would otherwise index past the end. The value is
            // taken as it stands, even if it begins with a dash, so "--unihan --hunspell" makes
            // "--hunspell" the folder.
            if (i + 1 >= args.size()) {
                err << "build: " << a << " needs a value\n";
                return kFailed;
            }
            *value = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "build: unknown option " << a << "\n";
            return kFailed;
        } else if (outDir.empty()) {
            outDir = a;
        } else {
            // Reached by a second argument that is not an option, when OUT has already been set.
            err << "usage: soldaon-dict build OUT [--unihan DIR] [--hanja-table FILE] "
                   "[--decomposition FILE] [--hunspell FILE] [--wnn-words FILE]\n";
            return kFailed;
        }
    }
    if (outDir.empty()) {
        err << "usage: soldaon-dict build OUT [--unihan DIR] [--hanja-table FILE] "
               "[--decomposition FILE]\n";
        return kFailed;
    }
    builder::BuildReport report;
    // Zero means success; with another result the reason is taken from report.error and the counts
    // are not printed.
    if (builder::BuildDictionaries(outDir, options, &report) != 0) {
        err << "build: " << report.error << "\n";
        return kFailed;
    }
    const builder::WordCounts& w = report.words;
    // Each line is name, tab, count, tab, explanation, and some explanations hold further counts.
    // A program reading this should split at the tabs and use the first two fields.
    out << "hanja\t" << report.hanjaRecords << "\t"
        << "records: one per hanja of code page 949, and one per further reading\n"
        << "standard-readings\t" << report.readings << "\t"
        << "readings of the code page's hanja, each code read by its place\n"
        << "readings\t" << report.allReadings << "\t"
        << "readings of all records, with the further readings (츰, 폴)\n"
        << "further-readings\t" << report.furtherReadings << "\t"
        << "records of a reading Unihan or a reviewed row gives and no code has (否 비, 帥 솔)\n"
        << "glosses-fixed\t" << report.glossFixes.size() << "\t"
        << "first glosses a rule set right, each on a gloss-fix line\n";
    // Prints one line for each fix, so the number of gloss-fix lines equals the count on the
    // glosses-fixed line above.
    for (const std::string& fix : report.glossFixes) out << "gloss-fix\t" << fix << "\n";
    // Some figures are worked out here and not stored. With 10 unexplained records of which 4 were
    // dropped, the count is 4 and the text says 6 more were kept; words-customary is the sum of
    // two counts.
    out << "name-hanja\t" << report.names.characters << "\t"
        << "hanja allowed in personal names (NameHanja.txt), " << report.names.inDictionary
        << " of them in the hanja dictionary, " << report.names.withGloss << " with a 훈\n"
        << "words\t" << w.kept << "\t"
        << "word records: 2 to 7 syllables, one code page 949 hanja each\n"
        << "words-unsupported\t" << w.unsupported << "\t"
        << "word lines left out for a syllable their hanja has no reading for, "
        << w.unsupportedSaisiot << " of them 사이시옷 spellings\n"
        << "words-nonstandard-dropped\t" << w.nonStandardDropped << "\t"
        << "word records against the initial-sound rule beside the same form spelled by it\n"
        << "words-nonstandard-kept\t" << w.nonStandardKept << "\t"
        << "word records against the initial-sound rule with no standard spelling beside\n"
        << "words-unexplained-dropped\t" << w.unexplainedDropped << "\t"
        << "word records whose reading the spelling rules do not explain, beside a reading of "
           "the same form they do; "
        << w.unexplained - w.unexplainedDropped << " more such kept with no other reading\n"
        << "words-customary\t" << w.customary + w.allowedWord << "\t"
        << "word records kept by a customary reading or an allowed 사이시옷\n"
        << "words-known\t" << report.commonness.known << "\t"
        << "word records whose word hunspell-ko knows\n"
        << "words-counted\t" << report.commonness.counted << "\t"
        << "word records whose word the Korean documentation holds\n";
    // This line appears only when the comparison was made, so readers of the output have to find
    // lines by name and not by position.
    if (report.comparedWithWnn) {
        const builder::WnnComparison& c = report.wnn;
        out << "wnn-words\t" << c.pairs << "\t"
            << "hanja words of freewnn-kserver's dictionary: " << c.same
            << " with a record of that reading and form, " << c.readOther
            << " whose form the dictionary reads otherwise, " << c.formAbsent
            << " whose form it does not hold\n";
    }
    // std::fixed and the precision stay set on the caller's stream after the return.
    out << "seconds\t" << std::fixed << std::setprecision(2) << report.seconds << "\n";
    return kDone;
}

int RunRemainingStrokesCommand(const std::vector<std::string>& args, std::ostream& out,
                               std::ostream& err) {
    if (args.empty() || args.size() > 2) {
        err << "usage: soldaon-dict remaining-strokes DIR [OUT]\n";
        return kFailed;
    }
    builder::RemainingStrokeTable table;
    std::string error;
    // Derives the table before an output file is opened, so a failure here leaves an existing OUT
    // as it was.
    if (!table.Derive(args[0], &error)) {
        err << "remaining-strokes: " << error << "\n";
        return kFailed;
    }
    // With DIR alone the fragment goes to out with nothing around it, so it can be redirected into
    // a file.
    if (args.size() == 1) {
        out << table.FormatInclude();
        return kDone;
    }
    // Binary mode keeps line ends as they are in the text on every platform, and trunc discards
    // what the file held before.
    std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
    file << table.FormatInclude();
    // Closing flushes the buffer, which can be the first moment a full disk shows. The stream
    // remembers a failed open, write or close, so the single test after this covers all three.
    file.close();
    if (!file) {
        err << "remaining-strokes: cannot write " << args[1] << "\n";
        return kFailed;
    }
    return kDone;
}

}  // namespace soldaon::dict

namespace soldaon::dict {

namespace {

using Extractor = int (*)(const std::string&, const builder::BuildOptions&, std::string*,
                          std::string*);

// NAME SOURCE OUT [--unihan DIR]: writes what extract makes of SOURCE to OUT.
int RunExtractCommand(const char* name, Extractor extract, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err) {
    builder::BuildOptions options;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        // The option may stand before, between or after the two paths. As the last argument
        // without a value it fails this test and falls into the next branch, because it begins
        // with a dash.
        if (args[i] == "--unihan" && i + 1 < args.size()) {
            options.unihanDirectory = args[++i];
        } else if (args[i].empty() || args[i][0] == '-') {
            // Emptying the list makes the size test below fail, so an unknown option or an empty
            // argument gives the same usage message as a wrong number of paths.
            paths.clear();
            break;
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2) {
        err << "usage: soldaon-dict " << name << " SOURCE OUT [--unihan DIR]\n";
        return kFailed;
    }
    std::string text;
    std::string error;
    // The whole result is gathered in memory first; OUT is opened, and so emptied, only once the
    // extraction has succeeded.
    if (extract(paths[0], options, &text, &error) != 0) {
        err << name << ": " << error << "\n";
        return kFailed;
    }
    std::ofstream file(paths[1], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        err << name << ": cannot write " << paths[1] << "\n";
        return kFailed;
    }
    // Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
    out << "lines\t" << std::count(text.begin(), text.end(), '\n') << "\n";
    return kDone;
}

}  // namespace

int RunDecompositionCommand(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
    // The name given here is also what the usage line and the error messages show, so it should
    // match the command the user types.
    return RunExtractCommand("decomposition", builder::ExtractDecompositionRows, args, out, err);
}

int RunReferenceStrokesCommand(const std::vector<std::string>& args, std::ostream& out,
                               std::ostream& err) {
    return RunExtractCommand("reference-strokes", builder::ExtractReferenceStrokes, args, out, err);
}

int RunWordCountsCommand(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    // The shared parser accepts --unihan for this command too and passes it on in the options.
    return RunExtractCommand("word-counts", builder::ExtractReadingCounts, args, out, err);
}

}  // namespace soldaon::dict
