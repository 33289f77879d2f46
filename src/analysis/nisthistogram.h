#pragma once

#include <QString>
#include <QWidget>

#include <array>

// The P-values of one sub-test over the streams in ten bins [0, 0.1) ... [0.9, 1]: a bar per bin with its
// count above it, the bins' lower bounds below, and a line at the count a uniform spread gives.
class NistHistogram : public QWidget
{
    Q_OBJECT

public:
    explicit NistHistogram(QWidget *parent = nullptr);

    void setBins(const std::array<int, 10> &bins, const QString &title);
    void clear();
    const std::array<int, 10> &bins() const { return bins_; }
    const QString &title() const { return title_; }

    QSize sizeHint() const override { return {260, 220}; }
    QSize minimumSizeHint() const override { return {200, 150}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<int, 10> bins_{};
    QString title_;
};
