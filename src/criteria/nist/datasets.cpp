#include "criteria/nist/datasets.h"

#include "cipher/compiledkey.h"
#include "poly/randomsource.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

namespace nist {

using tireon::Block;
using tireon::CompiledKey;
using tireon::kBlockBits;

namespace {

constexpr std::array<const char *, kDataSetCount> kNames = {
    "key-avalanche",   "plaintext-avalanche",    "correlation",      "cbc", "random", "low-density-plaintext",
    "low-density-key", "high-density-plaintext", "high-density-key",
};

// Blocks encrypted together: a few batches of the block transform.
constexpr std::size_t kChunkBlocks = 4 * CompiledKey::kBatchBlocks;

using RoundKeys = std::vector<Block>;

// Block bit `bit` (0 = most significant) as a word and a mask of Block's layout.
void flipBit(Block &block, int bit)
{
    const int fromBottom = kBlockBits - 1 - bit;
    block.w[static_cast<std::size_t>(fromBottom / 64)] ^= std::uint64_t{1} << (fromBottom % 64);
}

Block complement(Block block)
{
    for (std::uint64_t &word : block.w)
        word = ~word;
    block.w[3] &= tireon::kTopWordMask;
    return block;
}

Block xorOf(Block a, const Block &b)
{
    for (std::size_t i = 0; i < 4; ++i)
        a.w[i] ^= b.w[i];
    return a;
}

Block randomBlock(const tireon::RandomSource &random)
{
    Block block;
    for (std::uint64_t &word : block.w)
        word = random();
    block.w[3] &= tireon::kTopWordMask;
    return block;
}

RoundKeys randomKey(int rounds, const tireon::RandomSource &random)
{
    RoundKeys keys;
    for (int r = 0; r < rounds; ++r)
        keys.push_back(randomBlock(random));
    return keys;
}

// Key bit q of a temporary key of 240 bits per round is bit q % 240 of round q / 240's key.
void flipKeyBit(RoundKeys &keys, int bit)
{
    flipBit(keys[static_cast<std::size_t>(bit / kBlockBits)], bit % kBlockBits);
}

// splitmix64's finaliser: neighbouring stream numbers give unrelated seeds.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Appends blocks to a stream, most significant bit first, until `length` bits are there.
class StreamWriter
{
public:
    StreamWriter(StreamBits &out, std::size_t length) : out_(out), length_(length)
    {
        out_.assign((length + 63) / 64, 0);
    }
    bool full() const { return written_ >= length_; }
    std::size_t blocksLeft() const { return (length_ - std::min(written_, length_) + kBlockBits - 1) / kBlockBits; }

    void append(const Block &block)
    {
        appendBits(block.w[3], 48);
        appendBits(block.w[2], 64);
        appendBits(block.w[1], 64);
        appendBits(block.w[0], 64);
    }

private:
    // The low `count` bits of value, its highest first; bits past `length` are dropped.
    void appendBits(std::uint64_t value, int count)
    {
        if (full())
            return;
        if (count < 64)
            value &= (std::uint64_t{1} << count) - 1;
        const std::size_t left = length_ - written_;
        if (static_cast<std::size_t>(count) > left) {
            value >>= count - static_cast<int>(left); // the stream ends inside this word: keep its head
            count = static_cast<int>(left);
        }
        const std::size_t word = written_ / 64;
        const int used = static_cast<int>(written_ % 64);
        const int room = 64 - used;
        if (count <= room) {
            out_[word] |= value << (room - count);
        } else {
            out_[word] |= value >> (count - room);
            out_[word + 1] |= value << (64 - (count - room));
        }
        written_ += static_cast<std::size_t>(count);
    }

    StreamBits &out_;
    std::size_t length_;
    std::size_t written_ = 0;
};

// Bit positions of weight 0, then 1, then 2, ... over `width` bits, each weight in lexicographic order;
// after all `width` ones it starts again at weight 0.
class Combinations
{
public:
    explicit Combinations(int width) : width_(width) {}
    const std::vector<int> &positions() const { return positions_; }

