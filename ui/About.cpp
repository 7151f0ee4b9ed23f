#include "About.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

TAboutBox* AboutBox = nullptr;

namespace {

// The maker's web site; the build sets the host.
const QString WebHost = QStringLiteral(BRINDLEMARK_WEB_HOST);

constexpr QSize DesignedClientSize(237, 250);

// The designed faces are Windows fonts. Where they are missing, the metric twins of Arial
// (Liberation Sans, Nimbus Sans) come first, then whatever sans serif face the desktop has;
// Arial Black becomes the heaviest weight of the same sans serif.
enum class Face
{
    Arial,
    ArialBlack,
    MsSansSerif
};

QFont designedFont(Face face, int pixelHeight, QFont::Weight weight)
{
    QStringList families{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("Nimbus Sans")};
    if (face == Face::ArialBlack) {
        families.prepend(QStringLiteral("Arial Black"));
        weight = QFont::Black;
    } else if (face == Face::MsSansSerif) {
        families.prepend(QStringLiteral("MS Sans Serif"));
    }
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // The designed heights are character heights without internal leading, which is what
    // Qt's pixel size means.
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

struct LabelSpec
{
    const char* name;
    QRect geometry;
    QString text;
    QFont font;
};

QLabel* createLabel(const LabelSpec& spec, QWidget* parent)
{
    auto* label = new QLabel(spec.text, parent);
    label->setObjectName(QLatin1String(spec.name));
    // Fixed size, one line from the top left; what does not fit is clipped.
    label->setGeometry(spec.geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(spec.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

// A click as a button gives it: released over the widget that the left button went down on.
bool isClick(const QObject* watched, const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const auto* widget = static_cast<const QWidget*>(watched);
    return mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

} // namespace

TAboutBox::TAboutBox()
{
    AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O Brindlemark ..."));
    // A fixed dialog frame whose caption carries only the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(DesignedClientSize);
    setFont(designedFont(Face::MsSansSerif, 11, QFont::Normal));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(157, 188, 72, 25);
    Image2->setPixmap(QPixmap(QStringLiteral(":/about/ok.jpg")));
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    const QFont caption = designedFont(Face::ArialBlack, 12, QFont::Normal);
    const QFont value = designedFont(Face::Arial, 12, QFont::Bold);
    QFont link = value;
    link.setUnderline(true);
    Label1 =
        createLabel({"Label1", {8, 72, 113, 17}, QStringLiteral("Název produktu:"), caption}, this);
    Label2 = createLabel({"Label2", {8, 96, 49, 17}, QStringLiteral("Verze:"), caption}, this);
    Label4 = createLabel({"Label4", {72, 97, 49, 17}, QStringLiteral("1.0"), value}, this);
    Label5 = createLabel({"Label5", {120, 73, 81, 17}, QStringLiteral("Brindlemark"), value}, this);
    Label6 = createLabel({"Label6", {8, 120, 65, 17}, QStringLiteral("Licence:"), caption}, this);
    Label10 = createLabel({"Label10", {8, 167, 50, 17}, QStringLiteral("Web:"), caption}, this);
    Label3 = createLabel({"Label3", {64, 165, 87, 17}, WebHost, link}, this);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->installEventFilter(this);
    Label12 = createLabel({"Label12",
                           {8, 25, 177, 32},
                           QStringLiteral("Brindlemark"),
                           designedFont(Face::Arial, 24, QFont::Bold)},
                          this);
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::Image2Click(QObject*)
{
    // Shown modally, the box only hides with the result Rejected (Cancel).
    close();
}

void TAboutBox::Label3Click(QObject*)
{
    // A desktop without a browser is not reported: the box just stays open.
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://%1/").arg(WebHost)));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the screen each time, even after the user moved it away.
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no buttons, so Esc and Enter have nothing to press: QDialog's own handling
    // would close it.
    QWidget::keyPressEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2 && isClick(watched, event))
        Image2Click(watched);
    else if (watched == Label3 && isClick(watched, event))
        Label3Click(watched);
    return QDialog::eventFilter(watched, event);
}
