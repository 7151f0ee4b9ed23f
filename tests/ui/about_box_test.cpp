// The About box as the Help menu opens it, next to the real main window; clicks and keys as a
// person at it gives them.
#include "About.h"
#include "FileCommands.h"
#include "RichEdit.h"
#include "W2kMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Joined from the host macro at compile time. The link test compares both the label's host and
// this exact address, trailing slash included.
const QUrl WebSite(QStringLiteral("https://" BRINDLEMARK_WEB_HOST "/"));

// Stands in for the desktop's browser: records every address handed to it.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Routes every https address handed to QDesktopServices to the slot named "open", so no
    // browser starts. The destructor removes the route so it does not outlive the recorder.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public slots:
    // The handler is found by name through the meta-object, so this must stay a slot; that is why
    // the class has Q_OBJECT and the file ends with the moc include.
    void open(const QUrl& url) { opened << url; }
};

// Each test gets a fresh main window, box and recorder, built in that order. The tests expect the
// global AboutBox to point at this box.
class AboutBoxTest : public ::testing::Test
{
protected:
    AboutBoxTest()
    {
        window.show();
        window.RichEdit1->setPlainText(QStringLiteral("Příliš žluťoučký kůň"));
    }

    // Chooses "O Brindlemark" in the Help menu; `person` acts at the box once it is up. If the
    // box is still open afterwards, it is closed here with Accepted, so that a box that will not
    // close fails the test instead of hanging it.
    void openFromMenu(std::function<void(TAboutBox*)> person)
    {
        bool answered = false;
        // trigger() stays in the box's modal loop until the box closes. This timer, polling every
        // 10 ms inside that loop, is what hands the box to `person`.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // Ticks that come before the box is shown, or while another widget is the active modal
            // one, do nothing.
            if (QApplication::activeModalWidget() != AboutBox || !AboutBox->isVisible())
                return;
            watcher.stop();
            answered = true;
            person(AboutBox);
            // Tests that close the box themselves expect Rejected, which cannot be mistaken for
            // this Accepted.
            if (AboutBox->isVisible())
                AboutBox->done(QDialog::Accepted);
        });
        watcher.start(10);
        auto* item = window.findChild<QAction*>(QStringLiteral("HelpAboutItem"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // If the item opens no modal box, trigger() returns before the watcher ever fires.
        EXPECT_TRUE(answered) << "the About box did not open modally";
    }

    TZir2iZidForm window;
    TAboutBox box;
    UrlRecorder browser;
};

