#include "pdn.h"

#include "core/notation.h"
#include "core/record_replay.h"
#include "saved_game.h"
#include "text_file.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

namespace pelmo {

namespace {

const char* const EmptyMessage = "Súbor neobsahuje žiadny záznam hry.";
const char* const TooLargeMessage = "Súbor je príliš veľký na záznam hry (viac ako 4 MiB).";
const char* const BinaryMessage = "Súbor nie je textový záznam hry.";
const char* const TruncatedMessage = "Záznam hry je neúplný alebo poškodený.";
const char* const VariantMessage = "Záznam patrí inej hre, nie hre Pelmo.";
const char* const StartMessage = "Počiatočná pozícia záznamu sa nedá prečítať.";
const char* const UnreadableFileMessage = "Súbor sa nedá prečítať.";

// Our own tags: the full start state (a saved game's lines joined by commas) and the mark
// of a last turn the player had not yet ended.
const char* const StateTag = "PelmoState";
const char* const OpenTurnTag = "PelmoOpenTurn";

constexpr std::size_t kLineWidth = 79;

struct Tag {
    std::string Name;
    std::string Value;
};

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

// How many continuation bytes follow a sequence's first byte; -1 for a byte that cannot
// start one (a continuation byte, an overlong lead or one beyond U+10FFFF).
int ContinuationBytes(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return -1;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const int more = ContinuationBytes(static_cast<unsigned char>(text[i]));
        if (more < 0 || (more > 0 && i + more >= text.size())) {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += more + 1;
    }
    return true;
}

bool IsText(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters other than tab and the line ends do not occur in text.
        if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
            return false;
        }
    }
    return IsValidUtf8(text);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tag section and the movetext of the first game, split into tokens.
struct PdnText {
    std::vector<Tag> Tags;
    std::vector<std::string> Tokens; // moves and huffs, without numbers and comments
    std::string Result = "*";
};

bool IsResult(std::string_view token) {
    return token == "2-0" || token == "0-2" || token == "1-1" || token == "0-0" || token == "1-0" ||
           token == "0-1" || token == "1/2-1/2" || token == "*";
}

// "12." or "12..." possibly glued to the move: the move, or empty for a bare number.
std::string_view WithoutMoveNumber(std::string_view token) {
    std::size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') {
        ++digits;
    }
    if (digits == 0 || digits == token.size() || token[digits] != '.') {
        return token;
    }
    std::size_t end = digits;
    while (end < token.size() && token[end] == '.') {
        ++end;
    }
    return token.substr(end);
}

// A move token without its number and its !/? annotation; empty for a bare number.
std::string_view MoveOf(std::string_view token) {
    token = WithoutMoveNumber(token);
    while (!token.empty() && (token.back() == '!' || token.back() == '?')) {
        token.remove_suffix(1);
    }
    return token;
}

