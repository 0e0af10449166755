#include "chinese/PhraseConfiguration.h"

#include "chinese/HashedPhraseDictionary.h"
#include "common/Errors.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Exception.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <mutex>

namespace marvessa {
namespace {

constexpr std::array<std::string_view, 14> kNames = {"s2t",   "t2s",  "s2tw", "tw2s", "s2twp",
                                                     "tw2sp", "s2hk", "hk2s", "t2tw", "tw2t",
                                                     "t2hk",  "hk2t", "t2jp", "jp2t"};

std::u16string Utf16(std::string_view utf8) {
    return DecodeUtf8(utf8, Utf8Policy::Lenient);
}

std::u16string NamesList() {
    std::string names;
    for (const std::string_view name : kNames) names.append(names.empty() ? "" : ", ").append(name);
    return Utf16(names);
}

// Every code point of the keys of one dictionary, a group's members included.
void CollectKeyCharacters(const opencc::DictPtr& dict, std::vector<char32_t>& characters) {
    if (const auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dict)) {
        for (const opencc::DictPtr& member : group->GetDicts())
            CollectKeyCharacters(member, characters);
        return;
    }
    const opencc::LexiconPtr lexicon = dict->GetLexicon();
    for (const auto& entry : *lexicon) {
        const std::u16string key = Utf16(entry->Key());
        for (size_t i = 0; i < key.size();) characters.push_back(NextCodePoint(key, i));
    }
}

// The same dictionary with every leaf hashed; a leaf two places use (the
// segmentation's phrases, again in the first conversion) is hashed once.
opencc::DictPtr Hashed(const opencc::DictPtr& dict,
                       std::map<const opencc::Dict*, opencc::DictPtr>& done) {
    // Dictionaries are told apart by address. That works because the caller's converter keeps the
    // old ones alive during the rebuild, so no address is used again.
    if (const auto found = done.find(dict.get()); found != done.end()) return found->second;
    opencc::DictPtr hashed;
    if (const auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dict)) {
        std::list<opencc::DictPtr> members;
        // The members keep their order, since a group consults them in turn.
        for (const opencc::DictPtr& member : group->GetDicts())
            members.push_back(Hashed(member, done));
        hashed = std::make_shared<opencc::DictGroup>(members);
    } else {
        hashed = std::make_shared<HashedPhraseDictionary>(dict);
    }
    done.emplace(dict.get(), hashed);
    return hashed;
}

// OpenCC's own segmentation and conversion chain over hashed dictionaries:
// the same results, at less cost a character. A configuration of a kind this
// does not know stays as OpenCC loaded it.
opencc::ConverterPtr WithHashedDictionaries(const std::string& name,
                                            const opencc::ConverterPtr& converter) {
    const auto segmentation =
        std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter->GetSegmentation());
    if (!segmentation) return converter;
    // Shared by the segmentation and the whole chain, so a dictionary met in both is hashed one
    // time.
    std::map<const opencc::Dict*, opencc::DictPtr> done;
    const auto hashedSegmentation =
        std::make_shared<opencc::MaxMatchSegmentation>(Hashed(segmentation->GetDict(), done));
    std::list<opencc::ConversionPtr> conversions;
    // The order matters here as well: each conversion works on the output of the one before.
    for (const opencc::ConversionPtr& conversion :
         converter->GetConversionChain()->GetConversions())
        conversions.push_back(
            std::make_shared<opencc::Conversion>(Hashed(conversion->GetDict(), done)));
    return std::make_shared<opencc::Converter>(
        name, hashedSegmentation, std::make_shared<opencc::ConversionChain>(conversions));
}

}  // namespace

