// The endgame database as bytes: the front that says what it is, then the materials one by
// one, each a block with a header of its own that carries its check sums, so that a build can
// write each material as it is solved and go on after the last whole one; and the reading
// that refuses, with the reason, bytes which are not a sound database of the rule asked for.
//
// The layout (numbers little-endian):
//   the front: "PELMOEGB", version, most pieces, rule (1: a side without a move draws),
//   materials, the front's check sum (8);
//   per material: its counts (4), bits per code, dictionary words - 1, the dictionary, the
//   length of its values (8), each 64 KiB block's check sum of them (8 each), the check sum
//   of its header up to here (8); then its values.
// The check sums are XXH3's 64 bits. The magic and the version stand where the earlier
// versions had them, so that their files are told apart and built anew.

#include "endgame_format.h"

#include "endgame.h"
#include "endgame_index.h"

#include <algorithm>
#include <cstring>
#include <xxhash.h>

namespace pelmo::engine {

using namespace endgame;

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'M', 'O', 'E', 'G', 'B'};
constexpr std::uint8_t kVersion = 3;
constexpr std::size_t kFront = EndgameFormat::kFrontBytes;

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

// The bytes a material's packed codes take: a code may reach into the byte after the last.
std::uint64_t ValuesLength(const EndgameFormat::Material& m) {
    return (m.Size * static_cast<std::uint64_t>(m.Bits) + 7) / 8 + 2;
}

} // namespace

std::vector<std::uint8_t> EndgameFormat::Front(int maxPieces, const Rules& rules,
                                               std::size_t materials) {
    std::vector<std::uint8_t> front(std::begin(kMagic), std::end(kMagic));
    front.push_back(kVersion);
    front.push_back(static_cast<std::uint8_t>(maxPieces));
    front.push_back(rules.NoMoveIsDraw ? 1 : 0);
    front.push_back(static_cast<std::uint8_t>(materials));
    Put(front, Sum(front.data(), front.size()));
    return front;
}

std::shared_ptr<const std::vector<std::uint8_t>>
EndgameFormat::Block(Material& m, std::vector<std::uint8_t> values) {
    auto block = std::make_shared<std::vector<std::uint8_t>>();
    std::vector<std::uint8_t>& out = *block;
    for (int c : m.Counts) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    out.push_back(static_cast<std::uint8_t>(m.Bits));
    out.push_back(static_cast<std::uint8_t>(m.Dictionary.size() - 1));
    out.insert(out.end(), m.Dictionary.begin(), m.Dictionary.end());
    Put<std::uint64_t>(out, values.size());
    for (std::size_t at = 0; at < values.size(); at += kEndgameBlockBytes) {
        Put(out, Sum(&values[at], std::min(kEndgameBlockBytes, values.size() - at)));
    }
    Put(out, Sum(out.data(), out.size()));
    const std::size_t head = out.size();
    out.insert(out.end(), values.begin(), values.end());
    m.Values = out.data() + head;
    m.Keep = block;
    return block;
}

EndgameFormat::Head EndgameFormat::ReadHead(std::span<const std::uint8_t> bytes, std::size_t at) {
    Head head;
    const auto has = [&](std::size_t n) { return bytes.size() - at >= n; };
    const std::size_t begin = at;
    if (!has(6)) {
        head.State = HeadState::Truncated;
        return head;
    }
    Material& m = head.Of;
    m.Size = 2;
    for (int g = 0; g < 4; ++g) {
        m.Counts[g] = std::min<int>(bytes[at++], 4);
        m.Size *= Choose(kGroups[g].Count, m.Counts[g]);
    }
    m.Bits = bytes[at++];
    const std::size_t words = std::size_t{bytes[at++]} + 1;
    if (!has(words + 8)) {
        head.State = HeadState::Truncated;
        return head;
    }
    m.Dictionary.assign(&bytes[at], &bytes[at] + words);
    // Codes the dictionary does not name read as draws rather than past its end.
    m.Dictionary.resize(std::size_t{1} << std::clamp(m.Bits, 1, 8), 0);
    at += words;
    const std::uint64_t length = Get<std::uint64_t>(&bytes[at]);
    at += 8;
    // A length other than the codes' is damage whatever the sum says, and is never trusted
    // as a number of blocks.
    if (m.Bits < 1 || m.Bits > 8 || length != ValuesLength(m)) {
        head.State = HeadState::Damaged;
        return head;
    }
    const std::size_t sums = 8 * BlocksOf(length);
    if (!has(sums + 8)) {
        head.State = HeadState::Truncated;
        return head;
    }
    head.Sums = &bytes[at];
    at += sums;
    if (Sum(&bytes[begin], at - begin) != Get<std::uint64_t>(&bytes[at])) {
        head.State = HeadState::Damaged;
        return head;
    }
    head.Values = at + 8;
    head.End = head.Values + length;
    return head;
}

std::size_t EndgameFormat::FailedBlocks(std::span<const std::uint8_t> bytes, const Head& head,
                                        std::size_t& first) {
    const std::size_t size = head.End - head.Values;
    std::size_t failed = 0;
    for (std::size_t n = 0; n < BlocksOf(size); ++n) {
        const std::size_t at = n * kEndgameBlockBytes;
        if (Sum(&bytes[head.Values + at], std::min(kEndgameBlockBytes, size - at)) !=
                Get<std::uint64_t>(head.Sums + 8 * n) &&
            failed++ == 0) {
            first = n;
        }
    }
    return failed;
}

