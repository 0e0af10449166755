#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace opencc {
class Converter;
}

namespace marvessa {

// The OpenCC configurations Debian's libopencc-data ships, by the name
// `opencc -c NAME.json` takes: s2t, t2s, s2tw, tw2s, s2twp, tw2sp, s2hk, hk2s,
// t2tw, tw2t, t2hk, hk2t, t2jp, jp2t.
std::span<const std::string_view> PhraseConfigurationNames();
bool IsPhraseConfiguration(std::string_view name);

// Every configuration by the scripts it converts between, as the window
// offers them (sources in the order they first come, each source's targets
// in order): 大陆简体 to 台湾正体 is s2tw.
struct PhraseDirection {
    std::string_view source;
    std::string_view target;
    std::string_view configuration;
};
std::span<const PhraseDirection> PhraseDirections();

// One OpenCC configuration, loaded once per process on first use and shared
// (its converter is read-only, so threads may convert with it at once).
class PhraseConfiguration {
  public:
    // Throws OperationError for a name outside the list or a configuration
    // that is not installed.
    static const PhraseConfiguration& Get(std::string_view name);

    // Converts one line (no '\n', no NUL) as the `opencc` program converts
    // each line of its standard input; appends the UTF-8 result.
    void convertLine(std::string_view line, std::string& out) const;

    // Whether the character stands in no key of any of the configuration's
    // dictionaries. No phrase can span such a character, so cutting the text
    // right after it converts each side exactly as the whole would convert.
    // The first call reads every key once.
    bool isOutsideEveryKey(char32_t character) const;

    explicit PhraseConfiguration(std::shared_ptr<const opencc::Converter> converter);
    ~PhraseConfiguration();

  private:
    std::shared_ptr<const opencc::Converter> converter_;
    mutable std::once_flag keyCharactersRead_;
    mutable std::vector<char32_t> keyCharacters_;  // sorted
    mutable bool keysUnknown_ = false;
};

}  // namespace marvessa
