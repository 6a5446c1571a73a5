// The endgame database as bytes: the header that describes its materials and carries the
// check sums, and the reading that refuses, with the reason, bytes which are not a sound
// database of the rule asked for.
//
// The layout (numbers little-endian):
//   "PELMOEGB", version, most pieces, rule (1: a side without a move draws), materials,
//   the header's length in bytes (4);
//   per material: its counts (4), bits per code, dictionary words - 1, the dictionary, where
//   its codes start among the values (8);
//   the values' length (8), the bytes of a block (4), each block's check sum (8 each), and
//   the check sum of the header up to here (8); then the values.
// The check sums are XXH3's 64 bits. The magic and the version stand where the first version
// (without check sums) had them, so that its files are told apart and built anew.

#include "endgame.h"
#include "endgame_index.h"

#include <algorithm>
#include <cstring>
#include <xxhash.h>

namespace pelmo::engine {

using namespace endgame;

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'M', 'O', 'E', 'G', 'B'};
constexpr std::uint8_t kVersion = 2;
// The magic, the version, the pieces, the rule, the number of materials, the header's length.
constexpr std::size_t kFixed = sizeof kMagic + 4 + 4;
// Far more than 50 materials with 256 words each and the sums of 100 MB of values.
constexpr std::size_t kLargestHeader = 1 << 20;

std::uint64_t Sum(const std::uint8_t* at, std::size_t size) {
    return XXH3_64bits(at, size);
}

