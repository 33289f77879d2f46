/*
 * Measures one key in stages and turns the figures into an HTML page. build() takes a snapshot of
 * the key, runs the substitution, avalanche, trace and optional data-set stages in that order, and
 * starts on the page only when all of them have succeeded; a stage that fails or is cancelled
 * returns at once with the page empty. The section functions then append to one shared text
 * stream, so their call order is the order on the page. Progress maps the stages' own percentages
 * onto one rising scale. write() stores the finished bytes, and pngOf() encodes the avalanche
 * matrix that the page embeds.
 */
#include "criteria/keyreport.h"

#include "cipher/avalanche.h"
#include "cipher/blocktrace.h"
#include "cipher/substitutionmetrics.h"
#include "config/temporarykey.h"
#include "config/wholekey.h"
#include "criteria/nist/datasetrun.h"
#include "criteria/nist/datasets.h"
#include "files/joboutput.h"
#include "poly/randomsource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace tireon::keyreport {

namespace {

// Holds no data: it exists for its static tr(), which gives the free functions below one
// translation context, "KeyReport". Renaming it would detach the existing translations.
class KeyReport
{
    Q_DECLARE_TR_FUNCTIONS(KeyReport)
};

// QString::number uses the C locale, so the decimal separator is a point whatever the language of
// the page.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString yesNo(bool value)
{
    return value ? KeyReport::tr("да") : KeyReport::tr("нет");
}

// The overall share done, rising, from the stages' own shares; any thread.
class Progress
{
public:
    explicit Progress(std::function<void(int)> hear) : hear_(std::move(hear)) {}
    // Share `part` (0..1) of the stage that covers from..to percent.
    void at(int from, int to, double part)
    {
        // With no listener there is nothing to order, so the lock is not taken.
        if (!hear_)
            return;
        // Rounds down, so a stage reaches its end value only when its share is complete: from 20
        // to 95 with part 0.5 gives 20 + floor(37.5) = 57. The clamp keeps a share outside 0..1
        // within the stage's own range.
        const int percent = from + static_cast<int>(std::floor((to - from) * std::clamp(part, 0.0, 1.0)));
        // Held during the call to hear_ as well, so two threads can neither overlap in the
        // listener nor deliver their numbers out of order. The mutex is not recursive: a listener
        // must not lead back into at().
        const std::lock_guard<std::mutex> lock(mutex_);
        // Repeated and lower values are dropped here, which is what makes the reported numbers
        // strictly rise even when threads finish out of order.
        if (percent <= last_)
            return;
        last_ = percent;
        hear_(percent);
    }

private:
    std::function<void(int)> hear_;
    std::mutex mutex_;
    // Below zero, so that a first report of 0 percent still passes the test in at().
    int last_ = -1;
};

// The segment's polynomial as hexadecimal digits of its coefficients, highest power first, leading zeros
// left out ("0" for none set).
QString polynomialHex(const std::vector<std::uint8_t> &coefficients)
{
    // Works on a copy, since the leading zeros are erased. Example: 0 1 0 1 1 0 loses its first
    // zero, the remaining five bits split into 1 and 0110, and the result is "16".
    std::vector<std::uint8_t> bits(coefficients);
    // With no coefficient set, find returns the end, the erase empties the vector and the result
    // is "0".
    const auto first = std::find(bits.begin(), bits.end(), std::uint8_t{1});
    bits.erase(bits.begin(), first);
    if (bits.empty())
        return QStringLiteral("0");
    QString hex;
    // The incomplete group has to come first: the digits then line up with the lowest power, as in
    // an ordinary hexadecimal number. Padding at the other end would change the value.
    const std::size_t lead = bits.size() % 4;
    std::size_t i = 0;
    // Takes the next `count` bits, first one most significant, and moves the shared index i past
    // them. The two callers below together use up exactly all the bits.
    const auto digit = [&](std::size_t count) {
        int value = 0;
        for (std::size_t k = 0; k < count; ++k)
            value = value * 2 + bits[i++];
        hex += QLatin1Char("0123456789abcdef"[value]);
    };
    if (lead)
        digit(lead);
    while (i < bits.size())
        digit(4);
    return hex;
}

// The rounds drawn to scale: one bar per round, its segments from the block's most significant bit at the
// top, labelled with their lengths where the label fits.
QString keyPicture(const KeySnapshot &key)
{
    const int rounds = static_cast<int>(key.rounds.size());
    const int bar = 26, gap = 8, top = 6, height = 480, foot = 22;
    // Each round takes 34 units and one more gap closes the right side, so 10 rounds give 348. An
    // empty key is still given the width of one bar.
    const int width = std::max(1, rounds) * (bar + gap) + gap;
    QString svg;
    QTextStream out(&svg);
    out << "<svg class=\"picture\" viewBox=\"0 0 " << width << ' ' << top + height + foot << "\" width=\"" << width
        << "\" role=\"img\" aria-label=\"" << KeyReport::tr("Сегменты раундов") << "\">";
    for (int r = 0; r < rounds; ++r) {
        const double x = gap + r * (bar + gap);
        int bit = 0, index = 0;
        // `bit` sums the lengths already drawn, so each segment starts where the one before it
        // ended, at two units a bit. `index` alternates the two fills to keep neighbours apart.
        for (const KeySnapshot::Segment &segment : key.rounds[static_cast<std::size_t>(r)].segments) {
            const double y = top + bit * 2.0, h = segment.length * 2.0;
            out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << bar << "\" height=\"" << h << "\" fill=\""
                << (index % 2 ? "#b9d3ee" : "#6fa0d8") << "\" stroke=\"#23476e\" stroke-width=\"0.6\"/>";
            // The label needs about the height of its font: at two units a bit, segments of 6 bits
            // and more are labelled, and 5 bits (10 units) are not.
            if (h >= 11)
                out << "<text x=\"" << x + bar / 2.0 << "\" y=\"" << y + h / 2 + 4
                    << "\" font-size=\"10\" text-anchor=\"middle\">" << segment.length << "</text>";
            bit += segment.length;
            ++index;
        }
        out << "<text x=\"" << x + bar / 2.0 << "\" y=\"" << top + height + 16
            << "\" font-size=\"11\" text-anchor=\"middle\">" << r + 1 << "</text>";
    }
    out << "</svg>";
    out.flush();
    return svg;
}

// Writes one pixel per pair of input bit (row) and output bit (column). The picture goes into the
// page as a data URI, the only image source that the page's security policy admits.
QString matrixPicture(const avalanche::Report &report)
{
    QByteArray rgb;
    rgb.reserve(kBlockBits * kBlockBits * 3);
    for (const auto &row : report.flips)
        for (const std::uint32_t count : row) {
            // The count becomes the share of samples in which the output bit flipped, so
            // report.samples must not be zero. The cast comes before the division to keep the
            // fraction.
            const auto colour = avalanche::shareColour(static_cast<double>(count) / report.samples);
            rgb.append(static_cast<char>(colour[0]))
                .append(static_cast<char>(colour[1]))
                .append(static_cast<char>(colour[2]));
        }
    return QStringLiteral("<img class=\"matrix\" alt=\"%1\" src=\"data:image/png;base64,%2\">")
        .arg(KeyReport::tr("Матрица лавинного эффекта"),
             QString::fromLatin1(pngOf(kBlockBits, kBlockBits, rgb).toBase64()));
}

// The mean flipped bits after each number of rounds against the ideal 120, scaled 0..240.
QString roundsPicture(const avalanche::Report &report)
{
    const int left = 40, top = 10, w = 420, h = 240, bottom = 30;
    const std::size_t n = report.perRound.size();
    // Spreads the rounds over the full width: with 5 rounds the first is at 40, the third at 250
    // and the last at 460. A single round goes to the middle, which also avoids a division by n -
    // 1 = 0.
    const auto xAt = [&](std::size_t r) { return left + (n > 1 ? w * static_cast<double>(r) / (n - 1) : w / 2.0); };
    // SVG counts y downwards, so the value is subtracted from the bottom edge: 0 bits lie at 250
    // and a whole block at 10.
    const auto yAt = [&](double bits) { return top + h - h * bits / kBlockBits; };
    QString svg;
    QTextStream out(&svg);
    out << "<svg class=\"picture\" viewBox=\"0 0 " << left + w + 20 << ' ' << top + h + bottom << "\" width=\""
        << left + w + 20 << "\" role=\"img\" aria-label=\"" << KeyReport::tr("Биты, изменённые после каждого раунда")
        << "\">";
    out << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"none\" stroke=\"#888\"/>";
    for (const int mark : {0, 60, 120, 180, 240})
        out << "<text x=\"" << left - 4 << "\" y=\"" << yAt(mark) + 4 << "\" font-size=\"10\" text-anchor=\"end\">"
            << mark << "</text>";
    out << "<line x1=\"" << left << "\" x2=\"" << left + w << "\" y1=\"" << yAt(120) << "\" y2=\"" << yAt(120)
        << "\" stroke=\"#2a8\" stroke-dasharray=\"4 3\"/>";
    out << "<polyline fill=\"none\" stroke=\"#c23\" stroke-width=\"2\" points=\"";
    for (std::size_t r = 0; r < n; ++r)
        out << xAt(r) << ',' << yAt(report.perRound[r]) << ' ';
    out << "\"/>";
    // The circles come after the polyline because SVG paints in document order, and so they lie on
    // top of it. They also keep a single round visible, where the line has just one point.
    for (std::size_t r = 0; r < n; ++r)
        out << "<circle cx=\"" << xAt(r) << "\" cy=\"" << yAt(report.perRound[r]) << "\" r=\"2.5\" fill=\"#c23\"/>"
            << "<text x=\"" << xAt(r) << "\" y=\"" << top + h + 16 << "\" font-size=\"10\" text-anchor=\"middle\">"
            << r + 1 << "</text>";
    out << "</svg>";
    out.flush();
    return svg;
}

// The classes here are the ones the section functions write, so a name has to change in both
// places. On screen .box scrolls a wide table sideways; paper cannot scroll, so the print rules
// let it overflow and shrink the type instead. The matrix is scaled with "pixelated" so that
// single cells keep sharp edges.
const char *const kStyle =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:0 auto;max-width:60rem;padding:0.8rem;"
    "color:#111;line-height:1.35}"
    "h1{font-size:1.5rem}h2{font-size:1.2rem;margin-top:1.6rem;border-bottom:1px solid #999}"
    ".box{overflow-x:auto;max-width:100%;margin:0.5rem 0}"
    "table{border-collapse:collapse;font-size:0.85rem}"
    "th,td{border:1px solid #bbb;padding:0.15rem 0.4rem;text-align:right;vertical-align:top}"
    "th{background:#eef}td.l,th.l{text-align:left}"
    ".mono{font-family:'DejaVu Sans Mono',monospace}"
    ".hex{font-family:'DejaVu Sans Mono',monospace;font-size:0.75rem;text-align:left;white-space:nowrap}"
    ".wrap{overflow-wrap:anywhere;word-break:break-all;text-align:left;min-width:12rem}"
    "p .mono{word-break:break-all}tr.weak td{background:#fde3d8}.fail{color:#b00;font-weight:bold}"
    "svg.picture{max-width:100%;height:auto}"
    "img.matrix{width:100%;max-width:480px;image-rendering:pixelated;border:1px solid #888}"
    "dl{display:grid;grid-template-columns:max-content 1fr;gap:0.1rem 0.8rem}dt{font-weight:bold}dd{margin:0}"
    "@page{size:A4;margin:12mm}"
    "@media print{body{max-width:none;padding:0;font-size:9pt}.box{overflow:visible}"
    "table{font-size:7.5pt}.hex{font-size:6.5pt}tr,img,svg{break-inside:avoid}h2{break-after:avoid}}";

// The cells are finished markup from td() or th() and go out unchanged. `attributes` follows "<tr"
// directly and therefore has to start with a space, as " class=\"weak\"" does.
void row(QTextStream &out, const QStringList &cells, const QString &attributes = QString())
{
    out << "<tr" << attributes << '>';
    for (const QString &cell : cells)
        out << cell;
    out << "</tr>";
}

// The text is not escaped, because some cells carry markup; text from outside must pass through
// toHtmlEscaped() first. Class and text are filled in by one arg() call, so a "%1" inside the text
// is not taken for a placeholder.
QString td(const QString &text, const char *cls = nullptr)
{
    return cls ? QStringLiteral("<td class=\"%1\">%2</td>").arg(QLatin1String(cls), text)
               : QStringLiteral("<td>%1</td>").arg(text);
}

// Unescaped like td(): the headings with <sup> and <wbr> depend on it.
QString th(const QString &text, const char *cls = nullptr)
{
    return cls ? QStringLiteral("<th class=\"%1\">%2</th>").arg(QLatin1String(cls), text)
               : QStringLiteral("<th>%1</th>").arg(text);
}

void keySection(QTextStream &out, const Options &options, const KeySnapshot &snapshot)
{
    // The sum over all rounds; the table further down gives the number for each round.
    int segments = 0;
    for (const auto &round : snapshot.rounds)
        segments += static_cast<int>(round.segments.size());
    out << "<h2 id=\"key\">" << KeyReport::tr("Ключ") << "</h2><dl>";
    // The name comes from the caller and is escaped. An empty name drops the whole entry instead
    // of leaving a blank one.
    if (!options.keyName.isEmpty())
        out << "<dt>" << KeyReport::tr("Файл") << "</dt><dd>" << options.keyName.toHtmlEscaped() << "</dd>";
    out << "<dt>" << KeyReport::tr("Раунды") << "</dt><dd id=\"rounds\">" << snapshot.rounds.size() << "</dd>"
        << "<dt>" << KeyReport::tr("Сегменты") << "</dt><dd>" << segments << "</dd>"
        << "<dt>" << KeyReport::tr("Сцепление") << "</dt><dd>"
        << (options.key.chaining ? KeyReport::tr("включено") : KeyReport::tr("выключено")) << "</dd></dl>";
    out << "<p>"
        << KeyReport::tr("Многочлены записаны шестнадцатеричными цифрами своих коэффициентов, от старшей степени.")
        << "</p><div class=\"box\"><table id=\"key-table\"><thead>";
    row(out, {th(KeyReport::tr("Раунд")), th(KeyReport::tr("Сегментов")), th(KeyReport::tr("Длины"), "l"),
              th(KeyReport::tr("Многочлены"), "l")});
    out << "</thead><tbody>";
    for (std::size_t r = 0; r < snapshot.rounds.size(); ++r) {
        // Filled in step, so the nth length and the nth polynomial in a row belong to the same
        // segment. Rounds are stored from 0 and shown from 1.
        QStringList lengths, polynomials;
        for (const KeySnapshot::Segment &segment : snapshot.rounds[r].segments) {
            lengths << QString::number(segment.length);
            polynomials << polynomialHex(segment.polynomial);
        }
        row(out,
            {td(QString::number(r + 1)), td(QString::number(lengths.size())),
             td(lengths.join(QLatin1Char(' ')), "wrap mono"), td(polynomials.join(QLatin1Char(' ')), "wrap mono")});
    }
    out << "</tbody></table></div><div class=\"box\">" << keyPicture(snapshot) << "</div>";
}

// Format 'g' with 10 digits drops trailing zeros: 16.0 is shown as "16", and as "≤ 16" when it is
// a bound with that sign.
QString linearityText(double value, bool bound, const QString &sign)
{
    return (bound ? sign : QString()) + QString::number(value, 'g', 10);
}

void substitutionSection(QTextStream &out, const sbox::KeyReport &report)
{
    out << "<h2 id=\"substitution\">" << KeyReport::tr("Слой замены") << "</h2>";
    out << "<p>"
        << KeyReport::tr("δ — дифференциальная равномерность, Λ — линейность; ≤ и ≥ отмечают доказанные "
                         "границы для длин, не измеренных полностью.")
        << "</p><div class=\"box\"><table id=\"lengths\"><thead>";
    row(out, {th(KeyReport::tr("Длина")), th(QStringLiteral("δ")), th(QStringLiteral("Λ")),
              th(KeyReport::tr("Нелинейность")), th(KeyReport::tr("Степень")), th(KeyReport::tr("Аффинна")),
              th(KeyReport::tr("Измерено"))});
    out << "</thead><tbody>";
    // One flag serves both columns with opposite signs: nonlinearity falls as linearity grows, so
    // an upper bound on the one is a lower bound on the other.
    for (const sbox::LengthMetrics &m : report.lengths)
        row(out, {td(QString::number(m.length)), td(QString::number(m.uniformity)),
                  td(linearityText(m.linearity, m.linearityIsBound, QStringLiteral("≤ "))),
                  td(linearityText(m.nonlinearity, m.linearityIsBound, QStringLiteral("≥ "))),
                  td(QString::number(m.degree)), td(yesNo(m.affine)), td(yesNo(m.computed))});
    out << "</tbody></table></div>";
    // weakestRound counts from 0, hence the + 1 for the reader. The loop below compares the stored
    // number, without the shift, to mark the row.
    out << "<p id=\"weakest-round\">"
        << KeyReport::tr("Самый слабый раунд: %1 (наибольшая вероятность разности, затем корреляция, затем "
                         "аффинные биты).")
               .arg(report.weakestRound + 1)
        << "</p><div class=\"box\"><table id=\"round-summary\"><thead>";
    row(out, {th(KeyReport::tr("Раунд")), th(KeyReport::tr("Сегментов")), th(KeyReport::tr("Аффинных битов")),
              th(KeyReport::tr("Наибольшая δ/2<sup>L</sup> (длина)")),
              th(KeyReport::tr("Наибольшая Λ/2<sup>L</sup> (длина)"))});
    out << "</thead><tbody>";
    for (std::size_t r = 0; r < report.rounds.size(); ++r) {
        const sbox::RoundSummary &s = report.rounds[r];
        // The length in brackets is the one that belongs to the maximum before it: probability
        // 0.0625 at length 8 reads "0.0625 (8)", and a bounded correlation of 0.25 at length 11
        // reads "≤ 0.25 (11)". An exact correlation fills the sign's place with an empty string.
        row(out,
            {td(QString::number(r + 1)), td(QString::number(s.segments)), td(QString::number(s.affineBits)),
             td(QStringLiteral("%1 (%2)")
                    .arg(QString::number(s.differentialProbability, 'g', 6))
                    .arg(s.differentialLength)),
             td(QStringLiteral("%1%2 (%3)")
                    .arg(s.correlationIsBound ? QStringLiteral("≤ ") : QString(),
                         QString::number(s.correlation, 'g', 6))
                    .arg(s.correlationLength))},
            static_cast<int>(r) == report.weakestRound ? QStringLiteral(" class=\"weak\"") : QString());
    }
    out << "</tbody></table></div>";
}

void avalancheSection(QTextStream &out, const avalanche::Report &report)
{
    // An index into perInputBit, printed as it is: bit numbers in this section count from 0, while
    // rounds count from 1.
    const int weakest = report.weakestInputBit();
    out << "<h2 id=\"avalanche\">" << KeyReport::tr("Лавинный эффект") << "</h2>"
        << "<p>" << KeyReport::tr("Блочное преобразование ключа на отдельных блоках, без сцепления.") << "</p><dl>"
        << "<dt>" << KeyReport::tr("Образцов") << "</dt><dd>" << report.samples << "</dd>"
        << "<dt>" << KeyReport::tr("Изменённых битов выхода на бит входа") << "</dt><dd id=\"mean-flipped\">"
        << fixed(report.meanFlipped, 2) << ' ' << KeyReport::tr("(идеал 120)") << "</dd>"
        << "<dt>" << KeyReport::tr("Самый слабый бит входа") << "</dt><dd>" << weakest << " ("
        << fixed(report.perInputBit[static_cast<std::size_t>(weakest)], 2) << ")</dd>"
        << "<dt>" << KeyReport::tr("Наибольшее отклонение от 0,5") << "</dt><dd id=\"sac-deviation\">"
        << KeyReport::tr("%1 (бит входа %2, бит выхода %3)")
               .arg(fixed(report.sacMaxDeviation, 4))
               .arg(report.sacWorstInput)
               .arg(report.sacWorstOutput)
        << "</dd><dt>" << KeyReport::tr("Образцов для ключа") << "</dt><dd>" << report.keySamples << "</dd>"
        << "<dt>" << KeyReport::tr("Чувствительность к ключу") << "</dt><dd id=\"key-sensitivity\">";
    // Tested before weakestKeyBit() is asked, because its answer is used as an index and an empty
    // list has no element to show.
    if (report.keyFlips.empty()) {
        out << KeyReport::tr("не измерялась");
    } else {
        const int bit = report.weakestKeyBit();
        out << KeyReport::tr("наименьшая %1 (бит ключа %2 из %3), средняя %4")
                   .arg(fixed(report.keyFlips[static_cast<std::size_t>(bit)], 2))
                   .arg(bit)
                   .arg(report.keyFlips.size())
                   .arg(fixed(report.meanKeyFlips(), 2));
    }
    out << "</dd></dl><p>"
        << KeyReport::tr("Матрица: бит входа сверху вниз, бит выхода слева направо; белый — доля 0,5, синий — "
                         "меньше, красный — больше.")
        << "</p>" << matrixPicture(report) << "<p>"
        << KeyReport::tr("Среднее число изменённых битов после первых r раундов (пунктир — идеал 120):") << "</p>"
        << "<div class=\"box\">" << roundsPicture(report) << "</div><div class=\"box\"><table id=\"per-round\"><thead>";
    row(out, {th(QStringLiteral("r")), th(KeyReport::tr("Изменено битов"))});
    out << "</thead><tbody>";
    // The same values as the curve above, here as numbers with two decimals.
    for (std::size_t r = 0; r < report.perRound.size(); ++r)
        row(out, {td(QString::number(r + 1)), td(fixed(report.perRound[r], 2))});
    out << "</tbody></table></div>";
}

void traceSection(QTextStream &out, const blocktrace::Trace &trace, const blocktrace::Trace &twin)
{
    using blocktrace::toHex;
    // The loop below runs over the rounds of `trace` and uses the same index in `twin` and in the
    // differences, so both traces must come from the same key. build() makes them with one tracer.
    const blocktrace::Difference difference = blocktrace::compare(trace, twin);
    // Puts both blocks in one cell, one above the other, so that differing digits stand in the
    // same column of the fixed-width font.
    const auto pair = [](const Block &a, const Block &b) {
        return QStringLiteral("<td class=\"hex\">%1<br>%2</td>").arg(toHex(a), toHex(b));
    };
    out << "<h2 id=\"trace\">" << KeyReport::tr("Путь блока по раундам") << "</h2><p>"
        << KeyReport::tr("Блок (верхняя строка) и его двойник с изменённым битом 0 (нижняя строка), "
                         "шестнадцатеричными цифрами.");
    // One vector is enough for both blocks, since build() hands the same register to both traces.
    if (trace.chained)
        out << ' ' << KeyReport::tr("Вектор сцепления: <span class=\"mono\">%1</span>.").arg(toHex(trace.chain));
    out << "</p><div class=\"box\"><table id=\"trace-table\"><thead>";
    row(out, {th(KeyReport::tr("Раунд")), th(KeyReport::tr("Шаг"), "l"), th(KeyReport::tr("Блок и двойник"), "l"),
              th(KeyReport::tr("Различий"))});
    out << "</thead><tbody>";
    // Row 0 is the state before the first round. With chaining the vector has already been added,
    // so it differs from the plain input block.
    row(out, {td(QStringLiteral("0")), td(trace.chained ? KeyReport::tr("вход + вектор") : KeyReport::tr("вход"), "l"),
              pair(trace.start, twin.start), td(QString::number(difference.start))});
    // Two lines a round, so that the table keeps to the width of a printed page.
    for (std::size_t r = 0; r < trace.rounds.size(); ++r) {
        // The round number spans two lines, so the second line has three cells and must follow
        // directly; a row put between them would shift the columns. This line is written without
        // row() because td() cannot set a rowspan.
        out << "<tr class=\"round\"><td rowspan=\"2\">" << r + 1 << "</td>" << td(KeyReport::tr("замена"), "l")
            << pair(trace.rounds[r].substituted, twin.rounds[r].substituted)
            << td(QString::number(difference.substituted[r])) << "</tr>";
        row(out, {td(KeyReport::tr("+ ключ"), "l"), pair(trace.rounds[r].output, twin.rounds[r].output),
                  td(QString::number(difference.output[r]))});
    }
    out << "</tbody></table></div>";
}

// A test's cell in the data-set table, as nist --dataset all prints it: the per cent of streams passing.
QString dataSetCellHtml(const nist::TestResult &test)
{
    // A share of 0.987 is shown as 99. A test without a share gets "--", and the failure mark is
    // independent of that, so "--*" is possible too.
    const nist::DataSetCell cell = nist::dataSetCell(test);
    const QString value = cell.proportion ? QString::number(std::lround(*cell.proportion * 100)) : QStringLiteral("--");
    return cell.failed ? QStringLiteral("<td class=\"fail\">%1*</td>").arg(value) : td(value);
}

void dataSetSection(QTextStream &out, const nist::DataSetResults &results, double alpha)
{
    // Needs at least one result. The stream count and length of the first set stand for all of
    // them, which holds because build() runs every set with the same battery options.
    const nist::BatteryResult &first = results.front().second;
    const auto range = nist::BatteryResult::proportionRange(alpha, first.streams);
    out << "<h2 id=\"datasets\">" << KeyReport::tr("Девять наборов данных") << "</h2><p>"
        << KeyReport::tr("Потоков: %1 по %2 битов в каждом наборе, α = %3; доля прошедших должна лежать в %4 .. %5. "
                         "Ячейка — процент прошедших потоков, средний по подтестам; * — тест не пройден.")
               .arg(first.streams)
               .arg(first.length)
               .arg(alpha)
               .arg(fixed(range.first, 4), fixed(range.second, 4))
        << "</p><div class=\"box\"><table id=\"dataset-table\"><thead>";
    // Set names are long beside their narrow columns; a <wbr> after each hyphen lets the browser
    // break the name there without adding a character.
    QStringList head{th(KeyReport::tr("Тест"), "l")};
    for (const auto &result : results)
        head << th(
            QString::fromLatin1(nist::dataSetName(result.first)).replace(QLatin1Char('-'), QStringLiteral("-<wbr>")));
    row(out, head);
    out << "</thead><tbody>";
    // One row a test and one column a set, in the order of `results` for both head and cells, so
    // the columns agree. The test's enum value is also its index in `tests`.
    for (int t = 0; t < nist::kTestCount; ++t) {
        QStringList cells{td(QLatin1String(nist::testName(static_cast<nist::Test>(t))), "l")};
        for (const auto &result : results)
            cells << dataSetCellHtml(result.second.tests[static_cast<std::size_t>(t)]);
        row(out, cells);
    }
    out << "</tbody></table></div>";
}

// The date is in UTC and changes from run to run, as does the running time, so two reports from
// the same seed are not identical byte for byte. 12345 ms is shown as 12.3.
void madeSection(QTextStream &out, const Options &options, qint64 milliseconds)
{
    out << "<h2 id=\"made\">" << KeyReport::tr("Как получен отчёт") << "</h2><dl>"
        << "<dt>" << KeyReport::tr("Версия") << "</dt><dd>" << options.version.toHtmlEscaped() << "</dd>"
        << "<dt>" << KeyReport::tr("Запуск") << "</dt><dd class=\"mono wrap\" id=\"made-by\">"
        << options.madeBy.toHtmlEscaped() << "</dd>"
        << "<dt>" << KeyReport::tr("Зерно") << "</dt><dd id=\"seed\">" << options.seed << "</dd>"
        << "<dt>" << KeyReport::tr("Образцов") << "</dt><dd>" << options.samples << "</dd>"
        << "<dt>" << KeyReport::tr("Потоков") << "</dt><dd>" << options.streams << "</dd>"
        << "<dt>" << KeyReport::tr("Дата") << "</dt><dd>" << QDateTime::currentDateTimeUtc().toString(Qt::ISODate)
        << "</dd>"
        << "<dt>" << KeyReport::tr("Время работы") << "</dt><dd>"
        << KeyReport::tr("%1 с").arg(fixed(milliseconds / 1000.0, 1)) << "</dd></dl>";
}

} // namespace

