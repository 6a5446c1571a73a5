#pragma once

// The rules of the game as the player reads them: every text of the rules window and of the
// manual's rules page, each with the position its diagram shows and the turn its button
// plays. The texts are Slovak, the source language; they are marked for Qt Linguist in the
// context "RulesWindow" and shown through QCoreApplication::translate.

#include <array>
#include <cstddef>
#include <string_view>

namespace pelmo {

inline constexpr const char* kRulesContext = "RulesWindow";

struct Rule {
    const char* Title;
    const char* Body; // rich text: paragraphs and <b>
    // The diagram, top row first: '.' an empty square, 'b'/'w' a black or white man,
    // 'B'/'W' a king.
    std::array<std::string_view, 8> Board;
    int ToMove; // Black or White
    // Actions played at once before the diagram is shown (an earlier turn that leaves the
    // huff offered), then the example turn the button plays with the game's glide. Both in
    // the words of the turn record ("from 2 6; to 3 5; finish"), separated by ';'.
    const char* Setup;
    const char* Example;
    // The diagram shows the keyboard's board cursor on the cell of each action.
    bool FollowCursor;
};

inline constexpr int kRuleCount = 11;
extern const std::array<Rule, kRuleCount> kRules;
// Rules whose position and turn a lesson plays as well: "Ukončenie ťahu", "Fúkanie",
// "Dámou uprostred reťaze" and "Koniec hry".
inline constexpr std::size_t kEndTurnRule = 3;
inline constexpr std::size_t kHuffRule = 5;
inline constexpr std::size_t kCrownInChainRule = 7;
inline constexpr std::size_t kGameEndRule = 8;

// The window's own words.
extern const char* const kRulesWindowTitle; // "Pravidlá hry — Pelmo"
extern const char* const kRulesMenuCaption; // "Pravidlá hry"
extern const char* const kPlayExampleCaption;
extern const char* const kReplayExampleCaption;
// The line under a diagram: whose turn it is (the panel's captions), and what is lit.
extern const std::array<const char*, 3> kToMoveCaption; // [Black], [White]
extern const char* const kHuffLitCaption;
extern const char* const kFinishLitCaption;
extern const char* const kDrawLitCaption;

} // namespace pelmo
