#pragma once

#include "common/Errors.h"
#include "common/TextTransform.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// What an operation may take besides its text; each operation says which of
// these apply to it (OperationOption) and ignores the rest.
struct OperationOptions {
    std::optional<std::u16string> key;  // none: the operation's default key
    int aesKeyBits = 128;
    bool lowerCase = false;
    bool middle16 = false;
    std::optional<std::string> chain = std::nullopt;  // a chain of garblings to undo ("utf8-as-gbk")
    bool listCandidates = false;
    bool eachLine = false;
};

enum OperationOption : unsigned {
    kKeyOption = 1u << 0,       // key
    kKeySizeOption = 1u << 1,   // aesKeyBits: 128, 192 or 256
    kLowerOption = 1u << 2,     // lowerCase
    kMiddle16Option = 1u << 3,  // middle16
    kChainOption = 1u << 4,     // chain
    kListOption = 1u << 5,      // listCandidates
    kLinesOption = 1u << 6,     // eachLine
};

// When the output of an operation may leave the program.
enum class OutputTiming {
    // As the text comes in: the operation cannot fail once it has started.
    Streamed,
    // Only once the whole text has gone through: a failure must leave
    // nothing, or (digests) there is no output before the end anyway.
    HeldUntilSuccess,
    // The output depends on the whole text at once (reversal).
    WholeText,
};

// Receives the UTF-8 output of a whole-text operation a piece at a time.
using Utf8Sink = std::function<void(std::string_view)>;

// One operation of the toolbox, shared by the window's buttons and the
// command line's commands.
struct Operation {
    std::string_view name;  // the command name of marvessa-cli
    std::string_view summary;
    unsigned options = 0;  // OperationOption bits
    std::u16string_view defaultKey;
    bool rejectsEmptyText = false;
    OutputTiming timing = OutputTiming::Streamed;
    // The incremental transform, for the given options (the key already
    // defaulted).
    std::unique_ptr<TextTransform> (*makeTransform)(const OperationOptions&) = nullptr;
    // WholeText operations only: the UTF-8 output for a text given as
    // well-formed UTF-8, written a piece at a time so that it is never held
    // twice.
    void (*runOnUtf8)(std::string_view utf8, const Utf8Sink& sink) = nullptr;
};

// "内容不可为空.": the text of an operation that needs one was empty. The
// window shows it as a message, not as an error.
class EmptyTextError : public OperationError {
  public:
    EmptyTextError();
};

// The options with the key defaulted; throws EmptyTextError when the
// operation needs a text and has none.
OperationOptions ResolveOptions(const Operation& operation, OperationOptions options);
void CheckText(const Operation& operation, bool textIsEmpty);

// The transform of an operation with its options resolved.
std::unique_ptr<TextTransform> MakeTransform(const Operation& operation,
                                             const OperationOptions& options);

// The whole-text result: what the window's buttons show.
std::u16string RunOperation(const Operation& operation, std::u16string_view text,
                            const OperationOptions& options = {});

// Every operation in the order the command line lists them, and one by name.
std::span<const Operation* const> AllOperations();
const Operation* FindOperation(std::string_view name);

// Adapts a whole-text function: keeps the text until the end.
class WholeTextTransform final : public TextTransform {
  public:
    using Function = std::function<std::u16string(std::u16string_view)>;
    explicit WholeTextTransform(Function function) : function_(std::move(function)) {}

    void feed(std::u16string_view units, std::u16string&) override { text_ += units; }
    void finish(std::u16string& out) override { out += function_(text_); }

  private:
    Function function_;
    std::u16string text_;
};

template <std::u16string (*Function)(std::u16string_view)>
std::unique_ptr<TextTransform> MakeWholeTextTransform(const OperationOptions&) {
    return std::make_unique<WholeTextTransform>(Function);
}

}  // namespace marvessa
