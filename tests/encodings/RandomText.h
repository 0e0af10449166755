/*
 * Builds pseudorandom UTF-16 strings from one seeded engine. Next draws a length, then picks a
 * kind of character and its value with further draws through Uniform until that length is reached.
 * Each draw moves the shared engine on, so the texts depend on the order of calls as well as on
 * the seed.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace marvessa::testing_support {

// Random texts for round-trip properties: ASCII (controls and line breaks
// included), Latin-1, CJK, other BMP characters, surrogate pairs and, on
// request, lone surrogates. Seeded, so failures reproduce.
class RandomText {
  public:
    explicit RandomText(uint32_t seed) : engine_(seed) {}

    // maxLength counts UTF-16 units and can be passed by one, because a pair is added whole: with
    // 59 of 60 units filled, case 5 makes 61.
    std::u16string Next(size_t maxLength, bool loneSurrogates = false) {
        std::u16string text;
        const size_t length = Uniform(0, maxLength);
        while (text.size() < length) {
            // The kinds are drawn with equal chance; 6, which falls to default, is in range just
            // when loneSurrogates is set.
            switch (Uniform(0, loneSurrogates ? 6 : 5)) {
                case 0:
                    text += static_cast<char16_t>(Uniform(0, 0x7F));
                    break;
                case 1:
                    text += static_cast<char16_t>(Uniform(0x20, 0x7E));
                    break;
                case 2:
                    text += static_cast<char16_t>(Uniform(0x80, 0x7FF));
                    break;
                case 3:
                    text += static_cast<char16_t>(Uniform(0x4E00, 0x9FFF));
                    break;
                case 4: {
                    char16_t unit = static_cast<char16_t>(Uniform(0x800, 0xFFFF));
                    if (unit >= 0xD800 && unit <= 0xDFFF) unit = u'\uFFFD';
                    text += unit;
                    break;
                }
                case 5:
                    text += static_cast<char16_t>(Uniform(0xD800, 0xDBFF));
                    text += static_cast<char16_t>(Uniform(0xDC00, 0xDFFF));
                    break;
                default:
                    text += static_cast<char16_t>(Uniform(0xD800, 0xDFFF));
                    break;
            }
        }
        return text;
    }

    // Both bounds are included, and low must not exceed high.
    size_t Uniform(size_t low, size_t high) {
        return std::uniform_int_distribution<size_t>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_;
};

}  // namespace marvessa::testing_support
