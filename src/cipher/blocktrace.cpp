/*
 * Records the states a block passes through under a compiled key, and compares, edits and converts
 * blocks for display and input. A Tracer pairs the compiled key with a layout per round, matched
 * by index, so both must stem from the same snapshot. Tracing lets the compiled key do each
 * substitution and adds the round key itself, copying the state between the steps. The parsers
 * assign their output block only on success, so a refused text leaves it unchanged.
 */
#include "cipher/blocktrace.h"

#include "cipher/bitconv.h"

#include <QVector>

#include <algorithm>
#include <bitset>

namespace tireon::blocktrace {

TracerResult Tracer::create(const KeySnapshot &key, CompiledKey::Kernels kernels)
{
    CompileResult compiled = CompiledKey::compile(key, kernels);
    if (!compiled.key)
        return {nullptr, compiled.error};
    return {over(std::move(compiled.key), key), QString()};
}

std::shared_ptr<const Tracer> Tracer::over(std::shared_ptr<const CompiledKey> compiled, const KeySnapshot &key)
{
    // The constructor is private, which rules out std::make_shared. The tracer is filled through
    // this non-const pointer and handed out as const.
    std::shared_ptr<Tracer> tracer(new Tracer());
    tracer->compiled_ = std::move(compiled);
    for (const KeySnapshot::Round &round : key.rounds) {
        Layout layout;
        int start = 0;
        for (const KeySnapshot::Segment &segment : round.segments) {
            // Each start is the sum of the lengths before it: lengths 100 and 140 give starts 0
            // and 100.
            layout.starts.push_back(start);
            layout.lengths.push_back(segment.length);
            start += segment.length;
        }
        layout.key = blockFromBits(round.roundKey);
        tracer->rounds_.push_back(std::move(layout));
    }
    return tracer;
}

Trace Tracer::trace(const Block &plaintext, const Block *chain) const
{
    Trace trace;
    trace.plaintext = plaintext;
    trace.start = plaintext;
    if (chain) {
        trace.chained = true;
        trace.chain = *chain;
        addBlock(trace.start, *chain);
    }
    trace.rounds.resize(rounds_.size());
    Block state = trace.start;
    for (std::size_t r = 0; r < rounds_.size(); ++r) {
        RoundStep &step = trace.rounds[r];
        // The layout is copied into the step, so a trace stays valid after its tracer is gone.
        step.segmentStarts = rounds_[r].starts;
        step.segmentLengths = rounds_[r].lengths;
        step.input = state;
        // This overwrites state in place, so the input must be recorded before it, and the
        // substituted block before the key is added.
        compiled_->substitute(static_cast<int>(r), state);
        step.substituted = state;
        step.key = rounds_[r].key;
        addBlock(state, step.key);
        step.output = state;
    }
    return trace;
}

int differingBits(const Block &a, const Block &b)
{
    int n = 0;
    for (std::size_t k = 0; k < 4; ++k)
        n += static_cast<int>(std::bitset<64>(a.w[k] ^ b.w[k]).count());
    return n;
}

Difference compare(const Trace &a, const Trace &b)
{
    Difference difference;
    difference.start = differingBits(a.start, b.start);
    // Traces with different round counts are compared only over the rounds both have.
    const std::size_t rounds = std::min(a.rounds.size(), b.rounds.size());
    for (std::size_t r = 0; r < rounds; ++r) {
        difference.substituted.push_back(differingBits(a.rounds[r].substituted, b.rounds[r].substituted));
        difference.output.push_back(differingBits(a.rounds[r].output, b.rounds[r].output));
    }
    return difference;
}

Block withFlippedBits(const Block &block, const std::vector<int> &bits)
{
    Block flipped = block;
    for (const int i : bits) {
        // Block bits count from the top, number bits from the bottom: block bit 0 is p = 239,
        // which is bit 47 of w[3], and block bit 239 is bit 0 of w[0]. Each index must lie in 0 to
        // 239. XOR makes a repeated index cancel itself.
        const int p = kBlockBits - 1 - i;
        flipped.w[static_cast<std::size_t>(p >> 6)] ^= std::uint64_t{1} << (p & 63);
    }
    return flipped;
}

bool fromText(const QString &text, Block &block)
{
    // Counting is by code point, so a surrogate pair is one character here though it takes two
    // QChars.
    const QVector<uint> codePoints = text.toUcs4();
    if (codePoints.size() > kTextCharacters)
        return false;
    BlockBits bits{};
    // The limit of 7 characters keeps this to 224 of the 240 bools; the remaining 16 or more stay
    // false from the initialisation.
    ToBit(codePoints.constData(), codePoints.size(), bits.data());
    block = blockFromBits(bits);
    return true;
}

bool fromDigits(QStringView digits, Block &block)
{
    if (digits.size() != kBlockBits)
        return false;
    BlockBits bits{};
    for (int i = 0; i < kBlockBits; ++i) {
        // Stricter than digitsToBits, which reads 2 to 9 as a 1 bit; here they refuse the whole
        // text.
        if (digits[i] != QLatin1Char('0') && digits[i] != QLatin1Char('1'))
            return false;
        bits[static_cast<std::size_t>(i)] = digits[i] == QLatin1Char('1');
    }
    block = blockFromBits(bits);
    return true;
}

QString toHex(const Block &block)
{
    static const char kDigits[] = "0123456789abcdef";
    QString hex(kBlockBits / 4, QLatin1Char('0'));
    // Digit d holds the number's bits 236 - 4d .. 239 - 4d; a digit never straddles two words.
    for (int d = 0; d < kBlockBits / 4; ++d) {
        // Digit 0 has p = 236, so it is read from w[3] at shift 44; digit 12 has p = 188 and is
        // read from w[2] at shift 60.
        const int p = kBlockBits - 4 - 4 * d;
        hex[d] = QLatin1Char(kDigits[(block.w[static_cast<std::size_t>(p >> 6)] >> (p & 63)) & 15]);
    }
    return hex;
}

bool fromHex(QStringView hex, Block &block)
{
    if (hex.size() != kBlockBits / 4)
        return false;
    // Digits gather in this zeroed local, which the OR below needs and which keeps a bad digit
    // late in the text from leaving block half written.
    Block value;
    for (int d = 0; d < kBlockBits / 4; ++d) {
        const char16_t c = hex[d].unicode();
        std::uint64_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // The same position formula as in toHex, so each function reverses the other, apart from
        // letter case.
        const int p = kBlockBits - 4 - 4 * d;
        value.w[static_cast<std::size_t>(p >> 6)] |= digit << (p & 63);
    }
    block = value;
    return true;
}

} // namespace tireon::blocktrace
