#pragma once

// One visitor of a std::variant made of several lambdas, one per kind.
namespace palvo {

template <class... Visits>
struct Overloaded : Visits... {
  using Visits::operator()...;
};
// Spelled out for compilers that do not deduce it for aggregates.
template <class... Visits>
Overloaded(Visits...) -> Overloaded<Visits...>;

}  // namespace palvo