void EndgameFormat::Add(EndgameDatabase& db, Material m) {
    db.byCounts_[CountsKey(m.Counts)] = static_cast<std::int16_t>(db.materials_.size());
    db.materials_.push_back(std::move(m));
}

void EndgameFormat::Forget(EndgameDatabase& db, const int counts[4]) {
    std::int16_t& slot = db.byCounts_[CountsKey(counts)];
    if (slot >= 0) {
        Material& m = db.materials_[static_cast<std::size_t>(slot)];
        m.Values = nullptr;
        m.Keep.reset();
        slot = -1;
    }
}

namespace {

// The front: what the file is (nothing wrong: Damage None).
EndgameLoad CheckFront(std::span<const std::uint8_t> bytes) {
    using D = EndgameDamage;
    if (bytes.empty()) {
        return Refused(D::Empty, "is empty");
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refused(D::NotADatabase, "is no endgame database");
    }
    if (bytes.size() <= sizeof kMagic) {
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
    if (bytes.size() < kFront) {
        return Refused(D::Truncated, "is cut short in its header");
    }
    if (Sum(bytes.data(), kFront - 8) != Get<std::uint64_t>(&bytes[kFront - 8]) || bytes[9] < 2 ||
        bytes[9] > kEndgameLargestPieces) {
        return Refused(D::Header, "has a damaged header (its check sum fails)");
    }
    return {};
}

} // namespace

// The headers of every material after the front, each whole and its values within the bytes,
// which they must fill exactly; else the damage.
EndgameLoad EndgameFormat::ReadHeads(std::span<const std::uint8_t> all, std::vector<Head>& heads) {
    using D = EndgameDamage;
    std::size_t at = kFront;
    for (int n = 0; n < all[11]; ++n) {
        Head head = ReadHead(all, at);
        if (head.State == HeadState::Truncated) {
            return Refused(D::Truncated, "is cut short in its header");
        }
        if (head.State == HeadState::Damaged) {
            return Refused(D::Header, "has a damaged header (a material's check sum fails)");
        }
        if (head.End > all.size()) {
            return Refused(D::Truncated, "is cut short: " + std::to_string(all.size()) +
                                             " bytes where its headers say at least " +
                                             std::to_string(head.End));
        }
        at = head.End;
        heads.push_back(std::move(head));
    }
    if (at != all.size()) {
        return Refused(D::TooLong, "is too long: " + std::to_string(all.size()) +
                                       " bytes where its headers say " + std::to_string(at));
    }
    return {};
}

// Every block of values against its sum, the materials' blocks counted as one row; the load's
// Block is the first that fails.
EndgameLoad EndgameFormat::CheckValues(std::span<const std::uint8_t> all,
                                       const std::vector<Head>& heads) {
    std::size_t blocks = 0;
    std::size_t failed = 0;
    EndgameLoad load;
    for (const Head& head : heads) {
        std::size_t first = 0;
        const std::size_t failing = FailedBlocks(all, head, first);
        if (failing > 0 && failed == 0) {
            load.Block = static_cast<int>(blocks + first);
        }
        failed += failing;
        blocks += BlocksOf(head.End - head.Values);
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

EndgameLoad EndgameFormat::Read(std::span<const std::uint8_t> all, std::shared_ptr<const void> keep,
                                const Rules* rules) {
    using D = EndgameDamage;
    if (EndgameLoad front = CheckFront(all); front.Damage != D::None) {
        return front;
    }
    const bool draws = all[10] != 0;
    if (rules != nullptr && rules->NoMoveIsDraw != draws) {
        return Refused(D::OtherRule, std::string("holds the database of the other rule (") +
                                         RuleName(draws) + "), not of this one (" +
                                         RuleName(rules->NoMoveIsDraw) + ")");
    }
    std::vector<Head> heads;
    if (EndgameLoad read = ReadHeads(all, heads); read.Damage != D::None) {
        return read;
    }
    EndgameLoad load = CheckValues(all, heads);
    if (load.Damage != D::None) {
        return load;
    }
    EndgameDatabase db;
    db.maxPieces_ = all[9];
    db.rules_.NoMoveIsDraw = draws;
    for (Head& head : heads) {
        head.Of.Values = all.data() + head.Values;
        head.Of.Keep = keep;
        Add(db, std::move(head.Of));
    }
    load.Database = std::move(db);
    return load;
}

EndgameLoad EndgameFormat::Read(std::vector<std::uint8_t> bytes, const Rules* rules) {
    auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return Read(*kept, kept, rules);
}

EndgameLoad EndgameDatabase::Load(std::vector<std::uint8_t> bytes, const Rules& rules) {
    return EndgameFormat::Read(std::move(bytes), &rules);
}

EndgameLoad EndgameDatabase::Load(std::span<const std::uint8_t> bytes,
                                  std::shared_ptr<const void> keep, const Rules& rules) {
    return EndgameFormat::Read(bytes, std::move(keep), &rules);
}

std::optional<EndgameDatabase> EndgameDatabase::FromBytes(std::vector<std::uint8_t> bytes) {
    return std::move(EndgameFormat::Read(std::move(bytes), nullptr).Database);
}

} // namespace pelmo::engine
