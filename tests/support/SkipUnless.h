#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTest>

// Why a test that drives the desktop's programs cannot run here: the first of `programs` not found
// on PATH; empty when every one is installed.
QByteArray missingProgramReason(const QStringList &programs);
// Why a test that needs an X server cannot run here; empty on one.
QByteArray noXServerReason();

// Skips the test function, or every one when used in initTestCase, unless each program named is
// installed. A macro because QSKIP must return from the test function itself.
#define SKIP_UNLESS_INSTALLED(...)                                                                           \
    do {                                                                                                     \
        if (const QByteArray skipReason = missingProgramReason({__VA_ARGS__}); !skipReason.isEmpty())        \
            QSKIP(skipReason.constData());                                                                   \
    } while (false)

// Skips unless the test runs on an X server (QT_QPA_PLATFORM=xcb).
#define SKIP_UNLESS_ON_X_SERVER()                                                                            \
    do {                                                                                                     \
        if (const QByteArray skipReason = noXServerReason(); !skipReason.isEmpty())                          \
            QSKIP(skipReason.constData());                                                                   \
    } while (false)