// Reads a record left to right. Text that cannot be a whole record throws PdnError.
class PdnScanner {
  public:
    explicit PdnScanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    bool At(char c) const { return !AtEnd() && text_[at_] == c; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[at_])) {
            ++at_;
        }
    }

    // [Name "Value"], the value's quotes and backslashes escaped by a backslash.
    Tag ReadTag() {
        Expect('[');
        Tag tag{std::string(ReadUntilBlankOr("\"]")), {}};
        SkipBlanks();
        tag.Value = ReadQuoted();
        SkipBlanks();
        Expect(']');
        if (tag.Name.empty()) {
            throw PdnError(TruncatedMessage);
        }
        return tag;
    }

    // The moves of the main line up to the result, the end or the next game's tags.
    // Alternative lines in parentheses are not the game and are passed over.
    void ReadMovetext(PdnText& pdn) {
        int variations = 0;
        for (SkipSeparators(); !AtEnd() && !At('['); SkipSeparators()) {
            if (At('(') || At(')')) {
                variations = StepIntoOrOutOfVariation(variations);
                continue;
            }
            const std::string_view token = ReadUntilBlankOr("{()");
            if (variations > 0) {
                continue;
            }
            if (IsResult(token)) {
                pdn.Result = std::string(token);
                return;
            }
            if (const std::string_view move = MoveOf(token); !move.empty()) {
                pdn.Tokens.emplace_back(move);
            }
        }
        if (variations > 0) {
            throw PdnError(TruncatedMessage);
        }
    }

  private:
    void Expect(char c) {
        if (!At(c)) {
            throw PdnError(TruncatedMessage);
        }
        ++at_;
    }

    std::string_view ReadUntilBlankOr(std::string_view stops) {
        const std::size_t start = at_;
        while (!AtEnd() && !IsBlank(text_[at_]) &&
               stops.find(text_[at_]) == std::string_view::npos) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    std::string ReadQuoted() {
        Expect('"');
        std::string value;
        while (!AtEnd() && text_[at_] != '"') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                ++at_;
            }
            value += text_[at_++];
        }
        Expect('"');
        return value;
    }

    // Blanks and {comments}.
    void SkipSeparators() {
        while (!AtEnd()) {
            if (IsBlank(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '{') {
                const std::size_t end = text_.find('}', at_);
                if (end == std::string_view::npos) {
                    throw PdnError(TruncatedMessage);
                }
                at_ = end + 1;
            } else {
                return;
            }
        }
    }

    // At '(' or ')': the depth of alternative lines after it.
    int StepIntoOrOutOfVariation(int depth) {
        if (text_[at_++] == '(') {
            return depth + 1;
        }
        if (depth == 0) {
            throw PdnError(TruncatedMessage);
        }
        return depth - 1;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

PdnText Tokenize(std::string_view text) {
    PdnText pdn;
    PdnScanner scanner(text);
    scanner.SkipBlanks();
    while (scanner.At('[')) {
        pdn.Tags.push_back(scanner.ReadTag());
        scanner.SkipBlanks();
    }
    scanner.ReadMovetext(pdn);
    return pdn;
}

const std::string* FindTag(const PdnText& pdn, std::string_view name) {
    for (const Tag& tag : pdn.Tags) {
        if (tag.Name == name) {
            return &tag.Value;
        }
    }
    return nullptr;
}

// A square number (1..32; 0 for a light cell) and whether a king stands there.
using SquareAndKing = std::pair<int, bool>;

// The squares of a side's pieces on the board, in the order of the pieces' numbers.
std::vector<SquareAndKing> AliveSquares(const TFigurky& pieces, int color) {
    std::vector<SquareAndKing> squares;
    for (int i = 1; i <= 8; ++i) {
        if (pieces.Alive[color][i]) {
            squares.emplace_back(SquareNumber(pieces.Pos[color][i]), pieces.King[color][i]);
        }
    }
    return squares;
}

// Alive pieces by square (colour, king) and the side to move: what a FEN says.
std::string PositionKey(const GameSnapshot& state) {
    std::string key(33, '.');
    key[0] = state.Referee.Turn == White ? 'W' : 'B';
    for (int c = Black; c <= White; ++c) {
        const char man = c == White ? 'w' : 'b';
        const char king = c == White ? 'W' : 'B';
        for (const auto& [square, crowned] : AliveSquares(state.Pieces, c)) {
            if (square != 0) {
                key[static_cast<std::size_t>(square)] = crowned ? king : man;
            }
        }
    }
    return key;
}

// "21,K30" for the sorted squares of one side.
std::string FenSquareList(const std::vector<SquareAndKing>& squares) {
    std::string list;
    for (const auto& [square, king] : squares) {
        if (!list.empty()) {
            list += ',';
        }
        if (king) {
            list += 'K';
        }
        list += std::to_string(square);
    }
    return list;
}

// The fields of a FEN between its colons, with the blanks and a closing '.' left out.
std::vector<std::string> FenFields(std::string_view fen) {
    std::string text;
    for (const char c : fen) {
        if (!IsBlank(c)) {
            text += c;
        }
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return fields;
        }
        start = colon + 1;
    }
}

// The colour a side's field names by its first letter.
int FenSideColor(std::string_view field) {
    if (field.empty() || (field[0] != 'W' && field[0] != 'B')) {
        throw PdnError(StartMessage);
    }
    return field[0] == 'W' ? White : Black;
}

// One item of a side's list: "21", "K30", or a range "1-4" (of kings with a K before it).
void AddFenItem(std::string_view item, std::vector<SquareAndKing>& squares) {
    const bool king = !item.empty() && item[0] == 'K';
    if (king) {
        item.remove_prefix(1);
    }
    const std::size_t dash = item.find('-');
    const auto first = ParseInteger(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseInteger(item.substr(dash + 1));
    if (!first || !last || *first < 1 || *last > 32 || *first > *last) {
        throw PdnError(StartMessage);
    }
    for (int square = *first; square <= *last; ++square) {
        squares.emplace_back(square, king);
    }
}

// A side's list after its colour letter: its squares in order, eight at the most.
std::vector<SquareAndKing> FenSideSquares(std::string_view list) {
    std::vector<SquareAndKing> squares;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        AddFenItem(list.substr(at, end - at), squares);
        at = end + 1;
    }
    std::sort(squares.begin(), squares.end());
    if (squares.size() > 8) {
        throw PdnError(StartMessage);
    }
    return squares;
}

void RemoveAllPieces(TFigurky& pieces) {
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            pieces.Alive[c][i] = false;
        }
    }
}

