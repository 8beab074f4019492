#include "qt/OpenDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "editor/OpenDialogSettings.h"

namespace mhe {
namespace {

// Qt's file dialog keeps its history, last folder and column widths in the
// user's QtProject.conf. This program keeps no settings of its own and
// remembers nothing between two Opens, so the user-scope settings path is
// pointed at /dev/null: no file can be made below it, the dialog's writes go
// nowhere and its reads find nothing.
void keepNoDialogSettings() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace

std::optional<std::string> pickHeaderFile(QWidget* owner) {
  keepNoDialogSettings();

  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // one name, existing or not
  // Qt takes the names it shows from the parentheses of the type's name.
  dialog.setNameFilter(QString::fromUtf8(kOpenDialog.fileTypeName));
  dialog.setDefaultSuffix(QString::fromUtf8(kOpenDialog.defaultExtension));
  dialog.setDirectory(QDir::currentPath());

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList picked = dialog.selectedFiles();
  if (picked.isEmpty()) return std::nullopt;

  const QString path = picked.first();
  QDir::setCurrent(QFileInfo(path).absolutePath());  // a failure leaves it where it was
  return QFile::encodeName(path).toStdString();
}

}  // namespace mhe
