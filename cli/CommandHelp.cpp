/*
 * Writes the help texts of the command line and suggests a name for a mistyped one. The texts are
 * put together from the registered operations, so a new operation shows up in the overview, the
 * list and its own help without a change here. Option descriptions and lists of names pass through
 * one word filler that keeps lines within a fixed width, while examples go out unfilled. The
 * common options are defined here once and shared with the code that makes completions and the
 * manual.
 */
#include "cli/CommandHelp.h"

#include "common/AsciiNames.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace marvessa::cli {
namespace {

constexpr size_t kWidth = 79;
// Column where option descriptions start, counted from zero, and also the indent of their
// continuation lines.
constexpr size_t kHelpColumn = 24;

const CommandOption kTextOption{.name = "--text", .value = "TEXT", .help = "the input text (default: standard input)"};
const CommandOption kNoNewlineOption{.name = "-n", .help = "no newline after the result"};
const CommandOption kHelpOption{.name = "--help", .help = "this help"};
const CommandOption* const kCommon[] = {&kTextOption, &kNoNewlineOption, &kHelpOption};

// Words filled into lines of kWidth columns, each line after the first
// starting at `indent`.
void WriteFilled(std::ostream& out, std::string_view text, size_t indent, size_t column) {
    // `at` is the column reached so far and starts at `column`, since the caller has already
    // written that much of the line. Widths are counted in bytes, which equal columns for ASCII
    // text only.
    size_t at = column;
    bool first = true;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The 1 is the space before the word. With at = 70, a word of 8 letters ends at 79 and
        // stays, while one of 9 moves to the next line. A word is never split, and the first one
        // never wraps, so an overlong word simply runs past the width.
        if (!first && at + 1 + word.size() > kWidth) {
            out << '\n' << std::string(indent, ' ');
            at = indent;
        } else if (!first) {
            out << ' ';
            ++at;
        }
        out << word;
        at += word.size();
        first = false;
    }
    out << '\n';
}

void WriteOption(std::ostream& out, const CommandOption& option, std::u16string_view defaultKey) {
    std::string head = "  " + std::string(option.name);
    if (!option.value.empty()) head += " " + std::string(option.value);
    std::string help(option.help);
    if (!option.defaultValue.empty()) help += " (default: " + std::string(option.defaultValue) + ")";
    // The built-in key belongs to the operation and not to the option, so it arrives as a separate
    // argument. Only its existence is mentioned, not its value.
    if (option.name == "--key" && !defaultKey.empty()) help += " (default: the built-in key)";
    if (option.choices && option.choicesInHelp) help += "; one of: " + JoinedNames(option.choices(), ", ");
    // At least two spaces must separate the head from its description. "  --text TEXT" has 13
    // characters and is padded to 24; a head of 22 still fits, and one of 23 puts the description
    // on the next line.
    if (head.size() + 2 > kHelpColumn) {
        out << head << '\n' << std::string(kHelpColumn, ' ');
    } else {
        head.resize(kHelpColumn, ' ');
        out << head;
    }
    WriteFilled(out, help, kHelpColumn, kHelpColumn);
}

void WriteSynopsis(const Operation& operation, std::ostream& out) {
    out << "usage: marvessa-cli " << operation.name << " [OPTION]...";
    if (operation.runOnFiles)
        out << " [FILE]...\n       marvessa-cli " << operation.name << " [OPTION]... --text TEXT\n";
    else
        out << " [--text TEXT]\n";
}

}  // namespace

