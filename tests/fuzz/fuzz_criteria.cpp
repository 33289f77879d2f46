// Both randomness criteria on arbitrary texts, and the packed path of the file test on arbitrary bytes.
//
// The first byte picks the mode; the rest is the text (Latin-1 or UTF-8, any characters) or the bytes.
// Short texts are compared with the plain reference model of the criteria tests; the packed path is
// compared with the text path on the "0"/"1" text of the same bits, fed in chunks cut where the input
// says, and once more through a device.

#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "criteria/streamjudge.h"
#include "fuzzinput.h"
#include "referencecriteria.h"

#include <QBuffer>

#include <cstdint>

namespace criteria = tireon::criteria;

namespace {

constexpr int kReferenceLength = 4096;

std::vector<quint32> argbPixels(const criteria::ScatterPicture &picture)
{
    std::vector<quint32> pixels(std::size_t(picture.side()) * std::size_t(picture.side()));
    if (!pixels.empty())
        picture.writeArgb32(reinterpret_cast<uchar *>(pixels.data()), qsizetype(picture.side()) * 4);
    return pixels;
}

void checkBalanceShape(const criteria::BalanceResult &b, qint64 n)
{
    FUZZ_CHECK(b.n == n && b.zeros >= 0 && b.ones >= 0 && b.zeros + b.ones == n);
    FUZZ_CHECK(b.holds == (b.lower < b.zeros && b.zeros < b.upper && b.lower < b.ones && b.ones < b.upper));
}

void checkScatterShape(const criteria::ScatterResult &s)
{
    if (!s.done)
        return;
    const criteria::ScatterGeometry &g = s.geometry;
    FUZZ_CHECK(g.k >= 1 && g.k <= criteria::kMaxScatterBits && g.side == qint64(1) << g.k);
    FUZZ_CHECK(g.pixels == g.side * g.side && g.words <= g.pixels);
    FUZZ_CHECK(s.picture.side() == g.side);
    FUZZ_CHECK(s.black == s.picture.blackCount() && s.white + s.black == g.pixels);
}

void equalBalance(const criteria::BalanceResult &a, const criteria::BalanceResult &b)
{
    FUZZ_CHECK(a.n == b.n && a.zeros == b.zeros && a.ones == b.ones);
    FUZZ_CHECK(a.lower == b.lower && a.upper == b.upper && a.holds == b.holds);
}

void equalScatter(const criteria::ScatterResult &a, const criteria::ScatterResult &b)
{
    FUZZ_CHECK(a.done == b.done);
    if (!a.done)
        return;
    FUZZ_CHECK(a.geometry.k == b.geometry.k && a.geometry.words == b.geometry.words);
    FUZZ_CHECK(a.geometry.surplus == b.geometry.surplus);
    FUZZ_CHECK(a.white == b.white && a.black == b.black && a.measure == b.measure);
    FUZZ_CHECK(a.picture == b.picture);
}

void judgeText(const QString &text)
{
    int lastStep = 0;
    criteria::ProgressHooks hooks;
    hooks.advanced = [&lastStep](int value) {
        FUZZ_CHECK(value == lastStep + 1);
        lastStep = value;
    };
    const criteria::BalanceResult balance = criteria::judgeBalance(text, &hooks);
    checkBalanceShape(balance, text.size());
    lastStep = 0;
    const criteria::ScatterResult scatter = criteria::judgeScatter(text, &hooks);
    checkScatterShape(scatter);
    if (text.size() > kReferenceLength)
        return;

    const reference::Balance b = reference::balance(text);
    FUZZ_CHECK(balance.zeros == b.zeros && balance.ones == b.ones);
    FUZZ_CHECK(balance.lower == b.lower && balance.upper == b.upper && balance.holds == b.holds);
    FUZZ_CHECK(balance.zerosItem() == b.zerosItem && balance.onesItem() == b.onesItem);

    const reference::Scatter s = reference::scatter(text);
    FUZZ_CHECK(scatter.done == s.done);
    if (!s.done)
        return;
    FUZZ_CHECK(scatter.geometry.k == s.k && scatter.geometry.side == s.side);
    FUZZ_CHECK(scatter.geometry.pixels == s.pixels && scatter.geometry.words == s.words);
    FUZZ_CHECK(scatter.geometry.surplus == s.surplus);
    FUZZ_CHECK(scatter.white == s.white && scatter.black == s.black && scatter.measure == s.measure);
    FUZZ_CHECK(scatter.labelHtml() == s.label);
    FUZZ_CHECK(argbPixels(scatter.picture) == s.image);
}

// The packed path on `bytes`, fed in pieces whose lengths come from `cuts`.
void judgeBytes(const QByteArray &bytes, const std::string &cuts)
{
    criteria::PackedJudge judge(bytes.size());
    qint64 fed = 0;
    std::size_t cut = 0;
    while (fed < bytes.size()) {
        const qint64 piece =
            cut < cuts.size() ? std::min<qint64>(std::uint8_t(cuts[cut++]), bytes.size() - fed) : bytes.size() - fed;
        judge.feed(bytes.constData() + fed, piece);
        fed += piece;
    }
    FUZZ_CHECK(judge.bytesFed() == bytes.size());
    const criteria::BalanceResult balance = judge.balance();
    const criteria::ScatterResult scatter = judge.finishScatter();
    checkBalanceShape(balance, 8 * qint64(bytes.size()));
    checkScatterShape(scatter);

    const QString text = reference::bitText(bytes);
    equalBalance(balance, criteria::judgeBalance(text));
    equalScatter(scatter, criteria::judgeScatter(text));

    // Through a device that starts with bytes before the judged ones: judging starts at the position.
    const int skipped = cuts.empty() ? 0 : std::uint8_t(cuts[0]) % 7;
    QByteArray stored = QByteArray(skipped, '\x5a') + bytes;
    QBuffer device(&stored);
    device.open(QIODevice::ReadOnly);
    device.seek(skipped);
    criteria::StreamOptions options;
    options.maxPictureSide = cuts.size() < 2 ? 0 : std::uint8_t(cuts[1]);
    const criteria::StreamVerdict verdict = criteria::judgeDevice(device, options);
    FUZZ_CHECK(verdict.status == criteria::StreamStatus::Completed);
    equalBalance(verdict.balance, balance);
    criteria::ScatterResult shown = scatter;
    if (options.maxPictureSide > 0 && shown.done)
        shown.picture = shown.picture.downscaled(options.maxPictureSide);
    equalScatter(verdict.scatter, shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (mode % 3) {
    case 0:
        judgeText(fuzzinput::text(rest, false));
        break;
    case 1:
        judgeText(fuzzinput::text(rest, true));
        break;
    default: {
        // The first mode byte's upper bits say how many of the bytes are chunk lengths.
        const std::size_t cutBytes = std::min<std::size_t>(mode >> 2, rest.size());
        judgeBytes(QByteArray::fromStdString(rest.substr(cutBytes)), rest.substr(0, cutBytes));
        break;
    }
    }
    return 0;
}