// Numbers a side's pieces 1, 2, ... in the order of their squares.
void PlaceSide(TFigurky& pieces, int color, const std::vector<SquareAndKing>& squares) {
    for (std::size_t n = 0; n < squares.size(); ++n) {
        const int index = static_cast<int>(n) + 1;
        pieces.Pos[color][index] = *SquareCell(squares[n].first);
        pieces.King[color][index] = squares[n].second;
        pieces.Alive[color][index] = true;
    }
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
        const SavedGame saved = ParseSavedGame(lines);
        GameSnapshot state{saved.Pieces, saved.Referee, saved.HuffButtonEnabled};
        if (!state.Pieces.IsSound()) {
            throw PdnError(StartMessage);
        }
        return state;
    } catch (const TextFileError&) {
        throw PdnError(StartMessage);
    }
}

std::string StateTagValue(const GameSnapshot& state) {
    std::string text = FormatSavedGame(state.Pieces, state.Referee, state.HuffButtonEnabled);
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            continue;
        }
        value += text[i] == '\n' ? ',' : text[i];
    }
    if (!value.empty() && value.back() == ',') {
        value.pop_back();
    }
    return value;
}

GameSnapshot StartOf(const PdnText& pdn) {
    const std::string* fen = FindTag(pdn, "FEN");
    const std::string* full = FindTag(pdn, StateTag);
    if (full != nullptr) {
        GameSnapshot state = ParseStateTag(*full);
        // Both describe the start; a file whose two disagree has been edited by hand.
        if (fen != nullptr && PositionKey(ParseFen(*fen)) != PositionKey(state)) {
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

// Groups tokens into turns: a huff token belongs to the move that follows it.
std::vector<std::string> TurnTexts(const std::vector<std::string>& tokens) {
    std::vector<std::string> turns;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string turn = tokens[i];
        if (ParseHuff(turn) != 0 && i + 1 < tokens.size() && tokens[i + 1][0] != 'h') {
            turn += ' ';
            turn += tokens[++i];
        }
        turns.push_back(std::move(turn));
    }
    return turns;
}

// The text of a record without its byte order mark; throws PdnError for one that is too
// large, not text, or blank.
std::string_view RecordText(std::string_view text) {
    if (text.size() > MaxPdnFileSize) {
        throw PdnError(TooLargeMessage);
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (!IsText(text)) {
        throw PdnError(BinaryMessage);
    }
    if (std::all_of(text.begin(), text.end(), IsBlank)) {
        throw PdnError(EmptyMessage);
    }
    return text;
}

// GameType names the game; a record without it may say so in Variant.
bool IsOurGame(const PdnText& pdn) {
    const std::string* gameType = FindTag(pdn, "GameType");
    const std::string* variant = FindTag(pdn, "Variant");
    return gameType != nullptr ? *gameType == PdnGameType
                               : variant != nullptr && *variant == PdnGameType;
}

// The tags the game keeps; a missing one keeps its default.
PdnTags TagsOf(const PdnText& pdn) {
    PdnTags tags;
    const std::pair<const char*, std::string*> kept[] = {{"Event", &tags.Event},
                                                         {"Date", &tags.Date},
                                                         {"White", &tags.White},
                                                         {"Black", &tags.Black}};
    for (const auto& [name, value] : kept) {
        if (const std::string* found = FindTag(pdn, name)) {
            *value = *found;
        }
    }
    return tags;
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
    const std::string illegal = "Ťah " + name + " „" + text + "“ nie je podľa pravidiel hry.";
    // Only the last turn may lack a move: a huff that ended the game, or a turn the
    // player had not finished.
    if (turn->Squares.empty() && !last) {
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
    if (!(leftOpen || (last && replay.GameOver())) && !replay.Play({StepKind::Finish, {}})) {
        throw PdnError(illegal);
    }
}

} // namespace

std::string PdnResult(const TGame& game) {
    if (!game.Referee.GameOver) {
        return "*";
    }
    switch (game.Referee.Winner(game.Pieces, game.Settings)) {
    case White:
        return "2-0";
    case Black:
        return "0-2";
    default:
        return "1-1";
    }
}

std::string FormatFen(const GameSnapshot& state) {
    std::string fen = state.Referee.Turn == White ? "W" : "B";
    for (const int c : {White, Black}) {
        std::vector<SquareAndKing> squares = AliveSquares(state.Pieces, c);
        std::sort(squares.begin(), squares.end());
        fen += c == White ? ":W" : ":B";
        fen += FenSquareList(squares);
    }
    return fen;
}

GameSnapshot ParseFen(std::string_view fen) {
    const std::vector<std::string> fields = FenFields(fen);
    if (fields.size() != 3 || (fields[0] != "W" && fields[0] != "B")) {
        throw PdnError(StartMessage);
    }

    GameSnapshot state;
    TFigurky& pieces = state.Pieces;
    state.Referee.Turn = fields[0] == "W" ? White : Black;
    RemoveAllPieces(pieces);
    bool seen[3] = {false, false, false};
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const int color = FenSideColor(fields[k]);
        if (seen[color]) {
            throw PdnError(StartMessage);
        }
        seen[color] = true;
        PlaceSide(pieces, color, FenSideSquares(std::string_view(fields[k]).substr(1)));
    }
    if (!pieces.IsSound()) {
        throw PdnError(StartMessage);
    }
    for (int i = 1; i <= 8; ++i) {
        state.Referee.MaxCaptures[state.Referee.Turn][i] =
            pieces.LongestCapture(state.Referee.Turn, i);
    }
    return state;
}

std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result) {
    std::string text;
    WriteTag(text, "Event", tags.Event);
    WriteTag(text, "Date", tags.Date);
    WriteTag(text, "White", tags.White);
    WriteTag(text, "Black", tags.Black);
    WriteTag(text, "Result", result);
    WriteTag(text, "GameType", PdnGameType);
    WriteTag(text, "Variant", PdnGameType);
    if (!record.FromInitial()) {
        WriteTag(text, "FEN", FormatFen(record.Start));
        WriteTag(text, StateTag, StateTagValue(record.Start));
    }
    const std::vector<RecordedTurn> turns = SplitTurns(record);
    if (!turns.empty() && !turns.back().Finished) {
        WriteTag(text, OpenTurnTag, "1");
    }
    text += "\r\n";

    std::string line;
    const auto put = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            text += line + "\r\n";
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
    };
    int fullMove = 1;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const RecordedTurn& turn = turns[k];
        if (turn.Color == White) {
            put(std::to_string(fullMove) + ".");
        } else if (k == 0) {
            put(std::to_string(fullMove) + "...");
        }
        put(FormatTurn(turn)); // a huff and its move stay together on one line
        if (turn.Color == Black) {
            ++fullMove;
        }
    }
    put(std::string(result));
    text += line + "\r\n";
    return text;
}