    void next()
    {
        const int weight = static_cast<int>(positions_.size());
        for (int i = weight - 1; i >= 0; --i) {
            if (positions_[static_cast<std::size_t>(i)] < width_ - weight + i) {
                ++positions_[static_cast<std::size_t>(i)];
                for (int j = i + 1; j < weight; ++j)
                    positions_[static_cast<std::size_t>(j)] = positions_[static_cast<std::size_t>(j - 1)] + 1;
                return;
            }
        }
        const int nextWeight = weight == width_ ? 0 : weight + 1;
        positions_.resize(static_cast<std::size_t>(nextWeight));
        for (int i = 0; i < nextWeight; ++i)
            positions_[static_cast<std::size_t>(i)] = i;
    }

private:
    int width_;
    std::vector<int> positions_;
};

} // namespace

const char *dataSetName(DataSet set)
{
    return kNames[static_cast<std::size_t>(set)];
}

std::uint64_t streamSeed(std::uint64_t seed, std::size_t index)
{
    return mix(seed ^ mix(index));
}

std::optional<DataSet> dataSetFromName(const std::string &name)
{
    for (int i = 0; i < kDataSetCount; ++i)
        if (name == kNames[static_cast<std::size_t>(i)])
            return static_cast<DataSet>(i);
    return std::nullopt;
}

std::unique_ptr<DataSetStreams> DataSetStreams::create(DataSet set, const tireon::KeySnapshot &key, std::size_t length,
                                                       std::optional<std::uint64_t> seed, std::string &error)
{
    tireon::CompileResult compiled = CompiledKey::compile(key);
    if (!compiled.key) {
        error = compiled.error.toStdString();
        return nullptr;
    }
    std::unique_ptr<DataSetStreams> streams(new DataSetStreams());
    streams->set_ = set;
    streams->length_ = length;
    streams->seed_ = seed;
    streams->compiled_ = std::move(compiled.key);
    streams->snapshot_ = key;
    return streams;
}

DataSetStreams::~DataSetStreams() = default;

int DataSetStreams::rounds() const
{
    return compiled_->roundCount();
}

namespace {

// The configuration's transform under any temporary key: the substitutions of the compiled configuration
// with the given round keys added.
class KeyedTransform
{
public:
    explicit KeyedTransform(const CompiledKey &configuration) : configuration_(configuration) {}

    Block encrypt(Block block, const RoundKeys &keys, int fromRound = 0) const
    {
        for (int r = fromRound; r < configuration_.roundCount(); ++r) {
            configuration_.substitute(r, block);
            tireon::addBlock(block, keys[static_cast<std::size_t>(r)]);
        }
        return block;
    }

