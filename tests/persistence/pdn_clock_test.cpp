// The record of a game played under a clock or ended by the players: the TimeControl and
// Termination tags and each turn's clock ({[%clk 0:00:59]}) are written and read back, and a
// result the players gave before the rules ended the game reads when the record says how.

#include "persistence/pdn.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pelmo {
namespace {

const std::string kHead = "[GameType \"29,W,8,8,N2,0\"]\n";
// Four turns from the start: nothing is decided.
const std::string kFourTurns = "1. 26-22 6-10 2. 22-18 10-14";

std::string WithTags(const std::string& result, const std::string& termination) {
    std::string text = kHead + "[Result \"" + result + "\"]\n";
    if (!termination.empty()) {
        text += "[Termination \"" + termination + "\"]\n";
    }
    return text + kFourTurns + " " + result + "\n";
}

TEST(PdnClock, TheTagsAreWrittenAfterTheVariantAndReadBack) {
    const ImportedGame played = ParsePdn(kHead + kFourTurns + " *", PlayOptions{});
    PdnTags tags;
    tags.Date = "2027.01.04";
    tags.TimeControl = "60+1";
    tags.Termination = PdnTerminationResignation;
    const std::string text = FormatPdn(played.Record, tags, "0-2");
    EXPECT_NE(text.find("[Variant \"Pelmo\"]\r\n[TimeControl \"60+1\"]\r\n"
                        "[Termination \"resignation\"]\r\n\r\n"),
              std::string::npos)
        << text;
    const ImportedGame read = ParsePdn(text, PlayOptions{});
    EXPECT_EQ(read.Tags, tags);
    EXPECT_EQ(read.Result, "0-2");
    EXPECT_EQ(read.End, PdnEnd::ByPlayers);

    // Without them nothing is written: an export of today's game is as it was.
    const std::string plain = FormatPdn(played.Record, PdnTags{}, "*");
    EXPECT_EQ(plain.find("TimeControl"), std::string::npos);
    EXPECT_EQ(plain.find("Termination"), std::string::npos);
    EXPECT_EQ(ParsePdn(plain, PlayOptions{}).Tags, PdnTags{});
}

TEST(PdnClock, AResultBeforeTheRulesEndedTheGameReadsWhenTheRecordSaysHow) {
    const struct {
        const char* result;
        const char* termination;
        std::optional<PdnEnd> end; // nothing: refused
    } cases[] = {
        {"2-0", PdnTerminationResignation, PdnEnd::ByPlayers},
        {"0-2", PdnTerminationResignation, PdnEnd::ByPlayers},
        {"0-2", PdnTerminationTimeForfeit, PdnEnd::ByPlayers},
        {"1-1", PdnTerminationDrawAgreement, PdnEnd::ByPlayers},
        {"1-0", PdnTerminationResignation, PdnEnd::ByPlayers}, // another program's result
        {"*", "", PdnEnd::InPlay},
        {"*", PdnTerminationResignation, PdnEnd::InPlay},
        {"2-0", "", std::nullopt},
        {"2-0", PdnTerminationNormal, std::nullopt},
        {"2-0", PdnTerminationDrawAgreement, std::nullopt},
        {"1-1", PdnTerminationResignation, std::nullopt},
        {"1-1", PdnTerminationTimeForfeit, std::nullopt},
        {"2-0", "abandoned", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " " + c.termination);
        const std::string text = WithTags(c.result, c.termination);
        if (!c.end) {
            EXPECT_THROW(ParsePdn(text, PlayOptions{}), PdnError);
            continue;
        }
        const ImportedGame read = ParsePdn(text, PlayOptions{});
        EXPECT_EQ(read.End, *c.end);
        EXPECT_EQ(read.Tags.Termination, c.termination);
    }
    // Where the rules ended the game, their verdict stands whatever the tag says.
    const std::string won = kHead + "[FEN \"W:W18:B14\"]\n[Termination \"resignation\"]\n1. 18x9 ";
    EXPECT_EQ(ParsePdn(won + "2-0", PlayOptions{}).End, PdnEnd::ByRules);
    EXPECT_THROW(ParsePdn(won + "0-2", PlayOptions{}), PdnError);
}

TEST(PdnClock, EachTurnsClockIsWrittenAfterItsMoveAndReadBack) {
    const ImportedGame played = ParsePdn(kHead + kFourTurns + " *", PlayOptions{});
    std::vector<PdnTurnNote> notes(4);
    notes[0].ClockMs = 60'000;
    notes[1].ClockMs = 58'001; // rounded up, as the clock's face shows it
    notes[2].Eval = 35;
    notes[2].ClockMs = 3'600'000;
    // The last turn has none.
    PdnTags tags;
    tags.TimeControl = "60+1";
    const std::string text = FormatPdn(played.Record, tags, "*", notes);
    // The movetext's lines joined, wherever the line width broke them.
    std::string movetext = text.substr(text.find("\r\n\r\n") + 4);
    for (std::size_t at = movetext.find("\r\n"); at != std::string::npos;
         at = movetext.find("\r\n", at)) {
        movetext.replace(at, 2, " ");
    }
    EXPECT_NE(movetext.find("1. 26-22 {[%clk 0:01:00]} 6-10 {[%clk 0:00:59]} 2. 22-18 "
                            "{[%eval 0.35]} {[%clk 1:00:00]} 10-14 *"),
              std::string::npos)
        << movetext;
    const ImportedGame read = ParsePdn(text, PlayOptions{});
    EXPECT_EQ(read.Clocks,
              (std::vector<std::optional<std::int64_t>>{60'000, 59'000, 3'600'000, std::nullopt}));
    EXPECT_EQ(read.Record.Steps, played.Record.Steps);
}

TEST(PdnClock, OtherProgramsClocksReadAndWhatIsNoTurnsClockIsPassedOver) {
    const struct {
        const char* name;
        const char* movetext;
        std::vector<std::optional<std::int64_t>> clocks;
    } cases[] = {
        {"no clocks", "1. 26-22 6-10 *", {std::nullopt, std::nullopt}},
        {"a fraction and minutes only",
         "1. 26-22 {[%clk 0:00:58.5]} 6-10 {[%clk 1:02]} *",
         {58'500, 62'000}},
        {"a remark beside the command",
         "1. 26-22 {left [%clk 0:00:07] to think} 6-10 *",
         {7'000, std::nullopt}},
        {"not a time", "1. 26-22 {[%clk soon]} 6-10 {[%clk 0:61]} *", {std::nullopt, std::nullopt}},
        {"before the first move", "{[%clk 0:01:00]} 1. 26-22 6-10 *", {std::nullopt, std::nullopt}},
        {"in an alternative line",
         "1. 26-22 (1. 25-21 {[%clk 0:00:50]}) 6-10 *",
         {std::nullopt, std::nullopt}},
        {"after the move number",
         "1. 26-22 6-10 2. {[%clk 0:00:40]} 22-18 *",
         {std::nullopt, 40'000, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParsePdn(kHead + c.movetext, PlayOptions{}).Clocks, c.clocks);
    }
}

} // namespace
} // namespace pelmo
