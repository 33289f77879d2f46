#include "app/supportwindow.h"

#include "ui_supportwindow.h"

SupportWindow::SupportWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui_SupportWindow>())
{
    ui->setupUi(this);
}

SupportWindow::~SupportWindow() = default;

void SupportWindow::setBar(int value)
{
    ui->progressBar->setValue(value);
}