ImportedGame ParsePdn(std::string_view text, const PlayOptions& rules) {
    const PdnText pdn = Tokenize(RecordText(text));
    if (!IsOurGame(pdn)) {
        throw PdnError(VariantMessage);
    }

    ImportedGame imported;
    const std::string* resultTag = FindTag(pdn, "Result");
    imported.Result = resultTag != nullptr ? *resultTag : pdn.Result;
    imported.Tags = TagsOf(pdn);
    const std::string* openTurn = FindTag(pdn, OpenTurnTag);
    const bool lastTurnOpen = openTurn != nullptr && *openTurn == "1";

    const GameSnapshot start = StartOf(pdn);
    RecordReplay replay(start, rules);
    const std::vector<std::string> turns = TurnTexts(pdn.Tokens);
    int color = start.Referee.Turn;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const bool last = k + 1 == turns.size();
        ReplayTurn(replay, turns[k], TurnName(k, start.Referee.Turn, color), last,
                   last && lastTurnOpen);
        color = OtherColor(color);
    }
    imported.Record = replay.Record();
    imported.State = replay.State();
    return imported;
}

ImportedGame ReadPdnFile(const std::filesystem::path& path, const PlayOptions& rules) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw PdnError(UnreadableFileMessage);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PdnError(UnreadableFileMessage);
    }
    // One byte past the limit tells a file that is too large without reading all of it.
    std::string text(MaxPdnFileSize + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        throw PdnError(UnreadableFileMessage);
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxPdnFileSize) {
        throw PdnError(TooLargeMessage);
    }
    return ParsePdn(text, rules);
}

void WritePdnFile(const std::filesystem::path& path, std::string_view text) {
    WriteWholeFile(path, text);
}

} // namespace pelmo
