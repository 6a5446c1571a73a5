#include "pdn.h"

#include "core/game_clock.h"
#include "core/notation.h"
#include "core/record_replay.h"
#include "core/translatable.h"
#include "pdn_text.h"
#include "saved_game.h"
#include "text_file.h"

#include <algorithm>

namespace pelmo {

namespace {

const char* const VariantMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Záznam patrí inej hre, nie hre Pelmo.");
const char* const StartMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Počiatočná pozícia záznamu sa nedá prečítať.");

// Our own tags: the full start state (a saved game's lines joined by commas, spread over
// PelmoState, PelmoState2, ... so that every line stays short) and the mark of a last turn
// the player had not yet ended.
const char* const StateTag = "PelmoState";
const char* const OpenTurnTag = "PelmoOpenTurn";
// The GameType files of earlier versions hold.
const char* const OldGameType = "Pelmo";

// The export format's line width; tags are kept within it too.
constexpr std::size_t kLineWidth = 79;

std::string Quoted(std::string_view value) {
    std::string text = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

void WriteTag(std::string& text, std::string_view name, std::string_view value) {
    text += '[';
    text += name;
    text += ' ';
    text += Quoted(value);
    text += "]\r\n";
}

// "1-0" and the rest of the chess-style results other programs write, in our words; "0-0"
// (no result known) counts as a game without a verdict.
std::string OurResult(std::string_view result) {
    if (result == "1-0") {
        return "2-0";
    }
    if (result == "0-1") {
        return "0-2";
    }
    if (result == "1/2-1/2") {
        return "1-1";
    }
    if (result == "0-0") {
        return "*";
    }
    return std::string(result);
}

std::string ResultOfWinner(int winner) {
    switch (winner) {
    case White:
        return "2-0";
    case Black:
        return "0-2";
    default:
        return "1-1";
    }
}

std::string WithoutBlanks(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            kept += c;
        }
    }
    return kept;
}

// Our rules are named by GameType (our full form, or the word earlier versions wrote), or by
// Variant beside GameType's bare number or without GameType.
bool IsOurGame(const PdnGameText& pdn) {
    const std::string* gameType = FindPdnTag(pdn, "GameType");
    const std::string* variant = FindPdnTag(pdn, "Variant");
    const bool variantSaysSo = variant != nullptr && *variant == PdnVariant;
    if (gameType == nullptr) {
        return variantSaysSo;
    }
    const std::string type = WithoutBlanks(*gameType);
    if (type == OldGameType || type == PdnGameType) {
        return true;
    }
    const std::string_view number = std::string_view(PdnGameType).substr(0, 2);
    return type == number && variantSaysSo;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A square as another board names it: a number past our 32 (a 10 x 10 board has 50), or a
// letter and a digit, as the algebraic notation of Russian or Brazilian draughts has it.
bool IsForeignSquare(std::string_view square) {
    if (!square.empty() && std::all_of(square.begin(), square.end(), IsDigit)) {
        return square.size() > 2 || std::stoi(std::string(square)) > 32;
    }
    return square.size() >= 2 && square[0] >= 'a' && square[0] <= 'l' && IsDigit(square[1]);
}

bool IsForeignMove(std::string_view token) {
    if (ParseHuff(token) != 0) {
        return false;
    }
    std::size_t start = 0;
    for (std::size_t at = 0; at <= token.size(); ++at) {
        if (at == token.size() || token[at] == '-' || token[at] == 'x' || token[at] == ':') {
            if (IsForeignSquare(token.substr(start, at - start))) {
                return true;
            }
            start = at + 1;
        }
    }
    return false;
}

// A number past our 32 squares anywhere in the position.
bool IsForeignFen(std::string_view fen) {
    int number = 0;
    for (const char c : fen) {
        number = IsDigit(c) ? std::min(number * 10 + (c - '0'), 1000) : 0;
        if (number > 32) {
            return true;
        }
    }
    return false;
}

// A game that does not name our rules but shows another variant's all the same, so that its
// refusal says whose game it is rather than that it is damaged: another GameType or Variant,
// a square our board does not have, or a first move from a new game that no white man of
// ours could make (English checkers, say, where Black moves first from squares 9 to 12).
bool LooksForeign(const PdnGameText& pdn) {
    if (IsOurGame(pdn)) {
        return false;
    }
    if (FindPdnTag(pdn, "GameType") != nullptr || FindPdnTag(pdn, "Variant") != nullptr) {
        return true;
    }
    const std::string* fen = FindPdnTag(pdn, "FEN");
    if ((fen != nullptr && IsForeignFen(*fen)) ||
        std::any_of(pdn.Tokens.begin(), pdn.Tokens.end(), IsForeignMove)) {
        return true;
    }
    const auto move = std::find_if(pdn.Tokens.begin(), pdn.Tokens.end(),
                                   [](const std::string& token) { return ParseHuff(token) == 0; });
    if (fen != nullptr || FindPdnTag(pdn, StateTag) != nullptr || move == pdn.Tokens.end()) {
        return false;
    }
    const std::optional<ParsedTurn> first = ParseMove(*move);
    if (!first) {
        return false;
    }
    const Cell from = *SquareCell(first->Squares.front());
    return NewGameSnapshot().Pieces.ColorAt(from.X, from.Y) != White;
}

GameSnapshot ParseStateTag(std::string_view value) {
    std::string lines;
    for (const char c : value) {
        if (c == ',') {
            lines += "\r\n";
        } else {
            lines += c;
        }
    }
    try {
        GameSnapshot state = ParseSavedGame(lines);
        if (!state.Pieces.IsSound()) {
            throw PdnError(StartMessage);
        }
        return state;
    } catch (const TextFileError&) {
        throw PdnError(StartMessage);
    }
}

std::string StateTagValue(const GameSnapshot& state) {
    std::string text = FormatSavedGame(state);
    std::string value;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        value += c == '\n' ? ',' : c;
    }
    if (!value.empty() && value.back() == ',') {
        value.pop_back();
    }
    return value;
}

std::string StateTagName(std::size_t part) {
    return part == 0 ? StateTag : StateTag + std::to_string(part + 1);
}

// The state's tags, each line within the line width: cut at commas, which the reader puts
// back between the parts.
void WriteStateTags(std::string& text, const GameSnapshot& state) {
    const std::string value = StateTagValue(state);
    std::size_t part = 0;
    std::size_t start = 0;
    while (start < value.size()) {
        const std::size_t room = kLineWidth - StateTagName(part).size() - 5; // [, ␠, "", ]
        std::size_t end = value.size();
        if (end - start > room) {
            end = value.rfind(',', start + room);
            end = end == std::string::npos || end <= start ? start + room : end;
        }
        WriteTag(text, StateTagName(part), value.substr(start, end - start));
        start = end < value.size() && value[end] == ',' ? end + 1 : end;
        ++part;
    }
}

// The full start state, from its parts; nullopt for a record without one.
std::optional<std::string> ReadStateTags(const PdnGameText& pdn) {
    const std::string* first = FindPdnTag(pdn, StateTag);
    if (first == nullptr) {
        return std::nullopt;
    }
    std::string value = *first;
    for (std::size_t part = 1;; ++part) {
        const std::string* more = FindPdnTag(pdn, StateTagName(part));
        if (more == nullptr) {
            return value;
        }
        value += ',';
        value += *more;
    }
}

GameSnapshot StartOf(const PdnGameText& pdn) {
    const std::string* fen = FindPdnTag(pdn, "FEN");
    const std::optional<std::string> full = ReadStateTags(pdn);
    if (full) {
        GameSnapshot state = ParseStateTag(*full);
        // Both describe the start; a file whose two disagree has been edited by hand.
        if (fen != nullptr && !SameFenPosition(ParseFen(*fen), state)) {
            throw PdnError(StartMessage);
        }
        return state;
    }
    if (fen != nullptr) {
        return ParseFen(*fen);
    }
    return NewGameSnapshot();
}

// "5. bieleho" for a message about the turn.
std::string TurnName(std::size_t turnIndex, int startColor, int color) {
    const std::size_t fullMove = 1 + (turnIndex + (startColor == Black ? 1 : 0)) / 2;
    return std::to_string(fullMove) + ". " + (color == White ? "bieleho" : "čierneho");
}

std::vector<RecordStep> StepsOf(const ParsedTurn& turn) {
    std::vector<RecordStep> steps;
    if (turn.HuffSquare != 0) {
        steps.push_back({StepKind::Huff, *SquareCell(turn.HuffSquare)});
    }
    for (std::size_t i = 0; i < turn.Squares.size(); ++i) {
        const Cell at = *SquareCell(turn.Squares[i]);
        if (i == 0) {
            steps.push_back({StepKind::From, at});
        } else {
            steps.push_back({StepKind::To, at, turn.Captures[i - 1]});
        }
    }
    return steps;
}

// One turn's text and the number of tokens up to its end, where a clock comment after it
// stands.
struct TurnText {
    std::string Text;
    std::size_t End = 0;
};

// Groups tokens into turns: a huff token belongs to the move that follows it.
std::vector<TurnText> TurnTexts(const std::vector<std::string>& tokens) {
    std::vector<TurnText> turns;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string turn = tokens[i];
        if (ParseHuff(turn) != 0 && i + 1 < tokens.size() && tokens[i + 1][0] != 'h') {
            turn += ' ';
            turn += tokens[++i];
        }
        turns.push_back({std::move(turn), i + 1});
    }
    return turns;
}

