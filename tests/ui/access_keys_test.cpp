/*
 * Checks that assignAccessKeys marks one free key per caption with an ampersand, keeping marks
 * already present, taking only letters a to z and digits, and leaving captions with no free
 * character unmarked.
 */
#include "AccessKeys.h"

#include <gtest/gtest.h>

using Captions = std::vector<std::u32string>;

TEST(AccessKeys, AMarkedKeyIsKeptAndTakenBeforeTheOthersChoose)
{
    // The marked N is taken even though its caption comes last.
    EXPECT_EQ(assignAccessKeys({U"Nápověda", U"Open", U"&Nový"}),
              (Captions{U"Ná&pověda", U"&Open", U"&Nový"}));
}

TEST(AccessKeys, OnlyLettersAToZAndDigitsAreKeys)
{
    EXPECT_EQ(assignAccessKeys({U"Úpravy", U"ščřžý9", U"...x"}),
              (Captions{U"Ú&pravy", U"ščřžý&9", U"...&x"}));
}

TEST(AccessKeys, SeparatorsAndCaptionsWithoutAFreeCharacterTakeNone)
{
    // The last ab finds both a and b already taken, so it stays unmarked.
    EXPECT_EQ(assignAccessKeys({U"ab", U"-", U"ba", U"", U"ab"}),
              (Captions{U"&ab", U"-", U"&ba", U"", U"ab"}));
}

TEST(AccessKeys, ADoubledAmpersandIsALiteralNotAMark)
{
    EXPECT_EQ(assignAccessKeys({U"&&x", U"x"}), (Captions{U"&&&x", U"x"}));
}
