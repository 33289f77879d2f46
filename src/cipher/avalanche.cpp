/*
 * Measures how one flipped bit of a block or of the temporary key spreads through the block
 * transform. analyse() checks the input, compiles each round alone into a Stepper and hands it to
 * an Analysis, whose workers draw task numbers from one atomic counter: groups of samples first,
 * then one task per key bit. Matrix counts go into a tally per worker and key results into a slot
 * per bit, so neither needs a lock, and both are put together after the workers have joined. The
 * remaining functions make sample blocks, from random words or text, and turn a share into a
 * colour.
 */
#include "cipher/avalanche.h"

#include "cipher/compiledkey.h"
#include "cipher/digitinput.h"
#include "config/temporarykey.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

namespace tireon::avalanche {

namespace {

// A sample and its 240 neighbours, each with one input bit flipped, travel through the rounds together.
constexpr std::size_t kGroup = kBlockBits + 1;
// Samples per task of the matrix pass: 4 x 241 blocks is a batch the transform can work through at once.
constexpr int kSamplesPerTask = 4;

// XOR leaves a one wherever the blocks differ, so this is the number of differing bits, not the
// weight of either block.
int popcount(const Block &a, const Block &b)
{
    int n = 0;
    for (std::size_t k = 0; k < 4; ++k)
        n += static_cast<int>(std::bitset<64>(a.w[k] ^ b.w[k]).count());
    return n;
}

// The transform, one round at a time: each round's substitution is compiled alone with a zero round key,
// so the state after every round can be looked at, and the round keys (added here, as the transform adds
// them) can change without compiling anything again.
class Stepper
{
public:
    // Returns the first refused round's error, or an empty string. A key without rounds also gives
    // an empty string, because the loop never runs; analyse() tells that case apart by rounds()
    // being 0.
    QString compile(const KeySnapshot &key)
    {
        for (const KeySnapshot::Round &round : key.rounds) {
            KeySnapshot single;
            single.rounds.push_back(KeySnapshot::Round{round.segments, {}});
            CompileResult compiled = CompiledKey::compile(single);
            if (!compiled.key)
                return compiled.error;
            substitutions_.push_back(std::move(compiled.key));
        }
        return QString();
    }

    int rounds() const { return static_cast<int>(substitutions_.size()); }

    // Changes the blocks in place and leaves the Stepper untouched, so all workers share one. The
    // caller passes the key of round r itself, which lets the same substitution serve both the
    // true and the altered keys.
    void round(int r, const Block &key, Block *blocks, std::size_t count) const
    {
        substitutions_[static_cast<std::size_t>(r)]->encryptBlocks(blocks, count, nullptr);
        for (std::size_t i = 0; i < count; ++i)
            addBlock(blocks[i], key);
    }

private:
    std::vector<std::shared_ptr<const CompiledKey>> substitutions_;
};

// Entry r is the key of round r. The list is built for the true key bits and again for each
// flipped bit, so that keyTask() can compare the two round by round.
std::vector<Block> roundKeys(const std::vector<bool> &keyBits, int rounds)
{
    std::vector<Block> keys;
    for (int r = 0; r < rounds; ++r)
        keys.push_back(blockFromBits(config::deriveRoundKey(keyBits, r)));
    return keys;
}

// What one worker adds up; merged after all workers are done, so the figures do not depend on how the
// work was shared.
struct Tally
{
    // Rows are input bits and columns output bits. The 240 x 240 four-byte counters take 230400
    // bytes, which the vector keeps on the heap.
    std::vector<std::array<std::uint32_t, kBlockBits>> flips =
        std::vector<std::array<std::uint32_t, kBlockBits>>(kBlockBits);
    std::vector<std::uint64_t> perRound; // flipped output bits after each round, over all samples and bits
};

// Good for a single run: the task counter, the progress sum and the last percentage are not reset.
// Input and Stepper are held by reference and must outlive the object.
class Analysis
{
public:
    // keys_ is computed from rounds_, so rounds_ has to stay declared before it: members are
    // initialised in the order of their declaration, not of this list.
    Analysis(const Input &input, const Stepper &stepper)
        : input_(input), stepper_(stepper), rounds_(stepper.rounds()), keys_(roundKeys(input.keyBits, rounds_)),
          samples_(static_cast<int>(input.samples.size())), keySamples_(input.keySamples)
    {
        // Rounded up so that a short last task is counted: 10 samples give (10 + 3) / 4 = 3 tasks,
        // the last with 2 samples.
        matrixTasks_ = (samples_ + kSamplesPerTask - 1) / kSamplesPerTask;
        keyBitCount_ = keySamples_ > 0 ? static_cast<int>(input.keyBits.size()) : 0;
        // Progress is counted in blocks. With 10 samples, 2 key samples and 240 key bits the total
        // is 10 * 241 + 240 * 2 = 2890.
        total_ = static_cast<std::uint64_t>(samples_) * kGroup + static_cast<std::uint64_t>(keyBitCount_) * keySamples_;
        keyFlips_.assign(static_cast<std::size_t>(keyBitCount_), 0.0);
    }

