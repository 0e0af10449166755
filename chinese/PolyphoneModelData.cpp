/*
 * Holds the model's characters, feature hashes and weights as constant arrays and makes a shared
 * model from them.
 */
#include "chinese/PolyphoneModel.h"

#include <iterator>

namespace marvessa {
namespace {

constexpr char16_t kCharacters[] =
#include "chinese/data/PolyphoneModel.inc"
    ;
constexpr uint32_t kFeatureHashes[] = {
#include "chinese/data/PolyphoneFeatures.inc"
};
constexpr int16_t kWeights[] = {
#include "chinese/data/PolyphoneWeights.inc"
};

}  // namespace

std::shared_ptr<const PolyphoneModel> BuiltInPolyphoneModel(const ReadingDictionary& dictionary) {
    // The - 1 drops the literal's closing null, which would otherwise be taken for a line without
    // an end.
    return std::make_shared<PolyphoneModel>(
        dictionary, std::u16string_view(kCharacters, std::size(kCharacters) - 1),
        std::span<const uint32_t>(kFeatureHashes), std::span<const int16_t>(kWeights));
}

}  // namespace marvessa
