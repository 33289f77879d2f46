#include "cipher/compiledkey.h"

#include "cipher/blockfields.h"
#include "cipher/messages.h"
#include "poly/gf2raw.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace tireon {

namespace {

// Segments up to this length are substituted through a full table of inverses: 2^12 entries of two
// bytes take about 0.1 ms to build and 8 KiB.
constexpr int kTableMaxLength = 12;

// Neighbouring short segments (and the 1-bit ones between them) share one table over all their bits, as
// long as they take no more than this together: one lookup replaces several. By measurement on a
// 21-round key 8 to 12 bits are all about 6 % faster in decryption than a table per segment; chained
// encryption, which reads every table once per block, is level from 8 to 10 and slower at 12. Equal runs
// of (length, polynomial) pairs share one table.
constexpr int kMergedTableBits = 10;

// One short segment of a run that shares a table; a 1-bit segment maps to itself there (its flip, if any,
// is made before the tables are read).
struct ShortPart
{
    int shift;
    int length;
    std::uint64_t modulus;
};

// The field tables of all long segments of a key together: they share the second-level cache with the
// blocks in flight and the short segments' tables, so past this the segments left go by extended Euclid.
constexpr std::size_t kFieldTableBudget = 512 * 1024;

// Coefficients highest first -> bit i = coefficient of x^i.
void packPolynomial(const std::vector<std::uint8_t> &coefficients, std::uint64_t *words)
{
    const int degree = static_cast<int>(coefficients.size()) - 1;
    for (int w = 0; w < 4; ++w)
        words[w] = 0;
    for (int i = 0; i <= degree; ++i)
        if (coefficients[static_cast<std::size_t>(i)])
            words[(degree - i) >> 6] |= std::uint64_t{1} << ((degree - i) & 63);
}

// A reducible modulus leaves some segment values without an inverse: the substitution would then map
// two values to one, and no key could decrypt what it encrypted.
QString validate(const KeySnapshot &snapshot)
{
    if (snapshot.rounds.empty())
        return messages::noRounds();
    // Keys often repeat a polynomial; each is tested once.
    std::set<std::array<std::uint64_t, 4>> irreducible;
    for (std::size_t r = 0; r < snapshot.rounds.size(); ++r) {
        const auto &segments = snapshot.rounds[r].segments;
        long long total = 0;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (segments[s].length < 1)
                return messages::badSegmentLength(static_cast<int>(r) + 1, static_cast<int>(s) + 1);
            total += segments[s].length;
        }
        if (total != kBlockBits)
            return messages::unbalancedKey();
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const int length = segments[s].length;
            const auto &p = segments[s].polynomial;
            const bool fits =
                length == 1 ? !p.empty() : p.size() == static_cast<std::size_t>(length) + 1 && p.front() != 0;
            if (!fits)
                return messages::badPolynomial(static_cast<int>(r) + 1, static_cast<int>(s) + 1, length);
            if (length == 1)
                continue;
            std::array<std::uint64_t, 4> modulus;
            packPolynomial(p, modulus.data());
            if (irreducible.count(modulus))
                continue;
            if (!gf2::isIrreducible(modulus.data(), static_cast<int>(modulus.size())))
                return messages::reduciblePolynomial(static_cast<int>(r) + 1, static_cast<int>(s) + 1);
            irreducible.insert(modulus);
        }
    }
    return QString();
}

batchinverse::Level batchLevelFor(CompiledKey::Kernels kernels)
{
    using Level = batchinverse::Level;
    Level level = Level::Portable;
    switch (kernels) {
    case CompiledKey::Kernels::Best:
        return batchinverse::bestLevel();
    case CompiledKey::Kernels::Portable:
        return Level::Portable;
    case CompiledKey::Kernels::Pclmul:
        level = Level::Pclmul;
        break;
    case CompiledKey::Kernels::Avx2:
        level = Level::Avx2;
        break;
    case CompiledKey::Kernels::Avx512:
        level = Level::Avx512;
        break;
    }
    return batchinverse::available(level) ? level : Level::Portable;
}

} // namespace

std::vector<CompiledKey::Kernels> CompiledKey::availableKernels()
{
    std::vector<Kernels> kernels;
    for (batchinverse::Level level : batchinverse::availableLevels()) {
        switch (level) {
        case batchinverse::Level::Avx512:
            kernels.push_back(Kernels::Avx512);
            break;
        case batchinverse::Level::Avx2:
            kernels.push_back(Kernels::Avx2);
            break;
        case batchinverse::Level::Pclmul:
            kernels.push_back(Kernels::Pclmul);
            break;
        case batchinverse::Level::Portable:
            kernels.push_back(Kernels::Portable);
            break;
        }
    }
    return kernels;
}