template <typename T> void Put(std::vector<std::uint8_t>& out, T v) {
    for (std::size_t i = 0; i < sizeof v; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

template <typename T> T Get(const std::uint8_t* at) {
    T v = 0;
    for (std::size_t i = 0; i < sizeof v; ++i) {
        v |= static_cast<T>(T{at[i]} << (8 * i));
    }
    return v;
}

// The header's fields in order, never past its end.
class Fields {
  public:
    Fields(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), at_(begin), end_(end) {}
    bool Has(std::size_t n) const { return end_ - at_ >= n; }
    bool AtEnd() const { return at_ == end_; }
    // Only after Has.
    std::uint8_t U8() { return bytes_[at_++]; }
    template <typename T> T Next() {
        const T v = Get<T>(&bytes_[at_]);
        at_ += sizeof v;
        return v;
    }
    const std::uint8_t* Skip(std::size_t n) {
        const std::uint8_t* first = &bytes_[at_];
        at_ += n;
        return first;
    }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

EndgameLoad Refused(EndgameDamage damage, std::string reason) {
    EndgameLoad load;
    load.Damage = damage;
    load.Reason = std::move(reason);
    return load;
}

const char* RuleName(bool noMoveIsDraw) {
    return noMoveIsDraw ? "a side without a move draws" : "a side without a move loses";
}

std::size_t BlocksOf(std::uint64_t size) {
    return static_cast<std::size_t>((size + kEndgameBlockBytes - 1) / kEndgameBlockBytes);
}

} // namespace

// The header in front of the packed values as the builder left them.
std::vector<std::uint8_t> EndgameDatabase::IntoBytes() && {
    std::vector<std::uint8_t> header(std::begin(kMagic), std::end(kMagic));
    header.push_back(kVersion);
    header.push_back(static_cast<std::uint8_t>(maxPieces_));
    header.push_back(rules_.NoMoveIsDraw ? 1 : 0);
    header.push_back(static_cast<std::uint8_t>(materials_.size()));
    Put<std::uint32_t>(header, 0); // the length, once it is known
    for (const Material& m : materials_) {
        for (int c : m.Counts) {
            header.push_back(static_cast<std::uint8_t>(c));
        }
        header.push_back(static_cast<std::uint8_t>(m.Bits));
        header.push_back(static_cast<std::uint8_t>(m.Dictionary.size() - 1));
        header.insert(header.end(), m.Dictionary.begin(), m.Dictionary.end());
        Put<std::uint64_t>(header, m.Offset);
    }
    Put<std::uint64_t>(header, bytes_.size());
    Put<std::uint32_t>(header, kEndgameBlockBytes);
    for (std::size_t at = 0; at < bytes_.size(); at += kEndgameBlockBytes) {
        Put(header, Sum(&bytes_[at], std::min(kEndgameBlockBytes, bytes_.size() - at)));
    }
    const std::size_t length = header.size() + 8;
    for (std::size_t i = 0; i < 4; ++i) {
        header[kFixed - 4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    Put(header, Sum(header.data(), header.size()));
    std::vector<std::uint8_t> data = std::move(bytes_);
    data.insert(data.begin(), header.begin(), header.end());
    return data;
}

namespace {

// The first bytes: what the file is, and where its header ends (nothing wrong: Damage None).
EndgameLoad CheckFront(const std::vector<std::uint8_t>& bytes, std::size_t& headerEnd) {
    using D = EndgameDamage;
    if (bytes.empty()) {
        return Refused(D::Empty, "is empty");
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refused(D::NotADatabase, "is no endgame database");
    }
    if (bytes.size() < kFixed) {
        return Refused(D::Truncated, "is cut short in its header");
    }
    const int version = bytes[sizeof kMagic];
    if (version < kVersion) {
        return Refused(D::OlderFormat,
                       "is of an older format (version " + std::to_string(version) + ")");
    }
    if (version > kVersion) {
        return Refused(D::NewerFormat, "is of a newer format (version " + std::to_string(version) +
                                           ") than this program reads");
    }
    headerEnd = Get<std::uint32_t>(&bytes[kFixed - 4]);
    if (headerEnd < kFixed + 8 || headerEnd > kLargestHeader) {
        return Refused(D::Header, "has a damaged header");
    }
    if (headerEnd > bytes.size()) {
        return Refused(D::Truncated, "is cut short in its header");
    }
    if (Sum(bytes.data(), headerEnd - 8) != Get<std::uint64_t>(&bytes[headerEnd - 8])) {
        return Refused(D::Header, "has a damaged header (its check sum fails)");
    }
    return {};
}

// The values' blocks against their sums; the load's Block is the first that fails.
EndgameLoad CheckBlocks(const std::vector<std::uint8_t>& bytes, std::size_t values,
                        const std::uint8_t* sums) {
    const std::size_t size = bytes.size() - values;
    const std::size_t blocks = BlocksOf(size);
    std::size_t failed = 0;
    EndgameLoad load;
    for (std::size_t n = 0; n < blocks; ++n) {
        const std::size_t at = n * kEndgameBlockBytes;
        if (Sum(&bytes[values + at], std::min(kEndgameBlockBytes, size - at)) !=
                Get<std::uint64_t>(sums + 8 * n) &&
            failed++ == 0) {
            load.Block = static_cast<int>(n);
        }
    }
    if (failed > 0) {
        load.Damage = EndgameDamage::Block;
        load.Reason = "has damaged values: block " + std::to_string(load.Block + 1) + " of " +
                      std::to_string(blocks) + " fails its check sum";
        if (failed > 1) {
            load.Reason += " (and " + std::to_string(failed - 1) + " more)";
        }
    }
    return load;
}

} // namespace

// Reads the bytes into a database once they have proved sound.
class EndgameFormat {
  public:
    // For `rules`, or for either rule when it is null.
    static EndgameLoad Read(std::vector<std::uint8_t> bytes, const Rules* rules);

  private:
    using Material = EndgameDatabase::Material;
    static std::optional<Material> ReadMaterial(Fields& fields);
    // The materials and the values' layout from a header whose check sum held; false when a
    // field is out of range (a writer's fault, as the sum held). `sums` points at the blocks'.
    static bool ReadLayout(const std::vector<std::uint8_t>& bytes, std::size_t headerEnd,
                           EndgameDatabase& db, std::uint64_t& size, const std::uint8_t*& sums);
};

std::optional<EndgameFormat::Material> EndgameFormat::ReadMaterial(Fields& fields) {
    if (!fields.Has(6)) {
        return std::nullopt;
    }
    Material m;
    m.Size = 2;
    for (int g = 0; g < 4; ++g) {
        m.Counts[g] = std::min<int>(fields.U8(), 4);
        m.Size *= Choose(kGroups[g].Count, m.Counts[g]);
    }
    m.Bits = fields.U8();
    const std::size_t words = std::size_t{fields.U8()} + 1;
    if (m.Bits < 1 || m.Bits > 8 || !fields.Has(words + 8)) {
        return std::nullopt;
    }
    const std::uint8_t* dictionary = fields.Skip(words);
    m.Dictionary.assign(dictionary, dictionary + words);
    // Codes the dictionary does not name read as draws rather than past its end.
    m.Dictionary.resize(std::size_t{1} << m.Bits, 0);
    m.Offset = fields.Next<std::uint64_t>();
    return m;
}

bool EndgameFormat::ReadLayout(const std::vector<std::uint8_t>& bytes, std::size_t headerEnd,
                               EndgameDatabase& db, std::uint64_t& size,
                               const std::uint8_t*& sums) {
    db.maxPieces_ = bytes[9];
    db.rules_.NoMoveIsDraw = bytes[10] != 0;
    if (db.maxPieces_ < 2 || db.maxPieces_ > kEndgameLargestPieces) {
        return false;
    }
    Fields fields(bytes, kFixed, headerEnd - 8);
    for (int n = 0; n < bytes[11]; ++n) {
        std::optional<Material> m = ReadMaterial(fields);
        if (!m) {
            return false;
        }
        db.byCounts_[CountsKey(m->Counts)] = static_cast<std::int16_t>(db.materials_.size());
        db.materials_.push_back(std::move(*m));
    }
    if (!fields.Has(12)) {
        return false;
    }
    size = fields.Next<std::uint64_t>();
    const std::size_t blocks = BlocksOf(size);
    if (fields.Next<std::uint32_t>() != kEndgameBlockBytes || blocks > kLargestHeader / 8 ||
        !fields.Has(8 * blocks)) {
        return false;
    }
    sums = fields.Skip(8 * blocks);
    return fields.AtEnd() &&
           std::all_of(db.materials_.begin(), db.materials_.end(), [&](const Material& m) {
               return m.Offset + (m.Size * m.Bits + 7) / 8 + 2 <= size;
           });
}

EndgameLoad EndgameFormat::Read(std::vector<std::uint8_t> bytes, const Rules* rules) {
    using D = EndgameDamage;
    std::size_t headerEnd = 0;
    if (EndgameLoad front = CheckFront(bytes, headerEnd); front.Damage != D::None) {
        return front;
    }
    const bool draws = bytes[10] != 0;
    if (rules != nullptr && rules->NoMoveIsDraw != draws) {
        return Refused(D::OtherRule, std::string("holds the database of the other rule (") +
                                         RuleName(draws) + "), not of this one (" +
                                         RuleName(rules->NoMoveIsDraw) + ")");
    }
    EndgameDatabase db;
    std::uint64_t size = 0;
    const std::uint8_t* sums = nullptr;
    if (!ReadLayout(bytes, headerEnd, db, size, sums)) {
        return Refused(D::Header, "has a damaged header");
    }
    const std::uint64_t whole = headerEnd + size;
    if (bytes.size() != whole) {
        return Refused(bytes.size() < whole ? D::Truncated : D::TooLong,
                       std::string(bytes.size() < whole ? "is cut short" : "is too long") + ": " +
                           std::to_string(bytes.size()) + " bytes where its header says " +
                           std::to_string(whole));
    }
    EndgameLoad load = CheckBlocks(bytes, headerEnd, sums);
    if (load.Damage == D::None) {
        for (EndgameDatabase::Material& m : db.materials_) {
            m.Offset += headerEnd;
        }
        db.bytes_ = std::move(bytes);
        load.Database = std::move(db);
    }
    return load;
}

EndgameLoad EndgameDatabase::Load(std::vector<std::uint8_t> bytes, const Rules& rules) {
    return EndgameFormat::Read(std::move(bytes), &rules);
}

std::optional<EndgameDatabase> EndgameDatabase::FromBytes(std::vector<std::uint8_t> bytes) {
    return std::move(EndgameFormat::Read(std::move(bytes), nullptr).Database);
}

} // namespace pelmo::engine
