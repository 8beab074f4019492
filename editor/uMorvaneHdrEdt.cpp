#include "editor/uMorvaneHdrEdt.h"

#include <cstdint>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "editor/PictureHolder.h"
#include "editor/PreviewImage.h"
#include "editor/WindowLayout.h"
#include "header/HeaderIO.h"
#include "platform/MessageBox.h"
#include "platform/OpenDialog.h"

namespace {

QString fromLocal8Bit(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string toLocal8Bit(const QString& text) { return QFile::encodeName(text).toStdString(); }

// The holder of map texture entry i: "t" and i in upper-case hexadecimal,
// at least two digits. No entry (-1) gives "tFFFFFFFF", which names none.
QString mapTextureHolderName(int entry) {
  return QStringLiteral("t") + QString::number(static_cast<quint32>(entry), 16)
                                   .toUpper()
                                   .rightJustified(2, QLatin1Char('0'));
}

// The holder of object bank entry i: "o" and the bank's code in the file.
std::optional<QString> objectBankHolderName(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kObjectBanks.size())) return std::nullopt;
  const std::uint8_t code = kObjectBanks[static_cast<std::size_t>(entry)].code;
  return QStringLiteral("o%1").arg(code, 2, 16, QLatin1Char('0'));
}

// The part of a path after its last '/'.
std::string bareName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

template <typename Control>
Control* TMorvaneHdrEdt::control(const char* name) const {
  return findChild<Control*>(QString::fromUtf8(name));
}

TMorvaneHdrEdt::TMorvaneHdrEdt(const std::function<void()>& onCreate)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("MorvaneHdrEdt"));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setFont(windowFont());
  setFixedSize(kClientWidth, kClientHeight);

  buildControls(*this);
  edtFileName = control<QLineEdit>("edtFileName");
  btnOpen = control<QPushButton>("btnOpen");
  btnSave = control<QPushButton>("btnSave");
  btnReset = control<QPushButton>("btnReset");
  btnClose = control<QPushButton>("btnClose");
  cbObjectBank = control<QComboBox>("cbObjectBank");
  cbMapTexture = control<QComboBox>("cbMapTexture");
  objectBankPreview = control<PreviewImage>("o__");
  mapTexturePreview = control<PreviewImage>("t__");
  txtWarn = control<QLabel>("txtWarn");
  for (std::size_t i = 0; i < kTickCount; ++i) tickBoxes[i] = control<QCheckBox>(kTicks[i].control);

  // Only code sets the file name; the box keeps the window's colour.
  edtFileName->setReadOnly(true);
  QPalette namePalette = edtFileName->palette();
  namePalette.setColor(QPalette::Base, namePalette.color(QPalette::Button));
  edtFileName->setPalette(namePalette);

  QPalette warnPalette = txtWarn->palette();
  warnPalette.setColor(QPalette::WindowText, Qt::red);
  txtWarn->setPalette(warnPalette);

  fillLists();
  makePictureHolders();
  connectHandlers();
  edtFileName->setFocus();

  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());

  if (onCreate) onCreate();
}

void TMorvaneHdrEdt::fillLists() {
  for (const ObjectBankEntry& bank : kObjectBanks)
    cbObjectBank->addItem(QString::fromUtf8(bank.label));
  for (int entry = 0; entry < kMapTextureCount; ++entry)
    cbMapTexture->addItem(QString::fromStdString(mapTextureLabel(entry)));
  // Adding the first entry selects it; the lists start with nothing chosen.
  cbObjectBank->setCurrentIndex(-1);
  cbMapTexture->setCurrentIndex(-1);
}

void TMorvaneHdrEdt::makePictureHolders() {
  for (const EmbeddedPicture& picture : embeddedPictures()) new PictureHolder(picture, this);
}

// Holder names are compared without regard to case: "t0A" finds t0a.
const PictureHolder* TMorvaneHdrEdt::pictureHolder(const QString& name) const {
  for (const PictureHolder* holder : findChildren<const PictureHolder*>(Qt::FindDirectChildrenOnly))
    if (holder->objectName().compare(name, Qt::CaseInsensitive) == 0) return holder;
  return nullptr;
}