TEST_F(AboutBoxTest, IsLaidOutAsDesigned)
{
    EXPECT_EQ(AboutBox, &box);
    EXPECT_EQ(box.windowTitle(), "O Brindlemark ...");
    // Equal minimum and maximum sizes fix the box at 237 x 250.
    EXPECT_EQ(box.minimumSize(), QSize(237, 250));
    EXPECT_EQ(box.maximumSize(), QSize(237, 250));
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_FALSE(box.isVisible());

    enum Font
    {
        Title,
        Caption,
        Value,
        Link
    };
    struct Row
    {
        const char* name;
        QRect geometry;
        QString text;
        Font font;
    };
    // Every row expects white on black, plain text, top-left alignment, no wrap and a filled
    // background; only geometry, text, font and cursor vary.
    const Row rows[] = {
        {"Label12", {8, 25, 177, 32}, "Brindlemark", Title},
        {"Label1", {8, 72, 113, 17}, "Název produktu:", Caption},
        {"Label5", {120, 73, 81, 17}, "Brindlemark", Value},
        {"Label2", {8, 96, 49, 17}, "Verze:", Caption},
        {"Label4", {72, 97, 49, 17}, "1.0", Value},
        {"Label6", {8, 120, 65, 17}, "Licence:", Caption},
        {"Label10", {8, 167, 50, 17}, "Web:", Caption},
        {"Label3", {64, 165, 87, 17}, BRINDLEMARK_WEB_HOST, Link},
    };
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    EXPECT_EQ(labels.size(), std::size(rows) + 1) << "the labels and Image2, nothing else";
    for (const Row& row : rows) {
        const auto* label = box.findChild<QLabel*>(QLatin1String(row.name));
        ASSERT_NE(label, nullptr) << row.name;
        EXPECT_EQ(label->geometry(), row.geometry) << row.name;
        EXPECT_EQ(label->text(), row.text) << row.name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << row.name;
        EXPECT_FALSE(label->wordWrap()) << row.name;
        EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop) << row.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << row.name;
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::black)) << row.name;
        EXPECT_TRUE(label->autoFillBackground()) << row.name;
        const QFont font = label->font();
        // Title is 24 px and the rest 12 px. Only Caption is Black weight, and only Link is
        // underlined and shows the pointing hand.
        EXPECT_EQ(font.pixelSize(), row.font == Title ? 24 : 12) << row.name;
        EXPECT_EQ(font.weight(), row.font == Caption ? QFont::Black : QFont::Bold) << row.name;
        EXPECT_EQ(font.underline(), row.font == Link) << row.name;
        // With the substitute faces the texts still fit their designed boxes.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(row.text), row.geometry.width())
            << row.name << " in " << QFontInfo(font).family().toStdString();
        EXPECT_EQ(label->cursor().shape(),
                  row.font == Link ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << row.name;
    }

    // The picture keeps its own 80 x 30 pixels and is stretched into 72 x 25 when drawn.
    EXPECT_EQ(box.Image2->geometry(), QRect(157, 188, 72, 25));
    EXPECT_EQ(box.Image2->pixmap().size(), QSize(80, 30));
    EXPECT_TRUE(box.Image2->hasScaledContents());
    EXPECT_EQ(box.Image2->cursor().shape(), Qt::PointingHandCursor);

    // No child takes focus, not even the clickable link and picture.
    for (const QWidget* child : box.findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
}

