#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <functional>

#include "Dialogs.h"
#include "QtDrive.h"
#include "Translations.h"

namespace {

// Each test starts with no translation: the one the start-up installed for the test machine's
// desktop, or an earlier test's, would decide what the dialogs say.
class Translations : public ::testing::Test {
 protected:
  void SetUp() override {
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }
};

TEST_F(Translations, QtButtonsFollowTheDesktopLanguage) {
  vcl::LoadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
  QMessageBox box(QMessageBox::Information, "", "", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
}

// Every text the dialog shows, without the accelerator marks, but for the font family names and
// the sample's letters, which no language changes.
QStringList ShownTexts(QDialog* d) {
  QStringList texts{d->windowTitle()};
  for (const auto* label : d->findChildren<QLabel*>())
    if (label->objectName() != "sample") texts << label->text();
  for (const auto* button : d->findChildren<QAbstractButton*>()) texts << button->text();
  for (const auto* box : d->findChildren<QGroupBox*>()) texts << box->title();
  for (const auto* combo : d->findChildren<QComboBox*>())
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  for (const auto* list : d->findChildren<QListWidget*>())
    if (list->objectName() != "family")
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  texts.replaceInStrings("&", "");
  texts.removeAll(QString());
  return texts;
}

// What the font dialog and the colour dialog show; the font has a colour and a character set
// outside the lists, so that the entries for those ("Custom", "Default") show too.
QStringList BothDialogsTexts() {
  QStringList texts;
  const auto collect = [&texts](QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) texts << ShownTexts(dialog);
  };
  vcl::TFontDialog fonts;
  fonts.Font.Color = vcl::RGBColor(1, 2, 3);
  fonts.Font.Charset = vcl::DEFAULT_CHARSET;
  qt_testing::WhenModalOpen(collect);
  fonts.Execute(nullptr);
  vcl::TColorDialog colors;
  qt_testing::WhenModalOpen(collect);
  colors.Execute(nullptr);
  return texts;
}

TEST_F(Translations, EveryDialogTextIsRussianUnderARussianDesktop) {
  vcl::LoadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
  const QStringList texts = BothDialogsTexts();
  // Latin letters that Russian keeps: Qt's catalogue writes these so, and so does ours.
  const QStringList kept{"OK", "HTML:", "OEM/DOS"};
  const QRegularExpression latin("[A-Za-z]");
  QStringList english;
  for (const QString& text : texts)
    if (!kept.contains(text) && text.contains(latin)) english << text;
  EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
  for (const char* ours : {"Цвет:", "Набор символов:", "Красный", "Кириллица", "Другой", "По умолчанию"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(ours))) << ours;
}

TEST_F(Translations, DialogTextsStayEnglishUnderEnglishAndUntranslatedDesktops) {
  for (const QLocale& locale :
       {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Welsh, QLocale::UnitedKingdom)}) {
    SCOPED_TRACE(locale.name().toStdString());
    vcl::LoadQtTranslations(locale);
    const QStringList texts = BothDialogsTexts();
    const QRegularExpression cyrillic("\\p{Cyrillic}");
    QStringList foreign;
    for (const QString& text : texts)
      if (text.contains(cyrillic)) foreign << text;
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(" | ").toStdString();
    for (const char* text : {"Select Font", "Color:", "Script:", "Red", "Cyrillic", "Custom", "Default",
                             "Effects", "Basic colors", "Cancel"})
      EXPECT_TRUE(texts.contains(text)) << text;
  }
}

}  // namespace
