#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The bytes of one of the small RTF files under this folder's data.
inline QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(RISK_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