    Report run(int threads)
    {
        // Has to finish before a worker starts, since the key tasks read states_ without a lock.
        prepareKeySensitivity();
        const int tasks = matrixTasks_ + keyBitCount_;
        threads = std::max(1, std::min(threads, tasks));
        std::vector<Tally> tallies(static_cast<std::size_t>(threads));
        for (Tally &tally : tallies)
            tally.perRound.assign(static_cast<std::size_t>(rounds_), 0);
        {
            std::vector<std::thread> workers;
            // Starts at 1 because the calling thread does the share of tally 0 itself. The tallies
            // vector is not resized after this, so the workers' references into it stay valid.
            for (int t = 1; t < threads; ++t)
                workers.emplace_back([this, &tallies, t] { work(tallies[static_cast<std::size_t>(t)]); });
            work(tallies[0]);
            for (std::thread &worker : workers)
                worker.join();
        }
        return report(tallies);
    }

    // Relaxed order is enough, as the flag tells nothing about other data. analyse() asks once
    // more after the run to decide whether the report counts.
    bool cancelled() const { return input_.cancel && input_.cancel->load(std::memory_order_relaxed); }

private:
    void work(Tally &tally)
    {
        std::vector<Block> batch;
        const int tasks = matrixTasks_ + keyBitCount_;
        // The atomic increment gives each number to exactly one worker. The counter runs past the
        // task count at the end, which is how each worker learns that nothing is left.
        for (int task = next_++; task < tasks; task = next_++) {
            if (cancelled())
                return;
            if (task < matrixTasks_)
                matrixTask(task, tally, batch);
            else
                keyTask(task - matrixTasks_, batch);
        }
    }

    void matrixTask(int task, Tally &tally, std::vector<Block> &batch)
    {
        // With 10 samples, task 2 starts at sample 8 and takes min(4, 10 - 8) = 2 of them, so its
        // batch has 2 * 241 = 482 blocks.
        const int first = task * kSamplesPerTask;
        const int count = std::min(kSamplesPerTask, samples_ - first);
        batch.resize(static_cast<std::size_t>(count) * kGroup);
        for (int s = 0; s < count; ++s) {
            Block *group = batch.data() + static_cast<std::size_t>(s) * kGroup;
            // A group is the sample itself followed by its neighbours, the one with bit i flipped
            // at index 1 + i. The rounds keep this order, so each neighbour can be compared with
            // group[0] after every round.
            group[0] = input_.samples[static_cast<std::size_t>(first + s)];
            for (int i = 0; i < kBlockBits; ++i) {
                group[1 + i] = group[0];
                flipBlockBit(group[1 + i], i);
            }
        }
        for (int r = 0; r < rounds_; ++r) {
            stepper_.round(r, keys_[static_cast<std::size_t>(r)], batch.data(), batch.size());
            // The full matrix is wanted for the output alone; earlier rounds add only their total
            // of flipped bits, which spares the walk over single bits.
            const bool last = r + 1 == rounds_;
            std::uint64_t flipped = 0;
            for (int s = 0; s < count; ++s) {
                const Block *group = batch.data() + static_cast<std::size_t>(s) * kGroup;
                for (int i = 0; i < kBlockBits; ++i) {
                    flipped += static_cast<std::uint64_t>(popcount(group[0], group[1 + i]));
                    if (last)
                        countFlips(group[0], group[1 + i], tally.flips[static_cast<std::size_t>(i)]);
                }
            }
            tally.perRound[static_cast<std::size_t>(r)] += flipped;
        }
        advance(static_cast<std::uint64_t>(count) * kGroup);
    }

