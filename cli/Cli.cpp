#include "cli/Cli.h"

#include "cli/CommandHelp.h"
#include "cli/Completions.h"
#include "cli/Manual.h"
#include "cli/DescriptorBuffer.h"
#include "cli/Output.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "common/Version.h"
#include "operations/CommandOptions.h"
#include "operations/Operation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace marvessa::cli {
namespace {

// Standard input is read, transformed and written a block at a time, so that
// memory stays bounded whatever the size of the input.
constexpr size_t kBlockSize = 1 << 18;
constexpr size_t kFirstBlockSize = 1 << 14;
// Output held back until an operation that can fail has succeeded stays in
// memory up to this size, then goes to a temporary file.
constexpr size_t kHeldInMemory = 32 << 20;

// A mistake in how the command was written; `command` names the command
// whose help the message points to (empty: the overview).
struct UsageError {
    std::string message;
    std::string command;
};

// Input that cannot be read or is not UTF-8: the same status as a usage
// error, but the command line was right, so no usage follows.
struct InputError {
    std::string message;
};

struct Parsed {
    const Operation* operation = nullptr;
    std::optional<std::string> text;
    OperationOptions options;
    bool noNewline = false;
    bool help = false;
    std::vector<std::string> files;  // for operations that take FILE arguments
};

std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const Operation* operation : AllOperations()) names.emplace_back(operation->name);
    for (const char* name : {"help", "list"}) names.emplace_back(name);
    return names;
}

// "unknown command 'pinyni'; did you mean 'pinyin'?"
std::string WithSuggestion(std::string message, std::string_view typed, std::span<const std::string> names) {
    const std::string nearest = NearestName(typed, names);
    if (!nearest.empty()) message += "; did you mean '" + nearest + "'?";
    return message;
}

const Operation& FindCommand(std::string_view name) {
    if (const Operation* operation = FindOperation(name)) return *operation;
    const std::vector<std::string> names = CommandNames();
    throw UsageError{WithSuggestion("unknown command '" + std::string(name) + "'", name, names), {}};
}

const CommandOption* FindOption(const Operation& operation, std::string_view name) {
    for (const CommandOption* option : operation.options)
        if (option->name == name) return option;
    for (const CommandOption* option : CommonOptions())
        if (option->name == name) return option;
    return nullptr;
}

[[noreturn]] void UnknownOption(const Operation& operation, const std::string& option) {
    const std::string command(operation.name);
    bool elsewhere = false;
    for (const Operation* other : AllOperations()) elsewhere = elsewhere || other->takes(option);
    std::vector<std::string> names;
    for (const CommandOption* candidate : operation.options) names.emplace_back(candidate->name);
    for (const CommandOption* candidate : CommonOptions()) names.emplace_back(candidate->name);
    const std::string message = elsewhere ? "option " + option + " does not apply to " + command
                                          : "unknown option '" + option + "'";
    throw UsageError{WithSuggestion(message, option, names), command};
}

Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    const Operation& operation = FindCommand(args.front());
    parsed.operation = &operation;
    const std::string command(operation.name);

    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        // A FILE argument: "-" is standard input; after "--", any name.
        if (operation.runOnFiles && (optionsEnded || option == "-" || !option.starts_with('-'))) {
            parsed.files.push_back(option);
            continue;
        }
        if (operation.runOnFiles && option == "--") {
            optionsEnded = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            parsed.help = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const size_t eq = option.find('=');
            option.starts_with("--") && eq != std::string::npos) {
            inlineValue = option.substr(eq + 1);
            option.resize(eq);
        }
        const CommandOption* found = FindOption(operation, option);
        if (!found) UnknownOption(operation, option);
        std::string value;
        if (found->value.empty()) {
            if (inlineValue) throw UsageError{"option " + option + " takes no value", command};
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError{"option " + option + " needs a value", command};
        }
        if (option == "--text")
            parsed.text = value;
        else if (option == "-n")
            parsed.noNewline = true;
        else
            try {
                found->store(parsed.options, value);
            } catch (const OptionError& error) {
                throw UsageError{error.message, command};
            }
    }
    if (parsed.text && !parsed.files.empty())
        throw UsageError{"--text and FILE arguments do not go together", command};
    return parsed;
}

