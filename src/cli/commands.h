#pragma once

// The commands of tireon-cli, one file each; main.cpp picks one by name.

#include <QStringList>

namespace tireon::cli {

int keygen(const QStringList &arguments);
int encrypt(const QStringList &arguments);
int decrypt(const QStringList &arguments);
int textEncrypt(const QStringList &arguments);
int textDecrypt(const QStringList &arguments);
int criteria(const QStringList &arguments);
int poly(const QStringList &arguments);
int avalancheAnalysis(const QStringList &arguments);
int nistBattery(const QStringList &arguments);
int traceBlock(const QStringList &arguments);
int substitutionFigures(const QStringList &arguments);
int keyReport(const QStringList &arguments);

} // namespace tireon::cli
