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

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        if (c < 0x80) {
            more = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        if (more > 0 && i + more >= text.size()) {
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

PdnText Tokenize(std::string_view text) {
    PdnText pdn;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
    };
    skipBlanks();
    while (at < text.size() && text[at] == '[') {
        ++at;
        std::size_t nameEnd = at;
        while (nameEnd < text.size() && !IsBlank(text[nameEnd]) && text[nameEnd] != '"' &&
               text[nameEnd] != ']') {
            ++nameEnd;
        }
        Tag tag{std::string(text.substr(at, nameEnd - at)), {}};
        at = nameEnd;
        skipBlanks();
        if (at >= text.size() || text[at] != '"') {
            throw PdnError(TruncatedMessage);
        }
        ++at;
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\' && at + 1 < text.size()) {
                ++at;
            }
            tag.Value += text[at++];
        }
        if (at >= text.size()) {
            throw PdnError(TruncatedMessage);
        }
        ++at;
        skipBlanks();
        if (at >= text.size() || text[at] != ']') {
            throw PdnError(TruncatedMessage);
        }
        ++at;
        if (tag.Name.empty()) {
            throw PdnError(TruncatedMessage);
        }
        pdn.Tags.push_back(std::move(tag));
        skipBlanks();
    }
    int variations = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (IsBlank(c)) {
            ++at;
        } else if (c == '{') {
            const std::size_t end = text.find('}', at);
            if (end == std::string_view::npos) {
                throw PdnError(TruncatedMessage);
            }
            at = end + 1;
        } else if (c == '(') {
            ++variations;
            ++at;
        } else if (c == ')') {
            if (variations == 0) {
                throw PdnError(TruncatedMessage);
            }
            --variations;
            ++at;
        } else if (c == '[') {
            break; // the next game's tags
        } else {
            std::size_t end = at;
            while (end < text.size() && !IsBlank(text[end]) && text[end] != '{' &&
                   text[end] != '(' && text[end] != ')') {
                ++end;
            }
            std::string_view token = text.substr(at, end - at);
            at = end;
            if (variations > 0) {
                continue; // alternatives are not the game
            }
            if (IsResult(token)) {
                pdn.Result = std::string(token);
                return pdn;
            }
            token = WithoutMoveNumber(token);
            while (!token.empty() && (token.back() == '!' || token.back() == '?')) {
                token.remove_suffix(1);
            }
            if (!token.empty()) {
                pdn.Tokens.emplace_back(token);
            }
        }
    }
    if (variations > 0) {
        throw PdnError(TruncatedMessage);
    }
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

// Alive pieces by square (colour, king) and the side to move: what a FEN says.
std::string PositionKey(const GameSnapshot& state) {
    std::string key(33, '.');
    key[0] = state.Referee.Turn == White ? 'W' : 'B';
    const TFigurky& p = state.Pieces;
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            if (!p.Alive[c][i]) {
                continue;
            }
            const int square = SquareNumber(p.Pos[c][i]);
            if (square == 0) {
                continue;
            }
            const char man = c == White ? 'w' : 'b';
            key[static_cast<std::size_t>(square)] =
                p.King[c][i] ? static_cast<char>(man - 'a' + 'A') : man;
        }
    }
    return key;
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
    const TFigurky& p = state.Pieces;
    for (const int c : {White, Black}) {
        std::vector<std::pair<int, bool>> squares;
        for (int i = 1; i <= 8; ++i) {
            if (p.Alive[c][i]) {
                squares.emplace_back(SquareNumber(p.Pos[c][i]), p.King[c][i]);
            }
        }
        std::sort(squares.begin(), squares.end());
        fen += c == White ? ":W" : ":B";
        for (std::size_t k = 0; k < squares.size(); ++k) {
            if (k > 0) {
                fen += ',';
            }
            if (squares[k].second) {
                fen += 'K';
            }
            fen += std::to_string(squares[k].first);
        }
    }
    return fen;
}

