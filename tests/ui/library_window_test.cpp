// "Moje hry" in the window: a resigned game, a draw agreed and a game won on the board are each
// kept as they end, listed with their results, filtered and counted in the player's record;
// one opens ended in the move list, exports as kept, and goes after a question; a damaged
// library is said once in the message place.

#include "persistence/game_library.h"
#include "support/positions.h"
#include "ui/computer/game_end_commands.h"
#include "ui/computer/library_window.h"
#include "ui/desktop/message_place.h"
#include "ui/records/move_list_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QTableWidget>
#include <fstream>
#include <sstream>

namespace pelmo::testing {
namespace {

class LibraryWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1;
    }

    LibraryWindow& Library() { return form_->Library(); }

    TForm1& Form() {
        TForm1& form = ShowForm();
        Library().Folder = QDir::current().filePath("data");
        Library().Kept = [this] { ++kept_; };
        form.GameEnd().AskOpponent = [](const QString&) { return true; };
        return form;
    }

    // Ends a game by the menu's item and waits until it is kept.
    void EndBy(MenuRole role) {
        const int before = kept_;
        PlayFourTurns();
        form_->Menu().Item(role)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept_ > before; }, 10000));
        form_->Controller().NewGame();
    }

    // White's man takes Black's last piece.
    void WinOnTheBoard() {
        const int before = kept_;
        TRozhodca referee;
        referee.Turn = White;
        const TFigurky pieces = ParsePosition("W M 2 5; B M 3 4");
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[White][i] = pieces.LongestCapture(White, i);
        }
        form_->Controller().SetUpPosition(pieces, referee);
        ClickCell(2, 5);
        ClickCell(4, 3);
        ASSERT_TRUE(form_->Controller().Game().Referee.GameOver);
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept_ > before; }, 10000));
        form_->Controller().NewGame();
    }

    std::vector<QString> Results() {
        std::vector<QString> results;
        for (int row = 0; row < Library().RowCount(); ++row) {
            results.push_back(Library().CellText(row, 2));
        }
        return results;
    }

    int kept_ = 0;
};

TEST_F(LibraryWindowTest, EveryEndIsKeptListedAndCounted) {
    TForm1& form = Form();
    EndBy(MenuRole::Resign);    // White to move resigns: 0-2
    EndBy(MenuRole::OfferDraw); // accepted: 1-1
    WinOnTheBoard();            // 2-0
    form.Menu().Item(MenuRole::Library)->trigger();
    ASSERT_TRUE(Library().isVisible());
    ASSERT_EQ(Library().Games().size(), 3U);
    // Between people the player is White, at the bottom of the board.
    std::vector<QString> results = Results();
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results,
              (std::vector<QString>{"0-2 prehra vzdaním", "1-1 remíza dohodou", "2-0 výhra"}));
    EXPECT_EQ(Library().CellText(0, 1), QString::fromUtf8("Biely – Čierny"));
    EXPECT_EQ(Library().RecordText(), QString::fromUtf8("Ľudia: výhry 1, remízy 1, prehry 1"));

    Library().SetFilter(-1, GameOutcome::Loss);
    EXPECT_EQ(Results(), (std::vector<QString>{"0-2 prehra vzdaním"}));
    Library().SetFilter(3, std::nullopt); // no games against a level
    EXPECT_EQ(Library().RowCount(), 0);
    Library().SetFilter(0, std::nullopt);
    EXPECT_EQ(Library().RowCount(), 3);

    // The turns column sorts as numbers.
    Library().Table()->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(Library().CellText(0, 3), "1");
    EXPECT_EQ(Library().CellText(2, 3), "4");
}