// Each turn's clock, from the clock comments right after its move.
std::vector<std::optional<std::int64_t>> ClocksOf(const PdnGameText& pdn,
                                                  const std::vector<TurnText>& turns) {
    std::vector<std::optional<std::int64_t>> clocks(turns.size());
    for (const std::pair<std::size_t, std::string>& clock : pdn.Clocks) {
        const auto turn = std::find_if(turns.begin(), turns.end(),
                                       [&](const TurnText& t) { return t.End == clock.first; });
        if (turn != turns.end()) {
            clocks[static_cast<std::size_t>(turn - turns.begin())] = ParseClockHms(clock.second);
        }
    }
    return clocks;
}

// The tags the game keeps; a missing one keeps its default.
PdnTags TagsOf(const PdnGameText& pdn) {
    PdnTags tags;
    const std::pair<const char*, std::string*> kept[] = {{"Event", &tags.Event},
                                                         {"Date", &tags.Date},
                                                         {"White", &tags.White},
                                                         {"Black", &tags.Black},
                                                         {"TimeControl", &tags.TimeControl},
                                                         {"Termination", &tags.Termination}};
    for (const auto& [name, value] : kept) {
        if (const std::string* found = FindPdnTag(pdn, name)) {
            *value = *found;
        }
    }
    return tags;
}

