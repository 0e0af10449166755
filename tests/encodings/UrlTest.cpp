/*
 * Checks URL encoding and decoding of UTF-16 text by way of UTF-8 bytes. Tables fix the encoder's
 * kept characters, the decoder's leniency and the errors it raises, and random texts check the
 * round trip. A last test encodes random texts in a looser style, has both UrlDecodeText and
 * Python decode them, and compares the two answers with each other and with the original.
 */
#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Utf8.h"
#include "encodings/Url.h"
#include "tests/encodings/ExpectError.h"
#include "tests/encodings/RandomText.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace marvessa {
namespace {

using testing_support::ExpectError;
using testing_support::RandomText;
using testing_support::Show;

struct Pair {
    std::u16string text;
    std::u16string encoded;
};

TEST(UrlEncodeText, KeepsTheFixedSetAndEncodesTheRest) {
    // Escapes stand for UTF-8 bytes, not for units: U+0080 becomes the two bytes C2 80. A space
    // turns into "+", so a real plus has to be written as %2B.
    const Pair cases[] = {
        {u"", u""},
        {u"a b", u"a+b"},
        {u"\u4e2d\u6587", u"%E4%B8%AD%E6%96%87"},
        {u"\u00e9", u"%C3%A9"},
        {u"a&b=c", u"a%26b%3Dc"},
        {u"~", u"%7E"},
        {u"!$'()*-.@_", u"!$'()*-.@_"},
        {u"AZaz09", u"AZaz09"},
        {u"a\r\nb", u"a%0D%0Ab"},
        {u"+%/:?#", u"%2B%25%2F%3A%3F%23"},
        {std::u16string(1, u'\0'), u"%00"},
        {u"\u007f\u0080", u"%7F%C2%80"},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(UrlEncodeText(text)), Show(encoded));
    }
}

// Each surrogate used to be encoded by itself, which turned every character
// outside the BMP into two U+FFFD. A pair now gives its character's bytes.
TEST(UrlEncodeText, WritesASurrogatePairAsItsCharacter) {
    // Order matters for a pair: a low surrogate before a high one is two lone surrogates, and each
    // becomes U+FFFD, EF BF BD in UTF-8.
    const Pair cases[] = {
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"a\U00020000b", u"a%F0%A0%80%80b"},
        {std::u16string(1, 0xD83D), u"%EF%BF%BD"},
        {std::u16string{0xDE00, 0xD83D}, u"%EF%BF%BD%EF%BF%BD"},
        {std::u16string{u'x', 0xDE00}, u"x%EF%BF%BD"},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(UrlEncodeText(text)), Show(encoded));
    }
}

TEST(UrlDecodeText, ReadsEscapesPlusesAndRawText) {
    // "%%" stands for one percent sign. Characters beyond ASCII may also appear raw, and line
    // breaks are kept.
    const Pair cases[] = {
        {u"", u""},
        {u"\u4e2d\u6587", u"%E4%B8%AD%E6%96%87"},
        {u"\u4e2d\u6587", u"%e4%b8%ad%e6%96%87"},
        {u"\u4e2d\u6587", u"\u4e2d\u6587"},
        {u"a b", u"a+b"},
        {u"a b", u"a%20b"},
        {u"100%", u"100%%"},
        {u"%%", u"%%%%"},
        {u"\n", u"%0A"},
        {u"a\r\nb", u"a\r\nb"},
        {u"~/:", u"~/:"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"\U0001F600", u"\U0001F600"},  // a raw pair keeps its character
        {u"\uFFFD", std::u16string(1, 0xDE00)},
        {u"\u00e9", u"%C3%A9"},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(Show(encoded));
        EXPECT_EQ(Show(UrlDecodeText(encoded)), Show(text));
    }
}

TEST(UrlDecodeText, NamesTheFaultAndItsPosition) {
    // Positions start at 1, count UTF-16 units of the input and point at the percent sign: in
    // "%D6%D0ab%" eight units come before the last one, so it is at 9. Fewer than two units after
    // the sign give the first message, two units that are not both hex digits the second.
    const Pair cases[] = {
        {u"%", u"Error decoding URL style (%XX) encoded string at position 1"},
        {u"%4", u"Error decoding URL style (%XX) encoded string at position 1"},
        {u"abc%", u"Error decoding URL style (%XX) encoded string at position 4"},
        {u"\u4e2d%4", u"Error decoding URL style (%XX) encoded string at position 2"},
        {u"%zz", u"Invalid URL encoded character (%zz) at position 1"},
        {u"%4G", u"Invalid URL encoded character (%4G) at position 1"},
        {u"ab%4%", u"Invalid URL encoded character (%4%) at position 3"},
        // The escapes are read before the bytes are decoded, so a malformed
        // escape is reported even after bytes that are not UTF-8.
        {u"%D6%D0ab%", u"Error decoding URL style (%XX) encoded string at position 9"},
        {u"%D6%D0%zz", u"Invalid URL encoded character (%zz) at position 7"},
        {u"%41%\u4e2d\u6587", u"Invalid URL encoded character (%\u4e2d\u6587) at position 4"},
    };
    for (const auto& [encoded, message] : cases) {
        SCOPED_TRACE(Show(encoded));
        ExpectError<ConversionError>([&encoded = encoded] { UrlDecodeText(encoded); }, message);
    }
    // Well-formed escapes whose bytes are not UTF-8: a lead byte without its continuation, a
    // character cut short, an overlong form of U+0000 and an encoded surrogate.
    for (const std::u16string encoded : {u"%D6%D0", u"%E4%B8", u"%C0%80", u"%ED%A0%80"}) {
        SCOPED_TRACE(Show(encoded));
        ExpectError<EncodingError>([&] { UrlDecodeText(encoded); }, kNoMappingMessage);
    }
}

