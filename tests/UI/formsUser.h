// A modal runner that plays a user who reads and closes every message box
// (kept in messages) and hands every other form to the step; a step that
// leaves its form open fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <string>
#include <vector>

#include "UI/baseForms/modalRunner.h"

class TFormsUser : public TModalRunner {
 public:
  explicit TFormsUser(std::function<void(QDialog&)> step) : step_(std::move(step)) {
    previous_ = SetModalRunner(this);
  }
  ~TFormsUser() override { SetModalRunner(previous_); }

  int RunModal(QDialog& form) override {
    form.show();
    QApplication::processEvents();
    if (auto* box = dynamic_cast<QMessageBox*>(&form)) {
      messages.push_back(box->text().toStdString());
      form.done(QMessageBox::Ok);
    } else {
      step_(form);
    }
    QApplication::processEvents();
    if (form.isVisible()) {
      ADD_FAILURE() << "the step left " << form.windowTitle().toStdString() << " open";
      form.done(0);
    }
    return form.result();
  }

  std::vector<std::string> messages;

 private:
  std::function<void(QDialog&)> step_;
  TModalRunner* previous_;
};
