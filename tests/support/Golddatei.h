#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

// Compares output with an expected file kept in the tests' data folders. On a difference the
// assertion fails with a unified diff; formats without line breaks are shown in lines of
// zeilenlaenge characters. With KIVO_ERWARTET_SCHREIBEN=1 in the environment the output is
// written as the new expected file instead, for a deliberate change of a format.
::testing::AssertionResult WieErwartet(const QByteArray& ist, const QString& erwartetDatei,
                                       int zeilenlaenge = 0);
