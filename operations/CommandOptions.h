/*
 * Gives the command options external linkage, so that the source files defining operations can
 * point at the same objects. Each operation has an array of pointers to the options it takes, and
 * one option may appear in several arrays. The arrays hold addresses only, so filling them does
 * not depend on the order in which the source files' objects are initialised. The two functions at
 * the end turn the raw text of an argument into checked values: one reports bad input by throwing,
 * the other by returning no value.
 */
#pragma once

#include "operations/CommandOption.h"

#include <optional>
#include <string>
#include <string_view>

// The options of the toolbox's commands, each declared once; the rows of the
// registry list the ones they take.
namespace marvessa::operations {

// The specified ciphers and digests
extern const CommandOption kKeyOption;
extern const CommandOption kKeySizeOption;
// Shared by the md5, md4 and sha1 rows, so a change to it shows in all three commands.
extern const CommandOption kLowerOption;
// Listed for md5 and md4 but not for sha1, whose factory passes on only the letter case; adding it
// to that row alone would have no effect on the digest.
extern const CommandOption kMiddle16Option;
// Repair
extern const CommandOption kChainOption;
extern const CommandOption kListOption;
extern const CommandOption kLinesOption;
// Standard cryptography
extern const CommandOption kCipherOption;
extern const CommandOption kKeyHexOption;
extern const CommandOption kKeyBase64Option;
extern const CommandOption kKeyGbkOption;
extern const CommandOption kZeroFillKeyOption;
extern const CommandOption kIvOption;
extern const CommandOption kIvHexOption;
extern const CommandOption kIvBase64Option;
extern const CommandOption kIvGbkOption;
extern const CommandOption kAadHexOption;
extern const CommandOption kAadTextOption;
extern const CommandOption kTagLengthOption;
extern const CommandOption kPaddingOption;
extern const CommandOption kPassphraseOption;
extern const CommandOption kPbkdf2Option;
extern const CommandOption kPassphraseDigestOption;
extern const CommandOption kIterationsOption;
extern const CommandOption kSaltHexOption;
extern const CommandOption kNoSaltOption;
extern const CommandOption kPrintKeyOption;
extern const CommandOption kCharsetOption;
extern const CommandOption kPlainOption;
// Also used outside cryptography: the Base64, URL and UTF-8 escape commands list it in both
// directions.
extern const CommandOption kBytesCharsetOption;
extern const CommandOption kOutputOption;
extern const CommandOption kInputOption;
extern const CommandOption kListPaddingsOption;
extern const CommandOption kAlgorithmOption;
extern const CommandOption kHmacAlgorithmOption;
extern const CommandOption kCheckOption;
extern const CommandOption kTagOption;
// Public-key cryptography
extern const CommandOption kKeyAlgorithmOption;
extern const CommandOption kPublicKeyOption;
extern const CommandOption kPrivateKeyOption;
extern const CommandOption kSm2FormatOption;
extern const CommandOption kNoPrefixOption;
extern const CommandOption kRsaEncryptionPaddingOption;
extern const CommandOption kRsaSignaturePaddingOption;
extern const CommandOption kSegmentOption;
extern const CommandOption kUserIdOption;
extern const CommandOption kSignatureFormatOption;
extern const CommandOption kSignatureHashOption;
extern const CommandOption kSignatureOption;
extern const CommandOption kBitsOption;
extern const CommandOption kKeyTextFormatOption;
extern const CommandOption kPrivateOutOption;
extern const CommandOption kPublicOutOption;
extern const CommandOption kForceOption;
extern const CommandOption kKeyVerboseOption;
extern const CommandOption kListFormatsOption;
extern const CommandOption kPkOutputOption;
extern const CommandOption kPkInputOption;
// Chinese text
extern const CommandOption kConfigOption;
extern const CommandOption kPhraseDictionaryOption;
extern const CommandOption kPinyinDictionaryOption;
extern const CommandOption kAllPunctuationOption;
extern const CommandOption kToneOption;
extern const CommandOption kStyleOption;
extern const CommandOption kUmlautOption;
extern const CommandOption kSeparatorOption;
extern const CommandOption kAnnotateOption;
extern const CommandOption kHeteronymsOption;
extern const CommandOption kToneChangeOption;
extern const CommandOption kSurnameOption;
// Files
extern const CommandOption kVerboseDetectionOption;
// The to-utf8 row lists this option and the five after it.
extern const CommandOption kFromOption;
extern const CommandOption kAllowPrivateUseOption;
// On standard input to-utf8 builds its transform from the source encoding and the private-use
// setting alone. Other conversion settings count only when files are named, where the whole set
// goes to ConvertFileToUtf8.
extern const CommandOption kBackupOption;
extern const CommandOption kBackupNumberedOption;
extern const CommandOption kKeepHardLinksOption;
extern const CommandOption kDryRunOption;

// A command-line argument as text: OptionError naming it when it is not
// well-formed UTF-8.
std::u16string ArgumentText(std::string_view bytes, std::string_view what);

// A numeric argument: the whole text as a decimal int, none when it is not
// one (or is out of int's range).
std::optional<int> WholeNumber(std::string_view text);

}  // namespace marvessa::operations
