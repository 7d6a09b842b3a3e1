// The registry that turns a form class id (what a letter stores for its
// preview and editor, what remembered settings and help numbers name) back
// into a form class, and finds the program's forms by class name. Each
// folder of forms registers its own at start-up.
// Thread-safety: GUI thread only (registration belongs to the start-up).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UI/baseForms/baseFrm.h"

// Registers a form class by its class id (unless -1) and by its name; a
// later registration of the same id or name replaces the earlier one.
void RegisterFormClass(TFormClass cls);

// The form class of a class id: the non-visual classes first (1001 the sort
// grid, 1055 a JPEG image, 1056 a bitmap: answered as a class without a
// factory), then the registered forms. An unknown id shows "Kan class niet
// vinden voor classId: %d" and answers nullptr.
TFormClass ClassIdToFormClass(int classId);
// The same without a message.
TFormClass FindFormClass(int classId);
// The form class registered under the name ("TklantForm"); nullptr when none.
TFormClass FindFormClassByName(std::string_view name);
// Every form class registered, by name (a class under two names once).
std::vector<TFormClass> RegisteredFormClasses();

// A new form of the class; nullptr for a class without a factory. The
// caller owns it (unless the owner frees it first).
std::unique_ptr<TZylBaseForm> CreateFormOfClass(TFormClass cls, QWidget* owner);
// Creates the named form, runs it modally, frees it and answers its modal
// result; a name nothing is registered under is a programming error.
int ExecuteFormByName(std::string_view name, QWidget* owner);