std::u16string DecodeArgument(std::string_view bytes, std::string_view what, const Operation& operation) {
    try {
        return operations::ArgumentText(bytes, what);
    } catch (const OptionError& error) {
        throw UsageError{error.message, std::string(operation.name)};
    }
}

// Reads the next block of standard input; 0 at the end.
// A short read has met the end: no later one can give more, and none needs
// room. The first blocks grow from 16 KiB, so that a short input zero-fills
// no more than it could read; a long one soon reads kBlockSize at a time.
size_t ReadBlock(std::istream& in, std::string& block) {
    if (in.eof()) {
        block.clear();
        return 0;
    }
    block.resize(std::clamp(2 * block.size(), kFirstBlockSize, kBlockSize));
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (in.bad()) throw InputError{"standard input could not be read"};
    block.resize(static_cast<size_t>(in.gcount()));
    return block.size();
}

[[noreturn]] void NotUtf8() {
    throw InputError{"standard input is not well-formed UTF-8"};
}

// Runs the transform's output through UTF-8 into the output, reusing its
// buffers from one block to the next.
class Pipeline {
  public:
    // Keeps references only; the transform and the output must outlive the pipeline, so callers
    // create them first.
    Pipeline(TextTransform& transform, Output& output) : transform_(transform), output_(output) {}

    // For transforms whose input is UTF-16 units. units_ is emptied first, so that emit does not
    // write the units of an earlier block again.
    void feed(std::u16string_view units) {
        units_.clear();
        transform_.feed(units, units_);
        emit();
    }
    // Does not check the bytes: the caller has to do that for transforms that need it. A block can
    // end in the middle of a character, so the transform must be able to continue one across
    // calls.
    void feedUtf8(std::string_view bytes) {
        if (transform_.writesUtf8Bytes()) {
            // Straight to bytes, with no UTF-16 in between.
            const char* end = transform_.feedUtf8Bytes(bytes, roomFor(bytes.size()));
            output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
            return;
        }
        units_.clear();
        transform_.feedUtf8(bytes, units_);
        emit();
    }
    // Call once, after the last feed: it collects what the transform still holds, then flushes the
    // encoder. Text that must follow the result, such as the final newline, is written only after
    // this.
    void finish() {
        if (transform_.writesUtf8Bytes()) {
            const char* end = transform_.finishUtf8Bytes(roomFor(0));
            output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
        } else {
            units_.clear();
            transform_.finish(units_);
            emit();
        }
        endUnits();
        // Asked only after all remaining output has been written, so that discarding covers the
        // tail too. Output that has already been streamed cannot be withdrawn; the logic_error
        // then ends as an internal error in RunCli.
        if (transform_.discardsOutput()) {
            // Only held output can be taken back.
            auto* held = dynamic_cast<HeldOutput*>(&output_);
            if (!held) throw std::logic_error("a streamed transform voided its output");
            held->discard();
        }
    }
    // No more units: a high surrogate still waiting is a lone one.
    void endUnits() {
        std::string rest;
        encoder_.finish(rest);
        output_.write(rest);
    }
    // Writes units the transform did not make (the output of a whole-text
    // operation).
    void write(std::u16string_view units) {
        // The buffer only ever grows, so it is not zero-filled block after block.
        const size_t room = Utf8Encoder::MaxBytesFor(units.size());
        if (bytes_.size() < room) bytes_.resize(room);
        const char* end = encoder_.encode(units, bytes_.data());
        output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
    }

  private:
    void emit() { write(units_); }
    // The byte buffer, with room for the transform's output of `inputBytes`.
    char* roomFor(size_t inputBytes) {
        // The buffer only ever grows, so it is not zero-filled block after block.
        const size_t room = transform_.mostUtf8BytesFor(inputBytes);
        if (bytes_.size() < room) bytes_.resize(room);
        return bytes_.data();
    }

