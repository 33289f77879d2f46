#pragma once

// A key report as a reader sees it: the headless browser that renders it, the data-set table read back
// from the page, and the test that a screenshot is not blank. Suites that use it link Qt5::Gui.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace reportpage {

// The data-set table's rows as their cells' texts, the head left out.
inline QList<QStringList> pageTable(const QString &html)
{
    QList<QStringList> rows;
    const int start = html.indexOf(QStringLiteral("id=\"dataset-table\""));
    const int end = html.indexOf(QStringLiteral("</table>"), start);
    if (start < 0 || end < 0)
        return rows;
    const QString table = html.mid(start, end - start);
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    for (auto match = row.globalMatch(table); match.hasNext();) {
        QString cells = match.next().captured(1);
        cells.replace(QStringLiteral("</td>"), QStringLiteral(" "))
            .replace(QStringLiteral("</th>"), QStringLiteral(" "));
        rows << cells.remove(tag).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return rows.mid(1);
}

// The headless browser on a page, with no profile, network service or update of its own. `program` is
// empty where chromium is not installed: the caller then skips with the message below.
struct Browser
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QTemporaryDir profile;

    static const char *missing() { return "chromium is not installed (scripts/deps.sh installs it)"; }

    QProcess::ExitStatus run(const QStringList &arguments, QByteArray &out)
    {
        QProcess process;
        process.start(program,
                      QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                  QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                                  QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                                  QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                  QStringLiteral("--user-data-dir=") + profile.path()} +
                          arguments);
        if (!process.waitForStarted() || !process.waitForFinished(90000)) {
            process.kill();
            process.waitForFinished();
            return QProcess::CrashExit;
        }
        out = process.readAllStandardOutput();
        return process.exitCode() == 0 ? process.exitStatus() : QProcess::CrashExit;
    }
};

// Every second pixel in both directions that differs from the page's background (the bottom right pixel).
inline int markedPixels(const QImage &image)
{
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int marked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            marked += image.pixel(x, y) != background;
    return marked;
}

} // namespace reportpage
