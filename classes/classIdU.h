// Class ids of the data classes and the registry that turns an id back into
// its class; the Dutch class names used in messages; the small shared
// enumerations with their stored codes and texts; the row colours of tree
// elements and the error-information record. Look-ups are safe from any
// thread: the model's own classes are filled in once, by the first look-up,
// whichever thread makes it. Registering further classes belongs to the
// start-up, before any other thread runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "All/zylMoney.h"
#include "classes/IDObject.h"

// The supplier class answers this id: 4015 belongs to the time-and-material
// invoice, whose id is stored in invoice rows.
inline constexpr int ProducentClassID = 4019;

// ---- The registry ----

// Registers a data class under its id (the model registers its own classes;
// other layers, such as the letters, register theirs at start-up). Two
// classes under one id are a programming error, except where one id names an
// older and a newer letter class, which the caller decides by registering
// the id once.
void RegisterIdClass(int id, TClass cls);
// Registers a class that is no data class (the sort grid, images).
void RegisterNoUIClass(int id, TClass cls);
// The data class of an id; an unregistered id shows "Kan idClass niet
// bepalen voor id: %d" and answers nil.
TClass ClassIdToIdClass(int id);
// The same without a message.
TClass FindIdClass(int id);
// The id a data class is registered under; -1 when it is not.
int IdClassToClassId(TClass cls);
// 1001 the sort grid, 1055 JPEG images, 1056 bitmaps; any other id nil, with
// the message "Kan class niet vinden in classIdToClassNoUI. ClassId: %d"
// when asked.
TClass classIdToClassNoUI(int id, bool report);
// A data object's ClassID, or the id of the sort grid, a bitmap or a JPEG
// image; anything else is a programming error and answers -1.
int ObjectToClassID(TObject* obj);

// "Artikel", "Artikelprijs", "Fabrikant"; any other class the text
// "Onbekende class in classToStringNL".
std::string classToStringNL(TClass cls);

// ---- Enumerations ----

// 0 "Offerte", 1 "In uitvoering", 2 "Opgeleverd", else "Onbekend".
std::string ProjectStateToString(int state);
// 10, 11, 12; any other state -1.
int ProjectStateToCode(int state);
// Another code shows "Ongeldige projectstatus: %d" and answers 0.
int ProjectStateFromCode(int code);

// 0 -> 4002, 1 -> 4007, 2 -> 4008, else -1.
int GetCalcSoortClassID(int kind);
// "volledig", "sigarendoosmethode (uren)", "sigarendoosmethode (prijs per
// eenheid)"; empty for kind 3 and anything else.
std::string CalcSoortToString(int kind);

std::string OriginToString(int origin);
// Exactly "programma" or "gebruiker"; anything else raises.
int OriginFromString(const std::string& text);

std::string ChangeStateToString(int state);
std::string ChangeStateToLongString(int state);

// The value of an entry of VerbruikSoortList (a static object).
class TEnumValue : public TObject {
  ZYL_CLASS(TEnumValue, TObject)
 public:
  TEnumValue() = default;
  explicit TEnumValue(int value) : Value(value) {}
  int Value = 0;
};
std::string VerbruikSoortToString(int kind);
// The three texts, each with its value as object (a TEnumValue that lives as
// long as the program).
TXStringList VerbruikSoortList();

std::string ExportSoortToString(int kind);
std::string ExportSoortExtensie(int kind);
std::string ExportSoortFilter(int kind);

// The norm-time source codes stand with the norms (normU).

// 0 "Onbekend", 1 "Ja", 2 "Nee".
std::string DrieStaatToString(int value);
int DrieStaatFromBool(bool flag);
bool IsCode1(int code);
// 0 -> 0, 1 -> 1, anything else -1.
int CodeFromBool(uint8_t code);

inline bool IsInclBtw(int mode) {
  return mode == 0;
}
inline int MeerwerkSoortFromBool(bool isMeerwerkFactuur) {
  return isMeerwerkFactuur ? 0 : 1;
}
inline bool IsMetMeerwerk(int kind) {
  return kind == 0;
}
inline int ReadOnlyStateFromBool(bool readOnly) {
  return readOnly ? 1 : 0;
}
// The amount is within 0.02 of -1000.00, the not-computed stored total.
bool IsNietBerekend(TMoney amount);
bool IsGeldigeFactuurNrLengte(int n);

struct TProgressInterval {
  int from = 0;
  int to = 100;
};
TProgressInterval MakeProgressInterval(int from, int to);
// min(to, round((to - from) × pos / count + from)).
int ScaleProgress(int pos, int count, const TProgressInterval& interval);

// ---- Row colours ----

// Calculation, main part, project part, line, surcharge; invoices and nil
// white; any other class is a programming error.
TColor GetPrjCompKleur(TObject* element);
TColor GetFactuurKleur(TObject* invoice);

// ---- Error information ----

// A message and the way to focus the control it is about (set by the form).
struct TerrorInfo {
  std::string message;
  std::function<bool()> focus;  // answers whether the control took the focus
};
void ClearErrorInfo(TerrorInfo& info);
// Shows the message (with beep) when there is one, then focuses the control.
void ShowErrorInfo(TerrorInfo& info);
