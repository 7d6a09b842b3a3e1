// Table mappers: the columns of one kind of object's row, each named once
// beside the member it maps, for writing and, where the column is read back
// as it is, for reading. The data layer's inserts and updates of that object
// are built from its mapper (names and values come from one list, so they
// cannot drift apart), its readers read the same list, and every mapper
// enrols itself so that a test can check each table and column against the
// tables the program lays out.
//
//   const TTableMapper<TFoo> kFoo("foo", {
//       Kolom<TFoo>("naam", [](TFoo& f) { return f.GetName(); },
//                   [](TFoo& f, const std::string& v) { f.SetName(v); }),
//       Kolom<TFoo>("toon", [](TFoo&) { return true; }, TKolomBij::invoegen),
//   });
//   foo.SetID(VoegRijIn(data, kZyl2, kFoo, foo));
//   WerkRijBij(data, kZyl2, kFoo, foo, foo.GetID());
//   kFoo.LeesRij(query, foo);
//
// A column with a setter is read as its getter's type gives (text, whole
// number, flag, float, or money through TDbMoney); a column without one is
// only written (its reader reads it otherwise, or not at all). Columns whose
// presence depends on the object (a measurement's dimensions, the column of
// a loose operation's own dimension) come from an extra filler that may name
// only the columns its mapper lists as possible.
// Main thread only, like the data layer.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "All/zylBase.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisConnection.h"
#include "dbengine/dataset/fields.h"

// When a column is written: at every write, or only when the row is inserted
// (an update leaves it as stored).
enum class TKolomBij { altijd, invoegen };

template <class T>
struct TKolom {
  TKolom(std::string naam_, std::function<TDbValue(T&)> waarde_, TKolomBij bij_ = TKolomBij::altijd,
         std::function<void(T&, TField&)> lees_ = {})
      : naam(std::move(naam_)), waarde(std::move(waarde_)), bij(bij_), lees(std::move(lees_)) {}

  std::string naam;
  std::function<TDbValue(T&)> waarde;
  TKolomBij bij;
  // Puts the stored value into the object; empty for a column only written.
  std::function<void(T&, TField&)> lees;
};

// The field's value as the type a column's getter gives.
template <class V>
V LeesKolomWaarde(TField& field) {
  if constexpr (std::is_same_v<V, std::string>) {
    return field.AsString();
  } else if constexpr (std::is_same_v<V, bool>) {
    return field.AsBoolean();
  } else if constexpr (std::is_same_v<V, TDbMoney>) {
    return TDbMoney{StoredToMoney(field.AsFloat())};
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(field.AsFloat());
  } else {
    static_assert(std::is_integral_v<V>, "een kolom leest tekst, getal, vlag of geld");
    return static_cast<V>(field.AsInteger());
  }
}

// A column whose value the getter gives; only written.
template <class T, class F>
TKolom<T> Kolom(const char* naam, F get, TKolomBij bij = TKolomBij::altijd) {
  return {naam, [get](T& obj) -> TDbValue { return get(obj); }, bij, nullptr};
}

// A column written from the getter and read back through the setter, which
// takes the value as the getter gives it.
template <class T, class F, class S>
requires std::invocable<S, T&, std::decay_t<std::invoke_result_t<F, T&>>> TKolom<T> Kolom(
    const char* naam, F get, S set, TKolomBij bij = TKolomBij::altijd) {
  using V = std::decay_t<std::invoke_result_t<F, T&>>;
  return {naam, [get](T& obj) -> TDbValue { return get(obj); }, bij,
          [set](T& obj, TField& field) { set(obj, LeesKolomWaarde<V>(field)); }};
}

