// A throwaway Wine prefix in a temporary folder for tests: <root>/prefix with
// dosdevices/c: linked to <root>/drive_c, named by WINEPREFIX while it lives.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TempWinePrefix {
 public:
  TempWinePrefix() {
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath("prefix/dosdevices") || !QDir(dir_.path()).mkpath("drive_c") ||
        !QFile::link(driveC(), prefix() + "/dosdevices/c:")) {
      qFatal("cannot make a Wine prefix in %s", qPrintable(dir_.path()));
    }
    qputenv("WINEPREFIX", prefix().toLocal8Bit());
  }
  ~TempWinePrefix() { qunsetenv("WINEPREFIX"); }
  TempWinePrefix(const TempWinePrefix&) = delete;
  TempWinePrefix& operator=(const TempWinePrefix&) = delete;

  QString root() const { return dir_.path(); }
  QString prefix() const { return dir_.path() + "/prefix"; }
  QString driveC() const { return dir_.path() + "/drive_c"; }
  QString systemReg() const { return prefix() + "/system.reg"; }

  // Writes system.reg: Wine's version line, then `body`.
  void writeSystemReg(const QByteArray& body) const { writeFile(systemReg(), "WINE REGISTRY Version 2\n" + body); }

  static void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
  }

  // Makes a folder below drive_c ("Games/Morvane/Levels") and returns its path.
  QString makeFolder(const QString& below) const {
    if (!QDir(driveC()).mkpath(below)) qFatal("cannot make %s", qPrintable(below));
    return driveC() + "/" + below;
  }

 private:
  QTemporaryDir dir_;
};
