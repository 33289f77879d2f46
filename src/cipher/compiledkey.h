#pragma once

// The block transform on a compiled form of the key.
//
// One round substitutes every segment of the block by its inverse modulo the segment's polynomial (a
// 1-bit segment is flipped when its polynomial's first coefficient is 1) and then adds the round key
// modulo 2^240; decryption runs the rounds backwards, subtracting the key before the substitution, which
// is its own inverse. With chaining, encryption adds the register before the rounds and leaves the
// ciphertext in it; decryption subtracts the register after the rounds and leaves the ciphertext it
// started from in it. So the register always follows the ciphertext, and a message split over several
// calls chains exactly like one call.
//
// A CompiledKey is immutable once built: every operation is const, allocates nothing and may run on any
// number of threads at once. Blocks use the word layout of block.h.

#include "cipher/block.h"
#include "cipher/keysnapshot.h"
#include "cipher/segmentinverse.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace tireon {

class CompiledKey;

struct CompileResult
{
    std::shared_ptr<const CompiledKey> key; // null when the snapshot was refused
    QString error;                          // the message for the user, empty on success
};

class CompiledKey
{
public:
    enum class Kernels
    {
        Best,     // the fastest for this processor
        Portable, // plain C++ only (tests compare both)
    };

    // Refuses, with a message from messages.h: a key without rounds, a segment length below 1, a round
    // whose lengths do not add up to 240, a 1-bit segment without coefficients, and a longer segment whose
    // polynomial does not have exactly length + 1 coefficients with a leading 1 (so "Приводим!", wrong
    // lengths and leading zeros are refused and no inverse can leave its segment), and such a polynomial
    // when it is reducible (some values of the segment would have no inverse, so decryption could not
    // undo the substitution). The first fault in round and segment order is reported.
    static CompileResult compile(const KeySnapshot &snapshot, Kernels kernels = Kernels::Best);

    int roundCount() const { return static_cast<int>(rounds_.size()); }
    bool usesFastKernels() const { return fastKernels_; }

    // chain: the chaining register, or nullptr for no chaining.
    void encryptBlock(Block &block, Block *chain) const;
    void decryptBlock(Block &block, Block *chain) const;
    void encryptBlocks(Block *blocks, std::size_t count, Block *chain) const;
    void decryptBlocks(Block *blocks, std::size_t count, Block *chain) const;

    // The first byteCount / 30 blocks of 30 bytes each (block.h's byte order), in place; trailing bytes
    // are left alone. Blocks are independent without chaining, and in decryption with chaining block i
    // needs only ciphertext block i - 1, so a buffer can be split between threads: each part gets its own
    // register, loaded (before anything is decrypted) with the ciphertext block in front of the part
    // (blockFromBytes), and the register of the last part ends as one call's would.
    void encryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const;
    void decryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const;

    // One bool per bit: the first size / 240 blocks in place, nothing when size < 240, bits past the last
    // whole block untouched; chain as above, held as 240 bools.
    void encryptBits(bool *data, int size, BlockBits *chain) const;
    void decryptBits(bool *data, int size, BlockBits *chain) const;

    // The substitution of one round alone (0-based).
    void substitute(int round, Block &block) const;

private:
    using BlockStep = void (CompiledKey::*)(Block &, Block *) const;
    void transformBits(bool *data, int size, BlockBits *chain, BlockStep step) const;

    enum class Kind : std::uint8_t
    {
        Table,
        Word,
        Wide
    };

    struct Segment
    {
        int shift;           // position of the segment's lowest bit in the 240-bit number
        int length;          // 2..240
        std::uint32_t table; // Table: offset of the 2^length entries in tables_
        std::uint64_t modulus[4];
    };

    // A round's segments grouped by kind (they are disjoint, so their order does not matter).
    struct Round
    {
        Block flips; // the 1-bit segments whose polynomial flips them
        Block key;
        std::uint32_t firstSegment;
        std::uint32_t tableSegments, wordSegments, wideSegments;
    };

    CompiledKey() = default;
    void substituteRound(const Round &round, Block &block) const;

    std::vector<Round> rounds_;
    std::vector<Segment> segments_;
    std::vector<std::uint16_t> tables_;
    segmentinverse::Routines routines_{};
    bool fastKernels_ = false;
};

} // namespace tireon
