// Reading and writing whole files in tests, and a temporary folder to write them in.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A folder of a test's own, removed with it; test fixtures derive from it.
class TempFolder {
public:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Writes bytes to the file name in the folder and returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QTemporaryDir dir;
};

// The leak check of a sanitized child cannot run under strace (it stops the process it traces and
// ends it with status 1), so a program run under strace goes without it.
inline void WithoutLeakCheck(QProcessEnvironment& environment)
{
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (options.isEmpty() ? QString() : options + ':') + QStringLiteral("detect_leaks=0"));
}
