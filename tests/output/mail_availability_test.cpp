#include "Mail.h"
#include "TestMailClient.h"

#include <gtest/gtest.h>

namespace {

// Its own executable, so this process's first send is the one below.
TEST(MailAvailability, IsFoundOutOnceAndKeptUntilTheProgramEnds)
{
    TestMailClient client;
    QTemporaryDir emptyFolder;
    QProcessEnvironment withoutTool = client.environment();
    withoutTool.insert("PATH", emptyFolder.path());
    EXPECT_FALSE(sendMail("text\r\n", withoutTool));

    // xdg-email can be found now, but the first outcome stands.
    EXPECT_FALSE(sendMail("text\r\n", client.environment()));
    EXPECT_FALSE(client.wasStarted());
}

} // namespace
