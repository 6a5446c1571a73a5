#pragma once

// The side panel's labels, Label1 .. Label12 as the layout names them: their texts, fonts and
// colours, and their places at any size of the window. Every label keeps its design distance
// to the panel's right edge; Black's block hangs from the top of the panel, White's from the
// action buttons. The buttons themselves are the window's (they take its clicks).

#include <QPixmap>
#include <map>

class QLabel;
class QWidget;

namespace pelmo {

// The labels' numbers by role: Labels[n] keeps the layout's number n.
inline constexpr int kBlackHeading = 1;    // "ČIERNY:"
inline constexpr int kWhiteHeading = 2;    // "BIELY:"
inline constexpr int kBlackMenCounter = 7; // the piece counters, by colour and kind
inline constexpr int kBlackKingsCounter = 8;
inline constexpr int kWhiteKingsCounter = 9;
inline constexpr int kWhiteMenCounter = 10;
inline constexpr int kBlackToMoveLabel = 11; // "Ide čierny", Label::BlackToMove
inline constexpr int kWhiteToMoveLabel = 12; // "Ide biely", Label::WhiteToMove

// The panel's width in the client area, and its buttons' edge and top at a client area's size.
inline constexpr int kSidePanelWidth = 160;
inline constexpr int kPanelButtonSize = 48;

// The twelve labels on `client`, by number, with their texts in the window's language.
std::map<int, QLabel*> CreatePanelLabels(QWidget* client);
// Their texts again, after a change of language (the counters keep their numbers).
void RetranslatePanelLabels(const std::map<int, QLabel*>& labels);
// A control's left edge in a client area `width` wide, from its place in the 560-pixel design.
int PanelLeft(int width, int designLeft);
// The action buttons' top in a client area `height` high: centred.
int PanelButtonsTop(int height);
// Puts the labels in their places in a client area `width` wide, the buttons at `buttonsTop`.
void LayOutPanelLabels(const std::map<int, QLabel*>& labels, int width, int buttonsTop);

// A button's glyphs; on a high-density screen their @2x variant, which the button draws at
// the same size.
QPixmap GlyphStrip(const char* name);

} // namespace pelmo
