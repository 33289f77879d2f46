/*
 * Runs the statistical battery for one request, either on the bits of a file or on data sets made
 * from the key. runNistJob() wires the cancel flag and the progress callback into the request's
 * options and then picks one of the two paths. Both return a NistOutcome carrying results, an
 * error text or the cancelled mark, and neither touches a widget, so the job can run on a worker
 * thread.
 */
#include "analysis/nistjob.h"

#include "analysis/analysiswindow.h"
#include "criteria/nist/inputbits.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

NistOutcome runOnFile(NistRequest &request)
{
    NistOutcome outcome;
    outcome.fromFile = true;
    const QString &path = request.path;
    // A pipe or a device could keep the worker waiting in open() or read() past any cancel.
    const QFileInfo info(path);
    // A path that does not exist passes this test on purpose: open() below then fails and gives
    // the system's reason.
    if (info.exists() && !info.isFile()) {
        outcome.error = AnalysisWindow::tr("%1 — не обычный файл: здесь проверяются только обычные файлы, а канал "
                                           "или устройство — командой tireon-cli nist.")
                            .arg(path);
        return outcome;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        outcome.error = AnalysisWindow::tr("Не удалось открыть %1: %2").arg(path, file->errorString());
        return outcome;
    }
    const std::size_t length = request.options.length;
    std::unique_ptr<nist::InputBits> input;
    if (request.digits) {
        // The reader takes over the file, and on failure leaves its reason in outcome.error, which
        // then gets the path in front.
        input = nist::digitInput(std::move(file), length, outcome.error);
        if (!input) {
            outcome.error = path + QStringLiteral(": ") + outcome.error;
            return outcome;
        }
    } else {
        input = nist::binaryInput(std::move(file));
    }
    const std::size_t whole = input->wholeStreams(length);
    // A reference into the request, so that the count filled in below reaches runBattery() through
    // request.options.
    std::size_t &streams = request.options.streams;
    // Zero streams asks for as many as the file holds, so it passes as long as there is one whole
    // stream; the message then names 1 as the number needed. For a file of 5 whole streams, 0
    // becomes 5, 5 is accepted and 6 is refused.
    if (whole == 0 || streams > whole) {
        outcome.error = AnalysisWindow::tr("В файле %1 битов: это %2 целых потоков по %3 битов, нужно %4.")
                            .arg(static_cast<qulonglong>(input->bitCount()))
                            .arg(static_cast<qulonglong>(whole))
                            .arg(static_cast<qulonglong>(length))
                            .arg(static_cast<qulonglong>(std::max<std::size_t>(streams, 1)));
        return outcome;
    }
    if (streams == 0)
        streams = whole;
    nist::BatteryResult result;
    std::string error;
    if (nist::runBattery(request.options, input->provider(length), result, error))
        outcome.results.emplace_back(nist::DataSet::Random, std::move(result));
    outcome.cancelled = result.cancelled;
    if (!error.empty())
        outcome.error = path + QStringLiteral(": ") + QString::fromStdString(error);
    return outcome;
}

NistOutcome runOnDataSets(const NistRequest &request, const std::function<void(int)> &progress)
{
    nist::DataSetRunOptions options;
    // The copy also carries the cancel pointer that runNistJob() put into the options.
    options.battery = request.options;
    if (options.battery.streams == 0)
        options.battery.streams = nist::kDefaultDataSetStreams;
    options.seed = request.seed;
    const std::size_t sets = request.sets.size();
    options.progress = [&progress, sets](std::size_t set, std::size_t done, std::size_t total) {
        // Each set counts as an equal share of the bar. With 4 sets of 100 streams, 50 done in set
        // 1 gives (100 + 50) * 100 / 400 = 37 percent.
        progress(static_cast<int>((set * total + done) * 100 / (sets * total)));
    };
    nist::DataSetRun run = nist::runDataSets(request.sets, request.key, options);
    NistOutcome outcome;
    outcome.cancelled = run.cancelled;
    // A refused key is no fault of a single set, so that message goes without a set name.
    if (!run.error.empty())
        outcome.error =
            (run.keyRefused ? QString() : QLatin1String(nist::dataSetName(run.failedSet)) + QStringLiteral(": ")) +
            QString::fromStdString(run.error);
    if (run.ok())
        outcome.results = std::move(run.results);
    return outcome;
}
} // namespace

NistOutcome runNistJob(NistRequest request, const std::atomic<bool> &cancel, const std::function<void(int)> &progress)
{
    // The options hold a pointer and a reference to the caller's arguments, which is sound because
    // the whole run happens inside this call.
    request.options.cancel = &cancel;
    request.options.progress = [&progress](std::size_t done, std::size_t total) {
        progress(static_cast<int>(done * 100 / total));
    };
    // An empty list of sets is the sign that the request is for a file.
    return request.sets.empty() ? runOnFile(request) : runOnDataSets(request, progress);
}