// The columns of a, then those of b.
template <class T>
std::vector<TKolom<T>> Samen(std::vector<TKolom<T>> a, const std::vector<TKolom<T>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A mapper's table and every column it may write, for the schema check.
struct TMapperKolommen {
  std::string tabel;
  std::vector<std::string> kolommen;
};

// Every mapper of the program, in the order they were made.
const std::vector<const TMapperKolommen*>& AlleTableMappers();
void MeldTableMapperAan(const TMapperKolommen& kolommen);
void MeldTableMapperAf(const TMapperKolommen& kolommen);

template <class T>
class TTableMapper {
 public:
  using TExtra = std::function<void(T&, TKolomBij, TDbRij&)>;

  TTableMapper(std::string tabel, std::vector<TKolom<T>> kolommen, TExtra extra = nullptr,
               std::vector<std::string> mogelijkeExtra = {})
      : kolommen_(std::move(kolommen)), extra_(std::move(extra)) {
    schema_.tabel = std::move(tabel);
    for (const TKolom<T>& k : kolommen_) {
      alle_.push_back(k.naam);
      if (k.bij == TKolomBij::altijd) bijwerken_.push_back(k.naam);
      schema_.kolommen.push_back(k.naam);
    }
    mogelijkeExtra_ = std::move(mogelijkeExtra);
    for (const std::string& naam : mogelijkeExtra_)
      schema_.kolommen.push_back(naam);
    MeldTableMapperAan(schema_);
  }
  ~TTableMapper() { MeldTableMapperAf(schema_); }
  TTableMapper(const TTableMapper&) = delete;
  TTableMapper& operator=(const TTableMapper&) = delete;

  const std::string& Tabel() const { return schema_.tabel; }

  // The row of the object for an insert (every column) or an update.
  TDbRij Rij(T& obj, TKolomBij bij) const {
    TDbRij rij;
    MetRij(obj, bij, [&](const std::vector<std::string>& names, std::vector<TDbValue>& values) {
      rij.names = names;
      rij.values = std::move(values);
    });
    return rij;
  }

  // Calls f(names, values) with the row of the object; the names of a
  // mapper without extra columns are its own list, not a copy.
  template <class F>
  void MetRij(T& obj, TKolomBij bij, F&& f) const {
    std::vector<TDbValue> values;
    values.reserve(Namen(bij).size());
    for (const TKolom<T>& k : kolommen_)
      if (bij == TKolomBij::invoegen || k.bij == TKolomBij::altijd) values.push_back(k.waarde(obj));
    if (!extra_) {
      f(Namen(bij), values);
      return;
    }
    TDbRij rij{Namen(bij), std::move(values)};
    extra_(obj, bij, rij);
    ZYL_ASSERT(rij.names.size() == rij.values.size(), "kolommen zonder waarde in " + Tabel());
    for (size_t i = Namen(bij).size(); i < rij.names.size(); ++i)
      ZYL_ASSERT(IsMogelijkeExtra(rij.names[i]),
                 "kolom " + rij.names[i] + " staat niet bij " + Tabel());
    f(rij.names, rij.values);
  }

  // The columns as the entries of a mapper of an object holding this one.
  template <class U>
  std::vector<TKolom<U>> Via(T& (*deel)(U&)) const {
    std::vector<TKolom<U>> kolommen;
    for (const TKolom<T>& k : kolommen_) {
      std::function<void(U&, TField&)> lees;
      if (k.lees) lees = [deel, l = k.lees](U& u, TField& f) { l(deel(u), f); };
      kolommen.push_back(
          {k.naam, [deel, waarde = k.waarde](U& u) { return waarde(deel(u)); }, k.bij, lees});
    }
    return kolommen;
  }

  // Every column the mapper reads back, from the dataset's current row into
  // the object (as the setters take them).
  void LeesRij(TDataSet& ds, T& obj) const {
    for (const TKolom<T>& k : kolommen_)
      if (k.lees) k.lees(obj, KluisVeld(ds, k.naam));
  }

 private:
  const std::vector<std::string>& Namen(TKolomBij bij) const {
    return bij == TKolomBij::invoegen ? alle_ : bijwerken_;
  }
  bool IsMogelijkeExtra(const std::string& naam) const {
    for (const std::string& m : mogelijkeExtra_)
      if (m == naam) return true;
    return false;
  }

  std::vector<TKolom<T>> kolommen_;
  TExtra extra_;
  std::vector<std::string> mogelijkeExtra_;
  std::vector<std::string> alle_;
  std::vector<std::string> bijwerken_;
  TMapperKolommen schema_;
};

// An object's row inserted in the mapper's table; answers the new id.
template <class T>
int VoegRijIn(TKluisConnection& data, int catalogue, const TTableMapper<T>& mapper, T& obj) {
  int id = -1;
  mapper.MetRij(obj, TKolomBij::invoegen, [&](const auto& names, const auto& values) {
    data.InsertRecord(catalogue, mapper.Tabel(), names, values, id);
  });
  return id;
}

// The stored row with that id written from the object; with a controle only
// when no other workstation stored it since this one read it (else
// EEldersGewijzigd, see TKluisConnection::UpdateRecord).
template <class T>
void WerkRijBij(TKluisConnection& data, int catalogue, const TTableMapper<T>& mapper, T& obj,
                int id, const TRijControle* controle = nullptr) {
  mapper.MetRij(obj, TKolomBij::altijd, [&](const auto& names, const auto& values) {
    data.UpdateRecord(catalogue, mapper.Tabel(), id, names, values, controle);
  });
}
