/*
 * Tests mailBody, which joins lines with CRLF, and sendMail, which hands a mailto URI to
 * xdg-email. Each case gets a fresh TestMailClient, whose recording script stands in for the mail
 * client, so received() holds only that send's URI. The checks cover four things: the URI carries
 * only a body field that percent-decodes back to the exact UTF-8 bytes; a body past the argument
 * limit is refused before anything starts; a failing client counts as failure; and a missing
 * handler counts as failure.
 */
#include "Mail.h"
#include "TestMailClient.h"

#include <gtest/gtest.h>

namespace {

// The whole URI, prefix included, may be at most this many bytes; the limit test sends bodies that
// land exactly on it and just past it.
constexpr qsizetype MaxArgumentBytes = 131071;
// Every recorded URI must begin with this, with the body field straight after it, so its 13 bytes
// come off the limit.
const QByteArray UriStart = "mailto:?body=";

// what names the case in a failure message, lines is mailBody's input and body the expected
// CRLF-terminated result.
struct BodyCase
{
    const char* what;
    QStringList lines;
    QString body;
};

TEST(MailBody, EachLineEndsInCrLfAndAFinalEmptyLineIsNotCounted)
{
    const QString longLine(5000, u'x');
    const BodyCase cases[] = {
        {"no lines", {}, ""},
        {"an empty text", {""}, ""},
        {"no line end at the close", {"abc"}, "abc\r\n"},
        {"a line end at the close", {"abc", ""}, "abc\r\n"},
        {"only the last empty line is dropped", {"abc", "", ""}, "abc\r\n\r\n"},
        {"empty lines inside stay", {"", "a", "", "b"}, "\r\na\r\n\r\nb\r\n"},
        // Nothing of a long line may be lost.
        {"a long line whole", {longLine}, longLine + "\r\n"},
    };
    for (const BodyCase& c : cases)
        EXPECT_EQ(mailBody(c.lines), c.body) << c.what;
}

TEST(MailSend, TheClientGetsTheBodyByteForByteWithNoRecipientAndNoSubject)
{
    const QString bodies[] = {
        "",
        QString::fromUtf8("Příliš žluťoučký kůň\r\núpěl ďábelské ódy\r\n"),
        // Characters that mean something to a URI, a shell or xdg-email's --body.
        "to=a@b.cz&subject=x?cc=y#z %41 + \\c cut $(id) `id` 'q' \"d\" ;|<>\r\n\r\n",
        "\ttab\r\n" + QString(5000, u'w') + "\r\n",
    };
    // A new client per body, so one send's recorded URI cannot be mistaken for another's.
    for (const QString& body : bodies) {
        TestMailClient client;
        ASSERT_TRUE(sendMail(body, client.environment())) << body.toStdString();
        const QByteArray received = client.received();
        ASSERT_TRUE(received.startsWith(UriStart)) << received.left(80).toStdString();
        const QByteArray query = received.mid(UriStart.size());
        // One field only: no address, no subject, nothing after the body.
        EXPECT_FALSE(query.contains('&') || query.contains('?') || query.contains('#'));
        // Decoding must give the body's UTF-8 bytes back unchanged, which shows each special
        // character was percent-encoded and not acted on by a shell or by xdg-email.
        EXPECT_EQ(QByteArray::fromPercentEncoding(query), body.toUtf8());
        EXPECT_FALSE(client.browserWasStarted());
    }
}

TEST(MailSend, ABodyIsSentWholeUpToTheArgumentLimitAndRefusedPastItWithoutStartingAnything)
{
    // An 'a' needs no percent-encoding, so here one character is one byte: 131071 - 13 = 131058
    // body characters fill the limit exactly.
    const qsizetype fitting = MaxArgumentBytes - UriStart.size();
    {
        TestMailClient client;
        EXPECT_TRUE(sendMail(QString(fitting, u'a'), client.environment()));
        EXPECT_EQ(client.received().size(), MaxArgumentBytes);
    }
    {
        TestMailClient client;
        EXPECT_FALSE(sendMail(QString(fitting + 1, u'a'), client.environment()));
        EXPECT_FALSE(client.wasStarted());
    }
    {
        // A Czech letter takes six bytes once encoded.
        TestMailClient client;
        // fitting / 6 + 1 = 21844 letters at six bytes each make 131064 bytes, six past the 131058
        // that fit.
        EXPECT_FALSE(sendMail(QString(fitting / 6 + 1, u'ř'), client.environment()));
        EXPECT_FALSE(client.wasStarted());
    }
}

TEST(MailSend, FailsWhenTheMailClientFailsOrNoneIsRegistered)
{
    {
        // The client runs and records the URI but exits with 1; sendMail must report that exit as
        // failure.
        TestMailClient failingClient(true, 1);
        EXPECT_FALSE(sendMail("text\r\n", failingClient.environment()));
        EXPECT_TRUE(failingClient.wasStarted());
    }
    {
        // No handler is registered, so nothing records a URI and sendMail must return false.
        TestMailClient none(false);
        EXPECT_FALSE(sendMail("text\r\n", none.environment()));
        EXPECT_FALSE(none.wasStarted());
    }
}

} // namespace