    // The state before each round, for a transform that changes only from some round on.
    std::vector<Block> statesBeforeRounds(Block block, const RoundKeys &keys) const
    {
        std::vector<Block> states;
        for (int r = 0; r < configuration_.roundCount(); ++r) {
            states.push_back(block);
            configuration_.substitute(r, block);
            tireon::addBlock(block, keys[static_cast<std::size_t>(r)]);
        }
        return states;
    }

private:
    const CompiledKey &configuration_;
};

// The configuration compiled with another temporary key, for batched encryption.
std::shared_ptr<const CompiledKey> withKey(const tireon::KeySnapshot &configuration, const RoundKeys &keys)
{
    tireon::KeySnapshot snapshot = configuration;
    for (std::size_t r = 0; r < snapshot.rounds.size(); ++r)
        tireon::blockToBits(keys[r], snapshot.rounds[r].roundKey);
    return CompiledKey::compile(snapshot).key;
}

} // namespace

void DataSetStreams::stream(std::size_t index, StreamBits &out) const
{
    const tireon::RandomSource random =
        seed_ ? tireon::seededRandom(streamSeed(*seed_, index)) : tireon::systemRandom();
    StreamWriter writer(out, length_);
    const int rounds = compiled_->roundCount();
    const int keyBits = rounds * kBlockBits;
    const KeyedTransform keyed(*compiled_);

    // Encrypts blocks made by `make` (one per call) with `key`, in batches, into the stream; `output` turns
    // the plaintext and its ciphertext into the block written.
    auto encryptBatched = [&](const CompiledKey &key, auto make, auto output) {
        std::vector<Block> plain, cipher;
        while (!writer.full()) {
            const std::size_t count = std::min(kChunkBlocks, writer.blocksLeft());
            plain.resize(count);
            for (Block &block : plain)
                block = make();
            cipher = plain;
            key.encryptBlocks(cipher.data(), count, nullptr);
            for (std::size_t i = 0; i < count; ++i)
                writer.append(output(plain[i], cipher[i]));
        }
    };
    auto ciphertext = [](const Block &, const Block &c) { return c; };

    switch (set_) {
    case DataSet::KeyAvalanche: {
        const Block zero;
        while (!writer.full()) {
            RoundKeys key = randomKey(rounds, random);
            const std::vector<Block> states = keyed.statesBeforeRounds(zero, key);
            const Block base = keyed.encrypt(zero, key);
            for (int bit = 0; bit < keyBits && !writer.full(); ++bit) {
                const int round = bit / kBlockBits;
                flipKeyBit(key, bit);
                writer.append(xorOf(base, keyed.encrypt(states[static_cast<std::size_t>(round)], key, round)));
                flipKeyBit(key, bit);
            }
        }
        break;
    }
    case DataSet::PlaintextAvalanche: {
        std::vector<Block> blocks(kBlockBits + 1);
        while (!writer.full()) {
            blocks[0] = randomBlock(random);
            for (int bit = 0; bit < kBlockBits; ++bit) {
                blocks[static_cast<std::size_t>(bit) + 1] = blocks[0];
                flipBit(blocks[static_cast<std::size_t>(bit) + 1], bit);
            }
            compiled_->encryptBlocks(blocks.data(), blocks.size(), nullptr);
            for (int bit = 0; bit < kBlockBits && !writer.full(); ++bit)
                writer.append(xorOf(blocks[0], blocks[static_cast<std::size_t>(bit) + 1]));
        }
        break;
    }
    case DataSet::LowDensityKey:
    case DataSet::HighDensityKey: {
        const bool high = set_ == DataSet::HighDensityKey;
        const Block plaintext = randomBlock(random);
        Combinations combinations(keyBits);
        while (!writer.full()) {
            RoundKeys key(static_cast<std::size_t>(rounds));
            for (const int bit : combinations.positions())
                flipKeyBit(key, bit);
            if (high)
                for (Block &roundKey : key)
                    roundKey = complement(roundKey);
            writer.append(keyed.encrypt(plaintext, key));
            combinations.next();
        }
        break;
    }
    default: {
        const std::shared_ptr<const CompiledKey> key = withKey(snapshot_, randomKey(rounds, random));
        switch (set_) {
        case DataSet::Correlation:
            encryptBatched(
                *key, [&] { return randomBlock(random); }, [](const Block &p, const Block &c) { return xorOf(p, c); });
            break;
        case DataSet::Cbc: {
            Block chain;
            std::vector<Block> blocks;
            while (!writer.full()) {
                blocks.assign(std::min(kChunkBlocks, writer.blocksLeft()), Block());
                key->encryptBlocks(blocks.data(), blocks.size(), &chain);
                for (const Block &block : blocks)
                    writer.append(block);
            }
            break;
        }
        case DataSet::Random:
            encryptBatched(
                *key, [&] { return randomBlock(random); }, ciphertext);
            break;
        case DataSet::LowDensityPlaintext:
        case DataSet::HighDensityPlaintext: {
            const bool high = set_ == DataSet::HighDensityPlaintext;
            Combinations combinations(kBlockBits);
            encryptBatched(
                *key,
                [&] {
                    Block block;
                    for (const int bit : combinations.positions())
                        flipBit(block, bit);
                    combinations.next();
                    return high ? complement(block) : block;
                },
                ciphertext);
            break;
        }
        default:
            break;
        }
    }
    }
}

StreamProvider DataSetStreams::provider(std::size_t streams) const
{
    struct Ahead
    {
        std::size_t index = 0;
        bool held = false;
        StreamBits bits;
    };
    auto ahead = std::make_shared<Ahead>();
    return [this, streams, ahead](std::size_t index, StreamBits &out, std::string &) {
        if (ahead->held && ahead->index == index) {
            out.swap(ahead->bits);
            ahead->held = false;
            return true;
        }
        ahead->held = false;
        std::thread next;
        if (index + 1 < streams)
            next = std::thread([this, index, ahead] { stream(index + 1, ahead->bits); });
        stream(index, out);
        if (next.joinable()) {
            next.join();
            ahead->index = index + 1;
            ahead->held = true;
        }
        return true;
    };
}

DataSetCell dataSetCell(const TestResult &test)
{
    DataSetCell cell;
    double sum = 0;
    std::size_t counted = 0, failures = 0;
    for (std::size_t i = 0; i < test.proportions.size(); ++i) {
        if (!test.proportions[i])
            continue;
        sum += *test.proportions[i];
        ++counted;
        failures += i < test.passed.size() && !test.passed[i];
    }
    if (counted > 0)
        cell.proportion = sum / static_cast<double>(counted);
    cell.failed = failures * 20 > counted;
    return cell;
}

} // namespace nist
