#include "cli/Cli.h"

#include "cli/Commands.h"
#include "common/Errors.h"
#include "common/Utf8.h"

#include <algorithm>
#include <array>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

namespace marvessa::cli {
namespace {

constexpr std::string_view kVersion = "1.01.20190908";

struct UsageError {
    std::string message;
};

std::array<std::span<const Command>, 4> Groups() {
    return {CipherCommands(), DigestCommands(), EncodingCommands(), ChineseCommands()};
}

const Command* FindCommand(std::string_view name) {
    for (auto group : Groups())
        for (const Command& command : group)
            if (command.name == name) return &command;
    return nullptr;
}

void WriteUsage(std::ostream& out) {
    out << "usage: marvessa-cli COMMAND [--text TEXT] [--key TEXT] [-n]\n"
           "       marvessa-cli list | --help | --version\n"
           "\n"
           "Runs one of the toolbox's transforms on TEXT, or on all of standard input\n"
           "(UTF-8, taken verbatim: a trailing newline is part of the text), and\n"
           "writes the result as UTF-8 to standard output.\n"
           "\n"
           "  --text TEXT      the input text (default: standard input)\n"
           "  --key TEXT       the key of a cipher command\n"
           "  --key-size BITS  AES key size: 128 (default), 192 or 256\n"
           "  --lower          digests: print the lower-case form\n"
           "  --16             md5, md4: print characters 9 to 24 of the digest\n"
           "  -n               no newline after the result\n"
           "\n"
           "Run 'marvessa-cli list' for the commands.\n";
}

void WriteList(std::ostream& out) {
    for (auto group : Groups())
        for (const Command& command : group) {
            std::string name(command.name);
            name.resize(std::max<size_t>(name.size() + 2, 24), ' ');
            out << name << command.summary << '\n';
        }
}

std::u16string DecodeArgument(std::string_view bytes, std::string_view what) {
    try {
        return DecodeUtf8(bytes, Utf8Policy::Strict);
    } catch (const EncodingError&) {
        throw UsageError{std::string(what) + " is not well-formed UTF-8"};
    }
}

// Reads a stream to its end in large blocks; a character at a time is far
// too slow for the megabytes people pipe through.
std::string ReadAll(std::istream& in) {
    std::string data;
    size_t size = 0;
    for (;;) {
        data.resize(std::max<size_t>(size * 2, 1 << 16));
        in.read(data.data() + size, static_cast<std::streamsize>(data.size() - size));
        size += static_cast<size_t>(in.gcount());
        if (!in) break;
    }
    if (in.bad()) throw UsageError{"standard input could not be read"};
    data.resize(size);
    return data;
}

struct Parsed {
    const Command* command = nullptr;
    std::optional<std::string> text;
    std::optional<std::string> key;
    std::optional<std::string> keySize;
    bool lower = false;
    bool middle16 = false;
    bool noNewline = false;
};

Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    const std::string& name = args.front();
    parsed.command = FindCommand(name);
    if (!parsed.command) throw UsageError{"unknown command '" + name + "'"};
    const unsigned allowed = parsed.command->options;

    for (size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
        if (const size_t eq = option.find('=');
            option.starts_with("--") && eq != std::string::npos) {
            inlineValue = option.substr(eq + 1);
            option.resize(eq);
        }
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError{"option " + option + " needs a value"};
            return args[++i];
        };
        const auto flag = [&] {
            if (inlineValue) throw UsageError{"option " + option + " takes no value"};
            return true;
        };
        const auto require = [&](unsigned bit) {
            if (!(allowed & bit))
                throw UsageError{"option " + option + " does not apply to " + name};
        };
        if (option == "--text") {
            parsed.text = value();
        } else if (option == "--key") {
            require(kKey);
            parsed.key = value();
        } else if (option == "--key-size") {
            require(kKeySize);
            parsed.keySize = value();
        } else if (option == "--lower") {
            require(kLower);
            parsed.lower = flag();
        } else if (option == "--16") {
            require(kMiddle16);
            parsed.middle16 = flag();
        } else if (option == "-n") {
            parsed.noNewline = flag();
        } else {
            throw UsageError{"unknown option '" + option + "'"};
        }
    }
    return parsed;
}

Request MakeRequest(const Parsed& parsed, std::istream& in) {
    Request request;
    if (parsed.text) {
        request.text = DecodeArgument(*parsed.text, "--text");
    } else {
        request.text = DecodeArgument(ReadAll(in), "standard input");
    }
    request.key = parsed.key ? DecodeArgument(*parsed.key, "--key")
                             : std::u16string(parsed.command->defaultKey);
    if (parsed.keySize) {
        if (*parsed.keySize == "128" || *parsed.keySize == "192" || *parsed.keySize == "256")
            request.keySize = std::stoi(*parsed.keySize);
        else
            throw UsageError{"--key-size must be 128, 192 or 256"};
    }
    request.lower = parsed.lower;
    request.middle16 = parsed.middle16;
    return request;
}

}  // namespace

namespace {

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) {
        WriteUsage(err);
        return kExitUsage;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        WriteUsage(out);
        return kExitOk;
    }
    if (args.front() == "--version") {
        out << "marvessa-cli " << kVersion << '\n';
        return kExitOk;
    }
    if (args.front() == "list") {
        WriteList(out);
        return kExitOk;
    }
    const Parsed parsed = Parse(args);
    const Request request = MakeRequest(parsed, in);
    // The whole result is built before anything is written, so a failed
    // transform leaves standard output empty.
    const std::string result = EncodeUtf8(parsed.command->run(request));
    out << result;
    if (!parsed.noNewline) out << '\n';
    out.flush();
    return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    try {
        return RunCommand(args, in, out, err);
    } catch (const UsageError& error) {
        err << "marvessa-cli: " << error.message << "\n\n";
        WriteUsage(err);
        return kExitUsage;
    } catch (const OperationError& error) {
        err << "marvessa-cli: " << error.what() << '\n';
        return kExitTransformError;
    } catch (const std::bad_alloc&) {
        err << "marvessa-cli: out of memory\n";
        return kExitTransformError;
    } catch (const std::exception& error) {
        // A defect, not a user's mistake: say so, and leave standard output empty.
        err << "marvessa-cli: internal error: " << error.what() << '\n';
        return kExitInternalError;
    } catch (...) {
        err << "marvessa-cli: internal error: unknown exception\n";
        return kExitInternalError;
    }
}

}  // namespace marvessa::cli
