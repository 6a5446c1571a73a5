// Game records in PDN: the text we write, the round trip of random games through it, and
// the files we refuse.

#include "core/game_keeper.h"
#include "core/notation.h"
#include "core/record_replay.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef PELMO_RECORD_GAMES
#define PELMO_RECORD_GAMES 200
#endif

namespace pelmo {
namespace {

using testing::RecordingToolkit;

struct KeptGame {
    KeptGame() : game(ui, rules) { game.Referee.Update(game.Pieces, rules, ui); }
    void Play(const Action& action) {
        keeper.Act([&] { ASSERT_TRUE(PlayAction(game, action)) << FormatAction(action); });
    }
    // The random player's next step; false when it has none.
    bool PlayNext(testing::RandomPlayer& player) {
        const std::vector<Action> actions = player.Next(game);
        for (const Action& action : actions) {
            Play(action);
        }
        return !actions.empty();
    }
    // This position saved and opened again: its record starts here.
    void Reopen() {
        keeper.Replace([&] {
            ApplySavedGame(game, ParseSavedGame(FormatSavedGame(game)));
            game.Referee.Update(game.Pieces, rules, ui);
        });
        keeper.Journal.Record = GameRecord{TakeSnapshot(game), {}};
    }
    RecordingToolkit ui;
    PlayOptions rules{.MarkCapturable = true};
    TGame game;
    GameKeeper keeper{game};
};

constexpr const char* kTwoTurns = "[Event \"Pelmo\"]\r\n"
                                  "[Date \"2026.12.15\"]\r\n"
                                  "[White \"Biely\"]\r\n"
                                  "[Black \"Čierny\"]\r\n"
                                  "[Result \"*\"]\r\n"
                                  "[GameType \"29,W,8,8,N2,0\"]\r\n"
                                  "[Variant \"Pelmo\"]\r\n"
                                  "\r\n"
                                  "1. 26-22 6-10 *\r\n";

TEST(Pdn, WritesTheTagsTheTurnsAndTheResult) {
    KeptGame kept;
    kept.Play({ActionKind::From, {3, 6}});
    kept.Play({ActionKind::To, {2, 5}});
    kept.Play({ActionKind::Finish, {}});
    kept.Play({ActionKind::From, {2, 1}});
    kept.Play({ActionKind::To, {3, 2}});
    kept.Play({ActionKind::Finish, {}});
    PdnTags tags;
    tags.Date = "2026.12.15";
    EXPECT_EQ(FormatPdn(kept.keeper.Journal.Record, tags, PdnResult(kept.game)), kTwoTurns);

    const ImportedGame imported = ParsePdn(kTwoTurns, kept.rules);
    EXPECT_EQ(imported.Tags.Date, "2026.12.15");
    EXPECT_EQ(imported.Tags.Black, "Čierny");
    EXPECT_EQ(imported.Result, "*");
    EXPECT_EQ(FormatSavedGame(imported.State.Pieces, imported.State.Referee,
                              imported.State.HuffButtonEnabled),
              FormatSavedGame(kept.game));
}

std::vector<std::string> TurnsOf(const GameRecord& record) {
    std::vector<std::string> turns;
    for (const RecordedTurn& turn : SplitTurns(record)) {
        turns.push_back(FormatTurn(turn));
    }
    return turns;
}

// Files earlier versions wrote: GameType "Pelmo", the huff as a bare token ("h30 27-23"), the
// whole start state in one long tag. Both read as they always did.
constexpr const char* kOldHuffs =
    "[Event \"Pelmo\"]\r\n[Date \"????.??.??\"]\r\n[White \"Biely\"]\r\n[Black \"Čierny\"]\r\n"
    "[Result \"2-0\"]\r\n[GameType \"Pelmo\"]\r\n[Variant \"Pelmo\"]\r\n[PelmoOpenTurn \"1\"]\r\n"
    "\r\n"
    "1. 25-21 7-10 2. 29-25 2-7 3. 26-23 5-9 4. 23-19 1-5 5. 30-26 8-11 6. 19-15x8\r\n"
    "3x12 7. 28-24 12-16 8. 21-17 9-14x21x30 9. 32-28 6-9 10. h30 27-23 9-13 11.\r\n"
    "23-19x12 10-14 12. 31-27 4-8 13. 12x3x10x21 13-17 14. 26-22x13 5-9 15. 24-19\r\n"
    "h13 9-13 16. 27-23 13-17 17. 19-16 h21 17-22 18. 23-19 22-26 19. 19-15 26-30x12\r\n"
    "20. 15-10 12-8 21. 10-7 8-29 22. 7-3 29-11 23. 3-8x25 2-0\r\n";
constexpr const char* kOldOpened =
    "[Event \"Pelmo\"]\r\n[Date \"????.??.??\"]\r\n[White \"Biely\"]\r\n[Black \"Čierny\"]\r\n"
    "[Result \"0-2\"]\r\n[GameType \"Pelmo\"]\r\n[Variant \"Pelmo\"]\r\n"
    "[FEN \"W:W20,21,24,28,29,30,31:B1,3,4,7,8,13,14,22\"]\r\n"
    "[PelmoState \"0 3,1 0,2 3,4 1,2 5,5 0,6 1,7 0,0 7,0 5,2 7,3 4,4 7,6 5,7 6,7 4,FALSE,TRUE,"
    "FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,"
    "FALSE,TRUE,FALSE,TRUE,FALSE,FALSE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,TRUE,2,FALSE,FALSE,"
    "0 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,FALSE,0,0\"]\r\n"
    "[PelmoOpenTurn \"1\"]\r\n"
    "\r\n"
    "1. 24-19 22-25 2. 20-16 14-17 3. 30-26 25-30 4. 29-25 h21 30x23 5. 25-21 1-6 6.\r\n"
    "19-15 h21 23-14 7. 16-12 14-9 8. 15-11x2 17-21 9. 31-27 6-10 10. 2-16 9-18x32\r\n"
    "11. 16-20 10-14 12. 20-24 14-18 13. 24-15x25 32-18x29 14. 28-24 29-11 15. 24-20\r\n"
    "11-7 16. 20-16 7-2x20 0-2\r\n";

TEST(Pdn, FilesOfEarlierVersionsStillRead) {
    PlayOptions draw;
    draw.NoMoveIsDraw = true;
    const ImportedGame huffs = ParsePdn(kOldHuffs, draw);
    EXPECT_EQ(huffs.Result, "2-0");
    EXPECT_EQ(huffs.End, PdnEnd::ByRules);
    const std::vector<std::string> turns = TurnsOf(huffs.Record);
    EXPECT_EQ(turns[18], "h30 27-23");
    EXPECT_EQ(turns[29], "h13 9-13");

    const ImportedGame opened = ParsePdn(kOldOpened, PlayOptions{});
    EXPECT_FALSE(opened.Record.FromInitial());
    EXPECT_EQ(opened.End, PdnEnd::ByRules);
    EXPECT_EQ(TurnsOf(opened.Record)[7], "h21 30x23");

    // Written again they take today's form and read back as the same games.
    for (const ImportedGame* game : {&huffs, &opened}) {
        const std::string text = FormatPdn(game->Record, game->Tags, game->Result);
        EXPECT_NE(text.find("[GameType \"29,W,8,8,N2,0\"]"), std::string::npos);
        const ImportedGame again = ParsePdn(text, game == &huffs ? draw : PlayOptions{});
        EXPECT_EQ(again.Record.Steps, game->Record.Steps);
        EXPECT_TRUE(SameSavedState(again.Record.Start, game->Record.Start));
        EXPECT_EQ(again.End, game->End);
    }
}

// What a reader that knows nothing of the huff sees: the huff in a command comment, before the
// move number of a White move and right before a Black move; no line longer than 79
// characters; SetUp beside FEN.
TEST(Pdn, WritesTheHuffWhereStandardReadersPassOverIt) {
    const ImportedGame huffs = ParsePdn(kOldHuffs, PlayOptions{.NoMoveIsDraw = true});
    const std::string text = FormatPdn(huffs.Record, huffs.Tags, huffs.Result);
    std::string oneLine = text;
    for (std::size_t at = oneLine.find("\r\n"); at != std::string::npos;
         at = oneLine.find("\r\n")) {
        oneLine.replace(at, 2, " ");
    }
    EXPECT_NE(oneLine.find("9. 32-28 6-9 {[%huff 30]} 10. 27-23 9-13"), std::string::npos) << text;
    EXPECT_NE(oneLine.find("15. 24-19 {[%huff 13]} 9-13"), std::string::npos) << text;
    EXPECT_EQ(text.find(" h30"), std::string::npos);

    const ImportedGame opened = ParsePdn(kOldOpened, PlayOptions{});
    const std::string withStart = FormatPdn(opened.Record, opened.Tags, opened.Result);
    EXPECT_NE(withStart.find("[SetUp \"1\"]\r\n[FEN \""), std::string::npos) << withStart;
    for (const std::string& written : {text, withStart}) {
        std::size_t start = 0;
        for (std::size_t end = written.find("\r\n"); end != std::string::npos;
             start = end + 2, end = written.find("\r\n", start)) {
            EXPECT_LE(end - start, 79u) << written.substr(start, end - start);
        }
    }
}

// A reviewed game's notes: each turn's NAG and evaluation right after it, and the text still
// reads as the same game (the notes are passed over). The huff's comment keeps its place.
TEST(Pdn, WritesAReviewsNotesAndReadsThemBack) {
    const ImportedGame huffs = ParsePdn(kOldHuffs, PlayOptions{.NoMoveIsDraw = true});
    const std::vector<RecordedTurn> turns = SplitTurns(huffs.Record);
    std::vector<PdnTurnNote> notes(turns.size());
    const struct {
        std::size_t turn;
        PdnTurnNote note;
        const char* written;
    } cases[] = {
        {0, {35, 0, {}}, "1. 25-21 {[%eval 0.35]} 7-10"},
        {1, {-120, NagOfVerdict("?"), {}}, "$2 {[%eval -1.20]}"},
        {2, {-5, NagOfVerdict("?!"), {}}, "$6 {[%eval -0.05]}"},
        {3, {3000, NagOfVerdict("??"), {}}, "$4 {[%eval 30.00]}"},
        {4, {std::nullopt, 0, {}}, ""},
        {17, {0, 0, {}}, "6-9 {[%eval 0.00]} {[%huff 30]} 10."},
    };
    for (const auto& c : cases) {
        notes[c.turn] = c.note;
    }
    const std::string text = FormatPdn(huffs.Record, huffs.Tags, huffs.Result, notes);
    std::string oneLine = text;
    for (std::size_t at = oneLine.find("\r\n"); at != std::string::npos;
         at = oneLine.find("\r\n")) {
        oneLine.replace(at, 2, " ");
    }
    for (const auto& c : cases) {
        EXPECT_NE(oneLine.find(c.written), std::string::npos) << c.written << "\n" << text;
    }
    EXPECT_EQ(NagOfVerdict(""), 0);

    const ImportedGame read = ParsePdn(text, PlayOptions{.NoMoveIsDraw = true});
    EXPECT_EQ(read.Record.Steps, huffs.Record.Steps);
    EXPECT_EQ(read.Result, huffs.Result);
    EXPECT_EQ(FormatPdn(read.Record, read.Tags, read.Result),
              FormatPdn(huffs.Record, huffs.Tags, huffs.Result));
}

// Forms other programs write, each read as the same short game (26-22 6-10 22-18).
TEST(Pdn, ReadsWhatOtherProgramsWrite) {
    const std::string type = "[GameType \"29,W,8,8,N2,0\"]\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"comments, an alternative line, glued numbers, suffixes, a BOM, LF line ends",
         "\xEF\xBB\xBF" + type + "1.26-22! {a plain move} 6-10 (6-9 22-18) 2. 22-18?! *\n"},
        {"NAGs", type + "1. 26-22 $1 6-10 $14 2. 22-18$2 *"},
        {"; comments", type + "; a remark\n1. 26-22 6-10 ; 6-9 was better\n2. 22-18 *"},
        {"% escape lines", "%pelmo\n" + type + "1. 26-22 6-10\n% 2. 22-17\n2. 22-18 *"},
        {"the standard form with spaces",
         "[GameType \" 29, W, 8, 8, N2, 0\"]\n1. 26-22 6-10 2. 22-18 *"},
        {"the bare number beside Variant",
         "[GameType \"29\"]\n[Variant \"Pelmo\"]\n1. 26-22 6-10 22-18 *"},
        {"Variant alone", "[Variant \"Pelmo\"]\n1. 26-22 6-10 2. 22-18 *"},
        {"the word earlier versions wrote", "[GameType \"Pelmo\"]\n1. 26-22 6-10 2. 22-18 *"},
        {"a tag with blanks inside its brackets",
         "[ GameType \"29,W,8,8,N2,0\" ]\n1. 26-22 6-10 2. 22-18 *"},
        {"the Result tag and the marker agreeing",
         "[Result \"*\"]\n" + type + "1. 26-22 6-10 2. 22-18 *"},
        {"the result of the game in progress as 0-0", type + "1. 26-22 6-10 2. 22-18 0-0"},
        {"a second game after the first",
         type + "1. 26-22 6-10 2. 22-18 *\n\n[GameType \"20\"]\n1. 32-28 *\n"},
        {"a damaged game after the first", type + "1. 26-22 6-10 2. 22-18 *\n\n" + type + "1. 26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const ImportedGame imported = ParsePdn(c.text, PlayOptions{});
            EXPECT_EQ(TurnsOf(imported.Record),
                      (std::vector<std::string>{"26-22", "6-10", "22-18"}));
            EXPECT_EQ(imported.Result, "*");
        } catch (const PdnError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(Pdn, ReadsLatin1AsWellAsUtf8) {
    // "Ján Šťastný" cannot be Latin-1, "Ján Gál" can: the first in UTF-8, the second in the
    // standard's older charset.
    const ImportedGame utf8 = ParsePdn("[GameType \"29,W,8,8,N2,0\"]\n[White \"J\xC3\xA1n "
                                       "\xC5\xA0\xC5\xA5\x61stn\xC3\xBD\"]\n1. 26-22 *",
                                       PlayOptions{});
    EXPECT_EQ(utf8.Tags.White, "Ján Šťastný");
    const ImportedGame latin1 =
        ParsePdn("[GameType \"29,W,8,8,N2,0\"]\n[White \"J\xE1n G\xE1l\"]\n{ \xBB }1. 26-22 *",
                 PlayOptions{});
    EXPECT_EQ(latin1.Tags.White, "Ján Gál");
}

TEST(Pdn, FenNamesTheStartAndReadsBack) {
    const GameSnapshot start = NewGameSnapshot();
    EXPECT_EQ(FormatFen(start), "W:W25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8");
    for (const char* fen :
         {"W:W25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8", "B:WK1,18:B9,K30", "W:W:B3"}) {
        SCOPED_TRACE(fen);
        EXPECT_EQ(FormatFen(ParseFen(fen)), fen);
    }
    EXPECT_EQ(FormatFen(ParseFen(" B : W 18 , 21-23 : B K1 .")), "B:W18,21,22,23:BK1");
    // The side to move has its capture chains ready, as at the start of a turn.
    const GameSnapshot ready = ParseFen("B:W18:B14");
    EXPECT_EQ(ready.Referee.MaxCaptures[Black][1], 1);
    for (const char* bad : {"", "X:W1:B2", "W:W1", "W:W1:W2", "W:W0:B2", "W:W33:B2", "W:W1,1:B2",
                            "W:W1:B1", "W:W1-9:B2", "W:W4-2:B1", "W:Wx:B1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseFen(bad), PdnError);
    }
}

TEST(Pdn, AThirdPartyFenWithoutOurStateStillPlays) {
    const ImportedGame imported = ParsePdn(
        "[GameType \"29,W,8,8,N2,0\"]\n[SetUp \"1\"]\n[FEN \"B:W18,K29:B14\"]\n1... 14x23 *",
        PlayOptions{});
    EXPECT_FALSE(imported.Record.FromInitial());
    EXPECT_EQ(imported.State.Referee.Turn, White);
    EXPECT_EQ(imported.State.Pieces.CountPieces(White, false), 0);
}

// The game's end comes back with it: by the rules (here the last black piece taken), by the
// draw button (only kings left, "1-1", which no step of the record holds), or not at all.
TEST(Pdn, KeepsHowTheGameEnded) {
    const std::string head = "[GameType \"29,W,8,8,N2,0\"]\n[FEN \"W:W18:B14\"]\n";
    const ImportedGame won = ParsePdn(head + "1. 18x9 2-0", PlayOptions{});
    EXPECT_EQ(won.End, PdnEnd::ByRules);
    EXPECT_EQ(won.Result, "2-0");
    EXPECT_EQ(ParsePdn(head + "1. 18x9 1-0", PlayOptions{}).Result, "2-0");

    const std::string kings = "[GameType \"29,W,8,8,N2,0\"]\n[FEN \"W:WK29:BK4\"]\n";
    const ImportedGame drawn = ParsePdn(kings + "1. 29-25 1-1\n", PlayOptions{});
    EXPECT_EQ(drawn.End, PdnEnd::DrawButton);
    EXPECT_EQ(drawn.Result, "1-1");
    EXPECT_EQ(ParsePdn(kings + "1. 29-25 1/2-1/2", PlayOptions{}).End, PdnEnd::DrawButton);
    EXPECT_EQ(ParsePdn(kings + "1. 29-25 *", PlayOptions{}).End, PdnEnd::InPlay);
}

// A lone square ends a chain begun before the record, on the piece that made it; anywhere
// else it would only select a piece, which the record does not hold and so could not write
// back (the PDN fuzzer's find).
TEST(Pdn, ALoneSquareOnlyEndsAChainBegunBeforeTheRecord) {
    RecordReplay chain(ParseFen("W:W22:B18,11"), PlayOptions{});
    ASSERT_TRUE(chain.Play({StepKind::From, *SquareCell(22)}));
    ASSERT_TRUE(chain.Play({StepKind::To, *SquareCell(15), true})); // 15x8 may follow
    GameRecord ended{chain.State(), {{StepKind::Finish, {}}}};
    const std::string text = FormatPdn(ended, PdnTags{}, "*");
    ASSERT_NE(text.find("1. 15 *"), std::string::npos) << text;
    const ImportedGame read = ParsePdn(text, PlayOptions{});
    EXPECT_EQ(read.Record.Steps, ended.Steps);
    EXPECT_EQ(read.State.Referee.Turn, Black);
    EXPECT_EQ(FormatPdn(read.Record, read.Tags, read.Result), text);

    std::string elsewhere = text;
    elsewhere.replace(elsewhere.find("1. 15 *"), 7, "1. 8 *");
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"another square than the chain's", elsewhere},
        {"a piece selected in an open turn", "[Variant\"Pelmo\"][PelmoOpenTurn\"1\"]28 *"},
        {"a piece selected in a finished turn", "[Variant \"Pelmo\"]\n1. 28 *"},
        {"a selection after a turn", "[Variant \"Pelmo\"]\n1. 26-22 8 *"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            ParsePdn(c.text, PlayOptions{});
            ADD_FAILURE() << "accepted";
        } catch (const PdnError& error) {
            EXPECT_NE(std::string(error.what()).find("nie je podľa pravidiel"), std::string::npos)
                << error.what();
        }
    }
}

// The bad-input table: every one is refused with a message for the player.
TEST(Pdn, RefusesWhatIsNoRecordOfOurGame) {
    const std::string head = "[GameType \"29,W,8,8,N2,0\"]\r\n";
    const std::string won = head + "[FEN \"W:W18:B14\"]\r\n";
    const std::string kings = head + "[FEN \"W:WK29:BK4\"]\r\n";
    // White's 12-8 leaves Black's man on 4 without a move.
    const std::string blocked = head + "[FEN \"W:W11,12:B4\"]\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* message; // a part of it
    } cases[] = {
        {"empty", "", "žiadny záznam"},
        {"blanks", " \r\n\t\r\n", "žiadny záznam"},
        {"only comments", "; nothing\r\n% here\r\n", "žiadny záznam"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "nie je textový"},
        {"huge", head + std::string(MaxPdnFileSize, ' '), "príliš veľký"},
        {"truncated tag", "[GameType \"Pel", "neúplný"},
        {"tag without bracket", "[GameType \"Pelmo\"\r\n1. 26-22", "neúplný"},
        {"no termination marker", head + "1. 26-22 6-10", "neúplný"},
        {"cut between two turns", head + "1. 26-22 6-10 2.", "neúplný"},
        {"cut in the marker", head + "1. 26-22 6-10 1-", "neúplný"},
        {"cut in a move that reads as a draw",
         "[Result \"1-1\"]\r\n" + head + "[FEN \"W:WK1:BK32\"]\r\n1. 1-1", "neúplný"},
        {"tags only", head, "neúplný"},
        {"a game without marker before the next", head + "1. 26-22\r\n" + head + "1. 26-22 *",
         "neúplný"},
        {"open comment", head + "1. 26-22 {a comment *", "neúplný"},
        {"open alternative", head + "1. 26-22 (6-10 *", "neúplný"},
        {"other variant", "[GameType \"20\"]\r\n1. 32-28 *", "inej hre"},
        {"other variant in the standard form", "[GameType \"25,W,8,8,A0,0\"]\r\n1. c3-d4 *",
         "inej hre"},
        {"the bare number without Variant", "[GameType \"29\"]\r\n1. 26-22 *", "inej hre"},
        {"no variant", "[Event \"x\"]\r\n1. 26-22 *", "inej hre"},
        {"bad start", head + "[FEN \"W:W1\"]\r\n*", "Počiatočná pozícia"},
        {"start disagreeing with our state", head + "[FEN \"W:W25:B1\"]\r\n[PelmoState \"x\"]\r\n*",
         "Počiatočná pozícia"},
        {"unreadable turn", head + "1. 26/22 *", "Ťah 1. bieleho „26/22“ sa nedá prečítať"},
        {"a half-written turn", head + "1. 26-22 6- *", "Ťah 1. čierneho „6-“ sa nedá prečítať"},
        {"not UTF-8 nor a move", head + "1. 26-22 \xff\xfe *", "Ťah 1. čierneho „ÿþ“"},
        {"a huff command that names no square", head + "1. 26-22 {[%huff x]} 6-10 *",
         "Ťah 1. čierneho „hx“ sa nedá prečítať"},
        {"illegal turn", head + "1. 26-21 *", "Ťah 1. bieleho „26-21“ nie je podľa pravidiel"},
        {"a plain move as a capture", head + "1. 26x22 *", "„26x22“ nie je podľa"},
        {"Black's piece first", head + "1. 6-10 *", "Ťah 1. bieleho „6-10“"},
        {"second turn", head + "1. 26-22 6-10 2. 22-18 10-17 *", "Ťah 2. čierneho „10-17“"},
        {"a huff not offered", head + "1. {[%huff 6]} 26-22 *", "„h6 26-22“ nie je podľa"},
        {"a huff not offered, the old form", head + "1. h6 26-22 *", "„h6 26-22“ nie je podľa"},
        {"a turn of a huff alone", head + "1. 26-22 6-10 2. h10 22-18 *", "nie je podľa"},
        {"a turn after the end", won + "1. 18x9 6-10 2-0",
         "Ťah 1. čierneho „6-10“ nasleduje po konci hry"},
        {"the Result tag against the marker", "[Result \"2-0\"]\r\n" + head + "1. 26-22 *",
         "Výsledok v značke Result (2-0) sa líši od výsledku na konci záznamu (*)"},
        {"a result for a game that goes on", head + "1. 26-22 2-0",
         "Výsledok záznamu 2-0 nesúhlasí s koncom hry: podľa pravidiel hra ešte neskončila (*)"},
        {"a draw with men on the board", head + "1. 26-22 1-1\r\n",
         "Výsledok záznamu 1-1 nesúhlasí"},
        {"an ended game in progress", won + "1. 18x9 *",
         "Výsledok záznamu * nesúhlasí s koncom hry: podľa pravidiel hra skončila výsledkom 2-0"},
        {"the loser as the winner", won + "1. 18x9 0-2", "skončila výsledkom 2-0"},
        {"a draw the button could not make", kings + "1. 29-25 2-0", "ešte neskončila"},
        {"a side without a move under the other setting", blocked + "1. 12-8 2-0",
         "skončila výsledkom 1-1.\r\nHra bola hraná s iným nastavením „Ak nie je možný ťah...“"},
    };
    PlayOptions rules;
    rules.NoMoveIsDraw = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParsePdn(c.text, rules);
            ADD_FAILURE() << "accepted";
        } catch (const PdnError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A record cut after any byte before its termination marker is refused; cut after it, the
// whole game is there.
TEST(Pdn, RefusesARecordCutAnywhere) {
    const PlayOptions draw{.NoMoveIsDraw = true};
    for (const auto& [record, rules] :
         {std::pair{kOldOpened, PlayOptions{}}, std::pair{kOldHuffs, draw}}) {
        const ImportedGame game = ParsePdn(record, rules);
        const std::string text = FormatPdn(game.Record, game.Tags, game.Result);
        const std::size_t whole = text.rfind(game.Result) + game.Result.size();
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            SCOPED_TRACE(text.substr(0, cut));
            if (cut < whole) {
                EXPECT_THROW(ParsePdn(text.substr(0, cut), rules), PdnError);
            } else {
                EXPECT_EQ(ParsePdn(text.substr(0, cut), rules).Record.Steps, game.Record.Steps);
            }
        }
    }
}

// A file of several games lists them all with their tags, each either read or refused with
// its reason: a damaged game (no termination marker, a tag, comment or alternative line left
// open) reaches to the next game's tags and is the only one refused; another variant's game
// is named so even when it does not say it is one, by squares past our 32, squares named by
// letters, a 10 x 10 position or a first move no white man of a new game can make.
TEST(Pdn, ReadsEveryCompleteGameOfAFileAndRefusesOnlyTheOthers) {
    const std::string ours = "[GameType \"29,W,8,8,N2,0\"]\n";
    const std::string anna = "[White \"Anna\"]\n" + ours + "1. 26-22 *\n\n";
    const std::string cyril = "[White \"Cyril\"]\n" + ours + "[FEN \"W:W18:B14\"]\n1. 18x9 2-0\n";
    const std::string noMarker = "[White \"Dana\"]\n[Result \"*\"]\n" + ours + "1. 26-22 6-10\n\n";
    const std::string openComment = "[White \"Emil\"]\n" + ours + "1. 26-22 {a remark\n";
    const std::string strayParen = "[White \"Fero\"]\n" + ours + "1. 26-22 ) 6-10 *\n\n";
    const std::string brokenTag =
        "[White \"Gita\"]\n[Event \"The \"big\" match\"]\n" + ours + "1. 26-22 *\n\n";
    const std::string marked = "[White \"Hana\"]\n[GameType \"20\"]\n1. 32-28 *\n\n";
    const std::string markedCut = "[White \"Ivan\"]\n[GameType \"20\"]\n1. 32-28\n\n";
    const std::string tenByTen = "[White \"Jana\"]\n1. 32-28 19-23 2. 38-32\n\n";
    const std::string tenByTenAtEnd = "[White \"Karol\"]\n1. 33-28 18-23 1-1";
    const std::string letters = "[White \"Lea\"]\n1. c3-d4 f6-g5 2. b2-c3\n\n";
    const std::string english = "[White \"Milan\"]\n1. 11-15 23-19 2. 8-11\n\n";
    const std::string bigBoard = "[White \"Nora\"]\n[FEN \"W:W31-50:B1-20\"]\n1. 31-27\n\n";
    const char* const read = nullptr;
    const char* const damaged = "neúplný alebo poškodený";
    const char* const foreign = "inej hre";
    const struct {
        const char* name;
        std::vector<std::string> games;
        std::vector<const char*> outcomes; // read, or a part of the refusal
    } cases[] = {
        {"a game without its marker last", {anna, cyril, noMarker}, {read, read, damaged}},
        {"a game without its marker first", {noMarker, anna, cyril}, {damaged, read, read}},
        {"a game without its marker between", {anna, noMarker, cyril}, {read, damaged, read}},
        {"two damaged games in a row",
         {anna, noMarker, noMarker, cyril},
         {read, damaged, damaged, read}},
        {"a comment left open at the end", {anna, cyril, openComment}, {read, read, damaged}},
        {"a stray parenthesis and a broken tag",
         {anna, strayParen, brokenTag, cyril},
         {read, damaged, damaged, read}},
        {"another variant's game, whole or cut, that says so",
         {anna, marked, markedCut, cyril},
         {read, foreign, foreign, read}},
        {"other variants' games cut short that do not say so",
         {anna, tenByTen, letters, english, bigBoard, cyril},
         {read, foreign, foreign, foreign, foreign, read}},
        {"another variant's game cut at the very end", {anna, tenByTenAtEnd}, {read, foreign}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& game : c.games) {
            text += game;
        }
        const std::vector<PdnGameEntry> games = ParsePdnGames(text, PlayOptions{});
        ASSERT_EQ(games.size(), c.outcomes.size()) << text;
        for (std::size_t g = 0; g < games.size(); ++g) {
            SCOPED_TRACE(g);
            const PdnGameEntry& entry = games[g];
            // Every game keeps its own tags, a damaged one's as far as they read.
            const std::string white = c.games[g].substr(8, c.games[g].find('"', 8) - 8);
            EXPECT_EQ(entry.Tags.White, white);
            EXPECT_EQ(entry.Game.has_value(), c.outcomes[g] == read) << entry.Refusal;
            EXPECT_EQ(entry.Refusal.empty(), c.outcomes[g] == read);
            if (c.outcomes[g] != read) {
                EXPECT_NE(entry.Refusal.find(c.outcomes[g]), std::string::npos) << entry.Refusal;
            }
        }
    }

    const std::vector<PdnGameEntry> games = ParsePdnGames(anna + noMarker + cyril, PlayOptions{});
    ASSERT_TRUE(games[0].Game.has_value());
    EXPECT_EQ(games[0].Game->Record.Steps.size(), 3u);
    EXPECT_EQ(games[1].Result, "*"); // the damaged game's Result tag
    EXPECT_EQ(games[2].Result, "2-0");
    ASSERT_TRUE(games[2].Game.has_value());
    EXPECT_EQ(games[2].Game->End, PdnEnd::ByRules);
}

// A collection of 97 games, one of them without its marker: the other 96 read, each as
// itself.
TEST(Pdn, ACollectionKeepsEveryGameButTheDamagedOne) {
    std::string text;
    for (int g = 0; g < 97; ++g) {
        text += "[Round \"" + std::to_string(g) + "\"]\n[White \"" + std::to_string(g) +
                "\"]\n[GameType \"29,W,8,8,N2,0\"]\n1. 26-22 6-10 2. 22-18" +
                (g == 50 ? "\n\n" : " *\n\n");
    }
    const std::vector<PdnGameEntry> games = ParsePdnGames(text, PlayOptions{});
    ASSERT_EQ(games.size(), 97u);
    for (std::size_t g = 0; g < games.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(games[g].Tags.White, std::to_string(g));
        EXPECT_EQ(games[g].Game.has_value(), g != 50);
    }
}

class PdnFileTest : public testing::TempFolderTest {};

TEST_F(PdnFileTest, ReadsAtMostTheLimitAndWritesWhole) {
    {
        std::ofstream huge("huge.pdn", std::ios::binary);
        huge << "[GameType \"Pelmo\"]\n" << std::string(MaxPdnFileSize, ' ') << "*";
    }
    EXPECT_THROW(ReadPdnFile("huge.pdn", PlayOptions{}), PdnError);
    EXPECT_THROW(ReadPdnFile("missing.pdn", PlayOptions{}), PdnError);
    std::filesystem::create_directory("folder.pdn");
    EXPECT_THROW(ReadPdnFile("folder.pdn", PlayOptions{}), PdnError);
    EXPECT_THROW(WritePdnFile("folder.pdn", kTwoTurns), TextFileError);

    WritePdnFile("game.pdn", kTwoTurns);
    EXPECT_EQ(ReadPdnFile("game.pdn", PlayOptions{}).Record.Steps.size(), 6u);
}

// Export then import is the identity: the same saved game byte for byte, the same record,
// the same file. Random games through the real handlers, some stopped in the middle of a
// turn, some started from a position that was opened rather than a new game.
TEST(Pdn, RandomGamesRoundTrip) {
    testing::RandomPlayer player(20261215);
    int finished = 0, opened = 0, open = 0, drawn = 0;
    for (int g = 0; g < PELMO_RECORD_GAMES; ++g) {
        SCOPED_TRACE(g);
        KeptGame kept;
        kept.rules.NoMoveIsDraw = player.Chance(2);
        const int openAt = player.Chance(4) ? player.Below(40) : -1;
        const int stopAt = player.Chance(3) ? player.Below(120) : 100000;
        bool drawPressed = false;
        for (int n = 0; n < stopAt && !kept.game.Referee.GameOver; ++n) {
            // With only kings left, the players sometimes agree on a draw.
            if (kept.ui.ButtonEnabled(Button::Draw) && player.Chance(8)) {
                kept.keeper.Act([&] { kept.game.SpeedButton1Click(); });
                drawPressed = true;
                break;
            }
            if (n == openAt) {
                kept.Reopen();
                ++opened;
            }
            if (!kept.PlayNext(player)) {
                break;
            }
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        finished += kept.game.Referee.GameOver;
        drawn += drawPressed;
        const GameRecord& record = kept.keeper.Journal.Record;
        const std::vector<RecordedTurn> turns = SplitTurns(record);
        open += !turns.empty() && !turns.back().Finished && !kept.game.Referee.GameOver;

        const std::string text = FormatPdn(record, PdnTags{}, PdnResult(kept.game));
        ImportedGame imported;
        try {
            imported = ParsePdn(text, kept.rules);
        } catch (const PdnError& error) {
            FAIL() << error.what() << "\n" << text;
        }
        ASSERT_EQ(FormatSavedGame(imported.State.Pieces, imported.State.Referee,
                                  imported.State.HuffButtonEnabled),
                  FormatSavedGame(kept.game))
            << text;
        ASSERT_EQ(imported.Record.Steps, record.Steps) << text;
        const PdnEnd end = drawPressed                  ? PdnEnd::DrawButton
                           : kept.game.Referee.GameOver ? PdnEnd::ByRules
                                                        : PdnEnd::InPlay;
        ASSERT_EQ(imported.End, end) << text;
        ASSERT_EQ(FormatPdn(imported.Record, imported.Tags, imported.Result), text);
    }
    // The paths above must all have been taken, or the round trip proves little.
    EXPECT_GT(finished, PELMO_RECORD_GAMES / 4);
    EXPECT_GT(opened, 0);
    EXPECT_GT(open, 0);
    EXPECT_GT(drawn, 0);
}

// A game ended in the middle of a turn comes back from its record as it stood: the same side
// to move, the same turn open, the same position and the same end. Random games, animated or
// not, some opened part-way, end while the turn is open: by the draw button (sometimes while
// a man still glides onto its crown, sometimes with the still-lit finish button pressed after
// it), or left in play.
TEST(Pdn, GamesEndedInTheMiddleOfATurnComeBackAsTheyStood) {
    testing::RandomPlayer player(20270104);
    int drawn = 0, gliding = 0, finishedAfter = 0, left = 0;
    for (int g = 0; g < PELMO_RECORD_GAMES; ++g) {
        SCOPED_TRACE(g);
        KeptGame kept;
        kept.rules.NoMoveIsDraw = player.Chance(2);
        kept.rules.Animations = player.Chance(2);
        const int openAt = player.Chance(4) ? player.Below(60) : -1;
        const int stopAt = player.Chance(4) ? player.Below(200) : 100000;
        const GameRecord& record = kept.keeper.Journal.Record;
        bool drawPressed = false;
        bool finishedAfterDraw = false;
        for (int n = 0; n < 600 && !kept.game.Referee.GameOver; ++n) {
            const bool midTurn = !AtTurnStart(record);
            if (midTurn && kept.ui.ButtonEnabled(Button::Draw) && player.Chance(2)) {
                gliding += kept.game.Pieces.AnimColor != 0;
                kept.keeper.Act([&] { kept.game.SpeedButton1Click(); });
                drawPressed = true;
                if (kept.ui.ButtonEnabled(Button::FinishMove) && player.Chance(4)) {
                    kept.keeper.Act([&] { kept.game.SpeedButton2Click(); });
                    finishedAfterDraw = true;
                }
                break;
            }
            if (midTurn && n >= stopAt) {
                ++left;
                break;
            }
            if (n == openAt) {
                kept.Reopen();
            }
            if (kept.ui.timerEnabled && player.Chance(2)) {
                kept.keeper.Act([&] { kept.game.Timer1Timer(); });
            }
            if (!kept.PlayNext(player)) {
                break;
            }
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        if (!drawPressed && (kept.game.Referee.GameOver || AtTurnStart(record))) {
            continue; // ended by the rules or between turns: the other test's ground
        }
        drawn += drawPressed;
        finishedAfter += finishedAfterDraw;

        const std::string text = FormatPdn(record, PdnTags{}, PdnResult(kept.game));
        const bool open = !SplitTurns(record).empty() && !SplitTurns(record).back().Finished;
        EXPECT_EQ(text.find("[PelmoOpenTurn \"1\"]") != std::string::npos, open) << text;
        ImportedGame imported;
        try {
            imported = ParsePdn(text, kept.rules);
        } catch (const PdnError& error) {
            FAIL() << error.what() << "\n" << text;
        }
        // The window's glide ends a moment later; the record's replay crowns at once.
        const TFigurky after = kept.game.PositionAfterGlide();
        // A turn finished after the draw lit the huff button in the replay, which knows
        // nothing of the draw; in the game that ended it stays off. Nothing else differs.
        const bool huffButton = finishedAfterDraw ? imported.State.HuffButtonEnabled
                                                  : kept.ui.ButtonEnabled(Button::Huff);
        ASSERT_EQ(imported.State.Referee.Turn, kept.game.Referee.Turn) << text;
        ASSERT_EQ(imported.State.Referee.ChainActive, kept.game.Referee.ChainActive) << text;
        ASSERT_EQ(FormatSavedGame(imported.State.Pieces, imported.State.Referee,
                                  imported.State.HuffButtonEnabled),
                  FormatSavedGame(after, kept.game.Referee, huffButton))
            << text;
        ASSERT_EQ(imported.Record.Steps, record.Steps) << text;
        ASSERT_EQ(imported.End, drawPressed ? PdnEnd::DrawButton : PdnEnd::InPlay) << text;
        ASSERT_EQ(imported.Result, drawPressed ? "1-1" : "*") << text;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(gliding, 0);
    EXPECT_GT(finishedAfter, 0);
    EXPECT_GT(left, 0);
}

} // namespace
} // namespace pelmo
