#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "Translations.h"

namespace {

TEST(Translations, QtButtonsFollowTheDesktopLanguage) {
  vcl::LoadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
  QMessageBox box(QMessageBox::Information, "", "", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
}

}  // namespace