// The result the record states: its termination marker, which the Result tag, when there,
// must repeat.
std::string StatedResult(const PdnGameText& pdn) {
    const std::string marker = OurResult(pdn.Termination);
    const std::string* tag = FindPdnTag(pdn, "Result");
    if (tag != nullptr && OurResult(*tag) != marker) {
        throw PdnError("Výsledok v značke Result (" + *tag + ") sa líši od výsledku na konci " +
                       "záznamu (" + pdn.Termination + ").");
    }
    return marker;
}

// The game stands in a chain begun before the record, with its piece on the square.
bool EndsOpenedChain(const RecordReplay& replay, int square) {
    const TGame& game = replay.Game();
    return replay.Record().Steps.empty() && game.Referee.ChainActive && game.Pieces.Selected &&
           Cell{game.Pieces.SelX, game.Pieces.SelY} == *SquareCell(square);
}

// Plays one turn of the record (its text, and its name for the messages) and ends it, unless
// it is the last one and the game ended with it or the player had left it open. Throws
// PdnError for a turn that does not read or that the rules refuse.
void ReplayTurn(RecordReplay& replay, const std::string& text, const std::string& name, bool last,
                bool leftOpen) {
    const std::optional<ParsedTurn> turn = ParseTurn(text);
    if (!turn) {
        throw PdnError("Ťah " + name + " „" + text + "“ sa nedá prečítať.");
    }
    // The game was over before this turn: it is the turn at fault, not the one that ended it.
    if (replay.GameOver()) {
        throw PdnError("Ťah " + name + " „" + text + "“ nasleduje po konci hry.");
    }
    const std::string illegal = "Ťah " + name + " „" + text + "“ nie je podľa pravidiel hry.";
    // Only the last turn may lack a move: a huff that ended the game, or a turn the
    // player had not finished.
    if (turn->Squares.empty() && !last) {
        throw PdnError(illegal);
    }
    // A lone square is only the end of a chain begun before the record, on the piece that
    // made it; anywhere else it would merely select a piece, which no record holds.
    if (turn->Squares.size() == 1 && !EndsOpenedChain(replay, turn->Squares.front())) {
        throw PdnError(illegal);
    }
    std::vector<RecordStep> expected = StepsOf(*turn);
    const std::size_t before = replay.Record().Steps.size();
    for (const RecordStep& step : expected) {
        if (!replay.Play(step)) {
            throw PdnError(illegal);
        }
    }
    // A lone square ends a chain begun before the record: nothing of it is recorded.
    if (turn->Squares.size() == 1) {
        expected.pop_back();
    }
    const std::vector<RecordStep>& steps = replay.Record().Steps;
    // Every step must have done what the notation says ('-' a plain move, 'x' a capture).
    if (!std::equal(steps.begin() + static_cast<std::ptrdiff_t>(before), steps.end(),
                    expected.begin(), expected.end())) {
        throw PdnError(illegal);
    }
    if (!leftOpen && !replay.GameOver() && !replay.Play({StepKind::Finish, {}})) {
        throw PdnError(illegal);
    }
}