// Pixel (8, 15) lies on the face and must be clearly blue. Of the 40 pixels from x 20 to 59 on row
// 15, more than 5 must be near white, meaning grey above 200.
TEST(AboutPicture, IsABaselineJpegOfABlueFaceWithWhiteLetters)
{
    // Guards against a missing JPEG image plugin as much as against a wrong file.
    QImageReader reader(QStringLiteral(":/about/ok.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(80, 30));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_FALSE(image.hasAlphaChannel());
    const QColor face = image.pixelColor(8, 15);
    EXPECT_GT(face.blue(), face.red() + 80);
    int white = 0;
    for (int x = 20; x < 60; ++x)
        white += qGray(image.pixel(x, 15)) > 200;
    EXPECT_GT(white, 5) << "no white letters across the middle";
}

// Closing by the picture or by a close request (Alt+F4, the caption's close button) hides the box
// with Cancel; the main window and its text stay as they were, the modified flag included.
TEST_F(AboutBoxTest, ClosesWithCancelLeavingTheWindowAsItWas)
{
    struct Case
    {
        const char* how;
        std::function<void(TAboutBox*)> close;
    };
    // Each way runs with the modified flag off and on, giving four openings of the same box.
    const Case cases[] = {
        {"picture click", [](TAboutBox* box) { QTest::mouseClick(box->Image2, Qt::LeftButton); }},
        {"close request",
         [](TAboutBox* box) {
             QCloseEvent request;
             QApplication::sendEvent(box, &request);
         }},
    };
    for (const Case& c : cases) {
        for (const bool modified : {false, true}) {
            window.RichEdit1->setModified(modified);
            // The editor's HTML, the caption and the file name are taken before each opening, to
            // show the box changed none of them.
            const QString html = window.RichEdit1->toHtml();
            const QString caption = window.windowTitle();
            const QString fileName = window.fileCommands().fileName();

            openFromMenu(c.close);

            EXPECT_FALSE(box.isVisible()) << c.how;
            EXPECT_EQ(box.result(), QDialog::Rejected) << c.how;
            EXPECT_EQ(AboutBox, &box) << c.how;
            EXPECT_EQ(window.RichEdit1->toHtml(), html) << c.how;
            EXPECT_EQ(window.RichEdit1->modified(), modified) << c.how;
            EXPECT_EQ(window.windowTitle(), caption) << c.how;
            EXPECT_EQ(window.fileCommands().fileName(), fileName) << c.how;
            EXPECT_TRUE(window.isVisible() && window.isEnabled()) << c.how;
        }
    }
}

TEST_F(AboutBoxTest, KeysAndOtherClicksDoNothing)
{
    openFromMenu([this](TAboutBox* box) {
        // Escape would reject a plain QDialog; here Escape, Return and Enter all leave the box
        // open.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(box, key);
            EXPECT_TRUE(box->isVisible()) << key;
        }
        // Every label except Label3, the link, whose click would reach the recorder.
        for (QLabel* label : {box->Label12, box->Label1, box->Label5, box->Label2, box->Label4,
                              box->Label6, box->Label10}) {
            QTest::mouseClick(label, Qt::LeftButton);
            EXPECT_TRUE(box->isVisible()) << label->objectName().toStdString();
        }
        // (200, 20) is inside the box but outside every label and the picture.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(200, 20));
        EXPECT_TRUE(box->isVisible());
        // A press on the picture that is released elsewhere is no click.
        QTest::mousePress(box->Image2, Qt::LeftButton);
        QTest::mouseRelease(box->Image2, Qt::LeftButton, {}, QPoint(-20, -20));
        EXPECT_TRUE(box->isVisible());
        // No click so far has reached the link.
        EXPECT_TRUE(browser.opened.isEmpty());
        QTest::mouseClick(box->Image2, Qt::LeftButton);
    });
    // Rejected, rather than the fallback's Accepted, shows that the final picture click closed the
    // box.
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

TEST_F(AboutBoxTest, LinkOpensTheWebSiteAtEachClickAndTheBoxStaysOpen)
{
    openFromMenu([this](TAboutBox* box) {
        EXPECT_EQ(box->Label3->text(), WebSite.host());
        QTest::mouseClick(box->Label3, Qt::LeftButton);
        QTest::mouseClick(box->Label3, Qt::LeftButton);
        EXPECT_TRUE(box->isVisible());
        // The picture click hands nothing to the browser, so the list holds exactly the two link
        // clicks.
        QTest::mouseClick(box->Image2, Qt::LeftButton);
    });
    EXPECT_EQ(browser.opened, QList<QUrl>({WebSite, WebSite}));
    EXPECT_EQ(WebSite.toString(), "https://" BRINDLEMARK_WEB_HOST "/");
}

// The one box comes back centred on the screen, though the user had moved it, and unchanged.
TEST_F(AboutBoxTest, ShowsTheSameBoxCentredAgain)
{
    // Each label as name=text, to show that the second opening shows the same texts.
    const auto texts = [](const TAboutBox* box) {
        QStringList all;
        for (const QLabel* label : box->findChildren<QLabel*>())
            all << label->objectName() + "=" + label->text();
        return all;
    };
    // Compares the frame's centre with the centre of the screen's available area. One pixel of
    // Manhattan distance allows for halving an odd size.
    const auto centred = [](const TAboutBox* box) {
        const QPoint offset =
            box->frameGeometry().center() - box->screen()->availableGeometry().center();
        return offset.manhattanLength() <= 1;
    };
    const QStringList before = texts(&box);
    openFromMenu([&](TAboutBox* shown) {
        EXPECT_TRUE(centred(shown));
        // The box is moved to the corner first, so centring on the second opening cannot come from
        // a kept position.
        shown->move(0, 0);
        QTest::mouseClick(shown->Image2, Qt::LeftButton);
    });
    openFromMenu([&](TAboutBox* shown) {
        // The same object returns, not a newly made box.
        EXPECT_EQ(shown, &box);
        EXPECT_TRUE(centred(shown)) << shown->pos().x() << "," << shown->pos().y();
        EXPECT_EQ(texts(shown), before);
        QTest::mouseClick(shown->Image2, Qt::LeftButton);
    });
}

} // namespace

#include "about_box_test.moc"