Result build(const Options &options)
{
    QElapsedTimer timer;
    timer.start();
    Result result;
    Progress progress(options.progress);
    // A null pointer means that the work cannot be cancelled. Relaxed order is enough, as the flag
    // is a bare signal and no other data is read on the strength of it.
    const auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    const bool withSets = options.streams > 0;
    // The percent at which each stage ends. Without data sets the substitution covers 0..10 and
    // the avalanche 10..95; with them the two shrink to 0..2 and 2..20, and the sets take 20..99.
    const int sboxEnd = withSets ? 2 : 10, avalancheEnd = withSets ? 20 : 95;

    // Every later stage works from this one snapshot, so all sections describe the same key.
    const KeySnapshot snapshot = config::snapshotOf(options.key);
    const blocktrace::TracerResult tracer = blocktrace::Tracer::create(snapshot);
    // The tracer is created first although it is used late: a key that it refuses ends the run
    // here, before the long measurements.
    if (!tracer.tracer) {
        result.error = tracer.error;
        return result;
    }

    sbox::Control control;
    control.cancel = options.cancel;
    // This callback, like the later ones, captures locals of build() by reference and may be
    // called only while build() is running.
    control.progress = [&](int percent) { progress.at(0, sboxEnd, percent / 100.0); };
    const sbox::KeyResult substitution = sbox::analyseKey(snapshot, control);
    // The flag is read again besides the stage's own answer, to catch a request that came after
    // the stage had last looked.
    if (substitution.cancelled || cancelled()) {
        result.cancelled = true;
        return result;
    }

    avalanche::Input input;
    input.key = snapshot;
    input.keyBits = config::keyBitsFromText(options.key.temporaryKey);
    input.samples = avalanche::randomBlocks(options.samples, seededRandom(options.seed));
    // The smaller of the two numbers: 1000 samples give 100 for the key, 40 samples give 40.
    input.keySamples = std::min(kDefaultKeySamples, options.samples);
    input.progress = [&](int percent) { progress.at(sboxEnd, avalancheEnd, percent / 100.0); };
    input.cancel = options.cancel;
    const avalanche::Result spread = avalanche::analyse(input);
    // An error goes before cancellation, so a stage that reports both is shown as failed.
    if (!spread.error.isEmpty()) {
        result.error = spread.error;
        return result;
    }
    if (spread.cancelled || cancelled()) {
        result.cancelled = true;
        return result;
    }

    Block chain;
    // The complemented seed starts a different random sequence. With the plain seed the register
    // would repeat the first sample, which is the very block being traced. Without chaining
    // `chain` stays unused and the tracer gets a null pointer.
    if (options.key.chaining)
        chain = avalanche::randomBlocks(1, seededRandom(~options.seed)).front();
    // Relies on at least one sample. It is a reference into `input`, which has to stay unchanged
    // until both traces are made.
    const Block &plain = input.samples.front();
    const blocktrace::Trace trace = tracer.tracer->trace(plain, options.key.chaining ? &chain : nullptr);
    // The twin gets the same register, so the flipped bit 0 is the only difference between the two
    // runs at the start.
    const blocktrace::Trace twin =
        tracer.tracer->trace(blocktrace::withFlippedBits(plain, {0}), options.key.chaining ? &chain : nullptr);

    // The data sets as nist --dataset all runs them, from the same seed.
    nist::DataSetResults sets;
    if (withSets) {
        nist::DataSetRunOptions run;
        run.battery.length = kStreamLength;
        run.battery.streams = static_cast<std::size_t>(options.streams);
        run.battery.cancel = options.cancel;
        run.seed = options.seed;
        run.progress = [&](std::size_t set, std::size_t done, std::size_t total) {
            // Nine sets share 20..99. Multiplying before dividing makes the end of one set the
            // start of the next: set 0 covers 20..28, set 1 starts at 28, and set 8 covers 90..99.
            const int from = avalancheEnd + (99 - avalancheEnd) * static_cast<int>(set) / nist::kDataSetCount;
            const int to = avalancheEnd + (99 - avalancheEnd) * static_cast<int>(set + 1) / nist::kDataSetCount;
            // A set with no work to count is taken as complete, which also avoids dividing by
            // zero.
            progress.at(from, to, total ? static_cast<double>(done) / total : 1.0);
        };
        nist::DataSetRun done = nist::runDataSets(nist::allDataSets(), snapshot, run);
        if (done.cancelled || cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (!done.ok()) {
            // A refused key concerns no particular set, so its message stands alone; other
            // failures are prefixed with the name of the set they occurred in.
            result.error = done.keyRefused ? QString::fromStdString(done.error)
                                           : QString::fromLatin1(nist::dataSetName(done.failedSet)) +
                                                 QStringLiteral(": ") + QString::fromStdString(done.error);
            return result;
        }
        sets = std::move(done.results);
    }
    // The last look at the flag: from here on the page is written to its end.
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }

    QString html;
    QTextStream out(&html);
    const QString title = KeyReport::tr("Отчёт о ключе");
    // The language code is itself a translatable text, so the lang attribute follows the language
    // of the page. The policy's two exceptions are both needed: inline styles for kStyle and data:
    // images for the matrix.
    out << "<!DOCTYPE html>\n<html lang=\"" << KeyReport::tr("ru", "the page's language code") << "\"><head>"
        << "<meta charset=\"utf-8\">"
        << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
           "img-src data:\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        << "<title>" << title;
    if (!options.keyName.isEmpty())
        out << " — " << options.keyName.toHtmlEscaped();
    out << "</title><style>" << kStyle << "</style></head><body><h1>" << title << "</h1>";
    keySection(out, options, snapshot);
    substitutionSection(out, substitution.report);
    avalancheSection(out, spread.report);
    traceSection(out, trace, twin);
    // Guarded because dataSetSection() reads the first result, and `sets` is empty when no streams
    // were asked for.
    if (withSets)
        dataSetSection(out, sets, nist::Parameters{}.alpha);
    // The time is read here, so it covers the measurements and the sections written so far.
    madeSection(out, options, timer.elapsed());
    out << "</body></html>\n";
    // The stream writes into `html`, so it is flushed before the string is converted.
    out.flush();
    result.html = html.toUtf8();
    // The stages stop at 95 or 99; 100 is heard only once the result holds the page.
    progress.at(0, 100, 1.0);
    return result;
}

