// Small helpers for header files on disk in tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

// Bytes that differ from file to file and from place to place, so that a
// byte written in the wrong place shows.
inline QByteArray randomBytes(qsizetype size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
  return bytes;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// What a file holds after a save that wrote `fields`, the twelve bytes 0-7
// and 96-99, into `before`: the file grows to at least 100 bytes, the stretch
// between its old end and byte 96 reads as 0, everything else is unchanged.
inline QByteArray afterSave(QByteArray before, const QByteArray& fields) {
  if (before.size() < 100) before.append(100 - before.size(), '\0');
  before.replace(0, 8, fields.left(8));
  before.replace(96, 4, fields.mid(8, 4));
  return before;
}
