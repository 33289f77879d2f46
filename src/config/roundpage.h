#pragma once

#include <vector>

class ComboSegment;
class KnopkaGenaZ;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QWidget;
class SpinSegment;
class SpinSegmentN;

// The widgets of one round's tab. All of them belong to the tab's page through
// the parent chain; this only points at them.
struct RoundPage
{
    struct SegmentRow
    {
        QLabel *number = nullptr;
        SpinSegment *length = nullptr;
        SpinSegmentN *edit = nullptr;
    };

    QWidget *tabPage = nullptr;
    QStackedWidget *stack = nullptr;
    QWidget *content = nullptr;
    QWidget *segmentArea = nullptr; // the scrolled widget that holds the rows
    ComboSegment *countBox = nullptr;
    KnopkaGenaZ *generateButton = nullptr;
    QLabel *balanceLabel = nullptr;
    std::vector<QHBoxLayout *> rows;
    std::vector<SegmentRow> segments;
};
