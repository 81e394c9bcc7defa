#pragma once

#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"
#include "Uhr.h"

#include <gtest/gtest.h>

// A logged-in installation on a fixed day, with a folder for the backup files.
class Sicherungsumgebung : public ::testing::Test {
protected:
    explicit Sicherungsumgebung(const QDate& tag) : tag(tag) {}

    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    TestVerzeichnis ablage;

    void SetUp() override {
        inst.anmelden(dm);
        UhrFestsetzen(QDateTime(tag, QTime(10, 0)));
    }
    void TearDown() override { UhrFestsetzen(QDateTime()); }

private:
    QDate tag;
};
