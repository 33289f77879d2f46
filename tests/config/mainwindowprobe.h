#pragma once

// White-box access to the main window for the configuration tests.
#include "app/mainwindow.h"
#include "config/segmentwidgets.h"
#include "ui_mainwindow.h"

#include <QLabel>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static const tireon::config::ConfigKey &key(MainWindow &w) { return w.configKey; }
    static std::vector<RoundPage> &pages(MainWindow &w) { return w.roundPages; }
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
    static const std::vector<bool> &keyBits(MainWindow &w) { return w.keyBits; }
    static int currentRound(MainWindow &w) { return w.currentRound; }
    static QGraphicsScene *scene(MainWindow &w) { return w.scene.get(); }
    static tireon::config::GenerationParameters parameters(MainWindow &w) { return w.generationParameters(); }
    static void roundsChanged(MainWindow &w, int rounds) { w.on_spinBox_valueChanged(rounds); }
    static void generateWholeKey(MainWindow &w) { w.on_pushButton_3_clicked(); }
};
