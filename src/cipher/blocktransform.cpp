// The per-block work of CompiledKey: everything here runs for every block and allocates nothing.

#include "cipher/blockfields.h"
#include "cipher/compiledkey.h"

#include <algorithm>

namespace tireon {

using blockfields::extractField;
using blockfields::extractWide;
using blockfields::insertWide;
using Word = std::uint64_t;

void CompiledKey::substituteRound(const Round &round, Block &block) const
{
    for (int i = 0; i < 4; ++i)
        block.w[i] ^= round.flips.w[i];
    // The segments are disjoint, so each reads its bits from the block as the round found it: no
    // segment's inverse waits for the one written before it, and the lookups and inversions overlap.
    const Block source = block;

    // The middle segments side by side, as many at once as the lanes take.
    const roundfields::Field *fields = roundFields_.data() + round.firstField;
    const roundfields::Field *words = fields + round.tableSegments;
    const std::uint64_t *moduli = laneModuli_.data() + round.firstSegment + round.tableSegments;
    Word values[roundfields::kMaxWordFields];
    for (std::uint32_t done = 0; done != round.wordSegments;) {
        const int n = static_cast<int>(std::min<std::uint32_t>(round.wordSegments - done, laneinverse::kMaxLanes));
        for (int i = 0; i < n; ++i)
            values[done + i] = extractField(source, words[done + i].shift, words[done + i].length);
        laneRoutine_(values + done, moduli + done, values + done, n);
        done += static_cast<std::uint32_t>(n);
    }
    // The table segments' entries and the middle segments' inverses laid over the block at once.
    if (round.tableSegments + round.wordSegments != 0)
        placeRoutine_(source, fields, round.tableSegments, tables_.data(), words, values, round.wordSegments,
                      round.kept, block);

    const Segment *s = segments_.data() + round.firstSegment + round.tableSegments + round.wordSegments;
    for (const Segment *end = s + round.wideSegments; s != end; ++s) {
        Word a[4], x[4];
        extractWide(source, s->shift, s->length, a);
        if (s->field)
            fieldRoutine_(*s->field, a, x);
        else
            routines_.wide(a, s->modulus, x);
        insertWide(block, s->shift, s->length, x);
    }
}

void CompiledKey::substitute(int round, Block &block) const
{
    substituteRound(rounds_[static_cast<std::size_t>(round)], block);
}

void CompiledKey::encryptBlock(Block &block, Block *chain) const
{
    if (chain)
        addBlock(block, *chain);
    for (const Round &round : rounds_) {
        substituteRound(round, block);
        addBlock(block, round.key);
    }
    if (chain)
        *chain = block;
}

void CompiledKey::decryptBlock(Block &block, Block *chain) const
{
    const Block ciphertext = block;
    for (auto r = rounds_.rbegin(); r != rounds_.rend(); ++r) {
        subtractBlock(block, r->key);
        substituteRound(*r, block);
    }
    if (chain) {
        subtractBlock(block, *chain);
        *chain = ciphertext;
    }
}

} // namespace tireon
