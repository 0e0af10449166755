/*
 * Prints completion scripts for bash, zsh and fish, generated from the registered operations and
 * their options. The entry point picks a writer by shell name, and each writer walks the
 * operations and emits a branch or a set of rules for each one. The helpers supply what the
 * writers share: a command's full option list, the lists of names and choices, and the quoting.
 * Two properties of an option steer the completion of its value: a list of choices is offered as
 * words, and the placeholder FILE asks for file names. Everything is written to the stream as it
 * is produced.
 */
#include "cli/Completions.h"

#include "cli/CommandHelp.h"
#include "common/AsciiNames.h"

#include <ostream>
#include <string>
#include <vector>

namespace marvessa::cli {
namespace {

// The options the command line offers a command, its own and the common ones.
std::vector<const CommandOption*> OptionsOf(const Operation& operation) {
    // Returned by value, so a range-for over the call keeps the vector alive for the whole loop.
    // The pointers in it refer to options owned elsewhere.
    std::vector<const CommandOption*> options(operation.options.begin(), operation.options.end());
    // The two calls give spans over the same static array, which is what makes this begin and end
    // a valid pair. It would not hold if CommonOptions() built a new container each time.
    options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
    return options;
}

std::string CommandNames() {
    // Separated by spaces because the shells split the list into words there, so a command name
    // must not contain a space.
    std::string names;
    for (const Operation* operation : AllOperations()) names.append(names.empty() ? "" : " ").append(operation->name);
    return names;
}

std::string ChoicesOf(const CommandOption& option) {
    // Calls `choices` without a check, so callers test that it is set first. The space is the
    // separator that compgen -W, a zsh (...) list and fish's -a all split on.
    return JoinedNames(option.choices(), " ");
}

// Goes by the exact placeholder shown in the help. Changing an option's FILE to another word there
// also turns off its file completion here.
bool TakesFile(const CommandOption& option) { return option.value == "FILE"; }

// Text inside single quotes of a shell word.
std::string Quoted(std::string_view text) {
    std::string quoted;
    // A single-quoted shell word cannot contain a single quote, so the word is closed, an escaped
    // quote is added and the word is opened again: toolbox's becomes toolbox'\''s. The outer
    // quotes are left to the caller.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
}

void WriteBash(std::ostream& out) {
    const std::string commands = CommandNames();
    out << "# bash completion for marvessa-cli                       -*- shell-script -*-\n"
           "# Made by 'marvessa-cli --completion bash' from the commands' own options.\n"
           "\n"
           "_marvessa_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    local prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    COMPREPLY=()\n"
           "\n"
           "    # '=' breaks words, so --key-size=1 arrives as \"--key-size\" \"=\" \"1\".\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\"\"\n"
           "    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "\n"
           "    if ((COMP_CWORD == 1)); then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \""
        << commands
        << " list help --help --version\" -- \"$cur\")\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    local command=${COMP_WORDS[1]} options=\"\" files=\"\"\n"
           "    case $command in\n"
           "        help)\n"
           "            ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W \""
        << commands
        << "\" -- \"$cur\")\n"
           "            return\n"
           "            ;;\n";
    // One case branch per command sets the variables that the rest of the function reads:
    // `options` for the words to offer and `files` when file arguments are accepted. A word that
    // names no command returns before them.
    for (const Operation* operation : AllOperations()) {
        out << "        " << operation->name << ")\n            options=\"";
        bool first = true;
        for (const CommandOption* option : OptionsOf(*operation)) {
            out << (first ? "" : " ") << option->name;
            first = false;
        }
        out << "\"\n";
        if (operation->runOnFiles) out << "            files=1\n";
        out << "            ;;\n";
    }
    out << "        *) return ;;\n"
           "    esac\n"
           "\n"
           "    # The value of the option before.\n"
           "    case \"$command $prev\" in\n";
    // The case key joins command and option, such as "md5 --text", because an option of the same
    // name may have other choices under another command.
    for (const Operation* operation : AllOperations())
        for (const CommandOption* option : OptionsOf(*operation)) {
            if (option->value.empty()) continue;
            out << "        \"" << operation->name << ' ' << option->name << "\")\n";
            if (option->choices)
                out << "            mapfile -t COMPREPLY < <(compgen -W '" << Quoted(ChoicesOf(*option))
                    << "' -- \"$cur\")\n";
            else if (TakesFile(*option))
                out << "            mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n";
            // Returns even when there are neither choices nor files. The reply then stays empty,
            // so option names are not offered where a free value is expected.
            out << "            return\n            ;;\n";
        }
    // A word starting with '-' goes past the file branch, so a command that takes files can still
    // complete its options.
    out << "    esac\n"
           "\n"
           "    if [[ -n $files && $cur != -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    # Each option once.\n"
           "    local option word unused=\"\"\n"
           "    for option in $options; do\n"
           "        for word in \"${COMP_WORDS[@]:2:COMP_CWORD-2}\"; do\n"
           "            [[ $word == \"$option\" ]] && continue 2\n"
           "        done\n"
           "        unused+=\" $option\"\n"
           "    done\n"
           "    mapfile -t COMPREPLY < <(compgen -W \"$unused\" -- \"$cur\")\n"
           "} &&\n"
           "    complete -F _marvessa_cli marvessa-cli\n";
}

// A description inside zsh's _arguments brackets or a _describe entry.
std::string ZshDescription(std::string_view text) {
    std::string description;
    // In an _arguments specification ']' ends the description and ':' starts the next field, so
    // both are escaped, along with '['. The result also passes through Quoted, since the callers
    // put it inside single quotes.
    for (const char c : text) {
        if (c == '[' || c == ']') description += '\\';
        if (c == ':') description += '\\';
        description += c;
    }
    return Quoted(description);
}

void WriteZsh(std::ostream& out) {
    out << "#compdef marvessa-cli\n"
           "# Made by 'marvessa-cli --completion zsh' from the commands' own options.\n"
           "\n"
           "_marvessa-cli() {\n"
           "    local -a commands\n"
           "    commands=(\n";
    for (const Operation* operation : AllOperations())
        out << "        '" << operation->name << ':' << ZshDescription(operation->summary) << "'\n";
    // The shift drops the program name, so _arguments sees the command as the first word. CURRENT
    // has to go down with it to keep pointing at the word under the cursor.
    out << "        'list:the commands and what each does'\n"
           "        'help:the help of a command'\n"
           "    )\n"
           "    if ((CURRENT == 2)); then\n"
           "        _describe 'command' commands\n"
           "        return\n"
           "    fi\n"
           "    local command=$words[2]\n"
           "    shift words\n"
           "    ((CURRENT--))\n"
           "    case $command in\n"
           "        help) _describe 'command' commands ;;\n";
    for (const Operation* operation : AllOperations()) {
        out << "        " << operation->name << ")\n            _arguments -S";
        // For --text this gives '--text=[the input text (default\: standard input)]:TEXT:'. The
        // '=' after a long name lets the value follow either in the same word or as the next one.
        // The part after the last colon is the action: a list of choices, _files, or nothing for a
        // free value.
        for (const CommandOption* option : OptionsOf(*operation)) {
            out << " \\\n                '" << option->name;
            if (!option->value.empty()) out << (option->name.starts_with("--") ? "=" : "");
            out << '[' << ZshDescription(option->help) << ']';
            if (!option->value.empty()) {
                out << ':' << ZshDescription(option->value) << ':';
                if (option->choices)
                    out << '(' << Quoted(ChoicesOf(*option)) << ')';
                else if (TakesFile(*option))
                    out << "_files";
            }
            out << '\'';
        }
        if (operation->runOnFiles) out << " \\\n                '*:file:_files'";
        out << "\n            ;;\n";
    }
    out << "    esac\n"
           "}\n"
           "\n"
           "_marvessa-cli \"$@\"\n";
}

void WriteFish(std::ostream& out) {
    // The -f line switches file completion off for the whole program, so the later rules have to
    // turn it back on with -F where files make sense. $commands is left for fish to expand when it
    // loads the script.
    out << "# fish completion for marvessa-cli\n"
           "# Made by 'marvessa-cli --completion fish' from the commands' own options.\n"
           "\n"
           "complete -c marvessa-cli -f\n"
           "set -l commands " << CommandNames() << " list help\n"
           "complete -c marvessa-cli -n \"not __fish_seen_subcommand_from $commands\" -l help -d 'the overview'\n"
           "complete -c marvessa-cli -n \"not __fish_seen_subcommand_from $commands\" -l version -d 'the version'\n"
           "complete -c marvessa-cli -n \"not __fish_seen_subcommand_from $commands\" -a list -d 'the commands'\n"
           "complete -c marvessa-cli -n \"not __fish_seen_subcommand_from $commands\" -a help -d 'the help of a command'\n";
    for (const Operation* operation : AllOperations())
        out << "complete -c marvessa-cli -n \"not __fish_seen_subcommand_from $commands\" -a " << operation->name
            << " -d '" << Quoted(operation->summary) << "'\n";
    out << "complete -c marvessa-cli -n '__fish_seen_subcommand_from help' -a '" << CommandNames() << "'\n";
    for (const Operation* operation : AllOperations()) {
        const std::string condition = "-n '__fish_seen_subcommand_from " + std::string(operation->name) + "'";
        if (operation->runOnFiles) out << "complete -c marvessa-cli " << condition << " -F\n";
        for (const CommandOption* option : OptionsOf(*operation)) {
            out << "complete -c marvessa-cli " << condition;
            // fish wants names without dashes: "--text" becomes -l text and "-n" becomes -s n. As
            // -s takes a single character, a name with one dash must have just one letter after
            // it.
            if (option->name.starts_with("--"))
                out << " -l " << option->name.substr(2);
            else
                out << " -s " << option->name.substr(1);
            // -x means that a value is required and files are not offered, while -r -F requires a
            // value and offers files. Without either, fish would treat the option as a plain
            // switch.
            if (!option->value.empty()) {
                if (option->choices)
                    out << " -x -a '" << Quoted(ChoicesOf(*option)) << '\'';
                else if (TakesFile(*option))
                    out << " -r -F";
                else
                    out << " -x";
            }
            out << " -d '" << Quoted(option->help) << "'\n";
        }
    }
}

}  // namespace

bool WriteCompletion(std::string_view shell, std::ostream& out) {
    // The names are matched exactly, in lower case. An unknown shell returns false before anything
    // is written, so the caller can still report the error on an untouched stream.
    if (shell == "bash")
        WriteBash(out);
    else if (shell == "zsh")
        WriteZsh(out);
    else if (shell == "fish")
        WriteFish(out);
    else
        return false;
    return true;
}

}  // namespace marvessa::cli
