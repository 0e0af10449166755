/*
 * Generates the options and examples sections of the manual page as roff source. The entry point
 * selects a section by name, and its writer walks the families in a fixed order and the operations
 * inside each. Text from the registry goes through the escaping helper, while the macros around it
 * are written literally. Options and examples come from the same data as the command help.
 */
#include "cli/Manual.h"

#include "cli/CommandHelp.h"
#include "common/AsciiNames.h"

#include <ostream>
#include <string>
#include <string_view>

namespace marvessa::cli {
namespace {

// Order of the subsections in both sections. The commands of a family not listed here would appear
// in neither.
constexpr CommandFamily kFamilies[] = {CommandFamily::Toolbox, CommandFamily::Cryptography, CommandFamily::PublicKey,
                                       CommandFamily::ChineseText, CommandFamily::Files};

// Text for roff: '-' and '\' escaped, and a line that would start with a
// control character kept as text.
std::string Roff(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '-')
            escaped += "\\-";
        else if (c == '\\')
            escaped += "\\e";
        else
            escaped += c;
    }
    // roff takes a line starting with '.' or a single quote as a request. The zero-width \& in
    // front prevents that, so ".orig" becomes "\&.orig". Only the first character of the piece is
    // looked at, so the text is expected to be a single line.
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\'')) escaped.insert(0, "\\&");
    return escaped;
}

void WriteOption(const CommandOption& option, std::ostream& out) {
    out << ".TP\n";
    // .BI sets its arguments in bold and italic by turns and joins them without a space, hence the
    // quoted argument with a leading blank: .BI \-\-text " TEXT".
    if (option.value.empty())
        out << ".B " << Roff(option.name) << '\n';
    else
        out << ".BI " << Roff(option.name) << " \" " << Roff(option.value) << "\"\n";
    out << Roff(option.help);
    if (!option.defaultValue.empty()) out << " (default: " << Roff(option.defaultValue) << ')';
    if (option.choices && option.choicesInHelp) out << "; one of: " << Roff(JoinedNames(option.choices(), ", "));
    // Adds the full stop, so help texts in the registry go without one.
    out << ".\n";
}

void WriteOptions(std::ostream& out);
void WriteExamples(std::ostream& out);

}  // namespace

bool WriteManualSection(std::string_view section, std::ostream& out) {
    if (section == "options")
        WriteOptions(out);
    else if (section == "examples")
        WriteExamples(out);
    else
        return false;
    return true;
}

namespace {

void WriteOptions(std::ostream& out) {
    out << ".SH OPTIONS\n"
           "An option that takes a value may also be written\n"
           ".IB option = value\\c\n"
           ", as in\n"
           ".BR \\-\\-key\\-size=256 .\n"
           "An option that does not apply to the command is a usage error.\n"
           ".SS \"Every command\"\n";
    for (const CommandOption* option : CommonOptions()) WriteOption(*option, out);
    out << ".SS \"Without a command\"\n"
           ".TP\n.B list\nThe commands, each with what it does.\n"
           ".TP\n.BI help \" command\"\nThe help of a command, as its\n.B \\-\\-help\ngives it.\n"
           ".TP\n.B \\-\\-help\nAn overview: the synopsis and the commands by family.\n"
           ".TP\n.B \\-\\-version\nPrint the version.\n"
           ".TP\n.BI \\-\\-completion \" shell\"\n"
           "The completion of\n.BR bash \", \" zsh \" or \" fish ,\nmade from the commands' options.\n";
    for (const CommandFamily family : kFamilies) {
        out << ".SS \"" << Roff(FamilyName(family)) << "\"\n";
        for (const Operation* operation : AllOperations()) {
            // Commands with no options of their own get no entry, as the common ones are described
            // once above.
            if (operation->family != family || operation->options.empty()) continue;
            out << ".TP\n.B " << Roff(operation->name) << '\n' << Roff(operation->summary) << ".\n.RS\n";
            for (const CommandOption* option : operation->options) WriteOption(*option, out);
            out << ".RE\n";
        }
    }
}

void WriteExamples(std::ostream& out) {
    out << ".SH EXAMPLES\n";
    for (const CommandFamily family : kFamilies) {
        out << ".SS \"" << Roff(FamilyName(family)) << "\"\n";
        for (const Operation* operation : AllOperations()) {
            if (operation->family != family) continue;
            for (const CommandExample& example : ExamplesOf(*operation)) {
                out << ".PP\n" << Roff(example.meaning) << ":\n.RS\n.EX\n$ marvessa\\-cli "
                    << Roff(example.arguments) << "\n.EE\n.RE\n";
            }
        }
    }
}

}  // namespace

}  // namespace marvessa::cli
