// The per-block work of CompiledKey: everything here runs for every block and allocates nothing.

#include "cipher/blockfields.h"
#include "cipher/compiledkey.h"

#include <algorithm>

namespace tireon {

using blockfields::extractField;
using blockfields::extractWide;
using blockfields::insertField;
using blockfields::insertWide;
using Word = std::uint64_t;

void CompiledKey::substituteRound(const Round &round, Block &block) const
{
    for (int i = 0; i < 4; ++i)
        block.w[i] ^= round.flips.w[i];
    // The segments are disjoint, so each reads its bits from the block as the round found it: no
    // segment's inverse waits for the one written before it, and the lookups and inversions overlap.
    const Block source = block;

    const Segment *s = segments_.data() + round.firstSegment;
    for (const Segment *end = s + round.tableSegments; s != end; ++s) {
        const Word a = extractField(source, s->shift, s->length);
        insertField(block, s->shift, s->length, tables_[s->table + a]);
    }
    // The middle segments side by side, as many at once as the lanes take.
    for (std::uint32_t left = round.wordSegments; left != 0;) {
        const int n = static_cast<int>(std::min<std::uint32_t>(left, laneinverse::kMaxLanes));
        Word a[laneinverse::kMaxLanes];
        for (int i = 0; i < n; ++i)
            a[i] = extractField(source, s[i].shift, s[i].length);
        laneRoutine_(a, laneModuli_.data() + (s - segments_.data()), a, n);
        for (int i = 0; i < n; ++i)
            insertField(block, s[i].shift, s[i].length, a[i]);
        s += n;
        left -= static_cast<std::uint32_t>(n);
    }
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