std::vector<std::uint8_t> polynomialFromText(QStringView text)
{
    std::vector<std::uint8_t> coefficients(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        coefficients[static_cast<std::size_t>(i)] = static_cast<unsigned>(text[i].unicode()) - u'1' < 9u;
    return coefficients;
}

CompileResult CompiledKey::compile(const KeySnapshot &snapshot, Kernels kernels)
{
    const QString error = validate(snapshot);
    if (!error.isEmpty())
        return {nullptr, error};

    std::shared_ptr<CompiledKey> key(new CompiledKey);
    key->batchLevel_ = batchLevelFor(kernels);
    key->batchRoutine_ = batchinverse::routine(key->batchLevel_);
    key->fastKernels_ = key->batchLevel_ != batchinverse::Level::Portable && segmentinverse::fastRoutinesAvailable();
    key->routines_ = key->fastKernels_ ? segmentinverse::fastRoutines() : segmentinverse::portableRoutines();

    key->fieldRoutine_ = fieldinverse::routine(key->batchLevel_);
    key->laneRoutine_ = laneinverse::routine(key->batchLevel_);
    key->placeRoutine_ = roundfields::routine(key->batchLevel_);
    // A run's table, made once for every equal run of (length, polynomial) pairs.
    std::map<std::vector<std::pair<int, std::uint64_t>>, std::uint32_t> sharedTables;
    const auto runTable = [&key, &sharedTables](const std::vector<ShortPart> &run) {
        const int low = run.back().shift; // the run goes from the highest bits down
        std::vector<std::pair<int, std::uint64_t>> signature;
        for (const ShortPart &part : run)
            signature.emplace_back(part.length, part.length == 1 ? 0 : part.modulus);
        const auto found = sharedTables.find(signature);
        if (found != sharedTables.end())
            return found->second;
        const auto offset = static_cast<std::uint32_t>(key->tables_.size());
        const int bits = run.front().shift + run.front().length - low;
        key->tables_.resize(key->tables_.size() + (std::size_t{1} << bits), 0);
        std::uint16_t *table = key->tables_.data() + offset;
        std::vector<std::uint16_t> inverses;
        for (const ShortPart &part : run) {
            const std::uint64_t size = std::uint64_t{1} << part.length;
            inverses.resize(size);
            for (std::uint64_t a = 0; a < size; ++a)
                inverses[a] = part.length == 1 ? static_cast<std::uint16_t>(a)
                                               : static_cast<std::uint16_t>(key->routines_.word(a, part.modulus));
            const int at = part.shift - low;
            for (std::uint64_t v = 0; v < (std::uint64_t{1} << bits); ++v)
                table[v] |= static_cast<std::uint16_t>(inverses[(v >> at) & (size - 1)] << at);
        }
        sharedTables.emplace(std::move(signature), offset);
        return offset;
    };
    // Field tables for the long moduli, those with the shortest descents (the smallest tables, the
    // largest gain) first, as long as the budget lasts; a modulus without them maps to null.
    std::map<std::array<std::uint64_t, 4>, const fieldinverse::Field *> sharedFields;
    {
        std::vector<std::pair<int, std::array<std::uint64_t, 4>>> wide; // (length, modulus)
        for (const KeySnapshot::Round &source : snapshot.rounds)
            for (const KeySnapshot::Segment &s : source.segments)
                if (fieldinverse::preferred(s.length)) {
                    std::array<std::uint64_t, 4> modulus{};
                    packPolynomial(s.polynomial, modulus.data());
                    if (sharedFields.emplace(modulus, nullptr).second)
                        wide.emplace_back(s.length, modulus);
                }
        std::stable_sort(wide.begin(), wide.end(), [](const auto &a, const auto &b) {
            const int opsA = fieldinverse::plannedOps(a.first), opsB = fieldinverse::plannedOps(b.first);
            return opsA != opsB ? opsA < opsB : a.first < b.first;
        });
        std::size_t bytes = 0;
        for (const auto &[length, modulus] : wide) {
            auto field = fieldinverse::prepare(modulus.data(), key->batchLevel_);
            if (!field || bytes + field->bytes() > kFieldTableBudget)
                continue;
            bytes += field->bytes();
            sharedFields[modulus] = field.get();
            key->fields_.push_back(std::move(field));
        }
    }
    for (const KeySnapshot::Round &source : snapshot.rounds) {
        Round round{};
        round.key = blockFromBits(source.roundKey);
        std::vector<Segment> byKind[3];
        // Neighbouring short segments gather here until the next would take the run past kMergedTableBits
        // or a longer segment comes; 1-bit ones at either end of a run are left to the flips alone.
        std::vector<ShortPart> run;
        int runBits = 0;
        const auto endRun = [&] {
            while (!run.empty() && run.back().length == 1)
                run.pop_back();
            if (!run.empty()) {
                const int shift = run.back().shift;
                const int length = run.front().shift + run.front().length - shift;
                byKind[0].push_back(Segment{shift, length, runTable(run), {}, false, {}, nullptr});
            }
            run.clear();
            runBits = 0;
        };
        int position = 0;
        for (const KeySnapshot::Segment &s : source.segments) {
            const int shift = kBlockBits - position - s.length;
            position += s.length;
            if (s.length == 1 && s.polynomial.front())
                round.flips.w[shift >> 6] |= std::uint64_t{1} << (shift & 63);
            Segment segment{shift, s.length, 0, {}, false, {}, nullptr};
            packPolynomial(s.polynomial, segment.modulus);
            if (s.length <= kTableMaxLength) {
                if (runBits + s.length > kMergedTableBits)
                    endRun();
                if (s.length == 1 && run.empty())
                    continue;
                run.push_back({shift, s.length, segment.modulus[0]});
                runBits += s.length;
                continue;
            }
            endRun();
            const Kind kind = s.length <= 63 ? Kind::Word : Kind::Wide;
            // validate() let only irreducible moduli through: for them the inverse is unique, and so the
            // batch's result that of extended Euclid.
            segment.batched = true;
            segment.batch = batchinverse::prepare(segment.modulus);
            if (kind == Kind::Wide) {
                std::array<std::uint64_t, 4> modulus;
                std::copy(segment.modulus, segment.modulus + 4, modulus.begin());
                const auto found = sharedFields.find(modulus);
                segment.field = found == sharedFields.end() ? nullptr : found->second;
                if (segment.field) {
                    segment.batch.field = segment.field;
                    segment.batch.fieldInverse = key->fieldRoutine_;
                }
            }
            byKind[static_cast<int>(kind)].push_back(segment);
        }
        endRun();
        // Lanes of similar length end together, and the longest, last, goes by scalar steps beside them.
        std::stable_sort(byKind[1].begin(), byKind[1].end(),
                         [](const Segment &a, const Segment &b) { return a.length < b.length; });
        round.firstSegment = static_cast<std::uint32_t>(key->segments_.size());
        round.firstField = static_cast<std::uint32_t>(key->roundFields_.size());
        round.kept.w.fill(~std::uint64_t{0});
        for (int kind : {0, 1})
            for (const Segment &segment : byKind[kind]) {
                key->roundFields_.push_back({segment.table, static_cast<std::uint16_t>(segment.shift),
                                             static_cast<std::uint16_t>(segment.length)});
                blockfields::insertField(round.kept, segment.shift, segment.length, 0);
            }
        round.tableSegments = static_cast<std::uint32_t>(byKind[0].size());
        round.wordSegments = static_cast<std::uint32_t>(byKind[1].size());
        round.wideSegments = static_cast<std::uint32_t>(byKind[2].size());
        for (const auto &group : byKind)
            key->segments_.insert(key->segments_.end(), group.begin(), group.end());
        for (const auto &group : byKind)
            for (const Segment &segment : group)
                key->laneModuli_.push_back(segment.modulus[0]);
        key->rounds_.push_back(round);
    }
    // Every round one segment over the whole block, with field tables: chained encryption by chainRoutine_.
    bool whole = true;
    for (const Round &round : key->rounds_) {
        if (round.tableSegments != 0 || round.wordSegments != 0 || round.wideSegments != 1) {
            whole = false;
            break;
        }
        const Segment &s = key->segments_[round.firstSegment];
        if (s.length != kBlockBits || !s.field || s.field->mod.words != 4) {
            whole = false;
            break;
        }
    }
    if (whole) {
        for (const Round &round : key->rounds_) {
            fieldinverse::WholeRound w{key->segments_[round.firstSegment].field, {}};
            std::copy(round.key.w.begin(), round.key.w.end(), w.key);
            key->wholeRounds_.push_back(w);
        }
        key->chainRoutine_ = fieldinverse::chainRoutine(key->batchLevel_);
    }
    return {std::move(key), QString()};
}

std::size_t CompiledKey::tableBytes() const
{
    std::size_t bytes = tables_.size() * sizeof(tables_[0]);
    for (const auto &field : fields_)
        bytes += field->bytes();
    return bytes;
}

} // namespace tireon
