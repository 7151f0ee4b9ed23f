/*
 * Checks that loadString finds each entry by its id and gives an empty string for an id with no
 * entry, and that formatString puts the argument in place of %s without treating a %s inside the
 * argument as a marker.
 */
#include "StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, EntriesAreLookedUpById)
{
    EXPECT_EQ(loadString(SUntitled), QStringLiteral("Untitled"));
    EXPECT_EQ(loadString(SOverwrite), QStringLiteral("OK to overwrite %s"));
    EXPECT_EQ(loadString(SSendError), QStringLiteral("Error sending mail"));
    EXPECT_EQ(loadString(SSaveChanges), QStringLiteral("Save changes to %s?"));
    EXPECT_TRUE(loadString(StringId(1)).isEmpty());
}

TEST(StringTable, FormatPutsTheArgumentInPlaceOfTheMarker)
{
    // A path holding "%s" itself must come through untouched.
    EXPECT_EQ(formatString(SOverwrite, QStringLiteral("/tmp/a%sb")),
              QStringLiteral("OK to overwrite /tmp/a%sb"));
}
