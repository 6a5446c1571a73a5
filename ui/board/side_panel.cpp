/*
 * Two tables, one per colour, drive the panel: creation, retranslation and layout all walk them
 * and meet through the map from label number to widget. CreatePanelLabels has to run first,
 * because the other two look the labels up with at(), which throws on a missing number. It gives
 * the labels text, style and size but no position, so LayOutPanelLabels must follow, and again
 * after a change of client width or of the buttons' top.
 */
#include "side_panel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

namespace pelmo {

namespace {

constexpr int DesignClientWidth = 560; // the client area the panel positions are given for

// A side-panel label at its design position: Left in design client coordinates, Top
// relative to the block it belongs to.
struct LabelPlace {
    int Number;
    const char* Text;
    int Left;
    int Top;
};

struct LabelStyle {
    const char* Family;
    int PixelSize;
    bool Bold;
    QColor Color;
};

const LabelStyle HeadingStyle{"Segoe Script", 27, true, QColor(140, 100, 26)};
const LabelStyle CounterStyle{"Calibri", 48, true, QColor(140, 100, 26)};
const LabelStyle CaptionStyle{"Segoe Script", 13, false, QColor(80, 57, 5)};
const LabelStyle TurnStyle{"Segoe Script", 24, true, QColor(216, 184, 124)};

// Black's block hangs from the top of the panel; White's from the buttons.
const LabelPlace BlackBlock[] = {
    {kBlackHeading, QT_TRANSLATE_NOOP("TForm1", "ČIERNY:"), 411, 0},
    {kBlackMenCounter, "8", 529, 24},
    {3, QT_TRANSLATE_NOOP("TForm1", "Počet pešiakov:"), 422, 40},
    {kBlackKingsCounter, "0", 505, 64},
    {4, QT_TRANSLATE_NOOP("TForm1", "Počet dám:"), 425, 80},
    {kBlackToMoveLabel, QT_TRANSLATE_NOOP("TForm1", "Ide čierny"), 414, 125},
};
const LabelPlace WhiteBlock[] = {
    {kWhiteHeading, QT_TRANSLATE_NOOP("TForm1", "BIELY:"), 409, 0},
    {kWhiteMenCounter, "8", 529, 24},
    {5, QT_TRANSLATE_NOOP("TForm1", "Počet pešiakov:"), 422, 40},
    {kWhiteKingsCounter, "0", 505, 64},
    {6, QT_TRANSLATE_NOOP("TForm1", "Počet dám:"), 425, 80},
    {kWhiteToMoveLabel, QT_TRANSLATE_NOOP("TForm1", "Ide biely"), 414, 125},
};
constexpr int BlackBlockTop = 4;
// Measured from the buttons' top, not their bottom: a 48-pixel button leaves a gap of 4 above
// White's heading.
constexpr int WhiteBlockBelowButtons = 52;

// Returns a reference to one of the four constants, never a copy: callers recognise a style by
// comparing addresses. A number without a case of its own, such as 3 to 6, counts as a caption.
const LabelStyle& StyleOfLabel(int n) {
    switch (n) {
    case kBlackHeading:
    case kWhiteHeading:
        return HeadingStyle;
    case kBlackMenCounter:
    case kBlackKingsCounter:
    case kWhiteKingsCounter:
    case kWhiteMenCounter:
        return CounterStyle;
    case kBlackToMoveLabel:
    case kWhiteToMoveLabel:
        return TurnStyle;
    default:
        return CaptionStyle;
    }
}

// The small captions are dark brown; straight on the dark wood of the panel they would
// vanish, so each sits on a small parchment plate, like a nameplate set into the wood.
void SetOnPlate(QLabel* caption) {
    // A style sheet's colour wins over the palette's, so this repeats CaptionStyle's colour;
    // change both together.
    caption->setStyleSheet(
        "QLabel { color: rgb(80, 57, 5);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "   stop:0 rgb(236, 214, 168), stop:1 rgb(212, 184, 132));"
        " border: 1px solid rgb(40, 18, 4); border-radius: 3px; padding: 0px 4px; }");
}

// The labels' texts are the layout's, translated where the window's own texts are.
QString PanelText(const char* text) {
    return QCoreApplication::translate("TForm1", text);
}

} // namespace

std::map<int, QLabel*> CreatePanelLabels(QWidget* client) {
    std::map<int, QLabel*> labels;
    // In this list the arrays decay to pointers and lose their length, hence the literal 6 below
    // and in RetranslatePanelLabels. A row added to a table needs both loops changed.
    for (const auto* block : {BlackBlock, WhiteBlock}) {
        for (int i = 0; i < 6; ++i) {
            const LabelPlace& place = block[i];
            const LabelStyle& style = StyleOfLabel(place.Number);
            // The client widget owns the label as its parent; the map only borrows the pointer.
            auto* label = new QLabel(PanelText(place.Text), client);
            QFont font(style.Family);
            font.setPixelSize(style.PixelSize);
            font.setBold(style.Bold);
            label->setFont(font);
            QPalette colors = label->palette();
            colors.setColor(QPalette::WindowText, style.Color);
            label->setPalette(colors);
            if (&style == &CaptionStyle) {
                SetOnPlate(label);
            }
            // Comes after text, font and plate, since each of them changes the size the label
            // needs.
            label->adjustSize();
            labels[place.Number] = label;
        }
    }
    labels[kBlackHeading]->setWordWrap(true);
    return labels;
}

void RetranslatePanelLabels(const std::map<int, QLabel*>& labels) {
    for (const auto* block : {BlackBlock, WhiteBlock}) {
        for (int i = 0; i < 6; ++i) {
            const LabelPlace& place = block[i];
            // Rewriting a counter would put back the table's starting 8 or 0 in the middle of a
            // game.
            if (&StyleOfLabel(place.Number) != &CounterStyle) {
                labels.at(place.Number)->setText(PanelText(place.Text));
                labels.at(place.Number)->adjustSize();
            }
        }
    }
}

int PanelLeft(int width, int designLeft) {
    // At width 700 a design left of 411 gives 700 - (560 - 411) = 551, still 149 pixels from the
    // right edge.
    return width - (DesignClientWidth - designLeft);
}

int PanelButtonsTop(int height) {
    return (height - kPanelButtonSize) / 2;
}

void LayOutPanelLabels(const std::map<int, QLabel*>& labels, int width, int buttonsTop) {
    // With the buttons at 226, White's heading lands at 278 and its men counter at 278 + 24 = 302.
    const int whiteTop = buttonsTop + WhiteBlockBelowButtons;
    for (const LabelPlace& place : BlackBlock) {
        labels.at(place.Number)->move(PanelLeft(width, place.Left), BlackBlockTop + place.Top);
    }
    for (const LabelPlace& place : WhiteBlock) {
        labels.at(place.Number)->move(PanelLeft(width, place.Left), whiteTop + place.Top);
    }
}

QPixmap GlyphStrip(const char* name) {
    const QString path = QStringLiteral(":/ikony/") + QString::fromUtf8(name);
    // Without a @2x file the plain strip serves high-density screens too.
    if (qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(path + "@2x.png")) {
        return QPixmap(path + "@2x.png");
    }
    return QPixmap(path + ".png");
}

} // namespace pelmo
