#pragma once

#include "common/VectorEngine.h"

#include <gtest/gtest.h>

namespace marvessa::testing {

// Runs a suite once per path: the portable one always, the AVX2 one where the
// processor has it.
class VectorEngines : public ::testing::TestWithParam<VectorEngine> {
  protected:
    void SetUp() override {
        if (GetParam() == VectorEngine::Avx2 && !Avx2Available())
            GTEST_SKIP() << "this processor has no AVX2";
    }
};

inline std::string VectorEngineName(const ::testing::TestParamInfo<VectorEngine>& info) {
    return info.param == VectorEngine::Portable ? "Portable" : "Avx2";
}

}  // namespace marvessa::testing

#define MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(suite)                                         \
    INSTANTIATE_TEST_SUITE_P(, suite,                                                           \
                             ::testing::Values(::marvessa::VectorEngine::Portable,              \
                                               ::marvessa::VectorEngine::Avx2),                 \
                             ::marvessa::testing::VectorEngineName)