    TextTransform& transform_;
    Output& output_;
    // Lives as long as the pipeline because a surrogate pair can be split between two writes: the
    // high half waits here for the low half.
    Utf8Encoder encoder_;
    std::u16string units_;
    // Scratch space shared by the byte path and the UTF-16 path. Its size is room, not content.
    std::string bytes_;
};

// Checks that all of a seekable standard input is UTF-8 and goes back to
// where it started, so that a streaming command never writes half a result
// for input it then rejects. A pipe cannot be read twice: there the output
// written before an ill-formed byte stays.
bool CheckUtf8Ahead(std::istream& in, std::string& block) {
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1)) return false;
    Utf8Validator validator;
    try {
        while (ReadBlock(in, block) > 0) validator.check(block);
        validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
    in.clear();
    in.seekg(start);
    if (!in) throw InputError{"standard input could not be read"};
    return true;
}

// Checks a text held in memory, without making a copy of it.
void CheckUtf8(std::string_view bytes) {
    Utf8Validator validator;
    try {
        validator.check(bytes);
        validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
}

// The whole of standard input, for the operations that need all of it.
std::string ReadAll(std::istream& in) {
    std::string all, block;
    // A file says how large it is, so the text is read into one buffer of
    // its size rather than into doublings and copies.
    const std::istream::pos_type start = in.tellg();
    // The size is only a hint for reserve. If it cannot be found, or the file grows meanwhile, the
    // loop below still reads up to the real end.
    if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = in.tellg();
        in.seekg(start);
        if (end != std::istream::pos_type(-1) && end > start)
            all.reserve(static_cast<size_t>(end - start));
    }
    // A failed seek, as on a pipe, leaves failbit set; ReadBlock would then return 0 at once and
    // the input would seem empty.
    in.clear();
    while (ReadBlock(in, block) > 0) all += block;
    return all;
}

