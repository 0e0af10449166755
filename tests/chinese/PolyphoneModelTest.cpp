/*
 * Builds tiny models by hand, from a line of text per character plus parallel arrays of feature
 * hashes and weights, and checks how they rank the readings of 行. Weight rows follow the order of
 * the hashes, with one weight per reading, so the tests with two hashes sort them first and then
 * work out which row belongs to which feature. Ranked results are compared with syllable ids
 * looked up in the built-in dictionary. The later tests cover constructor input that must be
 * refused and the readings listed after a slash.
 */
#include "chinese/PolyphoneModel.h"

#include "common/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marvessa {
namespace {

// One round from the offset basis: 2166136261 xor 0, times 16777619, modulo 2^32.
constexpr uint32_t kBias = 0x050c5d1fu;  // FNV-1a of the single value 0

TEST(PolyphoneModel, HashesAsPublishedFnv1a) {
    EXPECT_EQ(FeatureHash({0}), kBias);
    EXPECT_EQ(FeatureHash({}), 2166136261u);
}

TEST(PolyphoneModel, AddsTheWeightsOfThePresentFeaturesAndRanksBySoftmax) {
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    const uint32_t before = FeatureHash({1, U'银'});
    // Sorted hashes of 行: the bias and "银 before"; weights per reading in
    // 1/256: xíng leads alone, háng by 2.0 after 银.
    std::vector<uint32_t> hashes{kBias, before};
    if (hashes[0] > hashes[1]) std::swap(hashes[0], hashes[1]);
    std::vector<int16_t> weights(4);
    // Each row is two weights wide, one per reading, so one row starts at index 0 and the other at
    // 2.
    const size_t biasRow = hashes[0] == kBias ? 0 : 2, beforeRow = 2 - biasRow;
    weights[biasRow] = 128;       // xing2 +0.5
    weights[biasRow + 1] = 0;     // hang2
    weights[beforeRow] = 0;
    weights[beforeRow + 1] = 640; // hang2 +2.5
    PolyphoneModel model(dictionary, u"行 2 xing2 hang2\n", hashes, weights);
    SyllableId xing, hang;
    ASSERT_TRUE(dictionary.find(u"xing", 2, xing));
    ASSERT_TRUE(dictionary.find(u"hang", 2, hang));

    RankedReadings ranked;
    // Both rows count here: xing2 gets 128/256 = 0.5 and hang2 640/256 = 2.5, a lead of 2.0 that
    // softmax turns into about 0.88.
    ASSERT_TRUE(model.rank(U"银行", 1, true, ranked));
    ASSERT_EQ(ranked.count, 2u);
    EXPECT_EQ(ranked.readings[0], hang);
    EXPECT_NEAR(ranked.probability[0], 1 / (1 + std::exp(-2.0)), 1e-4);

    // Nothing stands before 行, so only the bias row counts: 0.5 against 0, about 0.62 for xing2.
    ASSERT_TRUE(model.rank(U"行走", 0, true, ranked));
    EXPECT_EQ(ranked.readings[0], xing);
    EXPECT_NEAR(ranked.probability[0], 1 / (1 + std::exp(-0.5)), 1e-4);

    // Position 1 holds 子, which has no line in the model, so there is nothing to rank.
    EXPECT_FALSE(model.rank(U"银子", 1, true, ranked));
}

TEST(PolyphoneModel, ScoresHowNearTheEndsOfTheRunTheCharacterStands) {
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    // 行 first of a run of two: no place before it, one after it.
    const uint32_t atStart = FeatureHash({18, 0, 1});
    std::vector<uint32_t> hashes{kBias, atStart};
    if (hashes[0] > hashes[1]) std::swap(hashes[0], hashes[1]);
    std::vector<int16_t> weights(4);
    // Index 1 or 3 is the hang2 slot of whichever row the start feature landed in; the bias row
    // stays at zero.
    weights[hashes[0] == atStart ? 1 : 3] = 512;  // hang2 +2.0 at the start
    PolyphoneModel model(dictionary, u"行 2 xing2 hang2\n", hashes, weights);
    SyllableId xing, hang;
    ASSERT_TRUE(dictionary.find(u"xing", 2, xing));
    ASSERT_TRUE(dictionary.find(u"hang", 2, hang));
    RankedReadings ranked;
    ASSERT_TRUE(model.rank(U"行走", 0, true, ranked));
    EXPECT_EQ(ranked.readings[0], hang);
    EXPECT_NEAR(ranked.probability[0], 1 / (1 + std::exp(-2.0)), 1e-4);
    // Three places on from the start (and one from the end) it is not at the start.
    ASSERT_TRUE(model.rank(U"一二三行走", 3, true, ranked));
    EXPECT_EQ(ranked.readings[0], xing);
    // Alone in its run, 行 has no place after it, so the feature for one place after does not
    // apply. Both readings score 0 and the first listed is expected to lead.
    ASSERT_TRUE(model.rank(U"行", 0, true, ranked));
    EXPECT_EQ(ranked.readings[0], xing);
}

TEST(PolyphoneModel, RejectsDataThatDoesNotFitTogether) {
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    const std::vector<uint32_t> one{kBias};
    const std::vector<int16_t> two{0, 0};
    // The line announces two features but only one hash is given.
    EXPECT_THROW(PolyphoneModel(dictionary, u"行 2 xing2 hang2\n", one, two), OperationError);
    // The closing line feed is missing.
    EXPECT_THROW(PolyphoneModel(dictionary, u"行 1 xing2 hang2", one, two), OperationError);
    // A reading needs its tone digit.
    EXPECT_THROW(PolyphoneModel(dictionary, u"行 1 xing hang2\n", one, two), OperationError);
    EXPECT_THROW(PolyphoneModel(dictionary, u"\n", one, two), OperationError);
    EXPECT_THROW(PolyphoneModel(dictionary, u"行\n", one, two), OperationError);
    // One feature with two readings takes exactly two weights, not three.
    EXPECT_THROW(PolyphoneModel(dictionary, u"行 1 xing2 hang2\n", one, std::vector<int16_t>{0, 0, 0}),
                 OperationError);
    // Only one slash may follow the readings.
    EXPECT_THROW(PolyphoneModel(dictionary, u"行 1 xing2 hang2 / / hang2\n", one, two), OperationError);
}

TEST(PolyphoneModel, ReadsOverTheWordReadingsAfterTheSlash) {
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    const std::vector<uint32_t> one{kBias};
    const std::vector<int16_t> two{0, 0};
    SyllableId xing, hang, heng;
    ASSERT_TRUE(dictionary.find(u"xing", 2, xing));
    ASSERT_TRUE(dictionary.find(u"hang", 2, hang));
    ASSERT_TRUE(dictionary.find(u"heng", 2, heng));
    const PolyphoneModel plain(dictionary, u"行 1 xing2 hang2\n", one, two);
    EXPECT_FALSE(plain.overrulesWords(U'行', xing));
    // A reading the dictionary lacks after the slash is dropped, not the character.
    const PolyphoneModel doubting(dictionary, u"行 1 xing2 hang2 / heng2 zzz4\n", one, two);
    EXPECT_TRUE(doubting.models(U'行'));
    // heng2 is not among the readings the model ranks; standing after the slash is enough.
    EXPECT_TRUE(doubting.overrulesWords(U'行', heng));
    EXPECT_FALSE(doubting.overrulesWords(U'行', xing));
    EXPECT_FALSE(doubting.overrulesWords(U'银', heng));
}

}  // namespace
}  // namespace marvessa