// Only a pick by the user runs a list's handler (activated); a selection set
// by code does not.
void TMorvaneHdrEdt::connectHandlers() {
  connect(btnOpen, &QPushButton::clicked, this, &TMorvaneHdrEdt::btnOpenClick);
  connect(btnSave, &QPushButton::clicked, this, &TMorvaneHdrEdt::btnSaveClick);
  connect(btnReset, &QPushButton::clicked, this, &TMorvaneHdrEdt::btnResetClick);
  connect(btnClose, &QPushButton::clicked, this, &TMorvaneHdrEdt::btnCloseClick);
  connect(cbMapTexture, &QComboBox::activated, this, &TMorvaneHdrEdt::cbMapTextureChange);
  connect(cbObjectBank, &QComboBox::activated, this, &TMorvaneHdrEdt::cbObjectBankChange);
}

void TMorvaneHdrEdt::LoadHeader() { loadHeader(*this); }
void TMorvaneHdrEdt::SaveHeader() { saveHeader(*this); }

void TMorvaneHdrEdt::btnOpenClick() {
  const std::optional<std::string> picked = platform::pickHeaderFile(this);
  if (!picked) return;
  CurrentFile = *picked;
  // The load's messages quote the shown name, so it is set first.
  setShownFileName(bareName(CurrentFile));
  LoadHeader();
}

void TMorvaneHdrEdt::btnSaveClick() { SaveHeader(); }

void TMorvaneHdrEdt::btnResetClick() {
  if (!CurrentFile.empty()) LoadHeader();
}

// Forgets the open file without touching it and clears every control.
void TMorvaneHdrEdt::btnCloseClick() {
  CurrentFile.clear();
  edtFileName->clear();
  cbObjectBank->setCurrentIndex(-1);
  objectBankPreview->clear();
  cbMapTexture->setCurrentIndex(-1);
  mapTexturePreview->clear();
  for (QCheckBox* box : tickBoxes) box->setChecked(false);
}

// The preview shows the chosen entry's picture. With no entry chosen it keeps
// what it showed.
void TMorvaneHdrEdt::cbMapTextureChange() {
  if (const PictureHolder* holder =
          pictureHolder(mapTextureHolderName(cbMapTexture->currentIndex())))
    mapTexturePreview->setPicture(holder->picture());
}

void TMorvaneHdrEdt::cbObjectBankChange() {
  const std::optional<QString> name = objectBankHolderName(cbObjectBank->currentIndex());
  if (!name) return;
  if (const PictureHolder* holder = pictureHolder(*name))
    objectBankPreview->setPicture(holder->picture());
}

std::string TMorvaneHdrEdt::currentFile() const { return CurrentFile; }
void TMorvaneHdrEdt::setCurrentFile(const std::string& path) { CurrentFile = path; }

std::string TMorvaneHdrEdt::shownFileName() const { return toLocal8Bit(edtFileName->text()); }
void TMorvaneHdrEdt::setShownFileName(const std::string& name) {
  edtFileName->setText(fromLocal8Bit(name));
}

bool TMorvaneHdrEdt::ticked(std::size_t tick) const { return tickBoxes.at(tick)->isChecked(); }
void TMorvaneHdrEdt::setTicked(std::size_t tick, bool on) { tickBoxes.at(tick)->setChecked(on); }

int TMorvaneHdrEdt::mapTextureSelection() const { return cbMapTexture->currentIndex(); }
void TMorvaneHdrEdt::setMapTextureSelection(int entry) { cbMapTexture->setCurrentIndex(entry); }
int TMorvaneHdrEdt::objectBankSelection() const { return cbObjectBank->currentIndex(); }
void TMorvaneHdrEdt::setObjectBankSelection(int entry) { cbObjectBank->setCurrentIndex(entry); }

void TMorvaneHdrEdt::fireMapTextureChange() { cbMapTextureChange(); }
void TMorvaneHdrEdt::fireObjectBankChange() { cbObjectBankChange(); }

int TMorvaneHdrEdt::showMessage(const std::string& text, unsigned style) {
  return platform::showMessageBox(this, text,
                                  QGuiApplication::applicationDisplayName().toStdString(), style);
}
