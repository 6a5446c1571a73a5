// The endgame database as bytes: the header that describes its materials, and the reading
// that refuses bytes which are not such a database.

#include "endgame.h"
#include "endgame_index.h"

#include <algorithm>
#include <cstring>

namespace pelmo::engine {

using namespace endgame;

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'M', 'O', 'E', 'G', 'B'};
constexpr std::uint8_t kVersion = 1;

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint64_t GetU64(const std::uint8_t* at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= std::uint64_t{at[i]} << (8 * i);
    }
    return v;
}

} // namespace

// The header (the rule, the materials with their dictionaries and where their values start),
// then the packed values as the builder left them.
std::vector<std::uint8_t> EndgameDatabase::IntoBytes() && {
    std::vector<std::uint8_t> header(std::begin(kMagic), std::end(kMagic));
    header.push_back(kVersion);
    header.push_back(static_cast<std::uint8_t>(maxPieces_));
    header.push_back(rules_.NoMoveIsDraw ? 1 : 0);
    header.push_back(static_cast<std::uint8_t>(materials_.size()));
    for (const Material& m : materials_) {
        for (int c : m.Counts) {
            header.push_back(static_cast<std::uint8_t>(c));
        }
        header.push_back(static_cast<std::uint8_t>(m.Bits));
        header.push_back(static_cast<std::uint8_t>(m.Dictionary.size() - 1));
        header.insert(header.end(), m.Dictionary.begin(), m.Dictionary.end());
        PutU64(header, m.Offset);
    }
    PutU64(header, bytes_.size());
    std::vector<std::uint8_t> data = std::move(bytes_);
    data.insert(data.begin(), header.begin(), header.end());
    return data;
}

std::optional<EndgameDatabase::Material>
EndgameDatabase::ReadMaterial(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    if (at + 6 > bytes.size()) {
        return std::nullopt;
    }
    Material m;
    m.Size = 2;
    for (int g = 0; g < 4; ++g) {
        m.Counts[g] = std::min<int>(bytes[at + g], 4);
        m.Size *= Choose(kGroups[g].Count, m.Counts[g]);
    }
    m.Bits = bytes[at + 4];
    const std::size_t words = std::size_t{bytes[at + 5]} + 1;
    at += 6;
    if (m.Bits < 1 || m.Bits > 8 || at + words + 8 > bytes.size()) {
        return std::nullopt;
    }
    m.Dictionary.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + words));
    // Codes the dictionary does not name read as draws rather than past its end.
    m.Dictionary.resize(std::size_t{1} << m.Bits, 0);
    at += words;
    m.Offset = GetU64(&bytes[at]);
    at += 8;
    return m;
}

std::optional<EndgameDatabase> EndgameDatabase::FromBytes(std::vector<std::uint8_t> bytes) {
    constexpr std::size_t kFixed = sizeof kMagic + 4;
    if (bytes.size() < kFixed || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        bytes[8] != kVersion || bytes[9] < 2 || bytes[9] > kEndgameLargestPieces) {
        return std::nullopt;
    }
    EndgameDatabase db;
    db.maxPieces_ = bytes[9];
    db.rules_.NoMoveIsDraw = bytes[10] != 0;
    std::size_t at = kFixed;
    for (int n = 0; n < bytes[11]; ++n) {
        std::optional<Material> m = ReadMaterial(bytes, at);
        if (!m) {
            return std::nullopt;
        }
        db.byCounts_[CountsKey(m->Counts)] = static_cast<std::int16_t>(db.materials_.size());
        db.materials_.push_back(std::move(*m));
    }
    if (at + 8 > bytes.size() || bytes.size() - at - 8 != GetU64(&bytes[at])) {
        return std::nullopt;
    }
    at += 8;
    const std::size_t dataSize = bytes.size() - at;
    for (Material& m : db.materials_) {
        if (m.Offset + (m.Size * m.Bits + 7) / 8 + 2 > dataSize) {
            return std::nullopt;
        }
        m.Offset += at;
    }
    db.bytes_ = std::move(bytes);
    return db;
}

} // namespace pelmo::engine
