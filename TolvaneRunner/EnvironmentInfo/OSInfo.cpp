/*
 * Turns QSysInfo's answers into nine labelled lines, in a fixed order, for the system part of the
 * report.
 */
#include "TolvaneRunner/EnvironmentInfo/OSInfo.h"

#include <QSysInfo>

QStringList OSInfo::collectHelper() const
{
    // The build and current architectures can differ: a 32-bit x86 program on 64-bit Windows shows
    // i386 for the first and x86_64 for the second.
    return {
        formatValue(QStringLiteral("Build CPU Architecture"), QSysInfo::buildCpuArchitecture()),
        formatValue(QStringLiteral("Current CPU Architecture"), QSysInfo::currentCpuArchitecture()),
        formatValue(QStringLiteral("Build Abi"), QSysInfo::buildAbi()),
        formatValue(QStringLiteral("Kernel type"), QSysInfo::kernelType()),
        formatValue(QStringLiteral("Kernel version"), QSysInfo::kernelVersion()),
        formatValue(QStringLiteral("Product type"), QSysInfo::productType()),
        formatValue(QStringLiteral("Product version"), QSysInfo::productVersion()),
        formatValue(QStringLiteral("Pretty product name"), QSysInfo::prettyProductName()),
        formatValue(QStringLiteral("Machine host name"), QSysInfo::machineHostName()),
    };
}
