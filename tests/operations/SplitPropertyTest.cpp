// Every operation's transform, fed a text in pieces cut at random points,
// gives exactly what it gives for the text in one piece: the same output, or
// the same error message.
#include "common/Utf8.h"
#include "operations/Operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace marvessa {
namespace {

// The pieces texts are made of: everything a transform treats specially
// somewhere (line breaks, escape characters, hex digits, CJK, surrogates).
const std::vector<std::u16string> kAtoms = {
    u"a",
    u"Z",
    u"0",
    u"7",
    u"f",
    u"F",
    u"%",
    u"+",
    u"\\",
    u"u",
    u"\r",
    u"\n",
    u"\r\n",
    u" ",
    u"=",
    u"\"",
    u"'",
    u"/",
    u"$",
    u"x",
    u"中",
    u"國",
    u"发",
    u"\u00E9",
    u"\U0001F600",
    std::u16string(1, char16_t{0xD800}),
    std::u16string(1, char16_t{0xDC00}),
    u"\u20AC",
    u"\u0000",
    u"%4E",
    u"%e4%b8%ad",
    u"\\u4e2d",
    u"\\u12",
};

// The limit counts atoms, not units: one atom such as "%e4%b8%ad" adds nine units. Neighbours can
// join into something new, as 0xD800 followed by 0xDC00 becomes a valid surrogate pair.
std::u16string RandomText(std::mt19937& random, size_t maxAtoms) {
    std::uniform_int_distribution<size_t> count(0, maxAtoms);
    std::uniform_int_distribution<size_t> atom(0, kAtoms.size() - 1);
    std::u16string text;
    for (size_t n = count(random); n > 0; --n) text += kAtoms[atom(random)];
    return text;
}

// Equality compares the flag as well as the string, so an error message never equals an output
// that happens to read the same.
struct Outcome {
    bool failed = false;
    std::u16string value;  // the output, or the error message