files::JobStatus write(const QString &path, const QByteArray &html, files::ExistingOutput existing)
{
    files::JobOutput output(path, existing, files::OutputContent::Text, files::OutputAccess::OwnerOnly);
    files::JobStatus status = output.open();
    // The device is touched only after a successful open. A short write counts as a failure, and
    // settle() is told the status in each case, so it also decides what is returned.
    if (status == files::JobStatus::Done && output.device()->write(html) != html.size())
        status = files::JobStatus::WriteError;
    return output.settle(status);
}

namespace {

// The CRC-32 that PNG prescribes, taken a byte at a time from a table. The table is built on the
// first call; initialisation of a static local is thread-safe.
std::uint32_t crc32(const QByteArray &bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Eight steps, one for each bit of the index, lowest bit first: a set bit that is
            // shifted out folds the polynomial in.
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end; both belong to the
    // standard, and a reader would reject the chunk without them. For the type "IEND" with no data
    // the result is ae426082.
    std::uint32_t c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// PNG stores its numbers with the highest byte first: 258 becomes 00 00 01 02.
void appendBigEndian(QByteArray &bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// `type` must have at least four characters.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png, crc32(typed));
}

} // namespace

QByteArray pngOf(int width, int height, const QByteArray &rgb)
{
    // The product is formed in qsizetype so that large sizes do not overflow int. The exact match,
    // 12 bytes for 2 x 2 pixels, is also what keeps the row copies below inside `rgb`.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<qsizetype>(width) * height * 3)
        return QByteArray();
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    // PNG wants a filter byte before each row; 0 means that the pixels are stored unfiltered. Two
    // rows of 2 pixels thus become 14 bytes.
    for (int y = 0; y < height; ++y)
        raw.append('\0').append(rgb.constData() + static_cast<qsizetype>(y) * width * 3, width * 3);
    // The length is given for the fixed 8-byte signature that opens a PNG file.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // The count is needed because the string contains zero bytes and would otherwise end at the
    // first one. With the two sizes the header comes to the 13 bytes PNG requires.
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter choice, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4)); // qCompress puts the length before the zlib stream
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace tireon::keyreport