void RunOnStandardInput(const Operation& operation, const OperationOptions& options, OutputTiming timing,
                        std::istream& in, Output& output, bool newline) {
    std::string block;
    if (timing == OutputTiming::WholeText) {
        const std::string all = ReadAll(in);
        CheckUtf8(all);
        CheckText(operation, all.empty());
        operation.runOnUtf8(all, [&](std::string_view bytes) { output.write(bytes); });
        if (newline) output.write("\n");
        output.commit();
        return;
    }
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    const TextInput input = transform->input();
    // A file checked ahead need not be checked again on the way through; bytes
    // taken raw are not checked at all.
    const bool checked = input == TextInput::Bytes ||
                         (timing == OutputTiming::Streamed && CheckUtf8Ahead(in, block));

    Pipeline pipeline(*transform, output);
    // The check of bytes taken as they are; the decoder of units.
    Utf8Validator validator;
    Utf8Decoder decoder(Utf8Policy::Strict);
    // Room for a whole block's units, never zero-filled: a short input
    // touches only the pages it decodes into.
    const std::unique_ptr<char16_t[]> units(
        input == TextInput::Utf16Units ? new char16_t[Utf8Decoder::MaxUnitsFor(kBlockSize)] : nullptr);
    bool empty = true;
    while (ReadBlock(in, block) > 0) {
        empty = false;
        if (input != TextInput::Utf16Units) {
            // Bytes a transform takes as they are only need checking.
            try {
                if (!checked) validator.check(block);
            } catch (const EncodingError&) {
                NotUtf8();
            }
            pipeline.feedUtf8(block);
            continue;
        }
        const char16_t* end = units.get();
        try {
            end = decoder.decode(block, units.get());
        } catch (const EncodingError&) {
            NotUtf8();
        }
        pipeline.feed({units.get(), static_cast<size_t>(end - units.get())});
    }
    try {
        if (input == TextInput::Utf16Units)
            decoder.finishCheck();
        else if (!checked)
            validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
    CheckText(operation, empty);
    pipeline.finish();
    if (newline) pipeline.write(u"\n");
    output.commit();
}

// Runs an operation on the --text argument, fed in one piece. Emptiness is known from the start,
// so it is checked before the transform is made.
void RunOnArgument(const Operation& operation, const OperationOptions& options,
                   std::u16string_view text, Output& output, bool newline) {
    CheckText(operation, text.empty());
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    Pipeline pipeline(*transform, output);
    // The argument was decoded strictly, so encoding it again gives well-formed UTF-8 and no
    // validator is needed, not even for transforms that take raw bytes.
    if (transform->input() != TextInput::Utf16Units)
        pipeline.feedUtf8(EncodeUtf8(text));
    else
        pipeline.feed(text);
    pipeline.finish();
    if (newline) pipeline.write(u"\n");
    output.commit();
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) throw UsageError{"no command given", {}};
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        WriteOverview(out);
        return kExitOk;
    }
    if (first == "--version") {
        out << "marvessa-cli " << kVersion << '\n';
        return kExitOk;
    }
    // For the build, which installs what it prints.
    if (first == "--completion") {
        if (args.size() != 2 || !WriteCompletion(args[1], out))
            throw UsageError{"--completion takes bash, zsh or fish", {}};
        return kExitOk;
    }
    if (first == "--manual") {
        if (args.size() != 2 || !WriteManualSection(args[1], out))
            throw UsageError{"--manual takes options or examples", {}};
        return kExitOk;
    }
    if (first == "list") {
        WriteList(out);
        return kExitOk;
    }
    if (first == "help") {
        if (args.size() == 1) {
            WriteOverview(out);
        } else {
            if (args.size() > 2) throw UsageError{"help takes one command", {}};
            if (args[1] == "list" || args[1] == "help")
                WriteOverview(out);
            else
                WriteCommandHelp(FindCommand(args[1]), out);
        }
        return kExitOk;
    }
    if (first.starts_with('-')) {
        const std::vector<std::string> names = {"--help", "--version"};
        throw UsageError{WithSuggestion("unknown option '" + first + "'", first, names), {}};
    }
    const Parsed parsed = Parse(args);
    const Operation& operation = *parsed.operation;
    if (parsed.help) {
        WriteCommandHelp(operation, out);
        return kExitOk;
    }
    if (operation.notice)
        if (const std::string notice = operation.notice(parsed.options); !notice.empty())
            err << "marvessa-cli: " << notice << '\n';
    const OutputTiming timing = OutputTimingOf(operation, parsed.options);
    StreamOutput direct(out);
    HeldOutput held(direct, kHeldInMemory);
    // Everything held back until success when the text is an argument: it is
    // small, and then no operation writes half a result.
    Output& output = parsed.text || timing == OutputTiming::HeldUntilSuccess
                         ? static_cast<Output&>(held)
                         : static_cast<Output&>(direct);
    if (operation.runOnFiles && !parsed.text) {
        const std::optional<int> status =
            operation.runOnFiles(parsed.files, parsed.options, {in, out, err});
        if (status) return *status;
    }
    const bool newline =
        !parsed.noNewline && !(operation.writesBytesFor && operation.writesBytesFor(parsed.options));
    if (parsed.text)
        RunOnArgument(operation, parsed.options, DecodeArgument(*parsed.text, "--text", operation), output, newline);
    else
        RunOnStandardInput(operation, parsed.options, timing, in, output, newline);
    return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    try {
        const int status = RunCommand(args, in, out, err);
        // Every path ends here, the ones that write file reports, lists and
        // help included: output that did not all get out is an error.
        errno = 0;
        out.flush();
        if (!out) throw WriteError{StreamError(out, errno != 0 ? errno : EIO)};
        return status;
    } catch (const UsageError& error) {
        err << "marvessa-cli: " << error.message << "\nTry 'marvessa-cli " << error.command
            << (error.command.empty() ? "" : " ") << "--help'.\n";
        return kExitUsage;
    } catch (const InputError& error) {
        err << "marvessa-cli: " << error.message << '\n';
        return kExitUsage;
    } catch (const OperationError& error) {
        err << "marvessa-cli: " << error.what() << '\n';
        return kExitTransformError;
    } catch (const WriteError& error) {
        // A reader that went away ends the run quietly, as with any filter.
        if (error.error != EPIPE)
            err << "marvessa-cli: write error: " << std::strerror(error.error) << '\n';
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
