#pragma once

#include <QDialog>

#include <memory>

class Ui_SupportWindow;

// Application-modal progress dialog shown while a long computation keeps the GUI
// thread busy. The caller shows it, advances the bar and processes events after
// every step so that it repaints, and closes it at the end.
class SupportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SupportWindow(QWidget *parent = nullptr);
    ~SupportWindow() override;

    void setBar(int value);

private:
    std::unique_ptr<Ui_SupportWindow> ui;
};
