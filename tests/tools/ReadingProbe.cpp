// Prints what the reading model chose for every character of each line of
// standard input, for the training and measuring scripts: one token per code
// point, "-" for a character without a reading, else its reading in tone
// numbers, with "?" after it when it was a close call. With --no-model the
// context model stays out, so "?" marks the characters no word settled.
#include "chinese/PinyinConverter.h"
#include "common/Utf8.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace marvessa;
    const bool withModel = !(argc > 1 && std::strcmp(argv[1], "--no-model") == 0);
    ReadingDictionary bare(BuiltInReadingData());
    const ReadingDictionary& dictionary = withModel ? BuiltInReadingDictionary() : bare;
    PinyinOptions options;
    options.style.tone = ToneStyle::Numbers;
    options.style.umlaut = UmlautStyle::V;
    PinyinConverter converter(dictionary, options);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::u16string text = DecodeUtf8(line, Utf8Policy::Lenient);
        const auto read = converter.read(text);
        std::string out;
        size_t next = 0;
        for (size_t pos = 0; pos < text.size();) {
            const size_t units = pos + 1 < text.size() && text[pos] >= 0xD800 && text[pos] < 0xDC00 ? 2 : 1;
            if (!out.empty()) out += ' ';
            while (next < read.size() && read[next].offset < pos) ++next;
            if (next < read.size() && read[next].offset == pos) {
                out += EncodeUtf8(converter.written(read[next].reading));
                if (read[next].closeCall) out += '?';
            } else {
                out += '-';
            }
            pos += units;
        }
        std::cout << out << '\n';
    }
    return std::cout ? 0 : 1;
}