std::string_view FamilyName(CommandFamily family) {
    switch (family) {
        case CommandFamily::Toolbox:
            return "The toolbox's transforms (ciphers, digests, encodings, characters)";
        case CommandFamily::Cryptography:
            return "Standard cryptography";
        case CommandFamily::PublicKey:
            return "Public-key cryptography (SM2, RSA)";
        case CommandFamily::ChineseText:
            return "Chinese text";
        case CommandFamily::Files:
            return "Files";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so
    // compilers that warn about unhandled enumerators can point out a new family.
    return "";
}

std::span<const CommandOption* const> CommonOptions() {
    return kCommon;
}

void WriteOverview(std::ostream& out) {
    out << "usage: marvessa-cli COMMAND [OPTION]... [--text TEXT]\n"
           "       marvessa-cli COMMAND --help | help COMMAND | list | --version\n"
           "\n"
           "Runs one of the toolbox's transforms on TEXT or on standard input (UTF-8)\n"
           "and writes the result as UTF-8 to standard output.\n";
    // Fixes the order of the headings. A family left out of this list would have its commands
    // missing from the overview, even though they are registered.
    for (const CommandFamily family : {CommandFamily::Toolbox, CommandFamily::Cryptography, CommandFamily::PublicKey,
                                       CommandFamily::ChineseText, CommandFamily::Files}) {
        out << '\n' << FamilyName(family) << ":\n";
        std::string names;
        for (const Operation* operation : AllOperations())
            if (operation->family == family) names.append(names.empty() ? "" : " ").append(operation->name);
        out << "  ";
        WriteFilled(out, names, 2, 2);
    }
    out << "\n"
           "'marvessa-cli list' says what each command does; 'marvessa-cli COMMAND --help'\n"
           "gives its options and examples; man marvessa-cli has them all.\n"
           "Exit status: 0 done, 1 the transform failed or the output could not be\n"
           "written, 2 a usage error or input that is not UTF-8, 3 an internal error.\n";
}

void WriteCommandHelp(const Operation& operation, std::ostream& out) {
    WriteSynopsis(operation, out);
    out << '\n' << operation.summary << ".\n";
    if (operation.runOnFiles)
        out << "FILE arguments are read in place of standard input (- is standard input).\n";
    if (!operation.options.empty()) {
        out << "\nOptions:\n";
        for (const CommandOption* option : operation.options) WriteOption(out, *option, operation.defaultKey);
    }
    out << "\nCommon options:\n";
    for (const CommandOption* option : kCommon) WriteOption(out, *option, {});
    const std::span<const CommandExample> examples = ExamplesOf(operation);
    if (!examples.empty()) {
        out << "\nExamples:\n";
        for (const CommandExample& example : examples) {
            // Not filled: an example is copied as it stands.
            out << "  marvessa-cli " << example.arguments << "\n      " << example.meaning << '\n';
        }
    }
    out << "\nExit status: 0 done, 1 the transform failed or the output could not be\n"
           "written, 2 a usage error or input that is not UTF-8, 3 an internal error.\n";
    // An operation with outputFor set gets this promise too, even when its output field says
    // Streamed.
    if (operation.output != OutputTiming::Streamed || operation.outputFor)
        out << "A failure leaves standard output empty: nothing is written until the\n"
               "whole input has gone through.\n";
}

void WriteList(std::ostream& out) {
    for (const Operation* operation : AllOperations()) {
        std::string name(operation->name);
        // Pads to 24 columns but keeps at least two spaces: a name of 21 characters is padded to
        // 24, one of 23 to 25.
        name.resize(std::max<size_t>(name.size() + 2, 24), ' ');
        out << name << operation->summary << '\n';
    }
}

// Levenshtein distance, with a name that starts with what was typed nearest.
std::string NearestName(std::string_view typed, std::span<const std::string> candidates) {
    std::string best;
    // One more than the largest distance accepted, because the comparison below is strict. Four
    // typed letters allow 2 edits, twelve allow 4. When nothing comes that near, `best` stays
    // empty.
    size_t bestDistance = std::max<size_t>(2, typed.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        // A single row of the edit-distance table, updated in place. Before any typed letter is
        // read, reaching the first j letters of the candidate takes j insertions.
        std::vector<size_t> row(candidate.size() + 1);
        for (size_t j = 0; j <= candidate.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= typed.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= candidate.size(); ++j) {
                const size_t above = row[j];
                // On the right, row[j] still belongs to the previous letter (drop the typed one),
                // row[j - 1] is already of this letter (insert one), and `diagonal` is the old
                // row[j - 1], saved before it was overwritten (keep or replace).
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (typed[i - 1] == candidate[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        // An abbreviation would otherwise lose on length: "bas" is 10 edits from "base64-encode"
        // but counts as 1. Below three letters a prefix says too little, so the plain distance is
        // used.
        const size_t distance = candidate.starts_with(typed) && typed.size() >= 3 ? 1 : row.back();
        // On a tie the earlier candidate wins, so the order of `candidates` matters: "md6" is one
        // edit from both md5 and md4.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace marvessa::cli
