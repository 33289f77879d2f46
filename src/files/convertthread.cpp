#include "files/convertthread.h"

ConvertThread::ConvertThread(QObject *parent) : QObject(parent) {}