    bool operator==(const Outcome&) const = default;
};

Outcome WholeOutcome(const Operation& operation, const OperationOptions& options,
                     std::u16string_view text) {
    // Only OperationError counts as a result to compare. Any other exception leaves the function
    // and fails the test.
    try {
        return {false, RunOperation(operation, text, options)};
    } catch (const OperationError& error) {
        return {true, error.message()};
    }
}

// Cut points in [0, size], sorted, repeats allowed (an empty piece is a piece).
std::vector<size_t> CutPoints(std::mt19937& random, size_t size) {
    std::uniform_int_distribution<size_t> how(0, 3);
    std::uniform_int_distribution<size_t> where(0, size);
    std::vector<size_t> cuts;
    // A first draw of 0, one time in four, asks for as many cuts as there are units; otherwise a
    // second draw gives 0, 3, 6 or 9 cuts.
    const size_t count = how(random) == 0 ? size : how(random) * 3;  // sometimes every unit
    // With count equal to size the cuts are 0, 1, up to size - 1: an empty piece first, then
    // single units. Size 3 gets there by the second draw too, when that draw is 1.
    for (size_t i = 0; i < count; ++i) cuts.push_back(count == size ? i : where(random));
    // The callers take each piece as cut - start, which would wrap around if a cut came before the
    // one ahead of it.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// Feeds a transform that writes UTF-8 bytes through its byte path, into
// buffers of exactly the room it asks for, and answers the output as units.
class ByteWriter {
  public:
    // Keeps a reference only, so the transform must outlive the writer.
    explicit ByteWriter(TextTransform& transform) : transform_(transform) {}
    void feed(std::string_view bytes) {
        // The room is asked for anew before each feed, from the size of this piece alone. It must
        // therefore also cover what the transform still holds from earlier pieces.
        write(transform_.mostUtf8BytesFor(bytes.size()),
              [&](char* out) { return transform_.feedUtf8Bytes(bytes, out); });
    }
    std::u16string finish() {
        // No input is left, so the room for 0 bytes has to be enough for whatever finishing still
        // writes.
        write(transform_.mostUtf8BytesFor(0), [&](char* out) { return transform_.finishUtf8Bytes(out); });
        // Decoding waits until all the output is joined, because one feed may end in the middle of
        // a character's bytes.
        return DecodeUtf8(written_, Utf8Policy::Strict);
    }

  private:
    // The callback gets the start of the buffer and returns the position after the last byte it
    // wrote.
    template <class Write>
    void write(size_t room, Write write) {
        std::string buffer(room, '\0');
        const char* end = write(buffer.data());
        // ADD_FAILURE records the failure and goes on, so the next line still has to cope with a
        // bad end pointer.
        if (end < buffer.data() || end > buffer.data() + room) ADD_FAILURE() << "wrote beyond the room asked for";
        // The cap keeps the append inside the buffer. An end before the start turns into a huge
        // unsigned number, which the cap also brings down to room.
        written_.append(buffer.data(), std::min(static_cast<size_t>(end - buffer.data()), room));
    }

    TextTransform& transform_;
    std::string written_;
};

// Bytes: through the byte path for a transform that writes UTF-8 bytes (as
// the command line does), else through the unit path.
Outcome SplitOutcome(const Operation& operation, const OperationOptions& options,
                     std::u16string_view text, std::mt19937& random, bool bytesOut) {
    try {
        // Inside the try, so that an OperationError from checking the text or making the transform
        // is an outcome like one from feeding.
        CheckText(operation, text.empty());
        const auto transform = MakeTransform(operation, options);
        std::u16string out;
        // These transforms take UTF-8, so the cuts fall between bytes and can split a character: 中
        // is E4 B8 AD and may arrive as E4, then B8 AD.
        if (transform->input() != TextInput::Utf16Units) {
            const std::string bytes = EncodeUtf8(text);
            ByteWriter writer(*transform);
            const auto feed = [&](std::string_view piece) {
                if (bytesOut)
                    writer.feed(piece);
                else
                    transform->feedUtf8(piece, out);
            };
            size_t start = 0;
            // A repeated cut gives an empty piece, which the transform must accept without any
            // change to the result.
            for (size_t cut : CutPoints(random, bytes.size())) {
                feed(std::string_view(bytes).substr(start, cut - start));
                start = cut;
            }
            // The rest after the last cut: the whole text when there are no cuts, empty when the
            // last cut is at the end.
            feed(std::string_view(bytes).substr(start));
            // The byte path ends here with its own finish. Falling through would finish the same
            // transform a second time.
            if (bytesOut) {
                out = writer.finish();
                // Output of such a transform does not count, so it is dropped here and again at
                // the end of the unit path.
                if (transform->discardsOutput()) out.clear();
                return {false, out};
            }
        } else {
            size_t start = 0;
            // Here the cuts fall between UTF-16 units, so the two halves of a surrogate pair can
            // come in different pieces.
            for (size_t cut : CutPoints(random, text.size())) {
                transform->feed(text.substr(start, cut - start), out);
                start = cut;
            }
            transform->feed(text.substr(start), out);
        }
        transform->finish(out);
        if (transform->discardsOutput()) out.clear();
        return {false, out};
    } catch (const OperationError& error) {
        // Whatever was written to out before the error is dropped: a failed outcome is its message
        // alone.
        return {true, error.message()};
    }
}

// Whether the operation takes these options at all (a refusal comes before
// any output).
bool TakesOptions(const Operation& operation, const OperationOptions& options) {
    // Without a make function there is no transform that could refuse the options.
    if (!operation.make) return true;
    try {
        // The transform is thrown away at once; only whether making it throws matters.
        MakeTransform(operation, options);
        return true;
    } catch (const OperationError&) {
        return false;
    }
}

// Asks a throwaway transform, since the answer may depend on the options as well as on the
// operation.
bool WritesUtf8Bytes(const Operation& operation, const OperationOptions& options) {
    if (!operation.make) return false;
    try {
        return MakeTransform(operation, options)->writesUtf8Bytes();
    } catch (const OperationError&) {
        return false;  // options the operation refuses: no transform at all
    }
}

// The standard ciphers under a Java-style AES-CBC key and IV, under GCM and
// under SM4-CTR with GBK text.
std::vector<OperationOptions> StandardCipherOptions() {
    std::vector<OperationOptions> all(3);
    all[0].cipher = FindCipher("aes-128-cbc");
    all[0].key = u"1234567890123456";
    all[0].iv = u"abcdefghijklmnop";
    all[1].cipher = FindCipher("aes-256-gcm");
    all[1].key = u"000102030405060708090a0b0c0d0e0f000102030405060708090a0b0c0d0e0f";
    all[1].keyFormat = KeyFormat::Hex;
    all[1].iv = u"0123456789ab";
    all[1].aad = "header";
    all[2].cipher = FindCipher("sm4-ctr");
    all[2].key = u"密钥密钥密钥密钥";
    all[2].keyFormat = KeyFormat::GbkText;
    all[2].iv = u"MDEyMzQ1Njc4OWFiY2RlZg==";
    all[2].ivFormat = KeyFormat::Base64;
    all[2].charset = TextEncoding::Gbk;
    return all;
}

// Inputs for an operation: random texts, and for a decoder the output of its
// encoder on random texts, sometimes with one atom dropped in somewhere.
std::vector<std::u16string> InputsFor(const Operation& operation, std::mt19937& random) {
    using namespace operations;
    // Each pair is a decoder and its encoder. They are matched by address, so the operation passed
    // in must be the object itself and not a copy.
    static const std::vector<std::pair<const Operation*, const Operation*>> kDecoderOf = {
        {&kDesDecrypt, &kDesEncrypt},     {&kAesDecrypt, &kAesEncrypt},
        {&kBase64Decode, &kBase64Encode}, {&kUrlDecode, &kUrlEncode},
        {&kUnescape, &kEscape},           {&kUnicodeUnescape, &kUnicodeEscape},
        {&kUtf8Unescape, &kUtf8Escape},
    };
    std::vector<std::u16string> inputs = {u"", u"a", u"\r", u"\r\n\r\n\n\r"};
    for (int i = 0; i < 48; ++i) inputs.push_back(RandomText(random, 80));
    for (const auto& [decoder, encoder] : kDecoderOf) {
        if (decoder != &operation) continue;
        for (int i = 0; i < 24; ++i) {
            // Encoded with no options given, yet the test decodes it under every set from
            // OptionsFor. Under another key the decoder may fail or give other text; the test only
            // asks that pieces and whole agree.
            std::u16string encoded = RunOperation(*encoder, RandomText(random, 60));
            // Eight of the 24 texts are disturbed this way, though the draw may also give no atom
            // at all and leave the text as it was.
            if (i % 3 == 0) {
                // Drawn in a statement of its own, which fixes the order of the two draws. Inside
                // one call the language would leave that order open.
                const std::u16string atom = RandomText(random, 1);
                encoded.insert(std::uniform_int_distribution<size_t>(0, encoded.size())(random),
                               atom);
            }
            inputs.push_back(encoded);
        }
    }
    if (&operation == &kStandardDecrypt) {
        // Ciphertexts under each set of options, so that every set decrypts some.
        for (const OperationOptions& options : StandardCipherOptions()) {
            // Every set adds at most eight texts. Each of them is later decrypted under all the
            // sets, so wrong keys and modes are tried as well.
            for (int i = 0; i < 8; ++i) {
                try {
                    inputs.push_back(RunOperation(kStandardEncrypt, RandomText(random, 40), options));
                } catch (const OperationError&) {
                    // A character GBK has no code for: that text has no ciphertext.
                }
            }
        }
    }
    if (&operation == &kAreaPositionCharacter)
        inputs.insert(inputs.end(), {u"1601", u"  $B0A1", u"-63", u"99999"});
    if (&operation == &kFixMojibake) {
        // Garbled texts (UTF-8 read as GBK, GBK as Latin-1, twice) with lines.
        inputs.insert(inputs.end(), {u"璁㈤槄", u"¶©ÔÄÊý¾Ý\r\n璁㈤槄\r璹綷计沮\n",
                                     u"鐠併垽妲勯弫鐗堝祦", u"璁㈤槄鏁"});
    }
    if (&operation == &kPhraseConversion)
        inputs.insert(inputs.end(), {u"头发发展干净树干\r\n软件鼠标内存", u"頭髮發展乾淨樹幹軟體"});
    if (&operation == &kAmountInWords)
        inputs.insert(inputs.end(), {u"1,409.50\n325.04", u"0\r\n9999999999999.99\n", u"1.234"});
    if (&operation == &kAmountInFigures)
        inputs.insert(inputs.end(), {u"壹仟肆佰零玖元伍角\n叁佰贰拾伍元零肆分", u"零元整\r\n"});
    return inputs;
}

std::vector<OperationOptions> OptionsFor(const Operation& operation) {
    std::vector<OperationOptions> all(1);
    const auto accepts = [&](std::string_view option) { return operation.takes(option); };
    if (accepts("--key")) all.emplace_back().key = u"k\u4E2D\r\ney";
    if (accepts("--key-size")) all.emplace_back().aesKeyBits = 256;
    if (accepts("--lower")) all.emplace_back().lowerCase = true;
    if (accepts("--16")) all.emplace_back().middle16 = true;
    if (accepts("--chain")) {
        for (const char* chain : {"utf8-as-gbk", "gbk-as-latin1+utf8-as-utf16le"})
            all.emplace_back().repair = {RepairMode::UndoChain, *ParseRepairChain(chain)};
    }
    if (accepts("--list")) all.emplace_back().repair.mode = RepairMode::ListCandidates;
    if (accepts("--lines")) all.emplace_back().repair.mode = RepairMode::EachLine;
    if (accepts("--cipher"))
        for (const OperationOptions& options : StandardCipherOptions()) all.push_back(options);
    if (accepts("--algorithm")) {
        for (const char* name : {"sha256", "sm3", "crc32"}) {
            OperationOptions& options = all.emplace_back();
            options.digest = FindDigest(name);
            options.key = u"key";
        }
        all.back().charset = TextEncoding::Gbk;
        all.back().binaryOutput = BinaryTextFormat::Base64;
        OperationOptions big5 = all.back();
        big5.charset = TextEncoding::Utf8;
        big5.bytesEncoding = TextEncoding::Big5;
        all.push_back(big5);
    }
    // The Base64, URL and %XX commands' --charset: bytes in another encoding.
    if (accepts("--charset") && operation.family == CommandFamily::Toolbox)
        for (const TextEncoding encoding : {TextEncoding::Gbk, TextEncoding::Utf16LeBom, TextEncoding::Big5})
            all.emplace_back().bytesEncoding = encoding;
    if (accepts("--config")) {
        for (const char* name : {"s2twp", "t2s", "jp2t"})
            all.emplace_back().phraseConfiguration = name;
    }
    if (accepts("--dict")) {
        const std::string path = ::testing::TempDir() + "/split_user_dictionary.txt";
        std::ofstream(path) << "中\t[中]\na\tA\n發\t发\n";
        all.emplace_back().userDictionary = path;
    }
    if (accepts("--all-punctuation")) all.emplace_back().allPunctuation = true;
    if (accepts("--tone")) {
        PinyinOptions& pinyin = all.emplace_back().pinyin;
        pinyin.annotate = pinyin.heteronyms = pinyin.toneChange = pinyin.surname = true;
        all.emplace_back().pinyin.style = {ToneStyle::Numbers, SyllablePart::Zhuyin,
                                           UmlautStyle::V};
    }
    return all;
}

class SplitProperty : public ::testing::TestWithParam<const Operation*> {};

TEST_P(SplitProperty, AnySplitGivesTheWholeTextResult) {
    const Operation& operation = *GetParam();
    // A fixed seed makes a failure repeat on the next run. All the draws share this one generator,
    // so an added draw changes every text and cut after it.
    std::mt19937 random(20261216);
    for (const OperationOptions& options : OptionsFor(operation)) {
        // Called once for each set of options, so each set meets different random texts.
        for (const std::u16string& text : InputsFor(operation, random)) {
            const Outcome whole = WholeOutcome(operation, options, text);
            // What streams its output must not fail once it has started.
            if (OutputTimingOf(operation, options) == OutputTiming::Streamed && !text.empty() &&
                TakesOptions(operation, options)) {
                // Empty texts and refused options are left out by the condition, since those
                // errors come before any output.
                ASSERT_FALSE(whole.failed) << "a streamed operation failed: " << EncodeUtf8(whole.value)
                                           << "\ntext: " << EncodeUtf8(text);
            }
            const bool writesBytes = WritesUtf8Bytes(operation, options);
            // Odd rounds take the byte path where the transform has one and even rounds the unit
            // path, so each text goes through both three times.
            for (int split = 0; split < 6; ++split) {
                const Outcome pieces = SplitOutcome(operation, options, text, random, writesBytes && split % 2 == 1);
                ASSERT_EQ(pieces, whole)
                    << "text: " << EncodeUtf8(text) << "\npieces gave "
                    << (pieces.failed ? "error " : "") << EncodeUtf8(pieces.value)
                    << "\nwhole gave " << (whole.failed ? "error " : "") << EncodeUtf8(whole.value);
            }
        }
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so "fix-mojibake" becomes
// "fix_mojibake".
std::string NameOf(const ::testing::TestParamInfo<const Operation*>& info) {
    std::string name(info.param->name);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// An operation added to AllOperations is tested without a change here. Begin and end come from two
// calls, so both calls must give the same storage.
INSTANTIATE_TEST_SUITE_P(EveryOperation, SplitProperty,
                         ::testing::ValuesIn(AllOperations().begin(), AllOperations().end()),
                         NameOf);

}  // namespace
}  // namespace marvessa
