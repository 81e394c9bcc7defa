#pragma once

#include <QObject>
#include <functional>
#include <tuple>
#include <utility>

// The boundary of everything a user starts: a click, a key, a page being shown. An error of the
// program inside it reaches the user as a German message through the user-question seam and the
// program goes on; no exception leaves a slot, since unwinding through Qt's event loop would end
// the program. Returns whether the action ran to its end.
bool Benutzeraktion(const std::function<void()>& aktion);

namespace benutzeraktion_detail {

// Calls f with the longest leading part of the signal's arguments it takes, as connect() does.
template <std::size_t N, typename F, typename Tupel> void aufrufen(F& f, Tupel& argumente) {
    constexpr bool passt = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<F&, std::tuple_element_t<I, Tupel>...>;
    }
    (std::make_index_sequence<N>{});
    if constexpr (passt) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(argumente)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "Der Slot passt nicht zu den Argumenten des Signals.");
        if constexpr (N > 0)
            aufrufen<N - 1>(f, argumente);
    }
}

} // namespace benutzeraktion_detail

// connect() for a slot that starts an operation: the slot runs inside Benutzeraktion. The slot
// is a callable or a member function of the context object.
template <typename Sender, typename Signal, typename Kontext, typename Slot>
QMetaObject::Connection Verbinden(const Sender* sender, Signal signal, Kontext* kontext,
                                  Slot slot) {
    auto ziel = [&] {
        if constexpr (std::is_member_function_pointer_v<Slot>)
            return std::bind_front(slot, kontext);
        else
            return std::move(slot);
    }();
    return QObject::connect(
        sender, signal, kontext, [ziel = std::move(ziel)](const auto&... argumente) mutable -> void {
            auto tupel = std::forward_as_tuple(argumente...);
            Benutzeraktion(
                [&] { benutzeraktion_detail::aufrufen<sizeof...(argumente)>(ziel, tupel); });
        });
}