    // Adds one to the column of each output bit in which a and b differ. Bit positions count from
    // the least significant end and digits from the most significant, hence the reversal: bit 0 of
    // word 0 is column 239, bit 47 of word 3 is p = 239 and column 0. The top 16 bits of word 3
    // must be equal in both blocks, or the column would fall below 0.
    static void countFlips(const Block &a, const Block &b, std::array<std::uint32_t, kBlockBits> &row)
    {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t d = a.w[static_cast<std::size_t>(k)] ^ b.w[static_cast<std::size_t>(k)];
            while (d) {
                const int p = 64 * k + __builtin_ctzll(d);
                ++row[static_cast<std::size_t>(kBlockBits - 1 - p)];
                // Clears the lowest set bit, so the loop runs once per differing bit and
                // __builtin_ctzll, undefined for 0, never gets a 0.
                d &= d - 1;
            }
        }
    }

    // The first keySamples samples after every number of rounds, so a flipped key bit that reaches only
    // later rounds starts from there.
    void prepareKeySensitivity()
    {
        if (keyBitCount_ == 0)
            return;
        // One entry more than there are rounds: states_[0] holds the samples before round 0, and
        // the last entry holds the outputs that keyTask() compares with.
        states_.assign(static_cast<std::size_t>(rounds_) + 1, {});
        states_[0].assign(input_.samples.begin(), input_.samples.begin() + keySamples_);
        for (int r = 0; r < rounds_; ++r) {
            states_[static_cast<std::size_t>(r) + 1] = states_[static_cast<std::size_t>(r)];
            std::vector<Block> &state = states_[static_cast<std::size_t>(r) + 1];
            stepper_.round(r, keys_[static_cast<std::size_t>(r)], state.data(), state.size());
        }
    }

    // Finds how many output bits change on average when one key bit is flipped, repeating only the
    // rounds the flip can affect.
    void keyTask(int bit, std::vector<Block> &batch)
    {
        std::vector<bool> flippedBits = input_.keyBits;
        flippedBits[static_cast<std::size_t>(bit)] = !flippedBits[static_cast<std::size_t>(bit)];
        const std::vector<Block> keys = roundKeys(flippedBits, rounds_);
        int first = 0;
        // While the round keys agree, the states agree too. If the keys of rounds 0 and 1 are
        // unchanged and that of round 2 differs, work starts from the stored states_[2].
        while (first < rounds_ && keys[static_cast<std::size_t>(first)] == keys_[static_cast<std::size_t>(first)])
            ++first;
        // A bit past the part of the key the rounds use changes nothing.
        if (first < rounds_) {
            batch = states_[static_cast<std::size_t>(first)];
            for (int r = first; r < rounds_; ++r)
                stepper_.round(r, keys[static_cast<std::size_t>(r)], batch.data(), batch.size());
            const std::vector<Block> &outputs = states_.back();
            std::uint64_t flipped = 0;
            for (std::size_t m = 0; m < batch.size(); ++m)
                flipped += static_cast<std::uint64_t>(popcount(batch[m], outputs[m]));
            // Each key bit belongs to one task, so no two workers write the same element. A bit
            // that alters no round key keeps its initial 0.
            keyFlips_[static_cast<std::size_t>(bit)] = static_cast<double>(flipped) / keySamples_;
        }
        // Counted for a skipped bit as well, otherwise the progress could not reach 100.
        advance(static_cast<std::uint64_t>(keySamples_));
    }

