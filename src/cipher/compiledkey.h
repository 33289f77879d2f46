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
// Blocks that do not depend on each other (every block of a decryption, every block of an encryption
// without chaining) go through the rounds in batches: for each round and segment the segment of every
// block of the batch is inverted together (batchinverse.h), which costs one inversion and a few
// multiplications per block instead of one inversion per block. Segments short enough for a table keep
// the table (neighbouring ones share one table over all their bits), and a segment whose polynomial is
// not irreducible is inverted one block at a time, as the single-block calls always do; both ways give
// the same bits.
//
// One block at a time (every block of an encryption with chaining), a segment of 64 or more bits whose
// degree allows a short descent through subfields is inverted through tables made for its modulus at
// compile time (fieldinverse.h); other long degrees keep extended Euclid. The segments of 13 to 63 bits of a
// round, independent of each other, are inverted together in vector lanes where the processor has them
// (laneinverse.h), grouped by length. Equal moduli share their tables.
//
// A CompiledKey is immutable once built: every operation is const, allocates nothing and may run on any
// number of threads at once. Blocks use the word layout of block.h.

#include "cipher/batchinverse.h"
#include "cipher/block.h"
#include "cipher/fieldinverse.h"
#include "cipher/keysnapshot.h"
#include "cipher/laneinverse.h"
#include "cipher/roundfields.h"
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
        Portable, // plain C++ only (tests compare every level)
        Pclmul,   // the fast single inversions; batches with PCLMULQDQ on one value at a time
        Avx2,     // batches with VPCLMULQDQ on 256-bit registers
        Avx512,   // batches with VPCLMULQDQ on 512-bit registers
    };
    // Every level this processor runs, the fastest first and Portable last. A level it lacks is compiled
    // as Portable.
    static std::vector<Kernels> availableKernels();

    // Blocks per batch, by measurement: 512 is 1.06x to 1.11x the speed of 256 (each segment's one
    // inversion of its chain products and the setting up of its kernel are shared by twice the blocks),
    // 1024 no faster. A batch's blocks, one segment of each and its chain products take about 64 KiB.
    static constexpr std::size_t kBatchBlocks = 512;
    // Fewer blocks than this go one at a time: the chains' own inversions would cost more than they save.
    static constexpr std::size_t kMinBatchBlocks = 8;

    // Refuses, with a message from messages.h: a key without rounds, a segment length below 1, a round
    // whose lengths do not add up to 240, a 1-bit segment without coefficients, and a longer segment whose
    // polynomial does not have exactly length + 1 coefficients with a leading 1 (so "Приводим!", wrong
    // lengths and leading zeros are refused and no inverse can leave its segment), and such a polynomial
    // when it is reducible (some values of the segment would have no inverse, so decryption could not
    // undo the substitution). The first fault in round and segment order is reported.
    static CompileResult compile(const KeySnapshot &snapshot, Kernels kernels = Kernels::Best);

    int roundCount() const { return static_cast<int>(rounds_.size()); }
    bool usesFastKernels() const { return fastKernels_; }
    // Bytes of every per-key table: the short segments' inverses and the long ones' field tables.
    std::size_t tableBytes() const;
    batchinverse::Level batchLevel() const { return batchLevel_; }

    // chain: the chaining register, or nullptr for no chaining. The single-block calls invert every
    // segment on its own; the calls on several blocks batch them (encryption only without chaining).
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
    template <class Load, class Store>
    void transformInBatches(std::size_t count, Block *chain, bool decrypt, Load load, Store store) const;
    // The bool form of a run of blocks, with the register held as 240 bools.
    void bitsInBatches(bool *data, int size, BlockBits *chain, bool decrypt) const;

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
        std::uint32_t table; // Table: offset of the 2^length entries in tables_ (a run of short segments)
        std::uint64_t modulus[4];
        bool batched; // Word and Wide: the modulus is irreducible, so batches invert the segment together
        batchinverse::Modulus batch;
        const fieldinverse::Field *field; // single inversions through the modulus's tables, or Euclid when null
    };

    // A round's segments grouped by kind (they are disjoint, so their order does not matter).
    struct Round
    {
        Block flips; // the 1-bit segments whose polynomial flips them
        Block key;
        Block kept; // zeros on the table and word segments' bits
        std::uint32_t firstSegment;
        std::uint32_t firstField; // the table and word segments in roundFields_
        std::uint32_t tableSegments, wordSegments, wideSegments;
    };

    struct BatchScratch;

    CompiledKey() = default;
    void substituteRound(const Round &round, Block &block) const;
    // n (kMinBatchBlocks..kBatchBlocks) independent blocks through all rounds, without chaining, but for
    // the last round's key: encryptBatch leaves its addition to the caller, and decryptBatch expects its
    // subtraction done, so that it goes along with the caller's own pass over the blocks.
    void substituteBatch(const Round &round, Block *blocks, std::size_t n, BatchScratch &scratch) const;
    void encryptBatch(Block *blocks, std::size_t n, BatchScratch &scratch) const;
    void decryptBatch(Block *blocks, std::size_t n, BatchScratch &scratch) const;

    std::vector<Round> rounds_;
    std::vector<Segment> segments_;
    std::vector<std::uint16_t> tables_;
    std::vector<std::shared_ptr<const fieldinverse::Field>> fields_; // one per distinct modulus
    std::vector<std::uint64_t> laneModuli_;       // the first word of every segment's modulus, as segments_
    std::vector<roundfields::Field> roundFields_; // each round's table, then word segments, compactly
    roundfields::Routine placeRoutine_ = nullptr;
    laneinverse::Routine laneRoutine_ = nullptr;
    fieldinverse::Routine fieldRoutine_ = nullptr;
    // Filled when every round is one segment spanning the whole block with field tables: chained
    // encryption of several blocks then runs in chainRoutine_.
    std::vector<fieldinverse::WholeRound> wholeRounds_;
    fieldinverse::ChainRoutine chainRoutine_ = nullptr;
    segmentinverse::Routines routines_{};
    batchinverse::Routine batchRoutine_ = nullptr;
    batchinverse::Level batchLevel_ = batchinverse::Level::Portable;
    bool fastKernels_ = false;
};

} // namespace tireon
