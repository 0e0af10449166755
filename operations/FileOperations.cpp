#include "operations/CommandOptions.h"
#include "operations/Operations.h"
#include "files/EncodingTransforms.h"
#include "files/FileConversion.h"

#include <ostream>

namespace marvessa::operations {
namespace {

using Outcome = FileConversionResult::Outcome;
using Failure = FileConversionResult::Failure;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

// Standard input alone goes through the transform.
bool StandardInputAlone(std::span<const std::string> paths) {
    return paths.empty() || (paths.size() == 1 && paths[0] == "-");
}

// One file: just its encoding; several, or --verbose: "FILE: ENCODING
// (confidence)" each, with the exact reading after the confidence.
std::optional<int> DetectFiles(std::span<const std::string> paths, const OperationOptions& options,
                               CommandStreams streams) {
    if (StandardInputAlone(paths)) return std::nullopt;
    int status = kExitOk;
    for (const std::string& file : paths) {
        const FileConversionResult result = DetectFileEncoding(file);
        if (result.outcome == Outcome::Failed) {
            streams.err << "marvessa-cli: " << result.message << '\n';
            status = kExitFailed;
            continue;
        }
        const bool binary = result.outcome == Outcome::Refused;
        const std::string_view name = binary ? "binary" : PortableEncodingName(result.encoding);
        if (paths.size() == 1 && !options.verboseDetection) {
            streams.out << name << '\n';
            continue;
        }
        streams.out << file << ": " << name << " (" << ConfidenceText(result.confidence);
        // The exact reading, where the name leaves the byte-order mark out.
        if (options.verboseDetection && !binary && name != TextEncodingName(result.encoding))
            streams.out << ", " << TextEncodingName(result.encoding);
        streams.out << ")\n";
    }
    return status;
}

// Each file in place; the files refused or failed are named on stderr and
// make the exit status 1, while the others go on.
std::optional<int> ConvertFiles(std::span<const std::string> paths, const OperationOptions& options,
                                CommandStreams streams) {
    if (StandardInputAlone(paths)) return std::nullopt;
    int status = kExitOk;
    for (const std::string& file : paths) {
        const FileConversionResult result = ConvertFileToUtf8(file, options.fileConversion);
        for (const std::string& removed : result.removedTemporaries)
            streams.err << "marvessa-cli: " << file << ": removed " << removed
                        << ", left by an interrupted conversion\n";
        const std::string_view encoding = TextEncodingName(result.encoding);
        switch (result.outcome) {
            case Outcome::Converted:
                streams.out << file << ": " << encoding << " -> UTF-8\n";
                break;
            case Outcome::WouldConvert:
                streams.out << file << ": would convert " << encoding << " (" << ConfidenceText(result.confidence)
                            << ") -> UTF-8\n";
                break;
            case Outcome::AlreadyUtf8:
                streams.out << file << ": already " << encoding << ", left as it is\n";
                break;
            case Outcome::Refused:
                streams.err << "marvessa-cli: " << file << ": " << result.message << "; left as it is\n";
                status = kExitFailed;
                break;
            case Outcome::Failed:
                streams.err << "marvessa-cli: " << result.message
                            << (result.failure == Failure::PartialRewrite ? "\n" : "; left as it is\n");
                status = kExitFailed;
                break;
        }
    }
    return status;
}

}  // namespace

const CommandOption* const kDetectOptions[] = {&kVerboseDetectionOption};
const CommandOption* const kToUtf8Options[] = {&kFromOption, &kAllowPrivateUseOption, &kBackupOption, &kBackupNumberedOption, &kKeepHardLinksOption,
                                               &kDryRunOption};

const Operation kDetectEncoding{
    .name = "detect",
    .summary = "the encoding of files or of standard input (UTF-8, GBK, Big5, UTF-16...)",
    .options = kDetectOptions,
    .family = CommandFamily::Files,
    .make = MakeDefault<EncodingDetectionTransform>,
    .runOnFiles = DetectFiles};

// Standard input to standard output is held until it has all gone through: a
// refusal leaves no half-converted output. Like every command's, the output
// ends with a newline unless -n says not to.
const Operation kToUtf8{
    .name = "to-utf8",
    .summary = "files (in place, losslessly or not at all) or standard input to UTF-8",
    .options = kToUtf8Options,
    .family = CommandFamily::Files,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<ToUtf8Transform>(options.fileConversion.from,
                                                 options.fileConversion.allowPrivateUse);
    },
    .runOnFiles = ConvertFiles};

}  // namespace marvessa::operations
