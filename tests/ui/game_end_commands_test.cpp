// Hra → Vzdať sa and Hra → Ponúknuť remízu in the window: the person's side resigns, the other
// person answers a draw offered, the computer takes one only when it is not winning, and the
// game ended so refuses moves, comes back with undo and is told as ended once.

#include "support/positions.h"
#include "ui/computer/game_end_commands.h"
#include "ui/desktop/message_place.h"
#include "window_fixture.h"

#include <QAction>

namespace pelmo::testing {
namespace {

class GameEndCommandsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1;
    }

    TForm1& Form() {
        TForm1& form = ShowForm();
        form.Controller().GameEnded = [this] { ++ends_; };
        return form;
    }

    // Puts a position on the board, `turn` to move, as the start of that turn finds it.
    void SetPosition(const char* pieces, int turn) {
        const TFigurky set = ParsePosition(pieces);
        TRozhodca referee;
        referee.Turn = turn;
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[turn][i] = set.LongestCapture(turn, i);
        }
        form_->Controller().SetUpPosition(set, referee);
    }

    const TRozhodca& Referee() { return form_->Controller().Game().Referee; }

    int ends_ = 0;
};

TEST_F(GameEndCommandsTest, TheSideToMoveResignsAndUndoTakesItBack) {
    TForm1& form = Form();
    PlayFourTurns();
    form.Menu().Item(MenuRole::Resign)->trigger();
    EXPECT_TRUE(Referee().GameOver);
    EXPECT_EQ(Referee().EndedBy, PlayersEnd::Resignation);
    EXPECT_EQ(Referee().Loser, White); // White was to move after four turns
    EXPECT_EQ(messages_.back(), "Biely sa vzdal. Vyhral Čierny");
    EXPECT_EQ(ends_, 1);
    const std::size_t steps = form.Controller().Record().Steps.size();
    ClickCell(1, 6);
    ClickCell(0, 5);
    EXPECT_EQ(form.Controller().Record().Steps.size(), steps); // refused
    EXPECT_FALSE(form.Menu().Item(MenuRole::Resign)->isEnabled());
    EXPECT_FALSE(form.Menu().Item(MenuRole::OfferDraw)->isEnabled());
    form.GameEnd().Resign(); // over already: nothing
    EXPECT_EQ(ends_, 1);

    form.Controller().Undo();
    EXPECT_TRUE(form.Menu().Item(MenuRole::Resign)->isEnabled());
    EXPECT_FALSE(Referee().GameOver);
    EXPECT_EQ(form.Controller().Record().Steps.size(), steps);
    form.Controller().Redo();
    EXPECT_TRUE(Referee().GameOver);
    EXPECT_EQ(ends_, 1); // redone, the end is not news
}

TEST_F(GameEndCommandsTest, TheOtherPersonAnswersADrawOffered) {
    TForm1& form = Form();
    std::vector<QString> questions;
    bool answer = false;
    form.GameEnd().AskOpponent = [&](const QString& question) {
        questions.push_back(question);
        return answer;
    };
    form.Menu().Item(MenuRole::OfferDraw)->trigger();
    EXPECT_FALSE(Referee().GameOver);
    answer = true;
    form.Menu().Item(MenuRole::OfferDraw)->trigger();
    EXPECT_TRUE(Referee().GameOver);
    EXPECT_EQ(Referee().EndedBy, PlayersEnd::DrawAgreement);
    EXPECT_EQ(messages_.back(), "Remíza dohodou");
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_EQ(questions[0], QString::fromUtf8("Biely ponúka remízu. Prijímate ju?"));
    EXPECT_EQ(ends_, 1);
}

TEST_F(GameEndCommandsTest, TheComputerTakesADrawOnlyWhenItIsNotWinning) {
    const struct {
        const char* name;
        const char* pieces;
        bool accepts;
    } cases[] = {
        {"even", "W M 0 5; B M 7 2", true},
        {"lost for the computer", "W K 1 4; W K 3 6; W K 5 2; B M 6 1", true},
        {"won for the computer", "B K 1 4; B K 3 4; B K 5 2; W M 6 7", false},
    };
    TForm1& form = Form();
    form.Computer().SetLevel(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.Computer().SetSide(0);
        form.Controller().NewGame();
        SetPosition(c.pieces, White);
        form.Computer().SetSide(Black); // White, the person, is to move
        form.Menu().Item(MenuRole::OfferDraw)->trigger();
        EXPECT_EQ(Referee().GameOver, c.accepts);
        const MessagePlace::Message* said = form.Messages().Shown();
        EXPECT_EQ(said != nullptr && said->Text == QString::fromUtf8("Počítač remízu odmieta."),
                  !c.accepts);
        form.Messages().Clear(MessagePlace::Topic::Verdict);
    }
}

} // namespace
} // namespace pelmo::testing
