#include "pdn_text.h"

#include "core/translatable.h"
#include "pdn.h"
#include "whole_file.h"

#include <algorithm>

namespace pelmo {

namespace {

const char* const EmptyMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Súbor neobsahuje žiadny záznam hry.");
const char* const TooLargeMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Súbor je príliš veľký na záznam hry (viac ako 4 MiB).");
const char* const BinaryMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Súbor nie je textový záznam hry.");
const char* const DamagedMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Záznam hry je neúplný alebo poškodený.");
const char* const UnreadableFileMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Súbor sa nedá prečítať.");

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

// Every byte is a Latin-1 character: those above 0x7F become two bytes of UTF-8.
std::string Latin1ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Control characters other than blanks do not occur in text.
        return static_cast<unsigned char>(c) < 32 && !IsBlank(c);
    });
}

bool IsTermination(std::string_view token) {
    return token == "2-0" || token == "0-2" || token == "1-1" || token == "*" || token == "0-0" ||
           token == "1-0" || token == "0-1" || token == "1/2-1/2";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "12." or "12..." possibly glued to the move: the move, or empty for a bare number.
std::string_view WithoutMoveNumber(std::string_view token) {
    std::size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) {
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

// A move token without its number and its !/? suffix; empty for a bare number or a lone
// suffix.
std::string_view MoveOf(std::string_view token) {
    token = WithoutMoveNumber(token);
    while (!token.empty() && (token.back() == '!' || token.back() == '?')) {
        token.remove_suffix(1);
    }
    return token;
}

std::string_view WithoutBlanksAround(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The clock a comment gives ("[%clk 0:00:59]"), after the tokens read so far.
void AddClockCommands(std::string_view comment, PdnGameText& game) {
    constexpr std::string_view kCommand = "[%clk";
    for (std::size_t at = comment.find(kCommand); at != std::string_view::npos;
         at = comment.find(kCommand, at + 1)) {
        const std::size_t close = comment.find(']', at);
        if (close == std::string_view::npos) {
            return;
        }
        game.Clocks.emplace_back(game.Tokens.size(),
                                 WithoutBlanksAround(comment.substr(at + kCommand.size(),
                                                                    close - at - kCommand.size())));
    }
}

// The huff removals a comment commands: "[%huff 12]" gives "h12". Anything else in a comment
// is a remark for people.
void AddHuffCommands(std::string_view comment, std::vector<std::string>& tokens) {
    constexpr std::string_view kCommand = "[%huff";
    for (std::size_t at = comment.find(kCommand); at != std::string_view::npos;
         at = comment.find(kCommand, at + 1)) {
        const std::size_t close = comment.find(']', at);
        if (close == std::string_view::npos) {
            tokens.emplace_back("h?");
            return;
        }
        std::string_view square =
            comment.substr(at + kCommand.size(), close - at - kCommand.size());
        while (!square.empty() && IsBlank(square.front())) {
            square.remove_prefix(1);
        }
        while (!square.empty() && IsBlank(square.back())) {
            square.remove_suffix(1);
        }
        // An argument that is no square stays in the token, so the turn is refused by name.
        tokens.push_back("h" + std::string(square.empty() ? "?" : square));
    }
}

// The whole tags at the front of a line ([Name "Value"]); a tag cut short or left open ends
// them, and the rest of the line with it: a value cut short must not pass for another.
// Returns the rest of the line after them.
std::string_view LenientTags(std::string_view line, std::vector<PdnTag>& tags) {
    while (!line.empty() && line.front() == '[') {
        const std::size_t open = line.find('"');
        const std::size_t close = open == line.npos ? line.npos : line.find('"', open + 1);
        const std::size_t end = close == line.npos ? line.npos : line.find(']', close);
        if (end == line.npos || line.find_first_of("[]", 1) < open) {
            return {};
        }
        const std::string_view name = WithoutBlanksAround(line.substr(1, open - 1));
        if (!name.empty()) {
            tags.push_back(
                {std::string(name), std::string(line.substr(open + 1, close - open - 1))});
        }
        line = WithoutBlanksAround(line.substr(end + 1));
    }
    return line;
}

// What a damaged game's text still shows: the tags at the front of its lines and the moves
// of its main line, read past whatever was left open. Enough to list the game and to tell
// whose game it is; never replayed.
class LenientReader {
  public:
    PdnGameText Read(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
            ReadLine(text.substr(at, end - at));
            at = end + 1;
        }
        return std::move(game_);
    }

  private:
    void ReadLine(std::string_view line) {
        if (!inComment_) {
            line = WithoutBlanksAround(line);
            if (!line.empty() && line.front() == '%') {
                return;
            }
            line = LenientTags(line, game_.Tags);
        }
        for (const char c : line) {
            if (inComment_) {
                inComment_ = c != '}';
            } else if (c == ';') {
                break;
            } else if (c == '{' || c == '(' || c == ')' || IsBlank(c)) {
                EndWord();
                Separator(c);
            } else {
                word_ += c;
            }
        }
        EndWord();
    }

    void Separator(char c) {
        inComment_ = c == '{';
        if (c == '(') {
            ++variations_;
        } else if (c == ')' && variations_ > 0) {
            --variations_;
        }
    }

    void EndWord() {
        if (variations_ == 0 && !word_.empty() && word_.front() != '$' && !IsTermination(word_)) {
            if (const std::string_view move = MoveOf(word_); !move.empty()) {
                game_.Tokens.emplace_back(move);
            }
        }
        word_.clear();
    }

    PdnGameText game_;
    bool inComment_ = false;
    int variations_ = 0;
    std::string word_;
};

// Reads games left to right, a damaged one as far as the next.
class PdnScanner {
  public:
    explicit PdnScanner(std::string_view text) : text_(text) {}

    // Passes over blanks, ; comments and % lines between games; false at the end.
    bool AtNextGame() {
        SkipBlanksAndLineComments();
        return !AtEnd();
    }

    // One game, whole or damaged: a damaged game's text reaches to where the next one
    // begins, and what can still be read of it is kept with the message that refuses it.
    PdnGameText ReadGame() {
        const std::size_t start = at_;
        reachedNextTags_ = false;
        try {
            PdnGameText game;
            while (At('[')) {
                game.Tags.push_back(ReadTag());
                SkipBlanksAndLineComments();
            }
            ReadMovetext(game);
            return game;
        } catch (const PdnError& damaged) {
            at_ = reachedNextTags_ ? at_ : NextGameStart(at_);
            PdnGameText game = LenientReader().Read(text_.substr(start, at_ - start));
            game.Damage = damaged.what();
            return game;
        }
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    bool At(char c) const { return !AtEnd() && text_[at_] == c; }
    bool AtLineStart() const { return at_ == 0 || IsLineEnd(text_[at_ - 1]); }

    void SkipToLineEnd() {
        while (!AtEnd() && !IsLineEnd(text_[at_])) {
            ++at_;
        }
    }

    void SkipBlanksAndLineComments() {
        while (!AtEnd()) {
            if (IsBlank(text_[at_])) {
                ++at_;
            } else if (At(';') || (At('%') && AtLineStart())) {
                SkipToLineEnd();
            } else {
                return;
            }
        }
    }

    void Expect(char c) {
        if (!At(c)) {
            throw PdnError(DamagedMessage);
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

    // [Name "Value"], the value's quotes and backslashes escaped by a backslash.
    PdnTag ReadTag() {
        Expect('[');
        SkipBlanks();
        PdnTag tag{std::string(ReadUntilBlankOr("\"]")), {}};
        SkipBlanks();
        tag.Value = ReadQuoted();
        SkipBlanks();
        Expect(']');
        if (tag.Name.empty()) {
            throw PdnError(DamagedMessage);
        }
        return tag;
    }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[at_])) {
            ++at_;
        }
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

    // At '{': the comment's text, passed over.
    std::string_view ReadComment() {
        const std::size_t end = text_.find('}', at_);
        if (end == std::string_view::npos) {
            throw PdnError(DamagedMessage);
        }
        const std::string_view comment = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        return comment;
    }

    // At '(' or ')': the depth of alternative lines after it.
    int StepIntoOrOutOfVariation(int depth) {
        if (text_[at_++] == '(') {
            return depth + 1;
        }
        if (depth == 0) {
            throw PdnError(DamagedMessage);
        }
        return depth - 1;
    }

    // Separators and one element of the movetext; true once the termination marker is read.
    bool ReadMovetextElement(PdnGameText& game, int& variations) {
        if (At('{')) {
            const std::string_view comment = ReadComment();
            if (variations == 0) {
                AddHuffCommands(comment, game.Tokens);
                AddClockCommands(comment, game);
            }
            return false;
        }
        if (At('(') || At(')')) {
            variations = StepIntoOrOutOfVariation(variations);
            return false;
        }
        const std::string_view token = ReadUntilBlankOr("{}();$");
        if (token.empty()) {
            // A lone '$' starts a NAG, a lone '}' is a token of its own; either way one
            // character is taken so that the scan moves on.
            ++at_;
            if (text_[at_ - 1] == '$') {
                ReadUntilBlankOr("{}();$");
            } else if (variations == 0) {
                game.Tokens.emplace_back("}");
            }
            return false;
        }
        if (variations > 0) {
            return false;
        }
        if (IsTermination(token)) {
            // "1-1" is also how a move from square 1 ("1-10", "1-15", "1-19") begins: at the
            // very end of the text, with no line end after it, it may be a file cut short.
            if (token == "1-1" && AtEnd()) {
                throw PdnError(DamagedMessage);
            }
            game.Termination = std::string(token);
            return true;
        }
        if (const std::string_view move = MoveOf(token); !move.empty()) {
            game.Tokens.emplace_back(move);
        }
        return false;
    }

    // The main line up to the game-termination marker, which every game must have: a file
    // cut anywhere, even between two turns, lacks it.
    void ReadMovetext(PdnGameText& game) {
        int variations = 0;
        for (SkipBlanksAndLineComments(); !AtEnd(); SkipBlanksAndLineComments()) {
            if (At('[') && variations == 0) {
                reachedNextTags_ = true; // the next game's tags: this one has no end
                break;
            }
            if (ReadMovetextElement(game, variations)) {
                return;
            }
        }
        throw PdnError(DamagedMessage);
    }

    // Where the game after a damaged one begins: the first tag line after `from` that
    // follows a line without tags (a blank line, or moves), else the end of the text. The
    // damaged game's own further tag lines are passed over so.
    std::size_t NextGameStart(std::size_t from) const {
        std::size_t line = from;
        while (line > 0 && !IsLineEnd(text_[line - 1])) {
            --line;
        }
        bool afterTag = IsTagLine(line);
        for (line = NextLine(from); line < text_.size(); line = NextLine(line)) {
            const bool tag = IsTagLine(line);
            if (tag && !afterTag) {
                return line;
            }
            afterTag = tag;
        }
        return text_.size();
    }

    std::size_t NextLine(std::size_t at) const {
        while (at < text_.size() && !IsLineEnd(text_[at])) {
            ++at;
        }
        if (at < text_.size() && text_[at] == '\r') {
            ++at;
        }
        if (at < text_.size() && text_[at] == '\n') {
            ++at;
        }
        return at;
    }

    bool IsTagLine(std::size_t at) const {
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) {
            ++at;
        }
        return at < text_.size() && text_[at] == '[';
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool reachedNextTags_ = false; // the game in reading ran into the next one's tags
};

} // namespace

std::string ReadPdnBytes(const std::filesystem::path& path) {
    try {
        return ReadWholeFile(path, MaxPdnFileSize);
    } catch (const FileTooLargeError&) {
        throw PdnError(TooLargeMessage);
    } catch (const TextFileError&) {
        throw PdnError(UnreadableFileMessage);
    }
}

std::string DecodePdnText(std::string_view bytes) {
    if (bytes.size() > MaxPdnFileSize) {
        throw PdnError(TooLargeMessage);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    if (HasControlCharacters(bytes)) {
        throw PdnError(BinaryMessage);
    }
    if (std::all_of(bytes.begin(), bytes.end(), IsBlank)) {
        throw PdnError(EmptyMessage);
    }
    return IsValidUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
}

std::vector<PdnGameText> SplitPdnGames(std::string_view text) {
    std::vector<PdnGameText> games;
    PdnScanner scanner(text);
    while (scanner.AtNextGame()) {
        games.push_back(scanner.ReadGame());
    }
    if (games.empty()) {
        throw PdnError(EmptyMessage);
    }
    return games;
}

const std::string* FindPdnTag(const PdnGameText& game, std::string_view name) {
    for (const PdnTag& tag : game.Tags) {
        if (tag.Name == name) {
            return &tag.Value;
        }
    }
    return nullptr;
}

} // namespace pelmo