// The players ended the game before the rules did, as the Termination tag says, with a
// result such an end gives: a win by a resignation or a flag, a draw by agreement.
bool EndedByPlayers(const std::string& stated, std::string_view termination) {
    if (termination == PdnTerminationDrawAgreement) {
        return stated == "1-1";
    }
    return (termination == PdnTerminationResignation || termination == PdnTerminationTimeForfeit) &&
           (stated == "2-0" || stated == "0-2");
}

// How the replayed game ends, checked against the result the record states.
PdnEnd EndOf(const RecordReplay& replay, const std::string& stated, std::string_view termination,
             const PlayOptions& rules) {
    const TGame& game = replay.Game();
    if (!replay.GameOver()) {
        if (stated == "*") {
            return PdnEnd::InPlay;
        }
        if (EndedByPlayers(stated, termination)) {
            return PdnEnd::ByPlayers;
        }
        // The draw button ends a game only where the rules offer it.
        if (stated == "1-1" && TRozhodca::OnlyKingsLeft(game.Pieces)) {
            return PdnEnd::DrawButton;
        }
        throw PdnError("Výsledok záznamu " + stated +
                       " nesúhlasí s koncom hry: podľa pravidiel hra ešte neskončila (*).");
    }
    const std::string verdict = ResultOfWinner(game.Referee.Winner(game.Pieces, rules));
    if (stated == verdict) {
        return PdnEnd::ByRules;
    }
    std::string message = "Výsledok záznamu " + stated +
                          " nesúhlasí s koncom hry: podľa pravidiel hra skončila výsledkom " +
                          verdict + ".";
    PlayOptions other = rules;
    other.NoMoveIsDraw = !rules.NoMoveIsDraw;
    if (stated == ResultOfWinner(game.Referee.Winner(game.Pieces, other))) {
        message += "\r\nHra bola hraná s iným nastavením „Ak nie je možný ťah...“.";
    }
    throw PdnError(message);
}