std::span<const PhraseDirection> PhraseDirections() {
    static constexpr std::string_view kSimplified = "大陆简体";
    static constexpr std::string_view kTaiwan = "台湾正体";
    static constexpr std::string_view kTaiwanWords = "台湾正体+台湾用词";
    static constexpr std::string_view kHongKong = "香港繁体";
    static constexpr std::string_view kTraditional = "繁体(OpenCC 标准)";
    static constexpr std::string_view kJapanese = "日本新字体";
    static constexpr PhraseDirection kDirections[] = {
        {kSimplified, kTaiwan, "s2tw"},       {kSimplified, kTaiwanWords, "s2twp"},
        {kSimplified, kHongKong, "s2hk"},     {kSimplified, kTraditional, "s2t"},
        {kTraditional, kSimplified, "t2s"},   {kTraditional, kTaiwan, "t2tw"},
        {kTraditional, kHongKong, "t2hk"},    {kTraditional, kJapanese, "t2jp"},
        {kTaiwan, kSimplified, "tw2s"},       {kTaiwan, kTraditional, "tw2t"},
        {kTaiwanWords, kSimplified, "tw2sp"}, {kHongKong, kSimplified, "hk2s"},
        {kHongKong, kTraditional, "hk2t"},    {kJapanese, kTraditional, "jp2t"},
    };
    return kDirections;
}

std::span<const std::string_view> PhraseConfigurationNames() {
    return kNames;
}

bool IsPhraseConfiguration(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

const PhraseConfiguration& PhraseConfiguration::Get(std::string_view name) {
    // Checked against a constant list, so this needs no lock and comes before the name is made
    // into a file name.
    if (!IsPhraseConfiguration(name))
        throw OperationError(u"unknown configuration '" + Utf16(name) + u"': one of " +
                             NamesList());
    static std::mutex mutex;
    // The map owns its configurations through pointers and nothing is erased, so the returned
    // references stay valid while others are added. std::less<> allows a search by string_view
    // without building a string.
    static std::map<std::string, std::unique_ptr<PhraseConfiguration>, std::less<>> loaded;
    // Held during loading too: a second caller for the same name waits and then finds the entry
    // instead of loading it again. Callers for other names wait as well.
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(name); found != loaded.end()) return *found->second;
    const std::string file = std::string(name) + ".json";
    opencc::ConverterPtr converter;
    try {
        // Found as `opencc -c NAME.json` finds it: in OpenCC's data directory.
        converter = WithHashedDictionaries(file, opencc::Config().NewFromFile(file));
    } catch (const opencc::Exception& error) {
        // Nothing has been stored at this point, so a later call for the same name tries to load
        // it again.
        throw OperationError(u"OpenCC configuration " + Utf16(file) + u" could not be loaded: " +
                             Utf16(error.what()));
    }
    auto configuration = std::make_unique<PhraseConfiguration>(std::move(converter));
    return *loaded.emplace(std::string(name), std::move(configuration)).first->second;
}

PhraseConfiguration::PhraseConfiguration(std::shared_ptr<const opencc::Converter> converter)
    : converter_(std::move(converter)) {}

PhraseConfiguration::~PhraseConfiguration() = default;

void PhraseConfiguration::convertLine(std::string_view line, std::string& out) const {
    if (line.empty()) return;
    try {
        out += converter_->Convert(std::string(line));
    } catch (const opencc::Exception& error) {
        throw OperationError(u"OpenCC could not convert the text: " + Utf16(error.what()));
    }
}

bool PhraseConfiguration::isOutsideEveryKey(char32_t character) const {
    // Threads arriving together wait for one of them to do the work. If it throws, the flag stays
    // unset and the next call starts over; the list is built in a local and moved in last, so a
    // failed run leaves no half-filled member.
    std::call_once(keyCharactersRead_, [this] {
        std::vector<char32_t> characters;
        const auto segmentation =
            std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter_->GetSegmentation());
        // A segmentation of another kind has keys this cannot see: no cuts then.
        if (!segmentation) {
            keysUnknown_ = true;
            return;
        }
        CollectKeyCharacters(segmentation->GetDict(), characters);
        for (const opencc::ConversionPtr& conversion :
             converter_->GetConversionChain()->GetConversions())
            CollectKeyCharacters(conversion->GetDict(), characters);
        // Needed twice: unique drops adjacent repeats only, and the binary search below expects
        // ascending order.
        std::sort(characters.begin(), characters.end());
        characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
        keyCharacters_ = std::move(characters);
    });
    // With the keys unknown the answer is false for any character, which tells the caller not to
    // cut there.
    return !keysUnknown_ &&
           !std::binary_search(keyCharacters_.begin(), keyCharacters_.end(), character);
}

}  // namespace marvessa
