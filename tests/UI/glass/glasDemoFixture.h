// The glass forms on the demo project, whose insulating glass (141) lies on
// the glass substrate and is measured by area: the glass forms are
// registered, and a session user interface runs the real glass-information
// window as the program's does, recording everything else.
#pragma once

#include <QApplication>
#include <QtTest/QTest>

#include "classes/ports/baseSessionUIu.h"
#include "UI/formRegistryU.h"
#include "UI/glass/GlasInfoFormU.h"
#include "UI/glass/glassRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "recordingSessionUI.h"

class TGlasSessieUI : public TRecordingSessionUI {
 public:
  int ShowGlasInfo(TCalc& calc) override {
    calls.push_back("ShowGlasInfo");
    auto form = CreateFormOfClass(FindFormClassByName("TGlasInfoForm"), nullptr);
    auto* venster = dynamic_cast<TGlasInfoVenster*>(form.get());
    return venster ? venster->Execute(calc, 0) : mrCancel;
  }
};

class TGlasDemoTest : public TCalcDemoTest {
 protected:
  TGlasDemoTest() {
    TestApp();
    RegisterGlassForms();
    isolatieglas = catalogus.GetBouwdeelById(141);
    full = dynamic_cast<TCalc*>(calc);
  }
  static void VerwerkGlas() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }

  TGlasSessieUI glasUi;
  TScriptedRunner runner;
  TBouwdeel* isolatieglas = nullptr;
  TCalc* full = nullptr;
};
