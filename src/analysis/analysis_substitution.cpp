// The substitution part of the analysis area: per segment length of the current key how its substitution
// resists differential and linear attacks, and per round its weakest segment, with the same figures as
// tireon-cli sbox. A length of 20 bits or more takes a noticeable time to measure, so the figures are
// computed on a thread of the tab's own; the core keeps every measured length for the whole run.
#include "analysis/analysisrun.h"
#include "analysis/analysiswindow.h"
#include "ui_analysiswindow.h"
#include "ui_substitutiontab.h"

#include <QHeaderView>
#include <QTableWidget>

#include <set>

namespace {

void fillRow(QTableWidget *table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
}

void setHeaders(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

} // namespace

// The tab goes after the form's tabs: the length table above the per-round one, a note over each.
void AnalysisWindow::setupSubstitution()
{
    substitutionUi_ = std::make_unique<Ui_SubstitutionTab>();
    auto *tab = new QWidget;
    substitutionUi_->setupUi(tab);
    substitutionUi_->substitutionLengthsLabel->setText(
        tr("Измерено точно до %1 битов; для более длинных сегментов — доказанные значения "
           "обращения в поле («<=» и «>=» отмечают границы).")
            .arg(tireon::sbox::kMaxExactLength));
    setHeaders(substitutionUi_->substitutionLengthsTable,
               {tr("Длина L"), QStringLiteral("δ"), QStringLiteral("δ/2^L"), QStringLiteral("Λ"),
                QStringLiteral("Λ/2^L"), tr("Нелинейность"), tr("Степень"), tr("Аффинна")});
    setHeaders(substitutionUi_->substitutionRoundsTable,
               {tr("Раунд"), tr("Сегментов"), tr("Аффинных битов"), tr("Наибольшая δ/2^L (длина)"),
                tr("Наибольшая Λ/2^L (длина)")});
    ui->analysisTabs->addTab(tab, tr("Подстановки"));

    substitutionRun_ = std::make_unique<AnalysisRun>();
    // A key that arrived while an earlier one was being measured is started once that run ends.
    connect(substitutionRun_.get(), &AnalysisRun::finished, this, [this] {
        if (substitutionShown_ != substitutionWanted_ && substitutionStarted_ != substitutionWanted_)
            startSubstitution();
    });
}

// Called with every new key: the figures of the key before are taken away at once, and only the newest
// key's figures are ever shown.
void AnalysisWindow::computeSubstitution()
{
    substitutionLatest_ = ++substitutionWanted_;
    substitutionUi_->substitutionLengthsTable->setRowCount(0);
    substitutionUi_->substitutionRoundsTable->setRowCount(0);
    substitutionUi_->substitutionRoundsLabel->clear();
    if (!tracer_) {
        substitutionShown_ = substitutionWanted_;
        substitutionUi_->substitutionMessageLabel->setText(refusal_);
        return;
    }
    substitutionUi_->substitutionMessageLabel->setText(tr("Идёт расчёт…"));
    if (!substitutionRun_->running())
        startSubstitution();
}

void AnalysisWindow::startSubstitution()
{
    const std::uint64_t number = substitutionStarted_ = substitutionWanted_;
    substitutionRun_->start(
        [this, number, key = key_](const std::atomic<bool> &cancel, const std::function<void(int)> &) {
            std::set<int> lengths;
            for (const tireon::KeySnapshot::Round &round : key.rounds)
                for (const tireon::KeySnapshot::Segment &segment : round.segments)
                    lengths.insert(segment.length);
            tireon::sbox::Control control;
            control.cancel = &cancel;
            int done = 0;
            // Length by length, so that a newer key stops this one between them and what was measured stays.
            for (const int length : lengths) {
                if (substitutionLatest_ != number)
                    return;
                if (length <= tireon::sbox::kMaxExactLength)
                    AnalysisRun::deliver(this, [this, number, length, done, total = lengths.size()] {
                        if (number == substitutionWanted_)
                            substitutionUi_->substitutionMessageLabel->setText(
                                tr("Идёт расчёт: длина %1 (%2 из %3)…").arg(length).arg(done + 1).arg(total));
                    });
                if (tireon::sbox::lengthMetrics(length, control).cancelled)
                    return;
                ++done;
            }
            const tireon::sbox::KeyResult result = tireon::sbox::analyseKey(key, control);
            if (result.cancelled)
                return;
            AnalysisRun::deliver(this, [this, number, report = result.report] {
                if (number == substitutionWanted_)
                    showSubstitution(report);
            });
        });
}

void AnalysisWindow::showSubstitution(const tireon::sbox::KeyReport &report)
{
    using tireon::sbox::countText;
    using tireon::sbox::shareText;
    substitutionShown_ = substitutionWanted_;
    substitutionUi_->substitutionMessageLabel->clear();
    QTableWidget *lengths = substitutionUi_->substitutionLengthsTable;
    lengths->setRowCount(static_cast<int>(report.lengths.size()));
    for (std::size_t i = 0; i < report.lengths.size(); ++i) {
        const tireon::sbox::LengthMetrics &m = report.lengths[i];
        const QString upTo = m.linearityIsBound ? QStringLiteral("<= ") : QString();
        const QString atLeast = m.linearityIsBound ? QStringLiteral(">= ") : QString();
        fillRow(lengths, static_cast<int>(i),
                {QString::number(m.length), QString::number(m.uniformity), shareText(m.differentialProbability()),
                 upTo + countText(m.linearity), upTo + shareText(m.correlation()), atLeast + countText(m.nonlinearity),
                 QString::number(m.degree), m.affine ? tr("да", "affine") : tr("нет", "not affine")});
    }
    QTableWidget *rounds = substitutionUi_->substitutionRoundsTable;
    rounds->setRowCount(static_cast<int>(report.rounds.size()));
    for (std::size_t r = 0; r < report.rounds.size(); ++r) {
        const tireon::sbox::RoundSummary &s = report.rounds[r];
        const QString bound = s.correlationIsBound ? QStringLiteral("<= ") : QString();
        fillRow(rounds, static_cast<int>(r),
                {QString::number(r + 1), QString::number(s.segments), QString::number(s.affineBits),
                 QStringLiteral("%1 (%2)").arg(shareText(s.differentialProbability)).arg(s.differentialLength),
                 QStringLiteral("%1%2 (%3)").arg(bound, shareText(s.correlation)).arg(s.correlationLength)});
    }
    // The weakest round stands out in the table and is named below it.
    for (int column = 0; !report.rounds.empty() && column < rounds->columnCount(); ++column) {
        QTableWidgetItem *item = rounds->item(report.weakestRound, column);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setBackground(QColor(0xfd, 0xe3, 0xd8));
        item->setForeground(Qt::black);
    }
    substitutionUi_->substitutionRoundsLabel->setText(
        tr("Самый слабый раунд: %1 (наибольшая δ/2^L, затем Λ/2^L, затем число "
           "аффинных битов); он выделен в таблице.")
            .arg(report.weakestRound + 1));
}
