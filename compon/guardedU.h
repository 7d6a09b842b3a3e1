// The one guarded path of every action and event handler. A handler that
// raises is stopped at its own edge: the error is shown in the program's
// words (its message, with "Foutcode: %d" when it carries the engine's code),
// written to the error log, and goes no further, so the program keeps
// running and the window keeps what was typed in it. Guarded::connect takes
// what QObject::connect takes (a sender's signal to a functor, or to a
// receiver's member function) and runs the handler through the guard.
// Thread-safety: GUI thread only.
#pragma once

#include <QApplication>
#include <QObject>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// Runs the handler; an error it raises is reported (ReportCurrentError) and
// the answer is false.
bool RunGuarded(const std::function<void()>& handler) noexcept;

// Reports the error in flight (call it in a catch block): shown and logged.
// A user's own abort (EUserAbort, the engine's silent abort) is neither.
void ReportCurrentError() noexcept;

// What the user is shown for an error; empty for a silent one.
std::string GuardedErrorText(const std::exception_ptr& error);

// Where the guard logs its errors (one line each); answers the log it
// replaces. The default writes to standard error.
using TGuardLog = std::function<void(const std::string& line)>;
TGuardLog SetGuardLog(TGuardLog log);
// How the guard shows an error to the user; answers the one it replaces.
// The default is the program's standard message (the session's interface).
using TGuardShow = std::function<void(const std::string& text)>;
TGuardShow SetGuardShow(TGuardShow show);

// The program's application object: an error that an event handler raises
// (the last net, below the guarded handlers) is reported by the guard and
// the event counts as not handled; nothing reaches Qt's event loop.
class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

namespace guarded_detail {

template <class F>
struct Arguments;
template <class C, class R, class... A>
struct Arguments<R (C::*)(A...)> {
  using type = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Arguments<R (C::*)(A...) const> {
  using type = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Arguments<R (C::*)(A...) noexcept> {
  using type = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Arguments<R (C::*)(A...) const noexcept> {
  using type = std::tuple<A...>;
};

template <class F, class Args, std::size_t... I>
constexpr bool TakesFirst(std::index_sequence<I...>) {
  return std::is_invocable_v<F&, std::tuple_element_t<I, Args>...>;
}

// How many of the signal's leading arguments the functor takes (as Qt
// passes a functor the first ones it can take).
template <class F, class Args, std::size_t N = std::tuple_size_v<Args>>
constexpr std::size_t Arity() {
  if constexpr (TakesFirst<F, Args>(std::make_index_sequence<N>()))
    return N;
  else {
    static_assert(N > 0, "the handler takes none of the signal's arguments");
    return Arity<F, Args, N - 1>();
  }
}

template <class F, class Args, std::size_t... I>
auto Wrap(F f, std::index_sequence<I...>) {
  return [f = std::move(f)](std::tuple_element_t<I, Args>... args) mutable {
    RunGuarded([&] { f(std::forward<std::tuple_element_t<I, Args>>(args)...); });
  };
}

template <class Signal, class F>
auto GuardFunctor(F f) {
  using Args = typename Arguments<Signal>::type;
  return Wrap<F, Args>(std::move(f), std::make_index_sequence<Arity<F, Args>()>());
}

// A receiver's member function as a functor with the member's own arguments.
template <class R, class Slot, std::size_t... I>
auto MemberCall(R* receiver, Slot slot, std::index_sequence<I...>) {
  using Args = typename Arguments<Slot>::type;
  return [receiver, slot](std::tuple_element_t<I, Args>... args) {
    (receiver->*slot)(std::forward<std::tuple_element_t<I, Args>>(args)...);
  };
}

}  // namespace guarded_detail

namespace Guarded {

// QObject::connect(sender, signal, context, functor or member, type), the
// handler under the guard. A member function is called on the context.
//
// The handler is taken by value, not by forwarding reference: g++ 12 at -O1
// lost track of a caller's local that a handler captured by reference and
// took it as unchanged after the signal (tests/compon/guarded_test.cpp).
template <class S, class Signal, class C, class Slot>
QMetaObject::Connection connect(const S* sender, Signal signal, C* context, Slot slot,
                                Qt::ConnectionType type = Qt::AutoConnection) {
  if constexpr (std::is_member_function_pointer_v<Slot>) {
    using Args = typename guarded_detail::Arguments<Slot>::type;
    auto call = guarded_detail::MemberCall(context, slot,
                                           std::make_index_sequence<std::tuple_size_v<Args>>());
    return QObject::connect(sender, signal, context,
                            guarded_detail::GuardFunctor<Signal>(std::move(call)), type);
  } else {
    return QObject::connect(sender, signal, context,
                            guarded_detail::GuardFunctor<Signal>(std::move(slot)), type);
  }
}

// QObject::connect(sender, signal, functor): the handler under the guard.
template <class S, class Signal, class Slot>
QMetaObject::Connection connect(const S* sender, Signal signal, Slot slot) {
  return QObject::connect(sender, signal, guarded_detail::GuardFunctor<Signal>(std::move(slot)));
}

}  // namespace Guarded
