/*
 * Each call opens a fresh QSettings on one INI file named after the organization and the
 * application.
 */
#include "framework/profile.h"

#include <QCoreApplication>

QSettings Profile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                   QCoreApplication::applicationName());
}

QString ProfilePath() { return Profile().fileName(); }