TEST(UrlDecodeText, UndoesTheEncoderForTextsWithoutLoneSurrogates) {
    RandomText random(3986);
    for (int round = 0; round < 500; ++round) {
        // Lone surrogates are left out because the encoder turns them into U+FFFD, which cannot be
        // turned back.
        const std::u16string text = random.Next(60);
        SCOPED_TRACE(Show(text));
        ASSERT_EQ(UrlDecodeText(UrlEncodeText(text)), text);
    }
}

// Percent-encodes the bytes of `text` the way other encoders may: some kept
// characters raw, escapes in either case, spaces as "+" or "%20".
std::u16string LooselyEncoded(const std::u16string& text, RandomText& random) {
    std::u16string encoded;
    for (unsigned char byte : EncodeUtf8(text)) {
        // Setting bit 0x20 folds capitals onto small letters, 'A' 0x41 to 0x61. Bytes from 0x80 up
        // stay above 'z', so they are always escaped.
        const bool alnum =
            (byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
        if (alnum && random.Uniform(0, 1)) {
            encoded += byte;
        } else if (byte == ' ' && random.Uniform(0, 1)) {
            encoded += u'+';
        } else {
            std::string hex = BytesToHex(std::string(1, static_cast<char>(byte)));
            if (random.Uniform(0, 1))
                hex = {static_cast<char>(std::tolower(hex[0])),
                       static_cast<char>(std::tolower(hex[1]))};
            encoded += u'%';
            encoded.append(hex.begin(), hex.end());
        }
    }
    return encoded;
}

// Python's urllib.parse.unquote_plus of each line, as hex of its UTF-8 bytes.
// Python is the reference here, so anything short of a clean run (no python3,
// a line it rejects, a short answer) is an error of the test setup, not a skip.
std::vector<std::string> PythonUnquotePlus(const std::vector<std::u16string>& lines) {
    // mkstemp writes the chosen name over the X characters, so this must be a writable array.
    char path[] = "/tmp/marvessa-url-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) throw std::runtime_error("cannot create a temporary file for python3");
    close(fd);
    {
        // The inner block closes the file, and so flushes it, before the shell command reads it.
        std::ofstream file(path, std::ios::binary);
        for (const auto& line : lines) file << EncodeUtf8(line) << '\n';
    }
    // The shell argument is in double quotes, so the Python code inside uses single ones. Strict
    // error handling makes bytes that are not UTF-8 end Python with a nonzero status, and printing
    // hex keeps decoded line breaks from splitting an answer.
    const std::string command =
        std::string(
            "python3 -c \"import sys, urllib.parse as u\n"
            "for line in sys.stdin.read().splitlines():\n"
            "    print(u.unquote_plus(line, errors='strict').encode().hex().upper())\" < ") +
        path;
    std::string output;
    // Remains -1 when popen fails, so that case and a failed pclose share one check below.
    int status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        status = pclose(pipe);
    }
    // Removed before the status checks, so that none of their exceptions leaves the file behind.
    std::remove(path);
    if (status == -1) throw std::runtime_error("cannot start a shell for python3");
    // 127 is the shell's exit status for a command it cannot find.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        throw std::runtime_error("python3 is not installed or did not run");
    if (WEXITSTATUS(status) != 0)
        throw std::runtime_error("python3 rejected the encoded lines (exit status " +
                                 std::to_string(WEXITSTATUS(status)) + ")");
    std::vector<std::string> decoded;
    // An empty text comes back as an empty line and still counts, which keeps the answers in step
    // with the inputs. Output after the last line break is ignored.
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1)
        decoded.push_back(output.substr(start, end - start));
    return decoded;
}

TEST(UrlDecodeText, AgreesWithPythonOnPercentEncodedUtf8) {
    RandomText random(1738);
    std::vector<std::u16string> texts, encoded;
    for (int round = 0; round < 300; ++round) {
        texts.push_back(random.Next(40));
        // Encoding draws from the same engine as the texts, so another draw in LooselyEncoded
        // would change the texts that follow.
        encoded.push_back(LooselyEncoded(texts.back(), random));
    }
    const std::vector<std::string> python = PythonUnquotePlus(encoded);
    // Must stop the test on a mismatch, since the loop indexes python by the position in encoded.
    ASSERT_EQ(python.size(), encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        SCOPED_TRACE(Show(encoded[i]));
        const std::u16string decoded = UrlDecodeText(encoded[i]);
        EXPECT_EQ(BytesToHex(EncodeUtf8(decoded)), python[i]);
        // Agreement with Python is not enough: a slip in LooselyEncoded would mislead both
        // decoders alike, and this comparison with the source text catches it.
        EXPECT_EQ(decoded, texts[i]);
    }
}

}  // namespace
}  // namespace marvessa