GameSnapshot ParseFen(std::string_view fen) {
    std::string text;
    for (const char c : fen) {
        if (!IsBlank(c)) {
            text += c;
        }
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    if (parts.size() != 3 || (parts[0] != "W" && parts[0] != "B")) {
        throw PdnError(StartMessage);
    }

    GameSnapshot state;
    TFigurky& pieces = state.Pieces;
    state.Referee.Turn = parts[0] == "W" ? White : Black;
    bool seen[3] = {false, false, false};
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            pieces.Alive[c][i] = false;
        }
    }
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        if (part.empty() || (part[0] != 'W' && part[0] != 'B')) {
            throw PdnError(StartMessage);
        }
        const int color = part[0] == 'W' ? White : Black;
        if (seen[color]) {
            throw PdnError(StartMessage);
        }
        seen[color] = true;
        std::vector<std::pair<int, bool>> squares;
        std::size_t at = 1;
        while (at < part.size()) {
            std::size_t end = part.find(',', at);
            if (end == std::string::npos) {
                end = part.size();
            }
            std::string_view item = std::string_view(part).substr(at, end - at);
            at = end + 1;
            const bool king = !item.empty() && item[0] == 'K';
            if (king) {
                item.remove_prefix(1);
            }
            const std::size_t dash = item.find('-');
            const auto first = ParseInteger(item.substr(0, dash));
            const auto last =
                dash == std::string_view::npos ? first : ParseInteger(item.substr(dash + 1));
            if (!first || !last || *first < 1 || *last > 32 || *first > *last) {
                throw PdnError(StartMessage);
            }
            for (int square = *first; square <= *last; ++square) {
                squares.emplace_back(square, king);
            }
        }
        std::sort(squares.begin(), squares.end());
        if (squares.size() > 8) {
            throw PdnError(StartMessage);
        }
        for (std::size_t n = 0; n < squares.size(); ++n) {
            const int index = static_cast<int>(n) + 1;
            pieces.Pos[color][index] = *SquareCell(squares[n].first);
            pieces.King[color][index] = squares[n].second;
            pieces.Alive[color][index] = true;
        }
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

    const PdnText pdn = Tokenize(text);
    const std::string* gameType = FindTag(pdn, "GameType");
    const std::string* variant = FindTag(pdn, "Variant");
    const bool ours = gameType != nullptr ? *gameType == PdnGameType
                                          : variant != nullptr && *variant == PdnGameType;
    if (!ours) {
        throw PdnError(VariantMessage);
    }

    ImportedGame imported;
    const std::string* resultTag = FindTag(pdn, "Result");
    imported.Result = resultTag != nullptr ? *resultTag : pdn.Result;
    if (const std::string* value = FindTag(pdn, "Event")) {
        imported.Tags.Event = *value;
    }
    if (const std::string* value = FindTag(pdn, "Date")) {
        imported.Tags.Date = *value;
    }
    if (const std::string* value = FindTag(pdn, "White")) {
        imported.Tags.White = *value;
    }
    if (const std::string* value = FindTag(pdn, "Black")) {
        imported.Tags.Black = *value;
    }
    const std::string* openTurn = FindTag(pdn, OpenTurnTag);
    const bool lastTurnOpen = openTurn != nullptr && *openTurn == "1";

    const GameSnapshot start = StartOf(pdn);
    RecordReplay replay(start, rules);
    const std::vector<std::string> turns = TurnTexts(pdn.Tokens);
    int color = start.Referee.Turn;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const std::string name = TurnName(k, start.Referee.Turn, color);
        const std::optional<ParsedTurn> turn = ParseTurn(turns[k]);
        if (!turn) {
            throw PdnError("Ťah " + name + " „" + turns[k] + "“ sa nedá prečítať.");
        }
        const std::string illegal =
            "Ťah " + name + " „" + turns[k] + "“ nie je podľa pravidiel hry.";
        const bool last = k + 1 == turns.size();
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
        if (!(last && (lastTurnOpen || replay.GameOver()))) {
            if (!replay.Play({StepKind::Finish, {}})) {
                throw PdnError(illegal);
            }
        }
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
