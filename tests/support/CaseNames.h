#pragma once

// Parameterised cases named and printed by their own words, so that test names stay the same
// from run to run and say what each case is.
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// Letters and digits kept, every other run of characters one '_': "a \par ends it" gives
// "a_par_ends_it".
inline std::string caseName(std::string_view words)
{
    std::string name;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: each case named by its `what`.
struct NamedByWhat
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return caseName(info.param.what);
    }
};