// A game its players ended ends so when read: the end takes no turn, as it took none when
// played, and the referee holds it as the game did.
void EndAsRecorded(ImportedGame& imported) {
    const std::string& termination = imported.Tags.Termination;
    TRozhodca& referee = imported.State.Referee;
    referee.EndedBy = termination == PdnTerminationDrawAgreement ? PlayersEnd::DrawAgreement
                      : termination == PdnTerminationResignation ? PlayersEnd::Resignation
                                                                 : PlayersEnd::TimeForfeit;
    referee.Loser = imported.Result == "1-1" ? 0 : imported.Result == "2-0" ? Black : White;
}

ImportedGame ReplayGame(const PdnGameText& pdn, const PlayOptions& rules) {
    if (!pdn.Damage.empty()) {
        throw PdnError(LooksForeign(pdn) ? VariantMessage : pdn.Damage.c_str());
    }
    if (!IsOurGame(pdn)) {
        throw PdnError(VariantMessage);
    }
    ImportedGame imported;
    imported.Tags = TagsOf(pdn);
    imported.Result = StatedResult(pdn);
    const std::string* openTurn = FindPdnTag(pdn, OpenTurnTag);
    const bool lastTurnOpen = openTurn != nullptr && *openTurn == "1";

    const GameSnapshot start = StartOf(pdn);
    RecordReplay replay(start, rules);
    const std::vector<TurnText> turns = TurnTexts(pdn.Tokens);
    int color = start.Referee.Turn;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const bool last = k + 1 == turns.size();
        ReplayTurn(replay, turns[k].Text, TurnName(k, start.Referee.Turn, color), last,
                   last && lastTurnOpen);
        color = OtherColor(color);
    }
    imported.End = EndOf(replay, imported.Result, imported.Tags.Termination, rules);
    imported.Clocks = ClocksOf(pdn, turns);
    imported.Record = replay.Record();
    imported.State = replay.State();
    if (imported.End == PdnEnd::ByPlayers) {
        EndAsRecorded(imported);
    }
    return imported;
}

// The move of a turn without its huff.
std::string MoveText(RecordedTurn turn) {
    turn.Huff.reset();
    return FormatTurn(turn);
}

// Words of the movetext filled into lines of at most kLineWidth characters.
class MovetextLines {
  public:
    void Put(const std::string& word) {
        if (!line_.empty() && line_.size() + 1 + word.size() > kLineWidth) {
            text_ += line_ + "\r\n";
            line_.clear();
        }
        if (!line_.empty()) {
            line_ += ' ';
        }
        line_ += word;
    }
    std::string Text() const { return text_ + line_ + "\r\n"; }

  private:
    std::string text_;
    std::string line_;
};

// The turns with their numbers. A huff removal is a command comment right before its move,
// and before the move number of a White move, so that programs that take the first word
// after a number for White's move find it there.
// Hundredths of a man as "0.35", "-1.20".
std::string EvalText(int hundredths) {
    const int size = std::abs(hundredths);
    const std::string cents = std::to_string(size % 100);
    return (hundredths < 0 ? "-" : "") + std::to_string(size / 100) + "." +
           (cents.size() < 2 ? "0" : "") + cents;
}

void PutNote(MovetextLines& lines, const PdnTurnNote& note) {
    if (note.Nag > 0) {
        lines.Put("$" + std::to_string(note.Nag));
    }
    if (note.Eval) {
        lines.Put("{[%eval " + EvalText(*note.Eval) + "]}");
    }
    if (note.ClockMs) {
        lines.Put("{[%clk " + ClockHms(*note.ClockMs) + "]}");
    }
}

std::string Movetext(const std::vector<RecordedTurn>& turns, std::string_view result,
                     const std::vector<PdnTurnNote>& notes) {
    MovetextLines lines;
    int fullMove = 1;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const RecordedTurn& turn = turns[k];
        if (turn.Huff) {
            lines.Put("{[%huff " + std::to_string(SquareNumber(*turn.Huff)) + "]}");
        }
        if (!turn.Path.empty()) {
            if (turn.Color == White) {
                lines.Put(std::to_string(fullMove) + ".");
            } else if (k == 0) {
                lines.Put(std::to_string(fullMove) + "...");
            }
            lines.Put(MoveText(turn));
            if (k < notes.size()) {
                PutNote(lines, notes[k]);
            }
        }
        if (turn.Color == Black) {
            ++fullMove;
        }
    }
    lines.Put(std::string(result));
    return lines.Text();
}

} // namespace