    void advance(std::uint64_t units)
    {
        // The sum taken is the value after this worker's own addition, so one call alone sees the
        // full total and reports 100.
        const std::uint64_t done = done_ += units;
        if (!input_.progress)
            return;
        const int percent = static_cast<int>(done * 100 / total_);
        std::lock_guard<std::mutex> lock(progressMutex_);
        // Workers may take the lock in another order than they added their units, so a smaller or
        // equal percentage arriving late is dropped. The callback runs under the lock, and a slow
        // one holds up other workers that report.
        if (percent > lastPercent_) {
            lastPercent_ = percent;
            input_.progress(percent);
        }
    }

    Report report(const std::vector<Tally> &tallies) const
    {
        Report report;
        report.rounds = rounds_;
        report.samples = samples_;
        report.keySamples = keySamples_;
        report.keyFlips = keyFlips_;
        report.flips.assign(kBlockBits, {});
        std::vector<std::uint64_t> perRound(static_cast<std::size_t>(rounds_), 0);
        for (const Tally &tally : tallies) {
            for (std::size_t i = 0; i < kBlockBits; ++i)
                for (std::size_t j = 0; j < kBlockBits; ++j)
                    report.flips[i][j] += tally.flips[i][j];
            for (std::size_t r = 0; r < perRound.size(); ++r)
                perRound[r] += tally.perRound[r];
        }
        // Held as a double so that the divisions below keep their fractions.
        const double n = samples_;
        for (std::size_t i = 0; i < kBlockBits; ++i) {
            std::uint64_t row = 0;
            for (std::size_t j = 0; j < kBlockBits; ++j) {
                row += report.flips[i][j];
                const double deviation = std::abs(report.flips[i][j] / n - 0.5);
                if (deviation > report.sacMaxDeviation || (i == 0 && j == 0)) {
                    report.sacMaxDeviation = deviation;
                    report.sacWorstInput = static_cast<int>(i);
                    report.sacWorstOutput = static_cast<int>(j);
                }
            }
            report.perInputBit[i] = static_cast<double>(row) / n;
        }
        // Each total covers n samples with 240 flips each. For 4 samples, 115200 flipped bits give
        // 115200 / (4 * 240) = 120 per flip, half of the block.
        for (const std::uint64_t total : perRound)
            report.perRound.push_back(static_cast<double>(total) / (n * kBlockBits));
        // Needs at least one round; analyse() returns before the run when there is none.
        report.meanFlipped = report.perRound.back();
        return report;
    }

    const Input &input_;
    const Stepper &stepper_;
    const int rounds_;
    const std::vector<Block> keys_;
    const int samples_;
    const int keySamples_;
    int matrixTasks_ = 0;
    int keyBitCount_ = 0;
    std::vector<std::vector<Block>> states_; // states_[r][m]: key sample m after r rounds
    std::vector<double> keyFlips_;

    std::atomic<int> next_{0};
    std::atomic<std::uint64_t> done_{0};
    std::uint64_t total_ = 0;
    std::mutex progressMutex_;
    int lastPercent_ = -1;
};

} // namespace

int Report::weakestInputBit() const
{
    return static_cast<int>(std::min_element(perInputBit.begin(), perInputBit.end()) - perInputBit.begin());
}

int Report::weakestKeyBit() const
{
    if (keyFlips.empty())
        return -1;
    return static_cast<int>(std::min_element(keyFlips.begin(), keyFlips.end()) - keyFlips.begin());
}

double Report::meanKeyFlips() const
{
    if (keyFlips.empty())
        return 0;
    double sum = 0;
    for (const double value : keyFlips)
        sum += value;
    return sum / static_cast<double>(keyFlips.size());
}

