// What the tests that start the built program share: the install step run
// into the environment's homes, as a user installs the program, and the
// settings and company details a finished first run leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "All/backupTime.h"
#include "All/zylShell.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionNawU.h"
#include "classes/memento/memento.h"
#include "classes/zylSettingsU.h"

// Runs the install step (ZYL_INSTALL_SCRIPT on ZYL_BUILD_DIR, which the
// including test defines) with the environment given.
inline void InstallProgram(const QProcessEnvironment& env) {
  QProcess install;
  install.setProcessEnvironment(env);
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(ZYL_INSTALL_SCRIPT, {ZYL_BUILD_DIR});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
}

// The user has given an address, passed the first use and backs up by hand:
// the settings file and the company's details in the settings folder.
inline void WriteFirstUseDone(const std::string& settingsDir) {
  std::filesystem::create_directories(settingsDir);
  TZylSettingsRecord settings;
  settings.SetDistributionDefaults(Now());
  settings.Repair(Now());
  settings.SetFlag(settingsoffset::EersteGebruik, false);
  settings.SetInt32(settingsoffset::BackupCode, backupTime2Integer(btHandmatig));
  TConcrmementoHandler mementos;
  SaveSettingsFile(settingsDir + "/Palentor.dat", settings, mementos);
  TBaseSessionUI silent;
  TLicentieHouder holder(&silent, settingsDir + "/userData.ini");
  holder.SetName("Schildersbedrijf Proef");
  holder.SetStraat("Kwaststraat 1");
  holder.SetPostcode("1234 AB");
  holder.SetPlaats("Verfdorp");
  holder.SetEmail("proef@example.org");
  holder.update();
}
