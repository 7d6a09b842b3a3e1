// Dutch for Qt's own windows.
#include "UI/baseForms/qtDutchU.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool UseDutchForQt() {
  const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
  // Set before the translations are tried, so dates are Dutch even when this answers false.
  QLocale::setDefault(dutch);
  // Once per application (the translator is the application's child).
  static QPointer<QTranslator> installed;
  // The pointer turns null when the application deletes its translator, so a new application gets
  // its own. After a failed load it is still null, and the next call tries again.
  if (installed != nullptr) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}