std::string PdnResult(const TGame& game) {
    if (!game.Referee.GameOver) {
        return "*";
    }
    // A man still gliding onto the crown row is a king already: the record's replay crowns
    // it at once, and as a man it would look stuck and lose a drawn game.
    return ResultOfWinner(game.Referee.Winner(game.PositionAfterGlide(), game.Settings));
}

std::string PdnTermination(const TGame& game) {
    if (!game.Referee.GameOver) {
        return "";
    }
    switch (game.Referee.EndedBy) {
    case PlayersEnd::Resignation:
        return PdnTerminationResignation;
    case PlayersEnd::DrawAgreement:
        return PdnTerminationDrawAgreement;
    case PlayersEnd::TimeForfeit:
        return PdnTerminationTimeForfeit;
    case PlayersEnd::None:
        break;
    }
    return "";
}

int NagOfVerdict(std::string_view verdict) {
    return verdict == "?!" ? 6 : verdict == "?" ? 2 : verdict == "??" ? 4 : 0;
}

std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result) {
    return FormatPdn(record, tags, result, {});
}

std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result,
                      const std::vector<PdnTurnNote>& notes) {
    std::string text;
    WriteTag(text, "Event", tags.Event);
    WriteTag(text, "Date", tags.Date);
    WriteTag(text, "White", tags.White);
    WriteTag(text, "Black", tags.Black);
    WriteTag(text, "Result", result);
    WriteTag(text, "GameType", PdnGameType);
    WriteTag(text, "Variant", PdnVariant);
    for (const auto& [name, value] : {std::pair{"TimeControl", &tags.TimeControl},
                                      std::pair{"Termination", &tags.Termination}}) {
        if (!value->empty()) {
            WriteTag(text, name, *value);
        }
    }
    if (!record.FromInitial()) {
        WriteTag(text, "SetUp", "1");
        WriteTag(text, "FEN", FormatFen(record.Start));
        WriteStateTags(text, record.Start);
    }
    const std::vector<RecordedTurn> turns = SplitTurns(record);
    if (!turns.empty() && !turns.back().Finished) {
        WriteTag(text, OpenTurnTag, "1");
    }
    text += "\r\n";
    return text + Movetext(turns, result, notes);
}

ImportedGame ParsePdn(std::string_view text, const PlayOptions& rules) {
    const std::vector<PdnGameText> games = SplitPdnGames(DecodePdnText(text));
    return ReplayGame(games.front(), rules);
}

ImportedGame ReadPdnFile(const std::filesystem::path& path, const PlayOptions& rules) {
    return ParsePdn(ReadPdnBytes(path), rules);
}

std::vector<PdnGameEntry> ParsePdnGames(std::string_view text, const PlayOptions& rules) {
    std::vector<PdnGameEntry> entries;
    for (const PdnGameText& pdn : SplitPdnGames(DecodePdnText(text))) {
        // A damaged game has no termination marker: its Result tag, if any, stands for it.
        const std::string* resultTag = FindPdnTag(pdn, "Result");
        const std::string result = pdn.Damage.empty()     ? OurResult(pdn.Termination)
                                   : resultTag != nullptr ? OurResult(*resultTag)
                                                          : std::string();
        PdnGameEntry entry{TagsOf(pdn), result, std::nullopt, {}};
        try {
            entry.Game = ReplayGame(pdn, rules);
        } catch (const PdnError& refused) {
            entry.Refusal = refused.what();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<PdnGameEntry> ReadPdnGames(const std::filesystem::path& path,
                                       const PlayOptions& rules) {
    return ParsePdnGames(ReadPdnBytes(path), rules);
}

void WritePdnFile(const std::filesystem::path& path, std::string_view text) {
    WriteWholeFile(path, text);
}

} // namespace pelmo
