/*
 * Runs the detect and to-utf8 commands from argument parsing to exit status. RunFileCommand parses
 * the arguments, picks the command and turns usage and write errors into messages and exit codes.
 * Named files go one by one to the library calls, and each outcome is mapped to a line of output
 * and a status. Standard input is handled here instead: it can be read just once, so the
 * conversion keeps the bytes the detector has seen and converts them first. Results go to out and
 * diagnostics to err.
 */
#include "cli/FileCommands.h"

#include "cli/Cli.h"
#include "cli/Output.h"
#include "encodings/ToUtf8Converter.h"
#include "repair/EncodingDetector.h"
#include "repair/FileConversion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

namespace marvessa::cli {
namespace {

using Outcome = FileConversionResult::Outcome;

constexpr size_t kBlockSize = 1 << 20;
constexpr size_t kHeldInMemory = 32 << 20;

// Thrown while parsing and caught in RunFileCommand, which prints the message and answers
// kExitUsage.
struct UsageError {
    std::string message;
};

struct FileArguments {
    std::optional<TextEncoding> from;
    std::string backupSuffix;
    bool dryRun = false;
    std::vector<std::string> files;
};

// Starts at 1 because args[0] is the command name. The three options are recognised only when
// conversion is set, so detect rejects them as unknown.
FileArguments Parse(const std::vector<std::string>& args, bool conversion) {
    FileArguments parsed;
    bool optionsEnd = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the value is consumed and never examined as an option:
        // "--backup --old" takes "--old" as the suffix.
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        // This test must come first: after "--" even a name that starts with a dash is a file, and
        // a lone "-" is kept as a name for the callers to interpret.
        if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
            parsed.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (conversion && arg == "--from") {
            const std::string& name = value();
            parsed.from = TextEncodingFromName(name);
            if (!parsed.from) throw UsageError{"unknown encoding '" + name + "'"};
        } else if (conversion && arg == "--backup") {
            parsed.backupSuffix = value();
            // An empty suffix is refused because empty is also the field's value when --backup was
            // not given.
            if (parsed.backupSuffix.empty() || parsed.backupSuffix.find('/') != std::string::npos)
                throw UsageError{"--backup needs a suffix such as .orig"};
        } else if (conversion && arg == "--dry-run") {
            parsed.dryRun = true;
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    return parsed;
}

// "0.97": never rounded up to a certainty it is not.
std::string Confidence(double confidence) {
    char text[16];
    // 0.999 becomes 99.9, then 99, and prints as "0.99", where "%.2f" alone would print "1.00".
    std::snprintf(text, sizeof text, "%.2f", std::floor(confidence * 100) / 100);
    return text;
}

std::string EncodingWords(const FileConversionResult& result) {
    return std::string(TextEncodingName(result.encoding));
}

// An empty buffer afterwards is the callers' sign that the input has ended. A short last read sets
// the stream's fail bit but its bytes are kept through gcount(); the next call then gets none.
// With 1.5 MiB of input the blocks are 1 MiB, 0.5 MiB and empty.
void Read(std::istream& in, std::string& buffer) {
    buffer.resize(kBlockSize);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.resize(static_cast<size_t>(in.gcount()));
}

int DetectStandardInput(std::istream& in, std::ostream& out, std::ostream& err) {
    EncodingDetector detector;
    std::string block;
    bool whole = false;
    for (;;) {
        Read(in, block);
        if (block.empty()) {
            whole = true;
            break;
        }
        // The detector can stop before the end of the input; whole then stays false, so finish()
        // knows that it has not seen everything.
        if (!detector.feed(block)) break;
    }
    const Detection detection = detector.finish(whole);
    if (detection.binary) {
        err << "marvessa-cli: standard input: byte " << detection.offset
            << " is not text in any encoding\n";
        // For detect, binary data is an answer and not a failure, so the status is success and the
        // offset goes to err, apart from the one-word result.
        out << "binary\n";
        return kExitOk;
    }
    out << TextEncodingName(detection.encoding) << '\n';
    return kExitOk;
}

int Detect(const FileArguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.files.empty() || (args.files.size() == 1 && args.files[0] == "-"))
        return DetectStandardInput(in, out, err);
    int status = kExitOk;
    const bool alone = args.files.size() == 1;
    for (const std::string& file : args.files) {
        const FileConversionResult result = DetectFileEncoding(file);
        if (result.outcome == Outcome::Failed) {
            err << "marvessa-cli: " << result.message << '\n';
            // A failed file does not stop the loop, and later successes do not reset the status.
            status = kExitTransformError;
            continue;
        }
        const std::string name = result.outcome == Outcome::Refused ? "binary" : EncodingWords(result);
        if (alone)
            out << name << '\n';
        else
            out << file << ": " << name << " (" << Confidence(result.confidence) << ")\n";
    }
    return status;
}

// Standard input to standard output, held back until it has all gone
// through: a refusal leaves no half-converted output.
int ConvertStandardInput(const FileArguments& args, std::istream& in, std::ostream& out,
                         std::ostream& err) {
    std::string sample, block;
    bool whole = false;
    TextEncoding from = TextEncoding::Utf8;
    if (args.from) {
        from = *args.from;
    } else {
        EncodingDetector detector;
        for (;;) {
            Read(in, block);
            if (block.empty()) {
                whole = true;
                break;
            }
            // The block is saved before it is fed, so the one on which the detector stops is not
            // lost to the conversion.
            sample += block;
            if (!detector.feed(block)) break;
        }
        const Detection detection = detector.finish(whole);
        if (detection.binary) {
            err << "marvessa-cli: standard input: byte " << detection.offset
                << " is not text in any encoding: the data looks binary\n";
            return kExitTransformError;
        }
        from = detection.encoding;
    }
    StreamOutput direct(out);
    // Bytes flow from the converter into held and reach direct, and so out, only on commit().
    HeldOutput held(direct, kHeldInMemory);
    ToUtf8Converter converter(from);
    std::string converted;
    try {
        converter.convert(sample, converted);
        held.write(converted);
        // clear() keeps the capacity, so shrink_to_fit() asks for the sample's memory back before
        // the rest of the input is read.
        sample.clear();
        sample.shrink_to_fit();
        // Skipped when detection already read to the end. With --from the sample is empty and
        // whole is false, so all of the input passes through here.
        while (!whole) {
            Read(in, block);
            converted.clear();
            if (block.empty()) break;
            converter.convert(block, converted);
            held.write(converted);
        }
        converted.clear();
        // Kept inside the try, so an error found only at the end of the input still discards
        // everything held.
        converter.finish(converted);
        held.write(converted);
    } catch (const UnconvertibleError& error) {
        held.discard();
        err << "marvessa-cli: standard input: " << error.what() << "; nothing written\n";
        return kExitTransformError;
    }
    // A WriteError from here or from held.write() is not caught in this function; RunFileCommand
    // reports it.
    held.commit();
    return kExitOk;
}

// Works through all files whatever happens to one of them; a single refusal or failure is enough
// to make the final status kExitTransformError.
int ToUtf8(const FileArguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.files.empty() || (args.files.size() == 1 && args.files[0] == "-"))
        return ConvertStandardInput(args, in, out, err);
    const FileConversionOptions options{args.from, args.backupSuffix, args.dryRun};
    int status = kExitOk;
    for (const std::string& file : args.files) {
        const FileConversionResult result = ConvertFileToUtf8(file, options);
        switch (result.outcome) {
            case Outcome::Converted:
                out << file << ": " << EncodingWords(result) << " -> UTF-8\n";
                break;
            case Outcome::WouldConvert:
                out << file << ": would convert " << EncodingWords(result) << " ("
                    << Confidence(result.confidence) << ") -> UTF-8\n";
                break;
            case Outcome::AlreadyUtf8:
                out << file << ": already " << EncodingWords(result) << ", left as it is\n";
                break;
            case Outcome::Refused:
                err << "marvessa-cli: " << file << ": " << result.message << "; left as it is\n";
                status = kExitTransformError;
                break;
            case Outcome::Failed:
                err << "marvessa-cli: " << result.message << "; left as it is\n";
                status = kExitTransformError;
                break;
        }
    }
    return status;
}

}  // namespace

std::optional<int> RunFileCommand(const std::vector<std::string>& args, std::istream& in,
                                  std::ostream& out, std::ostream& err) {
    // No value, as opposed to a status, tells the caller that the arguments are not for this
    // function and nothing has been read or written.
    if (args.empty() || (args[0] != "detect" && args[0] != "to-utf8")) return std::nullopt;
    try {
        const bool conversion = args[0] == "to-utf8";
        const FileArguments parsed = Parse(args, conversion);
        const int status = conversion ? ToUtf8(parsed, in, out, err) : Detect(parsed, in, out, err);
        // Buffered output may fail only when flushed, so the stream is checked before the
        // command's status is trusted.
        out.flush();
        if (!out) {
            err << "marvessa-cli: cannot write the output\n";
            return kExitTransformError;
        }
        return status;
    } catch (const UsageError& error) {
        err << "marvessa-cli: " << error.message << "\n";
        return kExitUsage;
    } catch (const WriteError& error) {
        err << "marvessa-cli: cannot write the output: " << std::strerror(error.error) << '\n';
        return kExitTransformError;
    }
}

}  // namespace marvessa::cli