Result analyse(const Input &input)
{
    // The upper bound matters because prepareKeySensitivity() copies the first keySamples samples
    // without checking the range again.
    if (input.samples.empty() || input.keySamples < 0 || input.keySamples > static_cast<int>(input.samples.size()))
        return {Report(),
                QCoreApplication::translate("Avalanche", "нет образцов или образцов для ключа больше, чем всех")};
    if (input.keyBits.empty())
        return {Report(), QCoreApplication::translate("Avalanche", "нет битов временного ключа")};
    Stepper stepper;
    if (QString error = stepper.compile(input.key); !error.isEmpty())
        return {Report(), error};
    // Stepper has no error text for a key without rounds, so the whole key is compiled just to
    // obtain the compiler's own.
    if (stepper.rounds() == 0)
        return {Report(), CompiledKey::compile(input.key).error};
    int threads = input.threads;
    // hardware_concurrency() may return 0 when the number is unknown; one thread is used then.
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Analysis analysis(input, stepper);
    Report report = analysis.run(threads);
    // Workers that stopped early leave partial counts, so the report is dropped. A flag raised
    // after the last task has the same effect.
    if (analysis.cancelled())
        return {Report(), QString(), true};
    return {std::move(report), QString()};
}

std::vector<Block> randomBlocks(int count, const RandomSource &random)
{
    // A negative count gives an empty list.
    std::vector<Block> blocks(static_cast<std::size_t>(std::max(count, 0)));
    for (Block &block : blocks) {
        for (std::uint64_t &word : block.w)
            word = random();
        // 240 bits fill three words and 48 bits of the fourth; the mask clears what lies above
        // them.
        block.w[3] &= kTopWordMask;
    }
    return blocks;
}

BlocksResult blocksFromText(const QByteArray &text)
{
    BlocksResult result;
    const QStringList lines = readDigitLines(text);
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        // The exact length also keeps the reads of line[i] below within the line.
        if (line.size() != kBlockBits) {
            result.error = QCoreApplication::translate("Avalanche", "строка %1: цифр %2, а в блоке 240")
                               .arg(n + 1)
                               .arg(line.size());
            // Drops the blocks of the lines before, so a caller gets either all lines or none.
            result.blocks.clear();
            return result;
        }
        BlockBits bits{};
        for (int i = 0; i < kBlockBits; ++i)
            bits[static_cast<std::size_t>(i)] = line[i] == QLatin1Char('1');
        result.blocks.push_back(blockFromBits(bits));
    }
    if (result.blocks.empty())
        result.error = QCoreApplication::translate("Avalanche", "нет ни одного блока");
    return result;
}

std::array<std::uint8_t, 3> shareColour(double share)
{
    // Rounds to the grid first: a share of 0.3 becomes 38 / 128 = 0.296875.
    share = std::clamp(std::round(share * 128) / 128, 0.0, 1.0);
    struct Stop
    {
        double at;
        int r, g, b;
    };
    static const Stop stops[] = {{0.0, 5, 48, 97},     {1.0 / 6, 33, 102, 172}, {2.0 / 6, 103, 169, 207},
                                 {0.5, 247, 247, 247}, {4.0 / 6, 239, 138, 98}, {5.0 / 6, 178, 24, 43},
                                 {1.0, 103, 0, 31}};
    // Finds the pair of stops around the share. Starting at 1 guarantees a left neighbour, and the
    // bound keeps k on the last stop. For 0.296875 the loop ends at k = 2, between 1/6 and 2/6, so
    // t = 0.78125 and red is 33 + 70 * 0.78125, rounded to 88.
    std::size_t k = 1;
    while (k + 1 < std::size(stops) && share > stops[k].at)
        ++k;
    const Stop &a = stops[k - 1];
    const Stop &b = stops[k];
    const double t = (share - a.at) / (b.at - a.at);
    const auto mix = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

} // namespace tireon::avalanche