TEST_F(LibraryWindowTest, AGameOpensEndedExportsAsKeptAndGoesAfterAQuestion) {
    TForm1& form = Form();
    EndBy(MenuRole::Resign);
    form.Menu().Item(MenuRole::Library)->trigger();
    ASSERT_EQ(Library().RowCount(), 1);
    Library().SelectRow(0);

    Library().OpenSelected();
    const TRozhodca& referee = form.Controller().Game().Referee;
    EXPECT_TRUE(referee.GameOver);
    EXPECT_EQ(referee.EndedBy, PlayersEnd::Resignation);
    EXPECT_EQ(form.Controller().Record().Steps.size(), 12U);
    ASSERT_NE(form.Records().MoveList(), nullptr);
    EXPECT_TRUE(form.Records().MoveList()->isVisible());
    EXPECT_EQ(kept_, 1); // opened ended, it is not kept again

    const std::string exported = QDir::current().filePath("exported.pdn").toStdString();
    form.Records().RunRecordDialog = [&](bool) { return std::optional<std::string>(exported); };
    Library().SelectRow(0);
    Library().ExportSelected();
    std::ifstream file(exported, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), Library().Games().front().Text);

    bool answer = false;
    Library().AskToDelete = [&](const QString&) { return answer; };
    Library().SelectRow(0);
    Library().DeleteSelected();
    EXPECT_EQ(Library().RowCount(), 1);
    answer = true;
    Library().SelectRow(0);
    Library().DeleteSelected();
    EXPECT_EQ(Library().RowCount(), 0);
    EXPECT_TRUE(ReadGameLibrary(QDir::current().filePath("data").toStdString()).Games.empty());
}

TEST_F(LibraryWindowTest, ADamagedLibraryIsSaidOnceAndTheRestListed) {
    TForm1& form = Form();
    EndBy(MenuRole::Resign);
    const std::string path = QDir::current().filePath("data/moje_hry.pdn").toStdString();
    {
        std::ofstream damaged(path, std::ios::binary | std::ios::app);
        damaged << "[Event \"Pelmo\"]\r\n[GameType \"29,W,8,8,N2,0\"]\r\n1. 22-18 {cut";
    }
    form.Menu().Item(MenuRole::Library)->trigger();
    EXPECT_EQ(Library().RowCount(), 1);
    ASSERT_EQ(form.Messages().ShownTopic(), MessagePlace::Topic::Failure);
    EXPECT_TRUE(form.Messages().Shown()->Text.startsWith(
        QString::fromUtf8("Súbor s Mojimi hrami bol poškodený")));
    form.Messages().Clear(MessagePlace::Topic::Failure);
    Library().Refresh();
    EXPECT_EQ(form.Messages().Shown(), nullptr);
}

// The player's record: each level and people, the current streak, and a level beaten three
// times in a row says so with the next to try.
TEST_F(LibraryWindowTest, TheRecordCountsEachOpponentWithItsStreakAndAdvice) {
    Form();
    const std::filesystem::path folder = QDir::current().filePath("data").toStdString();
    const auto add = [&](int level, const char* result) {
        FinishedGame game;
        game.Result = result;
        game.Ending = std::string(result) == "1-1" ? GameEnding::DrawAgreed : GameEnding::Resigned;
        game.ComputerSide = level != 0 ? Black : 0;
        game.ComputerLevel = level;
        ASSERT_FALSE(AddToGameLibrary(folder, game).has_value());
    };
    add(2, "0-2");
    add(2, "2-0");
    add(2, "2-0");
    add(2, "2-0");
    add(0, "1-1");
    add(0, "1-1");
    add(5, "0-2");
    Library().Refresh();
    EXPECT_EQ(
        Library().RecordText(),
        QString::fromUtf8("Mierne pokročilý: výhry 3, remízy 0, prehry 1 (posledné 3: výhry)\n"
                          "Veľmajster: výhry 0, remízy 0, prehry 1\n"
                          "Ľudia: výhry 0, remízy 2, prehry 0 (posledné 2: remízy)\n"
                          "Úroveň Mierne pokročilý ste porazili trikrát za sebou. "
                          "Skúste silnejšiu: Pokročilý."));
    Library().SetFilter(2, GameOutcome::Win);
    EXPECT_EQ(Library().RowCount(), 3);
    // Against the strongest level there is none stronger to suggest.
    add(5, "2-0");
    add(5, "2-0");
    add(5, "2-0");
    Library().Refresh();
    EXPECT_TRUE(Library().RecordText().endsWith(QString::fromUtf8(
        "Úroveň Veľmajster ste porazili trikrát za sebou. Silnejšiu úroveň počítač nemá.")));
}

TEST_F(LibraryWindowTest, WithoutAFolderNothingIsKept) {
    ShowForm();
    ASSERT_TRUE(Library().Folder.isEmpty());
    PlayFourTurns();
    form_->Menu().Item(MenuRole::Resign)->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists("data/moje_hry.pdn"));
}

} // namespace
} // namespace pelmo::testing
