/*
 * Implements the font and colour dialogs on Qt's own, non-native dialogs. The font dialog gains a
 * combo box of text colours: textColourList fills it and selects the current colour, and
 * addTextColour places it beside the effect check boxes. After OK, the colour is read back from
 * the selected entry's data. The colour dialog swaps its own custom colours into Qt's process-wide
 * set for one run, then puts the previous set back, and keeps any new custom colours only on OK.
 */
#include "SettingsDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>

namespace {

struct NamedColour
{
    const char* name;
    QRgb rgb;
};

// The sixteen colours that font dialogs on the desktop have long offered.
constexpr NamedColour TextColours[] = {
    {"Černá", 0x000000},      {"Kaštanová", 0x800000},  {"Zelená", 0x008000},
    {"Olivová", 0x808000},    {"Námořnická", 0x000080}, {"Nachová", 0x800080},
    {"Šedozelená", 0x008080}, {"Šedá", 0x808080},       {"Stříbrná", 0xc0c0c0},
    {"Červená", 0xff0000},    {"Limetková", 0x00ff00},  {"Žlutá", 0xffff00},
    {"Modrá", 0x0000ff},      {"Purpurová", 0xff00ff},  {"Azurová", 0x00ffff},
    {"Bílá", 0xffffff},
};

// A 16×12 icon filled with the colour, shown before each entry of the list.
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The list of text colours, set to `current`; a colour not among the sixteen comes first.
QComboBox* textColourList(const QColor& current, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("colour"));
    for (const NamedColour& colour : TextColours)
        list->addItem(swatch(QColor(colour.rgb)), QString::fromUtf8(colour.name),
                      QColor(colour.rgb));
    // findData compares the stored QColor values, so a current colour equal to one of the sixteen
    // selects that entry; any other colour is inserted at the top, captioned with its hex name.
    int index = list->findData(current);
    if (index < 0) {
        list->insertItem(0, swatch(current), current.name(), current);
        index = 0;
    }
    list->setCurrentIndex(index);
    return list;
}

// The text colour goes with the effects, where the strikeout and underline boxes are.
void addTextColour(QFontDialog& dialog, QComboBox* list)
{
    // The effects group is taken to be the first group box that holds a check box and has a
    // layout; if there is none, the list goes at the end of the dialog's own layout, without a
    // label.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->findChild<QCheckBox*>() && group->layout()) {
            auto* label = new QLabel(QStringLiteral("&Barva:"), group);
            label->setBuddy(list);
            list->setParent(group);
            group->layout()->addWidget(label);
            group->layout()->addWidget(list);
            return;
        }
    }
    dialog.layout()->addWidget(list);
}

} // namespace

void QtFontDialog::execute()
{
    QFontDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    // Qt's own dialog, which the colour list extends.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(m_font);
    QComboBox* colours = textColourList(m_colour, &dialog);
    addTextColour(dialog, colours);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_font = dialog.selectedFont();
    // The data stored with the selected entry, so an inserted non-standard colour comes back
    // unchanged.
    m_colour = colours->currentData().value<QColor>();
}

QtColorDialog::QtColorDialog(const QString& name, QWidget* parent) : m_name(name), m_parent(parent)
{
    // Every custom slot starts white, so the first run shows white custom colours whatever other
    // dialogs have chosen.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        m_customColours.append(Qt::white);
}

void QtColorDialog::execute()
{
    QList<QColor> others;
    // The process-wide colours are saved and this dialog's set is installed before the dialog is
    // built, so the dialog shows this set.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        others.append(QColorDialog::customColor(i));
        QColorDialog::setCustomColor(i, m_customColours.at(i));
    }
    QColorDialog dialog(m_colour, m_parent);
    dialog.setObjectName(m_name);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The previous set is restored whether or not OK was pressed; custom colours edited in a
    // cancelled run are dropped.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        if (accepted)
            m_customColours[i] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, others.at(i));
    }
    if (accepted)
        m_colour = dialog.selectedColor();
}
